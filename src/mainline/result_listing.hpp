// Result lines of program 2103 (OUTPUT) and the listing of one station of
// the adjusted-line setting-out.
#pragma once

#include "mainline/context.hpp"

namespace liro::mainline {

// OUTPUT: result-line form k (1..7) from the point quantities and the print
// record.  Forms 1 and 3 print the element change; 2, 4, 5 and 7 a station
// pair (with or without its chord line and element numbers); 6 a single point.
void printResultForm(Context& c, int k);

// Lists one converged station (after the computation of its quantities):
// chooses the form by the element changes, the page and the pending state.
// currentHlNumber: number of the current main-line element; jlRowNumber and
// jlBegin: number (as the row holds it) and begin station of the station's adjusted-line row.
void listStation(Context& c, std::int64_t currentHlNumber, double jlRowNumber, double jlBegin);

}  // namespace liro::mainline
