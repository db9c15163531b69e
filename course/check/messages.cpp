// SPDX-License-Identifier: GPL-3.0-or-later
// The checker's words: one line per finding, in English or Russian.
#include "course/check/coursecheck.h"

#include <QString>

#include <algorithm>

namespace {

// One message in both languages, held as pointers to string literals, so copying it costs nothing
// and nothing has to be freed. Both texts of a pair must use the same numbered places, because
// Filled puts in the same arguments whichever language was picked.
struct Wording {
    const char* English;
    const char* Russian;
};

// %1, %2: the finding's Args in order.
Wording WordingOf(Problem problem) {
    switch (problem) {
    case Problem::NoDataFolder:
        return {"there is no data folder here", "здесь нет папки data"};
    case Problem::MissingFolder:
        return {"the folder is missing", "нет такой папки"};
    case Problem::MissingFile:
        return {"the file is missing", "нет такого файла"};
    case Problem::PictureDoesNotLoad:
        return {"the program cannot load this picture: %1", "программа не может загрузить этот рисунок: %1"};
    case Problem::PictureOfOtherFormat:
        // With Args {"PNG", "BMP"} this reads "holds a PNG picture, but the program reads this
        // name as BMP": what the file holds comes first, what its name leads to second.
        return {"holds a %1 picture, but the program reads this name as %2",
                "в файле рисунок %1, а программа читает файл с таким именем как %2"};
    case Problem::NotACursor:
        return {"not a Windows cursor file the program can load",
                "это не файл курсора Windows, который программа может загрузить"};
    case Problem::FileUnreadable:
        return {"cannot be read: %1", "не читается: %1"};
    case Problem::TrainerAnswerNotAChoice:
        return {"the first line is \"%1\", but the answer box offers only 1, 2, 3 or 4, alone on the line",
                "первая строка — \"%1\", а в списке ответов только 1, 2, 3 или 4, одна цифра в строке"};
    case Problem::TestAnswerNotAnInteger:
        return {"the right answer is not an integer: %1", "верный ответ — не целое число: %1"};
    case Problem::TestAnswerNotAChoice:
        return {"the right answer reads as %1, but the answer box offers 1 to 4",
                "верный ответ читается как %1, а в списке ответов только числа от 1 до 4"};
    case Problem::StateFileMalformed:
        return {"the program cannot read this state file: %1", "программа не может прочитать этот файл состояния: %1"};
    case Problem::StateValueUnusual:
        return {"holds %1, but the program writes %2 here", "содержит %1, а программа пишет сюда %2"};
    case Problem::VariantsKeyedAlike:
        // The places are numbered, so the text may name them out of order. Args {"3", "12"} give
        // "all four variants of question 12 have the right answer 3"; swapping the arguments would
        // still fill the text, but with a wrong statement.
        return {"all four variants of question %2 have the right answer %1",
                "у всех четырёх вариантов вопроса %2 верный ответ %1"};
    case Problem::SamePicture:
        return {"the same picture file as %1", "тот же файл рисунка, что и %1"};
    case Problem::HintNotWindows1251:
        // The template supplies the "0x", so the first argument must be the bare hexadecimal
        // digits: {"98", "17"} gives "byte 0x98 at offset 17".
        return {"not Windows-1251 text: byte 0x%1 at offset %2",
                "это не текст в кодировке Windows-1251: байт 0x%1 по смещению %2"};
    case Problem::HintByteOrderMark:
        // The three quoted characters are what the mark's bytes EF BB BF stand for in
        // Windows-1251, so they must stay exactly as written here.
        return {"starts with a UTF-8 byte-order mark; the program reads Windows-1251 text and would show it as \"п»ї\"",
                "начинается с метки порядка байтов UTF-8; программа читает текст в Windows-1251 и покажет её как «п»ї»"};
    case Problem::HintLooksLikeUtf8:
        return {"looks like UTF-8 text; the program reads Windows-1251 text and would show it garbled",
                "похоже на текст в UTF-8; программа читает текст в Windows-1251 и покажет его искажённым"};
    case Problem::HintTooLong:
        return {"longer than the %1 bytes the program reads; the rest is not shown",
                "длиннее %1 байт, которые читает программа; остальное не будет показано"};
    case Problem::ExplanationMalformed:
        return {"an explanation line is written \"choice|section|text\"; the program does not use this one",
                "строка пояснения пишется «вариант|раздел|текст»; эту программа не использует"};
    case Problem::ExplanationChoiceOutOfRange:
        return {"explains choice \"%1\", but the choices are 1 to 4 (0 gives the question in words); the program does "
                "not use this line",
                "поясняет вариант «%1», а варианты — от 1 до 4 (0 — сам вопрос словами); эту строку программа не "
                "использует"};
    case Problem::ExplanationForTheRightChoice:
        return {"explains choice %1, which is the right one; the program does not use this line",
                "поясняет вариант %1, а он верный; эту строку программа не использует"};
    case Problem::ExplanationChoiceTwice:
        return {"choice %1 is explained on an earlier line already; the program uses that one",
                "вариант %1 уже пояснён строкой выше; программа использует ту строку"};
    case Problem::ExplanationSectionOutOfRange:
        // One wording covers two cases: a section outside 1 to 9, and a section given with choice
        // 0, which may name none.
        return {"names section \"%1\", but the study guide's sections are 1 to 9, and the question in words (choice 0) "
                "names none; the program does not use this line",
                "указывает раздел «%1», а разделы учебного пособия — от 1 до 9, и у вопроса словами (вариант 0) раздела "
                "нет; эту строку программа не использует"};
    case Problem::ExplanationNotWindows1251:
        return {"the explanation holds byte 0x%1, which is no Windows-1251 text; the program does not use this line",
                "в пояснении байт 0x%1, которого нет в тексте Windows-1251; эту строку программа не использует"};
    case Problem::ExplanationLooksLikeUtf8:
        return {"the explanation looks like UTF-8 text; the program reads Windows-1251 and does not use this line",
                "пояснение похоже на текст в UTF-8; программа читает Windows-1251 и эту строку не использует"};
    case Problem::ExplanationTooLong:
        return {"the line's text has %1 characters, but such a line holds at most %2; the program does not use it",
                "в тексте строки %1 знаков, а в такой строке их не больше %2; эту строку программа не использует"};
    }
    // Reached for a value that no case above names. Describe would then print the place and the
    // severity with nothing after them, so a new Problem needs its own case.
    return {"", ""};
}

// Any language other than Russian gets the English text. The literals are decoded as UTF-8, so
// they have to be compiled as UTF-8 for the Russian to come out right.
QString Pick(const Wording& wording, Language language) {
    return QString::fromUtf8(language == Language::Russian ? wording.Russian : wording.English);
}

// The template with its arguments put in at once, so an argument that holds
// "%2" itself stays as it is.
QString Filled(const QString& text, const std::vector<std::string>& args) {
    // A text without arguments skips arg(), which would warn about a missing place. The
    // two-argument overload fills both places in one pass: "%1 %2" with {"%2", "x"} gives "%2 x",
    // where two chained calls would give "x x". Arguments after the second are ignored.
    switch (args.size()) {
    case 0: return text;
    case 1: return text.arg(QString::fromStdString(args[0]));
    default: return text.arg(QString::fromStdString(args[0]), QString::fromStdString(args[1]));
    }
}

// A path as bytes with this system's separators.
std::string Native(std::string path) {
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

// The file, named relative to the folder, joined to the folder as it was given.
std::string InFolder(const std::string& folder, const std::string& file) {
    // An empty folder gets no separator, since adding one would turn the relative file name into a
    // path from the root. "course" and "course/" both lead to "course/data/...".
    const bool separated = folder.empty() || folder.back() == '/' || folder.back() == '\\';
    return Native(folder + (separated ? "" : "/") + file);
}

}  // namespace

// Builds one line such as "course/data/a.txt:3: error: ...". The path is joined as plain bytes and
// never passes through QString, so a folder name that is not UTF-8 is printed unchanged; just the
// severity and the message go through Qt.
std::string Describe(const Finding& finding, Language language, const std::string& folder) {
    const bool error = SeverityOf(finding.Kind) == Severity::Error;
    const Wording severity = error ? Wording{"error", "ошибка"} : Wording{"warning", "предупреждение"};
    const std::string line = finding.Line ? ":" + std::to_string(finding.Line) : std::string();
    return InFolder(folder, finding.File) + line + ": " +
           QStringLiteral("%1: %2")
               .arg(Pick(severity, language), Filled(Pick(WordingOf(finding.Kind), language), finding.Args))
               .toStdString();
}

std::string Summary(const std::vector<Finding>& findings, Language language, const std::string& folder) {
    const auto errors = std::count_if(findings.begin(), findings.end(),
                                      [](const Finding& finding) { return SeverityOf(finding.Kind) == Severity::Error; });
    // Every finding that is not an error counts as a warning: 5 findings with 2 errors leave 3
    // warnings. The cast to a signed type matches what count_if returns.
    const auto warnings = static_cast<qsizetype>(findings.size()) - errors;
    const std::string shownFolder = Native(folder) + ": ";
    // This wording needs an empty list. A course with warnings alone gets the counted form below,
    // starting from zero errors.
    if (findings.empty())
        return shownFolder + Pick({"the course is complete; no problems found", "курс в порядке, замечаний нет"}, language)
                                 .toStdString();
    return shownFolder + Pick({"%1 error(s), %2 warning(s)", "ошибок: %1, предупреждений: %2"}, language)
                             .arg(QString::number(errors), QString::number(warnings))
                             .toStdString();
}
