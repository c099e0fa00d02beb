#pragma once
// What the image build keeps from column to column, so that a column allocates nothing: the cells of
// the column (the same in every column while MinY, MaxY and SchrittY stay), their boxes in the
// pictures' rows, the colours of the column at hand and the columns announced ahead.
#include <cstddef>
#include <vector>

#include "escape_time/kerne.h"
#include "platform/bildfeld.h"

struct Bauplan {
    // Lays out the cells for these window variables, unless they are laid out already.
    void Zellen(double minY, double maxY, double schrittY);

    double minY = 0, maxY = 0, schrittY = 0;
    bool ausgelegt = false;
    double ende = 0;          // the cell counter after the cell loop
    plat::Zeilenplan zeilen;  // the cells of a column
    std::vector<plat::Farbe> farben;
    std::vector<fraktal::Spalte> naechste;
};
