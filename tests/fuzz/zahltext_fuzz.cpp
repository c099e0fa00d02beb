// Fuzz target of the number writer: the bytes as doubles and floats, written and read back.

#include <cstddef>
#include <cstdint>
#include <span>

#include "pruefungen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    return fuzzpruefung::Ergebnis(fuzzpruefung::PruefeZahlTexte(std::span(daten, groesse)));
}
