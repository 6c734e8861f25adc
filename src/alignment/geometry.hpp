// Element geometry utilities: chaining, points at a length, clothoid
// coordinates, line intersection, row trace.  Local coordinates, radians.
#pragma once

#include "job/run.hpp"

namespace liro::alignment {

// Chains rows a, a+d, ..., b (d = +1 forward, -1 backward).
void EFO(job::Run& run, int a, int b, int d);
// Point and offset point at the length in column 7 of row e; k = 0 checks the length.
void FIXP(job::Run& run, int e, int k);
// Clothoid coordinates of the point with radius r on row e.
void KWE(job::Run& run, double r, int e);
// Intersection of two lines, returned in (y1, x1).
void LINSKJ(job::Run& run, double& y1, double& x1, double dy1, double dx1, double y2, double x2, double dy2,
            double dx2);
// Trace print of row e.
void RADUT(job::Run& run, int e);

}  // namespace liro::alignment
