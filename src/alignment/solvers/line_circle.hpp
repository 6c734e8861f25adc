// Connection solvers for gaps whose fixed ends are straight lines and
// circles, and the line/circle and circle/circle intersections they use.
//
// Each solver(e1, e2, k) reads the fixed elements e1 (before the gap) and e2
// (after it), the chain offsets of rows 94 and 95, K's radius and K's given
// point (row 99), and leaves the length on e1 from its start reference point
// in row 96 column 22 and the length on e2 back from its end in column 23
// (arc lengths on circles), or the status word 1000 with a message.  The
// status word 5555 on entry asks connectLineCircle and connectCircleCircle for the solution they would
// otherwise reject.  Metres and radians throughout.
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment::solvers {

// GRGR: two straight lines and a circle K between them; a straight K (message 7)
// and parallel or antiparallel lines have no solution.
void connectLineLine(Context& run, int e1, int e2, int k);
// GRKR: a straight line and a circle in either order; K a circle or a straight
// line (which needs a turn in the line's chain: else message 7).
void connectLineCircle(Context& run, int e1, int e2, int k);
// KRKR: two circles; K a circle or their common tangent.
void connectCircleCircle(Context& run, int e1, int e2, int k);
// SN2: line through (y0, x0) with unit direction (sy, sx) and circle r about
// (yc, xc): candidates in row 97 (nearer the line's start) and row 96, the
// same point twice at tangency; too far: message 4, status 1000.
void intersectLineCircle(Context& run, double y0, double x0, double sy, double sx, double r, double yc, double xc);
// SN3: circle r1 about (y1, x1) and circle r2 about (y2, x2): candidates in row 96
// (right of the line from the first centre to the second) and row 97; a
// first radius below 0.0001 counts as 0.0008; no crossing (also touching
// from inside): message 5, status 1000.
void intersectCircles(Context& run, double r1, double y1, double x1, double r2, double y2, double x2);

}  // namespace liro::alignment::solvers
