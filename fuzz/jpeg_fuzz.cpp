// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG decoder on any bytes: a whole picture of the size its header gives,
// or "JPEG error #<code>"; decoded at an eighth of its size, the same outcome.
#include "framework/jpegdecoder.h"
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
    bool decoded = false;
    try {
        const QImage image = DecodePicture(bytes, "jpg");
        Require(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_Grayscale8,
                "a decoded JPEG is RGB32 or Grayscale8");
        Require(headerSize && image.size() == *headerSize, "a decoded JPEG has the size of its header");
        decoded = true;
    } catch (const PictureError& error) {
        Require(IsJpegError(error), "a JPEG fails only with a JPEG error");
    }
    // Drawn small, it is decoded at an eighth of its size, from all of its data.
    try {
        const QImage small = DecodeJpeg(bytes, nullptr, {{1, 1}, true});
        Require(decoded, "a JPEG decodes small only where it decodes whole");
        Require(headerSize && small.width() == (headerSize->width() + 7) / 8 &&
                    small.height() == (headerSize->height() + 7) / 8,
                "a JPEG drawn small is decoded at an eighth of its size");
    } catch (const PictureError& error) {
        Require(!decoded && IsJpegError(error), "a JPEG fails small only where it fails whole, with a JPEG error");
    }
    return 0;
}
