// Interpretation of element and constraint data: local coordinates, elements
// taken over from table 10, elements fixed by two given points, method codes.
#pragma once

#include "job/run.hpp"

namespace liro::alignment {

void TIN(job::Run& run, double y0, double x0);
void BOS(job::Run& run, int e);
void ZUTE(job::Run& run, int j, int e);
void VOR(job::Run& run);
void KREKO(job::Run& run, int e);
void KLOTKO(job::Run& run, int e);

}  // namespace liro::alignment
