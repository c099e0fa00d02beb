// What the tests of the escape-time arithmetic and of the column engine share: special values and the bits
// of a double, for comparisons that tell 0 from -0 and one NaN from another.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace fraktal {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

inline std::uint64_t Bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

}  // namespace fraktal
