// The scalable icon: its rectangles, painted back pixel by pixel, give the
// picture they were made from.
#include "desktop/icons/pixelsvg.h"
#include "pictures/drawing/picturedrawing.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Paints each <rect> of svg (unit high, one colour) into a transparent image
// of the size the svg declares.
QImage Painted(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    QImage image;
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes attributes = reader.attributes();
        const auto number = [&](const char* name) { return attributes.value(QLatin1String(name)).toDouble(); };
        if (reader.name() == QLatin1String("svg")) {
            image = QImage(int(number("width")), int(number("height")), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            continue;  // its children follow
        }
        EXPECT_EQ(reader.name(), QLatin1String("rect"));
        EXPECT_EQ(number("height"), 1);
        QColor colour(attributes.value(QLatin1String("fill")).toString());
        if (attributes.hasAttribute(QLatin1String("fill-opacity"))) colour.setAlphaF(number("fill-opacity"));
        for (int x = int(number("x")); x < number("x") + number("width"); ++x)
            image.setPixel(x, int(number("y")), colour.rgba());
        reader.skipCurrentElement();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return image;
}

TEST(PixelSvg, PaintsBackToThePicture) {
    QImage runs(4, 2, QImage::Format_ARGB32);  // runs that end at the right edge, a half-transparent pixel
    runs.fill(Qt::transparent);
    runs.setPixel(1, 0, qRgb(0, 0, 255));
    runs.setPixel(2, 0, qRgb(0, 0, 255));
    runs.setPixel(3, 0, qRgb(255, 0, 0));
    runs.setPixel(0, 1, qRgba(0, 0, 0, 128));
    for (const QImage& picture : {runs, pictures::DrawIcon({32, 32}).convertToFormat(QImage::Format_ARGB32)}) {
        SCOPED_TRACE(picture.width());
        const QImage painted = Painted(PixelSvg(picture));
        ASSERT_EQ(painted.size(), picture.size());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb expected = picture.pixel(x, y);
                const QRgb got = painted.pixel(x, y);
                EXPECT_NEAR(qAlpha(got), qAlpha(expected), 1) << x << "," << y;
                if (qAlpha(expected) == 255) {
                    EXPECT_EQ(got, expected) << x << "," << y;
                }
            }
    }
}

}  // namespace
