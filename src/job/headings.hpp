// Job identification lines, title lines and the computation date, shared by
// the headings of every listing.
#pragma once

#include "job/run.hpp"

namespace liro::job {

// The computation date: the run's fixed date, else the system calendar.
void DATO(const Run& run, int& day, int& month, int& year);

// Line A: 1X "PROSJ.NR." 6X "BER.NR." 6X "KOSTN.STED" 6X "BEST.DATO" 6X "BER.DATO"
// Line B: 1X 2A6 (words 5, 6) 3X A6 (8) 7X 2A6 (11, 12) 4X 2A6 (14, 15) 3X I2 "/" I2 "-" I4
// Both lines are written; the date is asked for at the call.
void identificationLines(Run& run);

// The three title lines (words 16-45, 10A6 each).
void titleLines(Run& run);

}  // namespace liro::job
