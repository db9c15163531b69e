// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/check.h"

#include "formula/evaluate.h"
#include "formula/roots.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <map>
#include <mutex>
#include <numbers>
#include <string>

namespace formula {

// Judges by numbers, not by algebra, whether a set of values names exactly the roots of an
// equation. MembersToCheck expands a set into concrete members by running its integer parameters
// and signs; these are put into the equation directly and compared with the roots that FindRoots
// gives. JudgeSolutionSet records the first failure of each sort, and CheckQuestion turns the
// verdicts on all choices into messages. NamesRootsOf makes a like test against several equations
// and keeps its searches in a table guarded by a mutex. Values are compared within a tolerance,
// since members and roots both carry rounding.
const Interval CheckedInterval{-2 * std::numbers::pi, 2 * std::numbers::pi};

namespace {

// Parameters -3..3 are checked wherever their members lie.
constexpr int NearParameters = 3;

// How far the parameters run to find every member on the interval: far enough
// for a period of pi/20 on [-2pi, 2pi] with one parameter.
constexpr int FarParameters = 200;
// Smaller because the bindings multiply: one parameter up to 200 gives 401 of them, two up to 40
// give 81 * 81 = 6561, while two up to 200 would give 160801.
constexpr int FarParametersOfTwo = 40;

std::string OriginText(const Series& series, const Bindings& bindings) {
    std::string origin;
    for (const std::string& parameter : series.Parameters) {
        if (!origin.empty()) origin += ", ";
        // Find is dereferenced unchecked, so every parameter of the series must be bound by now;
        // ForEachBinding sees to that before it calls visit.
        origin += parameter + " = " + std::to_string(static_cast<int>(*bindings.Find(parameter)));
    }
    if (HasSign(series.Value)) origin += std::string(origin.empty() ? "" : ", ") + (bindings.Sign > 0 ? "sign +" : "sign -");
    return origin;
}

// Calls visit for every binding of the series' parameters within [-limit, limit],
// each parameter running 0, 1, -1, 2, -2, ... so that small values come first.
template <typename Visit>
void ForEachBinding(const Series& series, Bindings& bindings, size_t next, int limit, Visit& visit) {
    // All parameters are bound here. A series without parameters arrives at once and is visited a
    // single time.
    if (next == series.Parameters.size()) {
        visit();
        return;
    }
    for (int step = 0; step <= 2 * limit; ++step) {
        // Step 3 gives (3 + 1) / 2 = 2 and step 4 gives -4 / 2 = -2; the last step, 2 * limit,
        // gives -limit, so both ends are reached.
        const int value = step % 2 == 0 ? -step / 2 : (step + 1) / 2;
        bindings.Set(series.Parameters[next], value);
        ForEachBinding(series, bindings, next + 1, limit, visit);
    }
}

// The ends are widened a little, so a member computed as -2pi with a rounding error still counts
// as on the interval. NaN is never within.
bool Within(double value, const Interval& interval) {
    return value >= interval.From - 1e-9 && value <= interval.To + 1e-9;
}

bool CloseTo(double a, double b) { return std::fabs(a - b) <= RootTolerance; }

std::string IntervalText(const Interval& interval) {
    return "[" + DescribeValue(interval.From) + "; " + DescribeValue(interval.To) + "]";
}

std::string MemberText(const Member& member) {
    return DescribeValue(member.Value) + (member.Origin.empty() ? "" : " (" + member.Origin + ")");
}

std::string ChoiceName(const Question& question, size_t index) {
    return "choice " + std::to_string(index + 1) +
           (static_cast<int>(index + 1) == question.Right ? " (the right one)" : "");
}

// Needs a verdict that failed: with neither NonRoot nor Outside set, the last line reads
// MissedRoot without a test. Only the first failure found in this order is told.
std::string FailureText(const SetVerdict& verdict, const Interval& interval) {
    if (verdict.NonRoot) return "names x = " + MemberText(*verdict.NonRoot) + ", which is not a root";
    if (verdict.Outside) return "names x = " + MemberText(*verdict.Outside) + ", outside " + IntervalText(interval);
    return "misses the root " + DescribeValue(*verdict.MissedRoot);
}

}  // namespace

bool HasSign(const Node& node) {
    if (node.Kind == NodeKind::PlusMinus || node.Kind == NodeKind::MinusPlus) return true;
    return std::any_of(node.Children.begin(), node.Children.end(), HasSign);
}

std::vector<Member> MembersToCheck(const SolutionSet& set, const Interval& interval) {
    std::vector<Member> members;
    for (const Series& series : set.Parts) {
        const int farLimit = series.Parameters.size() > 1 ? FarParametersOfTwo : FarParameters;
        // One pass for each sign, where a sign occurs. Without one, a second pass would only list
        // the same members again.
        for (const int sign : HasSign(series.Value) ? std::vector<int>{1, -1} : std::vector<int>{1}) {
            Bindings bindings;
            bindings.Sign = sign;
            auto visit = [&] {
                const double value = Evaluate(series.Value, bindings);
                bool near = true;
                for (const std::string& parameter : series.Parameters)
                    near = near && std::fabs(*bindings.Find(parameter)) <= NearParameters;
                // Keeps undefined members explicitly, as Within refuses NaN and the judges must
                // see them. For x = pi/2 + 2*pi*n the member at n = 3, about 20.4, is off [-2pi,
                // 2pi] but kept as near; the one at n = 4 is dropped. A series without parameters
                // is always near.
                if (near || std::isnan(value) || Within(value, interval))
                    members.push_back({value, OriginText(series, bindings)});
            };
            ForEachBinding(series, bindings, 0, farLimit, visit);
        }
    }
    return members;
}

NamedValues ValuesOf(const SolutionSet& set, const Interval& interval, bool finite) {
    NamedValues values;
    std::vector<double> all;
    for (const Member& member : MembersToCheck(set, interval)) {
        // NaN has to stay out of the list: it has no place in an order, and the sort below relies
        // on one.
        if (std::isnan(member.Value)) values.HasUndefined = true;
        else if (finite || Within(member.Value, interval)) all.push_back(member.Value);
    }
    std::sort(all.begin(), all.end());
    // Each value is compared with the last one kept, which suffices because the list is sorted. So
    // pi named by two series, with slightly different rounding, is counted once.
    for (const double value : all)
        if (values.Defined.empty() || !CloseTo(value, values.Defined.back())) values.Defined.push_back(value);
    return values;
}

// The sizes are compared before std::equal runs, since it walks b for as many steps as a has and
// would otherwise pass the end of a shorter b.
bool SameValues(const NamedValues& a, const NamedValues& b) {
    return a.HasUndefined == b.HasUndefined && a.Defined.size() == b.Defined.size() &&
           std::equal(a.Defined.begin(), a.Defined.end(), b.Defined.begin(), CloseTo);
}

namespace {

// The roots of an equation on an interval, searched for once: the mistakes of
// a course end in the same few hundred equations again and again, and each
// search evaluates the equation tens of thousands of times.
RootSearch RootsOnce(const Equation& equation, const Interval& interval) {
    // Both statics are shared by all callers, so found is touched only under the mutex.
    static std::mutex mutex;
    static std::map<std::string, RootSearch> found;
    const std::string key = ToText(equation.Lhs) + " = " + ToText(equation.Rhs) + " on " +
                            std::to_string(interval.From) + "; " + std::to_string(interval.To);
    {
        const std::lock_guard lock(mutex);
        if (const auto known = found.find(key); known != found.end()) return known->second;
    }
    // The search runs without the lock, so a long one does not hold up other threads. Two threads
    // may then search the same equation; emplace keeps the entry that came first, and each thread
    // returns its own result.
    const RootSearch search = FindRoots(equation, interval.From, interval.To);
    const std::lock_guard lock(mutex);
    found.emplace(key, search);
    return search;
}

}  // namespace

// Tests the members first, since that needs no root search, and searches each equation only when
// every member has passed.
bool NamesRootsOf(const std::vector<Equation>& equations, const SolutionSet& set, const Interval& interval,
                  bool finite) {
    const std::vector<Member> members = MembersToCheck(set, interval);
    for (const Member& member : members) {
        if (std::isnan(member.Value) || (finite && !Within(member.Value, interval))) return false;
        // One equation satisfied is enough for a member, but the loop further down asks for the
        // roots of every equation, so together the set must equal the union of the roots.
        const bool root = std::any_of(equations.begin(), equations.end(),
                                      [&](const Equation& equation) { return Satisfies(equation, member.Value); });
        if (!root) return false;
    }
    for (const Equation& equation : equations) {
        const RootSearch search = RootsOnce(equation, interval);
        if (search.HoldsOnStretch) return false;
        for (const double root : search.Roots) {
            const bool named = std::any_of(members.begin(), members.end(),
                                           [&](const Member& member) { return CloseTo(member.Value, root); });
            if (!named) return false;
        }
    }
    return true;
}

// Walks both ascending lists side by side and counts each value in one pair at most. With {0, 1,
// 2} and {1, 3}: 0 is skipped, 1 matches, 2 is skipped, and the result is 1.
size_t CommonValues(const NamedValues& a, const NamedValues& b) {
    size_t common = 0;
    for (auto i = a.Defined.begin(), j = b.Defined.begin(); i != a.Defined.end() && j != b.Defined.end();) {
        if (CloseTo(*i, *j)) {
            ++common;
            ++i;
            ++j;
        } else if (*i < *j) {
            ++i;
        } else {
            ++j;
        }
    }
    return common;
}

SetVerdict JudgeSolutionSet(const Equation& equation, const SolutionSet& set, const std::vector<double>& roots,
                            const Interval& interval, bool finite) {
    SetVerdict verdict;
    const std::vector<Member> members = MembersToCheck(set, interval);
    for (const Member& member : members) {
        // The first failing member is kept. As parameters run from 0 outwards, it tends to be one
        // with small values, which reads best in a message.
        if (!verdict.NonRoot && (std::isnan(member.Value) || !Satisfies(equation, member.Value)))
            verdict.NonRoot = member;
        if (finite && !verdict.Outside && !std::isnan(member.Value) && !Within(member.Value, interval))
            verdict.Outside = member;
    }
    // With no members at all, the first root is reported as missed; with no roots either, an empty
    // set is right.
    for (const double root : roots) {
        const bool named = std::any_of(members.begin(), members.end(),
                                       [&](const Member& member) { return CloseTo(member.Value, root); });
        if (!named) {
            verdict.MissedRoot = root;
            break;
        }
    }
    return verdict;
}

std::vector<std::string> CheckQuestion(const Question& question) {
    std::vector<std::string> problems;
    const bool finite = question.AskedInterval.has_value();
    const Interval interval = finite ? *question.AskedInterval : CheckedInterval;

    if (question.Right < 1 || question.Right > static_cast<int>(question.Choices.size()))
        problems.push_back("the right choice " + std::to_string(question.Right) + " is not one of the choices");
    for (size_t i = 0; i < question.Choices.size(); ++i) {
        const SolutionSet& choice = question.Choices[i];
        if (choice.Unknown != question.Equation.Unknown)
            problems.push_back(ChoiceName(question, i) + " names the unknown " + choice.Unknown +
                               ", the equation's is " + question.Equation.Unknown);
        if (finite)
            for (const Series& series : choice.Parts)
                if (!series.Parameters.empty())
                    problems.push_back(ChoiceName(question, i) + " has a parameter; roots on an interval are a list");
    }
    // The later steps presume a well-formed question, so any problem of form ends the check before
    // the costly root search.
    if (!problems.empty()) return problems;

    // Searched once for the whole question: every choice is judged against the same roots on the
    // same interval.
    const RootSearch search = FindRoots(question.Equation, interval.From, interval.To);
    if (search.HoldsOnStretch) {
        problems.push_back("the equation holds on a whole stretch of " + IntervalText(interval) +
                           ", so it has no isolated roots");
        return problems;
    }

    for (size_t i = 0; i < question.Choices.size(); ++i) {
        const SetVerdict verdict = JudgeSolutionSet(question.Equation, question.Choices[i], search.Roots, interval, finite);
        const bool markedRight = static_cast<int>(i + 1) == question.Right;
        if (markedRight && !verdict.Right())
            problems.push_back(ChoiceName(question, i) + " " + FailureText(verdict, interval));
        if (!markedRight && verdict.Right())
            problems.push_back(ChoiceName(question, i) + " is right as well: it names exactly the roots");
    }

    std::vector<NamedValues> values;
    for (const SolutionSet& choice : question.Choices) values.push_back(ValuesOf(choice, interval, finite));
    // Starting j at i + 1 compares each pair once, so four choices make six comparisons and no
    // pair is reported twice.
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j)
            if (SameValues(values[i], values[j]))
                problems.push_back("choices " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                                   " name the same values" + (finite ? "" : " on " + IntervalText(interval)));
    return problems;
}

std::string DescribeValue(double value) {
    char decimals[32];
    const auto written = std::to_chars(decimals, decimals + sizeof decimals, value, std::chars_format::fixed, 4);
    std::string text(decimals, written.ptr);
    // Denominators are tried upwards, so the first hit is the reduced fraction. For 2.0944 the
    // value over pi is 0.6667: times 1 and times 2 are not whole, times 3 is 2, which gives
    // "2π/3". Zero already hits at denominator 1.
    for (int denominator = 1; denominator <= 24; ++denominator) {
        const double numerator = value / std::numbers::pi * denominator;
        const double whole = std::round(numerator);
        if (std::fabs(numerator - whole) > 1e-7) continue;
        const long n = static_cast<long>(whole);
        std::string multiple = n == 0 ? "0" : n == 1 ? "π" : n == -1 ? "-π" : std::to_string(n) + "π";
        if (denominator > 1 && n != 0) multiple += "/" + std::to_string(denominator);
        return text + " (" + multiple + ")";
    }
    return text;
}

}  // namespace formula
