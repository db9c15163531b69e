// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/check/coursecheck.h"

#include "exercise/datafiles.h"
#include "exercise/trainer.h"
#include "support/systemtext.h"
#include "support/tempdatafolder.h"
#include "support/testpictures.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <jpeglib.h>
#include <jerror.h>

namespace {

namespace fs = std::filesystem;

// A complete course of tiny pictures, each different, in a fresh working
// directory; a test then breaks it in one place.
class CourseCheck : public TempDataFolder {
protected:
    // Runs the base SetUp first, because the paths below are relative and must land in the fresh
    // working directory. The table-driven tests also call TearDown and SetUp themselves between
    // rows, so this has to build the whole course again from nothing. Content is chosen so that
    // the checker has nothing to report; a change here that draws a finding would upset the tests
    // that count findings exactly.
    void SetUp() override {
        TempDataFolder::SetUp();
        // Incremented before each use, so the first picture has index 1 and no index is given out
        // twice. Two pictures sharing an index would be reported as the same picture.
        int picture = 0;
        for (const TTrainerTopic& topic : TrainerTopics) {
            // Topic 1 lies directly in data/tests, the other topics in a subfolder named by their
            // number. The same question and variant is therefore data/tests/11 for topic 1 and
            // data/tests/2/11 for topic 2.
            const std::string folder = topic.Number == 1 ? "data/tests/" : "data/tests/" + std::to_string(topic.Number) + "/";
            for (int q = 1; q <= topic.Length; ++q)
                for (int v = 1; v <= 4; ++v) {
                    // Question and variant are joined without a separator. As the variant is a
                    // single digit, the last digit is the variant: question 12, variant 4 gives
                    // 124, and question 10, variant 3 gives 103.
                    const std::string base = folder + std::to_string(q) + std::to_string(v);
                    PutPicture(base + TopicPictureExt(topic.Number), ++picture);
                    // Over the four variants the sum runs through all remainders of 4, so a
                    // question gets each of the answers 1 to 4 once and stays clear of the warning
                    // about variants keyed alike. Question 3 gives 1, 2, 3, 4. Question 2, variant
                    // 3 gives 5 % 4 + 1 = 2.
                    Put(base + ".txt", std::to_string((q + v) % 4 + 1) + "\r\n");
                }
        }
        for (int w = 1; w <= 5; ++w)
            for (int t = 1; t <= 5; ++t) {
                const std::string base = "data/kontr/" + std::to_string(w) + "/" + std::to_string(t);
                PutPicture(base + ".bmp", ++picture);
                // All tasks of the test share the answer 3, and the complete course must still
                // give no finding: equal answers are a matter for the four variants of a trainer
                // question, not for the test.
                Put(base + ".txt", "3\r\n");
            }
        // Written as byte escapes because the hint is read as Windows-1251, while Cyrillic typed
        // directly into a literal here is UTF-8, which the checker warns about.
        Put("data/text/text.txt", "\xCF\xF0\xE8\xE2\xE5\xF2!\r\n\r\n\xC2\xFB\xE1\xE5\xF0\xE8\xF2\xE5\r\n");  // Привет! Выберите
        PutPicture("data/pict/velmora.jpg", ++picture);
        PutPicture("data/pict/logo.jpg", ++picture);
        PutPicture("data/spr/1.bmp", ++picture);
        PutPicture("data/Study/txt.bmp", ++picture);
        Put("data/cur/cp_07han.cur", CursorFile({{Shape(32, Colours), 32, {4, 1}}}).toStdString());
        // The four state files hold values the checker accepts as the program's own: "1 1" for the
        // position, 12 (6 would do as well) for the series length, and a test variant from 1 to 5.
        // The course is also valid without these files.
        Put("data/tests/1.Ovipr", "1 1");
        Put("data/tests/k.Ovipr", "12");
        Put("data/tests/n.Ovipr", "4");
        Put("data/kontr/n.OviKontr", "2");
    }

    // A picture whose pattern of dark columns spells index in binary, so no
    // two pictures of the course are alike, also as JPEG.
    static QImage Numbered(int index) {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Bit 0 is the leftmost column. Index 5, binary 101, darkens columns 0 and 2. The 16
        // columns tell indexes up to 65535 apart; higher bits would be dropped and pictures would
        // start to repeat.
        for (int bit = 0; bit < 16; ++bit)
            if (index & (1 << bit))
                for (int y = 0; y < image.height(); ++y) image.setPixel(bit, y, qRgb(0, 0, 90));
        return image;
    }

    static std::string Bitmap(int index) { return QtBitmap(Numbered(index)).toStdString(); }
    static std::string Jpeg(int index) { return EncodeJpeg(Numbered(index), JpegSpace::YCbCr).toStdString(); }

    static void PutPicture(const std::string& path, int index) {
        // The name decides the encoding, so that content and extension agree. A test that wants
        // them to disagree writes the bytes with Put and Jpeg directly. The comparison is
        // case-sensitive: a name ending in .JPG would get a bitmap.
        Put(path, path.ends_with(".jpg") ? Jpeg(index) : Bitmap(index));
    }

    // In place of the file, size bytes that are all zero, sparse, so they cost no disk.
    static void PutSparse(const std::string& path, std::uintmax_t size) {
        fs::remove(path);
        // resize_file works on an existing file, so an empty one is made first. Growing it then
        // fills the added length with bytes that read as zero.
        Put(path, "");
        fs::resize_file(path, size);
    }
};

// The cast comes before the shift because 4 << 30 does not fit a 32-bit int. The result,
// 4294967296, is one more than 32 bits can hold, so a size cut to 32 bits would come out as 0.
constexpr std::uintmax_t FourGigabytes = std::uintmax_t(4) << 30;

// The checker's path made whole while the working directory is still the
// build's, before the tests move into folders of their own: under wine a path
// from the build (/work/...) would name a file on the drive of theirs.
const QString CheckTool = QString::fromStdString(fs::absolute(VELMORA_CHECK).string());

// A path with the system's separators, its other bytes as they are.
std::string Native(std::string path) {
    // Replaces forward slashes only where the system prefers another separator; elsewhere the path
    // comes back unchanged. The cast is needed since the separator is a wide character on Windows.
    if (fs::path::preferred_separator != '/') std::replace(path.begin(), path.end(), '/', char(fs::path::preferred_separator));
    return path;
}

// The baseline for the tests below: where they expect exactly one finding, they rely on the
// untouched course giving none.
TEST_F(CourseCheck, FindsNothingInACompleteCourse) {
    const std::vector<Finding> findings = CheckDataFolder();
    // Adds one failure per unexpected finding with its full text, so a broken fixture shows which
    // file is at fault and not merely that the list was not empty.
    for (const Finding& finding : findings) ADD_FAILURE() << Describe(finding, Language::English, ".");
    EXPECT_EQ(Summary(findings, Language::English, "course"), "course: the course is complete; no problems found");
    EXPECT_EQ(Summary(findings, Language::Russian, "course"), "course: курс в порядке, замечаний нет");
}

TEST_F(CourseCheck, FindsNothingWithoutStateFilesOrInOtherLetterCase) {
    for (const char* state : {"data/tests/1.Ovipr", "data/tests/k.Ovipr", "data/tests/n.Ovipr", "data/kontr/n.OviKontr"})
        fs::remove(state);
    // The renames go from the inside out, and the later ones use the names the earlier ones made:
    // on a case-sensitive file system data/tests no longer exists after this line. The check must
    // still find the folders, and a .BMP file, by names that differ in letter case.
    fs::rename("data/tests", "data/TESTS");
    fs::rename("data/TESTS/5/124.bmp", "data/TESTS/5/124.BMP");
    fs::rename("data", "Data");
    for (const Finding& finding : CheckDataFolder()) ADD_FAILURE() << Describe(finding, Language::English, ".");
}

// One defect a row: the one finding it gives and its line in both languages.
struct Defect {
    const char* name;
    // Runs after the course has been built anew, with the course as the working directory, so its
    // relative paths hit the fresh copy.
    std::function<void()> make;
    std::string file;  // relative to the course folder, with forward slashes
    // The text after the "course/file: " prefix, including the severity word. The Russian text
    // below follows the same pattern.
    std::string english;
    std::string russian;
};

// Keeps the first size bytes. Cutting a JPEG to 2 bytes leaves just its start-of-image marker, so
// it still counts as a JPEG and fails for its premature end, not for a wrong format.
void Truncate(const char* path, std::uintmax_t size) { fs::resize_file(path, size); }

// The program's messages for a JPEG cut short, and for a folder read as a file.
const std::string JpegEof = "JPEG error #" + std::to_string(JWRN_JPEG_EOF);
const std::string FolderReadError = IoErrorMessage(5);

// Each row must break the course in a way that gives a single finding. A missing folder counts
// once, for the folder itself, and not again for the files that were in it. Wording, severity and
// file name are all compared exactly, so a change to a message has to be made here in both
// languages.
TEST_F(CourseCheck, ReportsEachDefectOnceNamingItsFile) {
    // The rows show two ways of reading answers. A trainer answer is judged as text: "2 " with a
    // blank fails, and an empty file is quoted as "". A test answer is read as an integer: a blank
    // line counts as 0 and fails for its range, a word fails as not numeric. Quoted text is cut
    // after 24 characters, so thirty 2s appear as twenty-four and three dots. Offsets in the hint
    // count from 0: in CF 0D 0A 1A the byte 1A is at offset 3.
    const Defect defects[] = {
        {"no data folder", [] { fs::remove_all("data"); }, "data",
         "error: there is no data folder here", "ошибка: здесь нет папки data"},
        {"topic folder missing", [] { fs::remove_all("data/tests/6"); }, "data/tests/6",
         "error: the folder is missing", "ошибка: нет такой папки"},
        {"test variant folder missing", [] { fs::remove_all("data/kontr/4"); }, "data/kontr/4",
         "error: the folder is missing", "ошибка: нет такой папки"},
        {"question picture missing", [] { fs::remove("data/tests/5/124.bmp"); }, "data/tests/5/124.bmp",
         "error: the file is missing", "ошибка: нет такого файла"},
        {"answer file of topic 1 missing", [] { fs::remove("data/tests/103.txt"); }, "data/tests/103.txt",
         "error: the file is missing", "ошибка: нет такого файла"},
        {"hint text missing", [] { fs::remove("data/text/text.txt"); }, "data/text/text.txt",
         "error: the file is missing", "ошибка: нет такого файла"},
        {"reference sheet missing", [] { fs::remove("data/spr/1.bmp"); }, ReferencePictureAsNamed(),
         "error: the file is missing", "ошибка: нет такого файла"},
        {"truncated bitmap", [] { Truncate("data/tests/2/11.bmp", 100); }, "data/tests/2/11.bmp",
         "error: the program cannot load this picture: Bitmap image is not valid",
         "ошибка: программа не может загрузить этот рисунок: Bitmap image is not valid"},
        {"JPEG without its image data", [] { Truncate("data/tests/11.jpg", 2); }, "data/tests/11.jpg",
         "error: the program cannot load this picture: " + JpegEof,
         "ошибка: программа не может загрузить этот рисунок: " + JpegEof},
        {"JPEG named .bmp", [] { Put("data/kontr/3/2.bmp", Jpeg(5000)); }, "data/kontr/3/2.bmp",
         "error: holds a JPEG picture, but the program reads this name as BMP",
         "ошибка: в файле рисунок JPEG, а программа читает файл с таким именем как BMP"},
        {"PNG named .jpg", [] { Put("data/pict/logo.jpg", std::string("\x89PNG\r\n\x1a\n", 8) + "rest"); },
         "data/pict/logo.jpg", "error: holds a PNG picture, but the program reads this name as JPEG",
         "ошибка: в файле рисунок PNG, а программа читает файл с таким именем как JPEG"},
#ifndef _WIN32  // Windows's own loader, which the program uses there, takes an icon for a cursor
        {"icon in place of the cursor",
         [] { Put("data/cur/cp_07han.cur", CursorFile({{Shape(32, Colours), 32, {4, 1}}}, 1).toStdString()); },
         "data/cur/cp_07han.cur", "error: not a Windows cursor file the program can load",
         "ошибка: это не файл курсора Windows, который программа может загрузить"},
#endif
        {"answer file that is a folder", [] { fs::remove("data/tests/9/11.txt"); fs::create_directory("data/tests/9/11.txt"); },
         "data/tests/9/11.txt", "error: cannot be read: " + FolderReadError, "ошибка: не читается: " + FolderReadError},
        {"trainer answer with a blank after it", [] { Put("data/tests/3/11.txt", "2 \r\n"); }, "data/tests/3/11.txt",
         "error: the first line is \"2 \", but the answer box offers only 1, 2, 3 or 4, alone on the line",
         "ошибка: первая строка — \"2 \", а в списке ответов только 1, 2, 3 или 4, одна цифра в строке"},
        {"trainer answer out of the list", [] { Put("data/tests/3/12.txt", "5"); }, "data/tests/3/12.txt",
         "error: the first line is \"5\", but the answer box offers only 1, 2, 3 or 4, alone on the line",
         "ошибка: первая строка — \"5\", а в списке ответов только 1, 2, 3 или 4, одна цифра в строке"},
        {"trainer answer with a NUL and an escape", [] { Put("data/tests/3/13.txt", std::string("1\0\x1b", 3)); },
         "data/tests/3/13.txt",
         "error: the first line is \"1\\0\\x1B\", but the answer box offers only 1, 2, 3 or 4, alone on the line",
         "ошибка: первая строка — \"1\\0\\x1B\", а в списке ответов только 1, 2, 3 или 4, одна цифра в строке"},
        {"trainer answer too long to show whole", [] { Put("data/tests/3/14.txt", std::string(30, '2') + "\r\n"); },
         "data/tests/3/14.txt",
         "error: the first line is \"" + std::string(24, '2') +
             "...\", but the answer box offers only 1, 2, 3 or 4, alone on the line",
         "ошибка: первая строка — \"" + std::string(24, '2') +
             "...\", а в списке ответов только 1, 2, 3 или 4, одна цифра в строке"},
        {"empty trainer answer", [] { Put("data/tests/7/61.txt", ""); }, "data/tests/7/61.txt",
         "error: the first line is \"\", but the answer box offers only 1, 2, 3 or 4, alone on the line",
         "ошибка: первая строка — \"\", а в списке ответов только 1, 2, 3 или 4, одна цифра в строке"},
        {"test answer that is a word", [] { Put("data/kontr/1/5.txt", "три"); }, "data/kontr/1/5.txt",
         "error: the right answer is not an integer: Invalid numeric input",
         "ошибка: верный ответ — не целое число: Invalid numeric input"},
        {"empty test answer", [] { Put("data/kontr/2/1.txt", " \r\n"); }, "data/kontr/2/1.txt",
         "error: the right answer reads as 0, but the answer box offers 1 to 4",
         "ошибка: верный ответ читается как 0, а в списке ответов только числа от 1 до 4"},
        {"test answer out of the list", [] { Put("data/kontr/5/5.txt", "7"); }, "data/kontr/5/5.txt",
         "error: the right answer reads as 7, but the answer box offers 1 to 4",
         "ошибка: верный ответ читается как 7, а в списке ответов только числа от 1 до 4"},
        {"position file with a word", [] { Put("data/tests/1.Ovipr", "1 x"); }, "data/tests/1.Ovipr",
         "error: the program cannot read this state file: Invalid numeric input",
         "ошибка: программа не может прочитать этот файл состояния: Invalid numeric input"},
        {"test variant file out of range", [] { Put("data/kontr/n.OviKontr", "9"); }, "data/kontr/n.OviKontr",
         "warning: holds 9, but the program writes 1-5 here", "предупреждение: содержит 9, а программа пишет сюда 1-5"},
        {"series length the program never writes", [] { Put("data/tests/k.Ovipr", "7"); }, "data/tests/k.Ovipr",
         "warning: holds 7, but the program writes 12, 6 here", "предупреждение: содержит 7, а программа пишет сюда 12, 6"},
        {"position the program never writes", [] { Put("data/tests/1.Ovipr", "3 2"); }, "data/tests/1.Ovipr",
         "warning: holds 3 2, but the program writes 1 1 here", "предупреждение: содержит 3 2, а программа пишет сюда 1 1"},
        {"four variants keyed alike",
         [] {
             // All four answers of question 3 are overwritten, as the fixture gives them different
             // values. The one expected finding is filed under the first variant, 31.txt.
             for (const char* variant : {"1", "2", "3", "4"}) Put(std::string("data/tests/9/3") + variant + ".txt", "2\r\n");
         },
         "data/tests/9/31.txt", "warning: all four variants of question 3 have the right answer 2",
         "предупреждение: у всех четырёх вариантов вопроса 3 верный ответ 2"},
        {"one picture used twice", [] { Put("data/kontr/1/1.bmp", Get("data/tests/7/11.bmp")); },
         "data/kontr/1/1.bmp", "warning: the same picture file as " + Native("data/tests/7/11.bmp"),
         "предупреждение: тот же файл рисунка, что и " + Native("data/tests/7/11.bmp")},
        {"hint with a UTF-8 byte-order mark", [] { Put("data/text/text.txt", "\xEF\xBB\xBFHello\r\n"); }, "data/text/text.txt",
         "warning: starts with a UTF-8 byte-order mark; the program reads Windows-1251 text and would show it as \"п»ї\"",
         "предупреждение: начинается с метки порядка байтов UTF-8; программа читает текст в Windows-1251 и покажет её как «п»ї»"},
        {"hint in UTF-8", [] { Put("data/text/text.txt", "Привет!\r\nВыберите раздел\r\n"); }, "data/text/text.txt",
         "warning: looks like UTF-8 text; the program reads Windows-1251 text and would show it garbled",
         "предупреждение: похоже на текст в UTF-8; программа читает текст в Windows-1251 и покажет его искажённым"},
        {"hint with the byte Windows-1251 leaves undefined", [] { Put("data/text/text.txt", "\xCF\x98\xE8\r\n"); },
         "data/text/text.txt", "warning: not Windows-1251 text: byte 0x98 at offset 1",
         "предупреждение: это не текст в кодировке Windows-1251: байт 0x98 по смещению 1"},
        {"hint with a Ctrl-Z that hides the rest", [] { Put("data/text/text.txt", "\xCF\r\n\x1A\xE8\r\n"); },
         "data/text/text.txt", "warning: not Windows-1251 text: byte 0x1A at offset 3",
         "предупреждение: это не текст в кодировке Windows-1251: байт 0x1A по смещению 3"},
        {"hint longer than the program reads", [] { Put("data/text/text.txt", std::string(MaxTextFileBytes, 'a') + "\r\nb"); },
         "data/text/text.txt", "warning: longer than the 16384 bytes the program reads; the rest is not shown",
         "предупреждение: длиннее 16384 байт, которые читает программа; остальное не будет показано"},
    };
    for (const Defect& defect : defects) {
        SCOPED_TRACE(defect.name);
        // gtest has already run SetUp once, so the old course is torn down before a new one is
        // built. The last row's course is left for gtest's own TearDown. Without this, the defects
        // of earlier rows would add up.
        TearDown();
        SetUp();
        defect.make();
        const std::vector<Finding> findings = CheckDataFolder();
        // An ASSERT, as the lines below read findings[0]. A row with no finding or several
        // therefore ends the test, and the rows after it do not run.
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0].File, Native(defect.file));
        // The word "course" is just a label passed to Describe; the check itself looks in the
        // current working directory.
        const std::string line = Native(std::string("course/") + defect.file) + ": ";
        EXPECT_EQ(Describe(findings[0], Language::English, "course"), line + defect.english);
        EXPECT_EQ(Describe(findings[0], Language::Russian, "course"), line + defect.russian);
    }
}

// An explanation line the program leaves unused is a warning that names the
// file and the line; the course stays usable.
TEST_F(CourseCheck, WarnsAboutEachExplanationLineTheProgramCannotUse) {
    // Here line is the raw text under test, and english and russian are the message after the
    // severity word. The length rows use 301 and 1001 characters, one more than the limits of 300
    // and 1000.
    const struct { const char* name; std::string line; std::string english; std::string russian; } cases[] = {
        {"malformed", "3 1 text",
         "an explanation line is written \"choice|section|text\"; the program does not use this one",
         "строка пояснения пишется «вариант|раздел|текст»; эту программа не использует"},
        {"choice out of range", "5|1|text",
         "explains choice \"5\", but the choices are 1 to 4 (0 gives the question in words); the program does not "
         "use this line",
         "поясняет вариант «5», а варианты — от 1 до 4 (0 — сам вопрос словами); эту строку программа не использует"},
        {"the right choice", "2|1|text", "explains choice 2, which is the right one; the program does not use this line",
         "поясняет вариант 2, а он верный; эту строку программа не использует"},
        {"choice twice", "4|1|again", "choice 4 is explained on an earlier line already; the program uses that one",
         "вариант 4 уже пояснён строкой выше; программа использует ту строку"},
        {"section out of range", "3|12|text",
         "names section \"12\", but the study guide's sections are 1 to 9, and the question in words (choice 0) names "
         "none; the program does not use this line",
         "указывает раздел «12», а разделы учебного пособия — от 1 до 9, и у вопроса словами (вариант 0) раздела нет; "
         "эту строку программа не использует"},
        {"a section for the question in words", "0|3|words",
         "names section \"3\", but the study guide's sections are 1 to 9, and the question in words (choice 0) names "
         "none; the program does not use this line",
         "указывает раздел «3», а разделы учебного пособия — от 1 до 9, и у вопроса словами (вариант 0) раздела нет; "
         "эту строку программа не использует"},
        {"byte Windows-1251 lacks", "3|1|\xCF\x98",
         "the explanation holds byte 0x98, which is no Windows-1251 text; the program does not use this line",
         "в пояснении байт 0x98, которого нет в тексте Windows-1251; эту строку программа не использует"},
        {"UTF-8", "3|1|Привет",
         "the explanation looks like UTF-8 text; the program reads Windows-1251 and does not use this line",
         "пояснение похоже на текст в UTF-8; программа читает Windows-1251 и эту строку не использует"},
        {"too long", "3|1|" + std::string(301, 'a'),
         "the line's text has 301 characters, but such a line holds at most 300; the program does not use it",
         "в тексте строки 301 знаков, а в такой строке их не больше 300; эту строку программа не использует"},
        {"the question in words too long", "0||" + std::string(1001, 'a'),
         "the line's text has 1001 characters, but such a line holds at most 1000; the program does not use it",
         "в тексте строки 1001 знаков, а в такой строке их не больше 1000; эту строку программа не использует"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("data/tests/4/23.txt", "2\r\n4|1|\xD7\xE5\xF2\xFB\xF0\xE5.\r\n" + c.line + "\r\n");  // "Четыре."
        const std::vector<Finding> findings = CheckDataFolder();
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(SeverityOf(findings[0].Kind), Severity::Warning);
        const std::string where = Native("course/data/tests/4/23.txt") + ":3: ";
        EXPECT_EQ(Describe(findings[0], Language::English, "course"), where + "warning: " + c.english);
        EXPECT_EQ(Describe(findings[0], Language::Russian, "course"), where + "предупреждение: " + c.russian);
    }
    // The counterpart with nothing to report: the question in words without a section, a section
    // given for choice 4, a numeric character entity, a blank line, and choice 1 explained with
    // its section left empty.
    Put("data/tests/4/23.txt", "2\r\n0||sin x = 1/2?\r\n4|1|\xD7\xE5\xF2\xFB\xF0\xE5 &#960;.\r\n\r\n1||One.\r\n");
    for (const Finding& finding : CheckDataFolder()) ADD_FAILURE() << Describe(finding, Language::English, ".");
}

// Pictures are alike when they show the same colours, whatever their files
// hold: among them 8-bit bitmaps whose header gives fewer colours than their
// pixels use, so that Qt gives them a colour table their indexes run past.
TEST_F(CourseCheck, PicturesAreComparedByTheColoursTheyShow) {
    // The length is given because the data holds zero bytes, at which a plain string literal would
    // end. Each row is 4 bytes, a multiple of four already, so the bitmap rows need no padding.
    // 0xC8 is index 200.
    const QByteArray indexes("\x00\x01\xC8\x01" "\x01\x00\x01\xC8", 8);  // 4 x 2, index 200 twice
    QList<QRgb> palette;
    // Gives 256 different colours, so any two indexes show different ones: index 1 is (1, 254, 90)
    // and index 200 is (200, 55, 90).
    for (int i = 0; i < 256; ++i) palette.append(qRgb(i, 255 - i, 90));
    const QByteArray fullPalette = HandMadeBitmap(4, 2, 8, 0, palette, indexes);
    // Only indexes 0 and 1 have a colour here, yet two pixels use 200. The index bytes equal those
    // of the full-palette bitmap while the colours shown differ, so a comparison of indexes alone
    // would wrongly call the two alike.
    const QByteArray shortPalette = HandMadeBitmap(4, 2, 8, 0, palette.first(2), indexes);
    const QImage twoColours = Numbered(7777);
    const struct {
        const char* name;
        QByteArray first, second;
        bool alike;
    } cases[] = {
        {"one bitmap with a short palette twice", shortPalette, shortPalette, true},
        {"full and short palette, the same indexes", fullPalette, shortPalette, false},
        {"short and full palette, the same indexes", shortPalette, fullPalette, false},
        {"8 and 24 bits, the same colours", QtBitmap(twoColours.convertToFormat(QImage::Format_Indexed8)),
         QtBitmap(twoColours), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Both pictures replace ones the fixture made. The trainer's picture is met before the
        // test's, so a match is filed under data/kontr/1/1.bmp and names the trainer's file as its
        // argument.
        Put("data/tests/7/11.bmp", c.first.toStdString());
        Put("data/kontr/1/1.bmp", c.second.toStdString());
        const std::vector<Finding> findings = CheckDataFolder();
        if (!c.alike) {
            // No finding at all is expected, which also requires that the bitmap with the short
            // palette loads without an error.
            EXPECT_TRUE(findings.empty());
            continue;
        }
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0].Kind, Problem::SamePicture);
        EXPECT_EQ(findings[0].File, Native("data/kontr/1/1.bmp"));
        EXPECT_EQ(findings[0].Args, std::vector<std::string>{Native("data/tests/7/11.bmp")});
    }
}

// Compares the unsorted list, so both the number and the order of findings count: shared pictures,
// then trainer topics, then the test. The removed folder adds one entry, not one for each of its
// ten files.
TEST_F(CourseCheck, ReportsEveryDefectOfABrokenCourseInTheOrderTheProgramMeetsThem) {
    fs::remove("data/pict/logo.jpg");
    Put("data/tests/2/11.txt", "x");
    fs::remove_all("data/kontr/5");
    std::vector<std::string> files;
    for (const Finding& finding : CheckDataFolder()) files.push_back(finding.File);
    EXPECT_EQ(files, (std::vector<std::string>{Native("data/pict/logo.jpg"), Native("data/tests/2/11.txt"),
                                                Native("data/kontr/5")}));
}

// Whatever stands in a file's place, the checker names it with the reason,
// reads it only as far as the program does, and goes on to the end.
TEST_F(CourseCheck, OddAndHugeFilesAreReportedAndTheCheckGoesOn) {
    // The file has to go first, as a folder cannot be created under a name that a file already
    // holds.
    fs::remove("data/tests/2/11.bmp");
    fs::create_directory("data/tests/2/11.bmp");
#ifndef _WIN32  // Windows has neither pipes in folders nor links to devices
    fs::remove("data/tests/5/32.bmp");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here; /dev/zero
    // below has no end. A checker that opened the one or read the other to its end would hang, so
    // both must be turned down with an error.
    ASSERT_EQ(::mkfifo("data/tests/5/32.bmp", 0600), 0);
    fs::remove("data/kontr/1/1.bmp");
    fs::create_symlink("/dev/zero", "data/kontr/1/1.bmp");
#endif
    PutSparse("data/Study/txt.bmp", FourGigabytes);
    PutSparse("data/pict/logo.jpg", FourGigabytes);
    PutSparse("data/text/text.txt", FourGigabytes);
    PutSparse("data/tests/3/11.txt", FourGigabytes);
    PutSparse("data/kontr/5/5.txt", FourGigabytes);
    Put("data/kontr/n.OviKontr", "9");  // the last file the checker looks at

    // Builds the program's message for a file that does not open: the full path with native
    // separators, then the system's reason. It reads the working directory when called, so it has
    // to be used while the fixture's folder is current.
    const auto cannotOpen = [](const char* file, const std::string& systemText) {
        return "Cannot open file \"" + (fs::current_path() / file).make_preferred().string() + "\". " + systemText;
    };
    // Two characters, a backslash and a 0, as a NUL byte is shown in messages. The cut after 24
    // counts bytes of the file and not characters shown: 24 zero bytes become 48 characters, then
    // three dots.
    const std::string zeros = "\\0";
    // Rows stand in the order the checker meets the files. The hint has two, being both too long
    // and not Windows-1251 from offset 0. The zero-filled test answer reads as 0, whereas the
    // trainer's is quoted as text. The rows under the platform condition must match the odd files
    // made under the same condition above, or the counts differ.
    const struct {
        const char* file;
        Problem kind;
        std::vector<std::string> args;
    } expected[] = {
        {"data/text/text.txt", Problem::HintTooLong, {std::to_string(MaxTextFileBytes)}},
        {"data/text/text.txt", Problem::HintNotWindows1251, {"00", "0"}},
        {"data/pict/logo.jpg", Problem::PictureDoesNotLoad, {"JPEG error #" + std::to_string(JERR_NO_SOI)}},
        {"data/Study/txt.bmp", Problem::PictureDoesNotLoad, {"Bitmap image is not valid"}},
        {"data/tests/2/11.bmp", Problem::PictureDoesNotLoad, {cannotOpen("data/tests/2/11.bmp", SystemText(OpenFailure::Folder))}},
        {"data/tests/3/11.txt", Problem::TrainerAnswerNotAChoice, {[&] {
             std::string shown;
             for (int i = 0; i < 24; ++i) shown += zeros;
             return shown + "...";
         }()}},
#ifndef _WIN32
        {"data/tests/5/32.bmp", Problem::PictureDoesNotLoad, {cannotOpen("data/tests/5/32.bmp", std::strerror(EACCES))}},
        {"data/kontr/1/1.bmp", Problem::PictureDoesNotLoad, {cannotOpen("data/kontr/1/1.bmp", std::strerror(EACCES))}},
#endif
        {"data/kontr/5/5.txt", Problem::TestAnswerNotAChoice, {"0"}},
        {"data/kontr/n.OviKontr", Problem::StateValueUnusual, {"9", "1-5"}},
    };
    const std::vector<Finding> findings = CheckDataFolder();
    // Stops on a different count, because the loop uses one index for both lists.
    ASSERT_EQ(findings.size(), std::size(expected));
    for (std::size_t i = 0; i < findings.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(findings[i].File, Native(expected[i].file));
        EXPECT_EQ(findings[i].Kind, expected[i].kind);
        EXPECT_EQ(findings[i].Args, expected[i].args);
    }
}

TEST_F(CourseCheck, SummaryCountsErrorsAndWarnings) {
    // Made by hand, as the summary depends on the kinds of the findings and not on files on disk.
    // A missing file and a missing folder are errors and an equal picture is a warning, giving 2
    // and 1.
    const std::vector<Finding> findings = {{Problem::MissingFile, "a", {}},
                                           {Problem::SamePicture, "b", {"c"}},
                                           {Problem::MissingFolder, "d", {}}};
    EXPECT_EQ(Summary(findings, Language::English, "course"), "course: 2 error(s), 1 warning(s)");
    EXPECT_EQ(Summary(findings, Language::Russian, "course"), "course: ошибок: 2, предупреждений: 1");
}

// The tool itself: one line a finding and the summary, exit status by the worst.
TEST_F(CourseCheck, ToolExitsWithOneOnlyForErrors) {
    // Warnings leave the exit status at 0; an error makes it 1. In the last row the literal is
    // split after \0, because "\02" would be read as one octal escape; the explicit length 3 keeps
    // the NUL inside the string.
    const struct {
        const char* name;
        std::function<void()> make;
        const char* language;
        int exitCode;
        const char* firstLine;  // after the folder
    } cases[] = {
        {"complete", [] {}, "C", 0, ": the course is complete; no problems found"},
        {"a warning only", [] { Put("data/kontr/n.OviKontr", "0"); }, "C", 0,
         "/data/kontr/n.OviKontr: warning: holds 0, but the program writes 1-5 here"},
        {"an error", [] { fs::remove("data/kontr/2/2.txt"); }, "ru_RU.UTF-8", 1,
         "/data/kontr/2/2.txt: ошибка: нет такого файла"},
        {"a NUL in an answer", [] { Put("data/tests/2/21.txt", std::string("1\0" "2", 3)); }, "C", 1,
         "/data/tests/2/21.txt: error: the first line is \"1\\02\", but the answer box offers only 1, 2, 3 or 4, "
         "alone on the line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.make();
        // Taken after SetUp, which has moved the working directory to this row's new course.
        const QString folder = QString::fromStdString(fs::current_path().string());
        QProcess tool;
        // Starts from the present environment and replaces just LC_ALL, so that the tool keeps
        // whatever else it needs to start while the row decides the language.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(c.language));
        tool.setProcessEnvironment(environment);
        tool.start(CheckTool, {folder});
        // Waits up to 60 seconds. The exit code and the output below mean something only once the
        // process has ended.
        ASSERT_TRUE(tool.waitForFinished(60000));
        const QStringList lines = QString::fromStdString(OutputText(tool.readAllStandardOutput())).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        ASSERT_FALSE(lines.isEmpty());
        const std::string expected = QDir::toNativeSeparators(folder).toStdString() + Native(c.firstLine);
#ifdef _WIN32
        // There the user's interface language decides the words, not LC_ALL:
        // the line names the file, in whichever language.
        const std::string named = expected.substr(0, expected.find(": ") + 2);
        // Compares up to and including the first ": ". The colon after a drive letter does not end
        // the match early, since a separator and not a blank follows it.
        EXPECT_EQ(lines[0].toStdString().substr(0, named.size()), named);
#else
        EXPECT_EQ(lines[0].toStdString(), expected);
#endif
    }
    // A folder that does not exist gives status 2, so a caller can tell a check that could not be
    // made from a course with errors.
    QProcess tool;
    tool.start(CheckTool, {QStringLiteral("no such folder")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 2);
}

#ifndef _WIN32
// A course folder named in Windows-1251, as a Russian Windows names it: its
// name is no UTF-8, and the tool takes it byte for byte.
TEST_F(CourseCheck, ToolTakesTheFolderNameAsItsBytes) {
    const std::string name = "\xCA\xF3\xF0\xF1";  // "Курс" in Windows-1251
    fs::create_directory(name);
    // Moves the finished course under the oddly named folder, so the tool has to open files
    // through that name and not just print it.
    fs::rename("data", name + "/data");
    // One warning makes the tool print a full path as well as the summary, so the name's bytes are
    // checked in both places while the status stays 0.
    Put(name + "/data/kontr/n.OviKontr", "0");
    const std::string folder = fs::current_path().string() + "/" + name;

    // The command goes to the shell as raw bytes, whereas a QProcess argument is a QString, which
    // these bytes do not fit as UTF-8. LC_ALL=C fixes the language of the messages, and the quotes
    // keep the path one argument.
    std::FILE* const tool = ::popen(("LC_ALL=C " VELMORA_CHECK " '" + folder + "'").c_str(), "r");
    ASSERT_NE(tool, nullptr);
    std::string output;
    // The result stays an int until it has been compared, so that a byte 0xFF is not taken for
    // EOF.
    for (int c; (c = std::fgetc(tool)) != EOF;) output += static_cast<char>(c);
    const int status = ::pclose(tool);
    // The exit status can be read from the value of pclose only if the tool ended normally and was
    // not killed by a signal, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(output, folder + "/data/kontr/n.OviKontr: warning: holds 0, but the program writes 1-5 here\n" + folder +
                          ": 0 error(s), 1 warning(s)\n");
}
#endif

}  // namespace
