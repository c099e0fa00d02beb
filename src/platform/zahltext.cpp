#include "platform/zahltext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace plat {

namespace {

// Writes a value with `ziffern` significant digits; values whose rounded magnitude lies in
// [1E-4, 10^grenzeExponent) are written in decimal form, the others in exponent form.
template <typename T>
std::string Zahltext(T v, int ziffern, int grenzeExponent) {
    if (std::isnan(v)) return " NaN";
    if (v == 0) return " 0";  // negative zero too
    const char vorzeichen = std::signbit(v) ? '-' : ' ';
    if (std::isinf(v)) return std::string(1, vorzeichen) + "Inf";

    // "d.ddd...e+XX": the digits rounded to `ziffern` places and the exponent of the rounded value, so
    // that a carry into the next power of ten moves the exponent as well.
    std::array<char, 64> puffer{};
    const auto ergebnis = std::to_chars(puffer.data(), puffer.data() + puffer.size(), std::abs(v),
                                        std::chars_format::scientific, ziffern - 1);
    const std::string_view roh(puffer.data(), static_cast<std::size_t>(ergebnis.ptr - puffer.data()));
    const std::size_t e = roh.find('e');

    std::string ziffernText;
    for (char c : roh.substr(0, e))
        if (c != '.') ziffernText += c;
    while (ziffernText.size() > 1 && ziffernText.back() == '0') ziffernText.pop_back();

    const bool negativerExponent = roh[e + 1] == '-';
    int betrag = 0;
    std::from_chars(roh.data() + e + 2, roh.data() + roh.size(), betrag);
    const int exponent = negativerExponent ? -betrag : betrag;

    std::string text(1, vorzeichen);
    const int anzahl = static_cast<int>(ziffernText.size());
    if (exponent >= -4 && exponent < grenzeExponent) {
        if (exponent < 0) {
            text += '.';
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += ziffernText;
        } else if (anzahl <= exponent + 1) {
            text += ziffernText;
            text.append(static_cast<std::size_t>(exponent + 1 - anzahl), '0');
        } else {
            text.append(ziffernText, 0, static_cast<std::size_t>(exponent + 1));
            text += '.';
            text.append(ziffernText, static_cast<std::size_t>(exponent + 1));
        }
        return text;
    }

    text += ziffernText[0];
    if (anzahl > 1) {
        text += '.';
        text.append(ziffernText, 1);
    }
    text += negativerExponent ? "E-" : "E+";
    if (betrag < 10) text += '0';
    text += std::to_string(betrag);
    return text;
}

bool IstLeerzeichen(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Walks over a text, stepping over blanks; `Zeichen` returns '\0' at the end of the text.
class Leser {
  public:
    explicit Leser(std::string_view text) : text_(text) {}

    char Zeichen() {
        while (pos_ < text_.size() && IstLeerzeichen(text_[pos_])) ++pos_;
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void Weiter() { ++pos_; }
    std::size_t Stelle() const { return pos_; }
    void Zurueck(std::size_t stelle) { pos_ = stelle; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Bounds the decimal exponents counted while reading, far outside the double range, so that no count can
// overflow however long the text is.
constexpr std::int64_t kExponentGrenze = 1'000'000'000;

std::int64_t Begrenzt(std::int64_t wert) {
    return std::clamp(wert, -kExponentGrenze, kExponentGrenze);
}

}  // namespace

std::string ZahlText(double v) {
    return Zahltext(v, 15, 15);
}

std::string ZahlTextEinfach(float v) {
    return Zahltext(v, 7, 7);
}

double TextZahl(std::string_view text) {
    Leser leser(text);
    std::string zahl;  // the number without blanks and sign, as std::from_chars reads it

    bool negativ = false;
    if (leser.Zeichen() == '+' || leser.Zeichen() == '-') {
        negativ = leser.Zeichen() == '-';
        leser.Weiter();
    }

    // Decimal exponent of the first significant digit, without the written exponent; it decides between
    // infinity and zero when the value lies outside the double range.
    bool signifikant = false;
    std::int64_t stellenExponent = -1;
    bool ziffern = false;
    while (IstZiffer(leser.Zeichen())) {
        const char c = leser.Zeichen();
        signifikant = signifikant || c != '0';
        if (signifikant) stellenExponent = Begrenzt(stellenExponent + 1);
        zahl += c;
        ziffern = true;
        leser.Weiter();
    }
    if (leser.Zeichen() == '.') {
        zahl += '.';
        leser.Weiter();
        std::int64_t nachkomma = 0;
        while (IstZiffer(leser.Zeichen())) {
            const char c = leser.Zeichen();
            nachkomma = Begrenzt(nachkomma + 1);
            if (!signifikant && c != '0') {
                signifikant = true;
                stellenExponent = -nachkomma;
            }
            zahl += c;
            ziffern = true;
            leser.Weiter();
        }
    }
    if (!ziffern) return 0.0;

    std::int64_t exponent = 0;
    const std::size_t vorExponent = leser.Stelle();
    if (leser.Zeichen() == 'e' || leser.Zeichen() == 'E') {
        leser.Weiter();
        bool exponentNegativ = false;
        std::string exponentText = "e";
        if (leser.Zeichen() == '+' || leser.Zeichen() == '-') {
            exponentNegativ = leser.Zeichen() == '-';
            exponentText += leser.Zeichen();
            leser.Weiter();
        }
        if (IstZiffer(leser.Zeichen())) {
            while (IstZiffer(leser.Zeichen())) {
                exponentText += leser.Zeichen();
                exponent = Begrenzt(exponent * 10 + (leser.Zeichen() - '0'));
                leser.Weiter();
            }
            if (exponentNegativ) exponent = -exponent;
            zahl += exponentText;
        } else {
            leser.Zurueck(vorExponent);  // "e" without digits is not part of the number
        }
    }

    double wert = 0.0;
    const auto ergebnis = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
    if (ergebnis.ec == std::errc::result_out_of_range) {
        const bool zuGross = signifikant && stellenExponent + exponent > 0;
        wert = zuGross ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ergebnis.ec != std::errc{}) {
        wert = 0.0;
    }
    return negativ ? -wert : wert;
}

double Abrunden(double v, int stellen) {
    static constexpr std::array<double, 23> kZehnerpotenzen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double p = kZehnerpotenzen[static_cast<std::size_t>(std::clamp(stellen, 0, 22))];
    const double skaliert = v * p;
    if (std::isinf(skaliert) && std::isfinite(v)) return v;
    return std::floor(skaliert) / p;
}

}  // namespace plat
