#pragma once

// Number texts of the window: how computed numbers are written into text boxes, how the texts of the
// boxes are read back as numbers, and the rounding down to a fixed number of decimals. Pure C++, no Qt,
// independent of the locale.

#include <string>
#include <string_view>

namespace plat {

// Number text of a double-precision value, rounded to 15 significant digits.
//
// - The text starts with a blank for a value of zero or more and with "-" for a negative one; negative
//   zero is written " 0".
// - The decimal separator is always a point; there is no zero before it (" .05", "-.5") and trailing
//   zeros are left off (" 1.5", " 1000", " 3").
// - Decimal form when the value rounded to 15 digits has a magnitude m with 1E-4 <= m < 1E15, otherwise
//   exponent form: the mantissa 1 ... 9.99999999999999 without trailing zeros, "E", the sign of the
//   exponent and at least two exponent digits (" 1E+15", " 1E-05", "-1.5E+20", " 1E+100"). The choice
//   follows the rounded value, so 999999999999999.9 is written " 1E+15".
// - Infinities are written " Inf" and "-Inf", NaN " NaN" (whatever its sign bit). These texts contain no
//   leading number, so TextZahl reads them as 0.
std::string ZahlText(double v);

// Number text of a single-precision value: as ZahlText, rounded to 7 significant digits, with decimal
// form for 1E-4 <= m < 1E7 (" 9999999", " 1E+07", " 1.234568E+07").
std::string ZahlTextEinfach(float v);

// Text number: the value of the longest leading number of a text. Never fails, never throws and reads
// nothing beyond the given characters.
//
// - Blanks (space, tab, CR, LF) are ignored wherever they stand: " - 1 . 5 e 1" reads -15.
// - The number is an optional sign ("+" or "-"), digits, an optional point followed by optional digits,
//   and an optional exponent ("e" or "E", an optional sign and at least one digit). There must be at least
//   one digit before or after the point. An "e" without exponent digits ends the number ("1e" reads 1).
// - The point is the only decimal separator: "2,5" reads 2, "1.5.3" reads 1.5.
// - A text without a leading number reads 0 ("", "abc", "-", ".", " Inf").
// - The conversion is correctly rounded to the nearest double. A number beyond the double range reads as
//   infinity of its sign ("1e400" reads +inf, "-1e400" -inf); a number too small in magnitude for the
//   smallest denormal reads as zero of its sign ("1e-400" reads 0, "-1e-400" and "-0" read -0).
// - Digit strings of any length are read.
double TextZahl(std::string_view text);

// Rounds down, towards minus infinity, to `stellen` decimals: floor(v * 10^stellen) / 10^stellen, each
// operation in double precision with 10^stellen exact. Because v * 10^stellen is itself rounded, a value
// whose product falls just below a whole number loses one step (Abrunden(1.005, 3) == 1.004,
// Abrunden(0.0003, 4) == 0.0002).
//
// `stellen` is taken within 0 ... 22, the decimals for which 10^stellen is exact; values outside are
// clamped to that range. A finite v so large that the product overflows is a whole number already and
// is returned unchanged; infinities and NaN pass through.
double Abrunden(double v, int stellen);

}  // namespace plat
