// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/render/datafolder.h"

#include "course/render/compactbitmap.h"
#include "course/render/handcursor.h"
#include "course/render/itempicture.h"
#include "exercise/datafiles.h"
#include "exercise/explanations.h"
#include "exercise/trainer.h"
#include "formula/expression.h"
#include "framework/ansi.h"
#include "pictures/drawing/picturedrawing.h"

#include <filesystem>
#include <stdexcept>

namespace {

const QSize QuestionPictureSize(657, 329);
const QSize TaskPictureSize(633, 345);
// Creates missing parent folders as well, and a folder that already exists is no error.
void MakeFolder(const std::string& path) { std::filesystem::create_directories(NativePath(path)); }

// Saves by extension: ".jpg" as baseline JPEG, ".bmp" as a run-length
// encoded bitmap of the picture's colours.
void SavePicture(const QImage& image, const std::string& path) {
    // The bitmap holds zero bytes; std::string carries them because it keeps its own length. The
    // test is case-sensitive, and a path with any other ending is written as JPEG.
    if (path.ends_with(".bmp")) return WriteTextFile(path, EncodeRunLengthBitmap(ToPalette(image)).toStdString());
    if (!pictures::WritePicture(image, pictures::FileFormat::Jpeg, QString::fromStdString(NativePath(path))))
        throw std::runtime_error("cannot write " + path);
}


// Text in Windows-1251, each character it lacks (π, √, ∈) written as a
// numeric reference.
std::string Windows1251WithReferences(const std::string& utf8) {
    std::string text;
    // Goes by whole code points, not by UTF-8 bytes or UTF-16 units, so that a character gives at
    // most one reference.
    for (const uint character : QString::fromStdString(utf8).toUcs4()) {
        const std::string one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1).toStdString();
        const std::string ansi = Utf8ToWindows1251(one);
        // Only a character that survives the way there and back is kept as a byte. π comes back
        // different or not at all, so its code point 960 is written as "&#960;".
        text += Windows1251ToUtf8(ansi) == one ? ansi : "&#" + std::to_string(character) + ";";
    }
    return text;
}

// The item in words, as its picture shows it, for a screen reader: the
// task, the equation and each choice with its number.
std::string QuestionWords(const CourseItem& item) {
    using formula::Spelling;
    const std::string equation = formula::ToText(item.Question.Equation, Spelling::Shown);
    std::string words;
    // An empty IntervalText marks a plain equation; otherwise the task asks for the roots on an
    // interval. PictureOf makes the same choice for the heading, so the two wordings have to
    // change together.
    if (item.IntervalText.empty()) {
        words = "Решите уравнение " + equation + ".";
    } else {
        // The two ends are parsed as if they were two solutions of the equation, which lets ToText
        // spell them the same way as the choices. The text must therefore yield at least two
        // parts, the left end first.
        const formula::SolutionSet ends = formula::ParseSolutionSet(item.IntervalText, item.Question.Equation.Unknown);
        words = "Найдите все корни уравнения " + equation + ", принадлежащие отрезку [" +
                formula::ToText(ends.Parts.at(0).Value, Spelling::Shown) + "; " +
                formula::ToText(ends.Parts.at(1).Value, Spelling::Shown) + "].";
    }
    words += " Варианты ответа:";
    // Choices are numbered from 1 in the order of Question.Choices, the same list that PictureOf
    // hands to the picture.
    for (std::size_t i = 0; i < item.Question.Choices.size(); ++i)
        words += " " + std::to_string(i + 1) + ") " + formula::ToText(item.Question.Choices[i], Spelling::Shown) + ".";
    return words;
}

// An answer file: the right choice, the item in words (choice 0), then a line
// for each explanation.
void WriteAnswer(const std::string& path, const CourseItem& item) {
    // The first line is the bare number of the right choice; every line, the last one included,
    // ends in CR LF.
    std::string text = std::to_string(item.Question.Right) + "\r\n";
    text += ExplanationLine({0, 0, Windows1251WithReferences(QuestionWords(item))}) + "\r\n";
    for (const CourseExplanation& explanation : item.Explanations)
        text += ExplanationLine({explanation.Choice, explanation.Section, Windows1251WithReferences(explanation.Text)}) +
                "\r\n";
    WriteTextFile(path, text);
}

// Gathers what DrawItemPicture needs. The interval goes into the heading as the course wrote it,
// between dollar signs, whereas QuestionWords parses it and spells it out.
ItemPicture PictureOf(const CourseItem& item, QSize size, const QString& note) {
    ItemPicture picture;
    picture.Source = item.Where + " (" + item.Location + ")";
    picture.Size = size;
    picture.Note = note;
    picture.Heading = item.IntervalText.empty()
                          ? QStringLiteral("Решите уравнение:")
                          : QStringLiteral("Найдите все корни уравнения, принадлежащие отрезку $[%1]$:")
                                .arg(QString::fromStdString(item.IntervalText));
    picture.Equation = item.Question.Equation;
    picture.Choices = item.Question.Choices;
    return picture;
}

void WriteTrainer(const Course& course) {
    for (const TTrainerTopic& topic : TrainerTopics) {
        MakeFolder("data\\tests" + std::string(TopicFolderPart(topic.Number)));
        // Topics are numbered from 1, the trainer's list from 0.
        const auto& questions = course.Trainer.at(topic.Number - 1);
        for (size_t q = 0; q < questions.size(); ++q)
            for (size_t v = 0; v < questions[q].size(); ++v) {
                const CourseItem& item = questions[q][v];
                // The note counts questions, not variants, so all variants of a question carry the
                // same one. With q = 1 and v = 2 it names question 2, and the files are those of
                // question 2, variant 3.
                const QString note = QStringLiteral("Вопрос %1 из %2").arg(q + 1).arg(topic.Length);
                const std::string questionNo = std::to_string(q + 1);
                const std::string variantNo = std::to_string(v + 1);
                // The topic's picture extension also decides the format, since SavePicture goes by
                // the end of the path. The picture and its answer file differ in the extension
                // only.
                SavePicture(DrawItemPicture(PictureOf(item, QuestionPictureSize, note)),
                            TrainerItemPath(TopicFolderPart(topic.Number), questionNo, variantNo, TopicPictureExt(topic.Number)));
                WriteAnswer(TrainerItemPath(TopicFolderPart(topic.Number), questionNo, variantNo, ".txt"), item);
            }
    }
}

// Unlike the trainer, whose loops follow the size of the course, the test has fixed numbers of
// variants and tasks. A course that holds fewer fails at the at() calls, and anything beyond them
// is not written.
void WriteTest(const Course& course) {
    for (int variant = 1; variant <= TestVariantCount; ++variant) {
        MakeFolder("data\\kontr\\" + std::to_string(variant));
        for (int task = 1; task <= TestTaskCount; ++task) {
            const CourseItem& item = course.Test.at(variant - 1).at(task - 1);
            const QString note = QStringLiteral("Задание %1 из %2").arg(task).arg(TestTaskCount);
            SavePicture(DrawItemPicture(PictureOf(item, TaskPictureSize, note)), TestItemPath(variant, task, ".bmp"));
            WriteAnswer(TestItemPath(variant, task, ".txt"), item);
        }
    }
}

// The hint text file's bytes: each line in Windows-1251 with CR LF after it.
// A character that Windows-1251 lacks would reach the pupil as "?", so it
// fails the line instead.
std::string HintFileText(const Course& course) {
    std::string text;
    for (const std::string& line : course.HintLines) {
        const std::string ansi = Utf8ToWindows1251(line);
        if (Windows1251ToUtf8(ansi) != line)
            throw std::runtime_error("hint.txt: not representable in Windows-1251: \"" + line + "\"");
        text += ansi + "\r\n";
    }
    return text;
}

// Takes bytes that are already converted, so the check in HintFileText can run long before this
// write.
void WriteHint(const std::string& text) {
    MakeFolder("data\\text");
    WriteTextFile("data\\text\\text.txt", text);
}

// The splash picture, the course banner, the reference sheet and the study
// guide, drawn as the program carries them.
void WritePictures() {
    // Each folder has to exist before its pictures are saved. The extensions make the splash and
    // the banner JPEG files, the reference sheet and the study guide palette bitmaps.
    MakeFolder("data\\pict");
    SavePicture(pictures::DrawSplash(pictures::SplashSize), "data\\pict\\logo.jpg");
    SavePicture(pictures::DrawCourseBanner(pictures::CourseBannerSize), "data\\pict\\velmora.jpg");
    MakeFolder("Data\\spr");
    SavePicture(pictures::DrawReferenceSheet(pictures::ReferenceSheetSize), "Data\\spr\\1.bmp");
    MakeFolder("data\\Study");
    SavePicture(pictures::DrawStudyGuide(pictures::StudyGuideSize), "data\\Study\\txt.bmp");
}

void WriteCursor() {
    MakeFolder("data\\cur");
    // The hotspot is stored in the cursor file itself, so it must fit the drawn hand. The file has
    // a fixed size: 22 bytes of directory, 40 of header, 4096 of colour and 128 of mask, 4286 in
    // all.
    const QByteArray cursor = EncodeCursor(DrawHand(), HandHotspot);
    WriteTextFile("data\\cur\\cp_07han.cur", cursor.toStdString());
}

}  // namespace

void WriteDataFolder(const Course& course) {
    // Converting the hint first lets a bad line stop the run while the old folder is still
    // untouched. A failure in one of the later steps leaves the files written so far in place.
    const std::string hint = HintFileText(course);  // before anything is written
    WriteTrainer(course);
    WriteTest(course);
    WriteHint(hint);
    WritePictures();
    WriteCursor();
}
