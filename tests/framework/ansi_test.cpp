// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/ansi.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

// On Windows ANSI text goes through the system's code page: these tests hold
// on a Russian system, whose code page is Windows-1251 (scripts/windows.sh
// runs them so).
#define SKIP_UNLESS_ANSI_IS_WINDOWS_1251() \
    if (GetACP() != 1251) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1251"
#else
#define SKIP_UNLESS_ANSI_IS_WINDOWS_1251()  // on Linux ANSI is Windows-1251
#endif

namespace {

TEST(Ansi, RussianTextRoundTrips) {
    SKIP_UNLESS_ANSI_IS_WINDOWS_1251();
    const struct {
        std::string utf8;
        std::string ansi;
    } cases[] = {
        {"", ""},
        {"Check your cursor 1-4 ?", "Check your cursor 1-4 ?"},
        {"Ёё", "\xA8\xB8"},
        {"Тригонометрия", "\xD2\xF0\xE8\xE3\xEE\xED\xEE\xEC\xE5\xF2\xF0\xE8\xFF"},
        {"sin x § 2 № 3 «да» – €", "sin x \xA7 2 \xB9 3 \xAB\xE4\xE0\xBB \x96 \x88"},
        {"строка\r\nещё", "\xF1\xF2\xF0\xEE\xEA\xE0\r\n\xE5\xF9\xB8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToWindows1251(c.utf8), c.ansi);
        EXPECT_EQ(Windows1251ToUtf8(c.ansi), c.utf8);
    }
}

TEST(Ansi, WhatHasNoFormBecomesAQuestionMark) {
    SKIP_UNLESS_ANSI_IS_WINDOWS_1251();
    const struct {
        const char* name;
        std::string utf8;
        std::string ansi;
    } cases[] = {
        {"CJK character", "a中b", "a?b"},
        {"accented Latin letter", "café", "caf?"},
        {"emoji", "x😀y", "x?y"},
        {"stray continuation byte", "a\x80z", "a?z"},
        {"lead byte without its continuation", "a\xD0z", "a?z"},
        {"three-byte sequence cut short", "a\xE2\x82z", "a?z"},
        {"cut off at the end", "ё\xD1", "\xB8?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    }
    EXPECT_EQ(AnsiToUtf8("a\x98z"), "a?z");  // the one byte Windows-1251 leaves undefined
}

}  // namespace
