// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/mathtext/mathtext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mathtext {

using formula::IsNamedFunction;
using formula::Node;
using formula::NodeKind;

// A laid-out piece: its width and its extent above and below the baseline.
// Draw puts the left end of the baseline at origin.
class Box {
public:
    virtual ~Box() = default;
    // Leaves the box unchanged, so a box can be painted again at another place. The painter's font
    // and pen may be changed; Formula::Draw restores them.
    virtual void Draw(QPainter& painter, QPointF origin) const = 0;
    // The content as one string of plain text, with signs such as "/", "^" and "√" in place of the
    // layout.
    virtual QString Reading() const = 0;
    qreal Height() const { return Ascent + Descent; }

    // The three measures are set while a box is constructed. Boxes are shared as pointers to
    // const, so a box around this one can rely on them.
    qreal Width = 0;
    // Counted upwards as a positive number, although the painter's y grows downwards; hence the
    // minus signs where boxes are placed.
    qreal Ascent = 0;
    qreal Descent = 0;
};

namespace {

using BoxPtr = std::shared_ptr<const Box>;

// Proportions of the layout, in units of the letter size.
constexpr qreal ScriptScale = 0.7;       // powers and indices
constexpr qreal ThinSpace = 0.17;        // between a function and its argument, between factors
constexpr qreal OperatorSpace = 0.22;    // around + − ±
constexpr qreal RelationSpace = 0.28;    // around = ≤ ≠
constexpr qreal SeriesGap = 0.7;         // after the ";" between series
constexpr qreal FractionGap = 0.13;      // between the bar and the numerator or denominator
constexpr qreal FractionOverhang = 0.08; // of the bar past the wider part
constexpr qreal FractionSide = 0.06;     // room outside the bar
constexpr qreal RadicalGap = 0.12;       // between the overline and the radicand
constexpr qreal PlainGlyphHeight = 0.75; // content up to this high takes the font's own parentheses

const QString MinusSign = QStringLiteral("\u2212");

// A part's reading as it follows "/", "^" or "√": bracketed unless it is one
// name or number ("π", "2πn", "12").
QString GroupedReading(const QString& reading) {
    // An empty reading counts as single and gets no brackets. "2πn" stays as it is, "x + 1"
    // becomes "(x + 1)", and so does "1,5" become "(1,5)", since a comma is neither letter nor
    // number.
    const bool single = std::all_of(reading.begin(), reading.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return single ? reading : QLatin1Char('(') + reading + QLatin1Char(')');
}

QFont Face(qreal pixelSize, bool italic, bool bold = false) {
    QFont font;
    // Families in order of preference; the later ones stand in where the earlier are not
    // installed.
    font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                      QStringLiteral("DejaVu Serif")});
    // Qt takes whole pixels here, so 21.5 gives a font of 22 and nothing gets below 6. Gaps are
    // computed from the unrounded size.
    font.setPixelSize(std::max(6, static_cast<int>(std::lround(pixelSize))));
    font.setItalic(italic);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The context of a piece of a formula: the letter size and the colour.
struct Context {
    qreal Size;
    QColor Color;

    // Turns a proportion of the letter size into pixels: 0.17 at size 20 is 3.4.
    qreal Em(qreal units) const { return units * Size; }
    // Letters for a power or an index, never below 7. Nested powers starting at 20 go 14, 9.8, 7
    // and stay there.
    Context Script() const { return {std::max(7.0, Size * ScriptScale), Color}; }

    // The height of the fraction bar and of the middle of + and −.
    qreal Axis() const { return -QFontMetricsF(Face(Size, false)).tightBoundingRect(QStringLiteral("+")).center().y(); }
    // Thickness of bars and strokes: 1.1 pixels at size 20, and one pixel at size 12, where the
    // proportion alone would give 0.66.
    qreal Rule() const { return std::max(1.0, Size * 0.055); }
};

class TextBox : public Box {
public:
    // Measures the ink of this very text rather than the font's full height, so a row of low
    // letters is low and bars and brackets sit close to what is printed.
    TextBox(QString text, QFont font, QColor color)
        : text_(std::move(text)), font_(std::move(font)), color_(std::move(color)) {
        const QFontMetricsF metrics(font_);
        const QRectF ink = metrics.tightBoundingRect(text_);
        Width = std::max(metrics.horizontalAdvance(text_), ink.right());  // room for an italic overhang
        // The ink rectangle is relative to the baseline with y downwards, so its top is negative
        // for letters. The zero limits cover text wholly on one side: a minus sign has its ink
        // above the baseline and so gets no descent.
        Ascent = std::max(0.0, -ink.top());
        Descent = std::max(0.0, ink.bottom());
    }

    void Draw(QPainter& painter, QPointF origin) const override {
        painter.setFont(font_);
        painter.setPen(color_);
        painter.drawText(origin, text_);
    }

    QString Reading() const override { return text_; }

private:
    QString text_;
    QFont font_;
    QColor color_;
};

// A gap; a blank one reads as a blank, a narrow one as nothing.
class SpaceBox : public Box {
public:
    // Ascent and descent stay zero, so a gap adds to the width of a row but not to its height.
    SpaceBox(qreal width, bool blank) : blank_(blank) { Width = width; }
    void Draw(QPainter&, QPointF) const override {}
    QString Reading() const override { return blank_ ? QStringLiteral(" ") : QString(); }

private:
    bool blank_;
};

class RowBox : public Box {
public:
    // Parts share one baseline: widths add up, while the extents are the largest of each. Parts
    // reaching 12 up and 0 down, and 8 up and 5 down, make a row of 12 and 5. Without parts the
    // row has no size, which serves as the empty formula.
    explicit RowBox(std::vector<BoxPtr> parts) : parts_(std::move(parts)) {
        for (const BoxPtr& part : parts_) {
            Width += part->Width;
            Ascent = std::max(Ascent, part->Ascent);
            Descent = std::max(Descent, part->Descent);
        }
    }

    void Draw(QPainter& painter, QPointF origin) const override {
        for (const BoxPtr& part : parts_) {
            part->Draw(painter, origin);
            // The origin is a copy, so moving it along the row does not affect the caller.
            origin.rx() += part->Width;
        }
    }

    QString Reading() const override {
        QString reading;
        // Nothing is put between the parts; blanks in the reading come from SpaceBoxes.
        for (const BoxPtr& part : parts_) reading += part->Reading();
        return reading;
    }

private:
    std::vector<BoxPtr> parts_;
};

// A box moved up (raise > 0) or down from the baseline.
class ShiftBox : public Box {
public:
    // Raising moves extent from below the baseline to above it. A box of 8 up and 2 down raised by
    // 5 has 13 up and 0 down; lowered by 4 it has 4 up and 6 down.
    ShiftBox(BoxPtr inner, qreal raise) : inner_(std::move(inner)), raise_(raise) {
        Width = inner_->Width;
        Ascent = std::max(0.0, inner_->Ascent + raise_);
        Descent = std::max(0.0, inner_->Descent - raise_);
    }

    void Draw(QPainter& painter, QPointF origin) const override {
        inner_->Draw(painter, origin - QPointF(0, raise_));
    }

    // A power after "^", an index after "_".
    QString Reading() const override {
        // The direction of the shift is the only mark that tells a power from an index, so a raise
        // of zero would read as an index.
        return raise_ > 0 ? QLatin1Char('^') + GroupedReading(inner_->Reading()) : QLatin1Char('_') + inner_->Reading();
    }

private:
    BoxPtr inner_;
    qreal raise_;
};

class FractionBox : public Box {
public:
    // The bar lies on the axis, level with the middle of a plus sign, and the parts are stacked
    // away from it.
    FractionBox(BoxPtr numerator, BoxPtr denominator, const Context& context)
        : numerator_(std::move(numerator)), denominator_(std::move(denominator)), color_(context.Color),
          axis_(context.Axis()), rule_(context.Rule()), gap_(context.Em(FractionGap)),
          side_(context.Em(FractionSide)) {
        barWidth_ = std::max(numerator_->Width, denominator_->Width) + 2 * context.Em(FractionOverhang);
        Width = barWidth_ + 2 * side_;
        // With the axis at 5, a bar of 1, gaps of 2 and both parts 12 high, the fraction reaches 5
        // + 0.5 + 2 + 12 = 19.5 up and 12 + 2 + 0.5 - 5 = 9.5 down.
        Ascent = axis_ + rule_ / 2 + gap_ + numerator_->Height();
        Descent = std::max(0.0, denominator_->Height() + gap_ + rule_ / 2 - axis_);
    }

    void Draw(QPainter& painter, QPointF origin) const override {
        const qreal barTop = origin.y() - axis_ - rule_ / 2;
        painter.fillRect(QRectF(origin.x() + side_, barTop, barWidth_, rule_), color_);
        const qreal centre = origin.x() + Width / 2;
        // Draw expects a baseline, so the numerator goes up by its descent as well as the gap, and
        // the denominator below goes down by its ascent. The narrower of the two is centred over
        // or under the other.
        numerator_->Draw(painter, {centre - numerator_->Width / 2, barTop - gap_ - numerator_->Descent});
        denominator_->Draw(painter, {centre - denominator_->Width / 2, barTop + rule_ + gap_ + denominator_->Ascent});
    }

    QString Reading() const override {
        // Brackets replace the grouping done by the bar: "(x + 1)/2", but "π/2".
        return GroupedReading(numerator_->Reading()) + QLatin1Char('/') + GroupedReading(denominator_->Reading());
    }

private:
    BoxPtr numerator_;
    BoxPtr denominator_;
    QColor color_;
    qreal axis_, rule_, gap_, side_;
    qreal barWidth_ = 0;
};

// The sign is drawn as strokes rather than taken from the font, so that it grows with the radicand
// and joins the overline.
class RadicalBox : public Box {
public:
    RadicalBox(BoxPtr radicand, const Context& context)
        : radicand_(std::move(radicand)), color_(context.Color), rule_(context.Rule()),
          gap_(context.Em(RadicalGap)), sign_(context.Em(0.55)), pad_(context.Em(0.08)) {
        // Room for the sign, 11 pixels at size 20, and a little padding on both sides of the
        // radicand.
        Width = sign_ + radicand_->Width + 2 * pad_;
        Ascent = radicand_->Ascent + gap_ + rule_;
        Descent = radicand_->Descent + rule_;
    }

    void Draw(QPainter& painter, QPointF origin) const override {
        // The middle of the overline's stroke, half its thickness below the top edge, so that the
        // line stays within the box.
        const qreal top = origin.y() - Ascent + rule_ / 2;
        const qreal bottom = origin.y() + Descent;
        const qreal x = origin.x();
        const qreal middle = origin.y() - (Ascent - Descent) * 0.35;
        // One stroke: a short rise at the left, down to the foot, up to the overline and along it
        // to the right end. The x positions are parts of the sign's width, so only the height
        // stretches.
        QPainterPath sign;
        sign.moveTo(x + sign_ * 0.02, middle + sign_ * 0.1);
        sign.lineTo(x + sign_ * 0.25, middle - sign_ * 0.05);
        sign.lineTo(x + sign_ * 0.52, bottom - rule_ / 2);
        sign.lineTo(x + sign_ * 0.95, top);
        sign.lineTo(x + Width, top);
        painter.save();
        painter.setPen(QPen(color_, rule_, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(sign);
        // The down stroke is the heavy one, as in print.
        painter.setPen(QPen(color_, rule_ * 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // Drawn over the same down stroke at twice the thickness, and ended a little above the
        // foot because the wider line reaches further.
        painter.drawLine(QPointF(x + sign_ * 0.25, middle - sign_ * 0.05), QPointF(x + sign_ * 0.5, bottom - rule_));
        painter.restore();
        radicand_->Draw(painter, {x + sign_ + pad_, origin.y()});
    }

    QString Reading() const override { return QStringLiteral("\u221A") + GroupedReading(radicand_->Reading()); }

private:
    BoxPtr radicand_;
    QColor color_;
    qreal rule_, gap_, sign_, pad_;
};

// Parentheses or bars drawn to the height of their content.
class DelimitedBox : public Box {
public:
    enum class Kind { Parentheses, Bars };

    DelimitedBox(BoxPtr inner, Kind kind, const Context& context)
        : inner_(std::move(inner)), kind_(kind), color_(context.Color), rule_(context.Rule()),
          width_(context.Em(kind == Kind::Parentheses ? 0.36 : 0.2)), pad_(context.Em(0.04)) {
        const qreal axis = context.Axis();
        // The farther reach from the axis, up or down, counts for both directions, which keeps the
        // delimiters centred on the axis. With the axis at 5, size 20 and content 20 up and 9
        // down, it is max(15, 14) + 1.6 = 16.6, giving 21.6 up and 11.6 down.
        const qreal half = std::max(inner_->Ascent - axis, inner_->Descent + axis) + context.Em(0.08);
        Ascent = axis + half;
        Descent = std::max(0.0, half - axis);
        Width = inner_->Width + 2 * (width_ + pad_);
    }

    void Draw(QPainter& painter, QPointF origin) const override {
        const qreal top = origin.y() - Ascent;
        const qreal bottom = origin.y() + Descent;
        DrawDelimiter(painter, origin.x(), top, bottom, false);
        DrawDelimiter(painter, origin.x() + Width - width_, top, bottom, true);
        inner_->Draw(painter, {origin.x() + width_ + pad_, origin.y()});
    }

    QString Reading() const override {
        return kind_ == Kind::Bars ? QLatin1Char('|') + inner_->Reading() + QLatin1Char('|')
                                   : QLatin1Char('(') + inner_->Reading() + QLatin1Char(')');
    }

private:
    // Paints one delimiter in a strip of width_ that begins at left; for the right side the
    // crescent is mirrored. Bars look the same on both sides.
    void DrawDelimiter(QPainter& painter, qreal left, qreal top, qreal bottom, bool right) const {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (kind_ == Kind::Bars) {
            painter.fillRect(QRectF(left + (width_ - rule_) / 2, top, rule_, bottom - top), color_);
            painter.restore();
            return;
        }
        // A crescent: the outer curve bulges further than the inner one, so
        // the stroke is thick in the middle and thin at the ends.
        const qreal outer = right ? left + width_ * 0.85 : left + width_ * 0.15;
        const qreal tip = right ? left + width_ * 0.15 : left + width_ * 0.85;
        // The distance between the control points of the two curves. A cubic curve covers three
        // quarters of the way to them at its middle, so the crescent is thinner than this: 2.42 at
        // size 20 gives about 1.8 pixels.
        const qreal stroke = std::max(rule_ * 2.2, width_ * 0.3);
        const qreal inner = right ? outer - stroke : outer + stroke;
        const qreal height = bottom - top;
        QPainterPath path;
        path.moveTo(tip, top);
        path.cubicTo(outer, top + height * 0.2, outer, bottom - height * 0.2, tip, bottom);
        // Back along the inner curve to the starting point, which closes the shape for filling.
        path.cubicTo(inner, bottom - height * 0.22, inner, top + height * 0.22, tip, top);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawPath(path);
        painter.restore();
    }

    BoxPtr inner_;
    Kind kind_;
    QColor color_;
    qreal rule_, width_, pad_;
};

// Lines set one under another, left aligned; the baseline is the first line's.
class StackBox : public Box {
public:
    // Baselines are measured from the first one down; every line reaches at
    // least minAscent above and minDescent below its baseline.
    StackBox(std::vector<BoxPtr> lines, std::vector<qreal> baselines, qreal minAscent, qreal minDescent)
        : lines_(std::move(lines)), baselines_(std::move(baselines)) {
        Ascent = minAscent;
        for (size_t i = 0; i < lines_.size(); ++i) {
            Width = std::max(Width, lines_[i]->Width);
            // Takes the lowest reach of all lines, not that of the last one, since a tall fraction
            // further up may reach lower.
            Descent = std::max({Descent, baselines_[i] + lines_[i]->Descent, baselines_[i] + minDescent});
        }
        // Only the first line can raise the ascent; the baselines passed in must leave enough room
        // for the lines after it.
        if (!lines_.empty()) Ascent = std::max(Ascent, lines_.front()->Ascent);
    }

    void Draw(QPainter& painter, QPointF origin) const override {
        for (size_t i = 0; i < lines_.size(); ++i) lines_[i]->Draw(painter, origin + QPointF(0, baselines_[i]));
    }

    QString Reading() const override {
        QStringList lines;
        for (const BoxPtr& line : lines_) lines.append(line->Reading());
        return lines.join(QLatin1Char('\n'));
    }

private:
    std::vector<BoxPtr> lines_;
    std::vector<qreal> baselines_;
};

// Upright by default, for digits, signs and function names; Name asks for italics.
BoxPtr Glyphs(const QString& text, const Context& context, bool italic = false) {
    return std::make_shared<TextBox>(text, Face(context.Size, italic), context.Color);
}

// A gap of a thin space or more reads as a blank.
BoxPtr Space(const Context& context, qreal units) {
    // The blank decides how formulas read: the gaps of 0.05, 0.04 and 0.03 used below vanish from
    // the reading, while those around operators and relations appear.
    return std::make_shared<SpaceBox>(context.Em(units), units >= ThinSpace);
}

BoxPtr Join(std::vector<BoxPtr> parts) { return std::make_shared<RowBox>(std::move(parts)); }

BoxPtr Spaced(const QString& sign, const Context& context, qreal units) {
    return Join({Space(context, units), Glyphs(sign, context), Space(context, units)});
}

BoxPtr Parenthesized(BoxPtr inner, const Context& context) {
    // At size 20, content up to 15 above and 5 below the baseline gets the font's parentheses; a
    // fraction or anything taller gets drawn ones.
    if (inner->Ascent <= context.Em(PlainGlyphHeight) && inner->Descent <= context.Em(0.25))
        return Join({Glyphs(QStringLiteral("("), context), std::move(inner), Glyphs(QStringLiteral(")"), context)});
    return std::make_shared<DelimitedBox>(std::move(inner), DelimitedBox::Kind::Parentheses, context);
}

QString NumberText(const std::string& digits) {
    return QString::fromStdString(digits).replace(QLatin1Char('.'), QLatin1Char(','));  // the Russian decimal comma
}

// A name as it is printed: Greek names as Greek letters, an index after "_".
BoxPtr Name(const std::string& name, const Context& context) {
    const auto underscore = name.find('_');
    // Without an underscore the position is npos, and substr then gives the whole name.
    BoxPtr box = Glyphs(QString::fromStdString(formula::ShownLetter(name.substr(0, underscore))), context, true);
    if (underscore == std::string::npos) return box;
    const Context script = context.Script();
    // "t_1" becomes an italic t and a small upright 1, lowered by a fifth of the letter size: 4
    // pixels at 20.
    return Join({box, std::make_shared<ShiftBox>(Glyphs(QString::fromStdString(name.substr(underscore + 1)), script),
                                                 -context.Em(0.2))});
}

bool IsAtom(const Node& node) {
    return node.Kind == NodeKind::Number || node.Kind == NodeKind::Symbol || node.Kind == NodeKind::Pi;
}

// Nodes printed with a sign in front. After another operator they need parentheses, as in a −
// (−b).
bool IsSign(const Node& node) {
    return node.Kind == NodeKind::Negate || node.Kind == NodeKind::PlusMinus || node.Kind == NodeKind::MinusPlus;
}

bool IsSum(const Node& node) { return node.Kind == NodeKind::Add || node.Kind == NodeKind::Subtract; }

// ± or ∓ of a product: after a term it reads as a binary sign, a ± b.
bool IsBinarySign(const Node& node) {
    // A sum or another sign under the ± would itself need parentheses, so such a term is left to
    // the general case: a + (±(b + c)).
    return (node.Kind == NodeKind::PlusMinus || node.Kind == NodeKind::MinusPlus) && !IsSum(node.Left()) &&
           !IsSign(node.Left());
}

bool IsPlainProduct(const Node& node) {
    if (IsAtom(node)) return true;
    // Follows the left factors down, as 2πn is the product of 2π and n. A dot anywhere, or a right
    // factor that is not an atom, makes the product not plain.
    return node.Kind == NodeKind::Multiply && !node.ShowDot && IsPlainProduct(node.Left()) && IsAtom(node.Right());
}

// An argument a function takes without parentheses: x, 2x, πn, and any
// fraction, whose bar groups it (x/2, √3/2, (α + β)/2).
bool IsBareArgument(const Node& node) { return IsPlainProduct(node) || node.Kind == NodeKind::Divide; }

// (−1)^n, which school books put before a fraction rather than over it.
bool IsAlternatingSign(const Node& node) {
    // The exponent is not looked at, so (−1)^(n + 1) counts as well.
    return node.Kind == NodeKind::Power && node.Left().Kind == NodeKind::Negate &&
           node.Left().Left().Kind == NodeKind::Number && node.Left().Left().Text == "1";
}

// The leftmost printed piece of a product factor begins with a digit.
bool StartsWithDigit(const Node& node) {
    // Follows the left side of powers and products, as that is printed first: 2^n and 2x both
    // begin with a digit.
    switch (node.Kind) {
    case NodeKind::Number: return true;
    case NodeKind::Power:
    case NodeKind::Multiply: return StartsWithDigit(node.Left());
    case NodeKind::Divide: return true;  // a fraction after a number would read as a mixed number
    default: return false;
    }
}

// Pieces after which, or before which, a product leaves a thin space.
bool IsWideFactor(const Node& node) {
    if (node.Kind == NodeKind::Call || node.Kind == NodeKind::Divide) return true;
    if (node.Kind == NodeKind::Power) return node.Left().Kind == NodeKind::Call;
    // The last factor counts here, because it stands next to whatever follows the product;
    // IsWideStart looks at the first one for the same reason.
    if (node.Kind == NodeKind::Multiply) return IsWideFactor(node.Right());
    return false;
}

bool IsWideStart(const Node& node) {
    if (node.Kind == NodeKind::Multiply) return IsWideStart(node.Left());
    return IsWideFactor(node);
}

// Turns an expression tree into boxes by recursion. Its only state is the letter size and colour,
// so smaller script is set by a second Typesetter with a smaller context.
class Typesetter {
public:
    explicit Typesetter(Context context) : c_(std::move(context)) {}

    // Parentheses are not taken from the tree: each case adds them where the printed form would
    // otherwise group differently. Nodes with one operand, such as signs and calls, keep it in
    // Left().
    BoxPtr Set(const Node& node) const {
        switch (node.Kind) {
        case NodeKind::Number: return Glyphs(NumberText(node.Text), c_);
        case NodeKind::Pi: return Glyphs(QStringLiteral("\u03C0"), c_);
        case NodeKind::Symbol: return Name(node.Text, c_);
        case NodeKind::Call: return Call(node, nullptr);
        case NodeKind::Negate: return Signed(MinusSign, node.Left());
        case NodeKind::PlusMinus: return Signed(QStringLiteral("\u00B1"), node.Left());
        case NodeKind::MinusPlus: return Signed(QStringLiteral("\u2213"), node.Left());
        case NodeKind::Add:
            // A sum with ±b as its second term prints as a ± b instead of a + (±b); the sign node
            // is skipped and its operand set directly.
            if (IsBinarySign(node.Right()))
                return Join({Set(node.Left()),
                             Spaced(node.Right().Kind == NodeKind::PlusMinus ? QStringLiteral("\u00B1")
                                                                             : QStringLiteral("\u2213"),
                                    c_, OperatorSpace),
                             Set(node.Right().Left())});
            // The left term needs no parentheses, as a sum reads from left to right; a signed
            // right term does: a + (−b).
            return Join({Set(node.Left()), Spaced(QStringLiteral("+"), c_, OperatorSpace),
                         Grouped(node.Right(), IsSign(node.Right()))});
        case NodeKind::Subtract:
            // A sum after the minus keeps its parentheses too, since a − (b + c) without them
            // would change the sign of c.
            return Join({Set(node.Left()), Spaced(MinusSign, c_, OperatorSpace),
                         Grouped(node.Right(), IsSign(node.Right()) || IsSum(node.Right()))});
        case NodeKind::Multiply: return Product(node);
        case NodeKind::Divide: return Fraction(node);
        case NodeKind::Power: return Power(node);
        }
        // Reached only by a kind the switch does not list; gives an empty row rather than a null
        // box.
        return Join({});
    }

    BoxPtr Grouped(const Node& node, bool parentheses) const {
        return parentheses ? Parenthesized(Set(node), c_) : Set(node);
    }

private:
    BoxPtr Signed(const QString& sign, const Node& operand) const {
        // −(a + b) and −(±a) keep their parentheses; a product or fraction follows the sign
        // directly.
        return Join({Glyphs(sign, c_), Space(c_, 0.04), Grouped(operand, IsSum(operand) || IsSign(operand))});
    }

    BoxPtr Product(const Node& node) const {
        const Node& left = node.Left();
        const Node& right = node.Right();
        BoxPtr joint;
        // Two numbers side by side would read as one, so 2·3 gets a dot even if the node does not
        // ask for it. Otherwise 2 sin x gets a thin space and πn nothing.
        if (node.ShowDot || StartsWithDigit(right)) joint = Spaced(QStringLiteral("\u00B7"), c_, ThinSpace * 0.6);
        else if (IsWideFactor(left) || IsWideStart(right)) joint = Space(c_, ThinSpace);
        else joint = Join({});
        return Join({Grouped(left, IsSum(left) || IsSign(left)), joint, Grouped(right, IsSum(right) || IsSign(right))});
    }

    BoxPtr Fraction(const Node& node) const {
        const Node& top = node.Left();
        // The tree for (-1)^n*pi/6 has the whole product over the 6. The sign is taken out only if
        // it is the entire left factor: in (-1)^n*pi*n/6 the left factor is itself a product, and
        // all of it stays over the bar.
        if (top.Kind == NodeKind::Multiply && IsAlternatingSign(top.Left())) {
            // (−1)ⁿ·π/6 rather than a fraction with (−1)ⁿπ over 6.
            Node rest;
            // A new node holds what remains, π over 6, and the given tree stays as it is. Setting
            // it comes back to Fraction with a smaller numerator, so this ends.
            rest.Kind = NodeKind::Divide;
            rest.Children = {top.Right(), node.Right()};
            return Join({Set(top.Left()), Space(c_, ThinSpace), Set(rest)});
        }
        return std::make_shared<FractionBox>(Set(top), Set(node.Right()), c_);
    }

    BoxPtr Superscript(const BoxPtr& base, const Node& exponent) const {
        const BoxPtr script = Typesetter(c_.Script()).Set(exponent);
        // The power follows a tall base up, but rises by at least 0.36 of the letter size. At size
        // 20, a base 13 high with a script 9 high gives max(7.2, 13 - 5.4) = 7.6; over a base 30
        // high the raise is 24.6.
        const qreal raise = std::max(c_.Em(0.36), base->Ascent - script->Ascent * 0.6);
        return std::make_shared<ShiftBox>(script, raise);
    }

    BoxPtr Power(const Node& node) const {
        const Node& base = node.Left();
        // The power goes to Call, which writes it after the function's name and before the
        // argument.
        if (IsNamedFunction(base)) return Call(base, &node.Right());
        // Anything but an atom or a call is put in parentheses, so (2x)² is not printed as 2x².
        const BoxPtr baseBox = Grouped(base, !IsAtom(base) && base.Kind != NodeKind::Call);
        return Join({baseBox, Space(c_, 0.03), Superscript(baseBox, node.Right())});
    }

    // A function applied to its argument, with an optional power of the
    // function written after its name: sin²x.
    BoxPtr Call(const Node& node, const Node* power) const {
        const Node& argument = node.Left();
        if (node.Text == "sqrt") return std::make_shared<RadicalBox>(Set(argument), c_);
        if (node.Text == "abs") return std::make_shared<DelimitedBox>(Set(argument), DelimitedBox::Kind::Bars, c_);
        const BoxPtr name = Glyphs(QString::fromStdString(node.Text), c_);
        std::vector<BoxPtr> parts{name};
        if (power) parts.push_back(Superscript(name, *power));
        // sin 2x gets a thin space in place of parentheses; sin(x + 1) keeps them, set close to
        // the name.
        if (IsBareArgument(argument)) {
            parts.push_back(Space(c_, ThinSpace));
            parts.push_back(Set(argument));
        } else {
            parts.push_back(Space(c_, 0.05));
            parts.push_back(Parenthesized(Set(argument), c_));
        }
        return Join(std::move(parts));
    }

    Context c_;
};

QString RelationSign(formula::Relation relation) {
    switch (relation) {
    case formula::Relation::Equal: return QStringLiteral("=");
    case formula::Relation::NotEqual: return QStringLiteral("\u2260");
    case formula::Relation::Less: return QStringLiteral("<");
    case formula::Relation::LessEqual: return QStringLiteral("\u2264");
    case formula::Relation::Greater: return QStringLiteral(">");
    case formula::Relation::GreaterEqual: return QStringLiteral("\u2265");
    }
    return {};
}

Context ContextOf(const Style& style) { return {style.PixelSize, style.Color}; }

BoxPtr TextRun(const QString& text, const Style& style) {
    return std::make_shared<TextBox>(text, Face(style.PixelSize, style.Italic, style.Bold), style.Color);
}

}  // namespace

// An empty row rather than a null pointer, since the methods below use box_ without a check; a box
// passed to the other constructor must not be null either.
Formula::Formula() : box_(Join({})) {}

Formula::Formula(std::shared_ptr<const Box> box) : box_(std::move(box)) {}

qreal Formula::Width() const { return box_->Width; }
qreal Formula::Ascent() const { return box_->Ascent; }
qreal Formula::Descent() const { return box_->Descent; }
QString Formula::Reading() const { return box_->Reading(); }

void Formula::Draw(QPainter& painter, QPointF topLeft) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Callers place a formula by its top left corner, boxes by their baseline; the ascent leads
    // from one to the other.
    box_->Draw(painter, topLeft + QPointF(0, box_->Ascent));
    painter.restore();
}

Formula Typeset(const formula::Node& node, const Style& style) {
    return Formula(Typesetter(ContextOf(style)).Set(node));
}

Formula Typeset(const formula::Statement& statement, const Style& style) {
    const Context context = ContextOf(style);
    const Typesetter typesetter(context);
    // A statement has one side more than it has relations: 0 < x <= 1 has three sides and two
    // relations. The calls of at throw if a side is lacking. Without relations the statement is a
    // lone expression.
    std::vector<BoxPtr> parts{typesetter.Set(statement.Sides.at(0))};
    for (size_t i = 0; i < statement.Relations.size(); ++i) {
        parts.push_back(Spaced(RelationSign(statement.Relations[i]), context, RelationSpace));
        parts.push_back(typesetter.Set(statement.Sides.at(i + 1)));
    }
    return Formula(Join(std::move(parts)));
}

Formula Typeset(const formula::Equation& equation, const Style& style) {
    const Context context = ContextOf(style);
    const Typesetter typesetter(context);
    return Formula(Join({typesetter.Set(equation.Lhs), Spaced(QStringLiteral("="), context, RelationSpace),
                         typesetter.Set(equation.Rhs)}));
}

Formula Typeset(const formula::SolutionSet& set, const Style& style) {
    // A set without parts is printed in words, as there is no series to show.
    if (set.Parts.empty()) return Text(QStringLiteral("корней нет"), style);
    const Context context = ContextOf(style);
    const Typesetter typesetter(context);
    const std::vector<std::string> parameters = formula::ParametersOf(set);

    std::vector<BoxPtr> parts;
    for (const formula::Series& series : set.Parts) {
        // From the second series on, a semicolon and a wide gap come first.
        if (!parts.empty()) parts.push_back(Join({Glyphs(QStringLiteral(";"), context), Space(context, SeriesGap)}));
        if (series.Named)
            parts.push_back(Join({Name(set.Unknown, context), Spaced(QStringLiteral("="), context, RelationSpace)}));
        parts.push_back(typesetter.Set(series.Value));
    }
    // The range is given once, after the last series, for all parameters together: ", n ∈ ℤ" or ",
    // n, k ∈ ℤ". Roots without a parameter end without it.
    if (!parameters.empty()) {
        parts.push_back(Join({Glyphs(QStringLiteral(","), context), Space(context, SeriesGap * 0.7)}));
        for (size_t i = 0; i < parameters.size(); ++i) {
            if (i > 0) parts.push_back(Join({Glyphs(QStringLiteral(","), context), Space(context, ThinSpace)}));
            parts.push_back(Name(parameters[i], context));
        }
        parts.push_back(Spaced(QStringLiteral("\u2208"), context, RelationSpace));
        parts.push_back(Glyphs(QStringLiteral("\u2124"), context));
    }
    return Formula(Join(std::move(parts)));
}

Formula TypesetStatement(const std::string& text, const Style& style) {
    return Typeset(formula::ParseStatement(text), style);
}

namespace {

// A formula of a paragraph: a statement, or a closed interval "[a; b]".
BoxPtr MarkupFormula(const QString& text, const Style& style) {
    const QString trimmed = text.trimmed();
    // Both brackets are needed for an interval; everything else is parsed as a statement.
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return TypesetStatement(text.toStdString(), style).Layout();
    const Context context = ContextOf(style);
    const Typesetter typesetter(context);
    std::vector<BoxPtr> parts{Glyphs(QStringLiteral("["), context)};
    // The brackets are cut off and each end is parsed as an expression of its own: "[-1; 1]" gives
    // "-1" and " 1".
    const QStringList ends = trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char(';'));
    for (qsizetype i = 0; i < ends.size(); ++i) {
        if (i > 0) parts.push_back(Join({Glyphs(QStringLiteral(";"), context), Space(context, ThinSpace * 1.5)}));
        parts.push_back(typesetter.Set(formula::ParseExpression(ends[i].toStdString())));
    }
    parts.push_back(Glyphs(QStringLiteral("]"), context));
    return Join(std::move(parts));
}

}  // namespace

Formula Text(const QString& text, const Style& style) { return Formula(TextRun(text, style)); }

Formula Row(const std::vector<Formula>& parts, qreal gap) {
    std::vector<BoxPtr> boxes;
    for (const Formula& part : parts) {
        // The gap stands between parts, not before the first, and reads as a blank.
        if (!boxes.empty() && gap > 0) boxes.push_back(std::make_shared<SpaceBox>(gap, true));
        boxes.push_back(part.Layout());
    }
    return Formula(Join(std::move(boxes)));
}

Formula Column(const std::vector<Formula>& parts, qreal gap) {
    if (parts.empty()) return Formula();
    std::vector<BoxPtr> boxes;
    std::vector<qreal> baselines;
    for (const Formula& part : parts) {
        // From the previous baseline down past that part's descent and the gap, then by the ascent
        // of this part: 4 + 9 + 15 puts it 28 lower. The box is added only afterwards, as
        // boxes.back() must still be the previous one here.
        baselines.push_back(boxes.empty() ? 0
                                          : baselines.back() + boxes.back()->Descent + gap + part.Layout()->Ascent);
        boxes.push_back(part.Layout());
    }
    return Formula(std::make_shared<StackBox>(std::move(boxes), std::move(baselines), 0, 0));
}

// Works in two steps: the markup is cut into pieces that must not be broken, then the pieces fill
// lines from left to right up to the width. A formula is one piece, so it never breaks across
// lines.
Formula Paragraph(const QString& markup, qreal width, const Style& style, qreal lineSpacing) {
    // Pieces that lines may break between; what follows a piece without a
    // blank (the comma after a formula) joins it.
    struct Piece {
        BoxPtr Box;
        bool SpaceBefore;
    };
    std::vector<Piece> pieces;
    bool space = false;
    const auto add = [&](BoxPtr box) {
        // Without a blank since the last piece, the new box is glued to it: "($x$)," comes as
        // three boxes and ends as one piece.
        if (!space && !pieces.empty()) pieces.back().Box = Join({pieces.back().Box, std::move(box)});
        else pieces.push_back({std::move(box), space});
        space = false;
    };
    // Splitting at the dollar signs leaves plain text at even positions and formulas at odd ones:
    // "a $x$ b" gives "a ", "x", " b".
    const QStringList segments = markup.split(QLatin1Char('$'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i % 2 == 1) {
            add(MarkupFormula(segments[i], style));
            continue;
        }
        QString word;
        for (const QChar character : segments[i]) {
            // Only plain blanks break a line; a no-break space (U+00A0) binds.
            if (character != QLatin1Char(' ') && character != QLatin1Char('\t') && character != QLatin1Char('\n')) {
                word += character;
                continue;
            }
            if (!word.isEmpty()) add(TextRun(word, style));
            word.clear();
            // Set after the word is added, because add clears it. Several blanks in a row find the
            // word empty and so count as one.
            space = true;
        }
        // The word before a dollar sign ends without a blank, so the formula after it is glued on.
        if (!word.isEmpty()) add(TextRun(word, style));
    }

    const QFontMetricsF metrics(Face(style.PixelSize, style.Italic, style.Bold));
    const qreal spaceWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    std::vector<BoxPtr> lines;
    std::vector<BoxPtr> line;
    qreal lineWidth = 0;
    for (const Piece& piece : pieces) {
        const qreal gap = line.empty() || !piece.SpaceBefore ? 0 : spaceWidth;
        // With a width of 100, a line of 80, a blank of 5 and a piece of 20 make 105, so the piece
        // starts a new line. An empty line takes any piece, even one wider than the width.
        if (!line.empty() && lineWidth + gap + piece.Box->Width > width) {
            lines.push_back(Join(std::move(line)));
            // After the move the vector's content is unspecified; clearing makes it an empty line
            // again.
            line.clear();
            lineWidth = 0;
        } else if (gap > 0) {
            // Only when the piece stays on the line: at a line break the blank is dropped, so
            // lines begin at the left edge.
            line.push_back(std::make_shared<SpaceBox>(gap, true));
            lineWidth += gap;
        }
        line.push_back(piece.Box);
        lineWidth += piece.Box->Width;
    }
    if (!line.empty()) lines.push_back(Join(std::move(line)));
    if (lines.empty()) return Formula();

    // Every line at least as tall as the face, lines at least lineSpacing
    // apart; a tall formula pushes its neighbours away.
    const qreal faceAscent = metrics.capHeight();
    const qreal faceDescent = metrics.descent();
    std::vector<qreal> baselines{0};
    for (size_t i = 1; i < lines.size(); ++i) {
        // With letters of 20 and a lineSpacing of 1.3, the usual step is 26. A descent of 5 and an
        // ascent of 14 need 5 + 14 + 5 = 24, so 26 stands; a fraction 22 high needs 32 and gets
        // it.
        const qreal needed = std::max(lines[i - 1]->Descent, faceDescent) + std::max(lines[i]->Ascent, faceAscent) +
                             style.PixelSize * 0.25;
        baselines.push_back(baselines.back() + std::max(style.PixelSize * lineSpacing, needed));
    }
    // The face's measures also hold for the outer edges, so a paragraph of low letters is no lower
    // than one with capitals, and stacked paragraphs keep even distances.
    return Formula(std::make_shared<StackBox>(std::move(lines), std::move(baselines), faceAscent, faceDescent));
}

}  // namespace mathtext
