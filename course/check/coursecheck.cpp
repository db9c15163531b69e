// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/check/coursecheck.h"

#include "exercise/datafiles.h"
#include "exercise/explanations.h"
#include "exercise/testrun.h"
#include "exercise/trainer.h"
#include "framework/ansi.h"
#include "framework/cursorfile.h"
#include "framework/filebytes.h"
#include "framework/picturefile.h"
#include "windows/datafolder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QImage>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The trainer's answer box offers these texts; a first line matches only one of them.
const std::array<std::string, 4> Choices = {"1", "2", "3", "4"};

// How a finding names a file: the path this system opens, tidied up.
std::string Shown(const std::string& composedPath) {
    return fs::path(NativePath(composedPath)).lexically_normal().make_preferred().string();
}

// The file's first bytes as the program's own reader gives them: nothing
// for a file it refuses (a folder, a pipe, a device) or cannot read.
QByteArray FileStart(const std::string& composedPath, qsizetype count) {
    try {
        return ReadFileBytes(NativePath(composedPath), count);
    } catch (const PictureError&) {
        return {};
    }
}

// "data\tests" for the part "" of topic 1, "data\tests\5" for "\5\".
std::string TopicFolder(const TTrainerTopic& topic) {
    std::string part = TopicFolderPart(topic.Number);
    if (!part.empty()) part.pop_back();
    return "data\\tests" + part;
}

bool IsJpegName(const std::string& path) { return path.ends_with(".jpg"); }

// The picture format the first bytes of a file show, if any the checker knows.
std::optional<std::string> FormatOfContent(const QByteArray& bytes) {
    if (bytes.startsWith("BM")) return "BMP";
    if (bytes.startsWith("\xFF\xD8\xFF")) return "JPEG";
    if (bytes.startsWith("\x89PNG")) return "PNG";
    if (bytes.startsWith("GIF8")) return "GIF";
    return std::nullopt;
}

// A control character U+0080 to U+009F, which some systems give the byte
// that Windows-1251 leaves undefined.
bool IsC1Control(const std::string& utf8) {
    return utf8.size() == 2 && static_cast<unsigned char>(utf8[0]) == 0xC2 && static_cast<unsigned char>(utf8[1]) < 0xA0;
}

// The bytes Windows-1251 gives a character to, and the control characters a
// text file holds: tab, line feed, carriage return.
bool IsTextByte(unsigned char byte) {
    static const std::array<bool, 256> text = [] {
        std::array<bool, 256> table{};
        for (int b = 0; b < 256; ++b) {
            const std::string one(1, static_cast<char>(b));
            const std::string utf8 = Windows1251ToUtf8(one);
            table[b] = b >= 0x20 ? !IsC1Control(utf8) && Utf8ToWindows1251(utf8) == one
                                 : b == '\t' || b == '\n' || b == '\r';
        }
        return table;
    }();
    return text[byte];
}

bool IsUtf8WithLetters(QByteArrayView bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

std::string Hex(unsigned char byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

// Text from a file made fit for a line of the report: control characters
// (a NUL would end the line early, an escape would steer the terminal) are
// written as C does, "\0", "\t", "\x1B".
std::string Escaped(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) shown += "\\0";
        else if (byte == '\t') shown += "\\t";
        else if (byte < 0x20 || byte == 0x7F) shown += "\\x" + Hex(byte);
        else shown += c;
    }
    return shown;
}

// A decoded picture as the colours it shows, in the one format pictures are
// compared in, whatever their files hold. Qt compares palette pictures through
// their colour tables, and one of a bitmap whose colour count lies holds
// indexes past its table; converted, such a pixel takes Qt's colour for it.
QImage Comparable(QImage decoded) { return std::move(decoded).convertToFormat(QImage::Format_ARGB32); }

// The hash of a comparable picture's pixels: the whole bytes of each row,
// never the padding after them.
std::size_t HashOf(const QImage& picture) {
    std::size_t hash = qHashMulti(0, picture.size());
    const auto rowBytes = static_cast<std::size_t>(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y) hash = qHashBits(picture.constScanLine(y), rowBytes, hash);
    return hash;
}

// Whether the file at a composed path shows the same comparable picture.
bool ShowsPicture(const std::string& composedPath, const QImage& picture) {
    try {
        return Comparable(LoadPictureFile(composedPath)) == picture;
    } catch (const PictureError&) {
        return false;  // changed since it was checked
    }
}

class Checker {
public:
    std::vector<Finding> Run() {
        std::error_code error;
        if (!fs::is_directory(NativePath("data"), error)) {
            Add(Problem::NoDataFolder, "data");
            return findings_;
        }
        CheckStartupFiles();
        CheckTrainer();
        CheckTest();
        return findings_;
    }

private:
    void Add(Problem kind, const std::string& composedPath, std::vector<std::string> args = {}) {
        findings_.push_back({kind, Shown(composedPath), std::move(args)});
    }

    // Whether the folder is there; a missing folder is one finding, not one per file in it.
    bool FolderPresent(const std::string& composedFolder) {
        std::error_code error;
        if (fs::is_directory(NativePath(composedFolder), error)) return true;
        Add(Problem::MissingFolder, composedFolder);
        return false;
    }

    bool FilePresent(const std::string& composedPath, bool required = true) {
        std::error_code error;
        if (fs::exists(NativePath(composedPath), error)) return true;
        if (required) Add(Problem::MissingFile, composedPath);
        return false;
    }

    // The files the windows read while the program starts, in that order.
    void CheckStartupFiles() {
        CheckHint(HintTextFile);
        if (FolderPresent("data\\pict")) {
            CheckPicture(CourseBannerFile);
            CheckPicture(SplashFile);
        }
        if (FolderPresent("data\\cur") && FilePresent(HandCursorFile) && !LoadCursorFile(HandCursorFile))
            Add(Problem::NotACursor, HandCursorFile);
        if (FolderPresent("Data\\spr")) CheckPicture(ReferenceSheetFile);
        if (FolderPresent("data\\Study")) CheckPicture(StudyGuideFile);
    }

    void CheckPicture(const std::string& path) {
        if (!FilePresent(path)) return;
        const bool jpeg = IsJpegName(path);
        QImage picture;
        try {
            picture = LoadPictureFile(path);
        } catch (const PictureError& error) {
            const std::optional<std::string> found = FormatOfContent(FileStart(path, 8));
            const std::string expected = jpeg ? "JPEG" : "BMP";
            if (found && *found != expected)
                Add(Problem::PictureOfOtherFormat, path, {*found, expected});
            else
                Add(Problem::PictureDoesNotLoad, path, {error.Message});
            return;
        }
        NoteContent(path, Comparable(std::move(picture)));
    }

    // A picture that an earlier file has already shown: compared as decoded,
    // so the checker holds no more than one picture and one file at a time.
    void NoteContent(const std::string& path, const QImage& picture) {
        const std::size_t hash = HashOf(picture);
        const auto [first, last] = seen_.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (ShowsPicture(it->second, picture)) {
                Add(Problem::SamePicture, path, {Shown(it->second)});
                return;
            }
        seen_.emplace(hash, path);
    }

    void CheckHint(const std::string& path) {
        if (!FolderPresent("data\\text") || !FilePresent(path)) return;
        try {
            ReadLines(path);
        } catch (const IoError& error) {
            Add(Problem::FileUnreadable, path, {error.Message});
            return;
        }
        // What the program reads, and one byte more to tell whether it stopped short.
        constexpr auto Read = qsizetype(MaxTextFileBytes);
        const QByteArray file = FileStart(path, Read + 1);
        const QByteArrayView bytes = QByteArrayView(file).first(std::min(file.size(), Read));
        if (file.size() > Read && !bytes.contains('\x1a')) Add(Problem::HintTooLong, path, {std::to_string(Read)});
        if (bytes.startsWith("\xEF\xBB\xBF")) return Add(Problem::HintByteOrderMark, path);
        if (IsUtf8WithLetters(bytes)) return Add(Problem::HintLooksLikeUtf8, path);
        for (qsizetype at = 0; at < bytes.size(); ++at) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            if (!IsTextByte(byte)) return Add(Problem::HintNotWindows1251, path, {Hex(byte), std::to_string(at)});
        }
    }

    void CheckTrainer() {
        if (!FolderPresent("data\\tests")) return;
        for (const TTrainerTopic& topic : TrainerTopics) {
            if (!FolderPresent(TopicFolder(topic))) continue;
            for (int q = 1; q <= topic.Length; ++q) {
                std::vector<std::string> answers;
                for (int v = 1; v <= 4; ++v) {
                    const auto item = [&](const std::string& extension) {
                        return TrainerItemPath(TopicFolderPart(topic.Number), std::to_string(q), std::to_string(v), extension);
                    };
                    CheckPicture(item(TopicPictureExt(topic.Number)));
                    if (std::optional<std::string> answer = TrainerAnswer(item(".txt"))) answers.push_back(*answer);
                }
                if (answers.size() == 4 && std::count(answers.begin(), answers.end(), answers[0]) == 4)
                    Add(Problem::VariantsKeyedAlike, TrainerItemPath(TopicFolderPart(topic.Number), std::to_string(q), "1", ".txt"),
                        {answers[0], std::to_string(q)});
            }
        }
        CheckStateFile(PositionFile, 2, "1 1", [](const std::vector<int32_t>& values) { return values == std::vector{1, 1}; });
        CheckStateFile(SeriesLengthFile, 1, "12, 6", [](const std::vector<int32_t>& values) {
            return values[0] == 12 || values[0] == 6;
        });
        CheckStateFile(TopicFile, 1, "1-9", [](const std::vector<int32_t>& values) {
            return values[0] >= 1 && values[0] <= int32_t(TrainerTopics.size());
        });
    }

    // The first line when it is one the answer box offers.
    std::optional<std::string> TrainerAnswer(const std::string& path) {
        if (!FilePresent(path)) return std::nullopt;
        std::string line;
        try {
            line = ReadFirstLine(path);
        } catch (const IoError& error) {
            Add(Problem::FileUnreadable, path, {error.Message});
            return std::nullopt;
        }
        if (std::find(Choices.begin(), Choices.end(), line) != Choices.end()) {
            CheckExplanations(path);
            return line;
        }
        constexpr std::size_t Shortened = 24;
        const std::string shown = Escaped(line.substr(0, Shortened)) + (line.size() > Shortened ? "..." : "");
        Add(Problem::TrainerAnswerNotAChoice, path, {Windows1251ToUtf8(shown)});
        return std::nullopt;
    }

    // The explanation lines after the first, read as the program reads them.
    void CheckExplanations(const std::string& path) {
        TExplanations explanations;
        try {
            explanations = ReadExplanations(path);
        } catch (const IoError& error) {
            return Add(Problem::FileUnreadable, path, {error.Message});
        }
        for (const TExplanationProblem& problem : explanations.Problems) {
            const auto add = [&](Problem kind, std::vector<std::string> args = {}) {
                findings_.push_back({kind, Shown(path), std::move(args), problem.Line});
            };
            const std::string detail = Windows1251ToUtf8(Escaped(problem.Detail));
            switch (problem.Fault) {
            case ExplanationFault::Malformed: add(Problem::ExplanationMalformed); break;
            case ExplanationFault::ChoiceOutOfRange: add(Problem::ExplanationChoiceOutOfRange, {detail}); break;
            case ExplanationFault::ChoiceIsTheKey: add(Problem::ExplanationForTheRightChoice, {detail}); break;
            case ExplanationFault::ChoiceTwice: add(Problem::ExplanationChoiceTwice, {detail}); break;
            case ExplanationFault::SectionOutOfRange: add(Problem::ExplanationSectionOutOfRange, {detail}); break;
            case ExplanationFault::NotWindows1251: add(Problem::ExplanationNotWindows1251, {detail}); break;
            case ExplanationFault::LooksLikeUtf8: add(Problem::ExplanationLooksLikeUtf8); break;
            case ExplanationFault::TooLong:
                add(Problem::ExplanationTooLong, {detail, std::to_string(problem.Limit)});
                break;
            }
        }
    }

    void CheckTest() {
        if (!FolderPresent("data\\kontr")) return;
        for (int w = 1; w <= 5; ++w) {
            if (!FolderPresent("data\\kontr\\" + std::to_string(w))) continue;
            for (int t = 1; t <= TaskCount; ++t) {
                CheckPicture(TestItemPath(w, t, ".bmp"));
                CheckTestAnswer(TestItemPath(w, t, ".txt"));
            }
        }
        CheckStateFile(TestVariantFile, 1, "1-5", [](const std::vector<int32_t>& values) {
            return values[0] >= 1 && values[0] <= 5;
        });
    }

    void CheckTestAnswer(const std::string& path) {
        if (!FilePresent(path)) return;
        try {
            const int32_t answer = ReadIntegers(path, 1)[0];
            if (answer < 1 || answer > 4) return Add(Problem::TestAnswerNotAChoice, path, {std::to_string(answer)});
            CheckExplanations(path);
        } catch (const IoError& error) {
            Add(error.Code == 106 ? Problem::TestAnswerNotAnInteger : Problem::FileUnreadable, path, {error.Message});
        }
    }

    // A state file is the program's own: it is fine to be absent, and the
    // program rewrites it before reading it, so an unusual value is only a warning.
    void CheckStateFile(const std::string& path, int count, const char* written,
                        const std::function<bool(const std::vector<int32_t>&)>& usual) {
        if (!FilePresent(path, false)) return;
        try {
            const std::vector<int32_t> values = ReadIntegers(path, count);
            if (usual(values)) return;
            std::string held;
            for (const int32_t value : values) held += (held.empty() ? "" : " ") + std::to_string(value);
            Add(Problem::StateValueUnusual, path, {held, written});
        } catch (const IoError& error) {
            Add(Problem::StateFileMalformed, path, {error.Message});
        }
    }

    std::vector<Finding> findings_;
    std::unordered_multimap<std::size_t, std::string> seen_;  // content hash -> composed path
};

}  // namespace

Severity SeverityOf(Problem problem) {
    switch (problem) {
    case Problem::StateValueUnusual:
    case Problem::VariantsKeyedAlike:
    case Problem::SamePicture:
    case Problem::HintNotWindows1251:
    case Problem::HintByteOrderMark:
    case Problem::HintLooksLikeUtf8:
    case Problem::HintTooLong:
    case Problem::ExplanationMalformed:
    case Problem::ExplanationChoiceOutOfRange:
    case Problem::ExplanationForTheRightChoice:
    case Problem::ExplanationChoiceTwice:
    case Problem::ExplanationSectionOutOfRange:
    case Problem::ExplanationNotWindows1251:
    case Problem::ExplanationLooksLikeUtf8:
    case Problem::ExplanationTooLong:
        return Severity::Warning;
    case Problem::NoDataFolder:
    case Problem::MissingFolder:
    case Problem::MissingFile:
    case Problem::PictureDoesNotLoad:
    case Problem::PictureOfOtherFormat:
    case Problem::NotACursor:
    case Problem::FileUnreadable:
    case Problem::TrainerAnswerNotAChoice:
    case Problem::TestAnswerNotAnInteger:
    case Problem::TestAnswerNotAChoice:
    case Problem::StateFileMalformed:
        return Severity::Error;
    }
    return Severity::Error;
}

std::vector<Finding> CheckDataFolder() { return Checker().Run(); }
