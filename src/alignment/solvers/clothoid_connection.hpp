// Connection solvers where a clothoid of given parameter joins a line or a
// circle, and the locus search they share.
#pragma once

#include "job/run.hpp"

namespace liro::alignment::solvers {

void GRKL(job::Run& run, int e1, int e2, int k);
void KRKL(job::Run& run, int e1, int e2, int k);
void KLIT(job::Run& run, int c, int m, int& b, int f);
void PFEIL(job::Run& run, int b, int np, int c, int f);
void NATE(job::Run& run, int& j1, int j2);
void SN4(job::Run& run, int e, double r, int j);

}  // namespace liro::alignment::solvers
