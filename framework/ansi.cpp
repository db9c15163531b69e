// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/ansi.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#else
#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#endif

namespace {

#ifdef _WIN32
bool IsC1Control(wchar_t c) { return c >= 0x80 && c <= 0x9F; }

std::wstring ToWide(std::string_view text, UINT codePage) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    // A byte that a code page leaves undefined (0x98 in Windows-1251) comes
    // back as the control character of the same number: it stands for no
    // character at all.
    if (codePage != CP_UTF8) std::replace_if(wide.begin(), wide.end(), IsC1Control, L'?');
    return wide;
}

// A character outside the Basic Multilingual Plane is a pair of UTF-16 units,
// each of which would become a character of its own in a code page.
std::wstring OneUnitPerCharacter(const std::wstring& wide) {
    std::wstring single;
    single.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const bool pair = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1]);
        single += pair ? L'?' : wide[i];
        if (pair) ++i;
    }
    return single;
}

// Without best-fit mapping a character with no exact form becomes the default
// character instead of a look-alike; UTF-8 (also when it is the system's ANSI
// code page) allows neither option.
std::string FromWide(const std::wstring& utf16, UINT codePage) {
    if (utf16.empty()) return {};
    const bool exact = codePage != CP_UTF8;
    const std::wstring wide = exact ? OneUnitPerCharacter(utf16) : utf16;
    const DWORD flags = exact ? WC_NO_BEST_FIT_CHARS : 0;
    const char* const defaultChar = exact ? "?" : nullptr;
    const int size = static_cast<int>(wide.size());
    std::string text(
        static_cast<std::size_t>(WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, defaultChar, nullptr)),
        '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), static_cast<int>(text.size()), defaultChar,
                        nullptr);
    return text;
}
#else
// Converts with iconv; each input sequence it cannot take (invalid, cut off,
// or without a form in the target) is skipped and written as '?'.
// skipLength(at, left) gives how many bytes that sequence holds.
template <typename SkipLength>
std::string Convert(std::string_view text, const char* to, const char* from, SkipLength skipLength) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("No text conversion from ") + from + " to " + to);

    std::string result;
    char buffer[1024];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const bool failed = iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1);
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (failed && errno != E2BIG) {
            const std::size_t skip = skipLength(reinterpret_cast<const unsigned char*>(in), inLeft);
            in += skip;
            inLeft -= skip;
            result += '?';
        }
    }
    iconv_close(converter);
    return result;
}

// The length of the UTF-8 sequence at the start of at, by its lead byte and
// as far as its continuation bytes go; a stray byte counts alone.
std::size_t Utf8SequenceLength(const unsigned char* at, std::size_t left) {
    const unsigned char lead = at[0];
    const std::size_t length = lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4 : 1;
    std::size_t taken = 1;
    while (taken < length && taken < left && (at[taken] & 0xC0) == 0x80) ++taken;
    return taken;
}
#endif

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
#ifdef _WIN32
    return FromWide(ToWide(ansi, CP_ACP), CP_UTF8);
#else
    return Windows1251ToUtf8(ansi);
#endif
}

std::string Utf8ToAnsi(std::string_view utf8) {
#ifdef _WIN32
    return FromWide(ToWide(utf8, CP_UTF8), GetACP());
#else
    return Utf8ToWindows1251(utf8);
#endif
}

std::string Windows1251ToUtf8(std::string_view text) {
#ifdef _WIN32
    return FromWide(ToWide(text, 1251), CP_UTF8);
#else
    return Convert(text, "UTF-8", "WINDOWS-1251", [](const unsigned char*, std::size_t) { return std::size_t(1); });
#endif
}

std::string Utf8ToWindows1251(std::string_view utf8) {
#ifdef _WIN32
    return FromWide(ToWide(utf8, CP_UTF8), 1251);
#else
    return Convert(utf8, "WINDOWS-1251", "UTF-8", Utf8SequenceLength);
#endif
}
