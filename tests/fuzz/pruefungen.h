#pragma once

// Properties of the number texts, checked by the fuzz targets on every generated input and by the
// regression test on every file of their corpora. Each check answers an empty string when everything
// holds, otherwise a description of the first property that fails.
//
// The reference values come from the C library's reader in the classic locale (correctly rounded,
// independent of TextZahl) and from std::to_chars in exponent form for the rounding to significant digits.

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/zahltext.h"

namespace fuzzpruefung {

using Leser = double (*)(std::string_view);

// The reference reader: the longest leading decimal number of `text`, read by the C library.
inline double ReferenzLesen(const std::string& text) {
    static const locale_t klassisch = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, klassisch);
}

inline bool BitGleich(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A value for a message: shortest round-trip text and bit pattern.
inline std::string Wert(double v) {
    std::array<char, 64> puffer{};
    const auto ende = std::to_chars(puffer.data(), puffer.data() + puffer.size(), v).ptr;
    std::string text(puffer.data(), ende);
    std::array<char, 20> bits{};
    const auto bitsEnde =
        std::to_chars(bits.data(), bits.data() + bits.size(), std::bit_cast<std::uint64_t>(v), 16).ptr;
    return text + " (0x" + std::string(bits.data(), bitsEnde) + ")";
}

// A text for a message: printable characters as they are, the others as \xNN, long texts cut.
inline std::string Sichtbar(std::string_view text) {
    constexpr std::size_t kHoechstens = 120;
    std::string aus = "\"";
    for (std::size_t i = 0; i < std::min(text.size(), kHoechstens); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            aus += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            aus += "\\x";
            aus += kHex[c >> 4];
            aus += kHex[c & 15];
        }
    }
    aus += '"';
    if (text.size() > kHoechstens) aus += "... (" + std::to_string(text.size()) + " characters)";
    return aus;
}

inline bool IstLeer(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// The longest leading number of a text without blanks: sign, digits, point, digits, exponent with at
// least one digit; "0" when there is none.
inline std::string LaengsteZahl(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t ziffern = 0;
    for (; i < t.size() && IstZiffer(t[i]); ++i) ++ziffern;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && IstZiffer(t[i]); ++i) ++ziffern;
    if (ziffern == 0) return "0";
    std::size_t j = i;
    if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
        ++j;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && IstZiffer(t[j])) {
            while (j < t.size() && IstZiffer(t[j])) ++j;
            i = j;
        }
    }
    return std::string(t.substr(0, i));
}

// Reading an arbitrary text: never NaN, the same on every reading, blanks anywhere do not matter, a
// letter after the text does not matter, a text that does not start with a sign, a digit or a point
// reads +0, and the value is the correctly rounded value of the longest leading number.
inline std::string PruefeTextZahl(std::string_view text, Leser lesen = plat::TextZahl) {
    const double wert = lesen(text);
    const auto name = [&] { return "TextZahl(" + Sichtbar(text) + ") = " + Wert(wert); };
    if (std::isnan(wert)) return name() + ": NaN";
    if (!BitGleich(lesen(text), wert)) return name() + ": a second reading differs";

    std::string ohneLeer;
    for (char c : text)
        if (!IstLeer(c)) ohneLeer += c;
    const double ohneLeerWert = lesen(ohneLeer);
    if (!BitGleich(ohneLeerWert, wert)) return name() + ": without blanks it reads " + Wert(ohneLeerWert);

    const std::string mitBuchstabe = std::string(text) + "x";
    const double mitBuchstabeWert = lesen(mitBuchstabe);
    if (!BitGleich(mitBuchstabeWert, wert))
        return name() + ": with a letter appended it reads " + Wert(mitBuchstabeWert);

    if (!ohneLeer.empty() && std::string_view("+-.0123456789").find(ohneLeer[0]) == std::string_view::npos &&
        !BitGleich(wert, 0.0))
        return name() + ": a text starting with " + Sichtbar(ohneLeer.substr(0, 1)) + " must read 0";

    const std::string zahl = LaengsteZahl(ohneLeer);
    const double erwartet = ReferenzLesen(zahl);
    if (!BitGleich(wert, erwartet))
        return name() + ": the leading number " + Sichtbar(zahl) + " has the value " + Wert(erwartet);
    return {};
}

// A value rounded to `ziffern` significant digits: its digits without trailing zeros, the decimal
// exponent of the rounded value and the rounded value read back.
struct Gerundet {
    std::string ziffern;
    int exponent = 0;
    double wert = 0;
};

inline Gerundet Runden(double v, int ziffern) {
    std::array<char, 64> puffer{};
    const auto ende = std::to_chars(puffer.data(), puffer.data() + puffer.size(), v,
                                    std::chars_format::scientific, ziffern - 1)
                          .ptr;
    const std::string roh(puffer.data(), ende);  // "-d.ddde+XX"
    Gerundet g;
    g.wert = ReferenzLesen(roh);
    const std::size_t e = roh.find('e');
    for (char c : roh.substr(0, e))
        if (IstZiffer(c)) g.ziffern += c;
    while (g.ziffern.size() > 1 && g.ziffern.back() == '0') g.ziffern.pop_back();
    const std::size_t exponentAnfang = e + (roh[e + 1] == '+' ? 2 : 1);
    std::from_chars(roh.data() + exponentAnfang, roh.data() + roh.size(), g.exponent);
    return g;
}

// The number text `text` written for `v` with `ziffern` significant digits and decimal form below
// 10^grenzeExponent: the fixed texts of zero, infinities and NaN; otherwise blank or minus, the decimal
// form (no zero before the point, no trailing zeros after it) exactly for rounded magnitudes in
// [1E-4, 10^grenzeExponent), else the exponent form (mantissa 1 ... 9.9..., no trailing zeros, "E", sign,
// two or three exponent digits), the digits of the rounded value, and the rounded value on reading back.
inline std::string PruefeZahlText(double v, const std::string& text, int ziffern, int grenzeExponent,
                                  Leser lesen = plat::TextZahl) {
    const auto name = [&] { return Wert(v) + " written as " + Sichtbar(text); };
    if (std::isnan(v)) return text == " NaN" ? std::string() : name() + ": NaN is written \" NaN\"";
    if (std::isinf(v)) {
        const char* soll = v > 0 ? " Inf" : "-Inf";
        return text == soll ? std::string() : name() + ": must be \"" + soll + "\"";
    }
    if (v == 0) return text == " 0" ? std::string() : name() + ": zero is written \" 0\"";

    if (text.size() < 2 || text[0] != (std::signbit(v) ? '-' : ' '))
        return name() + ": must start with " + (std::signbit(v) ? "a minus" : "a blank");

    const Gerundet g = Runden(v, ziffern);
    const std::string rumpf = text.substr(1);
    static const std::regex kDezimalForm(R"([1-9][0-9]*|([1-9][0-9]*)?\.[0-9]*[1-9])");
    static const std::regex kExponentForm(R"([1-9](\.[0-9]*[1-9])?E[+-](0[1-9]|[1-9][0-9]{1,2}))");
    const bool dezimal = g.exponent >= -4 && g.exponent < grenzeExponent;
    if (!std::regex_match(rumpf, dezimal ? kDezimalForm : kExponentForm))
        return name() + ": not in " + (dezimal ? "decimal" : "exponent") + " form (rounded exponent " +
               std::to_string(g.exponent) + ")";

    std::string textZiffern;
    for (char c : rumpf.substr(0, rumpf.find('E')))
        if (IstZiffer(c) && !(textZiffern.empty() && c == '0')) textZiffern += c;
    while (textZiffern.size() > 1 && textZiffern.back() == '0') textZiffern.pop_back();
    if (textZiffern != g.ziffern) return name() + ": the digits must be " + g.ziffern;

    const double gelesen = lesen(text);
    if (!BitGleich(gelesen, g.wert))
        return name() + ": reads back as " + Wert(gelesen) + ", rounded value " + Wert(g.wert);
    const double referenz = ReferenzLesen(text);
    if (!BitGleich(referenz, g.wert))
        return name() + ": the C library reads " + Wert(referenz) + ", rounded value " + Wert(g.wert);
    return {};
}

template <typename T>
T AusBytes(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, sizeof(T)> roh{};
    std::memcpy(roh.data(), bytes.data(), std::min(bytes.size(), roh.size()));
    return std::bit_cast<T>(roh);
}

// A decimal value m * 10^e made of the same bytes: the upper bytes as the digits m, the lowest byte as
// the exponent e (-128 ... 127, divided by `teiler`). Values with short decimal expansions meet the
// rounding carries and the thresholds of the decimal form far more often than random bit patterns.
template <typename T>
T DezimalWert(std::span<const std::uint8_t> bytes, int teiler) {
    using Ganz = std::conditional_t<sizeof(T) == sizeof(std::uint64_t), std::uint64_t, std::uint32_t>;
    const auto u = AusBytes<Ganz>(bytes);
    const int exponent = static_cast<std::int8_t>(u & 0xff) / teiler;
    return static_cast<T>(ReferenzLesen(std::to_string(u >> 8) + "e" + std::to_string(exponent)));
}

// Writing the values held in arbitrary bytes: each 8 bytes as a double for ZahlText, each 4 bytes as a
// float for ZahlTextEinfach (a short tail filled up with zero bytes), each taken both as its bit pattern
// and as a decimal value.
inline std::string PruefeZahlTexte(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += sizeof(double)) {
        for (const double v :
             {AusBytes<double>(bytes.subspan(i)), DezimalWert<double>(bytes.subspan(i), 1)}) {
            std::string fehler = PruefeZahlText(v, plat::ZahlText(v), 15, 15);
            if (!fehler.empty()) return "ZahlText: " + fehler;
        }
    }
    for (std::size_t i = 0; i < bytes.size(); i += sizeof(float)) {
        for (const float v : {AusBytes<float>(bytes.subspan(i)), DezimalWert<float>(bytes.subspan(i), 3)}) {
            std::string fehler = PruefeZahlText(v, plat::ZahlTextEinfach(v), 7, 7);
            if (!fehler.empty()) return "ZahlTextEinfach: " + fehler;
        }
    }
    return {};
}

// For the fuzz targets: a failed property ends the run with its description, so that libFuzzer keeps
// the input as a crash.
inline int Ergebnis(const std::string& fehler) {
    if (!fehler.empty()) {
        std::fprintf(stderr, "property failed: %s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace fuzzpruefung
