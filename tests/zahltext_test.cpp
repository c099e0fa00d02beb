/*
 * Checks the conversions between numbers and text: ZahlText and ZahlTextEinfach write doubles with
 * 15 and floats with 7 significant digits, TextZahl reads the longest leading number of a text,
 * and Abrunden rounds down to a number of decimals. Most tests are tables of value and expected
 * text (or text and expected value) that small helpers walk through, each case traced by its
 * input. The round-trip tests feed several thousand random values through a writer and then
 * TextZahl. They compare the result with what TextZahl reads from a classic-locale reference text
 * of the same value rounded to the same number of digits. One test swaps both the C and the C++
 * global locale for a decimal comma and restores them at its end.
 */
#include "platform/zahltext.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plat::Abrunden;
using plat::TextZahl;
using plat::ZahlText;
using plat::ZahlTextEinfach;

// A NaN expectation is only ever checked through its text or with std::isnan, since NaN compares
// unequal to itself.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One table row: a double and the exact text ZahlText must give for it.
struct DoppeltText {
    double wert;
    const char* text;
};

// The same for single precision and ZahlTextEinfach.
struct EinfachText {
    float wert;
    const char* text;
};

void PruefeZahlText(const std::vector<DoppeltText>& faelle) {
    for (const auto& fall : faelle) {
        // Seventeen digits name the double exactly in a failure message; the default six would
        // hide the difference, printing 0.1 + 0.2 as 0.3 rather than 0.30000000000000004.
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << fall.wert);
        EXPECT_EQ(ZahlText(fall.wert), fall.text);
    }
}

void PruefeZahlTextEinfach(const std::vector<EinfachText>& faelle) {
    for (const auto& fall : faelle) {
        // Nine significant digits are enough to tell any two floats apart.
        SCOPED_TRACE(testing::Message() << std::setprecision(9) << fall.wert);
        EXPECT_EQ(ZahlTextEinfach(fall.wert), fall.text);
    }
}

// Reference formatting with the classic locale: the value rounded to `ziffern` significant digits in
// exponent form, as "%.<ziffern-1>e" writes it.
std::string Exponententext(double v, int ziffern) {
    std::ostringstream s;
    // The classic locale keeps the point as decimal separator whatever the global locale is.
    s.imbue(std::locale::classic());
    // In scientific form the precision counts the digits after the point, so ziffern - 1 gives
    // ziffern significant digits: (1.0 / 3, 15) gives "3.33333333333333e-01".
    s << std::scientific << std::setprecision(ziffern - 1) << v;
    return s.str();
}

// ---------------------------------------------------------------------------------------------------------
// ZahlText

TEST(ZahlText, DecimalFormWithBlankOrMinusAndNoLeadingZero) {
    // A positive value gets a blank in the sign place, a negative one a minus; the zero before the
    // point is dropped (0.05 is " .05") and -0 is written " 0". Only 15 significant digits are
    // kept: 1.0 / 3 shows fifteen threes and 12345.6789012345678 rounds to 12345.6789012346.
    PruefeZahlText({
        {0.0, " 0"},
        {-0.0, " 0"},
        {3, " 3"},
        {1000, " 1000"},
        {1.5, " 1.5"},
        {-0.5, "-.5"},
        {0.05, " .05"},
        {0.0002, " .0002"},
        {-0.300001, "-.300001"},
        {-2.9981, "-2.9981"},
        {-1.2346, "-1.2346"},
        {-3, "-3"},
        {1234.5678, " 1234.5678"},
        {-1000000, "-1000000"},
        {100.25, " 100.25"},
        {0.1, " .1"},
        {1.0 / 3, " .333333333333333"},
        {-2.0 / 3, "-.666666666666667"},
        {123456789012345.0, " 123456789012345"},
        {-999999999999999.0, "-999999999999999"},
        {1e14, " 100000000000000"},
        {0.000123456789012345, " .000123456789012345"},
        {12345.6789012345678, " 12345.6789012346"},
    });
}

// Products such as 57 * 0.01 are not the double nearest 0.57, but rounded to 15 digits they give
// the short decimal text.
TEST(ZahlText, LastPlaceErrorsOfProductsDoNotShow) {
    // Scroll bar steps times 0.01 and 0.1, and sums with an inexact binary value.
    PruefeZahlText({
        {57 * 0.01, " .57"},
        {7 * 0.01, " .07"},
        {1 * 0.01, " .01"},
        {99 * 0.01, " .99"},
        {100 * 0.01, " 1"},
        {3 * 0.1, " .3"},
        {25 * 0.1, " 2.5"},
        {100 * 0.1, " 10"},
        {0.1 + 0.2, " .3"},
        {1.1 * 1.1, " 1.21"},
        {3 * 3.0 * 3 * 3, " 81"},
    });
    // Every step from 1 to 100, scaled by a hundredth and by a tenth, as scroll bars produce them.
    for (int v = 1; v <= 100; ++v) {
        SCOPED_TRACE(v);
        const std::string hundertstel = ZahlText(v * 0.01);
        const std::string zehntel = ZahlText(v * 0.1);
        // At most two decimals, resp. one: the exact decimal v / 100 and v / 10.
        EXPECT_LE(hundertstel.size() - hundertstel.find('.'), 3u) << hundertstel;
        // Capping find at the size makes a text without a point count as no decimals; " .3" gives
        // 3 - 1 = 2, the point and one digit.
        EXPECT_LE(zehntel.size() - std::min(zehntel.find('.'), zehntel.size()), 2u) << zehntel;
        // Reading back must give the correctly rounded quotient, not the product, which can differ
        // from it in the last bit.
        EXPECT_EQ(TextZahl(hundertstel), v / 100.0);
        EXPECT_EQ(TextZahl(zehntel), v / 10.0);
    }
}

// Magnitudes from 1E15 up and below 1E-4 use the exponent form: a mantissa without trailing zeros,
// E, a sign and at least two exponent digits. The smallest normal double gives 2.22507385850720 at
// 15 digits, and dropping the trailing zero leaves 2.2250738585072.
TEST(ZahlText, ExponentFormOutsideDecimalRange) {
    PruefeZahlText({
        {1e15, " 1E+15"},
        {-1e15, "-1E+15"},
        {1e-5, " 1E-05"},
        {-1.5e20, "-1.5E+20"},
        {1.95312e45, " 1.95312E+45"},
        {1e100, " 1E+100"},
        {-1e-100, "-1E-100"},
        {0.00009999, " 9.999E-05"},
        {1e20 / 3, " 3.33333333333333E+19"},
        {123456789012345678.0, " 1.23456789012346E+17"},
        {std::numeric_limits<double>::max(), " 1.79769313486232E+308"},
        {-std::numeric_limits<double>::min(), "-2.2250738585072E-308"},
        {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-324"},
    });
}

// Rounding to 15 digits comes before the form is chosen: the double just below 1E15 is
// 999999999999999.875, which rounds to 1E15 and so is written in exponent form.
TEST(ZahlText, RoundingCarriesAcrossTheThresholds) {
    PruefeZahlText({
        // Just below 1E15: rounds up to 1E15 and so takes the exponent form.
        {std::nextafter(1e15, 0.0), " 1E+15"},
        {-std::nextafter(1e15, 0.0), "-1E+15"},
        {999999999999999.4, " 999999999999999"},
        // Just below 1E-4: rounds up to 1E-4 and so keeps the decimal form.
        {std::nextafter(1e-4, 0.0), " .0001"},
        {1e-4, " .0001"},
        {0.0000999999999999, " 9.99999999999E-05"},
        // Carry in the middle of the range and within the exponent form.
        {0.99999999999999994, " 1"},
        {9.9999999999999999e99, " 1E+100"},
        {9.99999999999999e99, " 9.99999999999999E+99"},
    });
}

// Infinities keep their sign place; NaN gets a blank even when its sign bit is set.
TEST(ZahlText, NonFiniteValues) {
    PruefeZahlText({{kInf, " Inf"}, {-kInf, "-Inf"}, {kNaN, " NaN"}, {-kNaN, " NaN"}});
    // These texts hold no leading number.
    EXPECT_EQ(TextZahl(ZahlText(kInf)), 0.0);
    // TextZahl does not read "Inf" or "NaN", so neither text survives a round trip.
    EXPECT_EQ(TextZahl(ZahlText(kNaN)), 0.0);
}

// The limits are 7 digits and 1E7: 9999999 stays decimal, 1E7 switches form, and 0.12345678 rounds
// to .1234568. The floor case is floor(-12.5) / 10 = -1.3.
TEST(ZahlTextEinfach, SevenSignificantDigits) {
    PruefeZahlTextEinfach({
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {-0.754f, "-.754"},
        {static_cast<float>(std::floor(-1.25 * 10) / 10), "-1.3"},
        {-0.1f, "-.1"},
        {0.1f, " .1"},
        {1.5f, " 1.5"},
        {-1.23456f, "-1.23456"},
        {0.12345678f, " .1234568"},
        {-0.300001f, "-.300001"},
        {1.2f, " 1.2"},
        {9999999.0f, " 9999999"},
        {1234567.0f, " 1234567"},
        {1e7f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {-1.5e20f, "-1.5E+20"},
        {1e-5f, " 1E-05"},
        // 1E-4 in single precision lies just below 1E-4 and rounds up to it.
        {1e-4f, " .0001"},
        {0.00012345f, " .00012345"},
        {std::numeric_limits<float>::max(), " 3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
        {std::numeric_limits<float>::infinity(), " Inf"},
        {-std::numeric_limits<float>::infinity(), "-Inf"},
        {std::numeric_limits<float>::quiet_NaN(), " NaN"},
    });
}

TEST(ZahlText, TextsDoNotDependOnTheLocale) {
    // A C++ global locale with a decimal comma, and a C locale with one where the system has it.
    struct Komma : std::numpunct<char> {
        // A numpunct facet that reports a comma as decimal point and a dot as grouping separator,
        // in groups of three.
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // std::locale::global returns the locale it replaces, kept to restore it at the end.
    const std::locale vorher = std::locale::global(std::locale(std::locale::classic(), new Komma));
    // Copied into a string because the text setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string cVorher = std::setlocale(LC_ALL, nullptr);
    // The first name the system accepts stays set; if none is known the C locale keeps its old
    // value and only the C++ one differs.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, name) != nullptr) break;

    EXPECT_EQ(ZahlText(1.5), " 1.5");
    EXPECT_EQ(ZahlText(1234567.25), " 1234567.25");
    EXPECT_EQ(ZahlText(-1.5e20), "-1.5E+20");
    EXPECT_EQ(ZahlTextEinfach(-0.754f), "-.754");
    // TextZahl stops at a comma, so "1,5" reads 1 and "1.234,5" reads 1.234.
    EXPECT_EQ(TextZahl("1.5"), 1.5);
    EXPECT_EQ(TextZahl("1,5"), 1.0);
    EXPECT_EQ(TextZahl("1.234,5"), 1.234);

    // EXPECT does not leave the test on failure, so both locales are always restored here.
    std::setlocale(LC_ALL, cVorher.c_str());
    std::locale::global(vorher);
}

// ---------------------------------------------------------------------------------------------------------
// TextZahl

struct TextWert {
    std::string text;
    double wert;
};

// Reads each text and compares value and sign bit, so that -0 and 0 are told apart.
void PruefeTextZahl(const std::vector<TextWert>& faelle) {
    for (const auto& fall : faelle) {
        // Some texts are tens of thousands of characters long, so the trace shows only their first
        // 40.
        SCOPED_TRACE("text \"" + fall.text.substr(0, 40) + "\"");
        const double gelesen = TextZahl(fall.text);
        EXPECT_EQ(gelesen, fall.wert);
        // EXPECT_EQ treats -0.0 and 0.0 as equal; only the sign bit separates "-0" from "0".
        EXPECT_EQ(std::signbit(gelesen), std::signbit(fall.wert));
    }
}

// Reading stops at the first character that cannot extend the number. An exponent without digits
// is dropped ("1e+-5" reads 1), and "0x10" reads just the "0".
TEST(TextZahl, LongestLeadingNumber) {
    PruefeTextZahl({
        {"-3", -3},     {"+7", 7},          {".5", 0.5},      {"-.5", -0.5},
        {"5.", 5},      {"0.05", 0.05},     {" .05", 0.05},   {"1E3", 1000},
        {"1e+3", 1000}, {"1.5e-3", 0.0015}, {" 1E+15", 1e15}, {" 1.95312E+45", 1.95312e45},
        {"1e", 1},      {"1e+", 1},         {"1e-", 1},       {"1e+-5", 1},
        {"1E5x", 1e5},  {"1e2e3", 100},     {"1.5.3", 1.5},   {"2,5", 2},
        {"12abc", 12},  {"1d5", 1},         {"0x10", 0},      {"007", 7},
        {"-0", -0.0},
    });
}

// Without a digit in the mantissa the result is zero; two signs ("--1", "+-1") also read as no
// number.
TEST(TextZahl, TextsWithoutLeadingNumberReadZero) {
    PruefeTextZahl({
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {"-.", 0},
        {"e5", 0},
        {".e5", 0},
        {"--1", 0},
        {"+-1", 0},
        {"Inf", 0},
        {"-inf", 0},
        {"nan", 0},
        {"Text1", 0},
        {"   ", 0},
        {"x1", 0},
    });
}

// Blanks, tabs, carriage returns and newlines are skipped anywhere, even between digits and inside
// the exponent.
TEST(TextZahl, BlanksAreIgnoredWhereverTheyStand) {
    PruefeTextZahl({
        {" - 1 . 5 e 1", -15},
        {"\t1\r\n2", 12},
        {"1 000", 1000},
        {"3 .", 3},
        {"1e 0 5", 1e5},
        {"- 0.3", -0.3},
        {"  .  2  5  ", 0.25},
        {"1 e", 1},
        {"1 e x", 1},
        {"+ \n 4", 4},
    });
    // The same number with blanks inserted at random places reads the same.
    std::mt19937 zufall(12345);
    const std::string leer = " \t\r\n";
    for (int i = 0; i < 500; ++i) {
        // A mantissa in (-1, 1) scaled by 2 to the power -200 ... 200, with a fixed seed so every
        // run sees the same values.
        const double v = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(zufall),
                                    std::uniform_int_distribution<int>(-200, 200)(zufall));
        // Seventeen significant digits are enough to get any double back exactly, so the plain
        // text must read as v.
        const std::string text = Exponententext(v, 17);
        std::string mitLeer;
        for (char c : text) {
            while (zufall() % 3 == 0) mitLeer += leer[zufall() % leer.size()];
            mitLeer += c;
        }
        SCOPED_TRACE(mitLeer);
        EXPECT_EQ(TextZahl(mitLeer), v);
    }
}

TEST(TextZahl, ConversionIsCorrectlyRounded) {
    // Halfway cases round to even: 9007199254740993 lies midway between 2^53 and 2^53 + 2 and
    // reads as 2^53, and ...995 reads as ...996. 3e-324 is more than half the smallest denormal
    // and rounds up to it.
    PruefeTextZahl({
        {"0.30000000000000004", 0.1 + 0.2},
        {"0.3", 0.3},
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740995", 9007199254740996.0},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"4e-320", 4e-320},
        {"3e-324", std::numeric_limits<double>::denorm_min()},
    });
}

TEST(TextZahl, BeyondTheDoubleRange) {
    // Long runs of zeros shift the value far out of range unless an exponent brings it back.
    const std::string vierhundertNullen(400, '0');
    // Overflow gives an infinity and underflow a zero, each with the text's sign. "0." + 400 zeros
    // + "1e400" is 1E-401 times 1E400, exactly 0.1. Exponents too large for any integer still
    // saturate correctly, and a zero mantissa stays zero.
    PruefeTextZahl({
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1.8e308", kInf},
        {"1" + vierhundertNullen, kInf},
        {"-1" + vierhundertNullen + ".5", -kInf},
        {"0." + vierhundertNullen + "1e800", kInf},
        {"1e99999999999999999999999", kInf},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"2e-324", 0.0},
        {"0." + vierhundertNullen + "1", 0.0},
        {"1" + vierhundertNullen + "e-800", 0.0},
        {"1e-99999999999999999999999", 0.0},
        {"0e99999999999999999999999", 0.0},
        {"0." + vierhundertNullen + "1e400", 0.1},
        {"1" + vierhundertNullen + "e-400", 1.0},
    });
}

TEST(TextZahl, VeryLongTexts) {
    // Ten thousand zeros, far more digits than any double needs.
    const std::string nullen(9999, '0');
    // 10000 threes read as the correctly rounded 1/3, and 10000 nines are about 1E10000 and
    // overflow. Leading zeros in the exponent do not count: "1e" + zeros + "2" is 100.
    PruefeTextZahl({
        {"1" + nullen + "e-9999", 1.0},
        {"0." + nullen + "5e9999", 0.5},
        {"0." + std::string(10000, '3'), 1.0 / 3},
        // The sign as a char, not a literal: GCC 12 at -O3 mistakes putting a literal in front of
        // this temporary for an overlapping copy (a false -Wrestrict); the text comes out the same.
        {'-' + std::string(10000, '9'), -kInf},
        {std::string(10000, ' ') + "7" + std::string(10000, '\n'), 7},
        {"1e" + nullen + "2", 100},
        {"1e" + std::string(10000, '9'), kInf},
        {"1e-" + std::string(10000, '9'), 0.0},
        {std::string(10000, '.'), 0.0},
        {std::string(10000, '-'), 0.0},
        {"2" + std::string(200000, '0') + "e-200000", 2.0},
    });
}

TEST(TextZahl, ReadsOnlyTheGivenCharacters) {
    const std::string text = "12345e5";
    // A string_view shorter than its text must not let the reader run on into the characters that
    // follow.
    EXPECT_EQ(TextZahl(std::string_view(text).substr(0, 2)), 12);
    EXPECT_EQ(TextZahl(std::string_view(text).substr(0, 6)), 12345);  // "12345e" without exponent digits
    EXPECT_EQ(TextZahl(std::string_view(text).substr(0, 0)), 0);
    EXPECT_EQ(TextZahl(std::string_view(text).substr(3)), 45e5);

    // Characters in a block of their own with no terminator after them.
    const char quelle[] = {'-', '1', '.', '5', 'e', '+', '1'};
    // Indexed by length: "" and "-" read 0, "-1" and "-1." read -1, "-1.5" up to "-1.5e+" read
    // -1.5, and only the full "-1.5e+1" reads -15.
    const double erwartet[] = {0, 0, -1, -1, -1.5, -1.5, -1.5, -15};
    for (std::size_t laenge = 0; laenge <= sizeof quelle; ++laenge) {
        // A heap block of exactly the view's length, with no terminator after it;
        // make_unique<char[]>(0) is valid for the empty case.
        const auto block = std::make_unique<char[]>(laenge);
        std::memcpy(block.get(), quelle, laenge);
        EXPECT_EQ(TextZahl(std::string_view(block.get(), laenge)), erwartet[laenge]) << laenge;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Round trips through the number text

// Random finite doubles of all magnitudes: raw bit patterns, values around the thresholds of the
// decimal form, and short decimals.
std::vector<double> ZufallsDoppelte() {
    // Fixed seed, so the same values come out on every run.
    std::mt19937_64 zufall(20240611);
    std::vector<double> werte;
    for (int i = 0; i < 2000; ++i) {
        const double v = std::bit_cast<double>(zufall());
        // Raw bit patterns that are infinities or NaN are dropped, so this group has fewer than
        // 2000 values.
        if (std::isfinite(v)) werte.push_back(v);
    }
    std::uniform_real_distribution<double> mantisse(1.0, 10.0);
    // Exponents -7 ... 18 put values on both sides of the two decimal-form thresholds, 1E-4 and
    // 1E15.
    std::uniform_int_distribution<int> exponent(-7, 18);
    for (int i = 0; i < 2000; ++i) {
        const double v = mantisse(zufall) * std::pow(10.0, exponent(zufall));
        werte.push_back(zufall() % 2 ? v : -v);
    }
    std::uniform_int_distribution<int> ganz(-1000000, 1000000);
    std::uniform_int_distribution<int> stellen(0, 8);
    // Short decimals: an integer up to a million divided by 10^0 ... 10^8.
    for (int i = 0; i < 1000; ++i) werte.push_back(ganz(zufall) / std::pow(10.0, stellen(zufall)));
    return werte;
}

std::vector<float> ZufallsEinfache() {
    std::mt19937 zufall(424242);
    std::vector<float> werte;
    for (int i = 0; i < 2000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(zufall()));
        if (std::isfinite(v)) werte.push_back(v);
    }
    std::uniform_real_distribution<float> mantisse(1.0f, 10.0f);
    // Here -7 ... 10 covers the single-precision thresholds 1E-4 and 1E7.
    std::uniform_int_distribution<int> exponent(-7, 10);
    for (int i = 0; i < 2000; ++i) {
        const float v = mantisse(zufall) * static_cast<float>(std::pow(10.0, exponent(zufall)));
        werte.push_back(zufall() % 2 ? v : -v);
    }
    return werte;
}

// The form of a number text: sign place, then either decimal form without a zero before the point and
// without trailing zeros, or a mantissa 1 ... 9.xx with a signed exponent of two or three digits.
void PruefeForm(const std::string& text, double gelesen, int ziffern, double obereGrenze) {
    // Decimal form: sign place, then an integer without leading zero and an optional fraction
    // ending in a nonzero digit, or a point and such a fraction.
    static const std::regex dezimal(R"([ -]([1-9][0-9]*(\.[0-9]*[1-9])?|\.[0-9]*[1-9]))");
    static const std::regex exponentiell(R"([ -][1-9](\.[0-9]*[1-9])?E[+-][0-9]{2,3})");
    const double betrag = std::abs(gelesen);
    if (betrag >= 1e-4 && betrag < obereGrenze) {
        EXPECT_TRUE(std::regex_match(text, dezimal)) << text;
    } else {
        EXPECT_TRUE(std::regex_match(text, exponentiell)) << text;
    }
    // The sign place holds a minus exactly when the value read is negative.
    EXPECT_EQ(text[0] == '-', gelesen < 0) << text;
    int signifikant = 0;
    bool begonnen = false;
    // Significant digits run from the first nonzero digit to the end of the mantissa and include
    // inner zeros: " 100.25" has 5 and " .000123" has 3.
    for (char c : text.substr(0, text.find('E'))) {
        begonnen = begonnen || (c >= '1' && c <= '9');
        if (begonnen && c >= '0' && c <= '9') ++signifikant;
    }
    EXPECT_LE(signifikant, ziffern) << text;
}

// Each value's number text reads back as the value rounded to `ziffern` significant digits and has the
// form of a number text.
template <typename T>
void PruefeRundreise(const std::vector<T>& werte, std::string (*zahlText)(T), int ziffern,
                     double obereGrenze) {
    for (T v : werte) {
        const std::string text = zahlText(v);
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << v << " -> \"" << text << "\"");
        // The value read from the text is checked, not the text, so both sides go through the same
        // reader.
        const double gelesen = TextZahl(text);
        // For a float, Exponententext gets the value widened to double, which is exact, so the
        // reference is the float rounded to 7 digits.
        EXPECT_EQ(gelesen, TextZahl(Exponententext(v, ziffern)));
        PruefeForm(text, gelesen, ziffern, obereGrenze);
    }
}

TEST(ZahlText, RoundTripGivesTheValueRoundedToFifteenDigits) {
    // The decimal form holds up to 1E15, the exponent form beyond it.
    PruefeRundreise(ZufallsDoppelte(), &ZahlText, 15, 1e15);
}

TEST(ZahlTextEinfach, RoundTripGivesTheValueRoundedToSevenDigits) {
    // For single precision the decimal form ends at 1E7.
    PruefeRundreise(ZufallsEinfache(), &ZahlTextEinfach, 7, 1e7);
}

// ---------------------------------------------------------------------------------------------------------
// Abrunden

struct Rundung {
    double wert;
    int stellen;
    double erwartet;
};

void PruefeAbrunden(const std::vector<Rundung>& faelle) {
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << fall.wert << ", " << fall.stellen);
        EXPECT_EQ(Abrunden(fall.wert, fall.stellen), fall.erwartet);
    }
}

// Rounding is always down, towards minus infinity: -1.25 at one decimal gives -1.3. The float
// -1.23456f is slightly below -1.23456 as a double, so six decimals give -1.234561. With 0
// decimals the result is the floor.
TEST(Abrunden, RoundsDownTowardsMinusInfinity) {
    PruefeAbrunden({
        {0.1234, 3, 0.123},
        {2.9999, 3, 2.999},
        {-0.0005, 3, -0.001},
        {1.25, 1, 1.2},
        {-1.25, 1, -1.3},
        {-0.05, 1, -0.1},
        {static_cast<double>(0.12345678f), 6, 0.123456},
        {static_cast<double>(-1.23456f), 6, -1.234561},
        {-1.234561, 4, -1.2346},
        {static_cast<double>(-0.3f), 6, -0.300001},
        {static_cast<double>(-0.7534f), 3, -0.754},
        {static_cast<double>(0.1234f), 3, 0.123},
        {-1.5, 6, -1.5},
        {1.5, 6, 1.5},
        {-3, 6, -3},
        {0.0, 3, 0.0},
        {-0.5, 0, -1},
        {2.5, 0, 2},
    });
}

TEST(Abrunden, ProductsJustBelowAWholeNumberLoseOneStep) {
    // The raw product is floored with no correction, so a product just below a whole number loses
    // a whole step.
    PruefeAbrunden({
        {0.0003, 4, 0.0002},   // 0.0003 * 10000 is 2.9999999999999996
        {-2.998, 4, -2.9981},  // -2.998 * 10000 is -29980.000000000004
        {1.005, 3, 1.004},     // 1.005 * 1000 is 1004.9999999999999
    });
}

TEST(Abrunden, ReadOutTexts) {
    // Mouse position in single precision: stored rounded to 6 decimals, shown rounded to 4.
    const EinfachText maus[] = {
        {0.12345678f, " .1234"}, {-0.5f, "-.5"},       {-1.23456f, "-1.2346"}, {0.1f, " .1"},
        {0.0003f, " .0002"},     {-2.998f, "-2.9981"}, {1.5f, " 1.5"},         {0.0f, " 0"},
    };
    for (const auto& fall : maus) {
        SCOPED_TRACE(testing::Message() << std::setprecision(9) << fall.wert);
        // Rounded down twice, to 6 decimals and then 4, and written by ZahlText: 0.0003f gives "
        // .0002" and -2.998f gives "-2.9981".
        EXPECT_EQ(ZahlText(Abrunden(Abrunden(fall.wert, 6), 4)), fall.text);
    }
    // Single-precision values rounded to 3 and to 1 decimal.
    const struct {
        float wert;
        int stellen;
        const char* text;
    } einfach[] = {
        {-0.7534f, 3, "-.754"}, {0.1234f, 3, " .123"}, {1.25f, 1, " 1.2"}, {-1.25f, 1, "-1.3"},
        {-0.05f, 1, "-.1"},     {0.04f, 1, " 0"},      {-2.5f, 1, "-2.5"},
    };
    for (const auto& fall : einfach) {
        SCOPED_TRACE(testing::Message() << std::setprecision(9) << fall.wert << ", " << fall.stellen);
        // 0.04f times 10 is below 1, so it floors to 0 and is written " 0".
        EXPECT_EQ(ZahlTextEinfach(static_cast<float>(Abrunden(fall.wert, fall.stellen))), fall.text);
    }
    // Double values rounded to 6 decimals, as new bounds.
    PruefeZahlText({
        {Abrunden(static_cast<double>(-0.3f), 6), "-.300001"},
        {Abrunden(static_cast<double>(-1.5f), 6), "-1.5"},
        {Abrunden(-1.5 + 4.5 / 3, 6), " 0"},
        {Abrunden(1 - 3.0 / 3, 6), " 0"},
    });
}

TEST(Abrunden, LimitsOfTheArguments) {
    constexpr double kGroesste = std::numeric_limits<double>::max();
    // Negative decimals count as zero; when the scaled product overflows, a value that is already
    // a whole number comes back unchanged, and infinities pass through.
    PruefeAbrunden({
        {1.5, -1, 1.0},  // decimals below 0 count as 0
        {-1.5, -7, -2.0},
        {1e300, 22, 1e300},  // the product overflows; the value is a whole number already
        {kGroesste, 6, kGroesste},
        {-kGroesste, 6, -kGroesste},
        {kInf, 3, kInf},
        {-kInf, 3, -kInf},
    });
    // More than 22 decimals give the same result as 22.
    EXPECT_EQ(Abrunden(0.123456789, 30), Abrunden(0.123456789, 22));
    // At 22 decimals the result is floor(v * 1E22) / 1E22.
    EXPECT_EQ(Abrunden(1.0 / 3, 22), std::floor(1.0 / 3 * 1e22) / 1e22);
    EXPECT_TRUE(std::isnan(Abrunden(kNaN, 3)));
}

}  // namespace
