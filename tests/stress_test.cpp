// Stress of the event model: builds nested a hundred deep inside each other's yields, stopped or
// run out; a seeded soup of every handler, run between builds and inside their columns; memory over
// repeated builds; and the end of the program deep inside nested builds.
//
// Nested runs are checked against a small model of the column loop. All builds of one view share the
// column counter, and since every build adds the same step to it, the counter is simply the index of
// a column: a new build sets it to 0, a build that goes on after a nested one paints the column the
// other left and counts on from there, and the poll right after each yield stops the innermost build.
// The model and the program consult the same seeded decision maker at every yield; when both see the
// same yields in the same order, they take the same decisions, so any difference in the sequence of
// yields, the painted columns, the place of the progress line or the abort flag shows a fault.
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "escape_time/fluchtzeit.h"
#include "testhilfe.h"

namespace {

using testhilfe::AlsRgb;
using testhilfe::Innen;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kInstrumentiert = true;
#else
constexpr bool kInstrumentiert = false;
#endif

// ---- Watchdog ------------------------------------------------------------------------------

// Ends the whole process with a clear message when a test runs far beyond any sound duration: a
// loop that neither yields nor ends must show up as a failure, not as a run that never returns.
class Wachhund {
  public:
    Wachhund(std::chrono::seconds frist, std::string name)
        : name_(std::move(name)), faden_([this, frist] { Wachen(frist); }) {}
    ~Wachhund() {
        {
            std::lock_guard<std::mutex> sperre(mutex_);
            fertig_ = true;
        }
        cv_.notify_all();
        faden_.join();
    }

  private:
    void Wachen(std::chrono::seconds frist) {
        std::unique_lock<std::mutex> sperre(mutex_);
        if (cv_.wait_for(sperre, frist, [this] { return fertig_; })) return;
        std::fprintf(stderr, "\n*** %s still runs after %lld s: the program hangs. Aborting.\n",
                     name_.c_str(), static_cast<long long>(frist.count()));
        std::fflush(stderr);
        std::abort();
    }
    std::string name_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool fertig_ = false;
    std::thread faden_;  // last: starts once everything it uses stands
};

// Generous: the slowest test takes well under a minute, several in the instrumented build.
constexpr std::chrono::seconds kFrist{900};

class StressTest : public testhilfe::ProgrammTest {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        wachhund_ =
            std::make_unique<Wachhund>(kFrist, std::string(info->test_suite_name()) + "." + info->name());
        ProgrammTest::SetUp();
    }
    void TearDown() override {
        ProgrammTest::TearDown();
        wachhund_.reset();
    }
    // A fresh program in the middle of a test (the watchdog goes on).
    void NeuesProgramm() {
        ProgrammTest::TearDown();
        ProgrammTest::SetUp();
    }
    // A click on "Bild aufbauen": the number of yields of the build it started, none left running.
    int Bauen() {
        int yields = 0;
        plat::SetzeYieldBeobachter([&] { ++yields; });
        f().cmdFraktal->click();
        plat::SetzeYieldBeobachter(nullptr);
        EXPECT_EQ(q->bild.LaufendeBuilds(), 0);
        return yields;
    }
    // The grid of the cell size factor, through its scroll bar.
    void Faktor(int faktor) {
        f().hscAufloesung->SetValue(faktor);
        ASSERT_EQ(f().txtAufloesung->Text(), QString::fromStdString(plat::ZahlText(faktor)));
    }
    std::unique_ptr<Wachhund> wachhund_;
};

// ---- Nested builds: decisions, the program's run and the model's ----------------------------

enum class Art { Start, Abbruch, Ende };
struct Aktion {
    Art art;
    bool gepostet;  // delivered from the event queue of the yield instead of within it
};
// What is known at a yield: how many builds run, and which yield of the innermost one this is.
struct Lage {
    int tiefe;
    int yieldImBuild;
};
using Politik = std::function<std::vector<Aktion>(const Lage&)>;
using PolitikFabrik = std::function<Politik()>;

// What a nested run leaves: at every yield the number of running builds and the abort flag; the
// columns painted (index into the grid, also those beyond its end) in order; the abort flag at the end.
struct Verlauf {
    std::vector<std::pair<int, int>> yields;
    std::vector<int> gemalt;
    int abbruch = 0;
    int hoechsteTiefe = 0;
    int abbrueche = 0;  // abort clicks delivered
};

// The rules of the build for one view with `spalten` columns, acted out on the column index.
class Modell {
  public:
    Modell(Politik politik, int spalten) : politik_(std::move(politik)), spalten_(spalten) {}
    Verlauf Lauf() {
        tiefeYields_.assign(512, 0);
        Tu({Art::Start, false});
        return v_;
    }

  private:
    void Tu(const Aktion& a) {
        switch (a.art) {
            case Art::Start:
                if (tiefe_ + 1 < static_cast<int>(tiefeYields_.size())) tiefeYields_[tiefe_ + 1] = 0;
                Build();
                break;
            case Art::Abbruch:
                // Once the program is ending its window takes no input: a queued click is lost.
                if (beendet_) break;
                ++v_.abbrueche;
                v_.abbruch = v_.abbruch == 1 ? 0 : 1;
                break;
            case Art::Ende:
                beendet_ = true;
                break;
        }
    }
    // One yield: false once the program is ending.
    bool Yield() {
        if (beendet_) return false;
        v_.yields.emplace_back(tiefe_, v_.abbruch);
        const Lage lage{tiefe_, ++tiefeYields_[tiefe_]};
        for (const Aktion& a : politik_(lage)) {
            if (a.gepostet)
                schlange_.push_back(a);
            else
                Tu(a);
        }
        while (!schlange_.empty()) {
            const Aktion a = schlange_.front();
            schlange_.pop_front();
            Tu(a);
        }
        return !beendet_;
    }
    void Build() {
        if (beendet_) return;
        ++tiefe_;
        v_.hoechsteTiefe = std::max(v_.hoechsteTiefe, tiefe_);
        for (punkt_ = 0; punkt_ <= spalten_ - 1; ++punkt_) {
            if (!Yield()) break;
            if (v_.abbruch == 1) {
                v_.abbruch = 0;
                break;
            }
            v_.gemalt.push_back(punkt_);
        }
        --tiefe_;
    }

    Politik politik_;
    int spalten_;
    int tiefe_ = 0;
    int punkt_ = 0;
    bool beendet_ = false;
    std::vector<int> tiefeYields_;
    std::deque<Aktion> schlange_;
    Verlauf v_;
};

// The same decisions taken in the program: "Bild aufbauen", "abbrechen" and "Programm beenden", either
// within the yield or posted to the event queue that the yield then empties.
class Programmlauf {
  public:
    Programmlauf(Form1& f, FraktalBild& b, Politik politik) : f_(f), b_(b), politik_(std::move(politik)) {}
    ~Programmlauf() { plat::SetzeYieldBeobachter(nullptr); }

    Verlauf Lauf() {
        tiefeYields_.assign(512, 0);
        plat::SetzeYieldBeobachter([this] { Yield(); });
        Tu({Art::Start, false});
        plat::SetzeYieldBeobachter(nullptr);
        v_.abbruch = static_cast<int>(b_.var.Abbruch);
        return v_;
    }
    // Stack in use between the first yield of the outermost build and the deepest yield, in bytes.
    std::uintptr_t Stapel() const { return stapelOben_ > stapelUnten_ ? stapelOben_ - stapelUnten_ : 0; }
    // The drawn layer of the main picture as the program's end found it.
    const QImage& EbeneBeimEnde() const { return ebeneBeimEnde_; }

  private:
    void Tu(const Aktion& a) {
        auto tu = [this, art = a.art] {
            switch (art) {
                case Art::Start: {
                    const int vorher = b_.LaufendeBuilds();
                    tiefeYields_[vorher + 1] = 0;
                    f_.cmdFraktal->click();
                    EXPECT_EQ(b_.LaufendeBuilds(), vorher) << "a build returned but still counts as running";
                    break;
                }
                case Art::Abbruch:
                    if (f_.Command2->isEnabled()) ++v_.abbrueche;  // a disabled window takes no click
                    f_.Command2->click();
                    break;
                case Art::Ende:
                    ebeneBeimEnde_ = f_.picQuelm[0]->Ebene().copy();
                    f_.cmdEnde->Ausloesen();
                    break;
            }
        };
        if (a.gepostet)
            QMetaObject::invokeMethod(f_.cmdFraktal, tu, Qt::QueuedConnection);
        else
            tu();
    }
    void Yield() {
        const int tiefe = b_.LaufendeBuilds();
        const auto rahmen = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        if (tiefe == 1) stapelOben_ = std::max(stapelOben_, rahmen);
        stapelUnten_ = std::min(stapelUnten_, rahmen);
        v_.hoechsteTiefe = std::max(v_.hoechsteTiefe, tiefe);
        v_.yields.emplace_back(tiefe, static_cast<int>(b_.var.Abbruch));
        if (tiefe < 1 || tiefe >= static_cast<int>(tiefeYields_.size())) {
            ADD_FAILURE() << "a yield with " << tiefe << " builds running";
            return;
        }
        for (const Aktion& a : politik_({tiefe, ++tiefeYields_[tiefe]})) Tu(a);
    }

    Form1& f_;
    FraktalBild& b_;
    Politik politik_;
    std::vector<int> tiefeYields_;
    Verlauf v_;
    std::uintptr_t stapelOben_ = 0, stapelUnten_ = UINTPTR_MAX;
    QImage ebeneBeimEnde_;
};

// Decision makers.

// Each build starts the next one at its n-th yield until `tiefe` builds run; `danach` decides the
// rest (the yields of the innermost and, after it, of the outer ones).
PolitikFabrik Schachteln(int tiefe, bool gepostet, std::function<int(int)> beiYield,
                         std::function<std::vector<Aktion>(const Lage&, bool erreicht)> danach) {
    return [=] {
        auto erreicht = std::make_shared<bool>(false);
        return Politik([=](const Lage& l) -> std::vector<Aktion> {
            if (l.tiefe == tiefe) *erreicht = true;
            if (!*erreicht && l.tiefe < tiefe && l.yieldImBuild == beiYield(l.tiefe))
                return {{Art::Start, gepostet}};
            return danach(l, *erreicht);
        });
    };
}

// A seeded mix: new builds, single and double aborts, within the yield or posted, up to a depth and
// a number of builds.
PolitikFabrik Gemischt(unsigned saat, int tiefe, int builds) {
    return [=] {
        auto zufall = std::make_shared<std::mt19937>(saat);
        auto gestartet = std::make_shared<int>(1);
        return Politik([=](const Lage& l) {
            std::vector<Aktion> aktionen;
            std::uniform_real_distribution<double> w(0, 1);
            const int anzahl = std::uniform_int_distribution<int>(0, 3)(*zufall);
            for (int i = 0; i < anzahl; ++i) {
                const double r = w(*zufall);
                const bool gepostet = w(*zufall) < 0.5;
                if (r < 0.45) {
                    if (l.tiefe < tiefe && *gestartet < builds) {
                        ++*gestartet;
                        aktionen.push_back({Art::Start, gepostet});
                    }
                } else if (r < 0.55 && (l.tiefe > 1 || *gestartet >= builds)) {
                    aktionen.push_back({Art::Abbruch, gepostet});
                }
            }
            return aktionen;
        });
    };
}

struct Schachtelfall {
    const char* name;
    int faktor;
    int spalten;
    PolitikFabrik politik;
    int tiefeMin, tiefeMax;  // expected deepest nesting
    int yields;              // expected number of yields, -1: as the model says
    int abbrueche;           // expected abort clicks, -1: as the model says
};

class SchachtelTest : public StressTest {
  protected:
    // Runs the case in the model and in the program and compares both; answers the program's run.
    Verlauf Vergleichen(const Schachtelfall& fall, std::uintptr_t* stapel = nullptr,
                        const QImage** ebeneBeimEnde = nullptr) {
        SCOPED_TRACE(fall.name);
        Faktor(fall.faktor);
        plat::Bildfeld& haupt = *f().picQuelm[0];
        // The picture of one build alone, for the colours of the columns.
        q->bild.Bildaufbau();
        const QImage allein = haupt.Ebene().copy();
        haupt.Cls();

        const Verlauf soll = Modell(fall.politik(), fall.spalten).Lauf();
        lauf_ = std::make_unique<Programmlauf>(f(), q->bild, fall.politik());
        const Verlauf ist = lauf_->Lauf();
        if (stapel) *stapel = lauf_->Stapel();
        if (ebeneBeimEnde) *ebeneBeimEnde = &lauf_->EbeneBeimEnde();

        EXPECT_EQ(q->bild.LaufendeBuilds(), 0);
        EXPECT_GE(soll.hoechsteTiefe, fall.tiefeMin);
        EXPECT_LE(soll.hoechsteTiefe, fall.tiefeMax);
        EXPECT_EQ(ist.hoechsteTiefe, soll.hoechsteTiefe);
        if (fall.yields >= 0) {
            EXPECT_EQ(soll.yields.size(), static_cast<std::size_t>(fall.yields));
        }
        if (fall.abbrueche >= 0) {
            EXPECT_EQ(soll.abbrueche, fall.abbrueche);
        }
        EXPECT_EQ(ist.abbrueche, soll.abbrueche);
        EXPECT_EQ(ist.abbruch, soll.abbruch);
        // Yield by yield: the same number of builds running and the same abort flag.
        EXPECT_EQ(ist.yields.size(), soll.yields.size());
        for (std::size_t i = 0; i < std::min(ist.yields.size(), soll.yields.size()); ++i) {
            if (ist.yields[i] != soll.yields[i]) {
                ADD_FAILURE() << "yield " << i + 1 << ": program " << ist.yields[i].first << " builds, flag "
                              << ist.yields[i].second << "; model " << soll.yields[i].first
                              << " builds, flag " << soll.yields[i].second;
                break;
            }
        }

        // Columns inside the picture: painted exactly where the model painted, in the colours of a
        // build alone; the progress line at the last column painted.
        const std::set<int> gemalt(soll.gemalt.begin(), soll.gemalt.end());
        const double schritt = (4.5 * fall.faktor) / 900;
        const QImage bild = haupt.Ebene();
        for (int k = 0; k < fall.spalten; ++k) {
            const int x = static_cast<int>(haupt.NachPixelX(-3 + (k + 0.5) * schritt));
            if (x >= bild.width()) continue;
            for (int y : {40, 200, 430}) {
                const QRgb p = bild.pixel(x, y);
                if (gemalt.count(k)) {
                    EXPECT_EQ(p, allein.pixel(x, y)) << "column " << k << " row " << y;
                } else {
                    EXPECT_EQ(qAlpha(p), 0) << "column " << k << " painted though no run reached it";
                }
            }
        }
        if (!soll.gemalt.empty()) {
            EXPECT_NEAR(f().Line1->X1(), -3 + soll.gemalt.back() * schritt, schritt / 4);
        }
        return ist;
    }
    std::unique_ptr<Programmlauf> lauf_;
};

std::function<int(int)> AmErsten() {
    return [](int) { return 1; };
}
std::vector<Aktion> Nichts(const Lage&, bool) {
    return {};
}
// After the deepest build was reached, one abort at every yield.
std::function<std::vector<Aktion>(const Lage&, bool)> AbbruchJeYield(bool gepostet) {
    return [gepostet](const Lage&, bool erreicht) {
        return erreicht ? std::vector<Aktion>{{Art::Abbruch, gepostet}} : std::vector<Aktion>{};
    };
}

TEST_F(SchachtelTest, HundredBuildsDeepRunOutStopOrMixAsTheColumnLoopSays) {
    // Factor 10: 91 columns; factor 5: 181.
    const Schachtelfall faelle[] = {
        // The innermost runs to its end; each outer one paints one column beyond the bound and ends:
        // 99 first yields and 91 of the innermost.
        {"innermost finishes, starts within the yield", 10, 91, Schachteln(100, false, AmErsten(), Nichts),
         100, 100, 190, 0},
        {"innermost finishes, starts from the event queue", 10, 91, Schachteln(100, true, AmErsten(), Nichts),
         100, 100, 190, 0},
        // One abort per yield stops the innermost at its first poll; each outer one then paints the next
        // column and is stopped at its next yield. With 91 columns the counter passes the bound after
        // the builds at depth 100 ... 10 were stopped; the nine outermost paint one column outside each.
        {"one abort per yield, 91 columns", 10, 91, Schachteln(100, false, AmErsten(), AbbruchJeYield(false)),
         100, 100, 190, 91},
        // With 181 columns every one of the hundred is stopped, the innermost first.
        {"one abort per yield, 181 columns", 5, 181, Schachteln(100, true, AmErsten(), AbbruchJeYield(true)),
         100, 100, 199, 100},
        // Each build nests the next at its (depth mod 7 + 1)-th yield.
        {"starts at later yields", 10, 91,
         Schachteln(
             100, false, [](int t) { return t % 7 + 1; }, Nichts),
         100, 100, -1, 0},
        // Starts decided below depth 100 but queued behind others may go a few builds deeper.
        {"seeded mix 1", 10, 91, Gemischt(1, 100, 400), 100, 110, -1, -1},
        {"seeded mix 2", 10, 91, Gemischt(2, 100, 400), 100, 110, -1, -1},
        {"seeded mix 3", 5, 181, Gemischt(3, 100, 250), 100, 110, -1, -1},
    };
    for (const Schachtelfall& fall : faelle) {
        if (&fall != faelle) NeuesProgramm();
        std::uintptr_t stapel = 0;
        const Verlauf ist = Vergleichen(fall, &stapel);
        EXPECT_EQ(q->bild.var.Abbruch, ist.abbruch);
        std::cout << "[ nesting  ] " << fall.name << ": " << ist.yields.size() << " yields, " << ist.abbrueche
                  << " aborts; stack " << stapel << " bytes for " << ist.hoechsteTiefe << " nested builds ("
                  << (ist.hoechsteTiefe > 1 ? stapel / (ist.hoechsteTiefe - 1) : 0) << " per build)\n";
        // The nesting must leave most of the stack free.
        rlimit grenze{};
        if (getrlimit(RLIMIT_STACK, &grenze) == 0 && grenze.rlim_cur != RLIM_INFINITY) {
            EXPECT_LT(stapel, grenze.rlim_cur / 2) << fall.name;
        }
    }
}

TEST_F(SchachtelTest, AbortsStopTheNestedBuildsFromTheInnermostOutwards) {
    // Whatever the depth, the build polled right after a yield is the innermost: the abort flag is
    // back at 0 at every yield, and the n-th abort finds 100 - n + 1 builds running.
    const Schachtelfall fall{"one abort per yield, 181 columns",
                             5,
                             181,
                             Schachteln(100, false, AmErsten(), AbbruchJeYield(false)),
                             100,
                             100,
                             199,
                             100};
    const Verlauf ist = Vergleichen(fall);
    std::vector<int> beiAbbruch;
    bool erreicht = false;
    for (const auto& [tiefe, flag] : ist.yields) {
        EXPECT_EQ(flag, 0);
        erreicht = erreicht || tiefe == 100;
        if (erreicht) beiAbbruch.push_back(tiefe);
    }
    ASSERT_EQ(beiAbbruch.size(), 100u);
    for (int n = 0; n < 100; ++n) EXPECT_EQ(beiAbbruch[n], 100 - n);
    EXPECT_EQ(q->bild.var.Abbruch, 0);
}

// ---- Program end deep inside the nesting ---------------------------------------------------

TEST_F(SchachtelTest, ProgramEndAtDepthFiftyUnwindsEveryBuild) {
    struct Fall {
        const char* name;
        bool gepostet;
        std::vector<Aktion> nachEnde;  // decided in the same yield after the end
    };
    const Fall faelle[] = {
        {"end within the yield", false, {}},
        {"end from the event queue", true, {}},
        {"end from the queue, a build and an abort queued after it",
         true,
         {{Art::Start, true}, {Art::Abbruch, true}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (&fall != faelle) NeuesProgramm();
        std::vector<Aktion> beimEnde{{Art::Ende, fall.gepostet}};
        beimEnde.insert(beimEnde.end(), fall.nachEnde.begin(), fall.nachEnde.end());
        // Build k nests the next at its (k mod 4 + 1)-th yield, so the outer ones have painted columns;
        // the end comes at the third yield of the fiftieth.
        const Schachtelfall schachtel{
            fall.name,
            10,
            91,
            Schachteln(
                50, false, [](int t) { return t % 4 + 1; },
                [beimEnde](const Lage& l, bool) {
                    return l.tiefe == 50 && l.yieldImBuild == 3 ? beimEnde : std::vector<Aktion>{};
                }),
            50,
            50,
            -1,
            -1};
        const QImage* ebeneBeimEnde = nullptr;
        const Verlauf ist = Vergleichen(schachtel, nullptr, &ebeneBeimEnde);
        EXPECT_TRUE(f().Beendet());
        EXPECT_EQ(q->bild.LaufendeBuilds(), 0);
        ASSERT_FALSE(ist.yields.empty());
        EXPECT_EQ(ist.yields.back().first, 50) << "no yield after the end";
        // Nothing was painted after the end.
        ASSERT_NE(ebeneBeimEnde, nullptr);
        EXPECT_TRUE(f().picQuelm[0]->Ebene() == *ebeneBeimEnde);
        // And a click on "Bild aufbauen" afterwards starts nothing.
        EXPECT_EQ(Bauen(), 0);
        lauf_.reset();
    }
}

// ---- Handler soup --------------------------------------------------------------------------

// Texts typed into the boxes: numbers of every form, beyond the double and the single range, below
// the smallest denormal, not numbers at all, separators of other locales, blanks, long digit strings.
const std::vector<std::string>& Texte() {
    // One text per field between the bars (the first field is the empty text).
    static const char kFest[] =
        "|-3|1.5|-1.5|0|-0|2|-2|.5|-.75|0.25|1|3|1e400|-1e400|1e-400|-1e-400|nan|NaN|inf|-inf| |   |abc|"
        "x1|1,5|-1,5|1.5.3|1e|1e+|e5|+|-|.|+.5e-1| - 1 . 5 e 1|1e38|3.5e38|-3.5e38|1e154|-1.4e154|1e300|"
        "1.7976931348623157e308|4.9e-324|1e-300|0.0000001|1e-12|123456789012345678901234567890|1 | 1|01|1.0|"
        "10000000000000000|1.0000000000000002|Zoom|1e5|-1e5|0.1e1|\xc3\xa4|\xe2\x82\xac";
    static const std::vector<std::string> texte = [] {
        std::vector<std::string> t;
        std::string feld;
        for (const char* c = kFest;; ++c) {
            if (*c == '|' || *c == 0) {
                t.push_back(feld);
                feld.clear();
                if (*c == 0) break;
            } else {
                feld += *c;
            }
        }
        t.push_back(std::string(400, '9'));
        t.push_back("0." + std::string(300, '0') + "1");
        t.push_back("-" + std::string(120, '7'));
        return t;
    }();
    return texte;
}

std::string ZufallsText(std::mt19937& z) {
    static const std::string zeichen = "0123456789-+.eE ,x";
    std::uniform_int_distribution<int> art(0, 3);
    switch (art(z)) {
        case 0: {
            const int n = std::uniform_int_distribution<int>(0, 24)(z);
            std::string s;
            for (int i = 0; i < n; ++i)
                s += zeichen[std::uniform_int_distribution<std::size_t>(0, zeichen.size() - 1)(z)];
            return s;
        }
        case 1: {
            const int n = std::uniform_int_distribution<int>(20, 160)(z);
            std::string s = std::uniform_int_distribution<int>(0, 1)(z) ? "-" : "";
            for (int i = 0; i < n; ++i)
                s += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(z));
            // One char rather than the literal ".": GCC 12 at -O3 mistakes inserting a literal for an
            // overlapping copy (a false -Wrestrict); the text comes out the same.
            if (std::uniform_int_distribution<int>(0, 1)(z)) s.insert(s.size() / 3, 1, '.');
            return s;
        }
        default: {
            const auto& t = Texte();
            return t[std::uniform_int_distribution<std::size_t>(0, t.size() - 1)(z)];
        }
    }
}

// Random handler calls from a seeded generator, at the top and inside the yields of the builds they
// start. Every call is made as the user makes it or as the program calls the handler.
class Suppe {
  public:
    Suppe(Form1& f, FraktalBild& b, unsigned saat, int budget, int hoechsteTiefe)
        : f_(f), b_(b), z_(saat), budget_(budget), hoechsteTiefe_(hoechsteTiefe) {
        Einrichten();
    }
    ~Suppe() { plat::SetzeYieldBeobachter(nullptr); }

    // Runs the whole budget; afterwards no build runs and nothing is left in the queue.
    void Laufen() {
        plat::SetzeYieldBeobachter([this] { ImYield(); });
        while (budget_ > 0 && !f_.Beendet()) {
            --budget_;
            Eine();
        }
        Loslassen();
        // Builds started from the queue now meet the drain: stopped at their next yield.
        budget_ = 0;
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        plat::SetzeYieldBeobachter(nullptr);
    }
    // Handler calls after the program ended, at the top: none may start a build or yield.
    void NachDemEnde(int n) {
        plat::SetzeYieldBeobachter([this] { ImYield(); });
        budget_ = n;
        while (budget_ > 0) {
            --budget_;
            Eine();
        }
        Loslassen();
        plat::SetzeYieldBeobachter(nullptr);
    }
    // Ends the program at the n-th action that runs with at least `tiefe` builds running.
    void EndeBei(int n, int tiefe, std::function<void()> ende) {
        endeBei_ = n;
        endeTiefe_ = tiefe;
        ende_ = std::move(ende);
    }

    // How often each kind of action ran, and how many kinds there are.
    std::map<std::string, int> ausgefuehrt;
    std::size_t Arten() const { return eintraege_.size(); }
    int hoechsteTiefe = 0;
    long yields = 0;
    long yieldsNachEnde = 0;
    int endeTiefe = 0;
    int abgelegt = 0;
    int zoomklicks = 0;
    QImage ebeneBeimEnde;

  private:
    using Fn = std::function<void()>;
    struct Eintrag {
        std::string name;
        int gewicht;
        Fn tu;
    };

    int Zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(z_); }
    bool Muenze(double p = 0.5) { return std::uniform_real_distribution<double>(0, 1)(z_) < p; }
    template <class T>
    T Wahl(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(Zahl(0, static_cast<int>(v.size()) - 1))];
    }
    bool DarfBauen() const { return b_.LaufendeBuilds() < hoechsteTiefe_; }

    void Eine() {
        int summe = 0;
        for (const auto& e : eintraege_) summe += e.gewicht;
        int r = Zahl(0, summe - 1);
        for (const auto& e : eintraege_) {
            if (r < e.gewicht) {
                ++ausgefuehrt[e.name];
                if (endeBei_ > 0 && !f_.Beendet() && b_.LaufendeBuilds() >= endeTiefe_ && --endeBei_ == 0) {
                    endeTiefe = b_.LaufendeBuilds();
                    ebeneBeimEnde = f_.picQuelm[0]->Ebene().copy();
                    ende_();
                    return;
                }
                e.tu();
                return;
            }
            r -= e.gewicht;
        }
    }

    void ImYield() {
        ++yields;
        if (f_.Beendet()) ++yieldsNachEnde;
        const int tiefe = b_.LaufendeBuilds();
        hoechsteTiefe = std::max(hoechsteTiefe, tiefe);
        // Only a build yields (the random pattern and the orbit step never do), and the flag is a flag.
        EXPECT_GE(tiefe, 1);
        EXPECT_LE(tiefe, hoechsteTiefe_);
        EXPECT_TRUE(b_.var.Abbruch == 0 || b_.var.Abbruch == 1) << b_.var.Abbruch;
        if (budget_ <= 0) {
            // Winding down: every build is stopped at its next poll.
            if (b_.var.Abbruch == 0) f_.Command2->click();
            return;
        }
        const int anzahl = Wahl<int>({0, 0, 0, 0, 0, 1, 1, 1, 2, 3});
        // Nobody acts on a window that is gone.
        for (int i = 0; i < anzahl && budget_ > 0 && !f_.Beendet(); ++i) {
            --budget_;
            Eine();
        }
    }

    // A build started by a handler runs to its end (or its stop) before the handler returns.
    void Bauend(const Fn& tu) {
        const int vorher = b_.LaufendeBuilds();
        tu();
        EXPECT_EQ(b_.LaufendeBuilds(), vorher);
    }

    void Tippen(plat::Textfeld* feld, const std::string& text) {
        const QString vorher = feld->Text();
        TippenOhnePruefung(feld, text);
        if (feld->Text() == vorher) return;
        // Every edit that changes the text raises Change: the boxes with a handler show its effect.
        const auto zahl = [](const plat::Textfeld* t) { return plat::TextZahl(t->Text().toStdString()); };
        if (feld == f_.txtZoom) {
            const double z = zahl(f_.txtZoom);
            EXPECT_EQ(f_.Text4->Text().toStdString(), plat::ZahlText(z * z)) << "after " << text;
        }
        if (feld == f_.txtsk && Kontrollschirm::SkalaBrauchbar(3 / zahl(f_.txtsk))) {
            EXPECT_EQ(f_.Picture3->SkalaRechts(), 3 / zahl(f_.txtsk)) << "after " << text;
        }
    }
    void TippenOhnePruefung(plat::Textfeld* feld, const std::string& text) {
        const QString t = QString::fromStdString(text);
        bool nurAscii = true;
        for (QChar c : t) nurAscii = nurAscii && c.unicode() >= 32 && c.unicode() < 127;
        switch (Zahl(0, 5)) {
            case 0:
                feld->SetText(t);
                return;
            case 1:  // typed over the whole text
                feld->setFocus();
                QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
                if (nurAscii && t.size() <= 60)
                    QTest::keyClicks(feld, t);
                else
                    feld->SetText(t);
                return;
            case 2:  // typed on at the end
                feld->setFocus();
                QTest::keyClick(feld, Qt::Key_End);
                if (nurAscii && t.size() <= 60) QTest::keyClicks(feld, t);
                return;
            case 3:  // a few characters taken back
                feld->setFocus();
                for (int i = Zahl(1, 4); i > 0; --i)
                    QTest::keyClick(feld, Muenze() ? Qt::Key_Backspace : Qt::Key_Delete);
                return;
            case 4:  // undone or redone
                feld->setFocus();
                QTest::keyClick(feld, Muenze() ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
                return;
            default:  // cut, copied, pasted
                feld->setFocus();
                QTest::keyClick(feld, Qt::Key_Home, Muenze() ? Qt::ShiftModifier : Qt::NoModifier);
                QTest::keyClick(feld, Qt::Key_End, Qt::ShiftModifier);
                QTest::keyClick(feld, Muenze() ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
                QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
                if (Muenze()) QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
                return;
        }
    }

    // A click by the mouse, or, while the mouse button is held for a drag, the handler's own call.
    void Klick(QWidget* w, const Fn& direkt) {
        if (ziehen_ || Muenze())
            direkt();
        else
            testhilfe::Klicken(w);
    }
    // Ends a drag that is under way by letting the button go over one of the pictures or elsewhere.
    void Loslassen() {
        if (!ziehen_) return;
        ziehen_ = false;
        QWidget* ziel = Wahl<QWidget*>(
            {f_.picQuelm[0], f_.picQuelm[0], f_.picQuelm[1], f_.cmdFraktal, f_.Picture2[3], f_.Frame2});
        QTest::mouseRelease(ziel, ziehKnopf_, Qt::NoModifier, IrgendwoIn(ziel));
        // The release ends the drag wherever it happens; over a shown picture the pane is dropped.
        if (!f_.Picture3->isHidden()) ++abgelegt;
    }

    QPoint IrgendwoIn(const QWidget* w) {
        return {Zahl(0, std::max(0, w->width() - 1)), Zahl(0, std::max(0, w->height() - 1))};
    }

    void Einrichten() {
        Form1& f = f_;
        const std::vector<plat::Textfeld*> editierbar = {
            f.txtMinX, f.txtMaxX, f.txtMinY,  f.txtMaxY, f.txtStartx, f.txtStarty,
            f.txtZoom, f.txtsk,   f.txtC[0],  f.txtC[1], f.txtC[2],   f.txtC[3],
            f.Text4,   f.txtMaus, f.txtHilfe, f.Text2,   f.Text3};
        const std::vector<plat::Textfeld*> gesperrt = {f.txtAufloesung, f.txtIterationen, f.txtDivergenz,
                                                       f.txtZykelsucher, f.txtWeissab};
        const std::vector<plat::Rollbalken*> balken = {f.hscAufloesung, f.hscDivergenz, f.hscIterationen,
                                                       f.hscWeissab, f.hscZykelsucher};
        const QList<QWidget*> kinder = f.Flaeche->findChildren<QWidget*>();
        std::vector<QWidget*> alle(kinder.begin(), kinder.end());
        alle.push_back(f.Flaeche);
        const std::vector<plat::Knopf*> knoepfe = {f.cmdFraktal, f.Command2,  f.Command7,
                                                   f.Command1,   f.Command3,  f.Command4,
                                                   f.Command5,   f.cmdskplus, f.Command6};

        eintraege_ = {
            {"Bild aufbauen", 4,
             [this] {
                 if (!DarfBauen()) return;
                 Bauend([this] { Klick(f_.cmdFraktal, [this] { f_.cmdFraktal->click(); }); });
             }},
            {"abbrechen", 2, [this] { Klick(f_.Command2, [this] { f_.Command2->click(); }); }},
            {"tippen", 14, [this, editierbar] { Tippen(Wahl(editierbar), ZufallsText(z_)); }},
            {"gesperrt tippen", 1,
             [this, gesperrt] {
                 plat::Textfeld* feld = Wahl(gesperrt);
                 const QString vorher = feld->Text();
                 feld->setFocus();
                 QTest::keyClicks(feld, "12e9");
                 QTest::keyClick(feld, Qt::Key_Backspace);
                 EXPECT_EQ(feld->Text(), vorher) << "a locked box took typing";
             }},
            {"Rollbalken", 6,
             [this, balken] {
                 plat::Rollbalken* r = Wahl(balken);
                 switch (Zahl(0, 4)) {
                     case 0:
                         r->SetValue(Zahl(r->minimum() - 3, r->maximum() + 3));
                         break;
                     case 1:
                         r->triggerAction(Wahl<QAbstractSlider::SliderAction>(
                             {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
                              QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub,
                              QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum}));
                         break;
                     case 2: {  // the wheel over the bar
                         const QPoint p = IrgendwoIn(r);
                         QWheelEvent rad(p, r->mapToGlobal(p), QPoint(), QPoint(0, Muenze() ? 120 : -120),
                                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                         QApplication::sendEvent(r, &rad);
                         break;
                     }
                     case 3:  // keys on the focused bar
                         r->setFocus();
                         QTest::keyClick(r, Wahl<Qt::Key>({Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
                                                           Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}));
                         break;
                     default:  // the thumb dragged and let go
                         r->setSliderDown(true);
                         r->setSliderPosition(Zahl(r->minimum(), r->maximum()));
                         r->setSliderPosition(Zahl(r->minimum(), r->maximum()));
                         r->setSliderDown(false);
                         break;
                 }
             }},
            {"Zykelsucher", 1,
             [this] { Klick(f_.Label4, [this] { plat::Ereignisse::Von(f_.Label4).click(); }); }},
            {"Palette", 5,
             [this] {
                 switch (Zahl(0, 2)) {
                     case 0: {
                         plat::Bildfeld* slot = f_.Picture1[static_cast<std::size_t>(Zahl(0, 8))];
                         Klick(slot, [slot] { slot->onClick(); });
                         break;
                     }
                     case 1: {
                         plat::Bildfeld* feld = f_.Picture2[static_cast<std::size_t>(Zahl(0, 14))];
                         Klick(feld, [feld] { feld->onClick(); });
                         break;
                     }
                     default: {
                         plat::Optionsknopf* knopf = f_.Option1[static_cast<std::size_t>(Zahl(0, 8))];
                         Klick(knopf, [knopf] { knopf->click(); });
                         break;
                     }
                 }
             }},
            {"Startintervall", 3, [this] { f_.cmdStart->Ausloesen(); }},
            {"Kontrollschirm", 2, [this] { f_.cmdKontroll->Ausloesen(); }},
            {"Zoomfenster", 2,
             [this] {
                 if (Muenze())
                     f_.chkZoom->click();
                 else
                     f_.chkZoom->SetValue(f_.chkZoom->Value() ? 0 : 1);
             }},
            {"Mausklick Hauptbild", 6,
             [this] {
                 plat::Bildfeld& haupt = *f_.picQuelm[0];
                 Qt::MouseButton knopf =
                     Wahl<Qt::MouseButton>({Qt::LeftButton, Qt::RightButton, Qt::MiddleButton});
                 // A left click while the zoom rectangle shows ends with a build.
                 if (knopf == Qt::LeftButton && f_.shpAusschnitt->Visible() && !DarfBauen())
                     knopf = Qt::RightButton;
                 const QPoint p = Muenze(0.9) ? Innen(haupt, Zahl(0, haupt.InnenBreite() - 1),
                                                      Zahl(0, haupt.InnenHoehe() - 1))
                                              : QPoint(0, Zahl(0, haupt.height() - 1));
                 const Qt::KeyboardModifier umschalt = Muenze(0.2) ? Qt::ShiftModifier : Qt::NoModifier;
                 const QString zoomVorher = f_.txtZoom->Text();
                 Bauend([&] {
                     if (ziehen_) {
                         // The handler itself: the mouse is held for a drag.
                         const QPointF u = haupt.NachEinheiten(p);
                         const int code = knopf == Qt::LeftButton ? 1 : knopf == Qt::RightButton ? 2 : 4;
                         haupt.onMouseDown(code, umschalt == Qt::ShiftModifier ? 1 : 0,
                                           static_cast<float>(u.x()), static_cast<float>(u.y()));
                     } else {
                         QTest::mouseClick(&haupt, knopf, umschalt, p);
                     }
                 });
                 if (f_.txtZoom->Text() != zoomVorher) ++zoomklicks;
             }},
            {"Maus bewegen", 6,
             [this, alle] {
                 QWidget* w = Wahl(alle);
                 testhilfe::Bewegen(w, IrgendwoIn(w));
             }},
            {"Ziehen", 3,
             [this, alle] {
                 // A drag under way is let go; otherwise one begins on the pane's surface, and is let go
                 // at once or held over later actions, builds and yields.
                 if (ziehen_) {
                     Loslassen();
                     return;
                 }
                 plat::Bildfeld& p3 = *f_.Picture3;
                 if (p3.isHidden()) {
                     f_.cmdKontroll->Ausloesen();
                     return;
                 }
                 ziehKnopf_ = Muenze(0.8) ? Qt::LeftButton : Qt::RightButton;
                 QTest::mousePress(&p3, ziehKnopf_, Qt::NoModifier,
                                   Innen(p3, Zahl(40, p3.InnenBreite() - 1), Zahl(60, 190)));
                 ziehen_ = true;
                 for (int i = Zahl(0, 3); i > 0; --i) {
                     QWidget* w = Wahl(alle);
                     testhilfe::Bewegen(w, IrgendwoIn(w));
                 }
                 if (Muenze()) Loslassen();
             }},
            {"Taste", 2,
             [this, knoepfe] {
                 // The space bar on a focused button, check box or option button clicks it.
                 std::vector<QAbstractButton*> ziele(knoepfe.begin(), knoepfe.end());
                 ziele.push_back(f_.chkZoom);
                 ziele.push_back(f_.Option1[static_cast<std::size_t>(Zahl(0, 8))]);
                 QAbstractButton* ziel = Wahl(ziele);
                 if (ziel == f_.cmdFraktal && !DarfBauen()) return;
                 ziel->setFocus();
                 Bauend([ziel] { QTest::keyClick(ziel, Qt::Key_Space); });
             }},
            {"i", 1,
             [this] {
                 if (f_.Beendet()) return;
                 // The box is closed from the event loop it runs.
                 QTimer schliessen;
                 schliessen.setInterval(0);
                 QObject::connect(&schliessen, &QTimer::timeout, [] {
                     if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                         box->accept();
                 });
                 schliessen.start();
                 f_.Command8->click();
                 schliessen.stop();
                 EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
             }},
            {"gepostet", 2,
             [this, knoepfe] {
                 plat::Knopf* k = Wahl(knoepfe);
                 QMetaObject::invokeMethod(
                     k,
                     [this, k] {
                         if (f_.Beendet() || (k == f_.cmdFraktal && !DarfBauen())) return;
                         Bauend([k] { k->click(); });
                     },
                     Qt::QueuedConnection);
             }},
        };
        // Buttons whose handlers never start a build.
        const std::tuple<const char*, int, plat::Knopf*> schlicht[] = {{"Zufallsmuster", 1, f.Command1},
                                                                       {"X", 1, f.Command7},
                                                                       {"Spur", 4, f.Command3},
                                                                       {"0/0", 1, f.Command4},
                                                                       {"+", 1, f.cmdskplus},
                                                                       {"-", 1, f.Command6},
                                                                       {"x", 1, f.Command5}};
        for (const auto& [name, gewicht, knopf] : schlicht)
            eintraege_.push_back({name, gewicht, [knopf = knopf] { knopf->click(); }});
    }

    Form1& f_;
    FraktalBild& b_;
    std::mt19937 z_;
    int budget_;
    int hoechsteTiefe_;
    std::vector<Eintrag> eintraege_;
    int endeBei_ = 0, endeTiefe_ = 0;
    Fn ende_;
    bool ziehen_ = false;
    Qt::MouseButton ziehKnopf_ = Qt::LeftButton;
};

// The colour the build gives the cell at c, from the plain escape rule and the palette as it stands.
unsigned Zellfarbe(Form1& f, double cRe, double cIm) {
    const auto zahl = [](const plat::Textfeld* t) { return plat::TextZahl(t->Text().toStdString()); };
    const fraktal::Ergebnis e = fraktal::Fluchtzeit(cRe, cIm, zahl(f.txtStartx), zahl(f.txtStarty),
                                                    zahl(f.txtIterationen), zahl(f.txtDivergenz));
    if (e.entkommen)
        return AlsRgb(e.schritt < zahl(f.txtWeissab) ? f.Picture1[e.schritt % 8]->BackColor()
                                                     : f.Picture2[1]->BackColor());
    return AlsRgb(zahl(f.txtZykelsucher) > e.abstand ? f.Picture2[0]->BackColor()
                                                     : f.Picture1[8]->BackColor());
}

// The seeds of the soup: three fixed ones, or for a longer search the range QUELM_SUPPE_SAATEN=a-b.
std::vector<unsigned> Saaten() {
    std::vector<unsigned> saaten{11, 12, 13};
    const QByteArray bereich = qgetenv("QUELM_SUPPE_SAATEN");
    if (const int strich = bereich.indexOf('-'); strich > 0) {
        saaten.clear();
        for (unsigned s = bereich.left(strich).toUInt(); s <= bereich.mid(strich + 1).toUInt(); ++s)
            saaten.push_back(s);
    }
    return saaten;
}

class SuppeTest : public StressTest {
  protected:
    // After any soup: the start interval typed back, a build paints it cell by cell as the escape
    // rule and the palette say, into the main picture and the overview.
    void GesundeAnsicht() {
        if (q->bild.var.Abbruch == 1) f().Command2->click();  // an abort armed by the soup is taken back
        for (auto [feld, text] : {std::pair{f().txtMinX, "-3"},
                                  {f().txtMaxX, "1.5"},
                                  {f().txtMinY, "-1.5"},
                                  {f().txtMaxY, "1.5"},
                                  {f().txtStartx, "0"},
                                  {f().txtStarty, "0"},
                                  {f().txtZoom, "1"}}) {
            feld->setFocus();
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(feld, text);
            ASSERT_EQ(feld->Text(), text);
        }
        EXPECT_EQ(f().Text4->Text(), " 1");
        Faktor(3);
        f().picQuelm[0]->Cls();
        f().picQuelm[1]->Cls();
        EXPECT_EQ(Bauen(), 301);

        const plat::Bildfeld& haupt = *f().picQuelm[0];
        const QImage bild = haupt.Ebene();
        std::mt19937 z(99);
        for (int i = 0; i < 300; ++i) {
            // Cell (spalte, zelle) of the grid, its sample point reached by repeated addition.
            const int spalte = std::uniform_int_distribution<int>(0, 299)(z);
            const int zelle = std::uniform_int_distribution<int>(0, 199)(z);
            double x = -3, y = -1.5;
            for (int k = 0; k < spalte; ++k) x += 0.015;
            for (int k = 0; k < zelle; ++k) y += 0.015;
            const int px = static_cast<int>(haupt.NachPixelX(x + 0.0075));
            const int py = static_cast<int>(haupt.NachPixelY(y + 0.0075));
            ASSERT_EQ(bild.pixel(px, py) & 0xFFFFFFu, Zellfarbe(f(), x, y))
                << "cell " << spalte << "/" << zelle << " at pixel " << px << "," << py;
            ASSERT_EQ(qAlpha(bild.pixel(px, py)), 255);
        }
        const QImage ueber = f().picQuelm[1]->Ebene();
        for (int y = 0; y < ueber.height(); ++y)
            for (int x = 0; x < ueber.width(); ++x)
                ASSERT_EQ(qAlpha(ueber.pixel(x, y)), 255) << "overview " << x << "," << y;
    }
};

TEST_F(SuppeTest, ThousandsOfHandlerCallsBetweenAndInsideBuilds) {
    const int budget = 6000;
    for (unsigned saat : Saaten()) {
        SCOPED_TRACE(saat);
        if (saat != Saaten().front()) NeuesProgramm();
        f().show();
        Faktor(5);  // a lighter start; the soup moves the bar anyway
        Suppe suppe(f(), q->bild, saat, budget, 8);
        suppe.Laufen();
        std::cout << "[ soup     ] seed " << saat << ": " << suppe.yields << " yields, deepest nesting "
                  << suppe.hoechsteTiefe << ", pane dropped " << suppe.abgelegt << " times, "
                  << suppe.zoomklicks << " zoom clicks\n";
        EXPECT_FALSE(f().Beendet());
        EXPECT_EQ(q->bild.LaufendeBuilds(), 0);
        EXPECT_GE(suppe.hoechsteTiefe, 3) << "the soup should nest builds";
        EXPECT_GT(suppe.abgelegt, 0) << "the soup should drop the pane";
        EXPECT_GT(suppe.zoomklicks, 0) << "the soup should zoom";
        // Every kind of handler call was made.
        EXPECT_EQ(suppe.ausgefuehrt.size(), suppe.Arten());
        GesundeAnsicht();
    }
}

TEST_F(SuppeTest, ProgramEndInTheMiddleOfTheSoup) {
    struct Fall {
        const char* name;
        unsigned saat;
        std::function<void(Form1&)> ende;
    };
    const Fall faelle[] = {
        {"Programm beenden", 21, [](Form1& f) { f.cmdEnde->Ausloesen(); }},
        {"window closed", 22, [](Form1& f) { f.close(); }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (&fall != faelle) NeuesProgramm();
        f().show();
        Suppe suppe(f(), q->bild, fall.saat, 2500, 8);
        suppe.EndeBei(20, 3, [&] { fall.ende(f()); });
        suppe.Laufen();
        EXPECT_TRUE(f().Beendet());
        EXPECT_GE(suppe.endeTiefe, 3);
        EXPECT_EQ(suppe.yieldsNachEnde, 0);
        EXPECT_EQ(q->bild.LaufendeBuilds(), 0);
        EXPECT_FALSE(f().isVisible());
        // The running builds stopped at the end: none painted another column.
        EXPECT_TRUE(f().picQuelm[0]->Ebene() == suppe.ebeneBeimEnde);
        // Whatever still reaches the handlers afterwards runs no build and never yields.
        suppe.NachDemEnde(500);
        EXPECT_EQ(suppe.yieldsNachEnde, 0);
        EXPECT_EQ(q->bild.LaufendeBuilds(), 0);
    }
}

// ---- Memory --------------------------------------------------------------------------------

// A field of /proc/self/status in kB, or -1.
long Status(const std::string& feld) {
    std::ifstream s("/proc/self/status");
    std::string zeile;
    while (std::getline(s, zeile))
        if (zeile.rfind(feld + ":", 0) == 0) return std::strtol(zeile.c_str() + feld.size() + 1, nullptr, 10);
    return -1;
}

TEST_F(StressTest, ResidentMemoryStaysFlatOverRepeatedBuilds) {
    if (kInstrumentiert) GTEST_SKIP() << "the instrumented build keeps freed memory in quarantine";
    Faktor(2);
    ASSERT_EQ(f().txtIterationen->Text(), "100");
    // The first builds warm the allocator up (the arenas of the engine's threads fill, the main
    // one grows to its working size); from there on the resident size stays put. A leak of the
    // results of one column per column, or of one picture per build, would show as megabytes.
    long vorher = 0;
    for (int n = 1; n <= 60; ++n) {
        f().cmdFraktal->click();
        if (n == 30) vorher = Status("VmRSS");
    }
    const long nachher = Status("VmRSS");
    ASSERT_GT(vorher, 0);
    std::cout << "[ memory   ] resident after build 30: " << vorher << " kB, after build 60: " << nachher
              << " kB\n";
    EXPECT_LT(nachher - vorher, 6144);

    // The same for nested runs: twenty builds deep, the innermost stopped, the others run out.
    Faktor(10);
    long nachRunde3 = 0;
    for (int runde = 1; runde <= 15; ++runde) {
        Programmlauf lauf(f(), q->bild, Schachteln(20, runde % 2 == 0, AmErsten(), [](const Lage& l, bool) {
                              return l.tiefe == 20 && l.yieldImBuild == 30
                                         ? std::vector<Aktion>{{Art::Abbruch, false}}
                                         : std::vector<Aktion>{};
                          })());
        const Verlauf v = lauf.Lauf();
        ASSERT_EQ(v.hoechsteTiefe, 20);
        if (runde == 3) nachRunde3 = Status("VmRSS");
    }
    const long nachRunde15 = Status("VmRSS");
    std::cout << "[ memory   ] nested runs: resident after round 3: " << nachRunde3
              << " kB, after round 15: " << nachRunde15 << " kB\n";
    EXPECT_LT(nachRunde15 - nachRunde3, 6144);
}

TEST_F(StressTest, PeakMemoryOfTheFinestBuildStaysModest) {
    if (kInstrumentiert) GTEST_SKIP() << "the instrumented build keeps freed memory in quarantine";
    Faktor(1);
    f().hscIterationen->SetValue(100);
    ASSERT_EQ(f().txtIterationen->Text(), " 1000");
    // The peak counts from here on where the system lets it be reset.
    {
        std::ofstream zuruecksetzen("/proc/self/clear_refs");
        zuruecksetzen << "5";
    }
    const long vorher = Status("VmHWM");
    f().cmdFraktal->click();
    const long spitze = Status("VmHWM");
    std::cout << "[ memory   ] peak before the build: " << vorher << " kB, after: " << spitze << " kB\n";
    EXPECT_LT(spitze, 150 * 1024);
}

}  // namespace
