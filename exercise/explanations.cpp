// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/explanations.h"

#include "exercise/datafiles.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns the lines of an answer file into usable explanations plus a list of the lines refused. The
// parser splits a line at its bars, trims the fields and passes them through a fixed chain of
// checks; the first check that fails records one problem and drops the line. What survives is
// stored as the question's words or as an entry, which the lookup, sentence and line-writing
// functions then work from. Numeric references stay unexpanded in the stored text and are only
// counted there; expansion is a separate step on UTF-8 text. Nothing is kept between calls.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // A non-blank is known to exist here, so the backward search finds one too: " ab " gives first
    // 1 and last 2, hence length 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A numeric reference at the start of text: its character and its length.
struct Reference {
    char32_t Character;
    std::size_t Length;
};

// An empty result tells the caller to treat the byte at this position as an ordinary one. The
// position must not lie beyond the end of text, or compare throws; both callers loop below size().
std::optional<Reference> ReferenceAt(const std::string& text, std::size_t at) {
    if (text.compare(at, 2, "&#") != 0) return std::nullopt;
    std::size_t next = at + 2;
    const bool hex = next < text.size() && (text[next] == 'x' || text[next] == 'X');
    if (hex) ++next;
    char32_t value = 0;
    const std::size_t digitsFrom = next;
    // Seven digits at most keep value within 32 bits, even in hexadecimal (0xFFFFFFF). With an
    // eighth digit the loop stops on a digit instead of the semicolon, so the whole reference is
    // refused.
    for (; next < text.size() && next - digitsFrom < 7; ++next) {
        const char c = text[next];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    const bool named = next > digitsFrom && next < text.size() && text[next] == ';';
    // Zero, the surrogates and numbers past the end of Unicode are refused, so Utf8Of gets only
    // values it can encode.
    const bool character = value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    if (!named || !character) return std::nullopt;
    // The length runs from the ampersand through the semicolon, 6 for "&#960;", so callers can
    // step right past it.
    return Reference{value, next + 1 - at};
}

// The lead byte takes the top bits and each following byte six more. For 960 (0x3C0) the top part
// is 0x0F and the low six bits are 0, giving CF 80.
std::string Utf8Of(char32_t c) {
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
}

// Characters as shown: each numeric reference one, every other byte one.
std::size_t ShownLength(const std::string& ansi) {
    std::size_t length = 0;
    for (std::size_t at = 0; at < ansi.size(); ++length) {
        const auto reference = ReferenceAt(ansi, at);
        at += reference ? reference->Length : 1;
    }
    return length;
}

std::string Hex(unsigned char byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

// A byte Windows-1251 gives no character (0x98), or a control character,
// which no line of text holds.
std::optional<unsigned char> ForeignByte(const std::string& text) {
    for (const char c : text) {
        // Without the cast, a signed char would make Russian letters negative, and they would pass
        // for control characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || byte == 0x98) return byte;
    }
    return std::nullopt;
}

// UTF-8 where Windows-1251 is expected: letters outside ASCII that form valid
// UTF-8 sequences, which Windows-1251 Russian text practically never does.
bool LooksLikeUtf8(const std::string& text) {
    bool multibyte = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // A length of 0 marks a byte that cannot start a sequence: a continuation byte, C0, C1, or
        // F5 and above.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                 : lead >= 0xF0 && lead < 0xF5                  ? 4
                                                                                : 0;
        if (length == 0 || at + length > text.size()) return false;
        for (std::size_t next = at + 1; next < at + length; ++next)
            if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) return false;
        multibyte = multibyte || length > 1;
        at += length;
    }
    // Plain ASCII is valid UTF-8 as well, so it must not count; at least one longer sequence is
    // required.
    return multibyte;
}

// A field that must be one digit in [low, high]; an empty one is allowed where
// allowEmpty says so and gives 0.
std::optional<int> DigitField(const std::string& field, int low, int high, bool allowEmpty) {
    if (field.empty() && allowEmpty) return 0;
    // The size test refuses "04" as well as "12"; the bounds must themselves be single digits for
    // the character comparison to hold.
    if (field.size() != 1 || field[0] < '0' + low || field[0] > '0' + high) return std::nullopt;
    return field[0] - '0';
}

} // namespace

TExplanations ParseExplanations(const std::vector<std::string>& lines) {
    TExplanations found;
    if (lines.empty()) return found;
    const std::string& key = lines.front();
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        // Leaves Limit at 0; the length check below pushes its problem directly because it has a
        // limit to report.
        const auto problem = [&](ExplanationFault fault, std::string detail = {}) {
            found.Problems.push_back({number, fault, std::move(detail)});
        };
        const std::string& line = lines[index];
        if (Trim(line).empty()) continue;

        const auto first = line.find('|');
        // Only the first two bars separate fields, so "2||a|b" keeps "a|b" as its text. When the
        // first bar is missing, second is npos too, and one test covers both cases.
        const auto second = first == std::string::npos ? first : line.find('|', first + 1);
        if (second == std::string::npos) {
            problem(ExplanationFault::Malformed);
            continue;
        }
        const std::string choiceText = Trim(line.substr(0, first));
        const std::string sectionText = Trim(line.substr(first + 1, second - first - 1));
        TExplanation entry{0, 0, Trim(line.substr(second + 1)), number};

        if (entry.Text.empty()) {
            problem(ExplanationFault::Malformed);
            continue;
        }
        const std::optional<int> choice = DigitField(choiceText, 0, 4, false);
        if (!choice) {
            problem(ExplanationFault::ChoiceOutOfRange, choiceText);
            continue;
        }
        entry.Choice = *choice;
        const bool question = entry.Choice == 0;
        if (choiceText == key) {
            problem(ExplanationFault::ChoiceIsTheKey, choiceText);
            continue;
        }
        // Only accepted lines count as given: a line refused for its section or length leaves the
        // choice open to a later one. Non-empty QuestionWords can serve as the marker because
        // empty texts were refused above.
        const bool given = question ? !found.QuestionWords.empty()
                                    : std::any_of(found.Entries.begin(), found.Entries.end(),
                                                  [&](const TExplanation& other) { return other.Choice == entry.Choice; });
        if (given) {
            problem(ExplanationFault::ChoiceTwice, choiceText);
            continue;
        }
        const std::optional<int> section = DigitField(sectionText, 1, 9, true);
        // For the question, 0 can only come from an empty field, since DigitField accepts written
        // digits from 1 up.
        if (!section || (question && *section != 0)) {
            problem(ExplanationFault::SectionOutOfRange, sectionText);
            continue;
        }
        entry.Section = *section;
        // Runs before the UTF-8 check, so UTF-8 text with a capital И (D0 98) is reported here,
        // with detail "98".
        if (const auto byte = ForeignByte(entry.Text)) {
            problem(ExplanationFault::NotWindows1251, Hex(*byte));
            continue;
        }
        if (LooksLikeUtf8(entry.Text)) {
            problem(ExplanationFault::LooksLikeUtf8);
            continue;
        }
        const std::size_t limit = question ? MaxQuestionWordsLength : MaxExplanationLength;
        // Measured in shown characters, not bytes; an explanation of exactly 300 passes and 301 is
        // refused.
        if (const std::size_t length = ShownLength(entry.Text); length > limit) {
            found.Problems.push_back({number, ExplanationFault::TooLong, std::to_string(length), limit});
            continue;
        }
        if (question) found.QuestionWords = std::move(entry.Text);
        else found.Entries.push_back(std::move(entry));
    }
    return found;
}

TExplanations ReadExplanations(const std::string& path) { return ParseExplanations(ReadLines(path)); }

std::string ReadQuestionWords(const std::string& answerFile) {
    try {
        return ReadExplanations(answerFile).QuestionWords;
    } catch (const IoError&) {
        return {};
    }
}

std::string ExplanationLine(const TExplanation& explanation) {
    // Section 0 is written as an empty field, "3||text", because the parser refuses a written "0".
    return std::to_string(explanation.Choice) + "|" +
           (explanation.Section ? std::to_string(explanation.Section) : std::string()) + "|" + explanation.Text;
}

// Compares text, not numbers, so "03" or " 3" finds nothing. "0" finds nothing in parsed
// explanations either, as the question's line is not among the entries.
std::optional<TExplanation> ExplanationFor(const TExplanations& explanations, const std::string& answerText) {
    for (const TExplanation& entry : explanations.Entries)
        if (answerText == std::to_string(entry.Choice)) return entry;
    return std::nullopt;
}

std::string MistakeKind(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const bool mark = c == '.' || c == '!' || c == '?';
        // The blank after the mark keeps decimals whole: in "Got 0.5 here. Reread" the point in
        // 0.5 is passed over and the result is "Got 0.5 here".
        if (mark && (at + 1 == text.size() || text[at + 1] == ' ')) return text.substr(0, at);
    }
    return text;
}

// Makes a single pass and does not rescan its output: "&#38;#960;" becomes "&#960;" and stays so.
std::string ExpandCharacterReferences(const std::string& text) {
    std::string expanded;
    for (std::size_t at = 0; at < text.size();) {
        if (const auto reference = ReferenceAt(text, at)) {
            expanded += Utf8Of(reference->Character);
            at += reference->Length;
        } else {
            expanded += text[at++];
        }
    }
    return expanded;
}
