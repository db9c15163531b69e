// SPDX-License-Identifier: GPL-3.0-or-later
// The system's language and whether there is a display, both read from the
// environment: each case sets the variables for itself and puts them back after.
#include "commandline/display.h"
#include "commandline/systemlanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Unset when value is null (on Windows an empty value unsets it too).
void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    value ? setenv(name, value, 1) : unsetenv(name);
#endif
}

std::string Shown(const char* value) {
    return value ? std::string("\"") + value + "\"" : "-";
}

// The variables of Names as a test sets them, put back as they were after it.
class EnvironmentVariables : public ::testing::Test {
protected:
    explicit EnvironmentVariables(std::vector<const char*> names) : names_(std::move(names)) {}

    void SetUp() override {
        for (const char* name : names_) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) SetVariable(name, value ? value->c_str() : nullptr);
    }
    // values in the order of the names given to the constructor.
    void Set(const std::vector<const char*>& values) {
        for (size_t i = 0; i < names_.size(); ++i) SetVariable(names_[i], values[i]);
    }

private:
    std::vector<const char*> names_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

#ifdef _WIN32
TEST(LanguageVariables, RussianWhenTheFirstSetVariableSaysRu) {
    GTEST_SKIP() << "Linux's language variables; on Windows the user's interface language decides";
}
#else
class LanguageVariables : public EnvironmentVariables {
protected:
    LanguageVariables() : EnvironmentVariables({"LC_ALL", "LC_MESSAGES", "LANG"}) {}
};

TEST_F(LanguageVariables, RussianWhenTheFirstSetVariableSaysRu) {
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "ru_RU.UTF-8", Language::Russian},
        {nullptr, nullptr, "ru", Language::Russian},
        {nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, "C", Language::English},
        {nullptr, "ru_RU.CP1251", "en_US.UTF-8", Language::Russian},
        {nullptr, "C", "ru_RU.UTF-8", Language::English},
        {"en_GB.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", Language::English},
        {"ru_UA.UTF-8", nullptr, "en_US.UTF-8", Language::Russian},
        {"", "", "ru_RU.UTF-8", Language::Russian},
        {nullptr, nullptr, "rw_RW", Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.all) + " " + Shown(c.messages) + " " + Shown(c.lang));
        Set({c.all, c.messages, c.lang});
        EXPECT_EQ(SystemLanguage(), c.expected);
        EXPECT_STREQ(InSystemLanguage("English", "Русский"), c.expected == Language::Russian ? "Русский" : "English");
    }
}
#endif

class DisplayVariables : public EnvironmentVariables {
protected:
    DisplayVariables() : EnvironmentVariables({"QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "DISPLAY", "WAYLAND_DISPLAY"}) {}
};

// Qt would abort exactly when every platform it tries lacks its display.
TEST_F(DisplayVariables, MissingWhenNoPlatformToTryHasItsDisplay) {
    const struct {
        const char* platform;  // QT_QPA_PLATFORM
        const char* session;   // XDG_SESSION_TYPE
        const char* display;
        const char* waylandDisplay;
        bool missing;
    } cases[] = {
        // Qt's own choice: xcb, after wayland in a Wayland session.
        {nullptr, nullptr, nullptr, nullptr, true},
        {nullptr, nullptr, ":0", nullptr, false},
        {nullptr, "x11", ":0", nullptr, false},
        {nullptr, nullptr, "", nullptr, true},
        {"", nullptr, ":0", nullptr, false},
        {nullptr, nullptr, nullptr, "wayland-0", true},  // X11 is all Qt tries outside a Wayland session
        {nullptr, "wayland", nullptr, "wayland-0", false},
        {nullptr, "wayland", ":0", nullptr, false},  // no Wayland plugin or no compositor: X11 after it
        {nullptr, "wayland", nullptr, nullptr, true},
        // The platforms named, each with its options.
        {"offscreen", nullptr, nullptr, nullptr, false},
        {"offscreen:configfile=/tmp/screen.json", nullptr, nullptr, nullptr, false},
        {"minimal", nullptr, nullptr, nullptr, false},
        {"eglfs", nullptr, nullptr, nullptr, false},  // not judged: Qt finds out
        {"xcb", nullptr, nullptr, nullptr, true},
        {"xcb", "wayland", nullptr, "wayland-0", true},
        {"xcb", nullptr, ":1", nullptr, false},
        {"wayland", nullptr, nullptr, "wayland-0", false},
        {"wayland-egl", nullptr, ":0", nullptr, true},
        {"wayland;xcb", nullptr, ":0", nullptr, false},
        {"wayland;xcb", nullptr, nullptr, nullptr, true},
        {"xcb;offscreen", nullptr, nullptr, nullptr, false},
        {"xcb;", nullptr, nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.platform) + " " + Shown(c.session) + " " + Shown(c.display) + " " + Shown(c.waylandDisplay));
        Set({c.platform, c.session, c.display, c.waylandDisplay});
        const bool qtChooses = !c.platform || !*c.platform;
#ifdef _WIN32
        if (qtChooses) {  // the Windows platform, which needs no variable
            EXPECT_FALSE(DisplayMissing());
            continue;
        }
#endif
        (void)qtChooses;
        EXPECT_EQ(DisplayMissing(), c.missing);
    }
}

}  // namespace
