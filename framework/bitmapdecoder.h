// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmap (BMP) decoding behind picturefile.h. The headers are checked
// against the byte count first, so Qt's reader only ever sees a bitmap whose
// pixel data is all there; run-length encoded bitmaps (RLE8, RLE4) are decoded
// here, so that every pixel is set, and so are uncompressed 24-bit ones, the
// commonest kind, which need no more than their rows turned into 32 bits.
// Every failure is "Bitmap image is not valid".
#pragma once

#include "framework/stopflag.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

class FileReader;

// Decodes a whole .bmp file's bytes. Throws PictureError.
QImage DecodeBitmap(const QByteArray& bytes);

// Decodes the bitmap file opened as file, read from its start as far as the
// bitmap its headers describe; one that would take more than maxBytes fails
// before more than its headers are read. An uncompressed 24-bit bitmap is
// turned into its picture a few rows at a time, so the file is never held
// whole, and stops between them once stop is set. Throws PictureError, or
// DecodingStopped.
QImage DecodeBitmapFile(FileReader& file, qsizetype maxBytes, const StopFlag* stop = nullptr);

// The bitmap's width and height from its checked headers. Throws PictureError.
QSize BitmapSize(const QByteArray& bytes);
