/*
 * Turns a raster image into SVG text: PixelSvg cuts each row into runs of equal pixels, and
 * Rectangle writes a visible run as one element.
 */
#include "desktop/icons/pixelsvg.h"

#include <QColor>
#include <QString>

namespace {

QString Rectangle(int x, int y, int width, QRgb colour) {
    QString rectangle = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"")
                            .arg(x)
                            .arg(y)
                            .arg(width)
                            .arg(QColor(colour).name(QColor::HexRgb));
    // The #rrggbb name carries no alpha, so a partly transparent colour gives it here as a
    // fraction: 128 becomes about 0.502.
    if (qAlpha(colour) != 255) rectangle += QStringLiteral(" fill-opacity=\"%1\"").arg(qAlpha(colour) / 255.0);
    return rectangle + QStringLiteral("/>\n");
}

}  // namespace

QByteArray PixelSvg(const QImage& image) {
    // In this format pixel() gives colours not premultiplied by alpha, as fill with a separate
    // fill-opacity needs.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                      "shape-rendering=\"crispEdges\">\n")
                      .arg(pixels.width())
                      .arg(pixels.height());
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width();) {
            const QRgb colour = pixels.pixel(x, y);
            // Starting at x + 1 keeps every run at least one pixel wide, so the loop always
            // advances, also over transparent runs.
            int end = x + 1;
            while (end < pixels.width() && pixels.pixel(end, y) == colour) ++end;
            if (qAlpha(colour) != 0) svg += Rectangle(x, y, end - x, colour);
            x = end;
        }
    }
    return (svg + QStringLiteral("</svg>\n")).toUtf8();
}
