#pragma once
// Passing a double as a single-precision value: magnitudes beyond the single range become
// infinities of their sign (instead of an undefined conversion), NaN stays NaN.
#include <cfloat>
#include <cmath>
#include <limits>

namespace plat {

inline float Einfach(double v) {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (v > FLT_MAX) {
        // Values that round to FLT_MAX in single precision still are in range.
        return v < static_cast<double>(FLT_MAX) * (1.0 + 0x1p-25) ? FLT_MAX
                                                                  : std::numeric_limits<float>::infinity();
    }
    if (v < -FLT_MAX)
        return v > -static_cast<double>(FLT_MAX) * (1.0 + 0x1p-25) ? -FLT_MAX
                                                                   : -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

}  // namespace plat
