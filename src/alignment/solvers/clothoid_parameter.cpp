// The clothoid-parameter method and direct placement.
#include "alignment/solvers/clothoid_parameter.hpp"

#include <algorithm>
#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/geometry.hpp"
#include "alignment/messages.hpp"
#include "alignment/solvers/common.hpp"
#include "alignment/solvers/gap_method.hpp"
#include "listing/listing.hpp"

namespace liro::alignment::solvers {

namespace {

// The two lines clothoidShiftBetweenLines reads, an offset point and a
// direction each: row 95 the first line, row 96 the second.
constexpr int kFirstLineRow = 95;
constexpr int kSecondLineRow = 96;
inline double& lineY(Storage& s, int row) { return s.R(row, 22); }
inline double& lineX(Storage& s, int row) { return s.R(row, 23); }
inline double& lineDir(Storage& s, int row) { return s.R(row, 24); }

using listing::Line;

constexpr double kToGrads = 63.662;          // radians to grads in message 13
constexpr double kConverged = 0.0005000000237;  // clothoidParameterToCircle: distance to the target circle
constexpr int kMaxTrials = 40;                // clothoidParameterToCircle
constexpr double kPolished = 1e-7;            // clothoidParameterToCircle: close enough not to try again
constexpr double kNoTurn = 1e-9;              // clothoidShiftBetweenLines: a turn (or a crossing angle) below this is none
constexpr double kPointExtent = 0.00001;      // placeAtGivenLength: length of the element set down as a point
// A given length that ends within a millimetre of an element's end ends
// there: the lengths of table-10 elements come from coordinates of 1 mm.
constexpr double kOnBoundary = 0.001;


// sign(x) * sqrt(|x|)
double ssqrt(double x) { return x < 0.0 ? -std::sqrt(-x) : std::sqrt(x); }

// Offset slope of an element's reference line: atan2(S-SLUTT - S-BEG.,
// length); 0 for equal offsets or without a real length.
double offsetSlope(const Storage& s, int e) {
  const double ds = s.R(e, col::kSEnd) - s.R(e, col::kSBeg);
  const double len = s.R(e, col::kLengthCopy);
  if (ds == 0.0 || len == 0.0 || len == kCentreOnlyLength) return 0.0;
  return std::atan2(ds, len);
}

// Direction from a circle's centre to a point.
double bearingFromCentre(const Storage& s, int e, double y, double x) {
  return std::atan2(y - s.R(e, col::kCentreY), x - s.R(e, col::kCentreX));
}

// Chains rows a..b in direction d without handing the chain's end on to the
// fixed element beyond it, whose own point and direction the method still
// needs.
void chainInside(Context& run, int a, int b, int d) {
  auto& s = run.alignment;
  const int beyond = b + d;
  const int y = d > 0 ? col::kYStart : col::kYEnd;
  const int dir = d > 0 ? col::kDirStart : col::kDirEnd;
  const double keepY = s.R(beyond, y), keepX = s.R(beyond, y + 1), keepDir = s.R(beyond, dir);
  chainElements(run, a, b, d);
  s.R(beyond, y) = keepY;
  s.R(beyond, y + 1) = keepX;
  s.R(beyond, dir) = keepDir;
}

// clothoidParameterToCircle runs its chain backwards when the element before the gap is a circle
// and the one after it a line: the line is then the reference.
bool parameterSearchRunsBackward(const Storage& s, int e1, int e2) { return isCircle(s, e1) && isLine(s, e2); }

// Arc on circle e from the point (y0, x0) forward to (y1, x1).
double arcBetween(const Storage& s, int e, double y0, double x0, double y1, double x1) {
  const double r = s.R(e, col::kRBeg);
  const double w = normalisedAngle((bearingFromCentre(s, e, y1, x1) - bearingFromCentre(s, e, y0, x0)) * sgn(r));
  return std::fabs(r) * w;
}

// Fixes the element after the gap (e) at `len` measured back from its end
// point, or, when it has no start point and its end point is connectionElementBeside's
// placeholder, from that point moved into the start columns.  Returns the
// value acceptConnectionLengths checks.
double placeAfterGap(Storage& s, int e, double len) {
  s.R(e, col::kLEnd) = len;
  double check = len;
  if (!pointPresent(s.R(e, col::kYStart), s.R(e, col::kXStart)) && !ownEndPoint(s, e)) {
    s.R(e, col::kYStart) = s.R(e, col::kYEnd);
    s.R(e, col::kXStart) = s.R(e, col::kXEnd);
    setSolverLength(s.R(e, col::kLBeg), -len);
    s.R(e, col::kYEnd) = 0.0;
    s.R(e, col::kXEnd) = 0.0;
    s.R(e, col::kLEnd) = 0.0;
    check = 0.0;
  }
  s.R(e, col::kDirEnd) = s.R(e, col::kOffDirEnd);
  return check;
}

// Fixes the element before the gap (e1) at `len` from its start point.
// Returns the value acceptConnectionLengths checks.
double placeBeforeGap(Storage& s, int e, double len) {
  setSolverLength(s.R(e, col::kLBeg), len);
  s.R(e, col::kDirStart) = s.R(e, col::kOffDirStart);
  return pointPresent(s.R(e, col::kYEnd), s.R(e, col::kXEnd)) ? len : 0.0;
}

// The other fixed element, fixed from the chain's end: a line by the length
// along it, a circle by the arc.  False when it cannot be (a clothoid) or acceptConnectionLengths
// refuses it.
bool fixOtherSide(Context& run, int e, bool afterGap, const ChainEnds& chain) {
  auto& s = run.alignment;
  if (isClothoid(s, e)) {
    s.status = kNoSolution;
    return false;
  }
  double check = 0.0;
  if (afterGap) {
    const double yq = s.R(chain.last, col::kYEnd), xq = s.R(chain.last, col::kXEnd);
    const bool hasEnd = pointPresent(s.R(e, col::kYEnd), s.R(e, col::kXEnd));
    const double y0 = hasEnd ? s.R(e, col::kYEnd) : s.R(e, col::kYStart);
    const double x0 = hasEnd ? s.R(e, col::kXEnd) : s.R(e, col::kXStart);
    double len = 0.0;
    if (isLine(s, e)) {
      const double t = s.R(e, col::kOffDirEnd);
      len = (y0 - yq) * std::sin(t) + (x0 - xq) * std::cos(t);
    } else {
      len = arcBetween(s, e, yq, xq, y0, x0);
    }
    if (hasEnd) {
      check = placeAfterGap(s, e, len);
    } else {
      // Only a start point: the length from it to the chain's end.
      setSolverLength(s.R(e, col::kLBeg), -len);
      s.R(e, col::kLEnd) = 0.0;
      s.R(e, col::kDirEnd) = s.R(e, col::kOffDirEnd);
      check = 0.0;
    }
    lengthOnFirst(s) = check;
    lengthOnSecond(s) = 0.0;
    acceptLengthOnOne(run, e, GapSide::After);
  } else {
    const double yq = s.R(chain.first, col::kYStart), xq = s.R(chain.first, col::kXStart);
    const double y0 = s.R(e, col::kYStart), x0 = s.R(e, col::kXStart);
    double len = 0.0;
    if (isLine(s, e)) {
      const double t = s.R(e, col::kOffDirStart);
      len = (yq - y0) * std::sin(t) + (xq - x0) * std::cos(t);
    } else {
      len = arcBetween(s, e, y0, x0, yq, xq);
    }
    check = placeBeforeGap(s, e, len);
    lengthOnFirst(s) = check;
    lengthOnSecond(s) = 0.0;
    acceptLengthOnOne(run, e, GapSide::Before);
  }
  if (s.status == kNoSolution) return false;
  pointAtLength(run, e, LengthCheck::Accept);
  storeFixedElement(run, e, afterGap ? chain.last : chain.first);
  return true;
}

// Fixes the combination (e1, e2) once the solver has found the shift on one
// side: that side first, the chain from it, then the other side from the
// chain's end.  False (status kNoSolution) when a check refuses it.
bool fixCombination(Context& run, int e1, int e2, bool firstSide, const ChainEnds& chain) {
  auto& s = run.alignment;
  if (firstSide) {
    const double check = placeBeforeGap(s, e1, lengthOnFirst(s));
    lengthOnFirst(s) = check;
    lengthOnSecond(s) = 0.0;
    acceptConnectionLengths(run, e1, e2);
    if (s.status == kNoSolution) return false;
    pointAtLength(run, e1, LengthCheck::Accept);
    storeFixedElement(run, e1, chain.first);
    chainInside(run, chain.first, chain.last, 1);
    return fixOtherSide(run, e2, true, chain);
  }
  const double check = placeAfterGap(s, e2, lengthOnSecond(s));
  lengthOnFirst(s) = 0.0;
  lengthOnSecond(s) = check;
  acceptConnectionLengths(run, e1, e2);
  if (s.status == kNoSolution) return false;
  pointAtLength(run, e2, LengthCheck::Accept);
  storeFixedElement(run, e2, chain.last);
  chainInside(run, chain.last, chain.first, -1);
  return fixOtherSide(run, e1, false, chain);
}

void noClothoid(Context& run, int k, double value) {
  reportComputationError(run, 13, run.alignment.R(k, col::kElNr), value);
  run.alignment.status = kNoSolution;
}

}  // namespace

// --- Pieces ---------------------------------------------------------------

TurnTerms clothoidTurnTerms(double rStart, double rEnd) {
  TurnTerms t;
  t.s = sgn(isStraightRadius(rStart) ? rEnd : rStart);
  if (isStraightRadius(rStart)) {
    t.r1 = rEnd;
    t.r2 = 1.0;
    t.d = isStraightRadius(rEnd) ? 0.0 : 1.0;
  } else if (isStraightRadius(rEnd)) {
    t.r1 = rStart;
    t.r2 = 1.0;
    t.d = 1.0;
  } else {
    t.r1 = rStart;
    t.r2 = rEnd;
    t.d = std::fabs(rStart * rStart - rEnd * rEnd);
  }
  return t;
}

bool parametersForTurn(double delta, const TurnTerms& first, const TurnTerms& second, bool pair, double rho,
                       double& a1, double& a2) {
  a1 = 0.0;
  a2 = 0.0;
  if (!std::isfinite(delta) || std::fabs(delta) < kNoTurn) return false;
  if (!pair) {
    if (first.s * delta < 0.0 || first.d == 0.0) return false;
    a1 = std::fabs(std::sqrt(2.0 * delta / (first.d * first.s)) * first.r1 * first.r2);
    return std::isfinite(a1) && a1 > 0.0;
  }
  const double sum = second.r1 * second.r1 * second.r2 * second.r2 * rho * rho * first.d * first.s +
                     first.r1 * first.r1 * first.r2 * first.r2 * second.d * second.s;
  if (!(sum * delta > 0.0)) return false;
  a2 = std::fabs(std::sqrt(2.0 * delta / sum) * first.r1 * second.r1 * first.r2 * second.r2);
  a1 = a2 * rho;
  return std::isfinite(a1) && std::isfinite(a2) && a2 > 0.0;
}

double parameterForTurn(double rStart, double rEnd, double tau) {
  const double t = std::fabs(tau);
  if (isStraightRadius(rStart) || isStraightRadius(rEnd)) {
    const double r = isStraightRadius(rStart) ? rEnd : rStart;
    return std::fabs(isStraightRadius(r) ? 0.0 : r * std::sqrt(2.0 * t));
  }
  const double d = std::fabs(rStart * rStart - rEnd * rEnd);
  if (d == 0.0) return 0.0;
  return std::fabs(std::sqrt(2.0 * t / d) * rStart * rEnd);
}

double firstTrialParameter(double rStartK, double rEndK, double rho, double rStartNext, double rEndNext) {
  double a = rStartK;
  if (rStartK == 0.0 || (std::fabs(rStartK) > std::fabs(rEndK) && rEndK != 0.0)) a = rEndK;
  if (rho != 0.0) {
    for (double r : {rStartNext, rEndNext}) {
      if (r != 0.0 && std::fabs(r) < std::fabs(a)) a = r * rho;
    }
  }
  return a;
}

int runEnd(const Context& run, int first) {
  const auto& s = run.alignment;
  int c = first;
  while (c < s.n && c < kMaxElements && s.M(c + 1) >= 11) ++c;
  return c;
}

RunCut cutRun(Context& run, int first, int last, int d, double length) {
  const auto& s = run.alignment;
  RunCut cut;
  double rem = length;
  int j = d >= 0 ? first : last;
  const int stop = d >= 0 ? last : first;
  const int step = d >= 0 ? 1 : -1;
  for (;;) {
    run.tick();
    const double len = s.R(j, col::kLengthCopy);
    if (rem < len - kOnBoundary) break;
    if (rem <= len + kOnBoundary) {
      cut.atBoundary = true;
      rem = len;
      break;
    }
    if (j == stop) {
      cut.beyond = true;
      break;
    }
    rem -= len;
    j += step;
  }
  cut.element = j;
  cut.length = rem;
  return cut;
}

// --- clothoidShiftBetweenLines -------------------------------------------------------------------

void clothoidShiftBetweenLines(Context& run, int k, const ChainEnds& chain) {
  auto& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" ***GEGE").i(k, 8));
  }
  const double rho = s.R(k, col::kParam);
  const bool pair = rho != 0.0;
  if (pair) {
    // The chain is first run without the clothoids' turn.
    s.R(k, col::kParam) = 0.0;
    s.R(k + 1, col::kParam) = 0.0;
    s.R(k, col::kLBeg) = 0.0;
  }
  s.R(chain.first, col::kYStart) = lineY(s, kFirstLineRow);
  s.R(chain.first, col::kXStart) = lineX(s, kFirstLineRow);
  s.R(chain.first, col::kDirStart) = lineDir(s, kFirstLineRow);
  chainInside(run, chain.first, chain.last, 1);
  const double delta = normalisedAngle(lineDir(s, kSecondLineRow) - s.R(chain.last, col::kDirEnd));

  const TurnTerms t1 = clothoidTurnTerms(s.R(k, col::kRBeg), s.R(k, col::kREnd));
  const TurnTerms t2 = pair ? clothoidTurnTerms(s.R(k + 1, col::kRBeg), s.R(k + 1, col::kREnd)) : TurnTerms{};
  double a1 = 0.0, a2 = 0.0;
  const bool crossing = std::fabs(std::sin(lineDir(s, kSecondLineRow) - lineDir(s, kFirstLineRow))) >= kNoTurn;
  if (!crossing || !parametersForTurn(delta, t1, t2, pair, rho, a1, a2)) {
    reportComputationError(run, 13, s.R(k, col::kElNr), delta * kToGrads);
    s.status = kNoSolution;
    return;
  }
  s.R(k, col::kParam) = a1;
  if (pair) s.R(k + 1, col::kParam) = a2;

  chainInside(run, chain.first, chain.last, 1);
  // Where the chain, moved along the first line, meets the second line.
  const double t = lineDir(s, kFirstLineRow);
  const double yq = s.R(chain.last, col::kYEnd), xq = s.R(chain.last, col::kXEnd);
  double yi = yq, xi = xq;
  intersectTwoLines(run, yi, xi, std::sin(t), std::cos(t), lineY(s, kSecondLineRow), lineX(s, kSecondLineRow), std::sin(lineDir(s, kSecondLineRow)),
         std::cos(lineDir(s, kSecondLineRow)));
  lengthOnFirst(s) = (yi - yq) * std::sin(t) + (xi - xq) * std::cos(t);
  lengthOnSecond(s) = 0.0;
}

// --- clothoidParameterToCircle --------------------------------------------------------------------

namespace {

// clothoidParameterToCircle's frame: the reference element e1 (a line, or a
// circle), the circle e2 the chain must end on, the point and direction the
// chain starts from, and the distance the circle's centre must come out at.
struct ParameterSearch {
  bool backward = false;  // the chain runs from after the gap back to it
  int e1 = 0, e2 = 0, head = 0, yCol = 0, xCol = 0;
  bool lineRef = false;
  double yr = 0.0, xr = 0.0, tr = 0.0, psi = 0.0;  // start point, direction, offset slope
  double aT = 0.0, dT = 0.0;  // the centre of e2 along and across the reference (dT: the target)
  double m = 0.0;             // from the chain's end to the centre of e2
  double yc = 0.0, xc = 0.0;  // the centre as the last chain trial sees it
};

ParameterSearch referenceForParameterSearch(const Storage& s, int e1in, int e2in, const ChainEnds& chain) {
  ParameterSearch p;
  p.backward = parameterSearchRunsBackward(s, e1in, e2in);
  p.e1 = p.backward ? e2in : e1in;  // the reference element
  p.e2 = p.backward ? e1in : e2in;  // the circle the chain must end on
  p.head = p.backward ? chain.last : chain.first;
  p.yCol = p.backward ? col::kYEnd : col::kYStart;
  p.xCol = p.backward ? col::kXEnd : col::kXStart;
  const int e1 = p.e1, e2 = p.e2;
  p.lineRef = isLine(s, e1);
  if (p.lineRef) {
    const double t = s.R(e1, p.backward ? col::kOffDirEnd : col::kOffDirStart);
    const double off = s.R(e1, p.backward ? col::kSEnd : col::kSBeg);
    p.yr = s.R(e1, p.yCol) + off * std::cos(t);
    p.xr = s.R(e1, p.xCol) - off * std::sin(t);
    p.psi = offsetSlope(s, e1);
    p.tr = t + p.psi;
    const double dy = s.R(e2, col::kCentreY) - p.yr, dx = s.R(e2, col::kCentreX) - p.xr;
    p.aT = dy * std::sin(p.tr) + dx * std::cos(p.tr);
    p.dT = dy * std::cos(p.tr) - dx * std::sin(p.tr);
  } else {
    p.tr = s.R(e1, col::kOffDirStart);
    p.yr = s.R(e1, col::kYStart) + s.R(e1, col::kSBeg) * std::cos(p.tr);
    p.xr = s.R(e1, col::kXStart) - s.R(e1, col::kSBeg) * std::sin(p.tr);
    p.dT = std::hypot(s.R(e2, col::kCentreY) - s.R(e1, col::kCentreY),
                      s.R(e2, col::kCentreX) - s.R(e1, col::kCentreX));
  }
  return p;
}

// The chain for the parameter in R(K,4) and its centre as the chain end
// sees it: the centre's distance across the reference line, or from the
// reference circle's centre.
double chainParameterTrial(Context& run, ParameterSearch& p, const ChainEnds& chain) {
  auto& s = run.alignment;
  if (p.backward) {
    chainInside(run, chain.last, chain.first, -1);
  } else {
    chainInside(run, chain.first, chain.last, 1);
  }
  const double ye = p.backward ? s.R(chain.first, col::kYStart) : s.R(chain.last, col::kYEnd);
  const double xe = p.backward ? s.R(chain.first, col::kXStart) : s.R(chain.last, col::kXEnd);
  const double dir = p.backward ? s.R(chain.first, col::kDirStart) : s.R(chain.last, col::kDirEnd);
  p.yc = ye + p.m * std::cos(dir);
  p.xc = xe - p.m * std::sin(dir);
  return p.lineRef ? (p.yc - p.yr) * std::cos(p.tr) - (p.xc - p.xr) * std::sin(p.tr)
                   : std::hypot(p.yc - s.R(p.e1, col::kCentreY), p.xc - s.R(p.e1, col::kCentreX));
}

// The parameter of K (and of K+1 by the ratio rho of a pair) that brings the
// centre to the target distance: true with it in bestA, or false.
bool searchClothoidParameter(Context& run, ParameterSearch& p, int k, double rho, const ChainEnds& chain,
                             double& bestA) {
  auto& s = run.alignment;
  const double dT = p.dT;
  double a = 0.0, tau = 0.0, dPrev = 0.0, tauPrev = 0.0;
  int checkTrial = 2;
  bool converged = false;
  // Once within 0.5 mm the search goes on while it gets closer, down to
  // kPolished: an error in the shift moves the tangent point along the line
  // some 6 R / L times as far.  The closest trial is the one kept.
  double bestMiss = 0.0, aPrev = 0.0;
  for (int n = 1; n <= kMaxTrials; ++n) {
    run.tick();
    double d = chainParameterTrial(run, p, chain);
    if (n == 1) {
      a = firstTrialParameter(s.R(k, col::kRBeg), s.R(k, col::kREnd), rho, s.R(k + 1, col::kRBeg),
                              s.R(k + 1, col::kREnd));
      tau = 0.0;
    } else {
      const double miss = std::fabs(d - dT);
      if (converged && !(miss < bestMiss)) break;  // no closer: back to the best below
      if (miss < kConverged) {
        converged = true;
        bestMiss = miss;
        bestA = s.R(k, col::kParam);
        if (miss < kPolished) break;
        // Close to the root the distance runs linearly in the parameter: a
        // plain secant through the last two trials.
        const double den = d - dPrev;
        if (den == 0.0) break;
        const double next = bestA + (dT - d) * (bestA - aPrev) / den;
        if (!std::isfinite(next) || next <= 0.0) break;
        aPrev = bestA;
        dPrev = d;
        s.R(k, col::kParam) = next;
        if (rho != 0.0) s.R(k + 1, col::kParam) = next / rho;
        continue;
      }
      bool reduced = false;
      if (n == checkTrial && !((d - dPrev) * (dT - dPrev) > 0.0)) {
        if (n == 3) break;  // the reduced trial did not move towards the target either
        a = a / 3.0;
        tau = 0.0;
        d = dPrev;
        checkTrial = 3;
        reduced = true;
      }
      if (!reduced) {
        tau = s.R(k, col::kDirEnd) - s.R(k, col::kDirStart);
        const bool basePrev = std::fabs(tauPrev) <= std::fabs(tau);
        const double tauK = basePrev ? tauPrev : tau;
        const double dK = basePrev ? dPrev : d;
        const double den = ssqrt(dPrev - d);
        if (den == 0.0) break;  // the trial did not change the distance: no progress possible
        const double tauNew = tauK + (tauPrev - tau) * ssqrt(dT - dK) / den;
        a = parameterForTurn(s.R(k, col::kRBeg), s.R(k, col::kREnd), tauNew);
        if (!std::isfinite(a)) break;
      }
    }
    aPrev = s.R(k, col::kParam);
    s.R(k, col::kParam) = std::fabs(a);
    dPrev = d;
    tauPrev = tau;
    if (rho != 0.0) s.R(k + 1, col::kParam) = s.R(k, col::kParam) / rho;
  }
  return converged;
}

// The shift the found clothoid sets on the reference element: along the
// line (before or after the gap), or the arc on the reference circle.
void shiftOnReference(Storage& s, const ParameterSearch& p) {
  lengthOnFirst(s) = 0.0;
  lengthOnSecond(s) = 0.0;
  if (p.lineRef) {
    const double along = (p.yc - p.yr) * std::sin(p.tr) + (p.xc - p.xr) * std::cos(p.tr);
    const double shift = (p.aT - along) * std::cos(std::fabs(p.psi));
    if (p.backward) {
      lengthOnSecond(s) = -shift;
    } else {
      lengthOnFirst(s) = shift;
    }
  } else {
    const int e1 = p.e1, e2 = p.e2;
    const double w = normalisedAngle((std::atan2(s.R(e2, col::kCentreY) - s.R(e1, col::kCentreY),
                                                 s.R(e2, col::kCentreX) - s.R(e1, col::kCentreX)) -
                                      std::atan2(p.yc - s.R(e1, col::kCentreY), p.xc - s.R(e1, col::kCentreX))) *
                                     sgn(s.R(e1, col::kRBeg)));
    lengthOnFirst(s) = std::fabs(s.R(e1, col::kRBeg)) * w;
  }
}

}  // namespace

void clothoidParameterToCircle(Context& run, int e1in, int e2in, int k, const ChainEnds& chain) {
  auto& s = run.alignment;
  trace3(run, " *** GKK", e1in, e2in, k);

  ParameterSearch p = referenceForParameterSearch(s, e1in, e2in, chain);
  const double rho = s.R(k, col::kParam);
  if (rho != 0.0) {
    s.R(k, col::kParam) = 0.0;
    s.R(k + 1, col::kParam) = 0.0;
  }
  s.R(p.head, p.yCol) = p.yr;
  s.R(p.head, p.xCol) = p.xr;
  s.R(p.head, p.backward ? col::kDirEnd : col::kDirStart) = p.tr;
  p.m = s.R(p.e2, col::kRBeg) - s.R(p.e2, col::kSBeg);

  double bestA = 0.0;
  if (!searchClothoidParameter(run, p, k, rho, chain, bestA)) {
    noClothoid(run, k, p.dT);
    return;
  }
  s.R(k, col::kParam) = bestA;
  if (rho != 0.0) s.R(k + 1, col::kParam) = bestA / rho;
  chainParameterTrial(run, p, chain);
  shiftOnReference(s, p);
}

// --- clothoidParameterMethod -------------------------------------------------------------------

namespace {

// Two fixed lines e1 and e2: the clothoid shift between their offset lines,
// each through its given point; the shift is measured along e1 itself.
void shiftBetweenTwoLines(Context& run, int e1, int e2, int k, const ChainEnds& chain) {
  auto& s = run.alignment;
  const double t1 = s.R(e1, col::kOffDirStart), s1 = s.R(e1, col::kSBeg);
  const double psi1 = offsetSlope(s, e1);
  lineY(s, kFirstLineRow) = s.R(e1, col::kYStart) + s1 * std::cos(t1);
  lineX(s, kFirstLineRow) = s.R(e1, col::kXStart) - s1 * std::sin(t1);
  lineDir(s, kFirstLineRow) = t1 + psi1;
  const double t2 = s.R(e2, col::kOffDirEnd), s2 = s.R(e2, col::kSEnd);
  lineY(s, kSecondLineRow) = s.R(e2, col::kYEnd) + s2 * std::cos(t2);
  lineX(s, kSecondLineRow) = s.R(e2, col::kXEnd) - s2 * std::sin(t2);
  lineDir(s, kSecondLineRow) = t2 + offsetSlope(s, e2);
  clothoidShiftBetweenLines(run, k, chain);
  lengthOnFirst(s) = std::cos(std::fabs(psi1)) * lengthOnFirst(s);
}

// The clothoid the parameter is searched for: K, or the clothoid before it
// when K's parameter is the ratio of a pair that starts there.
int parameterClothoid(const Storage& s, int k, const ChainEnds& ends) {
  if (k - 1 >= ends.first && isClothoid(s, k - 1)) {
    const double q = std::fabs(s.R(k, col::kParam)) >= 0.000001 ? 1.0 / s.R(k, col::kParam) : 0.0;
    if (q - s.R(k - 1, col::kParam) > -0.5) --k;
  }
  return k;
}

// K is a clothoid inside the chain (with a second clothoid after it when its
// parameter gives a pair's ratio).
bool clothoidsInChain(const Storage& s, int k, const ChainEnds& ends) {
  const bool pair = s.R(k, col::kParam) != 0.0;
  return !(k < ends.first || k > ends.last || !isClothoid(s, k) ||
           (pair && (k + 1 > ends.last || !isClothoid(s, k + 1))));
}

// One combination of fixed elements e1 before the gap and e2 after it (the
// product of their kinds as connectionElementBeside gives them): the clothoid
// for it, then the elements fixed by it.  True when every check accepts it.
bool solveCombination(Context& run, int e1, int e2, int product, int k, const ChainEnds& chain) {
  auto& s = run.alignment;
  s.status = 0;
  int select = product + 1;
  if (select > 8) select = 6;
  bool firstSide = true;
  switch (select) {
    case 2:
      shiftBetweenTwoLines(run, e1, e2, k, chain);
      break;
    case 3:
    case 5:
      clothoidParameterToCircle(run, e1, e2, k, chain);
      firstSide = !parameterSearchRunsBackward(s, e1, e2);
      break;
    case 4:
    case 6:
    case 7:
      run.listing.empty();
      run.listing.put(" LØSNING IKKE MULIG");
      return false;
    default:
      return false;
  }
  if (s.status == kNoSolution) return false;
  return fixCombination(run, e1, e2, firstSide, chain);
}

}  // namespace

void clothoidParameterMethod(Context& run, int f, int g, int k) {
  auto& s = run.alignment;
  trace3(run, " ***MET3", f, g, k);
  s.status = 0;
  s.savedBefore = 0;
  s.savedAfter = 0;

  // Element numbers outside the alignment, or no element between F and G.
  if (f < 1 || g > s.n || !(f < k && k < g)) {
    noClothoid(run, k >= 1 && k <= s.n ? k : f, 0.0);
    return;
  }
  int a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  connectionElementBeside(run, f, 1, a1, b1);
  connectionElementBeside(run, g, -1, a2, b2);
  const ChainEnds ends{s.M(f) > 10 ? f + 2 : f + 1, g - 1};

  k = parameterClothoid(s, k, ends);
  if (!clothoidsInChain(s, k, ends)) {
    noClothoid(run, k, 0.0);
    return;
  }

  // Every combination starts from the table as it is now.
  AttemptSnapshot before;
  before.save(s);
  const auto restore = [&] { before.restore(s); };

  struct Combination {
    int e1, e2, product;
  };
  const Combination combinations[4] = {
      {f + 1, g, a2 * b1}, {f, g, a2 * a1}, {f + 1, g + 1, b2 * b1}, {f, g + 1, b2 * a1}};
  for (const auto& comb : combinations) {
    restore();
    if (solveCombination(run, comb.e1, comb.e2, comb.product, k, ends)) {
      s.status = 0;
      return;
    }
  }
  restore();
  reportComputationError(run, 8, s.R(f, col::kElNr), s.R(g, col::kElNr));
  s.status = kNoSolution;
}

// --- placeAtGivenLength -------------------------------------------------------------------

void placeAtGivenLength(Context& run, int a1, int a2, int d) {
  auto& s = run.alignment;
  trace3(run, " ***MET4", a1, a2, d);
  s.status = 0;
  // No lengths are saved for write-back here: none of an earlier method's.
  s.savedBefore = 0;
  s.savedAfter = 0;
  d = d > 0 ? 1 : -1;  // 0 steps backwards, as in the one-sided method
  int f = d > 0 ? a1 : a2;
  const int k = d > 0 ? a2 : a1;
  // K must lie beyond F in the direction of the step, both in the alignment.
  if (f < 1 || f > s.n || k < 1 || k > s.n || (k - f) * d <= 0) {
    s.status = kNoSolution;
    return;
  }
  if (d < 0) s.M(a1) = 1;
  int first = 0;  // the chain's first element is first + d

  if (s.M(f) <= 10) {
    if (lengthGiven(s, f)) {
      if (isMarker011(s.R(f, col::kLEnd))) {
        if (d > 0) {
          s.R(f, col::kLEnd) = 0.0;
        } else {
          s.R(f, col::kLEnd) = s.R(f, col::kLBeg);
          s.R(f, col::kLBeg) = 0.0;
        }
      }
      if (d > 0) {
        s.R(f, col::kDirStart) = s.R(f, col::kOffDirStart);
      } else {
        s.R(f, col::kDirEnd) = s.R(f, col::kOffDirEnd);
      }
      pointAtLength(run, f, LengthCheck::Report);
      radiusAtConnection(s, f, d > 0);
    } else {
      double len = s.R(f, col::kLengthCopy);
      if (!isClothoid(s, f)) {
        len = s.R(f, col::kParam);
        s.R(f, col::kParam) = 0.0;
      }
      if (d > 0) {
        s.R(f, col::kLBeg) = len;
        s.R(f, col::kDirStart) = s.R(f, col::kOffDirStart);
      } else {
        s.R(f, col::kLEnd) = len;
        s.R(f, col::kDirEnd) = s.R(f, col::kOffDirEnd);
      }
      pointAtLength(run, f, LengthCheck::Accept);
    }
  } else if (d > 0) {
    const int c = runEnd(run, f);
    if (!isMarker011(s.R(c, col::kLEnd))) {
      f = c;
      s.R(f, col::kDirStart) = s.R(f, col::kOffDirStart);
      pointAtLength(run, f, LengthCheck::Report);
      radiusAtConnection(s, f, d > 0);
    } else {
      first = c;
      // The length in column 7 of the run's last element runs from the run's start.
      const RunCut cut = cutRun(run, f, c, 1, s.R(c, col::kLBeg));
      for (int j = f; j < cut.element; ++j) s.R(j, col::kCompLength) = s.R(j, col::kLengthCopy);
      for (int j = cut.element + 1; j <= c; ++j) {
        s.R(j, col::kCompLength) = 1.0;
        s.M(j) = 100;
      }
      f = cut.element;
      s.R(f, col::kLBeg) = cut.length;
      s.R(f, col::kDirStart) = s.R(f, col::kOffDirStart);
      pointAtLength(run, f, cut.atBoundary ? LengthCheck::Accept : LengthCheck::Report);
      radiusAtConnection(s, f, d > 0);
    }
  } else {
    if (!isMarker011(s.R(f, col::kLEnd))) {
      s.R(f, col::kDirEnd) = s.R(f, col::kOffDirEnd);
      pointAtLength(run, f, LengthCheck::Report);
      radiusAtConnection(s, f, d > 0);
    } else {
      // The length in column 7 of the run's first element runs back from the run's end.
      first = f;
      const int last = runEnd(run, f);
      const RunCut cut = cutRun(run, f, last, -1, s.R(f, col::kLBeg));
      for (int j = last; j > cut.element; --j) s.R(j, col::kCompLength) = s.R(j, col::kLengthCopy);
      for (int j = f; j < cut.element; ++j) {
        s.R(j, col::kCompLength) = 1.0;
        s.M(j) = 100;
      }
      f = cut.element;
      s.R(f, col::kLEnd) = cut.length;
      s.R(f, col::kLBeg) = 0.0;
      s.R(f, col::kDirEnd) = s.R(f, col::kOffDirEnd);
      pointAtLength(run, f, cut.atBoundary ? LengthCheck::Accept : LengthCheck::Report);
      radiusAtConnection(s, f, d > 0);
    }
  }
  if (first == 0) first = f;

  storeFixedElement(run, f, first + d);
  chainElements(run, first + d, k - d, d);

  // K is set down at the chain's end as a point with a direction.
  s.R(k, col::kCompLength) = kPointExtent;
  s.R(k, col::kLengthCopy) = kPointExtent;
  const double t = s.R(k, d > 0 ? col::kDirStart : col::kDirEnd);
  s.R(k, col::kDirStart) = t;
  s.R(k, col::kDirEnd) = t;
  s.R(k, col::kOffDirStart) = t;
  s.R(k, col::kOffDirEnd) = t;
  // The point K is set down at: its start forward, its end backward.
  const int atY = d > 0 ? col::kYStart : col::kYEnd, atX = d > 0 ? col::kXStart : col::kXEnd;
  const int otherY = d > 0 ? col::kYEnd : col::kYStart, otherX = d > 0 ? col::kXEnd : col::kXStart;
  s.R(k, col::kCentreY) = s.R(k, atY) + s.R(k, col::kRBeg) * std::cos(t);
  s.R(k, col::kCentreX) = s.R(k, atX) - s.R(k, col::kRBeg) * std::sin(t);
  s.R(k, otherY) = s.R(k, atY);
  s.R(k, otherX) = s.R(k, atX);
}

}  // namespace liro::alignment::solvers
