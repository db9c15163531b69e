// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG decoder on any bytes: a whole picture of the size its header gives,
// or "JPEG error #<code>".
#include "framework/picturefile.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

bool IsJpegError(const PictureError& error) { return error.Message.starts_with("JPEG error #"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Not copied, so a read past the end is a report of its own.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    std::optional<QSize> headerSize;
    try {
        headerSize = PictureSize(bytes, "jpg");
    } catch (const PictureError& error) {
        Require(IsJpegError(error), "a JPEG header fails only with a JPEG error");
    }
    try {
        const QImage image = DecodePicture(bytes, "jpg");
        Require(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_Grayscale8,
                "a decoded JPEG is RGB32 or Grayscale8");
        Require(headerSize && image.size() == *headerSize, "a decoded JPEG has the size of its header");
    } catch (const PictureError& error) {
        Require(IsJpegError(error), "a JPEG fails only with a JPEG error");
    }
    return 0;
}
