// SPDX-License-Identifier: GPL-3.0-or-later
// The floors the program's figures are measured against: the same work done
// with nothing but Qt, libjpeg and plain file reads.
#pragma once

#include <QImage>

#include <string>

// The bytes of a file, read with one plain read.
std::string PlainRead(const std::string& path);

// A JPEG file decoded with libjpeg into 32-bit pixels, as simply as libjpeg
// allows.
QImage PlainJpeg(const std::string& path);

// An uncompressed 24-bit bottom-up BMP read plainly and its rows copied into
// 32-bit pixels; the least any BMP loader can do.
QImage PlainBmp(const std::string& path);

// The course's bitmap at path, whatever its kind, as an uncompressed 24-bit
// bitmap in a temporary folder, made on the first call: the picture as the
// floors read it. Gives the copy's path.
std::string TrueColourCopy(const std::string& path);
