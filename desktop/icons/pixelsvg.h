// A pixel picture as scalable vector graphics.
#pragma once

#include <QByteArray>
#include <QImage>

// One unit square per pixel, joined into one rectangle per run of a colour
// along a row; fully transparent pixels are left out. It scales to any size
// with its pixels kept as sharp squares, so it shows the picture exactly as
// its enlarged PNGs do.
QByteArray PixelSvg(const QImage& image);
