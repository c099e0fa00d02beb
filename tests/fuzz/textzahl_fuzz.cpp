// Fuzz target of the number reader: arbitrary bytes, read exactly as given (no terminator after them).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pruefungen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    return fuzzpruefung::Ergebnis(
        fuzzpruefung::PruefeTextZahl(std::string_view(reinterpret_cast<const char*>(daten), groesse)));
}
