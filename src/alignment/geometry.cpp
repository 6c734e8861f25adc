// Element geometry utilities of program 2101.
#include "alignment/geometry.hpp"

#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/messages.hpp"
#include "geometry/clothoid.hpp"

namespace liro::alignment {

namespace {

using listing::Line;

// Below this |cos| of the half central angle the tangents of a circle are
// practically parallel (a semicircle): the end follows from the chord.
constexpr double kParallelTangents = 1e-6;

// Guards each row index before the table is touched. The hand-over relies on it at both edges,
// where row 0 or row kRows + 1 would otherwise be written.
bool rowInTable(int row) { return row >= 1 && row <= kRows; }

// A line of known length (column 4) chained from its start point and
// direction (forward) or from its end (backward).
void chainLine(Storage& s, int c, bool forward) {
  // For a line, the kParam column holds its length; for a clothoid the same column holds the
  // parameter A.
  const double len = s.R(c, col::kParam);
  s.R(c, col::kCompLength) = len;
  if (forward) {
    const double t = s.R(c, col::kDirStart);
    s.R(c, col::kDirEnd) = t;
    s.R(c, col::kYEnd) = s.R(c, col::kYStart) + len * std::sin(t);
    s.R(c, col::kXEnd) = s.R(c, col::kXStart) + len * std::cos(t);
  } else {
    const double t = s.R(c, col::kDirEnd);
    s.R(c, col::kDirStart) = t;
    s.R(c, col::kYStart) = s.R(c, col::kYEnd) - len * std::sin(t);
    s.R(c, col::kXStart) = s.R(c, col::kXEnd) - len * std::cos(t);
  }
}

// A circle of known arc length (column 4): central angle, tangent length,
// tangent intersection point, the other end and the centre.
void chainCircle(Storage& s, int c, bool forward, double rBeg) {
  const double len = s.R(c, col::kParam);
  // The central angle takes the sign of the radius. A length of 100 on radius -200 gives a = -0.5,
  // half = 0.25 and a tangent length t of about 51.07.
  const double a = len / rBeg;
  const double half = std::fabs(a) / 2.0;
  const double t = std::fabs(rBeg) * std::sin(half) / std::cos(half);
  const bool semicircle = std::fabs(std::cos(half)) < kParallelTangents;
  // Chord of the arc: length 2|R| sin(|a|/2), direction halfway.
  const double chord = 2.0 * std::fabs(rBeg) * std::sin(half);
  s.R(c, col::kCompLength) = len;
  // For a circle kTangentOut holds the signed central angle and only kTangentIn is a tangent
  // length. A clothoid stores a tangent length in both columns.
  s.R(c, col::kTangentOut) = a;
  s.R(c, col::kTangentIn) = t;
  if (forward) {
    const double d1 = s.R(c, col::kDirStart);
    const double d2 = d1 + a;
    s.R(c, col::kTangentY) = s.R(c, col::kYStart) + t * std::sin(d1);
    s.R(c, col::kTangentX) = s.R(c, col::kXStart) + t * std::cos(d1);
    s.R(c, col::kDirEnd) = d2;
    // Near a semicircle t grows without bound, and adding then subtracting it would lose the
    // digits of the end point. The chord stays finite, at most 2|R|.
    if (semicircle) {
      s.R(c, col::kYEnd) = s.R(c, col::kYStart) + chord * std::sin(d1 + a / 2.0);
      s.R(c, col::kXEnd) = s.R(c, col::kXStart) + chord * std::cos(d1 + a / 2.0);
    } else {
      s.R(c, col::kYEnd) = s.R(c, col::kTangentY) + t * std::sin(d2);
      s.R(c, col::kXEnd) = s.R(c, col::kTangentX) + t * std::cos(d2);
    }
  } else {
    const double d2 = s.R(c, col::kDirEnd);
    // Travelling backwards the turn is subtracted, so the start direction is the one that leads to
    // the given end direction after turning by a.
    const double d1 = d2 - a;
    s.R(c, col::kTangentY) = s.R(c, col::kYEnd) - t * std::sin(d2);
    s.R(c, col::kTangentX) = s.R(c, col::kXEnd) - t * std::cos(d2);
    s.R(c, col::kDirStart) = d1;
    if (semicircle) {
      s.R(c, col::kYStart) = s.R(c, col::kYEnd) - chord * std::sin(d2 - a / 2.0);
      s.R(c, col::kXStart) = s.R(c, col::kXEnd) - chord * std::cos(d2 - a / 2.0);
    } else {
      s.R(c, col::kYStart) = s.R(c, col::kTangentY) - t * std::sin(d1);
      s.R(c, col::kXStart) = s.R(c, col::kTangentX) - t * std::cos(d1);
    }
  }
  // This runs after both branches because it needs the start point and start direction, which the
  // backward branch has only just derived. Directions are measured from X towards Y, so with
  // direction 0 and a positive radius the centre lies at Y start + R.
  const double r = rBeg;
  const double d1 = s.R(c, col::kDirStart);
  s.R(c, col::kCentreY) = r * std::cos(d1) + s.R(c, col::kYStart);
  s.R(c, col::kCentreX) = s.R(c, col::kXStart) - r * std::sin(d1);
}

// A clothoid between its two radii: its shape from the origin frame, then
// placed at its start (forward) or end (backward).
void chainClothoid(Context& run, int c, bool forward, double rBeg, double rEnd) {
  Storage& s = run.alignment;
  clothoidPointAtRadius(run, rBeg, c);
  // The results are copied out at once, since the next call writes the other end's shape into the
  // same columns of the row. A radius of 0 yields zeros, which is the clothoid's origin.
  const double x1 = s.R(c, col::kLocalX), y1 = s.R(c, col::kLocalY), l1 = s.R(c, col::kArcFromOrigin), tau1 = s.R(c, col::kTangentAngle);
  clothoidPointAtRadius(run, rEnd, c);
  const double x2 = s.R(c, col::kLocalX), y2 = s.R(c, col::kLocalY), l2 = s.R(c, col::kArcFromOrigin), tau2 = s.R(c, col::kTangentAngle);
  // Tangent intersection in the clothoid's own frame.
  double vy = y1, vx = x1;
  // vy and vx go in as the first end's point and come back as the intersection, so y1 and x1 must
  // stay untouched for the tangent lengths below.
  intersectTwoLines(run, vy, vx, std::sin(tau1), std::cos(tau1), y2, x2, std::sin(tau2), std::cos(tau2));
  // The sign of the turn comes from a radius that is not 0. With A = 100 and radii 0 to -200, the
  // length is 50 and the turn is -0.125.
  const double sgn = (rBeg != 0.0) ? signOf(1.0, rBeg) : signOf(1.0, rEnd);
  s.R(c, col::kShapeLength) = std::fabs(l1 - l2);
  s.R(c, col::kShapeTurn) = std::fabs(tau1 - tau2) * sgn;
  s.R(c, col::kTangentIn) = std::hypot(vy - y1, vx - x1);
  s.R(c, col::kTangentOut) = std::hypot(y2 - vy, x2 - vx);
  // pointAtLength reads a clothoid's origin from these two columns, so after chaining they must be
  // filled again before it is called for this row.
  s.R(c, col::kCentreY) = 0.0;
  s.R(c, col::kCentreX) = 0.0;
  s.R(c, col::kCompLength) = s.R(c, col::kShapeLength);
  const double t1 = s.R(c, col::kTangentIn), t2 = s.R(c, col::kTangentOut), turn = s.R(c, col::kShapeTurn);
  if (forward) {
    const double d1 = s.R(c, col::kDirStart);
    s.R(c, col::kTangentY) = s.R(c, col::kYStart) + t1 * std::sin(d1);
    s.R(c, col::kTangentX) = s.R(c, col::kXStart) + t1 * std::cos(d1);
    const double d2 = d1 + turn;
    s.R(c, col::kDirEnd) = d2;
    s.R(c, col::kYEnd) = s.R(c, col::kTangentY) + t2 * std::sin(d2);
    s.R(c, col::kXEnd) = s.R(c, col::kTangentX) + t2 * std::cos(d2);
  } else {
    const double d2 = s.R(c, col::kDirEnd);
    s.R(c, col::kTangentY) = s.R(c, col::kYEnd) - t2 * std::sin(d2);
    s.R(c, col::kTangentX) = s.R(c, col::kXEnd) - t2 * std::cos(d2);
    const double d1 = d2 - turn;
    s.R(c, col::kDirStart) = d1;
    s.R(c, col::kYStart) = s.R(c, col::kTangentY) - t1 * std::sin(d1);
    s.R(c, col::kXStart) = s.R(c, col::kTangentX) - t1 * std::cos(d1);
  }
}

// The end reached (forward) or the start (backward) handed to the neighbour
// in the direction of travel.
void handOver(Storage& s, int c, bool forward) {
  // Chaining works through this step: the neighbour finds its start (or end) already filled when
  // its turn comes. The row just beyond the chained range is filled as well, if it lies in the
  // table.
  if (forward) {
    if (rowInTable(c + 1)) {
      s.R(c + 1, col::kYStart) = s.R(c, col::kYEnd);
      s.R(c + 1, col::kXStart) = s.R(c, col::kXEnd);
      s.R(c + 1, col::kDirStart) = s.R(c, col::kDirEnd);
    }
  } else if (rowInTable(c - 1)) {
    s.R(c - 1, col::kYEnd) = s.R(c, col::kYStart);
    s.R(c - 1, col::kXEnd) = s.R(c, col::kXStart);
    s.R(c - 1, col::kDirEnd) = s.R(c, col::kDirStart);
  }
}

// One row of the chaining.  forward: from the start point and direction;
// else from the end point and direction.
void chainRow(Context& run, int c, bool forward) {
  Storage& s = run.alignment;
  const double rBeg = s.R(c, col::kRBeg);
  const double rEnd = s.R(c, col::kREnd);
  // The line test must come first, because a line also has equal radii and the circle branch
  // divides by the radius.
  if (rBeg == 0.0 && rEnd == 0.0) {
    chainLine(s, c, forward);
  } else if (rBeg == rEnd) {
    chainCircle(s, c, forward, rBeg);
  } else {
    chainClothoid(run, c, forward, rBeg, rEnd);
  }
  handOver(s, c, forward);
}

}  // namespace

// Chains rows a to b one after another, forward for d of 0 or more and otherwise backward. Row a
// must already hold its point and direction at the end the travel starts from, as each later row
// gets them from the one before.
void chainElements(Context& run, int a, int b, int d) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" *** EFO ").i(a, 10).i(b, 10).i(d, 10));
  }
  // An empty range, such as a = 5, b = 4 with d = 1, changes nothing.
  if (b == a - d) return;
  CurrentElement keep(s);
  const bool forward = d >= 0;
  const int step = forward ? 1 : -1;
  // The rows a, a+step, ..., b that lie in the table; none when b is behind a.
  int first = a, last = b;
  if (forward) {
    if (first < 1) first = 1;
    if (last > kRows) last = kRows;
  } else {
    if (first > kRows) first = kRows;
    if (last < 1) last = 1;
  }
  // Rows 3 to 5 forward give (5 - 3 + 1) / 1 = 3 trips, and 5 to 3 backward give (3 - 5 - 1) / -1
  // = 3. A range lying the wrong way gives zero or less, so the loop does not run.
  const int trips = (last - first + step) / step;
  for (int k = 0, c = first; k < trips; ++k, c += step) {
    s.cur = c;
    chainRow(run, c, forward);
  }
  // The trace waits until the whole range is chained, so it shows the rows with the values their
  // neighbours handed over.
  if (s.tracing()) {
    for (int k = 0, c = first; k < trips; ++k, c += step) traceRow(run, c);
  }
}

void pointAtLength(Context& run, int e, LengthCheck check) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" ***FIXP").i(e, 8).i(check == LengthCheck::Report ? 0 : 1, 8));
  }
  if (!rowInTable(e)) return;

  const double length = s.R(e, col::kLengthCopy);
  // The distance from the start wins when it is given, and the one from the end is then
  // overwritten. With length 100, an L-SLUTT of 30 gives L-BEG. = 70; if both are 0 the point
  // falls on the end.
  if (s.R(e, col::kLBeg) == 0.0) {
    s.R(e, col::kLBeg) = length - s.R(e, col::kLEnd);
  } else {
    s.R(e, col::kLEnd) = length - s.R(e, col::kLBeg);
  }
  const double at = s.R(e, col::kLBeg);
  // Both ends count as outside the element here. The report does not stop the computation, and the
  // point is still worked out with this distance.
  if (check == LengthCheck::Report && !(at > 0.0 && at < length)) reportComputationError(run, 1, s.R(e, col::kElNr), at, length);

  // Side offset, linear between S-BEG. and S-SLUTT over the length.
  const double sBeg = s.R(e, col::kSBeg), sEnd = s.R(e, col::kSEnd);
  // Offsets of 2 and 4 over a length of 100 give 2.5 at 25. A zero length takes the start offset,
  // which avoids dividing by zero.
  const double off = (length == 0.0) ? sBeg : sBeg + (sEnd - sBeg) / length * at;
  if (std::fabs(off) >= 99.0) {
    CurrentElement keep(s);
    s.cur = e;
    reportComputationError(run, 2, off);
  }
  // Angle between the offset line and the axis, added to the axis direction in kPointDir; it is 0
  // when the offset is constant.
  const double w = (sBeg != sEnd && length != 0.0) ? std::atan2(sEnd - sBeg, length) : 0.0;

  const double rBeg = s.R(e, col::kRBeg), rEnd = s.R(e, col::kREnd);
  if (rBeg == 0.0 && rEnd == 0.0) {  // line
    const double p = s.R(e, col::kOffDirStart);
    s.R(e, col::kPointDir) = w + p;
    s.R(e, col::kPointY) = s.R(e, col::kYStart) + at * std::sin(p);
    s.R(e, col::kPointX) = s.R(e, col::kXStart) + at * std::cos(p);
    s.R(e, col::kPointOffY) = s.R(e, col::kPointY) + off * std::cos(p);
    s.R(e, col::kPointOffX) = s.R(e, col::kPointX) - off * std::sin(p);
  } else if (rBeg == rEnd) {  // circle
    const double r = rBeg;
    const double cy = s.R(e, col::kCentreY), cx = s.R(e, col::kCentreX);
    // The polar angle of the start seen from the centre, advanced by the signed arc angle, so a
    // negative radius turns the other way.
    const double th = std::atan2(s.R(e, col::kYStart) - cy, s.R(e, col::kXStart) - cx) + at / r;
    s.R(e, col::kPointY) = cy + std::fabs(r) * std::sin(th);
    s.R(e, col::kPointX) = cx + std::fabs(r) * std::cos(th);
    // A positive offset lies towards positive Y at direction 0, the same side as the centre of a
    // positive radius. An offset of 5 therefore gives 195 on radius 200 and 205 on radius -200.
    s.R(e, col::kPointOffY) = cy + std::fabs(r - off) * std::sin(th);
    s.R(e, col::kPointOffX) = cx + std::fabs(r - off) * std::cos(th);
    s.R(e, col::kPointDir) = signOf(1.570796327, r) + th + w;
  } else {  // clothoid, placed from its origin (columns 15, 16) and direction there (24)
    const double a2 = s.R(e, col::kParam) * s.R(e, col::kParam);
    // lo is the arc length from the clothoid's origin to the point, g the side it curves to, and
    // sense is +1 when the element runs away from the origin and -1 when it runs towards it.
    double lo = 0.0, g = 1.0, sense = 1.0;
    if (rBeg == 0.0) {
      lo = at;
      g = signOf(1.0, rEnd);
      sense = 1.0;
    } else if (rEnd == 0.0) {
      lo = s.R(e, col::kLEnd);
      g = signOf(1.0, rBeg);
      sense = -1.0;
    } else if (std::fabs(rEnd) > std::fabs(rBeg)) {
      // The curve flattens, so the origin lies beyond the end. With A = 100, end radius 400 and 10
      // left to the end, lo = 25 + 10 = 35 and the radius at the point is about 285.7.
      lo = a2 / std::fabs(rEnd) + s.R(e, col::kLEnd);
      g = signOf(1.0, rBeg);
      sense = -1.0;
    } else {
      lo = a2 / std::fabs(rBeg) + at;
      g = signOf(1.0, rEnd);
      sense = 1.0;
    }
    // At the origin itself the radius is infinite.
    const double rho = (lo == 0.0) ? kInfiniteRadius : a2 / lo;
    const double b = s.R(e, col::kThroughAngle);
    // The stored radius is signed, while the shape below is computed from the unsigned rho; g then
    // puts the point on its proper side.
    radiusAtPoint(s) = rho * g;
    originDirectionAtPoint(s) = b;
    clothoidPointAtRadius(run, rho, e);
    const double x = s.R(e, col::kLocalX), y = s.R(e, col::kLocalY), tau = s.R(e, col::kTangentAngle);
    // On an element running towards the origin the turn still lies ahead, so it is taken off the
    // origin direction instead of added.
    const double dir = b + tau * sense * g;
    // sense reverses the distance along the origin tangent but not the sideways one, because g
    // already gives the side the element curves to.
    s.R(e, col::kPointY) = s.R(e, col::kCentreY) + sense * x * std::sin(b) + g * y * std::cos(b);
    s.R(e, col::kPointX) = s.R(e, col::kCentreX) + sense * x * std::cos(b) - g * y * std::sin(b);
    s.R(e, col::kPointOffY) = s.R(e, col::kPointY) + off * std::cos(dir);
    s.R(e, col::kPointOffX) = s.R(e, col::kPointX) - off * std::sin(dir);
    s.R(e, col::kPointDir) = w + dir;
  }
  if (s.tracing()) traceRow(run, e);
}

void clothoidPointAtRadius(Context& run, double r, int e) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" ***KWE").f(r, 15, 5).i(e, 8).i(s.cur, 8));
  }
  if (!rowInTable(e)) return;
  CurrentElement keep(s);
  s.cur = e;
  const double a = s.R(e, col::kParam);
  // A zero radius stands for the straight end, so the answer is the origin itself; returning here
  // also avoids the division by r.
  if (r == 0.0 || a == 0.0) {
    s.R(e, col::kLocalY) = 0.0;
    s.R(e, col::kLocalX) = 0.0;
    s.R(e, col::kArcFromOrigin) = 0.0;
    s.R(e, col::kTangentAngle) = 0.0;
    return;
  }
  const double tau = a * a / (2.0 * r * r);
  s.R(e, col::kTangentAngle) = tau;
  // The arc length keeps the sign of r, whereas the tangent angle, which depends on the square of
  // r, does not. Callers must apply the side themselves.
  s.R(e, col::kArcFromOrigin) = a * a / r;
  // Seven terms each of the Fresnel series in tau.
  const geometry::ClothoidPoint p = geometry::clothoidBySeries(a, tau, 7);
  s.R(e, col::kLocalX) = p.x;
  s.R(e, col::kLocalY) = p.y;
}

void intersectTwoLines(Context&, double& y1, double& x1, double dy1, double dx1, double y2, double x2, double dy2,
            double dx2) {
  const double ya = y1, xa = x1;
  // A line along Y has no finite slope, so a very large one stands in for it.
  const double k1 = (dx1 == 0.0) ? 100000000.0 : dy1 / dx1;
  const double k2 = (dx2 == 0.0) ? 100000000.0 : dy2 / dx2;
  // Nearly parallel lines have no usable intersection, so the second point's X is taken.
  // Otherwise, slope 0 through (Y 0, X 0) and slope 1 through (Y 10, X 20) give X = 20 + 10 / -1 =
  // 10.
  const double x = (std::fabs(k1 - k2) < 1e-6) ? x2 : x2 + ((y2 - ya) - (x2 - xa) * k1) / (k1 - k2);
  // Y is read off the flatter line, where an error in X is multiplied by the smaller slope.
  const double y = (std::fabs(k2) > std::fabs(k1)) ? ya + k1 * (x - xa) : y2 + k2 * (x - x2);
  y1 = y;
  x1 = x;
}

void traceRow(Context& run, int e) {
  const Storage& s = run.alignment;
  // The inner loop prints eight columns without testing kCols, so the table width has to stay a
  // multiple of 8.
  for (int first = 1; first <= kCols; first += 8) {
    Line line;
    for (int c = first; c < first + 8; ++c) line.f(s.R(e, c), 14, 3);
    run.listing.put(line);
  }
}

}  // namespace liro::alignment
