// Connection solvers for gaps whose fixed ends are straight lines and
// circles, and the two intersections they use.
#include "alignment/solvers/line_circle.hpp"

#include <cmath>
#include <utility>

#include "alignment/elements.hpp"
#include "alignment/geometry.hpp"
#include "alignment/messages.hpp"
#include "alignment/solvers/common.hpp"
#include "alignment/solvers/gap_method.hpp"

namespace liro::alignment::solvers {
namespace {

using listing::Line;

// Below this |sin| two directions count as parallel.
constexpr double kParallelSine = 1e-9;
// SN3: a first radius below 0.0001 is taken as 0.0008 (single-precision values).
constexpr double kTinyRadius = 9.999999747378752e-05;
constexpr double kTinyRadiusUsed = 0.0007999999797903001;

// A point r to the right of (y, x) seen along direction u.
void shiftRight(double& y, double& x, double r, double u) {
  const geometry::Point q = geometry::offsetRight({{x, y}, u}, r);
  y = q.y;
  x = q.x;
}

}  // namespace

void intersectLineCircle(Context& run, double y0, double x0, double sy, double sx, double r, double yc, double xc) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" ***SN2");
  }
  const double dy = yc - y0, dx = xc - x0;
  const double d = sx * dy - sy * dx;
  if (!(std::fabs(d) <= std::fabs(r))) {
    s.status = kNoSolution;
    reportComputationError(run, 4, d);
    return;
  }
  const double a = sy * dy + sx * dx;
  const double h = std::sqrt(std::fmax(0.0, r * r - d * d));
  candidateY(s, kCandidateRowB) = y0 + (a - h) * sy;
  candidateX(s, kCandidateRowB) = x0 + (a - h) * sx;
  candidateY(s, kCandidateRowA) = y0 + (a + h) * sy;
  candidateX(s, kCandidateRowA) = x0 + (a + h) * sx;
}

void intersectCircles(Context& run, double r1in, double y1, double x1, double r2in, double y2, double x2) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" *** SN3").f(r1in, 15, 3).f(y1, 15, 3).f(x1, 15, 3).f(r2in, 15, 3).f(y2, 15, 3)
                        .f(x2, 15, 3));
  }
  double r1 = std::fabs(r1in);
  if (r1 < kTinyRadius) r1 = kTinyRadiusUsed;
  const double r2 = std::fabs(r2in);
  const double dy = y2 - y1, dx = x2 - x1;
  const double d = std::sqrt(dy * dy + dx * dx);
  // Written so that a NaN fails as well.
  if (!(r1 + r2 >= d) || !(r2 + d >= r1) || !(r1 + d > r2)) {
    s.status = kNoSolution;
    reportComputationError(run, 5, d);
    return;
  }
  const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  double h = std::sqrt(std::fmax(0.0, r1 * r1 - a * a));  // 0 at tangency, never the root of a rounding error
  const double uy = dy / d, ux = dx / d;
  for (int row : {kCandidateRowA, kCandidateRowB}) {
    candidateY(s, row) = y1 + a * uy + h * ux;
    candidateX(s, row) = x1 + a * ux - h * uy;
    h = -h;
  }
}

void connectLineLine(Context& run, int e1, int e2, int k) {
  Storage& s = run.alignment;
  trace3(run, " ***GRGR", e1, e2, k);
  const double r = s.R(k, col::kRBeg);
  if (r == 0.0) {
    reportComputationError(run, 7, s.R(k, col::kElNr));
    s.status = kNoSolution;
    return;
  }
  const JoiningPoint j1 = joiningPoint(s, e1, kFirstSide);
  const JoiningPoint j2 = joiningPoint(s, e2, kSecondSide);
  // Centre of K if neither line contributed any length.
  double c1y = j1.qy, c1x = j1.qx, c2y = j2.qy, c2x = j2.qx;
  shiftRight(c1y, c1x, r, j1.u);
  shiftRight(c2y, c2x, r, j2.u);
  // The centre runs along each line as the joint moves; parallel loci meet
  // nowhere (or everywhere).
  if (!(std::fabs(std::sin(j1.t1 - j2.t1)) >= kParallelSine)) {
    s.status = kNoSolution;
    return;
  }
  double cy = c1y, cx = c1x;
  intersectTwoLines(run, cy, cx, std::sin(j1.t1), std::cos(j1.t1), c2y, c2x, std::sin(j2.t1), std::cos(j2.t1));
  lengthOnFirst(s) = ((cy - c1y) * std::sin(j1.t1) + (cx - c1x) * std::cos(j1.t1)) * std::cos(j1.psi);
  lengthOnSecond(s) = ((c2y - cy) * std::sin(j2.t1) + (c2x - cx) * std::cos(j2.t1)) * std::cos(j2.psi);
}

void connectLineCircle(Context& run, int e1, int e2, int k) {
  Storage& s = run.alignment;
  trace3(run, " ***GRKR", e1, e2, k);
  const bool lineFirst = isLine(s, e1);
  const int lineEl = lineFirst ? e1 : e2;
  const int circEl = lineFirst ? e2 : e1;
  const JoiningPoint jl = joiningPoint(s, lineEl, lineFirst ? kFirstSide : kSecondSide);
  const JoiningPoint jc = joiningPoint(s, circEl, lineFirst ? kSecondSide : kFirstSide);
  const double cy = s.R(circEl, col::kCentreY), cx = s.R(circEl, col::kCentreX);
  const double rc = s.R(circEl, col::kRBeg);
  const double r = s.R(k, col::kRBeg);

  double onLine = 0.0, onCircle = 0.0;
  if (r != 0.0) {
    // K's centre lies on a line parallel to L ...
    double pky = jl.qy, pkx = jl.qx;
    shiftRight(pky, pkx, r, jl.u);
    // ... and on the circle traced about C's centre by C's shifted chain end.
    double qy = jc.qy, qx = jc.qx;
    shiftRight(qy, qx, r, jc.u);
    const double d = std::hypot(qy - cy, qx - cx);
    const double beta = std::atan2(qy - cy, qx - cx);
    const double st = std::sin(jl.t1), ct = std::cos(jl.t1);
    intersectLineCircle(run, pky, pkx, st, ct, d, cy, cx);
    if (s.status == kNoSolution) return;
    // The candidate nearer to passing through K's given point.
    const double gy = givenPointY(s), gx = givenPointX(s);
    double e96 = std::hypot(candidateY(s, kCandidateRowA) - gy, candidateX(s, kCandidateRowA) - gx) - std::fabs(r);
    double e97 = std::hypot(candidateY(s, kCandidateRowB) - gy, candidateX(s, kCandidateRowB) - gx) - std::fabs(r);
    if (s.status == kOtherSolution) std::swap(e96, e97);
    if (!(std::fabs(e97) < std::fabs(e96))) {
      candidateY(s, kCandidateRowB) = candidateY(s, kCandidateRowA);
      candidateX(s, kCandidateRowB) = candidateX(s, kCandidateRowA);
    }
    const double zy = candidateY(s, kCandidateRowB), zx = candidateX(s, kCandidateRowB);
    // Along the locus line; behind P_K when the projection is negative.
    const double proj = (zy - pky) * st + (zx - pkx) * ct;
    double len = std::hypot(zy - pky, zx - pkx);
    if (proj < 0.0) len = -len;
    onLine = len * std::cos(jl.psi);
    const double alpha = std::atan2(zy - cy, zx - cx);
    const double w = (lineFirst ? beta - alpha : alpha - beta) * sgn(rc);
    onCircle = std::fabs(rc) * normalisedAngle(w);
  } else {
    // K a straight line leaving L's chain end in direction u_L, tangent to C's
    // chain end tangent.
    const double hc = rightDistance(cy, cx, jc.qy, jc.qx, jc.u);
    const double hl = rightDistance(cy, cx, jl.qy, jl.qx, jl.u);
    const double sd = std::sin(std::fabs(jl.turn));
    if (!(std::fabs(sd) >= kParallelSine)) {
      // Without a turn in L's chain, K would run on L itself.
      reportComputationError(run, 7, s.R(k, col::kElNr));
      s.status = kNoSolution;
      return;
    }
    onLine = (hc - hl) * sgn(jl.turn) / sd * std::cos(std::fabs(jl.psi));
    const double w = (lineFirst ? jc.u - jl.u : jl.u - jc.u) * sgn(rc);
    onCircle = std::fabs(rc) * normalisedAngle(w);
  }
  if (lineFirst) {
    lengthOnFirst(s) = onLine;
    lengthOnSecond(s) = onCircle;
  } else {
    lengthOnFirst(s) = onCircle;
    lengthOnSecond(s) = -onLine;
  }
}

void connectCircleCircle(Context& run, int e1, int e2, int k) {
  Storage& s = run.alignment;
  trace3(run, " ***KRKR", e1, e2, k);
  const JoiningPoint j1 = joiningPoint(s, e1, kFirstSide);
  const JoiningPoint j2 = joiningPoint(s, e2, kSecondSide);
  const double c1y = s.R(e1, col::kCentreY), c1x = s.R(e1, col::kCentreX);
  const double c2y = s.R(e2, col::kCentreY), c2x = s.R(e2, col::kCentreX);
  const double r1 = s.R(e1, col::kRBeg), r2 = s.R(e2, col::kRBeg);
  const double r = s.R(k, col::kRBeg);
  if (r != 0.0) {
    double q1y = j1.qy, q1x = j1.qx, q2y = j2.qy, q2x = j2.qx;
    shiftRight(q1y, q1x, r, j1.u);
    shiftRight(q2y, q2x, r, j2.u);
    const double d1 = std::hypot(q1y - c1y, q1x - c1x), b1 = std::atan2(q1y - c1y, q1x - c1x);
    const double d2 = std::hypot(q2y - c2y, q2x - c2x), b2 = std::atan2(q2y - c2y, q2x - c2x);
    intersectCircles(run, d1, c1y, c1x, d2, c2y, c2x);
    if (s.status == kNoSolution) return;
    const double gy = givenPointY(s), gx = givenPointX(s);
    double g96 = std::hypot(candidateY(s, kCandidateRowA) - gy, candidateX(s, kCandidateRowA) - gx);
    double g97 = std::hypot(candidateY(s, kCandidateRowB) - gy, candidateX(s, kCandidateRowB) - gx);
    if (s.status == kOtherSolution) std::swap(g96, g97);
    const int row = (std::fabs(std::fabs(r) - g96) < std::fabs(std::fabs(r) - g97)) ? kCandidateRowA : kCandidateRowB;
    const double zy = candidateY(s, row), zx = candidateX(s, row);
    const double a1 = std::atan2(zy - c1y, zx - c1x), a2 = std::atan2(zy - c2y, zx - c2x);
    lengthOnFirst(s) = std::fabs(r1) * normalisedAngle((a1 - b1) * sgn(r1));
    lengthOnSecond(s) = std::fabs(r2) * normalisedAngle((b2 - a2) * sgn(r2));
    return;
  }
  // K a common tangent of the two circles' chain-end tangents.
  const double my = (c1y + c2y) / 2.0, mx = (c1x + c2x) / 2.0;
  const double rho = std::hypot(c2y - c1y, c2x - c1x) / 2.0;
  const double h1 = rightDistance(c1y, c1x, j1.qy, j1.qx, j1.u);
  const double h2 = rightDistance(c2y, c2x, j2.qy, j2.qx, j2.u);
  intersectCircles(run, h1 - h2, c1y, c1x, rho, my, mx);
  if (s.status == kNoSolution) return;
  double sel = 1.0;
  if (h1 * h2 >= 0.0 && std::fabs(h1) < std::fabs(h2)) sel = -1.0;
  if (h1 < 0.0) sel = -sel;
  const int row = sel >= 0.0 ? kCandidateRowB : kCandidateRowA;
  const double alpha = std::atan2(c2y - candidateY(s, row), c2x - candidateX(s, row));
  lengthOnFirst(s) = std::fabs(r1) * normalisedAngle((alpha - j1.u) * sgn(r1));
  lengthOnSecond(s) = std::fabs(r2) * normalisedAngle((j2.u - alpha) * sgn(r2));
}

}  // namespace liro::alignment::solvers
