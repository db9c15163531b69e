// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/datafiles.h"
#include "support/sanitized.h"
#include "support/tempdatafolder.h"

#include <cerrno>
#include <climits>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using DataFiles = TempDataFolder;

struct IntegerCase {
    const char* name;
    std::string bytes;
    int count;
    std::vector<int32_t> values;  // empty when the read fails with code 106
};

TEST_F(DataFiles, ReadIntegersFollowsTheIntegerReadingRule) {
    const std::string zeros32(32, '0');
    const IntegerCase cases[] = {
        {"position as written", "1 1", 2, {1, 1}},
        {"position with CR LF", "1 1\r\n", 2, {1, 1}},
        {"blanks and LF between", "  1\n1", 2, {1, 1}},
        {"length with CR LF", "12\r\n", 1, {12}},
        {"rest left unread", "1 1 5", 2, {1, 1}},
        {"empty file", "", 2, {0, 0}},
        {"only blanks and line ends", "  \r\n \t", 1, {0}},
        {"lone value read twice", "7", 2, {7, 0}},
        {"control characters skipped", "\t\v\f\x01" "4", 1, {4}},
        {"leading zero and plus", "+03", 1, {3}},
        {"negative", "-12", 1, {-12}},
        {"dollar hex", "$1F", 1, {31}},
        {"x hex", "x1f", 1, {31}},
        {"0x hex with sign", "-0X10", 1, {-16}},
        {"largest", "2147483647", 1, {INT32_MAX}},
        {"smallest", "-2147483648", 1, {INT32_MIN}},
        {"smallest in hex", "-$80000000", 1, {INT32_MIN}},
        {"Ctrl-Z ends the file", "\x1a" "5", 1, {0}},
        {"nothing after Ctrl-Z", "5\x1a" "7", 2, {5, 0}},
        {"token cut after 32 characters", zeros32 + "1", 2, {0, 1}},
        {"comma", "1,1", 2, {}},
        {"decimal point", "1.5", 1, {}},
        {"word", "three", 1, {}},
        {"sign alone", "-", 1, {}},
        {"hex prefix alone", "$", 1, {}},
        {"hex digits in decimal", "1F", 1, {}},
        {"overflow", "2147483648", 1, {}},
        {"hex overflow", "$80000000", 1, {}},
        {"long digit run", std::string(40, '9'), 1, {}},
        {"second token bad", "1 x", 2, {}},
        {"DEL is part of a token", "\x7f" "5", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("n.txt", c.bytes);
        if (c.values.empty()) {
            EXPECT_IO_ERROR(ReadIntegers("n.txt", c.count), 106, "Invalid numeric input");
        } else {
            EXPECT_EQ(ReadIntegers("n.txt", c.count), c.values);
        }
    }
}

TEST_F(DataFiles, ReadFirstLineFollowsTheLineReadingRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"2", "2"},          {"2\r\n", "2"},      {"2\n3", "2"},     {"2 \r\n", "2 "},
        {"", ""},            {"\r\n2", ""},       {"a\rb\nc", "ab"}, {"ab\x1a" "cd\n", "ab"},
        {"\x1a" "2", ""},    {"2\r", "2"},
    };
    for (const auto& [bytes, line] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        Put("a.txt", bytes);
        EXPECT_EQ(ReadFirstLine("a.txt"), line);
    }
}

TEST_F(DataFiles, ReadLinesAddsNoLineAfterAFinalLineEnd) {
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> cases[] = {
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\x1a\nb", {"a"}},
        {"x\n\x1a" "y\n", {"x"}},
        {"one\rtwo", {"onetwo"}},
    };
    for (const auto& [bytes, lines] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        Put("t.txt", bytes);
        EXPECT_EQ(ReadLines("t.txt"), lines);
    }
}

// The numbers and the first line are read to their end, so no padding before
// or inside an answer changes it, within the first MaxTextReadBytes; the lines
// of the hint are read from the first MaxTextFileBytes. What lies beyond
// counts as the end of the file, so a huge one costs neither memory nor time.
TEST_F(DataFiles, TextFilesAreReadWithinTheirLimits) {
    const std::size_t bound = MaxTextFileBytes, cap = MaxTextReadBytes;
    const auto blanks = [](std::size_t count) { return std::string(count, ' '); };
    const auto crs = [](std::size_t count) { return std::string(count, '\r'); };
    const auto as = [](std::size_t count) { return std::string(count, 'a'); };

    const IntegerCase integers[] = {
        {"5 as the bound's last byte", blanks(bound - 1) + "5", 1, {5}},
        {"3 right after the bound", blanks(bound) + "3", 1, {3}},
        {"3 one past the bound", blanks(bound + 1) + "3", 1, {3}},
        {"a number across the bound", blanks(bound - 2) + "12345", 2, {12345, 0}},
        {"both numbers past the bound", blanks(bound) + "1 2", 2, {1, 2}},
        {"3 as the cap's last byte", blanks(cap - 1) + "3", 1, {3}},
        {"3 right after the cap", blanks(cap) + "3", 2, {0, 0}},
        {"a number across the cap", blanks(cap - 2) + "345", 1, {34}},
    };
    for (const IntegerCase& c : integers) {
        SCOPED_TRACE(c.name);
        Put("integers.txt", c.bytes);
        EXPECT_EQ(ReadIntegers("integers.txt", c.count), c.values);
    }

    // Lone CRs are dropped and the line goes on.
    const struct { const char* name; std::string bytes; std::string firstLine; std::vector<std::string> lines; } texts[] = {
        {"3 right after the bound", "2" + crs(bound - 1) + "3", "23", {"2"}},
        {"3 one past the bound", "2" + crs(bound) + "3", "23", {"2"}},
        {"a line across the bound", as(bound + 3), as(bound + 3), {as(bound)}},
        {"a line starting as the bound's last byte", as(bound - 3) + "\r\nbc\r\nd", as(bound - 3),
         {as(bound - 3), "b"}},
        {"a line starting right after the bound", as(bound - 2) + "\r\nb", as(bound - 2), {as(bound - 2)}},
        {"3 as the cap's last byte", "2" + crs(cap - 2) + "3", "23", {"2"}},
        {"3 right after the cap", "2" + crs(cap - 1) + "3", "2", {"2"}},
        {"a line across the cap", as(cap + 3), as(cap), {as(bound)}},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.name);
        Put("lines.txt", c.bytes);
        EXPECT_TRUE(ReadFirstLine("lines.txt") == c.firstLine);
        EXPECT_TRUE(ReadLines("lines.txt") == c.lines);
    }

    // 4 GB of zeros, sparse, so they cost no disk.
    Put("huge.txt", "");
    std::filesystem::resize_file("huge.txt", std::uintmax_t(4) << 30);
    EXPECT_EQ(ReadIntegers("huge.txt", 1), std::vector<int32_t>{0});
    EXPECT_TRUE(ReadFirstLine("huge.txt") == std::string(cap, '\0'));
    EXPECT_EQ(ReadLines("huge.txt"), std::vector<std::string>{std::string(bound, '\0')});
}

TEST_F(DataFiles, HugeAndBinaryFilesGiveAResultOrAnIoError) {
    const std::string million(1'000'000, 'A');
    Put("big.txt", million);
    EXPECT_IO_ERROR(ReadIntegers("big.txt", 2), 106, "Invalid numeric input");
    EXPECT_TRUE(ReadFirstLine("big.txt") == million);

    Put("blank.txt", std::string(1'000'000, ' '));
    EXPECT_EQ(ReadIntegers("blank.txt", 2), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(ReadLines("blank.txt").size(), 1u);

    std::string binary;
    for (int i = 0; i < 1'000'000; ++i) binary += static_cast<char>((i * 31) % 251);
    Put("binary.bin", binary);
    EXPECT_NO_THROW(ReadFirstLine("binary.bin"));
    EXPECT_NO_THROW(ReadLines("binary.bin"));
    try {
        ReadIntegers("binary.bin", 2);
    } catch (const IoError& error) {
        EXPECT_EQ(error.Code, 106);
    }
}

TEST_F(DataFiles, WriteTextFileReplacesTheWholeFile) {
    Put("data/tests/k.Ovipr", "12");
    WriteTextFile("data\\tests\\k.Ovipr", "6");
    EXPECT_EQ(Get("data/tests/k.Ovipr"), "6");

    WriteTextFile("data\\tests\\new.txt", "1 1");
    EXPECT_EQ(Get("data/tests/new.txt"), "1 1");

    WriteTextFile("data\\tests\\new.txt", "");
    EXPECT_EQ(Get("data/tests/new.txt"), "");
}

TEST_F(DataFiles, MissingFilesAndFoldersGiveTheirCodes) {
    std::filesystem::create_directories("data/tests");
    Put("data/file", "x");
    EXPECT_IO_ERROR(ReadIntegers("data\\tests\\n.Ovipr", 1), 2, "File not found");
    EXPECT_IO_ERROR(ReadFirstLine("data\\nothing\\1.txt"), 3, "Invalid filename");
    EXPECT_IO_ERROR(ReadLines("data\\file\\1.txt"), 3, "Invalid filename");
    EXPECT_IO_ERROR(WriteTextFile("data\\kontr\\n.OviKontr", "3"), 3, "Invalid filename");
    EXPECT_FALSE(std::filesystem::exists("data/kontr"));
}

// A folder in a file's place is denied access, as on Windows; other odd
// things in a file's place keep the system's own code.
TEST_F(DataFiles, AFolderInAFilesPlaceIsDeniedAccess) {
    std::filesystem::create_directories("data/tests/k.Ovipr");
    EXPECT_IO_ERROR(ReadIntegers("data\\tests", 1), 5, "File access denied");
    EXPECT_IO_ERROR(ReadFirstLine("data\\tests"), 5, "File access denied");
    EXPECT_IO_ERROR(ReadLines("data\\tests"), 5, "File access denied");
    EXPECT_IO_ERROR(WriteTextFile("data\\tests\\k.Ovipr", "12"), 5, "File access denied");

#ifndef _WIN32
    std::filesystem::create_symlink("loop", "data/tests/loop");
    EXPECT_IO_ERROR(ReadFirstLine("data\\tests\\loop"), ELOOP, "I/O error " + std::to_string(ELOOP));
#endif
}

// A pipe or a device in a data file's place is refused at once: waiting for a
// writer, or reading an endless device, would hold the program up for good.
TEST_F(DataFiles, PipesAndDevicesAreRefusedWithoutWaiting) {
#ifdef _WIN32
    GTEST_SKIP() << "mkfifo and /dev/zero are Linux's; Windows devices: WindowsDevicesAreRefused";
#else
    std::filesystem::create_directories("data/tests");
    ASSERT_EQ(::mkfifo("data/tests/n.Ovipr", 0600), 0);
    EXPECT_IO_ERROR(ReadIntegers("data\\tests\\n.Ovipr", 1), 5, "File access denied");
    EXPECT_THROW(WriteTextFile("data\\tests\\n.Ovipr", "7"), IoError);
    std::filesystem::create_symlink("/dev/zero", "data/tests/k.Ovipr");
    EXPECT_IO_ERROR(ReadLines("data\\tests\\k.Ovipr"), 5, "File access denied");
#endif
}

// Every folder on Windows holds the devices NUL, CON, COM1...: one in a data
// file's place is neither read as an empty file nor written.
TEST_F(DataFiles, WindowsDevicesAreRefused) {
#ifndef _WIN32
    GTEST_SKIP() << "Windows devices; Linux pipes and devices: PipesAndDevicesAreRefusedWithoutWaiting";
#else
    std::filesystem::create_directories("data/tests");
    EXPECT_IO_ERROR(ReadIntegers("data\\tests\\NUL", 1), 5, "File access denied");
    EXPECT_IO_ERROR(ReadLines("data\\tests\\nul.txt"), 5, "File access denied");
    EXPECT_IO_ERROR(WriteTextFile("data\\tests\\NUL", "7"), 5, "File access denied");
#endif
}

// A file that another program holds open without sharing fails with
// Windows's code 32, a sharing violation.
TEST_F(DataFiles, AFileHeldWithoutSharingGivesASharingViolation) {
#ifndef _WIN32
    GTEST_SKIP() << "Windows share modes; Linux has no mandatory locks";
#else
    Put("data/tests/1.Ovipr", "1 1");
    const HANDLE held = CreateFileA("data\\tests\\1.Ovipr", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_IO_ERROR(WriteTextFile("data\\tests\\1.Ovipr", "1 1"), 32, "I/O error 32");
    EXPECT_IO_ERROR(ReadIntegers("data\\tests\\1.Ovipr", 2), 32, "I/O error 32");
    EXPECT_IO_ERROR(ReadFirstLine("data\\tests\\1.Ovipr"), 32, "I/O error 32");
    CloseHandle(held);
    EXPECT_EQ(ReadIntegers("data\\tests\\1.Ovipr", 2), (std::vector<int32_t>{1, 1}));
#endif
}

// Only the causes the message table names get its texts: no handle left is
// "Too many open files", while any other failure of the system takes the
// general form with its own number, also where that number is a code of the
// table (reading unmapped memory through /proc/self/mem fails with EIO, 5).
TEST_F(DataFiles, SystemFailuresGetTheTableTextOnlyForTheCausesItNames) {
#ifdef _WIN32
    GTEST_SKIP() << "Linux's resource limits and /proc; Windows's codes are the table's own";
#else
    Put("data/text/text.txt", "A");
    if (!SanitizedBuild) {
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const int nextHandle = ::open("/dev/null", O_RDONLY);
        ASSERT_GE(nextHandle, 0);
        ::close(nextHandle);
        rlimit none = limit;
        none.rlim_cur = static_cast<rlim_t>(nextHandle);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
        EXPECT_IO_ERROR(ReadFirstLine("data\\text\\text.txt"), 4, "Too many open files");
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (::access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "/proc/self/mem cannot be read here";
    EXPECT_IO_ERROR(ReadFirstLine("/proc/self/mem"), EIO, "I/O error " + std::to_string(EIO));
#endif
}

TEST(IoErrorMessages, FollowTheMessageTable) {
    const std::pair<int, std::string> cases[] = {
        {2, "File not found"},      {3, "Invalid filename"},        {4, "Too many open files"},
        {5, "File access denied"},  {100, "Read beyond end of file"}, {101, "Disk full"},
        {106, "Invalid numeric input"}, {32, "I/O error 32"},        {112, "I/O error 112"},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(IoError(code).Message, message);
        EXPECT_STREQ(IoError(code).what(), message.c_str());
    }
}

TEST_F(DataFiles, NativePathTreatsBackslashesAsSeparatorsAndIgnoresCase) {
    Put("data/tests/5/124.bmp", "");
    Put("data/tests/1.Ovipr", "");
    Put("data/spr/1.bmp", "");
    Put("data/Study/txt.bmp", "");
#ifndef _WIN32
    // How the composed paths map onto Linux's names.
    const std::pair<std::string, std::string> cases[] = {
        {"data\\tests\\\\5\\124.bmp", "data/tests/5/124.bmp"},
        {"DATA\\TESTS\\1.ovipr", "data/tests/1.Ovipr"},
        {"Data\\spr\\1.bmp", "data/spr/1.bmp"},
        {"data\\study\\TXT.BMP", "data/Study/txt.bmp"},
        {"data\\nothing\\Here\\x.txt", "data/nothing/Here/x.txt"},
        {"data\\tests\\New.txt", "data/tests/New.txt"},
    };
    for (const auto& [composed, native] : cases) EXPECT_EQ(NativePath(composed), native) << composed;
#endif
    // On either system the composed path reaches the file, for reading and
    // for writing (on Windows the file system itself takes it as it is).
    EXPECT_EQ(ReadFirstLine("DATA\\Tests\\\\5\\124.BMP"), "");
    WriteTextFile("DATA\\TESTS\\1.ovipr", "1 1");
    EXPECT_EQ(Get("data/tests/1.Ovipr"), "1 1");
}

TEST(ItemPaths, AreJoinedAsComposed) {
    EXPECT_EQ(TrainerItemPath("", "10", "3", ".jpg"), "data\\tests\\103.jpg");
    EXPECT_EQ(TrainerItemPath("", "10", "3", ".txt"), "data\\tests\\103.txt");
    EXPECT_EQ(TrainerItemPath("\\9\\", "1", "1", ".bmp"), "data\\tests\\\\9\\11.bmp");
    EXPECT_EQ(TrainerItemPath("\\5\\", "12", "4", ".bmp"), "data\\tests\\\\5\\124.bmp");
    EXPECT_EQ(TestItemPath(3, 5, ".bmp"), "data\\kontr\\3\\5.bmp");
    EXPECT_EQ(TestItemPath(3, 5, ".txt"), "data\\kontr\\3\\5.txt");
}

} // namespace
