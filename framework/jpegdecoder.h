// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG decoding with libjpeg behind picturefile.h. Any libjpeg error or warning
// (truncated or corrupt data included) fails the whole picture with
// "JPEG error #<libjpeg message code>", and so does a picture whose scans
// would take too long to decode (JERR_BAD_PROGRESSION).
#pragma once

#include "framework/picturefile.h"
#include "framework/stopflag.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes a whole JPEG file's bytes (baseline or progressive; YCbCr, RGB,
// grayscale, CMYK or YCCK) into Format_RGB32, or Format_Grayscale8 for a
// grayscale JPEG: at its own size, or at the smallest of libjpeg's scales
// (n/8, n from 1 to 8) that covers the size it is drawn at in area. Every
// scale reads and checks all of the file's data. Throws PictureError, or
// DecodingStopped once stop is set.
QImage DecodeJpeg(const QByteArray& bytes, const StopFlag* stop = nullptr, const DrawnArea& area = {});

// The size the JPEG header gives. Throws PictureError.
QSize JpegSize(const QByteArray& bytes);

// Throws PictureError as DecodeJpeg does when head, a file's first bytes, does
// not start with a JPEG's start-of-image marker. libjpeg judges that from the
// first two bytes, so the rest of such a file need not be read.
void CheckJpegStart(const QByteArray& head);

// The decoding work a progressive JPEG may ask for. Each scan is a pass over
// every 8 x 8 block of the components it holds, however few bytes it takes, so
// a file of a great many thin scans could keep the decoder busy for minutes.
// The blocks of each scan are added up as the scan starts, before its data is
// decoded, and the picture fails with JERR_BAD_PROGRESSION once it has more
// than MaxJpegScans scans or its scans cover more than
// MaxScanBlocks(pictureBlocks) blocks, pictureBlocks being the blocks of all
// its components together. Every standard progression (libjpeg's, as cjpeg
// and ImageMagick write it, in any colour space) passes at any size up to
// MaxPicturePixels; scripts of ten times its scans fail. Real progressive
// pictures have a dozen scans or so; far more scans than MaxJpegScans cost
// time of their own, however small the picture.
constexpr int MaxJpegScans = 1000;
qint64 MaxScanBlocks(qint64 pictureBlocks);
