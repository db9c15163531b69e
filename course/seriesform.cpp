// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/seriesform.h"

#include "formula/evaluate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double Tolerance = 1e-7;

bool Near(double a, double b) { return std::fabs(a - b) <= Tolerance; }

// The value of x modulo period, in [0, period), with values just below period taken as 0.
double Reduced(double x, double period) {
    const double reduced = x - period * std::floor(x / period);
    return Near(reduced, period) ? 0 : reduced;
}

bool NearModulo(double a, double b, double period) {
    const double difference = Reduced(a - b, period);
    return Near(difference, 0) || Near(difference, period);
}

// The members of the series at n = -2..2 for one sign; empty where one is no number.
std::vector<double> MembersAround(const formula::Series& series, int sign) {
    formula::Bindings bindings;
    bindings.Sign = sign;
    std::vector<double> members;
    for (int n = -2; n <= 2; ++n) {
        const double value = formula::Evaluate(series.Value, bindings.Set(series.Parameters[0], n));
        if (std::isnan(value)) return {};
        members.push_back(value);
    }
    return members;
}

// Whether the members step by step each time (a + step*n), or by 2*step every other time.
bool StepsEvenly(const std::vector<double>& members, double step, int every) {
    for (size_t i = every; i < members.size(); ++i)
        if (!Near(members[i] - members[i - every], every * step)) return false;
    return true;
}

// The smallest multiple of the first period that every period divides, or 0
// when none does within a few dozen (periods that are no simple ratio).
double CommonPeriod(const std::vector<double>& periods) {
    for (int times = 1; times <= 48; ++times) {
        const double common = times * periods.front();
        if (std::all_of(periods.begin(), periods.end(), [&](double period) {
                const double ratio = common / period;
                return Near(ratio, std::round(ratio));
            }))
            return common;
    }
    return 0;
}

// The members of the shapes modulo period, ascending, each once.
std::vector<double> MembersModulo(const std::vector<const SeriesShape*>& shapes, double period) {
    std::vector<double> members;
    for (const SeriesShape* shape : shapes) {
        const int repeats = static_cast<int>(std::lround(period / shape->Period));
        for (const double member : shape->Members)
            for (int i = 0; i < repeats; ++i) members.push_back(Reduced(member + i * shape->Period, period));
    }
    std::sort(members.begin(), members.end());
    std::vector<double> distinct;
    for (const double member : members)
        if (distinct.empty() || !Near(member, distinct.back())) distinct.push_back(member);
    if (distinct.size() > 1 && NearModulo(distinct.front(), distinct.back(), period)) distinct.pop_back();
    return distinct;
}

// The step of the one series of the course's forms whose members (one period,
// ascending) these are: evenly spread (a + p*n: p), or two evenly spread
// halves a + q*n and b + q*n with a + b = 0 (+-a + q*n: q) or q/2
// ((-1)^n*a + (q/2)*n: q/2); none when no such series names them.
std::optional<double> OneSeriesStep(const std::vector<double>& members, double period) {
    const size_t count = members.size();
    const auto evenly = [&](const std::vector<double>& part, double spacing) {
        for (size_t i = 1; i < part.size(); ++i)
            if (!Near(part[i] - part[i - 1], spacing)) return false;
        return true;
    };
    if (count == 0) return std::nullopt;
    // The two halves first: +-pi/8 + pi*n/2 is also pi/8 + pi*n/4, but the
    // coarser step is the one written.
    if (count % 2 == 0) {
        const double q = 2 * period / static_cast<double>(count);
        std::vector<double> first, second;
        for (const double member : members) (NearModulo(member, members[0], q) ? first : second).push_back(member);
        if (first.size() == second.size() && evenly(first, q) && evenly(second, q)) {
            const double sum = first[0] + second[0];
            if (NearModulo(sum, 0, q)) return q;
            if (NearModulo(sum, q / 2, q)) return q / 2;
        }
    }
    if (evenly(members, period / static_cast<double>(count))) return period / static_cast<double>(count);
    return std::nullopt;
}

// Whether series of these steps are one series of this step as the study
// guide would write it: the answer of one simple equation (sin, cos, tg, ctg
// of x: a step of pi or 2*pi), or series that already step as finely as the
// one they make. Series of two equations that happen to make a finer series
// (pi/2 + 2*pi*n with (-1)^(n+1)*pi/6 + pi*n as pi/2 + 2*pi*n/3) stay apart,
// as the solution gives them.
bool WrittenAsOne(double step, const std::vector<const SeriesShape*>& shapes) {
    double finest = shapes.front()->Step;
    for (const SeriesShape* shape : shapes) finest = std::min(finest, shape->Step);
    return Near(step, pi) || Near(step, 2 * pi) || Near(step, finest) || step > finest;
}

std::string ChoiceName(const CourseItem& item, size_t choice) {
    return static_cast<int>(choice + 1) == item.Question.Right ? "the right choice " + std::to_string(choice + 1)
                                                                : "choice " + std::to_string(choice + 1);
}

std::string SeriesList(const std::vector<size_t>& series) {
    std::string list;
    for (size_t i = 0; i < series.size(); ++i)
        list += (i == 0 ? "" : i + 1 == series.size() ? " and " : ", ") + std::to_string(series[i] + 1);
    return list;
}

}  // namespace

std::optional<SeriesShape> ShapeOf(const formula::Series& series) {
    if (series.Parameters.size() != 1) return std::nullopt;
    const std::vector<double> plus = MembersAround(series, 1);
    if (plus.empty()) return std::nullopt;
    const double step = (plus[4] - plus[2]) / 2;
    if (Near(step, 0) || !StepsEvenly(plus, step, 2)) return std::nullopt;
    SeriesShape shape;
    shape.Step = std::fabs(step);
    shape.First = plus[2];
    if (formula::HasSign(series.Value)) {
        const std::vector<double> minus = MembersAround(series, -1);
        if (minus.empty() || !StepsEvenly(plus, step, 1) || !StepsEvenly(minus, step, 1)) return std::nullopt;
        shape.Form = SeriesShape::PlusMinus;
        shape.Period = shape.Step;
        shape.Members = {plus[2], minus[2]};
    } else if (StepsEvenly(plus, step, 1)) {
        shape.Period = shape.Step;
        shape.Members = {plus[2]};
    } else {
        shape.Form = SeriesShape::Alternating;
        shape.Period = 2 * shape.Step;
        shape.Members = {plus[2], plus[3]};
    }
    return shape;
}

bool StartsOutside(const SeriesShape& shape) {
    if (shape.First > -pi + Tolerance && shape.First <= pi + Tolerance) return false;
    // The largest of the form's shifts of the first member not above pi, then whether it is above -pi.
    const double shift = shape.Form == SeriesShape::Alternating ? 2 * shape.Step : shape.Step;
    const double shifted = shape.First - shift * std::ceil((shape.First - pi - Tolerance) / shift);
    return shifted > -pi + Tolerance;
}

std::vector<size_t> MergingSeries(const formula::SolutionSet& set) {
    const size_t count = set.Parts.size();
    if (count < 2 || count > 8) return {};
    std::vector<SeriesShape> shapes;
    for (const formula::Series& series : set.Parts) {
        const std::optional<SeriesShape> shape = ShapeOf(series);
        if (!shape) return {};
        shapes.push_back(*shape);
    }
    std::vector<size_t> best;
    for (unsigned subset = 1; subset < (1u << count); ++subset) {
        std::vector<size_t> series;
        std::vector<const SeriesShape*> chosen;
        std::vector<double> periods;
        for (size_t i = 0; i < count; ++i)
            if (subset & (1u << i)) {
                series.push_back(i);
                chosen.push_back(&shapes[i]);
                periods.push_back(shapes[i].Period);
            }
        if (series.size() < 2 || series.size() <= best.size()) continue;
        const double period = CommonPeriod(periods);
        if (period <= 0) continue;
        const std::optional<double> step = OneSeriesStep(MembersModulo(chosen, period), period);
        if (step && WrittenAsOne(*step, chosen)) best = series;
    }
    return best;
}

FormFindings CheckItemForm(const CourseItem& item) {
    FormFindings findings;
    const std::vector<formula::SolutionSet>& choices = item.Question.Choices;
    std::vector<bool> merging;
    for (size_t c = 0; c < choices.size(); ++c) {
        const bool right = static_cast<int>(c + 1) == item.Question.Right;
        const std::vector<size_t> merged = MergingSeries(choices[c]);
        merging.push_back(!merged.empty());
        if (right && !merged.empty())
            findings.Failures.push_back(ChoiceName(item, c) + ": series " + SeriesList(merged) + " are one series");
        for (size_t s = 0; s < choices[c].Parts.size(); ++s) {
            const std::optional<SeriesShape> shape = ShapeOf(choices[c].Parts[s]);
            if (!shape || !StartsOutside(*shape)) continue;
            (right ? findings.Failures : findings.Advice)
                .push_back(ChoiceName(item, c) + ": series " + std::to_string(s + 1) + " starts at " +
                           formula::DescribeValue(shape->First) + ", outside (-π, π]");
        }
    }
    const auto merges = static_cast<size_t>(std::count(merging.begin(), merging.end(), true));
    // A right choice alone with series that merge is a failure already.
    const size_t alone = static_cast<size_t>(std::find(merging.begin(), merging.end(), merges == 1) - merging.begin());
    const bool failedAlready = merges == 1 && static_cast<int>(alone + 1) == item.Question.Right;
    if ((merges == 1 && !failedAlready) || (merges + 1 == merging.size() && merging.size() > 2)) {
        findings.Advice.push_back(ChoiceName(item, alone) +
                                  (merges == 1 ? " alone has series that make one series"
                                               : " alone has no series that make one series, unlike the other three"));
    }
    return findings;
}

FormFindings CheckCourseForm(const Course& course) {
    FormFindings all;
    const auto add = [&](const CourseItem& item) {
        const FormFindings findings = CheckItemForm(item);
        const std::string place = item.Where + " (" + item.Location + "): ";
        for (const std::string& line : findings.Failures) all.Failures.push_back(place + line);
        for (const std::string& line : findings.Advice) all.Advice.push_back(place + line);
    };
    for (const auto& topic : course.Trainer)
        for (const auto& question : topic)
            for (const CourseItem& variant : question) add(variant);
    for (const auto& variant : course.Test)
        for (const CourseItem& task : variant) add(task);
    return all;
}
