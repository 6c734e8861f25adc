// Construction of the adjusted line (SELRA) and of the main line with its
// station list (BERSE, ELLA1).
#pragma once

#include "mainline/context.hpp"

namespace liro::mainline {

// SELRA: the adjusted-line element table from the table-1 cards, its chains
// and its element list.  missing: 1 when a card's element has no row.
void buildAdjustedLine(Context& c, int& missing, int& lineCount);

// BERSE: the main line from the table-3 cards and the station list from the
// table-4 rows; the main-line element list.  status -1 on an error.
void buildMainLine(Context& c, int& status, int& lineCount);

// ELLA1: sets up the next main-line element and appends its begin to the lists.
void setUpNextMainLineElement(Context& c, int& status);

// The first element row with number e (rows 1..count; 0 never matches), or 0.
int findElementRow(Context& c, double e);

// Station-list row r's values.
inline double stationAt(const Storage& s, int r) { return s.stations.at(r, 1); }

}  // namespace liro::mainline
