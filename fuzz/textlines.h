// SPDX-License-Identifier: GPL-3.0-or-later
// The line rule of the text readers, stated on the whole text at once, for the
// line targets to hold the readers to.
#pragma once

#include "exercise/datafiles.h"

#include <algorithm>
#include <string>
#include <string_view>

// What the readers see of a file: its bytes before the first byte 26, within
// the first MaxTextFileBytes.
inline std::string_view VisibleText(std::string_view bytes) {
    bytes = bytes.substr(0, MaxTextFileBytes);
    return bytes.substr(0, bytes.find('\x1a'));
}

inline std::string WithoutCarriageReturns(std::string_view text) {
    std::string kept(text);
    std::erase(kept, '\r');
    return kept;
}

// The first line the readers give: the visible text up to its first LF, without CRs.
inline std::string FirstLine(std::string_view bytes) {
    const std::string_view text = VisibleText(bytes);
    return WithoutCarriageReturns(text.substr(0, text.find('\n')));
}
