#include "escape_time/fluchtzeit.h"

#include <cmath>
#include <limits>

namespace fraktal {

int LetzterSchritt(double iterationen) {
    if (!(0.0 <= iterationen)) return -1;  // below 0 or NaN: the first test of the counter fails
    if (iterationen >= kHoechsterSchritt) return kHoechsterSchritt;
    return static_cast<int>(iterationen);  // truncation is the floor for values of 0 or more
}

double SchrittAbstand(double zNeuRe, double zNeuIm, double zRe, double zIm) {
    const double abstand = std::sqrt((zNeuRe - zRe) * (zNeuRe - zRe) + (zNeuIm - zIm) * (zNeuIm - zIm));
    // Which NaN an operation on two NaNs yields depends on the operand order the compiler picked;
    // only the fact that it is NaN is meaningful.
    return std::isnan(abstand) ? std::numeric_limits<double>::quiet_NaN() : abstand;
}

Ergebnis Fluchtzeit(double cRe, double cIm, double z0Re, double z0Im, double iterationen, double radius) {
    const int letzter = LetzterSchritt(iterationen);
    double zRe = z0Re;
    double zIm = z0Im;
    double abstand = 0.0;
    int n = 0;
    for (; n <= letzter; ++n) {
        const double zNeuRe = (zRe * zRe - zIm * zIm) + cRe;
        const double zNeuIm = zIm * (zRe * 2) + cIm;
        const double r = std::sqrt(zNeuRe * zNeuRe + zNeuIm * zNeuIm);
        if (radius < r) return {true, n, 0.0};
        abstand = SchrittAbstand(zNeuRe, zNeuIm, zRe, zIm);
        zRe = zNeuRe;
        zIm = zNeuIm;
    }
    return {false, n, abstand};
}

Zellen ZellenDerSpalte(double minY, double maxY, double schrittY) {
    Zellen zellen{{}, minY};
    const bool aufwaerts = schrittY >= 0;
    const double spanne = std::fabs(maxY - minY) / std::fabs(schrittY);
    if (spanne < 4096) zellen.y.reserve(static_cast<std::size_t>(spanne) + 2);
    double zaehler = minY;
    while (aufwaerts ? zaehler <= maxY : zaehler >= maxY) {
        zellen.y.push_back(zaehler);
        const double weiter = zaehler + schrittY;
        const bool stehtStill = weiter == zaehler || std::isnan(weiter);
        zaehler = weiter;
        if (stehtStill || zellen.y.size() >= kHoechstZellen) break;
    }
    zellen.ende = zaehler;
    return zellen;
}

}  // namespace fraktal
