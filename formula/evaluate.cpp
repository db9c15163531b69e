// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/evaluate.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace formula {

namespace {

// Computes a formula tree to a number by recursion, with NaN for an operation outside its domain.
// While Evaluate walks the tree, one shared clearance is lowered at each place that could be a
// pole, so the caller learns how near to a pole the point came. EvaluateSides does this for both
// sides of an equation with a single clearance, and Satisfies combines it with the agreement of
// the sides to decide on a root.
constexpr double Undefined = std::numeric_limits<double>::quiet_NaN();

// Relative agreement of two sides that counts as equality: far above the
// rounding of a school formula evaluated at a root, far below any real gap.
constexpr double EqualityTolerance = 1e-9;

// Brings back a value that rounding pushed just past 1, such as 1 + 1e-12. The domain test lets it
// through, but std::asin would answer NaN.
double Clamped(double value) { return std::fmax(-1.0, std::fmin(1.0, value)); }

// Lowers the clearance to how far a quantity that must not vanish is from 0.
void Keep(double* clearance, double distance) {
    if (clearance) *clearance = std::fmin(*clearance, std::fabs(distance));
}

double CallFunction(const std::string& name, double u, double* clearance) {
    if (name == "sin") return std::sin(u);
    if (name == "cos") return std::cos(u);
    if (name == "tg") {
        // The distance is recorded before the domain test, so a point refused as a pole still
        // lowers the clearance.
        Keep(clearance, std::cos(u));
        return std::fabs(std::cos(u)) < DomainMargin ? Undefined : std::tan(u);
    }
    if (name == "ctg") {
        Keep(clearance, std::sin(u));
        return std::fabs(std::sin(u)) < DomainMargin ? Undefined : std::cos(u) / std::sin(u);
    }
    if (name == "arcsin") return std::fabs(u) > 1 + DomainMargin ? Undefined : std::asin(Clamped(u));
    if (name == "arccos") return std::fabs(u) > 1 + DomainMargin ? Undefined : std::acos(Clamped(u));
    if (name == "arctg") return std::atan(u);
    // This form gives values between 0 and pi, so arcctg(-1) is 3pi/4 and not -pi/4.
    if (name == "arcctg") return std::numbers::pi / 2 - std::atan(u);
    if (name == "sqrt") return u < -DomainMargin ? Undefined : std::sqrt(std::fmax(u, 0.0));
    if (name == "abs") return std::fabs(u);
    throw std::invalid_argument("unknown function '" + name + "'");
}

double RaisePower(double base, double exponent, double* clearance) {
    const double whole = std::round(exponent);
    // A computed exponent may miss a whole number by rounding. Taking it as whole keeps a negative
    // base defined: (-2)^3 is -8, while (-8)^(1/3) is undefined.
    const bool integral = std::fabs(exponent - whole) < 1e-12;
    if (base < 0 && !integral) return Undefined;
    // A negative exponent divides by a power of the base, so a base near 0 is a pole like any zero
    // denominator.
    if (exponent < 0) {
        Keep(clearance, base);
        if (std::fabs(base) < DomainMargin) return Undefined;
    }
    return integral ? std::pow(base, whole) : std::pow(base, exponent);
}

}  // namespace

Bindings& Bindings::Set(const std::string& name, double value) {
    for (size_t i = 0; i < count_; ++i) {
        if (values_[i].first == name) {
            values_[i].second = value;
            return *this;
        }
    }
    // Reached only for a new name: rebinding a known one returns above and works even when all
    // places are taken.
    if (count_ == Room) throw std::length_error("more than " + std::to_string(Room) + " names to bind");
    values_[count_++] = {name, value};
    return *this;
}

const double* Bindings::Find(const std::string& name) const {
    for (size_t i = 0; i < count_; ++i)
        if (values_[i].first == name) return &values_[i].second;
    return nullptr;
}

double Evaluate(const Node& node, const Bindings& bindings, double* clearance) {
    const auto value = [&](const Node& child) { return Evaluate(child, bindings, clearance); };
    switch (node.Kind) {
    case NodeKind::Number: return node.Value;
    case NodeKind::Pi: return std::numbers::pi;
    case NodeKind::Symbol:
        if (const double* value = bindings.Find(node.Text)) return *value;
        throw std::invalid_argument("no value for '" + node.Text + "'");
    case NodeKind::Call: return CallFunction(node.Text, value(node.Left()), clearance);
    case NodeKind::Negate: return -value(node.Left());
    // One sign serves the whole tree, so the signs move together: with Sign 1, a ± b ∓ c is a + b
    // - c, and with -1 it is a - b + c.
    case NodeKind::PlusMinus: return bindings.Sign * value(node.Left());
    case NodeKind::MinusPlus: return -bindings.Sign * value(node.Left());
    case NodeKind::Add: return value(node.Left()) + value(node.Right());
    case NodeKind::Subtract: return value(node.Left()) - value(node.Right());
    case NodeKind::Multiply: return value(node.Left()) * value(node.Right());
    case NodeKind::Divide: {
        // The denominator comes first, so its pole is noted and the numerator is not evaluated
        // when the quotient is undefined.
        const double denominator = value(node.Right());
        Keep(clearance, denominator);
        if (std::fabs(denominator) < DomainMargin) return Undefined;
        return value(node.Left()) / denominator;
    }
    case NodeKind::Power: return RaisePower(value(node.Left()), value(node.Right()), clearance);
    }
    return Undefined;
}

bool Sides::Defined() const { return std::isfinite(Lhs) && std::isfinite(Rhs); }

double Sides::Scale() const { return 1 + std::fabs(Lhs) + std::fabs(Rhs); }

Sides EvaluateSides(const Equation& equation, double unknown) {
    Bindings bindings;
    bindings.Set(equation.Unknown, unknown);
    // Clearance starts at infinity because it is only ever lowered; an equation without any pole
    // then passes every clearance test.
    Sides sides{0, 0, std::numeric_limits<double>::infinity()};
    sides.Lhs = Evaluate(equation.Lhs, bindings, &sides.Clearance);
    sides.Rhs = Evaluate(equation.Rhs, bindings, &sides.Clearance);
    return sides;
}

bool Satisfies(const Equation& equation, double unknown) {
    const Sides sides = EvaluateSides(equation, unknown);
    // The tolerance grows with the sides: when both are 100, Scale is 201 and they may differ by
    // about 2e-7.
    return sides.Defined() && sides.Clearance >= RootClearance &&
           std::fabs(sides.Difference()) <= EqualityTolerance * sides.Scale();
}

}  // namespace formula
