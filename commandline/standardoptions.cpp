// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/standardoptions.h"

#include <cstdio>
#include <string_view>

// Scans the arguments left to right after argv[0] and passes over those it does not know. Callers
// must test whether the optional holds a value, since the status inside is 0.
std::optional<int> AnswerStandardOption(int argc, char** argv, const char* command, const std::string& usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::printf("%s\n", usage.c_str());
            return 0;
        }
        if (argument == "--version") {
            std::printf("%s (Velmora) %s\n", command, VELMORA_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}
