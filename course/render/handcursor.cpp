// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/render/handcursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

namespace {

void Append16(QByteArray& bytes, quint16 value) {
    const quint16 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), 2);
}

void Append32(QByteArray& bytes, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), 4);
}

}  // namespace

QImage DrawHand() {
    // Drawn four times larger, then scaled down, so that the outline comes
    // out one pixel wide and smooth. Coordinates are those of the 32 x 32 cursor.
    constexpr int scale = 4;
    QImage large(32 * scale, 32 * scale, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);

    // The index finger points up (its tip is the hotspot); the other three
    // fingers are bent, so only their knuckles show; the thumb lies to the left.
    QPainterPath hand;
    hand.moveTo(9, 2.5);
    hand.cubicTo(9, 0.5, 13, 0.5, 13, 2.5);                      // fingertip
    hand.lineTo(13, 10.5);
    hand.cubicTo(13, 8.5, 17, 8.5, 17, 10.5);                    // middle finger
    hand.cubicTo(17, 9.5, 21, 9.5, 21, 11.5);                    // ring finger
    hand.cubicTo(21, 10.5, 25, 10.5, 25, 12.5);                  // little finger
    hand.lineTo(25, 21);
    hand.cubicTo(25, 24, 23, 25.5, 22.5, 26.5);                  // the heel of the hand
    hand.lineTo(22.5, 30.5);
    hand.lineTo(12, 30.5);
    hand.lineTo(12, 26.5);
    hand.cubicTo(9, 24, 6, 20, 3.5, 17);                         // under the thumb
    hand.cubicTo(2, 15, 4, 13, 6, 14.5);                         // thumb tip
    hand.lineTo(9, 17);
    hand.closeSubpath();

    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(0.5, 0.5);  // one-pixel lines on pixel centres, not between two pixels
    painter.setPen(QPen(Qt::black, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(hand);
    // The gaps between the bent fingers and the cuff at the wrist.
    painter.drawLine(QPointF(17, 10.5), QPointF(17, 15));
    painter.drawLine(QPointF(21, 11.5), QPointF(21, 15.5));
    painter.drawLine(QPointF(13, 10.5), QPointF(13, 14.5));
    painter.drawLine(QPointF(12, 27.5), QPointF(22.5, 27.5));
    painter.end();

    QImage hand32 = large.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32);
    // Faint fringe pixels would show as grey dust on any background.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(hand32.pixel(x, y)) < 40) hand32.setPixel(x, y, qRgba(0, 0, 0, 0));
    return hand32;
}

QByteArray EncodeCursor(const QImage& image, QPoint hotspot) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int size = 32;
    const quint32 colourBytes = size * size * 4;
    const quint32 maskBytes = size * size / 8;  // 32 pixels make one 4-byte row, no padding needed
    const quint32 imageBytes = 40 + colourBytes + maskBytes;

    QByteArray file;
    // The directory: reserved, type 2 (cursor), one image.
    Append16(file, 0);
    Append16(file, 2);
    Append16(file, 1);
    // Its entry: size, no palette, the hotspot, where the image lies.
    file.append(static_cast<char>(size));
    file.append(static_cast<char>(size));
    file.append('\0');
    file.append('\0');
    Append16(file, static_cast<quint16>(hotspot.x()));
    Append16(file, static_cast<quint16>(hotspot.y()));
    Append32(file, imageBytes);
    Append32(file, 6 + 16);
    // The image: a bitmap header whose height counts the colour and mask halves.
    Append32(file, 40);
    Append32(file, size);
    Append32(file, 2 * size);
    Append16(file, 1);
    Append16(file, 32);
    Append32(file, 0);
    Append32(file, colourBytes + maskBytes);
    for (int i = 0; i < 4; ++i) Append32(file, 0);
    // Colour rows bottom-up, blue-green-red-alpha.
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = argb.pixel(x, y);
            file.append(static_cast<char>(qBlue(pixel)));
            file.append(static_cast<char>(qGreen(pixel)));
            file.append(static_cast<char>(qRed(pixel)));
            file.append(static_cast<char>(qAlpha(pixel)));
        }
    // The AND mask, bottom-up, most significant bit first.
    for (int y = size - 1; y >= 0; --y)
        for (int byte = 0; byte < size / 8; ++byte) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (qAlpha(argb.pixel(byte * 8 + bit, y)) == 0) bits |= static_cast<unsigned char>(0x80 >> bit);
            file.append(static_cast<char>(bits));
        }
    return file;
}
