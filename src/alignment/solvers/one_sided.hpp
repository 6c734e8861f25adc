// The one-sided method: an element with its own constraint point joined to
// one fixed element, forward or backward; its solvers.
#pragma once

#include "job/run.hpp"

namespace liro::alignment::solvers {

void MET2(job::Run& run, int a1, int a2, int d);
void GRA(job::Run& run, int f, int k, int d);
void KREI(job::Run& run, int f, int k, int d);
void KLO(job::Run& run, int f, int k, int d);
void ABST(job::Run& run, double& z1, double z2, int c);

}  // namespace liro::alignment::solvers
