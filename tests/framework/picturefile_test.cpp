// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/picturefile.h"

#include "framework/bitmapdecoder.h"
#include "framework/filebytes.h"
#include "framework/jpegdecoder.h"
#include "support/sanitized.h"
#include "support/systemtext.h"
#include "support/testpictures.h"
#include "support/tempdatafolder.h"

#include <QPainter>
#include <QTest>
#include <QThreadPool>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <jerror.h>  // the message codes alone: jpeglib.h does not go with windows.h

namespace {

using PictureFiles = TempDataFolder;

// The message a load fails with, or "loaded".
std::string LoadOutcome(const std::string& path) {
    try {
        LoadPictureFile(path);
        return "loaded";
    } catch (const PictureError& error) {
        return error.Message;
    }
}

std::string DecodeOutcome(const QByteArray& bytes, std::string_view format) {
    try {
        DecodePicture(bytes, format);
        return "decoded";
    } catch (const PictureError& error) {
        return error.Message;
    }
}

std::string JpegError(int code) { return "JPEG error #" + std::to_string(code); }

// How many times the file at path is opened while action runs: counted on
// Linux (by inotify), not elsewhere (0).
int OpensDuring(const std::string& path, const std::function<void()>& action) {
#ifdef _WIN32
    action();
    return 0;
#else
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0) << path;
    action();
    int opens = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t size; (size = ::read(watch, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < size; at += ssize_t(sizeof(inotify_event)) + reinterpret_cast<inotify_event*>(events + at)->len)
            ++opens;  // the only events watched
    ::close(watch);
    return opens;
#endif
}

// While it lives, the file at path cannot be opened for reading: on Linux no
// file opens at all (every descriptor the process may have is in use, which
// binds root too), on Windows the file is held open without sharing.
class OpeningRefused {
public:
    explicit OpeningRefused([[maybe_unused]] const std::string& path) {
#ifdef _WIN32
        held_ = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(held_, INVALID_HANDLE_VALUE);
#else
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        const rlimit none{rlim_t(lowestFree), saved_.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
#endif
    }
    ~OpeningRefused() {
#ifdef _WIN32
        CloseHandle(held_);
#else
        ::setrlimit(RLIMIT_NOFILE, &saved_);
#endif
    }

private:
#ifdef _WIN32
    HANDLE held_;
#else
    rlimit saved_{};
#endif
};

const std::string NotABitmap = "Bitmap image is not valid";

std::string CannotOpen(const std::string& relativePath, OpenFailure failure) {
    const auto path = (std::filesystem::current_path() / relativePath).make_preferred();
    return "Cannot open file \"" + path.string() + "\". " + SystemText(failure);
}

// Every pixel a colour of its own, on an odd width so rows carry padding.
QImage Gradient() {
    QImage image(13, 7, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 19, y * 36, 255 - x * y * 2));
    return image;
}

QImage PaletteStripes() {
    QImage image(13, 7, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(10, 20, 250), qRgb(200, 200, 30)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, static_cast<uint>((x + 2 * y) % 5));
    return image;
}

QImage FromRows(const QList<QList<QRgb>>& rows) {
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, rows[y][x]);
    return image;
}

const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255), White = qRgb(255, 255, 255);

// 2 x 2, rows stored top row first: red green / blue white.
QByteArray TopDownBitmap() {
    return HandMadeBitmap(2, -2, 24, 0, {},
                          QByteArray("\x00\x00\xff\x00\xff\x00\x00\x00"
                                     "\xff\x00\x00\xff\xff\xff\x00\x00",
                                     16));
}

// 4 x 2 in RLE8: four pixels of colour 1 (bottom row), end of line, four of
// colour 2 (top row), end of bitmap.
QByteArray RunLengthBitmap() {
    return HandMadeBitmap(4, 2, 8, 1, {qRgb(0, 0, 0), Red, Blue}, QByteArray("\x04\x01\x00\x00\x04\x02\x00\x01", 8));
}

// 4 x 2 in RLE4: a run of alternating colours 1 and 2 (bottom row), end of
// line, four colours stored one by one (top row), end of bitmap.
QByteArray RunLengthBitmap4() {
    return HandMadeBitmap(4, 2, 4, 2, {qRgb(0, 0, 0), Red, Blue, White}, QByteArray("\x04\x12\0\0\0\x04\x21\x30\0\x01", 10));
}

// 4 x 2 in RLE8 that skips pixels: two of colour 1 (bottom row), a delta one
// row up, two of colour 2, end of bitmap. Skipped pixels take colour 0.
QByteArray SkippingRunLengthBitmap() {
    return HandMadeBitmap(4, 2, 8, 1, {Green, Red, Blue}, QByteArray("\x02\x01\0\x02\x00\x01\x02\x02\0\x01", 10));
}

TEST_F(PictureFiles, FailuresGiveTheFrameworkMessages) {
    Put("data/pict/text.bmp", "This is no picture at all, just some text.");
    Put("data/pict/photo.bmp", EncodeJpeg(Quarters(), JpegSpace::YCbCr).toStdString());
    Put("data/pict/bitmap.jpg", QtBitmap(Gradient()).toStdString());
    Put("data/pict/empty.bmp", "");
    Put("data/pict/empty.jpg", "");
    std::filesystem::create_directories("data/pict/folder.bmp");

    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"data\\pict\\logo.jpg", CannotOpen("data/pict/logo.jpg", OpenFailure::MissingFile)},
        {"data\\nowhere\\logo.jpg", CannotOpen("data/nowhere/logo.jpg", OpenFailure::MissingFolder)},
        {"data\\tests\\\\5\\124.bmp", CannotOpen("data/tests/5/124.bmp", OpenFailure::MissingFolder)},
        {"data\\pict\\folder.bmp", CannotOpen("data/pict/folder.bmp", OpenFailure::Folder)},
        {"data\\pict\\logo.png", "Unknown picture file extension (.png)"},
        {"data\\pict\\text.Gif", "Unknown picture file extension (.Gif)"},
        {"data\\pict\\logo", "Unknown picture file extension (.)"},
        {"data\\v.1\\logo", "Unknown picture file extension (.)"},
        {"data\\pict\\logo.jpg.txt", "Unknown picture file extension (.txt)"},
        {"data\\pict\\text.bmp", NotABitmap},
        {"data\\pict\\photo.bmp", NotABitmap},
        {"data\\pict\\empty.bmp", NotABitmap},
        {"data\\pict\\bitmap.jpg", JpegError(JERR_NO_SOI)},
        {"data\\pict\\empty.jpg", JpegError(JERR_INPUT_EMPTY)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(LoadOutcome(c.path), c.message);
    }
}

TEST_F(PictureFiles, PathsAndExtensionsIgnoreLetterCase) {
    Put("Data/PICT/Velmora.JPG", EncodeJpeg(Quarters(), JpegSpace::YCbCr).toStdString());
    Put("Data/Study/Txt.Bmp", QtBitmap(Gradient()).toStdString());
    Put("Data/PICT/logo.JPEG", EncodeJpeg(Quarters(), JpegSpace::YCbCr, JpegScans::Progressive).toStdString());

    ExpectQuarters(LoadPictureFile("data\\pict\\velmora.jpg"));
    ExpectQuarters(LoadPictureFile("data\\pict\\logo.jpeg"));
    EXPECT_EQ(LoadPictureFile("data\\Study\\txt.bmp").convertToFormat(QImage::Format_RGB32), Gradient());
}

// A pipe in a picture's place is refused at once instead of waiting for a writer.
TEST_F(PictureFiles, APipeIsRefusedWithoutWaiting) {
#ifdef _WIN32
    GTEST_SKIP() << "mkfifo is Linux's; Windows devices: ADeviceIsRefused";
#else
    std::filesystem::create_directories("data/pict");
    ASSERT_EQ(::mkfifo("data/pict/logo.jpg", 0600), 0);
    try {
        LoadPictureFile("data\\pict\\logo.jpg");
        ADD_FAILURE() << "a pipe loaded as a picture";
    } catch (const PictureError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Cannot open file \"", 0), 0u) << error.what();
    }
#endif
}

// Every folder on Windows holds the devices NUL, CON, COM1..., with any
// extension: one named as a picture is refused, not read as an empty file.
TEST_F(PictureFiles, ADeviceIsRefused) {
#ifndef _WIN32
    GTEST_SKIP() << "Windows devices; Linux pipes: APipeIsRefusedWithoutWaiting";
#else
    std::filesystem::create_directories("data/pict");
    for (const char* device : {"data\\pict\\nul.bmp", "data\\pict\\NUL.jpg"}) {
        SCOPED_TRACE(device);
        const std::string outcome = LoadOutcome(device);
        EXPECT_EQ(outcome.rfind("Cannot open file \"", 0), 0u) << outcome;
    }
#endif
}

// Three windows load the course banner at start-up: an unchanged file loaded
// again while its picture is still held shares it; a changed one is read anew.
TEST_F(PictureFiles, AnUnchangedFileLoadedAgainSharesItsPicture) {
    Put("data/pict/velmora.jpg", EncodeJpeg(Quarters(), JpegSpace::YCbCr).toStdString());
    const QImage first = LoadPictureFile("data\\pict\\velmora.jpg");
    const QImage second = LoadPictureFile("DATA\\PICT\\VELMORA.JPG");
    EXPECT_EQ(second.cacheKey(), first.cacheKey());

    Put("data/pict/velmora.jpg", QtBitmap(Gradient()).toStdString());  // now a bitmap under a JPEG name
    EXPECT_THROW(LoadPictureFile("data\\pict\\velmora.jpg"), PictureError);

    std::filesystem::remove("data/pict/velmora.jpg");
    EXPECT_THROW(LoadPictureFile("data\\pict\\velmora.jpg"), PictureError);
}

// The banner is drawn smaller than it is in every window: a load for an area
// the picture held already covers shares it; one for a larger area decodes
// the kept bytes again larger, without reading the file; so does a picture
// whose area has grown.
TEST_F(PictureFiles, APictureDecodedForAnAreaIsDecodedAgainOnlyForALargerOne) {
    Put("data/pict/velmora.jpg", EncodeJpeg(Quarters().scaled(800, 160), JpegSpace::YCbCr).toStdString());
    const std::string banner = "data\\pict\\velmora.jpg";
    const FilePicture main = LoadPictureFile(banner, {{300, 60}, true});
    EXPECT_EQ(main.Image.size(), QSize(300, 60));
    EXPECT_EQ(main.FullSize, QSize(800, 160));
    EXPECT_EQ(LoadPictureFile(banner, {{250, 40}, true}).Image.cacheKey(), main.Image.cacheKey());

    FilePicture wide;
    EXPECT_EQ(OpensDuring("data/pict/velmora.jpg", [&] { wide = LoadPictureFile(banner, {{700, 60}, true}); }), 0);
    EXPECT_EQ(wide.Image.size(), QSize(700, 140));
    ExpectQuarters(wide.Image.scaled(64, 48));
    EXPECT_EQ(LoadPictureFile(banner).size(), QSize(800, 160));

    EXPECT_EQ(CoverArea(main, {{250, 40}, true}).Image.cacheKey(), main.Image.cacheKey());
    const FilePicture grown = CoverArea(main, {{1280, 100}, true});
    EXPECT_EQ(grown.Image.size(), QSize(800, 160));
    EXPECT_TRUE(grown.Jpeg.isEmpty()) << "nothing larger to decode";
}

// A picture decoded ahead is what the load gives, picture or failure, only
// while its file is unchanged; a file changed since is decoded anew.
TEST_F(PictureFiles, PicturesDecodedAheadAreTakenOnlyFromUnchangedFiles) {
    Put("data/pict/logo.jpg", EncodeJpeg(Quarters(), JpegSpace::YCbCr).toStdString());
    Put("data/spr/1.bmp", "no bitmap");
    PrefetchPictureFiles({"data\\pict\\logo.jpg", "Data\\Spr\\1.BMP", "data\\pict\\logo.png"});
    ExpectQuarters(LoadPictureFile("data\\pict\\logo.jpg"));
    EXPECT_EQ(LoadOutcome("data\\spr\\1.bmp"), NotABitmap);
    EXPECT_EQ(LoadOutcome("data\\pict\\logo.png"), "Unknown picture file extension (.png)");

    Put("data/pict/velmora.jpg", EncodeJpeg(Quarters(), JpegSpace::YCbCr).toStdString());
    PrefetchPictureFiles({"data\\pict\\velmora.jpg"});
    WaitForPicturesDecodedAhead();
    Put("data/pict/velmora.jpg", QtBitmap(Gradient()).toStdString());  // changed before the load
    EXPECT_EQ(LoadOutcome("data\\pict\\velmora.jpg"), JpegError(JERR_NO_SOI));

    // Unchanged, the file is not even opened by its load: the picture or the
    // failure decoded ahead is what the load gives.
    const QByteArray good = EncodeJpeg(Quarters(), JpegSpace::YCbCr);
    QByteArray broken = good;
    broken.replace(JpegScanStart(good) + 10, 6, QByteArray("\xff\xd3\x00\xff\xd5\x17", 6));
    for (const auto& [path, bytes] : {std::pair{"data/pict/good.jpg", good}, std::pair{"data/pict/broken.jpg", broken}}) {
        SCOPED_TRACE(path);
        Put(path, bytes.toStdString());
        const std::string composed = QString(path).replace('/', '\\').toStdString();
        PrefetchPictureFiles({composed});
        WaitForPicturesDecodedAhead();
        std::string outcome;
        EXPECT_EQ(OpensDuring(path, [&] { outcome = LoadOutcome(composed); }), 0);
        if (bytes == good) EXPECT_EQ(outcome, "loaded");
        else EXPECT_EQ(outcome.rfind("JPEG error #", 0), 0u) << outcome;
    }

    Put("data/Study/txt.bmp", QtBitmap(Gradient()).toStdString());
    PrefetchPictureFiles({"data\\Study\\txt.bmp"});
    WaitForPicturesDecodedAhead();
    std::filesystem::remove("data/Study/txt.bmp");
    EXPECT_EQ(LoadOutcome("data\\Study\\txt.bmp"), CannotOpen("data/Study/txt.bmp", OpenFailure::MissingFile));
    DropPrefetchedPictures();
}

// A file that could not be opened while it was decoded ahead (too many files
// open, or on Windows held by another program) is opened by its load, which
// gives what it would give alone: the picture.
TEST_F(PictureFiles, AFileThatCouldNotBeOpenedAheadIsOpenedByItsLoad) {
#ifndef _WIN32
    if (SanitizedBuild) GTEST_SKIP() << "no handle left: see SanitizedBuild";
#endif
    Put("data/pict/logo.jpg", EncodeJpeg(Quarters(), JpegSpace::YCbCr).toStdString());
    // Both decoding threads started first, one for each large picture:
    // starting a thread takes descriptors.
    QImage large(2000, 1500, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    Put("data/pict/velmora.jpg", EncodeJpeg(large, JpegSpace::YCbCr).toStdString());
    Put("data/spr/1.bmp", QtBitmap(large).toStdString());
    PrefetchPictureFiles({"data\\pict\\velmora.jpg", "data\\spr\\1.bmp"});
    WaitForPicturesDecodedAhead();
    {
        const OpeningRefused refused("data/pict/logo.jpg");
        PrefetchPictureFiles({"data\\pict\\logo.jpg"});
        WaitForPicturesDecodedAhead();
    }
    ExpectQuarters(LoadPictureFile("data\\pict\\logo.jpg"));
}

// A file replaced under its name by one of the same size and time (moved over
// it, as a course copied in again does) is read anew, whether it was loaded
// and its picture is still held, failed, or was decoded ahead.
TEST_F(PictureFiles, AFileReplacedByOneOfTheSameSizeAndTimeIsReadAnew) {
    const QImage replacement = Gradient().mirrored(true, false);
    QByteArray broken = QtBitmap(Gradient());
    broken[0] = 'X';
    const struct {
        const char* name;
        QByteArray before;
        bool ahead;
    } cases[] = {
        {"loaded", QtBitmap(Gradient()), false},
        {"failed", broken, false},
        {"decoded ahead", QtBitmap(Gradient()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("data/spr/1.bmp", c.before.toStdString());
        // A time the file system keeps as it is set (MinGW's library sets whole seconds).
        const auto written = std::filesystem::last_write_time("data/spr/1.bmp");
        std::filesystem::last_write_time("data/spr/1.bmp", written);
        QImage held;
        if (c.ahead) {
            PrefetchPictureFiles({"data\\spr\\1.bmp"});
            WaitForPicturesDecodedAhead();
        } else if (c.before != broken) {
            held = LoadPictureFile("data\\spr\\1.bmp");
        } else {
            EXPECT_EQ(LoadOutcome("data\\spr\\1.bmp"), NotABitmap);
        }
        Put("data/spr/new.bmp", QtBitmap(replacement).toStdString());
        std::filesystem::last_write_time("data/spr/new.bmp", written);
        std::filesystem::rename("data/spr/new.bmp", "data/spr/1.bmp");
        EXPECT_EQ(LoadPictureFile("data\\spr\\1.bmp").convertToFormat(QImage::Format_RGB32), replacement);
    }
}

// Pictures are decoded ahead on threads of the program's own: Qt's pool,
// which Qt's smooth scaling waits for on the main thread, stays free.
TEST_F(PictureFiles, PicturesAreDecodedAheadOffQtsPool) {
    QImage large(2000, 1500, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    Put("data/pict/logo.jpg", EncodeJpeg(large, JpegSpace::YCbCr).toStdString());
    PrefetchPictureFiles({"data\\pict\\logo.jpg"});
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    WaitForPicturesDecodedAhead();
    EXPECT_EQ(LoadPictureFile("data\\pict\\logo.jpg").size(), large.size());
}

// A picture dropped while it is decoded ahead, or before its decoding began,
// is not decoded to its end: the decoding threads are soon free for the
// pictures asked for next.
TEST_F(PictureFiles, ADroppedPictureIsNotDecodedToItsEnd) {
    QImage large(4000, 3000, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    Put("data/pict/velmora.jpg", EncodeJpeg(large, JpegSpace::YCbCr).toStdString());
    Put("data/pict/logo.jpg", EncodeJpeg(Quarters(), JpegSpace::YCbCr).toStdString());
    for (const bool begun : {true, false}) {
        SCOPED_TRACE(begun ? "dropped while decoded" : "dropped at once");
        const int completed = CountDecodingAhead().Completed;
        PrefetchPictureFiles({"data\\pict\\velmora.jpg"});
        if (begun) {
            ASSERT_TRUE(QTest::qWaitFor([] { return CountDecodingAhead().Decoding == 1; }));
        }
        PrefetchPictureFiles({"data\\pict\\logo.jpg"});  // in place of the large one
        WaitForPicturesDecodedAhead();
        EXPECT_EQ(CountDecodingAhead().Completed - completed, 1);
        ExpectQuarters(LoadPictureFile("data\\pict\\logo.jpg"));
    }
}

// The decoders look at the stop flag as they go: asked to stop, none of them
// gives a picture.
TEST_F(PictureFiles, DecodersStopWhenAsked) {
    const StopFlag stop{true};
    for (const JpegScans scans : {JpegScans::Baseline, JpegScans::Progressive})
        EXPECT_THROW(DecodeJpeg(EncodeJpeg(Quarters(), JpegSpace::YCbCr, scans), &stop), DecodingStopped);
    Put("data/spr/1.bmp", QtBitmap(Gradient()).toStdString());
    FileReader file("data/spr/1.bmp");
    EXPECT_THROW(DecodeBitmapFile(file, qsizetype(1) << 20, &stop), DecodingStopped);
}

// A picture that failed is not decoded again while its file is unchanged, so
// a broken course banner, which three windows load at start-up, costs one
// decoding: the file is not even opened again.
TEST_F(PictureFiles, AnUnchangedFileThatFailedFailsAgainWithoutBeingOpened) {
    const QByteArray good = EncodeJpeg(Quarters(), JpegSpace::YCbCr);
    QByteArray broken = good;
    broken.replace(JpegScanStart(good) + 10, 6, QByteArray("\xff\xd3\x00\xff\xd5\x17", 6));
    Put("data/pict/velmora.jpg", broken.toStdString());
    const std::string failure = LoadOutcome("data\\pict\\velmora.jpg");
    ASSERT_EQ(failure.rfind("JPEG error #", 0), 0u) << failure;
    std::string again;
    EXPECT_EQ(OpensDuring("data/pict/velmora.jpg", [&] { again = LoadOutcome("data\\pict\\velmora.jpg"); }), 0);
    EXPECT_EQ(again, failure);
}

// Files of 4 GB (sparse, so they cost no disk) are judged by their first
// bytes: zeros are no picture, and a bitmap is read as far as its headers say.
TEST_F(PictureFiles, HugeFilesAreReadOnlyAsFarAsTheirPictureNeeds) {
    const auto grow = [](const char* path) { std::filesystem::resize_file(path, std::uintmax_t(4) << 30); };
    Put("data/pict/zeros.bmp", "");
    grow("data/pict/zeros.bmp");
    Put("data/pict/zeros.jpg", "");
    grow("data/pict/zeros.jpg");
    Put("data/pict/tail.bmp", QtBitmap(Gradient()).toStdString());
    grow("data/pict/tail.bmp");

    EXPECT_EQ(LoadOutcome("data\\pict\\zeros.bmp"), NotABitmap);
    EXPECT_EQ(LoadOutcome("data\\pict\\zeros.jpg"), JpegError(JERR_NO_SOI));
    EXPECT_EQ(LoadPictureFile("data\\pict\\tail.bmp").convertToFormat(QImage::Format_RGB32), Gradient());
}

// Past PATH_MAX the message still names the file by its full path, from the
// working directory's whole name.
TEST_F(PictureFiles, TheFullPathIsNamedBeyondPathMax) {
#ifdef _WIN32
    GTEST_SKIP() << "Linux's PATH_MAX; the ANSI calls of Windows stop at MAX_PATH before any look-up";
#else
    const std::string level(200, 'd');
    std::string deep = std::filesystem::current_path().string();
    int depth = 0;
    for (; deep.size() <= PATH_MAX; ++depth) {
        ASSERT_EQ(::mkdir(level.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(level.c_str()), 0);
        deep += "/" + level;
    }
    EXPECT_EQ(LoadOutcome("data\\Study\\txt.bmp"),
              "Cannot open file \"" + deep + "/data/Study/txt.bmp\". " + std::strerror(ENOENT));
    // Back out step by step: the whole name is too long for the system's calls.
    for (; depth > 0; --depth) {
        ASSERT_EQ(::chdir(".."), 0);
        ASSERT_EQ(::rmdir(level.c_str()), 0);
    }
#endif
}

TEST_F(PictureFiles, BitmapsDecodeToTheirPixels) {
    const struct {
        const char* name;
        QByteArray bytes;
        QImage expected;
        QImage::Format format;
    } cases[] = {
        {"24 bits", QtBitmap(Gradient()), Gradient(), QImage::Format_RGB888},
        {"8 bits with a palette", QtBitmap(PaletteStripes()), PaletteStripes().convertToFormat(QImage::Format_RGB32),
         QImage::Format_Indexed8},
        {"top-down", TopDownBitmap(), FromRows({{Red, Green}, {Blue, White}}), QImage::Format_RGB888},
        {"run-length encoded", RunLengthBitmap(), FromRows({{Blue, Blue, Blue, Blue}, {Red, Red, Red, Red}}),
         QImage::Format_Indexed8},
        {"run-length encoded in 4 bits", RunLengthBitmap4(), FromRows({{Blue, Red, White, qRgb(0, 0, 0)}, {Red, Blue, Red, Blue}}),
         QImage::Format_Indexed8},
        {"run-length encoded with skips", SkippingRunLengthBitmap(),
         FromRows({{Green, Green, Blue, Blue}, {Red, Red, Green, Green}}), QImage::Format_Indexed8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("data/spr/1.bmp", c.bytes.toStdString());
        const QImage image = LoadPictureFile("data\\spr\\1.bmp");
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), c.expected);
        EXPECT_EQ(PictureSize(c.bytes, "bmp"), c.expected.size());
    }
}

// A 24-bit bitmap file is decoded in parts of a few rows as it is read: one
// of many parts, its rows padded, comes whole and the right way up, and one
// that ends a byte early fails like any cut bitmap.
TEST_F(PictureFiles, LargeBitmapFilesDecodeWholeOrFail) {
    QImage large(601, 1000, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) large.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QByteArray bytes = QtBitmap(large);
    Put("data/spr/1.bmp", bytes.toStdString());
    EXPECT_EQ(LoadPictureFile("data\\spr\\1.bmp").convertToFormat(QImage::Format_RGB32), large);
    Put("data/spr/1.bmp", bytes.chopped(1).toStdString());
    EXPECT_EQ(LoadOutcome("data\\spr\\1.bmp"), NotABitmap);
}

// Any cut, in the headers, the palette or the pixels, fails: the bitmap never
// shows partly.
TEST(Bitmaps, TruncatedBitmapsAreNotValid) {
    const struct {
        const char* name;
        QByteArray bytes;
    } bitmaps[] = {
        {"24 bits", QtBitmap(Gradient())},
        {"8 bits with a palette", QtBitmap(PaletteStripes())},
        {"top-down", TopDownBitmap()},
        {"run-length encoded", RunLengthBitmap()},
        {"run-length encoded in 4 bits", RunLengthBitmap4()},
    };
    for (const auto& bitmap : bitmaps) {
        for (const qsizetype cut : {2, 14, 30, 54, 60}) {
            SCOPED_TRACE(std::string(bitmap.name) + " cut to " + std::to_string(cut));
            EXPECT_EQ(DecodeOutcome(bitmap.bytes.first(cut), "bmp"), NotABitmap);
        }
        SCOPED_TRACE(std::string(bitmap.name) + " without its last byte");
        EXPECT_EQ(DecodeOutcome(bitmap.bytes.chopped(1), "bmp"), NotABitmap);
        EXPECT_EQ(DecodeOutcome(bitmap.bytes, "bmp"), "decoded");
    }
}

// Three rows of width w in four colours, each ending differently: in a run of
// index 0, which an encoder carries on into the padding; in one pixel of
// another index; in a long stripe of index 0, in runs of 255.
QImage RowEnds(int width) {
    QImage image(width, 3, QImage::Format_Indexed8);
    image.setColorTable({qRgb(250, 250, 250), qRgb(0, 0, 0), qRgb(200, 30, 30), qRgb(90, 90, 90)});
    for (int x = 0; x < width; ++x) {
        image.setPixel(x, 0, x < width / 2 ? 1 : 0);
        image.setPixel(x, 1, uint(x / 7 % 3 + 1));
        image.setPixel(x, 2, x < 5 ? 2 : 0);
    }
    return image;
}

// Writers encode a row out to its padded width, as if it were stored plain:
// a run that goes on into the padding is cut at the row's end, as Windows and
// Qt's reader cut it. ImageMagick at the question width (657) and at widths
// that pad by 3, 2 and 1; and Windows-style runs, encoded or stored, in 8 and 4
// bits.
TEST(Bitmaps, RunsIntoARowsPaddingAreCutAtItsEnd) {
    for (const int width : {657, 1001, 1002, 1003}) {
        SCOPED_TRACE(width);
        const QImage picture = RowEnds(width);
        EXPECT_EQ(DecodePicture(PaddedRunLengthBitmap(picture), "bmp").convertToFormat(QImage::Format_RGB32),
                  picture.convertToFormat(QImage::Format_RGB32));
    }

    const QRgb Black = qRgb(0, 0, 0);
    const struct {
        const char* name;
        quint16 bits;
        QByteArray stream;
        QImage expected;
    } cases[] = {
        {"8 bits: a run", 8, QByteArray("\x07\x01\0\0\x05\x02\x02\x01\0\x01", 10),
         FromRows({{Blue, Blue, Blue, Blue, Blue}, {Red, Red, Red, Red, Red}})},
        {"8 bits: stored pixels", 8, QByteArray("\0\x07\1\2\1\2\1\2\1\0\0\0\x05\x02\0\x01", 16),
         FromRows({{Blue, Blue, Blue, Blue, Blue}, {Red, Blue, Red, Blue, Red}})},
        {"4 bits: a run", 4, QByteArray("\x08\x12\0\0\x03\x22\x05\x11\0\x01", 10),
         FromRows({{Blue, Blue, Blue, Red, Red}, {Red, Blue, Red, Blue, Red}})},
        {"4 bits: stored pixels", 4, QByteArray("\0\x07\x12\x01\x21\x20\0\0\0\x06\x20\x11\x22\0\0\x01", 16),
         FromRows({{Blue, Black, Red, Red, Blue}, {Red, Blue, Black, Red, Blue}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bitmap = HandMadeBitmap(5, 2, c.bits, c.bits == 8 ? 1 : 2, {Black, Red, Blue}, c.stream);
        EXPECT_EQ(DecodePicture(bitmap, "bmp").convertToFormat(QImage::Format_RGB32), c.expected);
    }
}

// A run-length stream whose length the header gives rightly, but that breaks
// off, steps outside the picture or overruns a row and its padding, would
// leave pixels that no run wrote: it fails as a whole.
TEST(Bitmaps, DamagedRunLengthStreamsAreNotValid) {
    const struct {
        const char* name;
        quint16 bits;
        QByteArray stream;
    } cases[] = {
        {"no end-of-bitmap code", 8, QByteArray("\x04\x01\0\0\x04\x02", 6)},
        {"ends after the first row", 8, QByteArray("\x04\x01", 2)},
        {"ends inside a code", 8, QByteArray("\x04\x01\0", 3)},
        {"delta past the right edge", 8, QByteArray("\0\x02\x05\0\0\x01", 6)},
        {"delta above the top", 8, QByteArray("\0\x02\0\x02\0\x01", 6)},
        {"delta cut by the end of the data", 8, QByteArray("\x04\x01\0\x02\x01", 5)},
        {"run past the end of a row", 8, QByteArray("\x05\x01\0\x01", 4)},
        {"second run past the end of a row", 8, QByteArray("\x03\x01\x02\x01\0\x01", 6)},
        {"stored pixels past the end of a row", 8, QByteArray("\0\x05\1\1\1\1\1\0\0\x01", 10)},
        {"stored pixels cut by the end of the data", 8, QByteArray("\0\x04\1\1", 4)},
        {"line end above the top", 8, QByteArray("\0\0\0\0\0\0\0\x01", 8)},
        {"run above the top", 8, QByteArray("\x04\x01\0\0\x04\x02\0\0\x01\x01\0\x01", 12)},
        {"4 bits: run past the end of a row's padding", 4, QByteArray("\x09\x12\0\x01", 4)},
        {"4 bits: stored pixels past the end of a row's padding", 4, QByteArray("\0\x09\x12\x12\x12\x12\x10\0\0\x01", 10)},
        {"4 bits: stored pixels cut by the end of the data", 4, QByteArray("\0\x05\x12\x12", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bitmap = HandMadeBitmap(4, 2, c.bits, c.bits == 8 ? 1 : 2, {qRgb(0, 0, 0), Red, Blue}, c.stream);
        EXPECT_EQ(DecodeOutcome(bitmap, "bmp"), NotABitmap);
    }
}

TEST(Bitmaps, ImpossibleHeadersAreNotValid) {
    const QByteArray pixels(64, '\0');
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"huge", HandMadeBitmap(100000, 100000, 24, 0, {}, pixels)},
        {"zero width", HandMadeBitmap(0, 2, 24, 0, {}, pixels)},
        {"negative width", HandMadeBitmap(-2, 2, 24, 0, {}, pixels)},
        {"zero height", HandMadeBitmap(2, 0, 24, 0, {}, pixels)},
        {"smallest height", HandMadeBitmap(2, INT32_MIN, 24, 0, {}, pixels)},
        {"7 bits", HandMadeBitmap(2, 2, 7, 0, {}, pixels)},
        {"RLE8 on 24 bits", HandMadeBitmap(2, 2, 24, 1, {}, pixels)},
        {"top-down RLE", HandMadeBitmap(4, -2, 8, 1, {Red}, pixels)},
        {"unknown compression", HandMadeBitmap(2, 2, 24, 9, {}, pixels)},
        {"RLE without a data size", HandMadeBitmap(4, 2, 8, 1, {Red}, {})},
        {"300 colours", HandMadeBitmap(2, 2, 8, 0, QList<QRgb>(300, Red), pixels)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeOutcome(c.bytes, "bmp"), NotABitmap);
    }
    EXPECT_EQ(DecodeOutcome(HandMadeBitmap(2, 2, 24, 0, {}, pixels), "bmp"), "decoded");
}

const struct {
    const char* name;
    JpegSpace space;
} JpegSpaces[] = {
    {"YCbCr", JpegSpace::YCbCr},         {"RGB", JpegSpace::Rgb},
    {"grayscale", JpegSpace::Grayscale}, {"Adobe CMYK", JpegSpace::AdobeCmyk},
    {"Adobe YCCK", JpegSpace::AdobeYcck},
};

TEST(Jpegs, EveryColourSpaceDecodesToItsColours) {
    for (const auto& c : JpegSpaces) {
        for (const JpegScans scans : {JpegScans::Baseline, JpegScans::Progressive}) {
            SCOPED_TRACE(std::string(c.name) + (scans == JpegScans::Progressive ? " progressive" : " baseline"));
            const bool gray = c.space == JpegSpace::Grayscale;
            const QByteArray jpeg = EncodeJpeg(Quarters(), c.space, scans);
            const QImage image = DecodePicture(jpeg, "jpg");
            EXPECT_EQ(image.format(), gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
            ExpectQuarters(image, gray);
            EXPECT_EQ(PictureSize(jpeg, "jpg"), QSize(64, 48));
        }
    }
}

// libjpeg's warnings about short or broken data fail the picture as its
// errors do, so no grey-filled or partial picture comes out; decoded at an
// eighth of its size, it reads all of its data and fails the same.
TEST(Jpegs, TruncatedAndCorruptJpegsFail) {
    const QSize eighth(8, 6);
    for (const JpegScans scans : {JpegScans::Baseline, JpegScans::Progressive}) {
        const QByteArray jpeg = EncodeJpeg(Quarters(), JpegSpace::YCbCr, scans);
        const qsizetype scan = JpegScanStart(jpeg);
        for (const qsizetype cut : {qsizetype(20), scan + 1, jpeg.size() / 2, jpeg.size() - 2}) {
            SCOPED_TRACE("cut to " + std::to_string(cut) + " of " + std::to_string(jpeg.size()));
            EXPECT_EQ(DecodeOutcome(jpeg.first(cut), "jpg"), JpegError(JWRN_JPEG_EOF));
            EXPECT_THROW(DecodeJpeg(jpeg.first(cut), nullptr, {eighth, true}), PictureError);
        }

        QByteArray corrupt = jpeg;
        corrupt.replace(scan + 10, 6, QByteArray("\xff\xd3\x00\xff\xd5\x17", 6));
        SCOPED_TRACE("corrupt");
        EXPECT_EQ(DecodeOutcome(corrupt, "jpg").rfind("JPEG error #", 0), 0u);
        EXPECT_THROW(DecodeJpeg(corrupt, nullptr, {eighth, true}), PictureError);
        EXPECT_EQ(DecodeJpeg(jpeg, nullptr, {eighth, true}).size(), eighth);
    }
}

// A picture drawn smaller than it is comes at the smallest eighth of its size
// that still covers the size it is drawn at, its colours in place; never
// larger than it is.
TEST(Jpegs, DecodedForAnAreaAtTheSmallestEighthThatCoversIt) {
    const QByteArray jpeg = EncodeJpeg(Quarters().scaled(800, 160), JpegSpace::YCbCr, JpegScans::Progressive);
    const struct {
        DrawnArea area;
        QSize decoded;
    } cases[] = {
        {{}, {800, 160}},                              // at its own size
        {{{100, 20}, true}, {100, 20}},                // an eighth covers it exactly
        {{{101, 20}, true}, {200, 40}},                // one pixel wider: two eighths
        {{{300, 41}, true}, {300, 60}},                // three eighths
        {{{100, 21}, true}, {200, 40}},                // one pixel higher: the height decides
        {{{800, 10}, true}, {800, 160}},               // as wide as it is
        {{{2000, 400}, true}, {800, 160}},             // drawn larger than it is
        {{{150, 150}, true, true}, {200, 40}},         // keeping its shape: drawn 150 x 30
        {{{1000, 30}, true, true}, {200, 40}},         // keeping its shape: drawn 150 x 30
        {{{100, 20}, false}, {800, 160}},              // not stretched: drawn at its own size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.Area.width()) + " x " + std::to_string(c.area.Area.height()) +
                     (c.area.Proportional ? " keeping its shape" : ""));
        const QImage decoded = DecodeJpeg(jpeg, nullptr, c.area);
        EXPECT_EQ(decoded.size(), c.decoded);
        ExpectQuarters(decoded.scaled(64, 48));
    }
}

TEST(Jpegs, OversizedHeadersFailBeforeDecoding) {
    const QByteArray jpeg = EncodeJpeg(Quarters(), JpegSpace::YCbCr, JpegScans::Progressive);
    for (const QSize size : {QSize(65500, 65500), QSize(8193, 8192)}) {
        SCOPED_TRACE(size.width());
        const QByteArray huge = WithJpegSize(jpeg, size.width(), size.height());
        EXPECT_EQ(DecodeOutcome(huge, "jpg"), JpegError(JERR_IMAGE_TOO_BIG));
        EXPECT_EQ(PictureSize(huge, "jpg"), size);
    }
}

// Each scan costs a pass over the whole picture, so a file of a few kilobytes
// per thousand scans could keep the decoder busy for minutes on a large one.
TEST(Jpegs, ThousandsOfScansFail) {
    EXPECT_EQ(DecodeOutcome(EncodeJpeg(Quarters(), JpegSpace::YCbCr, JpegScans::ScanPerBit), "jpg"), JpegError(JERR_BAD_PROGRESSION));
}

// The work is the scans times the blocks they cover: 704 one-bit scans are
// nothing on a small picture, but over a large one they fail before they are
// decoded, while the usual progression of the same picture decodes.
TEST(Jpegs, ManyScansOverALargePictureFail) {
    ExpectQuarters(DecodePicture(EncodeJpeg(Quarters(), JpegSpace::Grayscale, JpegScans::ScanPerBit), "jpg"), true);

    QImage large(1280, 1280, QImage::Format_RGB32);
    large.fill(Qt::gray);
    EXPECT_EQ(DecodeOutcome(EncodeJpeg(large, JpegSpace::Grayscale, JpegScans::ScanPerBit), "jpg"), JpegError(JERR_BAD_PROGRESSION));
    EXPECT_EQ(DecodeOutcome(EncodeJpeg(large, JpegSpace::YCbCr, JpegScans::Progressive), "jpg"), "decoded");
}

// The bound follows the picture's blocks: libjpeg's standard progression (what
// cjpeg -progressive and ImageMagick write) of every colour space passes at the
// largest picture sizes, in any shape, with room for twice its scans, while a
// script of ten times its scans fails. Counted from the encoder's script, so
// no 64-megapixel picture is encoded.
TEST(Jpegs, StandardProgressionsFitTheWorkBoundAtTheLargestSizes) {
    for (const auto& c : JpegSpaces) {
        for (const QSize size : {QSize(8192, 8192), QSize(8000, 6000), QSize(65500, 1024), QSize(1023, 65500)}) {
            ASSERT_LE(qint64(size.width()) * size.height(), MaxPicturePixels);
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.width()) + " x " + std::to_string(size.height()));
            const ScanScript script = StandardProgression(c.space, size.width(), size.height());
            qint64 work = 0;
            for (const qint64 blocks : script.ScanBlocks) work += blocks;
            EXPECT_LE(2 * work, MaxScanBlocks(script.PictureBlocks));
            EXPECT_GT(10 * work, MaxScanBlocks(script.PictureBlocks));
        }
    }
}

TEST(Pictures, FormatsInMemoryFollowTheExtensionRule) {
    const QByteArray jpeg = EncodeJpeg(Quarters(), JpegSpace::YCbCr);
    ExpectQuarters(DecodePicture(jpeg, "JPEG"));
    EXPECT_EQ(DecodeOutcome(jpeg, "png"), "Unknown picture file extension (.png)");
    EXPECT_THROW(PictureSize(jpeg, "gif"), PictureError);
    EXPECT_THROW(PictureSize(jpeg, "bmp"), PictureError);
}

}  // namespace
