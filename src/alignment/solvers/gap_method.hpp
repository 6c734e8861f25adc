// The gap method: closing a gap between two fixed elements through an element
// of given shape, with the connection solvers; and its helpers.
#pragma once

#include "job/run.hpp"

namespace liro::alignment::solvers {

void MET1(job::Run& run, int f, int g, int k);
void EIN(job::Run& run, int& i, int d, int& c1, int& c2);
void UEB(job::Run& run, int e1, int e2);
int OVERLAPP(job::Run& run, int e, double w);
// The angle a (radians) brought into -1.570796327 .. 4.712388981.
double VINKNORM(double a);
void LAG(job::Run& run, int e, int n);

}  // namespace liro::alignment::solvers
