// Element geometry utilities: chaining, points at a length, clothoid
// coordinates, line intersection, row trace.
//
// Local coordinates of the solution phase, metres; directions in radians from
// the X axis toward the Y axis (a step d in direction t moves Y by d sin t and
// X by d cos t).  In the solution phase column 4 holds the length of a line,
// the arc length of a circle and the parameter A of a clothoid.  Rows outside
// 1..100 are passed over; nothing is written outside the table.
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment {

// EFO: chains rows a, a+d, ..., b: d >= 0 runs forward (step +1) from the start
// point and direction of each row, d < 0 backward (step -1) from its end.
// No row is processed when b lies behind a (or b == a - d).  Each row hands
// its end (forward) or start (backward) over to the neighbour within 1..100.
// Writes columns 5/6 or 9/10, 13-24 as the kind needs.  Uses the current
// element as its loop index and restores it.
void chainElements(Context& run, int a, int b, int d);

// FIXP: point on row e at the length in column 7 from the start (column 11 gets the
// rest of the length in column 22, or column 7 is taken from column 11), and
// its offset point at the side offset interpolated between columns 8 and 12.
// Leaves the point in columns 23 (Y) / 24 (X), the offset point in 19 / 20
// and the direction of the offset line in 22.  LengthCheck::Report reports a
// length outside (0, length) with reportComputationError code 1; an offset of
// 99 m or more is reported with code 2 and keeps its side.  A zero length
// gives the offset S-BEG.  A clothoid needs its origin in columns 15/16 and
// the origin direction in 24.  The trace prints the check as 0 (report) or 1.
enum class LengthCheck { Report, Accept };
void pointAtLength(Context& run, int e, LengthCheck check);

// The result pointAtLength leaves in row e, read back as one value: the point
// on the element, its offset point and the direction of the offset line.
struct PointAtLength {
  double y = 0.0, x = 0.0;        // on the element
  double offY = 0.0, offX = 0.0;  // on its offset line
  double dir = 0.0;               // direction of the offset line there
};
inline PointAtLength placedPoint(const Storage& s, int e) {
  return {s.R(e, col::kPointY), s.R(e, col::kPointX), s.R(e, col::kPointOffY), s.R(e, col::kPointOffX),
          s.R(e, col::kPointDir)};
}

// What pointAtLength leaves in work row 100 for a clothoid: the signed radius
// at the point (the infinite radius at the origin) and the origin direction.
inline double& radiusAtPoint(Storage& s) { return s.R(100, 23); }
inline double& originDirectionAtPoint(Storage& s) { return s.R(100, 22); }

// KWE: clothoid of row e (parameter A = column 4) at the point of radius r:
// column 24 tangent angle tau = A^2 / (2 r^2), column 22 the length from the
// origin A^2 / r (signed like r), columns 20 / 19 the coordinates x (along the
// origin tangent) and y (across it), both >= 0.  r = 0 or A = 0 gives zeros.
// Uses the current element as its row index and restores it.
void clothoidPointAtRadius(Context& run, double r, int e);

// LINSKJ: intersection of the line through (y1, x1) with direction (dy1, dx1) and the
// line through (y2, x2) with direction (dy2, dx2), returned in (y1, x1).
// Parallel lines (slopes within 1e-6) give the second point's X.  The inputs
// are copied first, so arguments may alias.
void intersectTwoLines(Context& run, double& y1, double& x1, double dy1, double dx1, double y2, double x2, double dy2,
            double dx2);

// RADUT: trace print of row e: columns 1-8, 9-16, 17-24 as three lines of 8F14.3.
void traceRow(Context& run, int e);

}  // namespace liro::alignment
