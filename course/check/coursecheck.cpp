#include "course/check/coursecheck.h"

#include "exercise/datafiles.h"
#include "exercise/testrun.h"
#include "exercise/trainer.h"
#include "framework/ansi.h"
#include "framework/cursorfile.h"
#include "framework/picturefile.h"
#include "windows/datafolder.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace {

namespace fs = std::filesystem;

// The trainer's answer box offers these texts; a first line matches only one of them.
const std::array<std::string, 4> Choices = {"1", "2", "3", "4"};

// How a finding names a file: the path this system opens, tidied up.
std::string Shown(const std::string& composedPath) {
    return fs::path(NativePath(composedPath)).lexically_normal().make_preferred().string();
}

std::string FileContent(const std::string& composedPath) {
    std::ifstream in(fs::path(NativePath(composedPath)), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "data\tests" for the part "" of topic 1, "data\tests\5" for "\5\".
std::string TopicFolder(const TTrainerTopic& topic) {
    std::string part = TopicFolderPart(topic.Number);
    if (!part.empty()) part.pop_back();
    return "data\\tests" + part;
}

bool IsJpegName(const std::string& path) { return path.ends_with(".jpg"); }

// The picture format the first bytes of a file show, if any the checker knows.
std::optional<std::string> FormatOfContent(const std::string& bytes) {
    if (bytes.starts_with("BM")) return "BMP";
    if (bytes.starts_with("\xFF\xD8\xFF")) return "JPEG";
    if (bytes.starts_with("\x89PNG")) return "PNG";
    if (bytes.starts_with("GIF8")) return "GIF";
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

bool IsUtf8WithLetters(const std::string& bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

std::string Hex(unsigned char byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

class Checker {
public:
    std::vector<Finding> Run() {
        if (!fs::is_directory(NativePath("data"))) {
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
        try {
            LoadPictureFile(path);
        } catch (const PictureError& error) {
            const std::optional<std::string> found = FormatOfContent(FileContent(path));
            const std::string expected = jpeg ? "JPEG" : "BMP";
            if (found && *found != expected)
                Add(Problem::PictureOfOtherFormat, path, {*found, expected});
            else
                Add(Problem::PictureDoesNotLoad, path, {error.Message});
            return;
        }
        NoteContent(path);
    }

    // A picture file whose bytes an earlier one has already shown.
    void NoteContent(const std::string& path) {
        std::string content = FileContent(path);
        const std::size_t hash = std::hash<std::string>{}(content);
        const auto [first, last] = seen_.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (FileContent(it->second) == content) {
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
        const std::string bytes = FileContent(path);
        if (bytes.starts_with("\xEF\xBB\xBF")) return Add(Problem::HintByteOrderMark, path);
        if (IsUtf8WithLetters(bytes)) return Add(Problem::HintLooksLikeUtf8, path);
        for (std::size_t at = 0; at < bytes.size(); ++at) {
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
        if (std::find(Choices.begin(), Choices.end(), line) != Choices.end()) return line;
        constexpr std::size_t Shortened = 24;
        const std::string shown = line.size() > Shortened ? line.substr(0, Shortened) + "..." : line;
        Add(Problem::TrainerAnswerNotAChoice, path, {Windows1251ToUtf8(shown)});
        return std::nullopt;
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
            if (answer < 1 || answer > 4) Add(Problem::TestAnswerNotAChoice, path, {std::to_string(answer)});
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
