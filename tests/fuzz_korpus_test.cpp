// The regression corpora of the number text fuzz targets, replayed with the same property checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/pruefungen.h"
#include "platform/zahltext.h"

namespace {

namespace fs = std::filesystem;

// A corpus file in a block of exactly its own size, so that a sanitized build notices any read past its
// end.
struct Eingabe {
    std::string name;
    std::unique_ptr<char[]> daten;
    std::size_t groesse = 0;

    // A view of exactly `groesse` bytes with no terminator after them, so a reader that looks one
    // byte further runs off the heap block.
    std::string_view Text() const { return {daten.get(), groesse}; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(daten.get()), groesse};
    }
};

// Reads every regular file of tests/fuzz/corpus/<name> below the source directory; subdirectories
// are skipped. A missing directory makes directory_iterator throw, which fails the test instead of
// passing it on an empty corpus.
std::vector<Eingabe> Korpus(const std::string& name) {
    std::vector<fs::path> pfade;
    for (const auto& eintrag :
         fs::directory_iterator(fs::path(QUELM_SOURCE_DIR) / "tests/fuzz/corpus" / name))
        if (eintrag.is_regular_file()) pfade.push_back(eintrag.path());
    // Directory order is unspecified, so the paths are sorted to replay the files in the same
    // order on every run.
    std::sort(pfade.begin(), pfade.end());
    std::vector<Eingabe> eingaben;
    for (const auto& pfad : pfade) {
        std::ifstream datei(pfad, std::ios::binary);
        // Read in binary mode, so NUL bytes and line ends stay exactly as stored.
        const std::string inhalt{std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
        // The std::string keeps a terminator behind its bytes, so the content is copied into a
        // block of exactly its own size.
        Eingabe e{pfad.filename().string(), std::make_unique<char[]>(inhalt.size()), inhalt.size()};
        std::memcpy(e.daten.get(), inhalt.data(), inhalt.size());
        eingaben.push_back(std::move(e));
    }
    return eingaben;
}

TEST(FuzzKorpus, ReaderPropertiesHoldForEveryFile) {
    const auto korpus = Korpus("textzahl");
    // At least 30 files are required, so an emptied or misplaced corpus cannot pass with no checks
    // run.
    ASSERT_GE(korpus.size(), 30u);
    // An empty string means every property held; the file name identifies which file failed.
    for (const auto& e : korpus) EXPECT_EQ(fuzzpruefung::PruefeTextZahl(e.Text()), "") << e.name;
}

TEST(FuzzKorpus, WriterPropertiesHoldForEveryFile) {
    const auto korpus = Korpus("zahltext");
    ASSERT_GE(korpus.size(), 30u);
    for (const auto& e : korpus) EXPECT_EQ(fuzzpruefung::PruefeZahlTexte(e.Bytes()), "") << e.name;
}

// The checks themselves: readers with typical faults fail on the corpus.
TEST(FuzzKorpus, ReaderChecksCatchFaultyReaders) {
    struct Fall {
        const char* fehler;
        fuzzpruefung::Leser lesen;
    };
    // Each reader must be caught by at least one corpus file, which shows the corpus reaches the
    // property that the fault breaks.
    const Fall faelle[] = {
        {"blanks not skipped",
         [](std::string_view t) {
             double v = 0;
             // from_chars skips no blanks and accepts no leading '+', and on failure leaves v at
             // 0, so texts with blanks read differently once the blanks are removed.
             std::from_chars(t.data(), t.data() + t.size(), v);
             return v;
         }},
        {"sign of zero lost", [](std::string_view t) { return plat::TextZahl(t) + 0.0; }},
        {"rounded through single precision",
         [](std::string_view t) { return static_cast<double>(static_cast<float>(plat::TextZahl(t))); }},
        {"overflow reads the largest value",
         [](std::string_view t) {
             // An overflowing text should read as infinity; clamping turns it into the largest
             // finite double.
             return std::clamp(plat::TextZahl(t), -1.7976931348623157e308, 1.7976931348623157e308);
         }},
        {"a comma taken as the point",
         [](std::string_view t) {
             std::string s(t);
             std::replace(s.begin(), s.end(), ',', '.');
             return plat::TextZahl(s);
         }},
        {"trailing garbage makes zero",
         [](std::string_view t) {
             // Any character outside the number alphabet, such as an appended letter, makes the
             // whole text read 0.
             return t.find_first_not_of("+-.0123456789eE \t\r\n") == std::string_view::npos
                        ? plat::TextZahl(t)
                        : 0.0;
         }},
    };
    const auto korpus = Korpus("textzahl");
    for (const auto& fall : faelle) {
        // One failing file is enough for the fault to count as caught.
        const bool gefunden = std::any_of(korpus.begin(), korpus.end(), [&](const Eingabe& e) {
            return !fuzzpruefung::PruefeTextZahl(e.Text(), fall.lesen).empty();
        });
        EXPECT_TRUE(gefunden) << fall.fehler;
    }
}

// The checks themselves: wrong texts for a value are rejected, the right ones accepted.
TEST(FuzzKorpus, WriterChecksRejectWrongTexts) {
    struct Fall {
        double wert;
        const char* text;
        int ziffern;
        int grenze;
        bool richtig;
    };
    // For example, nextafter(1e15, 0) rounded to 15 digits is 1.00000000000000e+15; exponent 15 is
    // not below the limit 15, so only the exponent form is accepted and " 999999999999999" is
    // rejected. For -0.0 the v == 0 branch requires " 0", so "-0" is rejected.
    const Fall faelle[] = {
        {1.5, " 1.5", 15, 15, true},
        {1.5, "1.5", 15, 15, false},
        {1.5, "+1.5", 15, 15, false},
        {1.5, " 1.50", 15, 15, false},
        {0.5, " 0.5", 15, 15, false},
        {-0.5, "-.5", 15, 15, true},
        {-0.5, " .5", 15, 15, false},
        {1000, " 1000", 15, 15, true},
        {1000, " 1000.", 15, 15, false},
        {1000, " 1E+03", 15, 15, false},
        {1e15, " 1E+15", 15, 15, true},
        {1e15, " 1000000000000000", 15, 15, false},
        {1e15, " 1.0E+15", 15, 15, false},
        {1e15, " 1e+15", 15, 15, false},
        {1e15, " 1E15", 15, 15, false},
        {1e-5, " 1E-05", 15, 15, true},
        {1e-5, " 1E-5", 15, 15, false},
        {1e-5, " .00001", 15, 15, false},
        {1e100, " 1E+100", 15, 15, true},
        {1e100, " 1E+0100", 15, 15, false},
        {1e-4, " .0001", 15, 15, true},
        {1.0 / 3, " .333333333333333", 15, 15, true},
        {1.0 / 3, " .3333333333333333", 15, 15, false},
        {1.0 / 3, " .33333333333333", 15, 15, false},
        {2.0 / 3, " .666666666666666", 15, 15, false},
        {std::nextafter(1e15, 0.0), " 999999999999999", 15, 15, false},
        {1e7, " 1E+07", 7, 7, true},
        {1e7, " 10000000", 7, 7, false},
        {9999999, " 9999999", 7, 7, true},
        {0.0, " 0", 15, 15, true},
        {-0.0, "-0", 15, 15, false},
        {0.0, " 0.", 15, 15, false},
        {-std::numeric_limits<double>::infinity(), "-Inf", 15, 15, true},
        {std::numeric_limits<double>::infinity(), "Inf", 15, 15, false},
        {std::numeric_limits<double>::quiet_NaN(), " NaN", 15, 15, true},
        {std::numeric_limits<double>::quiet_NaN(), "-NaN", 15, 15, false},
    };
    for (const auto& fall : faelle) {
        const std::string fehler =
            fuzzpruefung::PruefeZahlText(fall.wert, fall.text, fall.ziffern, fall.grenze);
        // The check must return empty exactly for the cases marked right; the message shows the
        // text and the check's description.
        EXPECT_EQ(fehler.empty(), fall.richtig) << fall.text << ": " << fehler;
    }
}

}  // namespace
