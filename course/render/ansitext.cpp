/*
 * Converts UTF-8 to Windows-1251 through the Windows API or, elsewhere, through iconv; both
 * versions refuse approximate conversions and report text they cannot convert by the same
 * exception.
 */
#include "course/render/ansitext.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

#include <vector>

namespace {

[[noreturn]] void Unconvertible(const std::string& text) {
    throw std::runtime_error("not representable in Windows-1251: \"" + text + "\"");
}

}  // namespace

#ifdef _WIN32

std::string Utf8ToWindows1251(const std::string& text) {
    // MultiByteToWideChar returns 0 for an empty text too, which would be taken for a failure
    // below.
    if (text.empty()) return {};
    const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    if (wide == 0) Unconvertible(text);
    std::wstring utf16(wide, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf16.data(), wide);
    BOOL lost = FALSE;
    // This call only measures. Without WC_NO_BEST_FIT_CHARS a lacking character could turn into a
    // similar one and leave the lost flag unset.
    const int size = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, utf16.data(), wide, nullptr, 0, nullptr, &lost);
    std::string ansi(size, '\0');
    WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, utf16.data(), wide, ansi.data(), size, nullptr, &lost);
    if (lost) Unconvertible(text);
    return ansi;
}

#else

std::string Utf8ToWindows1251(const std::string& text) {
    const iconv_t converter = iconv_open("WINDOWS-1251", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no Windows-1251 converter");
    // iconv takes a pointer to non-const input, hence the copy.
    std::string input = text;
    std::vector<char> output(text.size() + 1);  // never longer than the UTF-8 text
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    // Closed before the result is checked, so that the exception does not leak the converter.
    iconv_close(converter);
    if (result == static_cast<size_t>(-1) || result > 0) Unconvertible(text);  // > 0: an approximate conversion
    // iconv has moved out to just past the last byte written, which marks the end of the result.
    return std::string(output.data(), out);
}

#endif
