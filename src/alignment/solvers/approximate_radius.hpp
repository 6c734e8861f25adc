// Circles of approximate radius: repeated runs of the gap and one-sided
// methods with trial radii.
#pragma once

#include "job/run.hpp"

namespace liro::alignment::solvers {

void MET5(job::Run& run, int f, int g, int k);
// May replace the caller's a1 for a table-10 run.
void MET6(job::Run& run, int& a1, int a2, int d);

}  // namespace liro::alignment::solvers
