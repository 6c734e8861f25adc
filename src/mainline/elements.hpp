// Element geometry of program 2103: the kernel's set-up and evaluation
// routines on the current element block, with this program's trace lines.
#pragma once

#include "mainline/context.hpp"

namespace liro::mainline {

// RAKIS1, CIRKIC, KLOTIC: set up the element in the current block (the
// junction check and, for clothoids, the chord check append to the lists).
geometry::SetUpResult setUpStraight(Context& c);
geometry::SetUpResult setUpCircle(Context& c, const geometry::KernelOptions& opt);
geometry::SetUpResult setUpTransition(Context& c);

// BERKO1: point and right normal (grads) at a station of the current block.
geometry::StationPoint pointOnMainLine(Context& c, double station);

// BERKO2: point of adjusted-line row n at distance sn from its begin, moved by
// the interpolated side offset (the row's kind and A as the caller sets them).
geometry::OffsetPoint pointOnAdjustedLine(Context& c, double sn, int n, geometry::ElementKind kind, double a);

// STAK: signed distance of (xa, ya) from the reference line (first and second
// point in `line`), whose direction is fy grads; the foot and the far-foot
// indicator in `line`.
struct ReferenceLine {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  double footX = 0.0, footY = 0.0;
  double farFoot = 0.0;
};
double distanceFromLine(Context& c, ReferenceLine& line, double xa, double ya, double fy);

}  // namespace liro::mainline
