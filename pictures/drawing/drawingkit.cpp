// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingkit.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pictures {

// The order matters because FontOf hands the whole list to Qt, which takes the first family it can
// find. MissingFonts reads the same list, so a change here also changes what counts as missing.
QStringList FamiliesOf(Face face) {
    switch (face) {
    case Face::Script:
        return {QStringLiteral("Z003"), QStringLiteral("Monotype Corsiva")};
    case Face::Sans:
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    case Face::Serif:
        return {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")};
    }
    return {};
}

QFont FontOf(Face face, qreal pixelSize, bool bold, bool italic) {
    QFont font;
    font.setFamilies(FamiliesOf(face));
    // Qt accepts only pixel sizes above zero, so a request such as 0.4, which rounds to 0, becomes
    // 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Outline width grows in proportion to font size, so one measurement at 100 pixels is enough: an
// outline 860 wide there, with width 1720, gives size 200, or maxSize if that is smaller. Text
// without an outline divides by zero, and the infinite result leaves maxSize.
QFont FittedFont(Face face, const QString& text, qreal width, qreal maxSize, bool bold) {
    constexpr qreal Probe = 100;
    QPainterPath outline;
    outline.addText(0, 0, FontOf(face, Probe, bold), text);
    return FontOf(face, std::min(maxSize, Probe * width / outline.boundingRect().width()), bold);
}

QStringList MissingFonts() {
    const std::pair<const char*, Face> roles[] = {
        {"script", Face::Script}, {"sans", Face::Sans}, {"serif", Face::Serif}};
    QStringList missing;
    for (const auto& [role, face] : roles) {
        const QStringList families = FamiliesOf(face);
        // One installed family is enough for a face; it is reported only when none is found.
        if (std::none_of(families.begin(), families.end(), [](const QString& family) {
                return QFontDatabase::hasFamily(family);
            }))
            missing << QStringLiteral("%1: %2").arg(QLatin1String(role), families.join(QStringLiteral(", ")));
    }
    return missing;
}

QImage Canvas(QSize size, QColor ground) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(ground);
    return image;
}

void BeginDesign(QPainter& painter, QImage& image, QSizeF design) {
    painter.begin(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The axes scale separately, so an image with other proportions than design stretches the
    // drawing.
    painter.scale(image.width() / design.width(), image.height() / design.height());
}

mathtext::Formula SetFormula(const char* text, qreal size, QColor colour) {
    return mathtext::TypesetStatement(text, {size, colour});
}

void DrawFormula(QPainter& painter, const mathtext::Formula& formula, QPointF baselineLeft) {
    // Formula::Draw places the top left corner, so the ascent is taken off to bring the baseline
    // to the given y.
    formula.Draw(painter, baselineLeft - QPointF(0, formula.Ascent()));
}

void DrawFormulaCentred(QPainter& painter, const mathtext::Formula& formula, QPointF baselineCentre) {
    DrawFormula(painter, formula, baselineCentre - QPointF(formula.Width() / 2, 0));
}

QPainterPath StarPath(QPointF centre, QSizeF outer, qreal innerRatio, int points, qreal angle) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        // Tips (even i) and notches (odd i) alternate every 180 / points degrees: 12 points give
        // 24 corners 15 degrees apart.
        const qreal radians = (angle + 180.0 * i / points) * std::numbers::pi / 180.0;
        const qreal scale = i % 2 == 0 ? 1.0 : innerRatio;
        const QPointF point(centre.x() + outer.width() * scale * std::cos(radians),
                            centre.y() - outer.height() * scale * std::sin(radians));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath CentredText(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Centring goes by the outline's bounds, so descenders move the baseline up.
    return path.translated(centre - path.boundingRect().center());
}

QPainterPath TextOnBaseline(const QString& text, const QFont& font, QPointF baselineCentre) {
    QPainterPath path;
    // The advance width is used here, and y stays the baseline whatever letters the text has.
    path.addText(baselineCentre - QPointF(QFontMetricsF(font).horizontalAdvance(text) / 2, 0), font, text);
    return path;
}

}  // namespace pictures
