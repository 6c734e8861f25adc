// Clothoid to line and clothoid to circle connections, the locus sampling and
// its helpers (bulges and hidden crossings, choice between two crossings,
// chord against circle).
#include "alignment/solvers/clothoid_connection.hpp"

#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/geometry.hpp"
#include "alignment/messages.hpp"
#include "alignment/solvers/common.hpp"
#include "alignment/solvers/gap_method.hpp"
#include "listing/listing.hpp"

namespace liro::alignment::solvers {

using listing::Line;

namespace locus {

// The arguments come as y, x, but geometry's point takes x first. The offsets of the chain row are
// laid off in direction t, and the chain's turn is added to t only for the returned direction.
Pose chainEnd(const Storage& s, double y, double x, double t, int row) {
  const geometry::Point q = geometry::advance({{x, y}, t}, chainAlong(s, row), chainAcross(s, row));
  return {q, t + chainTurn(s, row)};
}

// With r the signed radius of K this gives K's centre. With r = 0 the point stays where it is,
// which is what lets a straight K go through the same sampling. The direction is kept.
Pose shiftRight(const Pose& p, double r) {
  return {geometry::offsetRight(p, r), p.dir};
}

double distanceFromLine(const Pose& p, double y, double x) { return geometry::rightDistance(p, {x, y}); }

// A straight end counts as 0 in the sum, so that the curved end alone decides. A sum of 0 gives
// +1.
double turnSign(const Storage& s, int c) {
  const double r2 = s.R(c, col::kRBeg), r3 = s.R(c, col::kREnd);
  const double sum = (isStraightRadius(r2) ? 0.0 : r2) + (isStraightRadius(r3) ? 0.0 : r3);
  return sum < 0.0 ? -1.0 : 1.0;
}

// The sign of the radius is dropped, so lengths for left and right curves compare directly.
double originLength(double a, double r) { return std::fabs(clothoidLengthFromOrigin(a, r)); }

}  // namespace locus

namespace {

using locus::Pose;
using locus::kTolerance;
using locus::kMaxPasses;

constexpr int kBase = 94;                  // base row of the sample table
constexpr double kGradsPerRadian = 63.662;  // for message 24

// The joining point of a fixed element as a pose: its chain end and the
// direction there.
Pose chainPose(const JoiningPoint& j) { return {{j.qx, j.qy}, j.u}; }

// The chain row of clothoid c towards K: 94 before K, 95 after it.
int chainRow(int c, int k) { return c < k ? kChainFirstRow : kChainSecondRow; }

// Fixes clothoid c at the trial length `l` (from its origin), returns the end
// of its chain towards K, and leaves its two lengths in row 96 (22 from its
// start, 23 from its end).  The caller puts c's columns back.
Pose fixClothoid(Context& run, int c, int k, double l, int dirColumn) {
  auto& s = run.alignment;
  const double a = s.R(c, col::kParam);
  // The trial length counts from the clothoid's origin, the solver's from its start, hence the
  // difference: with the start 40 m from the origin and l = 25 the solver gets 15.
  setSolverLength(s.R(c, col::kLBeg), std::fabs(locus::originLength(a, s.R(c, col::kRBeg)) - l));
  s.R(c, col::kDirStart) = s.R(c, dirColumn);
  pointAtLength(run, c, LengthCheck::Accept);
  const Pose end = locus::chainEnd(s, placedPoint(s, c), chainRow(c, k));
  // Both lengths are copied to row 96 here because the callers restore c's row straight
  // afterwards. The caller later overwrites the one that belongs to the other element; the
  // clothoid's own stays as the result.
  lengthOnSecond(s) = s.R(c, col::kLEnd);
  lengthOnFirst(s) = s.R(c, col::kLBeg);
  return end;
}

// Compares magnitudes but returns the residual with its sign, for the error message. Only odd
// columns hold samples.
double smallestResidual(const Storage& s, int np) {
  double m = sampleResidual(s, 1);
  for (int j = 3; j <= np; j += 2)
    if (std::fabs(s.R(100, j)) < std::fabs(m)) m = s.R(100, j);
  return m;
}

double smallerOf(double a, double b) { return std::fabs(b) < std::fabs(a) ? b : a; }

// GRKL with a straight K: the clothoid alone turns from the line's chain
// direction to its own reference direction.
void lineClothoidStraightK(Context& run, int c, int side, int k, const JoiningPoint& jl) {
  auto& s = run.alignment;
  const double a = s.R(c, col::kParam);
  const bool cFirst = side == 1;
  const double deltaC = chainTurn(s, cFirst ? kChainFirstRow : kChainSecondRow);
  const double thetaC = cFirst ? s.R(c, col::kOffDirStart) : s.R(c, col::kOffDirEnd);
  // The turn the clothoid has to make, counted positive in its own sense of curvature. The
  // negation below covers the clothoid after K, which is passed from the other end.
  double turn = (jl.u - deltaC - thetaC) * locus::turnSign(s, c);
  if (!cFirst) turn = -turn;
  const double w = normalisedAngle(turn);
  // A clothoid turns by L²/(2a²) between its origin and length L. With a = 100 and L = 50 that is
  // 0.125 rad.
  const double tau1 = std::pow(locus::originLength(a, s.R(c, col::kRBeg)) / a, 2) / 2.0;
  const double tau2 = std::pow(locus::originLength(a, s.R(c, col::kREnd)) / a, 2) / 2.0;
  // The turn must go the clothoid's way and fit between its two radii. If those lie at 0 and 0.125
  // rad, a needed turn of 0.2 fails, as does one of 0 or less.
  if (w <= 0.0 || std::fabs(tau2 - tau1) < w) {
    s.status = kNoSolution;
    reportComputationError(run, 24, s.R(c, col::kElNr), w * kGradsPerRadian);
    return;
  }
  const double sinDelta = std::sin(jl.turn);
  if (std::fabs(sinDelta) < 1e-9) {  // K would run on along the line itself
    s.status = kNoSolution;
    reportComputationError(run, 7, s.R(k, col::kElNr));
    return;
  }
  // Before K the start is held and the turn runs from tau1 towards tau2; after K the end is held
  // and it runs back from tau2. With tau1 = 0, tau2 = 0.125 and w = 0.05 this gives 0.05 or 0.075,
  // and for a = 100 origin lengths of 31.6 or 38.7.
  const double tau = cFirst ? tau1 + w * sgn(tau2 - tau1) : tau2 - w * sgn(tau2 - tau1);
  const RowSnapshot saved = placementOf(s, c);
  const Pose qc = fixClothoid(run, c, k, a * std::sqrt(2.0 * tau), col::kOffDirStart);
  saved.restore(s);
  // K lies on the line through the clothoid's chain end in the direction jl.u. The distance of the
  // line element's chain end from it, divided by the sine, is how far that end must slide; the
  // sine was checked above to keep this division valid.
  const Pose along{qc.p, jl.u};
  double g = locus::distanceFromLine(along, jl.qy, jl.qx) / sinDelta;
  if (side == 1) g = -g;
  (side == 0 ? lengthOnFirst(s) : lengthOnSecond(s)) = std::cos(jl.psi) * g;
}

// KRKL with a straight K: the tangent at the clothoid's chain end must keep
// the distance h0 from the fixed circle's centre that its own chain end's
// tangent has; secant on that distance.
void circleClothoidStraightK(Context& run, int c, int e, int side, int k, const JoiningPoint& je) {
  auto& s = run.alignment;
  const double cy = s.R(e, col::kCentreY), cx = s.R(e, col::kCentreX);
  // Changing the arc on the circle only rotates this tangent about the centre, so its signed
  // distance from the centre is constant. That leaves the clothoid's length as the one unknown.
  const double h0 = locus::distanceFromLine(chainPose(je), cy, cx);
  const RowSnapshot saved = placementOf(s, c);

  run.tick();
  // np goes in as the base row of the table and comes back as the column of the last sample, so it
  // has to be set before the call.
  int np = kBase;
  sampleClothoidLocus(run, c, k, np, SampleInterval::FromRadii);
  if (s.status == kNoSolution) return;
  for (int j = 1; j <= np; j += 2) {
    // K's radius is 0 here, so the samples are the clothoid's chain ends themselves, not centres.
    // Row 95 is Y and row 96 X, while the pose takes X first.
    const Pose tangent{{s.R(96, j), s.R(95, j)}, s.R(97, j)};
    s.R(100, j) = locus::distanceFromLine(tangent, cy, cx) - h0;
  }
  int jb = 0;
  for (int j = 3; j <= np; j += 2) {
    if (!(s.R(100, j - 2) * s.R(100, j) < 0.0 || s.R(100, j) == 0.0)) continue;
    // With several sign changes, the interval whose interpolated tangent passes nearer the given
    // point is kept.
    if (jb == 0)
      jb = j;
    else
      nearerInterval(run, jb, j);
  }
  if (jb == 0) {
    s.status = kNoSolution;
    reportComputationError(run, 21, s.R(c, col::kElNr), smallerOf(sampleResidual(s, 1), sampleResidual(s, np)));
    return;
  }
  double la = s.R(kBase, jb - 2), fa = s.R(100, jb - 2);
  double lb = s.R(kBase, jb), fb = s.R(100, jb);
  // Sampling counts as the first pass. Equal residuals end the search because the secant step
  // would divide by zero.
  for (int pass = 2;; ++pass) {
    if (pass > kMaxPasses || fa == fb) {
      s.status = kNoSolution;
      reportComputationError(run, 21, s.R(c, col::kElNr), smallerOf(fa, fb));
      return;
    }
    run.tick();
    // Secant step: la = 20 with fa = 0.4 and lb = 30 with fb = -0.1 give 20 + 10 · 0.4 / 0.5 = 28.
    const double ls = la + (lb - la) * fa / (fa - fb);
    const Pose end = fixClothoid(run, c, k, ls, col::kDirEnd);
    saved.restore(s);
    const double f = locus::distanceFromLine(end, cy, cx) - h0;
    if (std::fabs(f) < kTolerance) {
      // Arc on the circle: the direction at its chain end turns to K's.
      double w = (end.dir - je.u) * sgn(s.R(e, col::kRBeg));
      if (side == 1) w = -w;
      // This replaces the value fixClothoid left in the circle's slot: column 22 if the circle
      // comes first, 23 if it comes second.
      s.R(96, 22 + side) = std::fabs(s.R(e, col::kRBeg)) * normalisedAngle(w);
      return;
    }
    // The last two trials are kept whatever their signs, so from here on the root need not lie
    // between la and lb.
    la = lb;
    fa = fb;
    lb = ls;
    fb = f;
  }
}

}  // namespace

// Samples are spaced evenly in the angle tau, not in length, which sets them closer together
// towards the sharp end. For a = 100 and tau from 0 to 0.125, five steps give the lengths 0, 22.4,
// 31.6, 38.7, 44.7 and 50. On entry b is the base row, on return the last sample's column.
void sampleClothoidLocus(Context& run, int c, int m, int& b, SampleInterval interval) {
  auto& s = run.alignment;
  const bool fromRadii = interval == SampleInterval::FromRadii;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" ***KLIT").i(c, 8).i(m, 8).i(b, 8).i(fromRadii ? 1 : 0, 8));
  }
  const int base = b;
  const double a = s.R(c, col::kParam);
  if (a == 0.0) {  // no clothoid to sample
    s.status = kNoSolution;
    return;
  }
  const int rw = chainRow(c, m);
  // On a first pass the whole range between the two radii is taken and written to the trial
  // interval. With FromTrial the caller must have left an interval there, through narrowByThirds
  // or estimateBulges for instance.
  if (fromRadii) {
    trialLow(s) = clothoidLengthFromOrigin(a, s.R(c, col::kRBeg));
    trialHigh(s) = clothoidLengthFromOrigin(a, s.R(c, col::kREnd));
  }
  const double l1 = std::fabs(trialLow(s)), l2 = std::fabs(trialHigh(s));
  const double tau1 = std::pow(l1 / a, 2) / 2.0, tau2 = std::pow(l2 / a, 2) / 2.0;
  // Negative when the clothoid runs from its sharp to its flat end; the samples then go from the
  // longer origin length to the shorter.
  double delta = (tau2 - tau1) / 5.0;
  int n = 5;
  s.R(c, col::kDirStart) = s.R(c, col::kOffDirStart);
  const RowSnapshot saved = placementOf(s, c);
  if (fromRadii) {
    // Step-size test at the sharp end: the difference between arc and chord
    // of the outermost step.
    double step = 0.0, r = 0.0;
    if (l1 > l2) {
      step = l1 - a * std::sqrt(2.0 * tau1 + delta);
      r = s.R(c, col::kRBeg);
    } else {
      step = l2 - a * std::sqrt(2.0 * tau2 - delta);
      r = s.R(c, col::kREnd);
    }
    // An arc s of radius R exceeds its chord by about s³/(24R²). A step of 20 m at R = 50 gives
    // 0.133 and doubles the number of steps; at R = 100 it gives 0.033 and five steps stay. A
    // straight end is excluded, as R may be 0 there.
    if (!isStraightRadius(r) && std::fabs(step * step * step / (24.0 * r * r)) >= 0.1) {
      n = 10;
      delta /= 2.0;
    }
  }
  // Samples fill the odd columns 1 to 11 or 1 to 21. The even ones between them are left for the
  // bulges.
  b = 2 * n + 1;
  const double l0 = locus::originLength(a, s.R(c, col::kRBeg));
  for (int j = 1; j <= 2 * n + 1; j += 2) {
    const int k = (j - 1) / 2;
    // Where the range ends at the origin, rounding can leave tau slightly below zero, and the
    // square root would then be NaN.
    const double tau = std::fabs(tau1 + k * delta);
    const double l = a * std::sqrt(2.0 * tau);
    s.R(base, j) = l;
    // The small addition keeps the length above zero at the sample that falls on the clothoid's
    // start.
    s.R(c, col::kLBeg) = std::fabs(l0 - l) + 0.000001;
    pointAtLength(run, c, LengthCheck::Accept);
    // Called with m equal to c, the routine samples the clothoid's own points. Otherwise the point
    // is carried along the chain and shifted to K's centre, and goes through c's columns so that
    // the copy below serves both cases.
    if (c != m) {
      const Pose end = locus::chainEnd(s, placedPoint(s, c), rw);
      const Pose centre = locus::shiftRight(end, s.R(m, col::kRBeg));
      s.R(c, col::kPointOffY) = centre.p.y;
      s.R(c, col::kPointOffX) = centre.p.x;
      s.R(c, col::kPointDir) = centre.dir;
    }
    s.R(base + 1, j) = s.R(c, col::kPointOffY);
    s.R(base + 2, j) = s.R(c, col::kPointOffX);
    s.R(base + 3, j) = s.R(c, col::kPointDir);
    // Put back after every sample, so the next one starts from the same placement and the caller
    // finds c unchanged apart from its start direction.
    saved.restore(s);
  }
}

// Stores for each chord how far the curve may stand off from it. With Look it also searches for an
// interval where the curve could reach zero although the residuals at the samples show no
// crossing, and leaves it as the trial interval for the next sampling. Row 100 must hold the
// residuals by then.
void estimateBulges(Context& run, int b, int np, int c, HiddenCrossing hidden) {
  auto& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" ***PFEIL").i(b, 8).i(np, 8).i(c, 8).i(hidden == HiddenCrossing::Look ? 0 : 1, 8));
  }
  const double a = s.R(c, col::kParam);
  // At the origin the radius is infinite; a large finite one stands in for it and avoids the
  // division by zero.
  const auto radius = [&](int j) { return s.R(b, j) == 0.0 ? 100000.0 : a * a / s.R(b, j); };
  for (int j = 3; j <= np; j += 2) {
    const double dl = std::fabs(s.R(b, j) - s.R(b, j - 2));
    const double chord = std::hypot(s.R(b + 1, j) - s.R(b + 1, j - 2), s.R(b + 2, j) - s.R(b + 2, j - 2));
    const double den = (radius(j - 2) + radius(j)) * 3.0;
    // For nearly equal arc and chord s and mean radius R this is s²/(6R), somewhat more than the
    // rise s²/(8R) of a circular arc. With 10 m and radii of 200 and 100 it gives 100/900 = 0.11.
    s.R(b, j - 1) = den == 0.0 ? 0.0 : std::fabs(dl * chord / den);
  }
  if (hidden == HiddenCrossing::Skip) return;

  int remembered = 0;
  for (int j = 3; j <= np; j += 2) {
    const double bulge = s.R(b, j - 1);
    int k = 0;
    // k is 1 if the curve may reach zero near the left sample, 2 near the right one, 3 near both.
    if (bulge > std::fabs(s.R(100, j - 2))) k += 1;
    if (bulge > std::fabs(s.R(100, j))) k += 2;
    if (k == 0) continue;
    trialLow(s) = s.R(b, j - 2);
    trialHigh(s) = s.R(b, j);
    if (k == 1) {
      // The zero may lie on either side of the left sample, so the interval before it is added. A
      // hit with j = 7 searches from sample 3 to sample 7.
      if (j != 3) trialLow(s) = s.R(b, j - 4);
      return;
    }
    if (k == 3) return;
    // A hit at the right sample alone does not end the scan, since a later interval with k of 1 or
    // 3 takes precedence. The trial interval already holds this one, so after the loop only its
    // upper end needs widening.
    remembered = j;
  }
  if (remembered != 0) {
    if (remembered != np) trialHigh(s) = s.R(b, remembered + 2);
    return;
  }
  s.status = kNoSolution;
  reportComputationError(run, 21, s.R(c, col::kElNr), smallestResidual(s, np));
}

// j1 is replaced only if j2 is strictly nearer to the given point; on a tie it stays. Row 100 must
// hold the residuals and rows 95 to 97 the samples.
void nearerInterval(Context& run, int& j1, int j2) {
  auto& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" *** NATE").i(j1, 3).i(j2, 3));
  }
  const double gy = givenPointY(s), gx = givenPointX(s);
  const auto value = [&](int j) {
    const double d0 = locus::distanceFromLine({{s.R(96, j - 2), s.R(95, j - 2)}, s.R(97, j - 2)}, gy, gx);
    const double d1 = locus::distanceFromLine({{s.R(96, j), s.R(95, j)}, s.R(97, j)}, gy, gx);
    const double f0 = s.R(100, j - 2), f1 = s.R(100, j);
    const double q = f0 == f1 ? 0.0 : f0 / (f0 - f1);
    // The tangent's distance from the given point, interpolated to where the residual vanishes:
    // residuals 0.3 and -0.1 give q = 0.75, and distances 4 and 2 then give 2.5.
    return std::fabs(d0 - (d0 - d1) * q);
  };
  if (value(j2) < value(j1)) j1 = j2;
}

// The circle has radius r about e's centre, and the chord joins samples j-2 and j. Only SignChange
// leaves a candidate point and trial length; TwoInside just says that both intersections lie on
// the chord.
ChordCrossing intersectChordCircle(Context& run, int e, double r, int j) {
  auto& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" *** SN4").i(e, 8).f(r, 15, 3).i(j, 8));
  }
  const double y0 = s.R(95, j - 2), x0 = s.R(96, j - 2);
  const double c = std::hypot(s.R(95, j) - y0, s.R(96, j) - x0);
  if (c == 0.0) return ChordCrossing::None;
  const double uy = (s.R(95, j) - y0) / c, ux = (s.R(96, j) - x0) / c;
  const double ye = s.R(e, col::kCentreY), xe = s.R(e, col::kCentreX);
  const double d = (ye - s.R(95, j)) * ux - (xe - s.R(96, j)) * uy;
  if (std::fabs(d) > std::fabs(r)) return ChordCrossing::None;
  double h = std::sqrt(std::fmax(r * r - d * d, 0.0));
  const double a = (ye - y0) * uy + (xe - x0) * ux;
  // a is the foot of the centre on the chord and h half the length cut by the circle. With a = 8
  // and h = 5 the first candidate is at 3. With a = 3 the near one would be at -2, before the
  // chord, so the one at 8 is taken.
  const double sigma = sgn(a - h);
  const bool signChange = s.R(100, j - 2) * s.R(100, j) < 0.0;
  // The nearer intersection first, then the other one.
  for (int round = 0; round < 2; ++round) {
    const double t = a - h * sigma;
    if (signChange) {
      candidateY(s, 96) = y0 + t * uy;
      candidateX(s, 96) = x0 + t * ux;
      trialLength(s) = s.R(kBase, j - 2) + (s.R(kBase, j) - s.R(kBase, j - 2)) * t / c;
      return ChordCrossing::SignChange;
    }
    // Without a sign change both ends are on the same side of the circle, so a crossing counts
    // only if both intersections fall within the chord.
    if (t < 0.0 || t > c) return ChordCrossing::None;
    h = -h;
  }
  return ChordCrossing::TwoInside;
}

void connectLineClothoid(Context& run, int e1, int e2, int k) {
  auto& s = run.alignment;
  trace3(run, " ***GRKL", e1, e2, k);
  s.status = 0;
  const int side = s.R(e1, col::kParam) != 0.0 ? 1 : 0;  // 1: the clothoid is E1
  const int c = side == 1 ? e1 : e2;
  const int l = side == 1 ? e2 : e1;
  const double a = s.R(c, col::kParam);
  if (a == 0.0) {
    s.status = kNoSolution;
    return;
  }
  // The line's joining point is on the first side when the line comes before K, on the second when
  // the clothoid does.
  const JoiningPoint jl = joiningPoint(s, l, side == 0 ? kFirstSide : kSecondSide);
  if (s.R(k, col::kRBeg) == 0.0) {
    lineClothoidStraightK(run, c, side, k, jl);
    return;
  }
  const double r = s.R(k, col::kRBeg);
  // K's centres on the line's side: the line through p in direction t.
  const Pose shifted = locus::shiftRight(chainPose(jl), r);
  // While the length on the line changes, K's centre moves along this line. A solution is where
  // the clothoid's locus of centres meets it.
  const Pose p{shifted.p, jl.t1};
  const RowSnapshot saved = placementOf(s, c);
  Pose z;
  int np = kBase;
  for (int pass = 1;; ++pass) {
    if (pass > kMaxPasses) {
      s.status = kNoSolution;
      reportComputationError(run, 21, s.R(c, col::kElNr), smallestResidual(s, np));
      return;
    }
    run.tick();
    np = kBase;
    sampleClothoidLocus(run, c, k, np, pass == 1 ? SampleInterval::FromRadii : SampleInterval::FromTrial);
    if (s.status == kNoSolution) return;
    for (int j = 1; j <= np; j += 2) s.R(100, j) = locus::distanceFromLine(p, s.R(95, j), s.R(96, j));

    int jb = 0;
    double eBest = 0.0, lStar = 0.0;
    for (int j = 3; j <= np; j += 2) {
      const double f0 = s.R(100, j - 2), f1 = s.R(100, j);
      if (f0 * f1 > 0.0) continue;
      // Equal residuals can get here only when both are zero; the left sample is then taken and
      // the division avoided.
      const double q = f0 == f1 ? 0.0 : f0 / (f0 - f1);
      const double ys = s.R(95, j - 2) + q * (s.R(95, j) - s.R(95, j - 2));
      const double xs = s.R(96, j - 2) + q * (s.R(96, j) - s.R(96, j - 2));
      const double ls = s.R(kBase, j - 2) + q * (s.R(kBase, j) - s.R(kBase, j - 2));
      s.R(99, j) = ls;
      // Measures how far the circle about the interpolated centre misses the given point. Among
      // several crossings the smallest miss wins, the later one on a tie.
      const double e = std::hypot(ys - givenPointY(s), xs - givenPointX(s)) - std::fabs(r);
      if (jb == 0 || std::fabs(e) <= std::fabs(eBest)) {
        jb = j;
        eBest = e;
        lStar = ls;
      }
    }
    if (jb == 0) {
      // Either leaves a new trial interval for the next pass or sets the status and reports the
      // failure itself.
      estimateBulges(run, kBase, np, c, HiddenCrossing::Look);
      if (s.status == kNoSolution) return;
      continue;
    }
    const Pose end = fixClothoid(run, c, k, lStar, col::kOffDirStart);
    saved.restore(s);
    z = locus::shiftRight(end, r);
    // The crossing came from a chord, so it is tested on the clothoid actually fixed at that
    // length. If it misses, the interval around jb is sampled afresh.
    if (std::fabs(locus::distanceFromLine(p, z.p.y, z.p.x)) < kTolerance) break;
    narrowByThirds(s, jb, np);
  }
  // The centre now lies on p's line within the tolerance, so its projection on that direction is
  // the distance travelled from the starting position. The sign turns when the line comes after K.
  double g = (z.p.y - p.p.y) * std::sin(p.dir) + (z.p.x - p.p.x) * std::cos(p.dir);
  if (side == 1) g = -g;
  (side == 0 ? lengthOnFirst(s) : lengthOnSecond(s)) = std::cos(jl.psi) * g;
}

void connectCircleClothoid(Context& run, int e1, int e2, int k) {
  auto& s = run.alignment;
  trace3(run, " ***KRKL", e1, e2, k);
  s.status = 0;
  const int side = s.R(e1, col::kParam) != 0.0 ? 1 : 0;  // 1: the clothoid is E1
  const int c = side == 1 ? e1 : e2;
  const int e = side == 1 ? e2 : e1;
  if (s.R(c, col::kParam) == 0.0) {
    s.status = kNoSolution;
    return;
  }
  const JoiningPoint je = joiningPoint(s, e, side == 0 ? kFirstSide : kSecondSide);
  if (s.R(k, col::kRBeg) == 0.0) {
    circleClothoidStraightK(run, c, e, side, k, je);
    return;
  }
  const double r = s.R(k, col::kRBeg);
  const double cy = s.R(e, col::kCentreY), cx = s.R(e, col::kCentreX);
  // As the arc on E changes, K's centre runs on the circle of radius d0.
  const Pose t = locus::shiftRight(chainPose(je), r);
  // This radius also serves as the target: the residual below is the distance of a sampled centre
  // from E's centre less d0, positive outside.
  const double d0 = std::hypot(t.p.y - cy, t.p.x - cx);
  const double beta0 = std::atan2(t.p.y - cy, t.p.x - cx);
  const RowSnapshot saved = placementOf(s, c);
  Pose z;
  int np = kBase;
  for (int pass = 1;; ++pass) {
    if (pass > kMaxPasses) {
      s.status = kNoSolution;
      reportComputationError(run, 21, s.R(c, col::kElNr), smallerOf(sampleResidual(s, 1), sampleResidual(s, np)));
      return;
    }
    run.tick();
    np = kBase;
    sampleClothoidLocus(run, c, k, np, pass == 1 ? SampleInterval::FromRadii : SampleInterval::FromTrial);
    if (s.status == kNoSolution) return;
    for (int j = 1; j <= np; j += 2) s.R(100, j) = std::hypot(s.R(95, j) - cy, s.R(96, j) - cx) - d0;

    int jb = 0;
    double lStar = 0.0, eBest = 0.0;
    bool narrowed = false;
    for (int j = 3; j <= np; j += 2) {
      // The first pass also looks at chords whose right end lies outside the circle, because a
      // chord can enter and leave it between two outside samples without a change of sign.
      if (!(s.R(100, j - 2) * s.R(100, j) < 0.0 || (pass == 1 && s.R(100, j) >= 0.0))) continue;
      const ChordCrossing crossing = intersectChordCircle(run, e, d0, j);
      if (crossing == ChordCrossing::SignChange) {
        const double ev = std::fabs(std::hypot(candidateY(s, 96) - givenPointY(s), candidateX(s, 96) - givenPointX(s)) - std::fabs(r));
        if (jb == 0 || ev < eBest) {
          jb = j;
          eBest = ev;
          lStar = trialLength(s);
        }
      } else if (crossing == ChordCrossing::TwoInside) {
        // Two crossings on one chord cannot be told apart at this spacing, so this interval is
        // resampled at once, and a crossing noted earlier in the scan is dropped.
        narrowByThirds(s, j, np);
        narrowed = true;
        break;
      }
    }
    if (narrowed) continue;
    if (jb == 0) {
      estimateBulges(run, kBase, np, c, HiddenCrossing::Look);
      if (s.status == kNoSolution) return;
      continue;
    }
    if (pass == 1) estimateBulges(run, kBase, np, c, HiddenCrossing::Skip);
    const Pose end = fixClothoid(run, c, k, lStar, col::kDirEnd);
    saved.restore(s);
    z = locus::shiftRight(end, r);
    if (std::fabs(std::hypot(z.p.y - cy, z.p.x - cx) - d0) <= kTolerance) break;
    narrowByThirds(s, jb, np);
  }
  // The angle through which K's centre has moved about E's centre is also the angle of the arc on
  // E. The length therefore uses E's own radius, not d0: 0.1 rad at a radius of 200 gives 20 m.
  double w = (beta0 - std::atan2(z.p.y - cy, z.p.x - cx)) * sgn(s.R(e, col::kRBeg));
  if (side == 0) w = -w;
  s.R(96, 22 + side) = std::fabs(s.R(e, col::kRBeg)) * normalisedAngle(w);
}

}  // namespace liro::alignment::solvers
