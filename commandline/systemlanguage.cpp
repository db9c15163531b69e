// SPDX-License-Identifier: GPL-3.0-or-later
// The language the program and its commands speak: the system's, when it is Russian.
#include "commandline/systemlanguage.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

Language SystemLanguage() {
#ifdef _WIN32
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian : Language::English;
#else
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::string_view(value).substr(0, 2) == "ru" ? Language::Russian : Language::English;
    }
    return Language::English;
#endif
}

const char* InSystemLanguage(const char* english, const char* russian) {
    return SystemLanguage() == Language::Russian ? russian : english;
}
