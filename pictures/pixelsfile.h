// SPDX-License-Identifier: GPL-3.0-or-later
// A picture as its pixels lie in memory, for the one built-in picture read
// before the first window is drawn, the window icon: reading it needs no
// decoder, where Qt, asked to read any picture format, first loads every
// picture format plug-in it has. The file: the width and the height as
// little-endian 32-bit numbers, then the rows of 32-bit ARGB pixels
// (QImage::Format_ARGB32), each a little-endian 32-bit word.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>

namespace pictures {

inline QByteArray PixelsFile(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes(8 + 4 * qsizetype(argb.width()) * argb.height(), Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint32>(quint32(argb.width()), out);
    qToLittleEndian<quint32>(quint32(argb.height()), out + 4);
    for (int y = 0; y < argb.height(); ++y)
        qToLittleEndian<quint32>(argb.constScanLine(y), argb.width(), out + 8 + 4 * qsizetype(y) * argb.width());
    return bytes;
}

// A null picture for anything that is not such a file of at most maxPixels.
inline QImage ReadPixelsFile(const QByteArray& bytes, qint64 maxPixels) {
    if (bytes.size() < 8) return {};
    const auto* in = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 width = qFromLittleEndian<quint32>(in), height = qFromLittleEndian<quint32>(in + 4);
    if (width == 0 || height == 0 || width > maxPixels || height > maxPixels || width * height > maxPixels ||
        bytes.size() != 8 + 4 * width * height)
        return {};
    QImage picture(int(width), int(height), QImage::Format_ARGB32);
    if (picture.isNull()) return {};
    for (int y = 0; y < picture.height(); ++y)
        qFromLittleEndian<quint32>(in + 8 + 4 * y * width, width, picture.scanLine(y));
    return picture;
}

}  // namespace pictures
