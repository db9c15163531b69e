// SPDX-License-Identifier: GPL-3.0-or-later
// The hand cursor of the data folder: a pointing hand whose hotspot is the
// tip of the index finger, stored as a Windows static cursor file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

constexpr QPoint HandHotspot{11, 1};

// The hand, 32 x 32, with transparency.
QImage DrawHand();

// A .cur file holding one 32 x 32 image at 32 bits per pixel (with its AND
// mask, 1 where the image is transparent) and the given hotspot.
QByteArray EncodeCursor(const QImage& image, QPoint hotspot);
