#include "drawingkit.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pictures {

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
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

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
    painter.scale(image.width() / design.width(), image.height() / design.height());
}

namespace {

// Names written upright in formulas, as Russian school books write them.
bool IsFunctionName(const QString& word) {
    static const QStringList names = {
        QStringLiteral("sin"), QStringLiteral("cos"), QStringLiteral("tg"), QStringLiteral("ctg"),
        QStringLiteral("arcsin"), QStringLiteral("arccos"), QStringLiteral("arctg"), QStringLiteral("arcctg")};
    return names.contains(word);
}

bool IsLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= QChar(0x0391) && c <= QChar(0x03c9));
}

// Fraction layout in units of the formula's size.
constexpr qreal PartScale = 0.8;   // numerator and denominator
constexpr qreal MathAxis = 0.28;   // height of the bar over the baseline
constexpr qreal PartGap = 0.16;    // between bar and the parts
constexpr qreal BarOverhang = 0.14;
constexpr qreal BarWeight = 0.055;

}  // namespace

Formula::Formula(qreal size) : size_(size) {}

qreal Formula::AppendRuns(const QString& text, qreal size, qreal x, qreal dy, std::vector<Run>& runs) const {
    const QFont upright = FontOf(Face::Serif, size);
    const QFont italic = FontOf(Face::Serif, size, false, true);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i + 1;
        QFont font = upright;
        if (IsLetter(text[i])) {
            while (end < text.size() && IsLetter(text[end]))
                ++end;
            if (!IsFunctionName(text.mid(i, end - i))) {
                end = i + 1;  // a variable: one italic letter
                font = italic;
            }
        } else {
            while (end < text.size() && !IsLetter(text[end]))
                ++end;
        }
        const QString piece = text.mid(i, end - i);
        runs.push_back({piece, font, QPointF(x, dy)});
        x += QFontMetricsF(font).horizontalAdvance(piece);
        // A little room after an italic letter, so it does not lean on what follows.
        if (font.italic())
            x += size * 0.04;
        i = end;
    }
    return x;
}

Formula& Formula::Text(const QString& text) {
    width_ = AppendRuns(text, size_, width_, 0, runs_);
    return *this;
}

Formula& Formula::Fraction(const QString& numerator, const QString& denominator) {
    const qreal partSize = size_ * PartScale;
    std::vector<Run> top;
    std::vector<Run> bottom;
    const qreal topWidth = AppendRuns(numerator, partSize, 0, 0, top);
    const qreal bottomWidth = AppendRuns(denominator, partSize, 0, 0, bottom);
    const qreal width = std::max(topWidth, bottomWidth);
    const qreal left = width_ + size_ * BarOverhang;
    const QFontMetricsF metrics(FontOf(Face::Serif, partSize));
    const qreal axis = -size_ * MathAxis;
    const qreal topBaseline = axis - size_ * PartGap - metrics.descent() * 0.5;
    const qreal bottomBaseline = axis + size_ * PartGap + metrics.capHeight();
    for (Run& run : top) {
        run.offset += QPointF(left + (width - topWidth) / 2, topBaseline);
        runs_.push_back(run);
    }
    for (Run& run : bottom) {
        run.offset += QPointF(left + (width - bottomWidth) / 2, bottomBaseline);
        runs_.push_back(run);
    }
    bars_.push_back({left - size_ * BarOverhang * 0.5, left + width + size_ * BarOverhang * 0.5, axis});
    width_ = left + width + size_ * BarOverhang;
    return *this;
}

void Formula::Draw(QPainter& painter, QPointF origin) const {
    painter.save();
    const QColor ink = painter.pen().color();
    for (const Run& run : runs_) {
        painter.setFont(run.font);
        painter.drawText(origin + run.offset, run.text);
    }
    const qreal weight = size_ * BarWeight;
    for (const Bar& bar : bars_)
        painter.fillRect(QRectF(origin.x() + bar.left, origin.y() + bar.height - weight / 2, bar.right - bar.left, weight),
                         ink);
    painter.restore();
}

void Formula::DrawCentred(QPainter& painter, QPointF baselineCentre) const {
    Draw(painter, baselineCentre - QPointF(width_ / 2, 0));
}

QPainterPath StarPath(QPointF centre, QSizeF outer, qreal innerRatio, int points, qreal angle) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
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
    return path.translated(centre - path.boundingRect().center());
}

QPainterPath TextOnBaseline(const QString& text, const QFont& font, QPointF baselineCentre) {
    QPainterPath path;
    path.addText(baselineCentre - QPointF(QFontMetricsF(font).horizontalAdvance(text) / 2, 0), font, text);
    return path;
}

}  // namespace pictures
