// Windows bitmap (BMP) decoding behind picturefile.h. The headers are checked
// against the byte count first, so Qt's reader only ever sees a bitmap whose
// pixel data is all there; run-length encoded bitmaps (RLE8, RLE4) are decoded
// here, so that every pixel is set. Every failure is "Bitmap image is not
// valid".
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes a whole .bmp file's bytes. Throws PictureError.
QImage DecodeBitmap(const QByteArray& bytes);

// The bitmap's width and height from its checked headers. Throws PictureError.
QSize BitmapSize(const QByteArray& bytes);

// How many bytes of a file (headers, colour table, pixel data) the bitmap its
// headers describe takes, from head, the file's first bytes, which must hold
// the headers. Throws PictureError when head starts no bitmap, or one that
// takes more than maxBytes, so the rest of such a file need not be read.
qsizetype BitmapFileBytes(const QByteArray& head, qsizetype maxBytes);
