// JPEG decoding with libjpeg behind picturefile.h. Any libjpeg error or warning
// (truncated or corrupt data included) fails the whole picture with
// "JPEG error #<libjpeg message code>", and so does a picture whose scans
// would take too long to decode (JERR_BAD_PROGRESSION).
#pragma once

#include "framework/stopflag.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes a whole JPEG file's bytes (baseline or progressive; YCbCr, RGB,
// grayscale, CMYK or YCCK) into Format_RGB32, or Format_Grayscale8 for a
// grayscale JPEG. Throws PictureError, or DecodingStopped once stop is set.
QImage DecodeJpeg(const QByteArray& bytes, const StopFlag* stop = nullptr);

// The size the JPEG header gives. Throws PictureError.
QSize JpegSize(const QByteArray& bytes);

// Throws PictureError as DecodeJpeg does when head, a file's first bytes, does
// not start with a JPEG's start-of-image marker. libjpeg judges that from the
// first two bytes, so the rest of such a file need not be read.
void CheckJpegStart(const QByteArray& head);
