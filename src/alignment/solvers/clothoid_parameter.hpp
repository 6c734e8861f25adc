// The clothoid-parameter method (a connecting clothoid of unknown parameter,
// alone or as a pair) and direct placement at a given length.
#pragma once

#include "job/run.hpp"

namespace liro::alignment::solvers {

void MET3(job::Run& run, int f, int g, int k);
void GEGE(job::Run& run, int k);
void GKK(job::Run& run, int e1, int e2, int k);
void MET4(job::Run& run, int a1, int a2, int d);

}  // namespace liro::alignment::solvers
