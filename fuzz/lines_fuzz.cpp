// SPDX-License-Identifier: GPL-3.0-or-later
// ReadLines on a file of any bytes: one line per LF of the visible text, plus
// one for text after the last LF; no line holds an LF; joined again with LFs
// they give the visible text without CRs and without its final LF.
#include "exercise/datafiles.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/textlines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PutFile(InputFile, bytes);
    const std::vector<std::string> lines = ReadLines(InputFile);

    std::string_view text = VisibleText(bytes);
    if (text.empty()) {
        Require(lines.empty(), "a file without visible text has no lines");
        return 0;
    }
    if (text.back() == '\n') text.remove_suffix(1);
    Require(lines.size() == static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1,
            "every LF but a final one starts a line");
    Require(std::ranges::none_of(lines, [](const std::string& line) { return line.find('\n') != std::string::npos; }),
            "no line holds an LF");
    Require(Joined(lines) == WithoutCarriageReturns(text), "the lines are the text without CRs");
    return 0;
}
