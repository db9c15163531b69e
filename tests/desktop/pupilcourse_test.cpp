// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's copy of the demo course: where it lives, when it is made,
// kept or replaced, and that a copy which fails leaves nothing behind.
#include "desktop/launcher/pupilcourse.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

#include <optional>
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

class PupilCopy : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        installed = fs::absolute("installed");
        copy = fs::absolute("home/.local/share/velmora/demo");
    }

    fs::path installed;
    fs::path copy;

    // An installed course of a few files; hint tells one edition's content apart.
    void Install(const std::string& edition, const std::string& hint) {
        fs::remove_all(installed);
        Put("installed/data/text/text.txt", hint);
        Put("installed/data/tests/11.txt", "1");
        Put("installed/data/tests/5/124.bmp", "BM");
        Put("installed/data/kontr/3/5.txt", "2");
        if (!edition.empty()) Put("installed/edition", edition + "\n");
    }

    // A copy as an earlier start left it.
    void MakeCopy(const std::string& edition, const std::string& hint) {
        Install(edition, hint);
        ASSERT_EQ(ProvidePupilCopy(installed, copy), CopyOutcome::Made);
    }

    std::string Hint() const { return Get((copy / "data/text/text.txt").string()); }

    // What lies beside the copy: nothing but the copy itself, no temporary folder.
    std::vector<std::string> BesideCopy() const {
        std::vector<std::string> names;
        if (fs::exists(copy.parent_path()))
            for (const fs::directory_entry& entry : fs::directory_iterator(copy.parent_path()))
                names.push_back(entry.path().filename().string());
        return names;
    }

    static void SetWritable(const fs::path& root, bool writable) {
        const auto options = writable ? fs::perm_options::add : fs::perm_options::remove;
        const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
            fs::permissions(entry.path(), write, options);
        fs::permissions(root, write, options);
    }
};

TEST_F(PupilCopy, FirstStartCopiesTheWholeCourseForThePupilToWrite) {
    Install("edition 1", "hint 1");
    SetWritable(installed, false);  // as a system folder is to a pupil
    const CopyOutcome outcome = ProvidePupilCopy(installed, copy);
    SetWritable(installed, true);

    EXPECT_EQ(outcome, CopyOutcome::Made);
    std::vector<fs::path> copied;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(copy)) {
        const fs::path relative = fs::relative(entry.path(), copy);
        copied.push_back(relative);
        EXPECT_NE(fs::status(entry.path()).permissions() & fs::perms::owner_write, fs::perms::none) << relative;
        if (entry.is_regular_file()) {
            EXPECT_EQ(Get(entry.path().string()), Get((installed / relative).string()));
        }
    }
    std::vector<fs::path> original;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(installed))
        original.push_back(fs::relative(entry.path(), installed));
    std::sort(copied.begin(), copied.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(copied, original);
    EXPECT_EQ(BesideCopy(), std::vector<std::string>{"demo"});
}

// A later start finds a copy: it is replaced only when the installed course
// has a new edition and the copy holds none of the program's state files.
struct ExistingCase {
    const char* name;
    std::string copyEdition;       // empty: no edition file
    std::string installedEdition;  // empty: no edition file
    const char* stateFile;         // written into the copy before the start, or null
    CopyOutcome expected;
};

TEST_F(PupilCopy, ExistingCopyIsKeptUnlessUnusedAndOfAnOlderEdition) {
    const ExistingCase cases[] = {
        {"same edition", "edition 1", "edition 1", nullptr, CopyOutcome::Kept},
        {"new edition, unused copy", "edition 1", "edition 2", nullptr, CopyOutcome::Refreshed},
        {"new edition, trainer position written", "edition 1", "edition 2", "data/tests/1.Ovipr",
         CopyOutcome::KeptProgress},
        {"new edition, series length written", "edition 1", "edition 2", "data/tests/k.Ovipr",
         CopyOutcome::KeptProgress},
        {"new edition, topic written", "edition 1", "edition 2", "data/tests/n.Ovipr", CopyOutcome::KeptProgress},
        {"new edition, test variant written", "edition 1", "edition 2", "data/kontr/n.OviKontr",
         CopyOutcome::KeptProgress},
        {"new edition, state file in other letter case", "edition 1", "edition 2", "data/tests/K.OVIPR",
         CopyOutcome::KeptProgress},
        {"copy without edition", "", "edition 2", nullptr, CopyOutcome::Kept},
        {"installed course without edition", "edition 1", "", nullptr, CopyOutcome::Kept},
    };
    for (const ExistingCase& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all("home");
        MakeCopy(test.copyEdition, "old hint");
        if (test.stateFile) Put((copy / test.stateFile).string(), "1 1");
        Put((copy / "data/text/pupil.txt").string(), "the pupil's own file");
        Install(test.installedEdition, "new hint");

        EXPECT_EQ(ProvidePupilCopy(installed, copy), test.expected);
        const bool refreshed = test.expected == CopyOutcome::Refreshed;
        EXPECT_EQ(Hint(), refreshed ? "new hint" : "old hint");
        EXPECT_EQ(fs::exists(copy / "data/text/pupil.txt"), !refreshed);
        EXPECT_EQ(BesideCopy(), std::vector<std::string>{"demo"});
    }
}

// A file the copy cannot take (here a link to nothing, as a damaged
// installation might hold) stops the copy part way: nothing half-copied stays,
// and a copy that was there is left as it was.
TEST_F(PupilCopy, CopyThatFailsPartWayLeavesNothingBehind) {
    for (const bool earlierCopy : {false, true}) {
        SCOPED_TRACE(earlierCopy ? "replacing an unused copy" : "first start");
        fs::remove_all("home");
        if (earlierCopy) MakeCopy("edition 1", "old hint");
        Install("edition 2", "new hint");
        fs::create_symlink(fs::absolute("nowhere"), installed / "data/tests/zz.txt");

        try {
            ProvidePupilCopy(installed, copy);
            ADD_FAILURE() << "no CourseCopyError";
        } catch (const CourseCopyError& error) {
            EXPECT_EQ(error.Path, installed / "data/tests/zz.txt");
            EXPECT_NE(std::string(error.what()).find(error.Code.message()), std::string::npos);
        }
        EXPECT_EQ(BesideCopy(), earlierCopy ? std::vector<std::string>{"demo"} : std::vector<std::string>{});
        if (earlierCopy) {
            EXPECT_EQ(Hint(), "old hint");
        }
    }
}

// A copy that cannot start: the error names what is missing, and nothing is
// made in the pupil's home.
TEST_F(PupilCopy, CopyThatCannotStartNamesWhatIsMissing) {
    struct Case {
        const char* name;
        bool installedCourse;
        bool homeIsAFile;
        bool namesInstalledCourse;  // else the folder the copy goes into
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
            ProvidePupilCopy(installed, copy);
            ADD_FAILURE() << "no CourseCopyError";
        } catch (const CourseCopyError& error) {
            EXPECT_EQ(error.Path, test.namesInstalledCourse ? installed : copy.parent_path());
            EXPECT_EQ(error.Code, std::make_error_code(test.code));
        }
        EXPECT_FALSE(fs::is_directory("home"));
    }
}

TEST_F(PupilCopy, DataFolderIsFoundWhateverItsLetterCase) {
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
