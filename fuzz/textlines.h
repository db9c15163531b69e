// The line rule of the text readers, stated on the whole text at once, for the
// line targets to hold the readers to.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// What the readers see of a file: its bytes before the first byte 26.
inline std::string_view VisibleText(std::string_view bytes) { return bytes.substr(0, bytes.find('\x1a')); }

inline std::string WithoutCarriageReturns(std::string_view text) {
    std::string kept(text);
    std::erase(kept, '\r');
    return kept;
}
