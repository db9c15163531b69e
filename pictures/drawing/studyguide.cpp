// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/drawing/studyguide.h"

#include "formula/expression.h"
#include "pictures/drawing/picturedrawing.h"
#include "pictures/drawing/sheetstyle.h"
#include "pictures/mathtext/mathtext.h"

#include <algorithm>

namespace pictures {

// Keeps the study guide's text as a table of sections and paints it on one sheet in the largest
// letters that fit. DrawStudyGuide tries text sizes from the largest down. For each it calls
// LayOut, which turns the introduction and the sections into measured formulas and adds up their
// heights without painting. The layout that is kept is then painted from top to bottom, with the
// unused height shared out among the gaps. LayOut's sum and DrawStudyGuide's steps down the sheet
// describe the same column, so a change to one needs the same change to the other.
const std::vector<StudySection>& StudySections() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. Each entry gives title, theory, equation, solution steps and answer, in the order of
    // StudySection's fields. Neighbouring literals without a comma between them make one
    // paragraph; a comma added or dropped there splits or merges paragraphs. Titles are plain
    // text, so dollar signs would be printed in them.
    static const std::vector<StudySection> sections = {
        {"Простейшие тригонометрические уравнения",
         {"Любое тригонометрическое уравнение после преобразований сводится к простейшим. Их корни:",
          "$sin(x) = a$, где $abs(a) <= 1$:   $x = (-1)^n*arcsin(a) + pi*n$, $n$ ∈ ℤ;",
          "$cos(x) = a$, где $abs(a) <= 1$:   $x = +-arccos(a) + 2*pi*n$, $n$ ∈ ℤ;",
          "$tg(x) = a$:   $x = arctg(a) + pi*n$;     $ctg(x) = a$:   $x = arcctg(a) + pi*n$, $n$ ∈ ℤ.",
          "При $abs(a) > 1$ уравнения $sin(x) = a$ и $cos(x) = a$ корней не имеют.",
          "Частные случаи: $sin(x) = 0$ при $x = pi*n$; $sin(x) = 1$ при $x = pi/2 + 2*pi*n$; "
          "$cos(x) = 0$ при $x = pi/2 + pi*n$; $cos(x) = 1$ при $x = 2*pi*n$.",
          "Полезно помнить: $arcsin(-a) = -arcsin(a)$, $arccos(-a) = pi - arccos(a)$, $arctg(-a) = -arctg(a)$."},
         "2*cos(x) + sqrt(3) = 0",
         {"$cos(x) = -sqrt(3)/2$. Число $-sqrt(3)/2$ лежит на отрезке $[-1; 1]$, поэтому "
          "$x = +-arccos(-sqrt(3)/2) + 2*pi*n$.",
          "$arccos(-sqrt(3)/2) = pi - arccos(sqrt(3)/2) = pi - pi/6 = 5*pi/6$."},
         "x = +-5*pi/6 + 2*pi*n"},
        {"Уравнения, приводимые к алгебраическим",
         {"Если уравнение содержит одну тригонометрическую функцию одного аргумента или сводится к ней "
          "по формулам $sin(x)^2 + cos(x)^2 = 1$, $cos(2x) = 1 - 2*sin(x)^2$ и т. п., эту функцию заменяют "
          "новой переменной $t$ и решают алгебраическое уравнение.",
          "Для $t = sin(x)$ и $t = cos(x)$ подходят только корни, для которых $abs(t) <= 1$; "
          "остальные отбрасывают."},
         "2*cos(x)^2 + 5*sin(x) - 4 = 0",
         {"Заменим $cos(x)^2 = 1 - sin(x)^2$: $2 - 2*sin(x)^2 + 5*sin(x) - 4 = 0$, то есть "
          "$2*sin(x)^2 - 5*sin(x) + 2 = 0$.",
          "Пусть $t = sin(x)$: $2*t^2 - 5*t + 2 = 0$, откуда $t_1 = 2$, $t_2 = 1/2$.",
          "Корень $t_1 = 2$ не подходит, так как $abs(sin(x)) <= 1$. Остаётся уравнение $sin(x) = 1/2$."},
         "x = (-1)^n*pi/6 + pi*n"},
        {"Уравнения, решаемые разложением на множители",
         {"Все слагаемые переносят в одну часть и раскладывают её на множители: выносят общий множитель, "
          "группируют слагаемые, применяют формулы, например $sin(2x) = 2*sin(x)*cos(x)$.",
          "Произведение равно нулю, когда хотя бы один из множителей равен нулю, а остальные при этом "
          "имеют смысл.",
          "Делить обе части уравнения на выражение с неизвестным нельзя: так теряются корни."},
         "2*sin(x)*cos(x) = sqrt(3)*sin(x)",
         {"$2*sin(x)*cos(x) - sqrt(3)*sin(x) = 0$,   $sin(x)*(2*cos(x) - sqrt(3)) = 0$.",
          "$sin(x) = 0$, откуда $x = pi*n$; или $cos(x) = sqrt(3)/2$, откуда $x = +-pi/6 + 2*pi*n$.",
          "Если разделить обе части на $sin(x)$, серия $x = pi*n$ будет потеряна."},
         "x = pi*n; x = +-pi/6 + 2*pi*n"},
        {"Однородные уравнения",
         {"В однородном уравнении у всех слагаемых одна и та же сумма степеней синуса и косинуса: "
          "$a*sin(x) + b*cos(x) = 0$ — первой степени, $a*sin(x)^2 + b*sin(x)*cos(x) + c*cos(x)^2 = 0$ — второй.",
          "Если $a != 0$, то при $cos(x) = 0$ равенство невозможно, и уравнение делят на $cos(x)$ "
          "(на $cos(x)^2$); получается уравнение относительно $tg(x)$.",
          "Уравнение $a*sin(x)^2 + b*sin(x)*cos(x) + c*cos(x)^2 = d$ становится однородным, если записать "
          "$d = d*(sin(x)^2 + cos(x)^2)$."},
         "sin(x)^2 - 4*sin(x)*cos(x) + 3*cos(x)^2 = 0",
         {"Если $cos(x) = 0$, то и $sin(x) = 0$, что невозможно. Делим на $cos(x)^2$: "
          "$tg(x)^2 - 4*tg(x) + 3 = 0$.",
          "Отсюда $tg(x) = 1$ или $tg(x) = 3$."},
         "x = pi/4 + pi*n; x = arctg(3) + pi*n"},
        {"Преобразование суммы в произведение и обратно",
         {"Сумму или разность синусов (косинусов) превращают в произведение и приравнивают к нулю каждый "
          "множитель:",
          "$sin(alpha) + sin(beta) = 2*sin((alpha + beta)/2)*cos((alpha - beta)/2)$,",
          "$cos(alpha) + cos(beta) = 2*cos((alpha + beta)/2)*cos((alpha - beta)/2)$.",
          "Произведение, наоборот, заменяют суммой, например $2*sin(alpha)*cos(beta) = "
          "sin(alpha - beta) + sin(alpha + beta)$, чтобы привести подобные слагаемые."},
         "cos(3x) + cos(x) = 0",
         {"По формуле суммы косинусов: $2*cos(2x)*cos(x) = 0$.",
          "$cos(2x) = 0$:  $2x = pi/2 + pi*n$,  $x = pi/4 + pi*n/2$;  или $cos(x) = 0$:  $x = pi/2 + pi*n$."},
         "x = pi/4 + pi*n/2; x = pi/2 + pi*n"},
        {"Уравнения, решаемые понижением степени",
         {"Чётные степени синуса и косинуса заменяют функциями двойного аргумента:",
          "$sin(x)^2 = (1 - cos(2x))/2$;   $cos(x)^2 = (1 + cos(2x))/2$;   $sin(x)*cos(x) = sin(2x)/2$.",
          "Квадраты исчезают, и уравнение становится линейным относительно синусов и косинусов кратных углов."},
         "sin(x)^2 + sin(2x)^2 = 1",
         {"$(1 - cos(2x))/2 + (1 - cos(4x))/2 = 1$, то есть $cos(2x) + cos(4x) = 0$.",
          "По формуле суммы косинусов: $2*cos(3x)*cos(x) = 0$.",
          "$cos(3x) = 0$:  $x = pi/6 + pi*n/3$;  $cos(x) = 0$:  $x = pi/2 + pi*n$ — эти корни уже входят "
          "в первую серию (при $n = 1 + 3*k$)."},
         "x = pi/6 + pi*n/3"},
        {"Универсальная тригонометрическая подстановка",
         {"Синус, косинус и тангенс выражают через $t = tg(x/2)$:",
          "$sin(x) = 2*t/(1 + t^2)$;   $cos(x) = (1 - t^2)/(1 + t^2)$;   $tg(x) = 2*t/(1 - t^2)$.",
          "Получается рациональное уравнение относительно $t$. Подстановка не имеет смысла при "
          "$x = pi + 2*pi*n$, поэтому эти числа проверяют отдельно — иначе можно потерять корни."},
         "sin(x) - cos(x) = 1",
         {"Пусть $t = tg(x/2)$: $2*t/(1 + t^2) - (1 - t^2)/(1 + t^2) = 1$.",
          "$2*t - 1 + t^2 = 1 + t^2$, откуда $t = 1$, $x/2 = pi/4 + pi*n$, $x = pi/2 + 2*pi*n$.",
          "Проверим $x = pi + 2*pi*n$: $sin(pi) - cos(pi) = 0 + 1 = 1$, значит, это тоже корни."},
         "x = pi/2 + 2*pi*n; x = pi + 2*pi*n"},
        {"Уравнения вида a sin x + b cos x = c",
         {"Обе части делят на $sqrt(a^2 + b^2)$ и вводят вспомогательный угол $phi$, для которого "
          "$cos(phi) = a/sqrt(a^2 + b^2)$ и $sin(phi) = b/sqrt(a^2 + b^2)$:",
          "$a*sin(x) + b*cos(x) = sqrt(a^2 + b^2)*sin(x + phi)$.",
          "Уравнение имеет корни, только если $abs(c) <= sqrt(a^2 + b^2)$."},
         "sin(x) + sqrt(3)*cos(x) = sqrt(2)",
         {"$sqrt(1 + 3) = 2$; делим на 2: $1/2*sin(x) + sqrt(3)/2*cos(x) = sqrt(2)/2$.",
          "$cos(pi/3)*sin(x) + sin(pi/3)*cos(x) = sqrt(2)/2$, то есть $sin(x + pi/3) = sqrt(2)/2$.",
          "$x + pi/3 = (-1)^n*pi/4 + pi*n$, откуда $x = -pi/3 + (-1)^n*pi/4 + pi*n$."},
         "x = -pi/3 + (-1)^n*pi/4 + pi*n"},
        {"Уравнения смешанного типа",
         {"Сначала функции приводят к одному аргументу и, если можно, к одной функции по формулам "
          "справочника, затем применяют подходящий приём: замену переменной, разложение на множители, "
          "понижение степени.",
          "Следите за областью определения: $tg(x)$ и $ctg(x)$ определены не при всех $x$."},
         "tg(x) + ctg(x) = 4",
         {"Область определения: $sin(x) != 0$, $cos(x) != 0$.",
          "$sin(x)/cos(x) + cos(x)/sin(x) = (sin(x)^2 + cos(x)^2)/(sin(x)*cos(x)) = 2/sin(2x)$.",
          "$2/sin(2x) = 4$,  $sin(2x) = 1/2$,  $2x = (-1)^n*pi/6 + pi*n$.",
          "Здесь $sin(2x) != 0$, поэтому все найденные числа входят в область определения."},
         "x = (-1)^n*pi/12 + pi*n/2"},
    };
    return sections;
}

namespace {

// Left blank at both sides of the text and, in LayOut's sum, below the last section.
constexpr qreal Margin = 26;
// The title keeps this size whatever the text size; it and the room around it take 2.4 times as
// much, 62.4 pixels.
constexpr qreal TitleSize = 26;
// Fixed like the title, so headings do not shrink when the text has to.
constexpr qreal HeadingSize = 22;
constexpr qreal LargestText = 22;
constexpr qreal SmallestText = 12;

// Markup like the theory paragraphs. It names the number of sections in words, nine, so adding or
// removing a section means changing this text too.
const char* const Introduction =
    "Решить уравнение — значит найти все его корни или доказать, что их нет. Корни тригонометрических "
    "уравнений повторяются периодически, поэтому ответ записывают сериями: $x = pi/2 + pi*n$, $n$ ∈ ℤ, — "
    "это все числа вида $pi/2 + pi*n$, где $n$ — любое целое число. Ниже разобраны девять типов уравнений "
    "тренажёра.";

// What one section shows, laid out for one text size.
struct SectionLayout {
    mathtext::Formula Theory;     // the explanation, paragraph after paragraph
    mathtext::Formula Example;    // "Пример." and the equation
    // One paragraph for each step of the solution.
    mathtext::Formula Solution;
    // The label "Ответ:" and the typeset solution set, on one line that is not wrapped.
    mathtext::Formula Answer;
};

mathtext::Formula Paragraphs(const std::vector<const char*>& paragraphs, qreal width, const mathtext::Style& style) {
    // Paragraphs stacked, each as wide as the text allows, a little apart.
    std::vector<mathtext::Formula> laid;
    for (const char* text : paragraphs) laid.push_back(mathtext::Paragraph(QString::fromUtf8(text), width, style));
    // The gap between paragraphs grows with the letters: 9 pixels at size 20. It is smaller than
    // Gap, so paragraphs of one part stay visibly together.
    return mathtext::Column(laid, style.PixelSize * 0.45);
}

// Puts a bold label before the content. Row aligns the two on their baselines, so with a wrapped
// paragraph the label stands beside its first line.
mathtext::Formula Labelled(const char* label, const mathtext::Formula& content, const mathtext::Style& style) {
    mathtext::Style bold = style;
    bold.Bold = true;
    return mathtext::Row({mathtext::Text(QString::fromUtf8(label), bold), content}, style.PixelSize * 0.4);
}

// Sets the four parts of a section for one text size. Theory, example and solution wrap at the
// width; nothing is painted yet.
SectionLayout LayOutSection(const StudySection& section, qreal width, qreal size) {
    const mathtext::Style text{size, sheetstyle::Ink};
    // Made only to be measured: the example has to wrap in what the label and the gap after it
    // leave of the width. Size, weight and the factor 0.4 must agree with Labelled, or the lines
    // would end short of the right margin or run past it.
    const mathtext::Formula exampleLabel = mathtext::Text(QStringLiteral("Пример."), {size, sheetstyle::Ink, true});
    // The dollar signs make Paragraph set the equation as a formula inside the sentence.
    const QString task = QStringLiteral("Решите уравнение $%1$.").arg(QString::fromUtf8(section.Example));
    // The values follow the order of SectionLayout's fields. The answer goes through
    // ParseSolutionSet rather than Paragraph, so that Typeset can put the unknown before a series
    // and the range of the parameters at the end.
    return {
        Paragraphs(section.Theory, width, text),
        Labelled("Пример.", mathtext::Paragraph(task, width - exampleLabel.Width() - size * 0.4, text), text),
        Paragraphs(section.Solution, width, text),
        Labelled("Ответ:", mathtext::Typeset(formula::ParseSolutionSet(section.Answer), text), text),
    };
}

struct GuideLayout {
    // Kept with the layout because the painting needs the same Gap as the measuring.
    qreal TextSize;
    mathtext::Formula Introduction;
    // In the order of StudySections(), one for each entry; DrawStudyGuide pairs the two by index.
    std::vector<SectionLayout> Sections;
    qreal Height;  // with the least gaps
};

// The least distance between parts, 16 pixels at size 20.
qreal Gap(qreal size) { return size * 0.8; }

// Lays out the whole guide for one text size and measures it. The width limits the lines; whether
// the height fits is for the caller to decide.
GuideLayout LayOut(qreal width, qreal size) {
    GuideLayout layout{size, mathtext::Paragraph(QString::fromUtf8(Introduction), width, {size, sheetstyle::Ink}), {}, 0};
    // What stands outside the sections: the title block, the introduction with the gap after it,
    // and the bottom margin. At size 12 that is 62.4 + 9.6 + 26 = 98 pixels and the height of the
    // introduction.
    layout.Height = TitleSize * 2.4 + layout.Introduction.Height() + Gap(size) + Margin;
    for (const StudySection& section : StudySections()) {
        layout.Sections.push_back(LayOutSection(section, width, size));
        const SectionLayout& laid = layout.Sections.back();
        // Five gaps: one after the heading and one after each of the four parts, as DrawStudyGuide
        // sets them.
        layout.Height += sheetstyle::HeadingHeight(HeadingSize) + laid.Theory.Height() + laid.Example.Height() +
                         laid.Solution.Height() + laid.Answer.Height() + 5 * Gap(size);
    }
    return layout;
}

}  // namespace

// Chooses the layout first and paints afterwards, since the gaps depend on how much height the
// chosen size leaves.
QImage DrawStudyGuide(QSize size) {
    const qreal width = size.width() - 2 * Margin;
    // The smallest size is the fallback, kept when no larger one fits; its own height is not
    // tested.
    GuideLayout layout = LayOut(width, SmallestText);
    // Runs 22, 21.5 and so on down to 12.5, at most twenty layouts. Size 12 is left out because it
    // is laid out already.
    for (qreal textSize = LargestText; textSize > SmallestText; textSize -= 0.5) {
        GuideLayout candidate = LayOut(width, textSize);
        // Sizes fall from one pass to the next, so the first that fits is the largest.
        if (candidate.Height <= size.height()) {
            layout = std::move(candidate);
            break;
        }
    }

    QImage sheet = sheetstyle::BlankSheet(size);
    QPainter painter(&sheet);
    const mathtext::Formula title =
        mathtext::Text(QStringLiteral("Тригонометрические уравнения"), {TitleSize, sheetstyle::Accent, true});
    // Centred on the whole sheet, with its top 20.8 pixels down.
    title.Draw(painter, {(size.width() - title.Width()) / 2, TitleSize * 0.8});
    // The introduction starts below the title block, at the height LayOut counted for it.
    qreal y = TitleSize * 2.4;
    layout.Introduction.Draw(painter, {Margin, y});
    y += layout.Introduction.Height() + Gap(layout.TextSize);

    // Height left over widens the gaps: those between the parts of a
    // section a little, those between sections more.
    const qreal spare = std::max(0.0, size.height() - layout.Height) / static_cast<qreal>(layout.Sections.size());
    // Each section uses up exactly its share of the spare height: five gaps take 5 * 0.08 = 0.4 of
    // it and the step after the section 0.6. With 90 pixels left over and nine sections the share
    // is 10, so a gap grows by 0.8 and 6 more follow each section. Other factors must still add up
    // to one.
    const qreal gap = Gap(layout.TextSize) + spare * 0.08;
    const auto& sections = StudySections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const SectionLayout& section = layout.Sections[i];
        // Sections are numbered from one. The title goes in last, so a percent sign in it is not
        // taken for a place marker.
        const QString heading = QStringLiteral("%1. %2").arg(i + 1).arg(QString::fromUtf8(sections[i].Title));
        // The band gets the full width of the sheet, while the parts below it keep to the margins.
        y += sheetstyle::DrawHeading(painter, heading, y, size.width(), HeadingSize) + gap;
        // The order here is the order on the sheet; the gap after each part includes one after the
        // answer, the fifth that LayOut counts.
        for (const mathtext::Formula* part : {&section.Theory, &section.Example, &section.Solution, &section.Answer}) {
            part->Draw(painter, {Margin, y});
            y += part->Height() + gap;
        }
        // The larger portion of the share sets sections apart more clearly than the parts within
        // them.
        y += spare * 0.6;
    }
    return sheet;
}

}  // namespace pictures
