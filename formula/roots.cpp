// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/roots.h"

#include "formula/evaluate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace formula {

namespace {

// About 3e-4 apart on [-2pi, 2pi]: school equations keep their roots at least
// a few hundredths apart, so no bracket holds two sign changes.
constexpr int SampleCount = 40000;

// The samples reach this far past both ends, so a root at an end lies between
// samples like any other.
constexpr double SampleOverhang = 0.01;

// A run of roots at least this long means the equation is an identity there.
constexpr double StretchLength = 0.1;

struct Sample {
    double X;
    double Difference;  // NaN where undefined
    bool Root;
};

Sample TakeSample(const Equation& equation, double x) {
    const Sides sides = EvaluateSides(equation, x);
    return {x, sides.Defined() ? sides.Difference() : std::numeric_limits<double>::quiet_NaN(),
            Satisfies(equation, x)};
}

double Magnitude(const Sample& sample) {
    return std::isnan(sample.Difference) ? std::numeric_limits<double>::infinity() : std::fabs(sample.Difference);
}

// Halves a bracket with a sign change until it cannot shrink; gives NaN when
// an undefined point turns up inside (a pole).
double Bisect(const Equation& equation, Sample low, Sample high) {
    for (int step = 0; step < 200; ++step) {
        const double middle = 0.5 * (low.X + high.X);
        if (middle <= low.X || middle >= high.X) break;
        const Sample sample = TakeSample(equation, middle);
        if (std::isnan(sample.Difference)) return std::numeric_limits<double>::quiet_NaN();
        if (sample.Difference == 0) return middle;
        if ((sample.Difference < 0) == (low.Difference < 0)) low = sample;
        else high = sample;
    }
    return 0.5 * (low.X + high.X);
}

// Golden-section search for the least |lhs - rhs| on [low, high].
double MinimiseMagnitude(const Equation& equation, double low, double high) {
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = high - ratio * (high - low);
    double b = low + ratio * (high - low);
    double fa = Magnitude(TakeSample(equation, a));
    double fb = Magnitude(TakeSample(equation, b));
    for (int step = 0; step < 200 && high - low > 1e-15 * std::fmax(1.0, std::fabs(low)); ++step) {
        if (fa <= fb) {
            high = b;
            b = a;
            fb = fa;
            a = high - ratio * (high - low);
            fa = Magnitude(TakeSample(equation, a));
        } else {
            low = a;
            a = b;
            fa = fb;
            b = low + ratio * (high - low);
            fb = Magnitude(TakeSample(equation, b));
        }
    }
    return fa <= fb ? a : b;
}

bool HasStretchOfRoots(const std::vector<Sample>& samples) {
    double runStart = 0;
    bool inRun = false;
    for (const Sample& sample : samples) {
        if (!sample.Root) {
            inRun = false;
            continue;
        }
        if (!inRun) runStart = sample.X;
        inRun = true;
        if (sample.X - runStart >= StretchLength) return true;
    }
    return false;
}

// Groups candidates that lie within RootTolerance of their neighbour; each
// group is one root at the group's mean.
std::vector<double> Distinct(std::vector<double> candidates) {
    std::sort(candidates.begin(), candidates.end());
    std::vector<double> roots;
    for (size_t start = 0; start < candidates.size();) {
        size_t end = start + 1;
        while (end < candidates.size() && candidates[end] - candidates[end - 1] <= RootTolerance) ++end;
        double sum = 0;
        for (size_t i = start; i < end; ++i) sum += candidates[i];
        roots.push_back(sum / static_cast<double>(end - start));
        start = end;
    }
    return roots;
}

}  // namespace

RootSearch FindRoots(const Equation& equation, double from, double to) {
    const double start = from - SampleOverhang;
    const double step = (to - from + 2 * SampleOverhang) / SampleCount;
    std::vector<Sample> samples;
    samples.reserve(SampleCount + 1);
    for (int i = 0; i <= SampleCount; ++i) samples.push_back(TakeSample(equation, start + i * step));

    RootSearch search;
    if (HasStretchOfRoots(samples)) {
        search.HoldsOnStretch = true;
        return search;
    }

    std::vector<double> candidates;
    for (int i = 1; i < SampleCount; ++i) {
        const Sample& before = samples[i - 1];
        const Sample& here = samples[i];
        const Sample& after = samples[i + 1];
        if (!std::isnan(here.Difference) && !std::isnan(after.Difference) &&
            (here.Difference < 0) != (after.Difference < 0) && here.Difference != 0 && after.Difference != 0)
            candidates.push_back(Bisect(equation, here, after));
        const double magnitude = Magnitude(here);
        if (std::isfinite(magnitude) && magnitude <= Magnitude(before) && magnitude <= Magnitude(after))
            candidates.push_back(MinimiseMagnitude(equation, before.X, after.X));
    }

    std::vector<double> roots;
    for (const double candidate : candidates)
        if (!std::isnan(candidate) && candidate >= from - 1e-9 && candidate <= to + 1e-9 &&
            Satisfies(equation, candidate))
            roots.push_back(candidate);
    search.Roots = Distinct(std::move(roots));
    return search;
}

}  // namespace formula
