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
