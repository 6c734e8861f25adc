// Connection solvers for lines and circles, and the line/circle and
// circle/circle intersections they use.
#pragma once

#include "job/run.hpp"

namespace liro::alignment::solvers {

void GRGR(job::Run& run, int e1, int e2, int k);
void GRKR(job::Run& run, int e1, int e2, int k);
void KRKR(job::Run& run, int e1, int e2, int k);
// Line through (y0, x0) with unit direction (sy, sx) and circle r about (yc, xc).
void SN2(job::Run& run, double y0, double x0, double sy, double sx, double r, double yc, double xc);
// Circle r1 about (y1, x1) and circle r2 about (y2, x2).
void SN3(job::Run& run, double r1, double y1, double x1, double r2, double y2, double x2);

}  // namespace liro::alignment::solvers
