// SPDX-License-Identifier: GPL-3.0-or-later
// The course's bitmaps in their most compact form that both the program and
// Windows' own bitmap readers read: a palette of the colours a picture uses
// and its rows run-length encoded, in 4 bits (RLE4) when 16 colours do, else
// in 8 (RLE8). A question picture takes some 30 KB so, against 650 KB
// uncompressed.
#pragma once

#include <QByteArray>
#include <QImage>

// The picture with a palette (Format_Indexed8): of the colours it uses when
// they are 256 or fewer, the most used first; else of the 256 that stand for
// it best, each pixel taking the nearest of them (see the .cpp).
QImage ToPalette(const QImage& picture);

// The Indexed8 picture as a bottom-up bitmap file, RLE4 when its palette has
// 16 colours or fewer, else RLE8, at 96 dots per inch. The same picture
// always gives the same bytes.
QByteArray EncodeRunLengthBitmap(const QImage& indexed);
