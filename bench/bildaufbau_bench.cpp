// Image build on the start interval (-3 .. 1.5 x -1.5 .. 1.5, radius 30, z0 = 0, white from 80, cycle
// threshold 0.05), in two settings: cell size factor 3 with 100 iterations and factor 1 with 1000.
//
//   (a) a plain scalar loop over the build's grid: Fluchtzeit and the colour rule for every cell;
//   (b) the column engine over the same grid, asked column by column with the next columns announced as
//       the build does, plus the same colour rule;
//   (c) the whole build end to end, with its yields to the event loop and its painting (see below).
//
// After the runs the ratios of the median times are printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "escape_time/fluchtzeit.h"
#include "escape_time/spaltenrechner.h"
#include "quelmwarte.h"

namespace {

using fraktal::Ergebnis;
using fraktal::Spalte;

constexpr double kMinX = -3, kMaxX = 1.5, kMinY = -1.5, kMaxY = 1.5;
constexpr double kRadius = 30;
constexpr int kWeissAb = 80;
constexpr double kZykelsucher = 0.05;

// Stand-in colours: eight escape bands, the cycle colour, black and white.
constexpr fraktal::Farbtafel kTafel = {
    {0x0000ff, 0x00ff00, 0xff0000, 0x00ffff, 0xff00ff, 0xffff00, 0x008080, 0x800080},
    0x808000,
    0x000000,
    0xffffff};

std::uint32_t Farbe(const Ergebnis& e) {
    return fraktal::ZellFarbe(e, kWeissAb, kZykelsucher, kTafel);
}

// The build's grid for a cell size factor: its columns as jobs of the engine.
std::vector<Spalte> Raster(double faktor, double iterationen) {
    const double schrittX = ((kMaxX - kMinX) * faktor) / 900;
    const double schrittY = ((kMaxY - kMinY) * faktor) / 600;
    std::vector<Spalte> spalten;
    for (const double x : fraktal::ZellenDerSpalte(kMinX, kMaxX, schrittX).y)
        spalten.push_back({x, kMinY, kMaxY, schrittY, 0, 0, iterationen, kRadius});
    return spalten;
}

std::size_t Zellen(const std::vector<Spalte>& spalten) {
    const Spalte& s = spalten.front();
    return spalten.size() * fraktal::ZellenDerSpalte(s.minY, s.maxY, s.schrittY).y.size();
}

// (a)
void Skalar(benchmark::State& state, double faktor, double iterationen) {
    const std::vector<Spalte> spalten = Raster(faktor, iterationen);
    std::vector<std::uint32_t> bild(Zellen(spalten));
    for (auto _ : state) {
        std::size_t p = 0;
        for (const Spalte& s : spalten) {
            for (const double y : fraktal::ZellenDerSpalte(s.minY, s.maxY, s.schrittY).y)
                bild[p++] =
                    Farbe(fraktal::Fluchtzeit(s.punktX, y, s.startX, s.startY, s.iterationen, s.radius));
        }
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
    state.counters["Zellen"] = static_cast<double>(bild.size());
}

// (b)
void Spaltenrechner(benchmark::State& state, double faktor, double iterationen) {
    const std::vector<Spalte> spalten = Raster(faktor, iterationen);
    std::vector<std::uint32_t> bild(Zellen(spalten));
    fraktal::SpaltenRechner rechner;  // lives as long as the window would
    double laengsteRechnung = 0;
    for (auto _ : state) {
        std::size_t p = 0;
        for (std::size_t k = 0; k < spalten.size(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<Ergebnis>& ergebnis = rechner.Rechne(spalten[k]);
            const std::chrono::duration<double, std::milli> dauer = std::chrono::steady_clock::now() - start;
            laengsteRechnung = std::max(laengsteRechnung, dauer.count());
            const std::size_t bis = std::min(spalten.size(), k + 1 + fraktal::kVorausSpalten);
            rechner.Vorausrechnen(std::vector<Spalte>(spalten.begin() + k + 1, spalten.begin() + bis));
            for (const Ergebnis& e : ergebnis) bild[p++] = Farbe(e);
        }
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
    state.counters["Zellen"] = static_cast<double>(bild.size());
    state.counters["laengste_Rechnung_ms"] = laengsteRechnung;
}

// ---- (c) The whole build end to end ---------------------------------------------------------------------
// Place for the build itself: register here a benchmark named "c_Bildaufbau/<setting>" for each setting of
// kEinstellungen that runs the window's build on the start interval with those parameters, including its
// yields to the event loop and its painting (it needs the window, so it comes with it). main() prints its
// ratio to (a) as soon as it is registered.
struct Einstellung {
    const char* name;
    double faktor, iterationen;
};
constexpr Einstellung kEinstellungen[] = {{"faktor3_iter100", 3, 100}, {"faktor1_iter1000", 1, 1000}};

// Peak resident memory of the process in MB (VmHWM), or -1 where it can't be read.
double SpitzenspeicherMB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char zeile[256];
    double kb = -1;
    while (std::fgets(zeile, sizeof zeile, f))
        if (std::sscanf(zeile, "VmHWM: %lf kB", &kb) == 1) break;
    std::fclose(f);
    return kb / 1024;
}

// The window's build, shown on the display the platform gives (see RegistriereGesamtaufbau), with its
// yields and its painting onto the screen: what a user waits for.
void Gesamtaufbau(benchmark::State& state, double faktor, double iterationen) {
    Quelmwarte programm;
    Form1& f = programm.form;
    f.show();
    f.hscAufloesung->SetValue(static_cast<int>(faktor));
    f.hscIterationen->SetValue(static_cast<int>(iterationen / 10));
    plat::DoEvents();

    using Uhr = std::chrono::steady_clock;
    Uhr::time_point letzter{};
    double laengsteLuecke = 0;
    int yields = 0;
    plat::SetzeYieldBeobachter([&] {
        const auto jetzt = Uhr::now();
        if (yields++ > 0)
            laengsteLuecke =
                std::max(laengsteLuecke, std::chrono::duration<double, std::milli>(jetzt - letzter).count());
        letzter = jetzt;
    });
    for (auto _ : state) {
        yields = 0;
        programm.bild.Bildaufbau();
        benchmark::ClobberMemory();
    }
    plat::SetzeYieldBeobachter(nullptr);
    state.counters["Yields"] = yields;
    state.counters["laengste_Luecke_ms"] = laengsteLuecke;
    state.counters["Spitze_MB"] = SpitzenspeicherMB();
}

void RegistriereGesamtaufbau() {
    // The toolkit's own choice of platform: the X display where there is one, else offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quelm_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    plat::AnwendungEinrichten();
    for (const Einstellung& e : kEinstellungen)
        benchmark::RegisterBenchmark((std::string("c_Bildaufbau/") + e.name).c_str(), Gesamtaufbau, e.faktor,
                                     e.iterationen)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
}

// A ratio of two times in words: "2.5x faster than" below 1, "2.5x slower than" above.
std::string Vergleich(double verhaeltnis) {
    char text[64];
    if (verhaeltnis <= 1)
        std::snprintf(text, sizeof text, "%.1fx faster than", 1 / verhaeltnis);
    else
        std::snprintf(text, sizeof text, "%.1fx slower than", verhaeltnis);
    return text;
}

// Console output as usual (in colour only into a terminal), and the real times of every run kept by
// name, for their medians.
class Sammler : public benchmark::ConsoleReporter {
  public:
    Sammler() : ConsoleReporter(Farbig() ? OO_ColorTabular : OO_Tabular) {}
    static bool Farbig() {
        const char* term = std::getenv("TERM");
        return isatty(fileno(stdout)) && term && std::string(term) != "dumb";
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration)
                zeiten_[name].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                mediane_[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Median real time in milliseconds over the repetitions, or a negative value if there was no
    // such run.
    double Zeit(const std::string& name) const {
        if (const auto m = mediane_.find(name); m != mediane_.end()) return m->second;
        const auto it = zeiten_.find(name);
        if (it == zeiten_.end() || it->second.empty()) return -1;
        std::vector<double> z = it->second;
        std::sort(z.begin(), z.end());
        const std::size_t n = z.size();
        return n % 2 ? z[n / 2] : (z[n / 2 - 1] + z[n / 2]) / 2;
    }

  private:
    std::map<std::string, std::vector<double>> zeiten_;
    std::map<std::string, double> mediane_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Einstellung& e : kEinstellungen) {
        benchmark::RegisterBenchmark((std::string("a_Skalar/") + e.name).c_str(), Skalar, e.faktor,
                                     e.iterationen)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("b_Spaltenrechner/") + e.name).c_str(), Spaltenrechner,
                                     e.faktor, e.iterationen)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    RegistriereGesamtaufbau();

    // A shared machine drifts: every benchmark runs several times, the repetitions of all of them
    // interleaved in random order, and the ratios are taken from the medians. Flags given on the
    // command line come later and win.
    std::vector<char*> argumente(argv, argv + argc);
    char wiederholungen[] = "--benchmark_repetitions=5";
    char verschraenkt[] = "--benchmark_enable_random_interleaving=true";
    char nurZusammenfassung[] = "--benchmark_display_aggregates_only=true";
    argumente.insert(argumente.begin() + 1, {wiederholungen, verschraenkt, nurZusammenfassung});
    int anzahl = static_cast<int>(argumente.size());
    argumente.push_back(nullptr);
    benchmark::Initialize(&anzahl, argumente.data());
    if (benchmark::ReportUnrecognizedArguments(anzahl, argumente.data())) return 1;
    Sammler sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);
    benchmark::Shutdown();

    std::printf("\nRatios of the median real times on the platform \"%s\":\n",
                qPrintable(QGuiApplication::platformName()));
    for (const Einstellung& e : kEinstellungen) {
        const double a = sammler.Zeit(std::string("a_Skalar/") + e.name);
        const double b = sammler.Zeit(std::string("b_Spaltenrechner/") + e.name);
        const double c = sammler.Zeit(std::string("c_Bildaufbau/") + e.name);
        std::printf("%s: a %.3f ms, b %.3f ms, c %.3f ms\n", e.name, a, b, c);
        if (a > 0 && b > 0)
            std::printf("  b/a = %.4f   the engine is %s the scalar loop\n", b / a, Vergleich(b / a).c_str());
        if (a > 0 && c > 0)
            std::printf("  c/a = %.4f   the whole build is %s the scalar loop\n", c / a,
                        Vergleich(c / a).c_str());
        if (b > 0 && c > 0)
            std::printf("  c/b = %.4f   the whole build is %s the engine alone\n", c / b,
                        Vergleich(c / b).c_str());
    }
    return 0;
}
