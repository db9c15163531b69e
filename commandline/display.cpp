// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/display.h"

#include "commandline/systemlanguage.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Gives an empty string for an unset variable, so callers treat unset and empty alike and no
// std::string is built from a null pointer.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An empty result means there is nothing to check, which DisplayMissing takes as a display being
// there. A setting with no names in it, such as ";", gives one too.
std::vector<std::string> PlatformsToTry() {
    std::string listed = Variable("QT_QPA_PLATFORM");
    if (listed.empty()) {
#if defined(_WIN32) || defined(__APPLE__)
        return {};  // the system's own platform, always there
#else
        listed = Variable("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
#endif
    }
    std::vector<std::string> platforms;
    for (std::string_view rest = listed; !rest.empty();) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        // For "wayland:opt;xcb" the first pass drops 12 characters, the entry and its ";". The
        // last entry has no ";" after it: size + 1 is 4 with 3 left, and removing more than is
        // left would be undefined, hence the min.
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        const std::string_view name = entry.substr(0, entry.find(':'));  // before the platform's options
        if (!name.empty()) platforms.emplace_back(name);
    }
    return platforms;
}

bool CanShow(std::string_view platform) {
    if (platform == "xcb") return !Variable("DISPLAY").empty();
    // The prefix also covers longer names such as "wayland-egl".
    if (platform.starts_with("wayland")) return !Variable("WAYLAND_DISPLAY").empty();
    return true;
}

}  // namespace

bool DisplayMissing() {
    const std::vector<std::string> platforms = PlatformsToTry();
    // Without this an empty list would fall through the loop and count as a missing display.
    if (platforms.empty()) return false;
    for (const std::string& platform : platforms)
        if (CanShow(platform)) return false;
    return true;
}

std::string NoDisplayMessage(const std::string& program) {
    return program + InSystemLanguage(
                         ": no display found; the program needs a graphical session to show its windows "
                         "(the variable DISPLAY or WAYLAND_DISPLAY names its display)",
                         ": не найден дисплей; программе нужен графический сеанс, чтобы показать свои окна "
                         "(его дисплей называет переменная DISPLAY или WAYLAND_DISPLAY)");
}
