// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/mathtext/mathtext.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace mathtext;

namespace {

// Formulas are typeset from source strings and then judged in three ways: by comparing their
// width, height, ascent and descent, by scanning the pixels they paint, and by matching the text
// that Reading() returns. Statement and Expression parse and typeset in one step at size 24 unless
// told otherwise, while solution sets and paragraphs go straight to Typeset and Paragraph. For
// pixel checks a Formula passes through Drawn, whose white image InkOf then scans. Measurements
// are compared with each other or with a limit, so no font's exact numbers are fixed here.
Formula Statement(const char* text, qreal size = 24) { return TypesetStatement(text, Style{size}); }

Formula Expression(const char* text, qreal size = 24) {
    return Typeset(formula::ParseExpression(text), Style{size});
}

// The smallest rectangle holding every pixel that is not white.
QRect InkOf(const QImage& image) {
    // A default QRect is null, and uniting it with a pixel's rectangle yields just that pixel. An
    // all-white image therefore returns an empty rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    return ink;
}

QImage Drawn(const Formula& formula, QPoint at) {
    // The margin is repeated on the far sides with 4 pixels more, so ink straying outside the
    // measured box still lands in the image. A width of 100.7 drawn at x = 10 gives 100 + 20 + 4 =
    // 124 columns, 13 of them past the box's right edge at 110.7.
    QImage image(static_cast<int>(formula.Width()) + 2 * at.x() + 4,
                 static_cast<int>(formula.Height()) + 2 * at.y() + 4, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and InkOf counts anything but pure white as ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    formula.Draw(painter, at);
    return image;
}

TEST(MathText, LongerFormulasAreWider) {
    EXPECT_LT(Statement("sin(x) = 1/2").Width(), Statement("2*sin(x)^2 - 3*sin(x) + 1 = 0").Width());
    EXPECT_LT(Expression("x").Width(), Expression("2x").Width());
    EXPECT_LT(Expression("sin(x)").Width(), Expression("sin(x)^2").Width());
    EXPECT_LT(Typeset(formula::ParseSolutionSet("x = pi*n"), Style{24}).Width(),
              Typeset(formula::ParseSolutionSet("x = pi*n; x = pi/2 + 2*pi*k"), Style{24}).Width());
}

TEST(MathText, AFractionStandsTallerThanItsPartsTogether) {
    const Formula fraction = Expression("pi/6");
    EXPECT_GT(fraction.Height(), Expression("pi").Height() + Expression("6").Height());
    EXPECT_GE(fraction.Width(), Expression("6").Width());
    EXPECT_GT(fraction.Ascent(), Expression("6").Ascent()) << "the numerator stands above the line";
    EXPECT_GT(fraction.Descent(), Expression("6").Descent()) << "the denominator hangs below it";

    // Parentheses grow with what they hold.
    EXPECT_GT(Expression("sin(x + pi/4)").Height(), Expression("sin(x + 1)").Height());
    EXPECT_GT(Expression("sqrt((1 - cos(x))/2)").Height(), Expression("(1 - cos(x))/2").Height());
}

TEST(MathText, SizeFollowsThePixelSize) {
    const Formula small = Statement("tg(x) = sqrt(3)", 20);
    const Formula large = Statement("tg(x) = sqrt(3)", 40);
    // Doubling the size may give a ratio from 1.8 to 2.2, not exactly 2.
    EXPECT_NEAR(large.Width() / small.Width(), 2.0, 0.2);
    EXPECT_NEAR(large.Height() / small.Height(), 2.0, 0.2);
}

TEST(MathText, PowersAreRaisedAndSmaller) {
    const Formula plain = Expression("sin(x)");
    const Formula squared = Expression("sin(x)^2");
    EXPECT_GT(squared.Ascent(), plain.Ascent());
    // Subtracting the plain width leaves what the exponent adds, which must be less than a
    // full-size 2.
    EXPECT_LT(squared.Width() - plain.Width(), Expression("2").Width()) << "the index is smaller than a digit";
    EXPECT_GT(Expression("(-1)^n").Ascent(), Expression("(-1)").Ascent());
}

TEST(MathText, InkStaysWithinTheMeasuredBox) {
    const char* statements[] = {
        "2*sin(x)^2 - 3*cos(x) + 1 = 0",
        "sin(alpha/2) = +-sqrt((1 - cos(alpha))/2)",
        "tg(alpha + beta) = (tg(alpha) + tg(beta))/(1 - tg(alpha)*tg(beta))",
        "sin(x - pi/3) = -sqrt(2)/2",
        "abs(t_1) <= 1",
        "x = (-1)^n*arcsin(1/3) + pi*n",
    };
    const QPoint at(10, 10);
    for (const char* text : statements) {
        SCOPED_TRACE(text);
        const Formula formula = Statement(text, 30);
        const QRect ink = InkOf(Drawn(formula, at));
        const QRectF box(at, formula.Size());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), box.left() - 1);
        EXPECT_GE(ink.top(), box.top() - 2);
        // QRect::right() is the last inked column, while QRectF::right() is left plus width. For a
        // box from 10 to 60 the last column inside is 59, and ink up to 61 passes.
        EXPECT_LE(ink.right(), box.right() + 1);
        EXPECT_LE(ink.bottom(), box.bottom() + 2);
        // Without this lower bound, a box measured far too wide would pass the four checks above.
        EXPECT_GT(ink.width(), box.width() * 0.9) << "the box is no wider than what it shows";
    }
}

TEST(MathText, DrawingIsTheSameEveryTime) {
    const Formula formula = Typeset(formula::ParseSolutionSet("x = +-2*pi/3 + 2*pi*n"), Style{28});
    EXPECT_EQ(Drawn(formula, {5, 5}), Drawn(formula, {5, 5}));
}

TEST(MathText, RussianConventions) {
    // The decimal comma, and an empty set in words.
    EXPECT_DOUBLE_EQ(Expression("0.5").Width(), Text(QStringLiteral("0,5"), Style{24}).Width());
    EXPECT_DOUBLE_EQ(Typeset(formula::ParseSolutionSet("none"), Style{24}).Width(),
                     Text(QStringLiteral("корней нет"), Style{24}).Width());
    // Greek letters for Greek names: α is one letter, narrower than the word.
    EXPECT_LT(Expression("alpha").Width(), Expression("a*l*p*h*a").Width() / 2);
}

// The reading is what the pieces drawn show, in order: a series written with
// its unknown shows it, a value alone does not.
TEST(MathText, ReadingFollowsWhatIsDrawn) {
    // Integer parameters are listed once, after the last solution: two series in n and k end with
    // one shared "n, k ∈ ℤ", and sets without a parameter get no such ending.
    const struct { const char* set; const char* reading; } sets[] = {
        {"x = +-pi/4", "x = \u00B1\u03C0/4"},
        {"x = +-pi/4 + 2*pi*n", "x = \u00B1\u03C0/4 + 2\u03C0n, n \u2208 \u2124"},
        {"pi/6; 5*pi/6", "\u03C0/6; 5\u03C0/6"},
        {"x = (-1)^n*pi/6 + pi*n; x = pi/2 + 2*pi*k",
         "x = (\u22121)^n \u03C0/6 + \u03C0n; x = \u03C0/2 + 2\u03C0k, n, k \u2208 \u2124"},
        {"none", "\u043A\u043E\u0440\u043D\u0435\u0439 \u043D\u0435\u0442"},
    };
    for (const auto& c : sets) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(Typeset(formula::ParseSolutionSet(c.set), Style{24}).Reading().toStdString(), c.reading);
    }

    // A hex escape swallows every hex digit after it, so the literal with the middle dot is split
    // before its 2; joined, \xB72 would be read as one escape.
    const struct { const char* statement; const char* reading; } statements[] = {
        {"2*sin(x)^2 - 3*cos(x) + 1 = 0", "2 sin^2 x \u2212 3 cos x + 1 = 0"},
        {"sin(alpha/2) = +-sqrt((1 - cos(alpha))/2)", "sin \u03B1/2 = \u00B1\u221A((1 \u2212 cos \u03B1)/2)"},
        {"abs(t_1) <= 0.5", "|t_1| \u2264 0,5"},
        {"tg(x + pi/4)\xC2\xB7" "2 = 1", "tg(x + \u03C0/4)\u00B72 = 1"},
    };
    for (const auto& c : statements) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(Statement(c.statement).Reading().toStdString(), c.reading);
    }
    EXPECT_EQ(Column({Expression("x"), Expression("y")}).Reading().toStdString(), "x\ny");
}

TEST(MathText, ParagraphWrapsWordsAndFormulas) {
    const QString markup = QStringLiteral(
        "Пусть $t = sin(x)$, где $-1 <= t <= 1$. Тогда уравнение примет вид $2*t^2 - 3*t + 1 = 0$, "
        "откуда $t_1 = 1$ и $t_2 = 1/2$.");
    const Formula wide = Paragraph(markup, 2000, Style{20});
    const Formula narrow = Paragraph(markup, 300, Style{20});
    EXPECT_LE(narrow.Width(), 300);
    EXPECT_GT(narrow.Height(), 2 * wide.Height());
    // This shows that the text needs more than 300 pixels on its own, so the narrow paragraph
    // really had to wrap.
    EXPECT_GT(wide.Width(), 300);

    const QRect ink = InkOf(Drawn(narrow, {10, 10}));
    EXPECT_LE(ink.bottom(), 10 + narrow.Height() + 2);
    // A function's argument needs parentheses, and the parser's exception passes out through
    // Paragraph.
    EXPECT_THROW(Paragraph(QStringLiteral("bad $sin x$"), 300, Style{20}), formula::ParseError);
}

}  // namespace
