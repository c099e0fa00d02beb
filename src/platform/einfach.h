#pragma once
// Passing a double as a single-precision value: magnitudes beyond the single range become
// infinities of their sign (instead of an undefined conversion), NaN stays NaN.
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

namespace plat {

inline float Einfach(double v) {
    // Up to FLT_MAX plus half its last step a value still rounds to FLT_MAX; the midpoint itself
    // rounds to even, which is beyond the range.
    constexpr double kGrenze = static_cast<double>(FLT_MAX) + 0x1p103;
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    constexpr float kUnendlich = std::numeric_limits<float>::infinity();
    if (std::fabs(v) >= kGrenze) return v > 0 ? kUnendlich : -kUnendlich;
    return static_cast<float>(v);
}

// A place on the screen as a single-precision value: always finite. A magnitude beyond the single
// range (a pointer on the border of a picture whose scale reaches the end of that range) is pulled in
// to the largest single value of its sign; NaN stays NaN.
inline float EinfachEndlich(double v) {
    const float f = Einfach(v);
    if (std::isinf(f)) return f > 0 ? FLT_MAX : -FLT_MAX;
    return f;
}

// Whether v is a finite value within the single-precision range.
inline bool ImEinfachenBereich(double v) {
    return std::isfinite(v) && std::fabs(v) <= FLT_MAX;
}

// v as a single-precision value, or nothing where it has none: NaN, or a magnitude that rounds
// beyond the single range.
inline std::optional<float> AlsEinfach(double v) {
    const float f = Einfach(v);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

}  // namespace plat
