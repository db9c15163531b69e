// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's folder of the demo course: where it lives, that it holds the
// state files and links to the installed course through which the program
// finds its files, how a later start brings it up to date without touching
// the state files or the folder itself, and how a start cut off, two starts
// at once and links in the installed course are dealt with.
#include "desktop/launcher/pupilcourse.h"
#include "exercise/datafiles.h"
#include "exercise/testrun.h"
#include "exercise/trainer.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct FolderCase {
    const char* xdgDataHome;
    const char* home;
    std::optional<fs::path> expected;
};

TEST(PupilCourseFolder, FollowsXdgDataHomeThenHome) {
    const FolderCase cases[] = {
        {"/data", "/home/pupil", fs::path("/data/velmora/demo")},
        {nullptr, "/home/pupil", fs::path("/home/pupil/.local/share/velmora/demo")},
        {"", "/home/pupil", fs::path("/home/pupil/.local/share/velmora/demo")},
        {"relative/data", "/home/pupil", fs::path("/home/pupil/.local/share/velmora/demo")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
        {"relative", "relative", std::nullopt},
    };
    for (const FolderCase& test : cases) {
        SCOPED_TRACE(std::string(test.xdgDataHome ? test.xdgDataHome : "(unset)") + " " +
                     (test.home ? test.home : "(unset)"));
        EXPECT_EQ(PupilCourseFolder(test.xdgDataHome, test.home), test.expected);
    }
}

// The state files as the program writes them, and what each holds here.
const std::vector<std::pair<std::string, std::string>> StateFileContents = {
    {"data/tests/1.Ovipr", "3 2"},
    {"data/tests/k.Ovipr", "6"},
    {"data/tests/n.Ovipr", "7"},
    {"data/kontr/n.OviKontr", "4"},
};

class PupilFolder : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        installed = fs::absolute("installed");
        folder = fs::absolute("home/.local/share/velmora/demo");
    }

    fs::path installed;
    fs::path folder;

    // An installed course of a few files; hint tells one edition's content
    // apart, and extra names a file only this edition has.
    void Install(const std::string& edition, const std::string& hint, const std::string& extra = "") {
        fs::remove_all(installed);
        Put("installed/data/text/text.txt", hint);
        Put("installed/data/tests/11.txt", hint);
        Put("installed/data/tests/5/124.bmp", "BM");
        Put("installed/data/kontr/3/5.txt", "2");
        Put("installed/data/pict/fon.jpg", "JPEG");
        if (!extra.empty()) Put("installed/data/tests/" + extra, "extra");
        if (!edition.empty()) Put("installed/edition", edition + "\n");
    }

    void WriteStateFiles() const {
        for (const auto& [file, bytes] : StateFileContents) Put((folder / file).string(), bytes);
    }

    // That each state file is a real file holding what WriteStateFiles wrote.
    void ExpectStateFilesKept() const {
        for (const auto& [file, bytes] : StateFileContents) {
            SCOPED_TRACE(file);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / file)));
            EXPECT_EQ(Get((folder / file).string()), bytes);
        }
    }

    // That the folder is what the launcher makes: real folders data,
    // data/tests and data/kontr; every other entry a link to the installed one.
    void ExpectLinkedLayout() const {
        for (const char* real : {"", "data", "data/tests", "data/kontr"}) {
            SCOPED_TRACE(real);
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder / real)));
            for (const fs::directory_entry& entry : fs::directory_iterator(installed / real)) {
                const fs::path relative = entry.path().lexically_relative(installed);
                if (relative == "data" || relative == "data/tests" || relative == "data/kontr") continue;
                SCOPED_TRACE(relative.string());
                ASSERT_TRUE(fs::is_symlink(folder / relative));
                EXPECT_EQ(fs::read_symlink(folder / relative), installed / relative);
            }
        }
    }

public:
    // The folders as a later start may find them; each ends with the
    // installed course of "edition 2", "new hint".
    void MakeLinked() {
        Install("edition 2", "new hint");
        ASSERT_EQ(ProvidePupilFolder(installed, folder), FolderOutcome::Made);
    }
    void MakeLinkedOfOlderEdition() {
        Install("edition 1", "old hint", "old.txt");
        ASSERT_EQ(ProvidePupilFolder(installed, folder), FolderOutcome::Made);
        Install("edition 2", "new hint", "new.txt");
    }
    void MakeFullCopy() {  // every file copied, as the launcher once did
        Install("edition 1", "old hint", "old.txt");
        fs::create_directories(folder.parent_path());
        fs::copy(installed, folder, fs::copy_options::recursive);
        Install("edition 2", "new hint", "new.txt");
    }
    void MakeHalfUpdated() {  // some entries done, some not, the new entry of one half made
        MakeLinkedOfOlderEdition();
        fs::remove(folder / "data/tests/11.txt");
        fs::create_symlink(installed / "data/tests/new.txt", folder / "data/tests/.velmora-new");
        fs::create_directories(folder / "data/.velmora-new/old");
        fs::create_symlink(installed / "data/tests/new.txt", folder / "data/tests/new.txt");
    }

protected:
    static std::uintmax_t Inode(const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    std::string Hint() const { return Get((folder / "data/text/text.txt").string()); }

    // What lies beside the folder: only the folder and its lock, no temporary folder.
    std::vector<std::string> BesideFolder() const {
        std::vector<std::string> names;
        if (fs::exists(folder.parent_path()))
            for (const fs::directory_entry& entry : fs::directory_iterator(folder.parent_path()))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    const std::vector<std::string> FolderAndLock{"demo", "demo.lock"};

    // The bytes of the folder's files and links (not followed): no file was copied.
    std::uintmax_t OwnBytes() const {
        std::uintmax_t bytes = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_directory() && !entry.is_symlink()) continue;
            struct stat info {};
            lstat(entry.path().c_str(), &info);
            bytes += static_cast<std::uintmax_t>(info.st_size);
        }
        return bytes;
    }

    static void SetWritable(const fs::path& root, bool writable) {
        const auto options = writable ? fs::perm_options::add : fs::perm_options::remove;
        const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
            if (!entry.is_symlink()) fs::permissions(entry.path(), write, options);
        fs::permissions(root, write, options);
    }
};

// The program, run in the pupil's folder, reads the installed course through
// the links, whatever the letter case it asks in, and writes its state files
// there as real files, never into the installed course.
TEST_F(PupilFolder, FirstStartLinksTheCourseAndTheProgramWritesOnlyStateFiles) {
    Install("edition 1", "hint 1");
    SetWritable(installed, false);  // as a system folder is to a pupil
    const FolderOutcome outcome = ProvidePupilFolder(installed, folder);
    EXPECT_EQ(outcome, FolderOutcome::Made);
    ExpectLinkedLayout();
    EXPECT_EQ(BesideFolder(), FolderAndLock);
    EXPECT_LT(OwnBytes(), 4096u);  // links and folders only: no file was copied

    fs::current_path(folder);
    EXPECT_EQ(ReadFirstLine("data\\TEXT\\Text.TXT"), "hint 1");
    EXPECT_EQ(ReadFirstLine("DATA\\Tests\\5\\124.BMP"), "BM");
    EXPECT_EQ(NativePath("data\\Tests\\11.TXT"), "data/tests/11.txt");
    StartSeries(7);
    ChooseTestVariant(2);
    for (const char* file : {"data/tests/1.Ovipr", "data/tests/k.Ovipr", "data/tests/n.Ovipr", "data/kontr/n.OviKontr"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / file))) << file;
    EXPECT_EQ(ReadFirstLine(TopicFile), "7");
    fs::current_path(folder.parent_path());
    SetWritable(installed, true);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(installed))
        EXPECT_NE(entry.path().extension().string().substr(0, 4), ".Ovi") << entry.path();
}

// A later start finds a folder. Whatever it was (of this edition, of an
// older one, a full copy an earlier launcher made, one a start cut off
// half-way while updating) the state files stay byte for byte, the folder
// stays the same folder (the program may be running in it), and it ends
// linked to the installed edition.
TEST_F(PupilFolder, LaterStartBringsTheFolderUpToDateAndKeepsStateFiles) {
    struct Case {
        const char* name;
        void (PupilFolder::*make)();  // the folder as the later start finds it
        FolderOutcome expected;
    };
    const Case cases[] = {
        {"same edition", &PupilFolder::MakeLinked, FolderOutcome::Kept},
        {"new edition", &PupilFolder::MakeLinkedOfOlderEdition, FolderOutcome::Updated},
        {"full copy of an earlier launcher", &PupilFolder::MakeFullCopy, FolderOutcome::Updated},
        {"update cut off half-way", &PupilFolder::MakeHalfUpdated, FolderOutcome::Updated},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all("home");
        (this->*test.make)();
        WriteStateFiles();
        const std::uintmax_t inode = Inode(folder);

        EXPECT_EQ(ProvidePupilFolder(installed, folder), test.expected);
        ExpectStateFilesKept();
        ExpectLinkedLayout();
        EXPECT_EQ(Hint(), "new hint");
        EXPECT_EQ(Inode(folder), inode);
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "data/tests/old.txt")));  // gone from the course
        EXPECT_EQ(BesideFolder(), FolderAndLock);
        EXPECT_LT(OwnBytes(), 4096u);
        EXPECT_EQ(ProvidePupilFolder(installed, folder), FolderOutcome::Kept);
    }
}

// A start cut off while building a new folder leaves a hidden sibling, half
// made; the next start removes it (read-only parts too) and builds afresh.
TEST_F(PupilFolder, LeftoversOfAStartCutOffAreRemoved) {
    Install("edition 1", "new hint");
    Put((folder.parent_path() / ".demo-a1b2c3/data/tests/2/1.txt").string(), "half");
    fs::create_symlink(installed / "data/text", folder.parent_path() / ".demo-a1b2c3/data/text");
    fs::create_directories(folder.parent_path() / ".demo-XyZ123");
    fs::permissions(folder.parent_path() / ".demo-a1b2c3/data/tests/2", fs::perms::owner_read | fs::perms::owner_exec);
    Put((folder.parent_path() / "other.txt").string(), "not the launcher's");

    EXPECT_EQ(ProvidePupilFolder(installed, folder), FolderOutcome::Made);
    ExpectLinkedLayout();
    EXPECT_EQ(BesideFolder(), (std::vector<std::string>{"demo", "demo.lock", "other.txt"}));
}

// Two starts at once: one makes the folder, the other waits for it and finds
// it ready; neither fails and no temporary folder stays.
TEST_F(PupilFolder, TwoStartsAtOnceMakeOneFolder) {
    Install("edition 1", "hint");
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all("home");
        std::vector<FolderOutcome> outcomes(2);
        std::vector<std::string> failures(2);
        {
            std::vector<std::jthread> starts;
            for (int start = 0; start < 2; ++start)
                starts.emplace_back([&, start] {
                    try {
                        outcomes[start] = ProvidePupilFolder(installed, folder);
                    } catch (const std::exception& error) {
                        failures[start] = error.what();
                    }
                });
        }
        EXPECT_EQ(failures, std::vector<std::string>(2));
        std::sort(outcomes.begin(), outcomes.end());
        EXPECT_EQ(outcomes, (std::vector<FolderOutcome>{FolderOutcome::Made, FolderOutcome::Kept}));
        ExpectLinkedLayout();
        EXPECT_EQ(BesideFolder(), FolderAndLock);
    }
}

// Entries of the installed course that are links themselves: a link that
// leads somewhere is reached through (the pupil's link names the installed
// entry), a folder on the way to the state files that is a link is made a
// real folder of links; a link to nothing is refused by name, and nothing is
// made of the pupil's folder.
TEST_F(PupilFolder, LinksInTheInstalledCourseAreFollowedOrRefused) {
    Install("edition 1", "hint");
    Put("elsewhere/pict/fon2.jpg", "JPEG2");
    Put("elsewhere/kontr/1/1.txt", "task");
    Put("elsewhere/readme.txt", "text");
    fs::create_symlink(fs::absolute("elsewhere/readme.txt"), installed / "data/text/readme.txt");
    fs::create_symlink(fs::absolute("elsewhere/pict"), installed / "data/pict2");
    fs::remove_all(installed / "data/kontr");
    fs::create_symlink(fs::absolute("elsewhere/kontr"), installed / "data/kontr");

    EXPECT_EQ(ProvidePupilFolder(installed, folder), FolderOutcome::Made);
    ExpectLinkedLayout();
    EXPECT_EQ(Get((folder / "data/text/readme.txt").string()), "text");
    EXPECT_EQ(Get((folder / "data/pict2/fon2.jpg").string()), "JPEG2");
    EXPECT_EQ(Get((folder / "data/kontr/1/1.txt").string()), "task");

    struct Case {
        const char* name;
        const char* dangling;  // a link in the installed course to nothing
    };
    const Case cases[] = {
        {"dangling file in a linked folder's place", "data/text2"},
        {"dangling entry beside the state files", "data/tests/12.txt"},
        {"dangling folder on the way to the state files", "data/kontr"},
    };
    for (const bool existing : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (existing ? ", existing folder" : ", first start"));
            Install("edition 1", "hint");
            fs::remove_all("home");
            if (existing) ProvidePupilFolder(installed, folder);
            Install("edition 2", "hint");
            fs::remove_all(installed / test.dangling);
            fs::create_symlink(fs::absolute("nowhere"), installed / test.dangling);
            try {
                ProvidePupilFolder(installed, folder);
                ADD_FAILURE() << "no CourseCopyError";
            } catch (const CourseCopyError& error) {
                EXPECT_EQ(error.Path, installed / test.dangling);
                EXPECT_EQ(error.Code, std::make_error_code(std::errc::no_such_file_or_directory));
            }
            EXPECT_EQ(BesideFolder(), existing ? FolderAndLock : std::vector<std::string>{"demo.lock"});
        }
    }
}

// A folder that cannot be made: the error names what is missing, and nothing
// is made in the pupil's home.
TEST_F(PupilFolder, FolderThatCannotBeMadeNamesWhatIsMissing) {
    struct Case {
        const char* name;
        bool installedCourse;
        bool homeIsAFile;
        bool namesInstalledCourse;  // else the folder the pupil's folder goes into
        std::errc code;
    };
    const Case cases[] = {
        {"a file where the home folder should be", true, true, false, std::errc::not_a_directory},
        {"no installed course", false, false, true, std::errc::no_such_file_or_directory},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all("home");
        fs::remove_all(installed);
        if (test.installedCourse) Install("edition 1", "hint");
        if (test.homeIsAFile) Put("home", "not a folder");
        try {
            ProvidePupilFolder(installed, folder);
            ADD_FAILURE() << "no CourseCopyError";
        } catch (const CourseCopyError& error) {
            EXPECT_EQ(error.Path, test.namesInstalledCourse ? installed : folder.parent_path());
            EXPECT_EQ(error.Code, std::make_error_code(test.code));
        }
        EXPECT_FALSE(fs::is_directory("home"));
    }
}

TEST_F(PupilFolder, DataFolderIsFoundWhateverItsLetterCase) {
    Put("upper/Data/text/text.txt", "hint");
    Put("lower/data/text/text.txt", "hint");
    Put("file/data", "not a folder");
    fs::create_directories("empty");
    EXPECT_TRUE(HoldsDataFolder(fs::absolute("upper")));
    EXPECT_TRUE(HoldsDataFolder(fs::absolute("lower")));
    EXPECT_FALSE(HoldsDataFolder(fs::absolute("file")));
    EXPECT_FALSE(HoldsDataFolder(fs::absolute("empty")));
}

}  // namespace
