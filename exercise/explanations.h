// SPDX-License-Identifier: GPL-3.0-or-later
// Explanations of wrong choices, kept in a trainer answer file after its first
// line. The first line alone decides what is right; each further line may tell
// the pupil, for one wrong choice, what mistake leads to it and which section
// of the study guide to reread:
//
//     3|4|Вы разделили обе части на cos x и потеряли корни cos x = 0.
//
// is choice 3, section 4 (the guide's sections are the nine trainer topics;
// an empty section, "3||text", names none), then the text the pupil sees. The
// text is Windows-1251 like the hint text; a character Windows-1251 lacks is
// written as a numeric reference, "&#960;" for pi. Its first sentence names
// the kind of mistake, which the end of a series counts. Blanks around the
// fields do not matter, and empty lines are skipped.
//
// A line for choice 0 holds the question itself in words, for a screen
// reader, which cannot read the question's picture; its section stays empty:
//
//     0||Решите уравнение: sin x = 1/2. Варианты ответа: 1) x = &#960;n; ...
//
// A line the program cannot use is left out and reported with its line
// number; that choice then has no explanation, or the question no words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Characters the wrong-answer dialog shows of an explanation (a numeric
// reference counts as one).
constexpr std::size_t MaxExplanationLength = 300;

// Characters of the question in words: the equation and four answers.
constexpr std::size_t MaxQuestionWordsLength = 1000;

struct TExplanation {
    int Choice = 0;     // 1..4, never the right one
    int Section = 0;    // 1..9, 0 for none
    std::string Text;   // ANSI bytes, blanks around it removed
    int Line = 0;       // in the answer file, counted from 1
};

enum class ExplanationFault {
    Malformed,          // not "choice|section|text" with a text
    ChoiceOutOfRange,   // Detail: the choice as written
    ChoiceIsTheKey,     // Detail: the choice
    ChoiceTwice,        // Detail: the choice; the first line for it counts
    SectionOutOfRange,  // Detail: the section as written (the question's: any)
    NotWindows1251,     // Detail: the first such byte in hexadecimal
    LooksLikeUtf8,
    TooLong,            // Detail: the length in characters; Limit: the most allowed
};

struct TExplanationProblem {
    int Line = 0;
    ExplanationFault Fault{};
    std::string Detail;
    std::size_t Limit = 0;
};

struct TExplanations {
    std::vector<TExplanation> Entries;  // the usable lines, in file order
    std::string QuestionWords;          // ANSI bytes of choice 0's line, empty without one
    std::vector<TExplanationProblem> Problems;
};

// Reads the explanation lines of a trainer answer file with the program's
// bounded reader (the file's first MaxTextFileBytes bytes). Throws IoError
// when the file cannot be read; a damaged line is a problem, never a failure.
TExplanations ReadExplanations(const std::string& path);

// The same from the file's lines, the first being the right choice.
TExplanations ParseExplanations(const std::vector<std::string>& lines);

// The line that writes explanation (Line unused); choice 0 writes the
// question in words.
std::string ExplanationLine(const TExplanation& explanation);

// The question in words from an answer file, ANSI bytes; empty when the file
// has none or cannot be read (the check of an answer reports that).
std::string ReadQuestionWords(const std::string& answerFile);

// The explanation for an answer text: one of "1" to "4" exactly, else none.
std::optional<TExplanation> ExplanationFor(const TExplanations& explanations, const std::string& answerText);

// The kind of mistake: the text's first sentence, up to a ".", "!" or "?"
// that a blank or the end follows, without that mark.
std::string MistakeKind(const std::string& text);

// Text (UTF-8) with its numeric references ("&#960;", "&#x3C0;") replaced by
// their characters; a reference that names no character stays as written.
std::string ExpandCharacterReferences(const std::string& text);
