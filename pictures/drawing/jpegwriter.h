// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG written by libjpeg itself, the library the program reads it with, so
// no image format plugin of Qt is needed.
#pragma once

#include <QByteArray>
#include <QSize>

#include <cstdio>  // jpeglib.h uses FILE and size_t without declaring them
#include <functional>

#include <jpeglib.h>

namespace pictures {

// What the encoder is given: rows of size.width() pixels, components samples
// a pixel, in the colour space.
struct JpegInput {
    QSize Size;
    int Components;
    J_COLOR_SPACE ColorSpace;
};

// The bytes of a JPEG file of the rows that row(y) gives, top to bottom, with
// libjpeg's defaults for the input at the quality (0 to 100); adjust, if
// given, changes the settings after that (density, the colour space stored,
// progression, a scan script).
QByteArray EncodeJpeg(const JpegInput& input, int quality, const std::function<const JSAMPLE*(int y)>& row,
                      const std::function<void(jpeg_compress_struct&)>& adjust = {});

}  // namespace pictures
