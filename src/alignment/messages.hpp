// Control and error messages of program 2101 (the control and error listing).
#pragma once

#include "job/run.hpp"

namespace liro::alignment {

// Prints message `code` with up to three values into the control listing,
// under its heading (printed once per job).
void FEILEL(job::Run& run, int code, double x1 = 0.0, double x2 = 0.0, double x3 = 0.0);
// Prints element/table message `code` for the current element.
void FEILTAB(job::Run& run, int code, int i2 = 0, double x = 0.0, int j1 = 0, int j2 = 0);
// The control-listing heading.
void KONTRHODE(job::Run& run);

}  // namespace liro::alignment
