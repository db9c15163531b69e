// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/render/compactbitmap.h"
#include "course/render/datafolder.h"
#include "course/render/handcursor.h"
#include "course/render/itempicture.h"
#include "exercise/datafiles.h"
#include "exercise/explanations.h"
#include "framework/ansi.h"
#include "framework/picturefile.h"
#include "pictures/drawing/picturedrawing.h"

#include "coursefixture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <stdexcept>

namespace {

quint16 Word(const QByteArray& bytes, int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }
quint32 Long(const QByteArray& bytes, int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

ItemPicture Picture(const char* equation, std::vector<const char*> choices, QSize size = {657, 329}) {
    ItemPicture picture;
    picture.Size = size;
    picture.Heading = QStringLiteral("Решите уравнение:");
    picture.Note = QStringLiteral("Вопрос 1 из 12");
    picture.Equation = formula::ParseEquation(equation);
    for (const char* choice : choices) picture.Choices.push_back(formula::ParseSolutionSet(choice));
    return picture;
}

TEST(ItemPicture, FillsItsSizeAndShrinksLongFormulasToFit) {
    const QImage plain = DrawItemPicture(Picture("sin(x) = 1/2", {"x = pi*n", "x = 2*pi*n", "none", "x = pi/2 + pi*n"}));
    EXPECT_EQ(plain.size(), QSize(657, 329));
    EXPECT_EQ(plain.format(), QImage::Format_RGB888);

    // Long choices still fit: three series each, on a narrower task picture.
    const char* longChoice = "x = -pi/4 + pi*n; x = (-1)^n*arcsin(1/3) + pi*n; x = +-arccos(-2/3) + 2*pi*n";
    const QImage crowded = DrawItemPicture(Picture("sin(x)^3 + sin(x)^2*cos(x) - sin(x)*cos(x)^2 - cos(x)^3 = 0",
                                                   {longChoice, longChoice, longChoice, longChoice}, {633, 345}));
    EXPECT_EQ(crowded.size(), QSize(633, 345));

    // Ink reaches the right part of the picture only where something is drawn:
    // the long formulas come close to the frame, the short ones do not.
    const auto rightmostInk = [](const QImage& image) {
        int rightmost = 0;
        for (int y = 60; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (qGray(image.pixel(x, y)) < 128) rightmost = std::max(rightmost, x);
        return rightmost;
    };
    EXPECT_LT(rightmostInk(plain), 657 * 2 / 3);
    EXPECT_GT(rightmostInk(crowded), 633 * 9 / 10);
    EXPECT_LT(rightmostInk(crowded), 633 - 8);

    EXPECT_EQ(DrawItemPicture(Picture("sin(x) = 1/2", {"x = pi*n", "x = 2*pi*n", "none", "x = pi/2 + pi*n"})), plain)
        << "the same item always gives the same picture";
}

TEST(ItemPicture, RefusesWhatCannotBeMadeReadable) {
    std::string huge = "x = 0";
    for (int i = 1; i < 40; ++i) huge += "; x = " + std::to_string(i) + "*pi/7 + 2*pi*n";
    EXPECT_THROW(DrawItemPicture(Picture("sin(7x) = 0", {huge.c_str(), "x = pi*n", "none", "x = 2*pi*n"})),
                 std::runtime_error);
}

QImage ReadWithQt(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

// The largest difference of a colour channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGB32), right = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// A question with a mark of four pixels in a colour no other pixel comes
// near: too rare to be among the most used colours, it keeps its own all the
// same.
QImage QuestionWithAMark() {
    QImage picture = DrawItemPicture(Picture("cos(x) = 0", {"x = pi*n", "x = pi/2 + pi*n", "none", "x = 2*pi*n"}));
    for (const QPoint at : {QPoint(600, 300), QPoint(601, 300), QPoint(600, 301), QPoint(601, 301)})
        picture.setPixel(at, qRgb(255, 0, 255));
    return picture;
}

// A few colours in stripes, runs and single pixels, on an odd width: the
// run-length encoding in 4 bits.
QImage FewColours() {
    QImage image(37, 9, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(200, 0, 0), qRgb(0, 0, 180)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, colours[x < 20 ? x * y % 4 : (x / 5 + y) % 4]);
    return image;
}

// A picture written compactly reads back, by the program and by Qt's reader
// alike, as its palette picture: pixel for pixel the drawing where its colours
// fit a palette, close to it where there are more of them. The drawings'
// anti-aliased text has more than 256 colours, all but a few of them rare:
// none moves by more than a few levels of 255.
TEST(CompactBitmap, ReadsBackAsItsPalettePicture) {
    const struct {
        const char* name;
        QImage drawing;
        int bits;
        int loss;  // the largest difference of a channel allowed
    } cases[] = {
        {"a question", DrawItemPicture(Picture("sin(x) = 1/2", {"x = pi*n", "x = 2*pi*n", "none", "x = pi/2 + pi*n"})),
         8, 6},
        {"the reference sheet", pictures::DrawReferenceSheet(pictures::ReferenceSheetSize), 8, 6},
        {"four colours", FewColours(), 4, 0},
        {"a question with a rare colour", QuestionWithAMark(), 8, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage palette = ToPalette(c.drawing);
        const QByteArray bytes = EncodeRunLengthBitmap(palette);
        EXPECT_EQ(Word(bytes, 28), c.bits);
        EXPECT_EQ(Long(bytes, 30), c.bits == 8 ? 1u : 2u);
        const QImage expected = palette.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(DecodePicture(bytes, "bmp").convertToFormat(QImage::Format_RGB32), expected);
        EXPECT_EQ(ReadWithQt(bytes).convertToFormat(QImage::Format_RGB32), expected);
        EXPECT_LE(LargestDifference(expected, c.drawing), c.loss);
        EXPECT_EQ(EncodeRunLengthBitmap(ToPalette(c.drawing)), bytes) << "the same picture gives the same bytes";
    }
}

// Each formula is checked as drawn against the text its source gives: cos x =
// √2/2 once drew its first choice as a bare "±π/4", dropping the "x =" its
// source writes.
TEST(ItemPicture, DrawsEveryChoiceAsItsSourceReads) {
    EXPECT_NO_THROW(DrawItemPicture(Picture(
        "cos(x) = sqrt(2)/2", {"x = +-pi/4", "x = +-pi/4 + pi*n", "x = +-pi/4 + 2*pi*n", "x = (-1)^n*pi/4 + pi*n"})));

    const char* choices[] = {
        "x = +-pi/4",
        "pi/6; 5*pi/6",
        "none",
        "x = (-1)^(n+1)*pi/6 + pi*n; x = +-arccos(-2/3) + 2*pi*k",
        "x = -pi/3 + (-1)^n*pi/4 + pi*n/2; x = arctg(3) -+ pi/4",
        "alpha = 2*arctg(sqrt(3)/3 - 0.5) + 2*pi*n",
        "t_1 = abs(pi/4)^2 + pi*n/(2*n + 1)",
    };
    for (const char* choice : choices) {
        SCOPED_TRACE(choice);
        const formula::SolutionSet set = formula::ParseSolutionSet(choice);
        EXPECT_NO_THROW(CheckDrawnAs(mathtext::Typeset(set, {24}), formula::ToText(set, formula::Spelling::Shown), "choice"));
    }
}

TEST(ItemPicture, AChoiceDrawnOtherwiseThanItsSourceFailsTheRender) {
    const struct { const char* drawn; const char* source; } cases[] = {
        {"+-pi/4", "x = +-pi/4"},                                  // the unknown dropped
        {"x = pi/4 + 2*pi*n", "x = pi/4 + 2*pi*k"},                // another parameter
        {"x = pi/4 + pi*n", "x = -pi/4 + pi*n"},                   // a sign lost
        {"x = pi/4 + pi*n", "x = pi/4 + pi*n; x = pi/2 + pi*n"},   // a series lost
        {"x = (-1)^n*pi/6 + pi*n", "x = (-1)^(n+1)*pi/6 + pi*n"},  // a piece of a power lost
        {"x = 2*pi/3 + pi*n", "x = 2/3*pi + pi*n"},                // another fraction
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const mathtext::Formula drawn = mathtext::Typeset(formula::ParseSolutionSet(c.drawn), {24});
        const std::string shown = formula::ToText(formula::ParseSolutionSet(c.source), formula::Spelling::Shown);
        EXPECT_THROW(CheckDrawnAs(drawn, shown, "choice 1"), std::runtime_error);
    }

    try {
        CheckDrawnAs(mathtext::Typeset(formula::ParseSolutionSet("+-pi/4"), {24}), "x = \u00B1\u03C0/4",
                     "topic 1, question 2, variant 2 (topic1.txt:44): choice 1");
        ADD_FAILURE() << "passed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "topic 1, question 2, variant 2 (topic1.txt:44): choice 1 is drawn as "
                                   "\"\u00B1\u03C0/4\", not as \"x = \u00B1\u03C0/4\"");
    }
}

TEST(HandCursor, IsAWindowsCursorFileWithTheHotspotOnTheFingertip) {
    const QImage hand = DrawHand();
    ASSERT_EQ(hand.size(), QSize(32, 32));
    EXPECT_GT(qAlpha(hand.pixel(HandHotspot)), 128) << "the hotspot is on the hand";
    EXPECT_EQ(qAlpha(hand.pixel(HandHotspot.x(), 0)), 0) << "and at its top edge";
    EXPECT_EQ(qAlpha(hand.pixel(31, 0)), 0);

    const QByteArray file = EncodeCursor(hand, HandHotspot);
    ASSERT_EQ(file.size(), 6 + 16 + 40 + 32 * 32 * 4 + 32 * 4);
    EXPECT_EQ(Word(file, 2), 2) << "type 2: a cursor";
    EXPECT_EQ(Word(file, 4), 1);
    EXPECT_EQ(static_cast<unsigned char>(file[6]), 32);
    EXPECT_EQ(static_cast<unsigned char>(file[7]), 32);
    EXPECT_EQ(Word(file, 10), HandHotspot.x());
    EXPECT_EQ(Word(file, 12), HandHotspot.y());
    EXPECT_EQ(Long(file, 14), static_cast<quint32>(file.size() - 22));
    EXPECT_EQ(Long(file, 18), 22u);
    EXPECT_EQ(Long(file, 22), 40u);
    EXPECT_EQ(Long(file, 30), 64u) << "the bitmap counts colour and mask rows";
    EXPECT_EQ(Word(file, 36), 32) << "bits per pixel";

    // The colour rows run bottom-up; the AND mask marks transparent pixels.
    const int colour = 22 + 40;
    const int mask = colour + 32 * 32 * 4;
    const auto maskBit = [&](int x, int y) { return (file[mask + (31 - y) * 4 + x / 8] >> (7 - x % 8)) & 1; };
    const auto alpha = [&](int x, int y) { return static_cast<unsigned char>(file[colour + ((31 - y) * 32 + x) * 4 + 3]); };
    EXPECT_EQ(maskBit(31, 0), 1);
    EXPECT_EQ(alpha(31, 0), 0);
    EXPECT_EQ(maskBit(HandHotspot.x(), HandHotspot.y()), 0);
    EXPECT_EQ(alpha(HandHotspot.x(), HandHotspot.y()), qAlpha(hand.pixel(HandHotspot)));
}

// The data folder as the program reads it, written from the small course of
// the fixture into a working directory of its own.
class DataFolder : public CourseSourceFolder {
protected:
    void SetUp() override {
        CourseSourceFolder::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::create_directories(Folder() / "out");
        std::filesystem::current_path(Folder() / "out");
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        CourseSourceFolder::TearDown();
    }

private:
    std::filesystem::path previous_;
};

TEST_F(DataFolder, HoldsEveryPictureAndAnswerUnderItsProgramPath) {
    Edit("topic1.txt", {"question 1", "variant 2"}, "right: 1",
         "explain 3, section 4: Потеряны корни. π ∈ ℤ, √3.\nexplain 2: Период.\nright: 1");
    Edit("test.txt", {"variant 2", "task 3"}, "right: 1", "interval: 0; 2*pi\nright: 1");
    WriteDataFolder(ReadCourse(Folder()));

    int pictures = 0;
    for (const TTrainerTopic& topic : TrainerTopics)
        for (int q = 1; q <= topic.Length; ++q)
            for (int v = 1; v <= 4; ++v) {
                const std::string base = TrainerItemPath(TopicFolderPart(topic.Number), std::to_string(q), std::to_string(v), "");
                EXPECT_EQ(ReadFirstLine(base + ".txt"), "1");
                EXPECT_EQ(LoadPictureFile(base + TopicPictureExt(topic.Number)).size(), QSize(657, 329)) << base;
                ++pictures;
            }
    EXPECT_EQ(pictures, 408);
    for (int w = 1; w <= 5; ++w)
        for (int t = 1; t <= 5; ++t) {
            EXPECT_EQ(ReadIntegers(TestItemPath(w, t, ".txt"), 1)[0], 1);
            EXPECT_EQ(LoadPictureFile(TestItemPath(w, t, ".bmp")).size(), QSize(633, 345));
        }

    // Run-length encoded bitmaps, line-end answers, the hint in Windows-1251,
    // the cursor.
    const std::string bitmap = Get("out/data/tests/2/11.bmp");
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bitmap[28]), 8);
    EXPECT_EQ(static_cast<unsigned char>(bitmap[30]), 1);
    // Every answer file gives its question in words, for a screen reader, as
    // its picture shows it: a question, and a task with its interval.
    const std::string words = "Варианты ответа: 1) x = πn, n ∈ ℤ. 2) x = 2πn, n ∈ ℤ. 3) x = π/2 + πn, n ∈ ℤ. 4) корней нет.";
    const auto wordsOf = [](const std::string& path) {
        return ExpandCharacterReferences(Windows1251ToUtf8(ReadQuestionWords(path)));
    };
    EXPECT_EQ(wordsOf("data\\tests\\11.txt"), "Решите уравнение sin(x) = 0. " + words);
    EXPECT_EQ(wordsOf("data\\kontr\\2\\3.txt"),
              "Найдите все корни уравнения sin(x) = 0, принадлежащие отрезку [0; 2π]. " + words);
    EXPECT_EQ(ReadIntegers(TestItemPath(2, 3, ".txt"), 1)[0], 1);
    const std::string wordsLine = "0||" + Utf8ToWindows1251("Решите уравнение sin(x) = 0. Варианты ответа: 1) x = ") +
                                  "&#960;n, n &#8712; &#8484;. 2) x = 2&#960;n, n &#8712; &#8484;. 3) x = &#960;/2 + "
                                  "&#960;n, n &#8712; &#8484;. 4) " + Utf8ToWindows1251("корней нет.") + "\r\n";
    EXPECT_EQ(Get("out/data/tests/11.txt"), "1\r\n" + wordsLine);
    // Explanations in Windows-1251, what it lacks as numeric references.
    EXPECT_EQ(Get("out/data/tests/12.txt"), "1\r\n" + wordsLine + "3|4|\xCF\xEE\xF2\xE5\xF0\xFF\xED\xFB "
                                            "\xEA\xEE\xF0\xED\xE8. &#960; &#8712; &#8484;, &#8730;3.\r\n"
                                            "2||\xCF\xE5\xF0\xE8\xEE\xE4.\r\n");
    const TExplanations explanations = ReadExplanations("data\\tests\\12.txt");
    EXPECT_TRUE(explanations.Problems.empty());
    EXPECT_EQ(explanations.Entries.size(), 2u);
    EXPECT_EQ(Get("out/data/text/text.txt"),  // "Здравствуйте!", "«Тренажёр» — решайте уравнения."
              "\xC7\xE4\xF0\xE0\xE2\xF1\xF2\xE2\xF3\xE9\xF2\xE5!\r\n"
              "\xAB\xD2\xF0\xE5\xED\xE0\xE6\xB8\xF0\xBB \x97 \xF0\xE5\xF8\xE0\xE9\xF2\xE5 "
              "\xF3\xF0\xE0\xE2\xED\xE5\xED\xE8\xFF.\r\n");
    EXPECT_EQ(Get("out/data/cur/cp_07han.cur"), EncodeCursor(DrawHand(), HandHotspot).toStdString());
    for (const auto& [path, size] : {std::pair{"data\\pict\\logo.jpg", QSize(1731, 1688)},
                                     std::pair{"data\\pict\\velmora.jpg", QSize(3564, 799)},
                                     std::pair{"Data\\spr\\1.bmp", QSize(409, 1432)},
                                     std::pair{"data\\Study\\txt.bmp", QSize(671, 5949)}})
        EXPECT_EQ(LoadPictureFile(path).size(), size) << path;
    EXPECT_EQ(static_cast<unsigned char>(Get("out/data/Study/txt.bmp")[30]), 1);
}

TEST_F(DataFolder, RefusesAHintLineWindows1251CannotHoldAndWritesNothing) {
    for (const char* line : {"Тренажёр 中", "caf\xC3\xA9", "\xFF"}) {
        SCOPED_TRACE(line);
        Put("hint.txt", std::string("Здравствуйте!\r\n") + line + "\r\n");
        try {
            WriteDataFolder(ReadCourse(Folder()));
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("hint.txt"), std::string::npos) << error.what();
        }
        EXPECT_FALSE(std::filesystem::exists("data")) << "nothing is written";
    }
}

}  // namespace
