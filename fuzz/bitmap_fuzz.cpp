// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap decoder on any bytes: a whole picture of the size its header
// gives, or "Bitmap image is not valid".
#include "framework/picturefile.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

const std::string NotABitmap = "Bitmap image is not valid";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Not copied, so a read past the end is a report of its own.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    std::optional<QSize> headerSize;
    try {
        headerSize = PictureSize(bytes, "bmp");
    } catch (const PictureError& error) {
        Require(error.Message == NotABitmap, "a bitmap header fails only as not valid");
    }
    try {
        const QImage image = DecodePicture(bytes, "bmp");
        Require(!image.isNull(), "a decoded bitmap is a picture");
        Require(headerSize && image.size() == *headerSize, "a decoded bitmap has the size of its header");
    } catch (const PictureError& error) {
        Require(error.Message == NotABitmap, "a bitmap fails only as not valid");
    }
    return 0;
}
