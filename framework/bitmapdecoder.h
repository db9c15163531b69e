// Windows bitmap (BMP) decoding behind picturefile.h. The headers are checked
// against the byte count first, so Qt's reader only ever sees a bitmap whose
// pixel data is all there; every failure is "Bitmap image is not valid".
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes a whole .bmp file's bytes. Throws PictureError.
QImage DecodeBitmap(const QByteArray& bytes);

// The bitmap's width and height from its checked headers. Throws PictureError.
QSize BitmapSize(const QByteArray& bytes);
