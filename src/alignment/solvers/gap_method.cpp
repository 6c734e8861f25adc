// The gap method: an element K of given shape (circle or straight line)
// between two fixed elements, with chains of known elements on either side.
#include "alignment/solvers/gap_method.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "alignment/elements.hpp"
#include "alignment/geometry.hpp"
#include "alignment/messages.hpp"
#include "alignment/solvers/clothoid_clothoid.hpp"
#include "alignment/solvers/clothoid_connection.hpp"
#include "alignment/solvers/common.hpp"
#include "alignment/solvers/line_circle.hpp"
#include "geometry/angles.hpp"

namespace liro::alignment::solvers {
namespace {

using listing::Line;

constexpr double kTurnLow = -1.570796327;
constexpr double kTurnHigh = 4.712388981;
// LAG: a clothoid shorter than this gets no tangent intersection point
// (0.03 as a single-precision value).
constexpr double kShortClothoid = 0.029999999329447746;
// LAG: start length of an element that had no end point of its own.
constexpr double kNudgeLength = 0.000001;
// Method codes of a group of elements fixed by two points, and of an
// element excluded after an overlap.
constexpr int kExcluded = 100;

// Method code of a row; rows beyond the elements read as 0.
int code(const Storage& s, int row) { return (row >= 1 && row <= s.n) ? s.M(row) : 0; }

// Kind of a connection element: 1 line, 2 circle, 3 clothoid.  A row
// excluded after an overlap keeps the previous kind.  A circle known only by
// its centre gets a point of its own (at minus the radius in Y from the
// centre), at its start for the side before the gap, at its end after it.
int classify(Storage& s, int i, int d, int previous) {
  if (s.M(i) == kExcluded) return previous;
  if (s.R(i, col::kRBeg) != s.R(i, col::kREnd)) return 3;
  if (s.R(i, col::kRBeg) == 0.0) return 1;
  if (!pointPresent(s.R(i, col::kYStart), s.R(i, col::kXStart)) &&
      !pointPresent(s.R(i, col::kYEnd), s.R(i, col::kXEnd))) {
    const int k = d == 1 ? col::kYStart : col::kYEnd;
    s.R(i, k) = s.R(i, col::kCentreY) - s.R(i, col::kRBeg);
    s.R(i, k + 1) = s.R(i, col::kCentreX);
    s.R(i, col::kLengthCopy) = kCentreOnlyLength;
  }
  return 2;
}

// Tangent intersection point of a circle or clothoid row into columns 13, 14.
void tangentPoint(Context& run, int e) {
  Storage& s = run.alignment;
  s.R(e, col::kTangentY) = s.R(e, col::kYStart);
  s.R(e, col::kTangentX) = s.R(e, col::kXStart);
  intersectTwoLines(run, s.R(e, col::kTangentY), s.R(e, col::kTangentX), std::sin(s.R(e, col::kDirStart)),
         std::cos(s.R(e, col::kDirStart)), s.R(e, col::kYEnd), s.R(e, col::kXEnd), std::sin(s.R(e, col::kDirEnd)),
         std::cos(s.R(e, col::kDirEnd)));
}

// FIXP on row e, with e as the current element, so that a message raised
// there names the row being fixed.
void fixPoint(Context& run, int e) {
  Storage& s = run.alignment;
  const int saved = s.cur;
  s.cur = e;
  pointAtLength(run, e, LengthCheck::Accept);
  s.cur = saved;
}

void callSolver(Context& run, int selector, int e1, int e2, int k) {
  switch (selector) {
    case 2: connectLineLine(run, e1, e2, k); break;
    case 3: connectLineCircle(run, e1, e2, k); break;
    case 4: connectLineClothoid(run, e1, e2, k); break;
    case 5: connectCircleCircle(run, e1, e2, k); break;
    case 7: connectCircleClothoid(run, e1, e2, k); break;
    default: connectClothoidClothoid(run, e1, e2, k); break;  // 6, and 9 + 1 for two clothoids
  }
}

// UEB's check of one length w on element e.
void checkLength(Context& run, int e, double w) {
  Storage& s = run.alignment;
  if (w == 0.0 || (w > 0.0 && w < s.R(e, col::kLengthCopy))) return;
  if (isClothoid(s, e) || s.M(e) >= 10) {
    reportComputationError(run, 14, s.R(e, col::kElNr), w);
    s.status = kNoSolution;
    return;
  }
  if (w > 0.0) return;  // the element is lengthened
  if (s.R(e, col::kCompLength) == 0.0) {
    // Runs back over an element not computed yet: accepted, but reported.
    reportComputationError(run, 6, s.R(e, col::kElNr), w);
    return;
  }
  if (reportOverlap(run, e, w) == Overlap::Refused) s.status = kNoSolution;
}

// Method codes after an accepted connection on the element before the gap...
void excludeAfter(Storage& s, int e1) {
  if (s.M(e1) < 10) return;
  if (s.M(e1 + 1) > 10) {
    s.M(e1 + 1) = kExcluded;
    s.R(e1 + 1, col::kCompLength) = s.R(e1 + 1, col::kLengthCopy);
  }
}

// ... and on the element after it.
void excludeBefore(Storage& s, int e2) {
  if (s.M(e2) < 10) return;
  if (s.M(e2 - 1) > 10) {
    s.M(e2 - 1) = kExcluded;
    s.R(e2 - 1, col::kCompLength) = s.R(e2 - 1, col::kLengthCopy);
  }
}

enum class KResult { Accepted, Failed, Retry };

// Finishes K from its start and end as the two sides left them.  A circle
// whose arc does not run forward is reported with message 6 unless the
// caller reports it itself.
KResult finishK(Context& run, int k, bool reportBackwardArc = true) {
  Storage& s = run.alignment;
  const double r = s.R(k, col::kRBeg);
  if (r == 0.0) {
    const double dy = s.R(k, col::kYEnd) - s.R(k, col::kYStart);
    const double dx = s.R(k, col::kXEnd) - s.R(k, col::kXStart);
    s.R(k, col::kCompLength) = std::sqrt(dy * dy + dx * dx);
    const double a = std::atan2(dy, dx);
    if (std::fabs(angleDiff(s.R(k, col::kDirStart) - a)) < 1.0) return KResult::Accepted;
    if (reportOverlap(run, k, s.R(k, col::kCompLength)) == Overlap::Refused) return KResult::Failed;
    s.R(k, col::kCompLength) = -s.R(k, col::kCompLength);
    return KResult::Accepted;
  }
  s.R(k, col::kCentreY) = r * std::cos(s.R(k, col::kDirStart)) + s.R(k, col::kYStart);
  s.R(k, col::kCentreX) = s.R(k, col::kXStart) - r * std::sin(s.R(k, col::kDirStart));
  const double w = normalisedAngle((s.R(k, col::kDirEnd) - s.R(k, col::kDirStart)) * sgn(r));
  s.R(k, col::kCompLength) = std::fabs(r) * w;
  if (w <= kPi) {
    tangentPoint(run, k);
  } else {
    s.R(k, col::kTangentY) = 0.0;  // the tangents meet behind the arc
    s.R(k, col::kTangentX) = 0.0;
  }
  if (w > 0.0) return KResult::Accepted;
  if (reportBackwardArc) reportComputationError(run, 6, s.R(k, col::kElNr), s.R(k, col::kCompLength));
  return KResult::Retry;
}

// Fixes both sides of the gap from the solver's lengths in row 96: E1 at its
// length from its start and the chain after it up to K, E2 at its length
// back from its end and the chain before it back to K.
void fixSides(Context& run, int e1, int e2, int k, int fPrime, int gPrime) {
  Storage& s = run.alignment;
  // The side before the gap.
  setSolverLength(s.R(e1, col::kLBeg), lengthOnFirst(s));
  s.R(e1, col::kDirStart) = s.R(e1, col::kOffDirStart);
  fixPoint(run, e1);
  radiusAtConnection(s, e1, true);
  storeFixedElement(run, e1, fPrime);
  chainElements(run, fPrime, k - 1, 1);

  // The side after the gap.
  s.R(e2, col::kLEnd) = lengthOnSecond(s);
  if (!pointPresent(s.R(e2, col::kYStart), s.R(e2, col::kXStart)) && !ownEndPoint(s, e2)) {
    s.R(e2, col::kYStart) = s.R(e2, col::kYEnd);
    s.R(e2, col::kXStart) = s.R(e2, col::kXEnd);
    setSolverLength(s.R(e2, col::kLBeg), -lengthOnSecond(s));
    s.R(e2, col::kYEnd) = 0.0;
    s.R(e2, col::kXEnd) = 0.0;
    s.R(e2, col::kLEnd) = 0.0;
  } else {
    s.R(e2, col::kLBeg) = 0.0;  // the length is measured from the end
  }
  s.R(e2, col::kDirEnd) = s.R(e2, col::kOffDirEnd);
  fixPoint(run, e2);
  radiusAtConnection(s, e2, false);
  storeFixedElement(run, e2, gPrime);
  chainElements(run, gPrime, k + 1, -1);
}

// ---------------------------------------------------------------------------
// The forward solution, for a circle K without a point of its own: the
// connection that lies in the turn from E1 to E2 (the turn between their
// directions at the connection points, less than a half circle either way),
// with K turning the way its radius says, and every element running forward:
// a length on a fixed element neither runs back over it nor, on a clothoid or
// an element of a fixed group, beyond it.

// Chain turns of the two sides: the forward change of direction from E1's
// connection point to K's start, and from K's end to E2's connection point.
struct ChainTurns {
  double before = 0.0, after = 0.0;
};

// K's signed turn when K starts in direction u1 and ends in direction u2
// (radians, positive right): the turn between the fixed elements at the
// connection points, within a half circle, less the chains' turns.
double turnLeftToK(double u1, double u2, const ChainTurns& chains) {
  const double atFirst = u1 - chains.before, atSecond = u2 + chains.after;
  return angleDiff(atSecond - atFirst) - chains.before - chains.after;
}

// A length w on fixed element e that runs forward.
bool runsForward(const Storage& s, int e, double w) {
  if (w == 0.0) return true;
  if (w < 0.0) return false;
  if (isClothoid(s, e) || s.M(e) >= 10) return w < s.R(e, col::kLengthCopy);
  return true;
}

// One solution of a connection solver, judged.
struct ForwardVerdict {
  int candidate = 0;                   // status word it was asked with: 0 or kOtherSolution
  int e1 = 0, e2 = 0;
  double l1 = 0.0, l2 = 0.0;           // lengths as the acceptance check sees them
  bool firstForward = false, secondForward = false;
  bool turnKnown = false;              // the turn could be judged before fixing the sides
  double kTurn = 0.0;                  // K's signed turn
  bool turnForward = false;
  bool forward() const { return firstForward && secondForward && (!turnKnown || turnForward); }
};

// Judges the lengths the solver left in row 96 for the pair (e1, e2) of the
// gap between f and g, and K's turn where both fixed elements are lines or
// circles (their direction at a length is a closed form).
ForwardVerdict judge(const Storage& s, int f, int g, int e1, int e2, int k, int candidate,
                     const ChainTurns& chains) {
  ForwardVerdict v;
  v.candidate = candidate;
  v.e1 = e1;
  v.e2 = e2;
  const double l1 = lengthOnFirst(s), l2 = lengthOnSecond(s);
  // As the acceptance check sees them: a length on an element without a
  // point at its far side counts as 0.
  v.l1 = pointPresent(s.R(f, col::kYEnd), s.R(f, col::kXEnd)) ? l1 : 0.0;
  v.l2 = pointPresent(s.R(g, col::kYStart), s.R(g, col::kXStart)) ? l2 : 0.0;
  v.firstForward = runsForward(s, e1, v.l1);
  v.secondForward = runsForward(s, e2, v.l2);
  if (isClothoid(s, e1) || isClothoid(s, e2)) return v;
  const JoiningPoint j1 = joiningPoint(s, e1, kFirstSide);
  const JoiningPoint j2 = joiningPoint(s, e2, kSecondSide);
  double u1 = j1.u, u2 = j2.u;
  if (isCircle(s, e1)) u1 += l1 / s.R(e1, col::kRBeg);
  if (isCircle(s, e2)) u2 -= l2 / s.R(e2, col::kRBeg);
  v.turnKnown = true;
  v.kTurn = turnLeftToK(u1, u2, chains);
  v.turnForward = v.kTurn * sgn(s.R(k, col::kRBeg)) > 0.0;
  return v;
}

// The reasons a connection is not the forward one, printed when no pair of
// connection elements gave a forward solution: when K would turn against its
// radius, message 6 with the arc K would have to run backwards (as for a
// circle K whose arc does not run forward); else message 6 for each length
// that runs back over its element and message 14 for one that leaves a
// clothoid or a fixed group.
void reportRefusal(Context& run, const ForwardVerdict& v, int k) {
  Storage& s = run.alignment;
  if (v.turnKnown && !v.turnForward) {
    const double r = s.R(k, col::kRBeg);
    reportComputationError(run, 6, s.R(k, col::kElNr), std::fabs(r) * v.kTurn * sgn(r));
    return;
  }
  const std::pair<int, double> sides[2] = {{v.firstForward ? 0 : v.e1, v.l1}, {v.secondForward ? 0 : v.e2, v.l2}};
  for (const auto& [e, w] : sides) {
    if (e == 0) continue;
    reportComputationError(run, w < 0.0 ? 6 : 14, s.R(e, col::kElNr), w);
  }
}

// The better of two judged solutions: forward before not forward; among
// forward ones the smaller turn of K (the earlier on ties); among the others
// one whose turn is right (its lengths are what is wrong).
bool better(const ForwardVerdict& a, const ForwardVerdict& b, double r) {
  if (a.forward() != b.forward()) return a.forward();
  if (a.forward()) return a.kTurn * sgn(r) < b.kTurn * sgn(r);
  const bool aTurn = !a.turnKnown || a.turnForward, bTurn = !b.turnKnown || b.turnForward;
  return aTurn && !bTurn;
}

// One pair of connection elements of the gap between f and g, in the order
// gapMethod tries them.
struct GapPair {
  int f, g, e1, e2, k, fPrime, gPrime;
};

// MET1 for one pair, taking the forward solution: each solution the solver
// has (two for the line/circle pairs, which give the other on request) is
// judged before any side is fixed, the forward one is fixed and K checked
// again as the sides left it.  True when K is connected; otherwise the table
// is as before and the reason is added to the refusals.
bool connectForward(Context& run, const GapPair& p, int selector, const ChainTurns& chains,
                    const AttemptSnapshot& before, std::vector<ForwardVerdict>& refusals) {
  Storage& s = run.alignment;
  const int solutions = (selector == 3 || selector == 5) ? 2 : 1;
  std::vector<ForwardVerdict> verdicts;
  for (int n = 0; n < solutions; ++n) {
    run.tick();
    if (n > 0) before.restore(s);
    s.status = n == 0 ? 0 : kOtherSolution;
    callSolver(run, selector, p.e1, p.e2, p.k);
    if (s.status == kNoSolution) break;
    verdicts.push_back(judge(s, p.f, p.g, p.e1, p.e2, p.k, s.status, chains));
  }
  if (verdicts.empty()) return false;
  std::size_t best = 0;
  for (std::size_t i = 1; i < verdicts.size(); ++i) {
    if (better(verdicts[i], verdicts[best], s.R(p.k, col::kRBeg))) best = i;
  }
  const ForwardVerdict& v = verdicts[best];
  if (!v.forward()) {
    refusals.push_back(v);
    before.restore(s);
    return false;
  }
  if (best + 1 != verdicts.size()) {
    before.restore(s);
    s.status = v.candidate;
    callSolver(run, selector, p.e1, p.e2, p.k);
  }
  s.status = 0;
  const double l1 = lengthOnFirst(s), l2 = lengthOnSecond(s);
  lengthOnFirst(s) = v.l1;
  lengthOnSecond(s) = v.l2;
  acceptConnectionLengths(run, p.e1, p.e2);
  lengthOnFirst(s) = l1;
  lengthOnSecond(s) = l2;
  if (s.status == kNoSolution) {
    before.restore(s);
    return false;
  }
  fixSides(run, p.e1, p.e2, p.k, p.fPrime, p.gPrime);
  const KResult result = finishK(run, p.k, false);
  // K as the sides left it: its arc must run forward through the turn.
  ForwardVerdict fixed = v;
  fixed.turnKnown = true;
  fixed.kTurn = turnLeftToK(s.R(p.k, col::kDirStart), s.R(p.k, col::kDirEnd), chains);
  const double w = s.R(p.k, col::kCompLength) / std::fabs(s.R(p.k, col::kRBeg));
  fixed.turnForward = result == KResult::Accepted && fixed.kTurn * sgn(s.R(p.k, col::kRBeg)) > 0.0 &&
                      std::fabs(w - fixed.kTurn * sgn(s.R(p.k, col::kRBeg))) < 1e-6;
  if (!fixed.turnForward) {
    refusals.push_back(fixed);
    before.restore(s);
    return false;
  }
  s.R(p.k, col::kLengthCopy) = s.R(p.k, col::kCompLength);
  return true;
}

}  // namespace

double normalisedAngle(double a) { return geometry::angleInWindow(a, kTurnLow, kTurnHigh, kTwoPi); }

Overlap reportOverlap(Context& run, int e, double w) {
  Storage& s = run.alignment;
  reportComputationError(run, 6, s.R(e, col::kElNr), w);
  double tolerance = 0.0;
  if (isLine(s, e)) {
    if (e != 1 && isClothoid(s, e - 1)) tolerance = s.R(e - 1, col::kParam) / 40.0;
    if (e != s.n && isClothoid(s, e + 1)) tolerance += s.R(e + 1, col::kParam) / 40.0;
  }
  return (tolerance - std::fabs(w) >= 0.0) ? Overlap::Tolerated : Overlap::Refused;
}

void connectionElementBeside(Context& run, int& i, int d, int& c1, int& c2) {
  Storage& s = run.alignment;
  c2 = 0;
  int kind = 0;
  int e = i;
  if (d == 1 && code(s, e + 2) > 10) {
    // To the last two elements of the fixed group before the gap.
    for (int pass = 0; pass < kRows && code(s, e + 1) > 10; ++pass) {
      run.tick();
      ++e;
      if (code(s, e + 2) <= 10) break;
    }
    i = e;
  }
  kind = classify(s, e, d, kind);
  c1 = kind;
  if (code(s, e) >= 10) {
    if (code(s, e + 1) > 10) {
      ++e;
      kind = classify(s, e, d, kind);
      c2 = kind;
    } else {
      c1 = 0;
      i = e - 1;
      kind = classify(s, e, d, kind);
      c2 = kind;
    }
  }
  if (d != 1) {
    s.savedAfter = e;
    savedAfterLBeg(s) = s.R(e, col::kLBeg);
    savedAfterLEnd(s) = s.R(e, col::kLEnd);
    s.R(e, col::kLBeg) = 0.0;
  } else {
    if (code(s, e) > 10) --e;
    s.savedBefore = e;
    savedBeforeLBeg(s) = s.R(e, col::kLBeg);
    savedBeforeLEnd(s) = s.R(e, col::kLEnd);
  }
}

void acceptConnectionLengths(Context& run, int e1, int e2) {
  Storage& s = run.alignment;
  checkLength(run, e1, lengthOnFirst(s));
  checkLength(run, e2, lengthOnSecond(s));
  if (s.status == kNoSolution) return;
  excludeAfter(s, e1);
  excludeBefore(s, e2);
}

void acceptLengthOnOne(Context& run, int e, GapSide side) {
  Storage& s = run.alignment;
  checkLength(run, e, lengthOnFirst(s));
  if (s.status == kNoSolution) return;
  if (side == GapSide::Before) {
    excludeAfter(s, e);
  } else {
    excludeBefore(s, e);
  }
}

void storeFixedElement(Context& run, int e, int n) {
  Storage& s = run.alignment;
  const double total = s.R(e, col::kLBeg) + s.R(e, col::kLEnd);
  const double ds = s.R(e, col::kSEnd) - s.R(e, col::kSBeg);
  double phi = 0.0;
  double offset = s.R(e, col::kSBeg);
  if (total != 0.0) {
    if (s.R(e, col::kSBeg) != s.R(e, col::kSEnd)) phi = std::atan2(ds, total);
    offset += s.R(e, col::kLBeg) * ds / total;
  }
  if (e < n) {
    // Without an end point the element is reduced to the fixed point, unless
    // its start is its own (a circle an earlier step entered): then it runs
    // from there to the fixed point.
    if (!pointPresent(s.R(e, col::kYEnd), s.R(e, col::kXEnd)) && !ownStartPoint(s, e)) {
      s.R(e, col::kYStart) = s.R(e, col::kPointY);
      s.R(e, col::kXStart) = s.R(e, col::kPointX);
      s.R(e, col::kDirStart) = s.R(e, col::kPointDir);
      s.R(e, col::kLBeg) = kNudgeLength;
    }
    s.R(e, col::kYEnd) = s.R(e, col::kPointY);
    s.R(e, col::kXEnd) = s.R(e, col::kPointX);
    s.R(e, col::kDirEnd) = s.R(e, col::kPointDir) - phi;
    s.R(e, col::kCompLength) = s.R(e, col::kLBeg);
    s.R(n, col::kYStart) = s.R(e, col::kPointOffY);
    s.R(n, col::kXStart) = s.R(e, col::kPointOffX);
    s.R(n, col::kDirStart) = s.R(e, col::kPointDir);
    s.R(e, col::kSEnd) = offset;
    if (s.savedBefore >= 1 && s.savedBefore <= kMaxElements) {
      s.R(s.savedBefore, col::kLBeg) = savedBeforeLBeg(s);
      s.R(s.savedBefore, col::kLEnd) = savedBeforeLEnd(s);
    }
  } else {
    if (!pointPresent(s.R(e, col::kYStart), s.R(e, col::kXStart)) && !ownEndPoint(s, e)) {
      s.R(e, col::kYEnd) = s.R(e, col::kPointY);
      s.R(e, col::kXEnd) = s.R(e, col::kPointX);
      s.R(e, col::kDirEnd) = s.R(e, col::kPointDir);
      s.R(e, col::kLEnd) = kNudgeLength;
    }
    s.R(e, col::kYStart) = s.R(e, col::kPointY);
    s.R(e, col::kXStart) = s.R(e, col::kPointX);
    s.R(e, col::kDirStart) = s.R(e, col::kPointDir) - phi;
    s.R(e, col::kCompLength) = s.R(e, col::kLEnd);
    s.R(n, col::kYEnd) = s.R(e, col::kPointOffY);
    s.R(n, col::kXEnd) = s.R(e, col::kPointOffX);
    s.R(n, col::kDirEnd) = s.R(e, col::kPointDir);
    s.R(e, col::kSBeg) = offset;
    if (s.savedAfter >= 1 && s.savedAfter <= kMaxElements) {
      s.R(s.savedAfter, col::kLBeg) = savedAfterLBeg(s);
      s.R(s.savedAfter, col::kLEnd) = savedAfterLEnd(s);
    }
  }
  s.R(e, col::kOffDirStart) = s.R(e, col::kDirStart);
  s.R(e, col::kOffDirEnd) = s.R(e, col::kDirEnd);
  s.R(e, col::kLengthCopy) = s.R(e, col::kCompLength);
  if (s.R(e, col::kSBeg) != 0.0 && s.R(e, col::kSEnd) != 0.0) {
    if (e < n) reportComputationError(run, 19, s.R(e, col::kElNr), s.R(n, col::kElNr), s.R(e, col::kLEnd));
    else reportComputationError(run, 18, s.R(e, col::kElNr), s.R(n, col::kElNr), s.R(e, col::kLBeg));
  }
  if (isLine(s, e)) return;
  const double len = s.R(e, col::kCompLength);
  if ((isClothoid(s, e) && len >= kShortClothoid) ||
      (isCircle(s, e) && std::fabs(s.R(e, col::kRBeg)) * kPi >= len)) {
    tangentPoint(run, e);
  } else {
    s.R(e, col::kTangentY) = 0.0;
    s.R(e, col::kTangentX) = 0.0;
  }
}

void gapMethod(Context& run, int f, int g, int k, GapChoice choice) {
  Storage& s = run.alignment;
  s.status = 0;
  trace3(run, " *** MET1", f, g, k);
  givenPointY(s) = s.R(k, col::kYStart);
  givenPointX(s) = s.R(k, col::kXStart);
  int a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  connectionElementBeside(run, f, 1, a1, b1);
  connectionElementBeside(run, g, -1, a2, b2);
  for (int c = col::kYStart; c <= col::kXEnd; ++c) s.R(k, c) = 0.0;

  // Chain offsets: each chain is run from a zero start point and direction,
  // so that K's cells hold the chain end relative to the chain start.
  const int f0 = s.M(f) > 10 ? f + 1 : f;
  s.R(f0 + 1, col::kYStart) = 0.0;
  s.R(f0 + 1, col::kXStart) = 0.0;
  s.R(f0 + 1, col::kDirStart) = 0.0;
  chainElements(run, f0 + 1, k - 1, 1);  // an empty chain still gives its trace line
  chainAcross(s, kChainFirstRow) = s.R(k, col::kYStart);
  chainAlong(s, kChainFirstRow) = s.R(k, col::kXStart);
  chainTurn(s, kChainFirstRow) = s.R(k, col::kDirStart);
  s.R(g - 1, col::kYEnd) = 0.0;
  s.R(g - 1, col::kXEnd) = 0.0;
  s.R(g - 1, col::kDirEnd) = 0.0;
  chainElements(run, g - 1, k + 1, -1);
  chainAcross(s, kChainSecondRow) = s.R(k, col::kYEnd);
  chainAlong(s, kChainSecondRow) = s.R(k, col::kXEnd);
  chainTurn(s, kChainSecondRow) = s.R(k, col::kDirEnd);

  struct Combination {
    int e1, e2, product;
  };
  const Combination combinations[4] = {
      {f + 1, g, a2 * b1}, {f, g, a2 * a1}, {f + 1, g + 1, b2 * b1}, {f, g + 1, b2 * a1}};
  const int fPrime = f0 + 1;
  const int gPrime = g - 1;
  const bool forward = choice == GapChoice::Forward && s.R(k, col::kRBeg) != 0.0;
  const ChainTurns chains{chainTurn(s, kChainFirstRow), -chainTurn(s, kChainSecondRow)};
  std::vector<ForwardVerdict> refusals;
  for (const Combination& c : combinations) {
    const int selector = c.product + 1;
    if (selector == 1) continue;
    s.status = 0;
    AttemptSnapshot before;
    before.save(s);
    if (forward) {
      if (connectForward(run, {f, g, c.e1, c.e2, k, fPrime, gPrime}, selector, chains, before, refusals)) return;
      continue;
    }
    for (int attempt = 1; attempt <= 2; ++attempt) {
      run.tick();
      callSolver(run, selector, c.e1, c.e2, k);
      if (s.status == kNoSolution) break;
      s.status = 0;
      // The check sees a length on an element without a point at its far
      // side as 0.
      const double l1 = lengthOnFirst(s), l2 = lengthOnSecond(s);
      if (!pointPresent(s.R(f, col::kYEnd), s.R(f, col::kXEnd))) lengthOnFirst(s) = 0.0;
      if (!pointPresent(s.R(g, col::kYStart), s.R(g, col::kXStart))) lengthOnSecond(s) = 0.0;
      acceptConnectionLengths(run, c.e1, c.e2);
      lengthOnFirst(s) = l1;
      lengthOnSecond(s) = l2;
      if (s.status == kNoSolution) break;

      fixSides(run, c.e1, c.e2, k, fPrime, gPrime);

      const KResult result = finishK(run, k);
      if (result == KResult::Failed) {
        s.status = kNoSolution;
        return;
      }
      if (result == KResult::Retry) {
        if (attempt == 2) {
          s.status = kNoSolution;
          return;
        }
        reportComputationError(run, 17, s.R(c.e1, col::kElNr), s.R(c.e2, col::kElNr));
        before.restore(s);
        s.status = kOtherSolution;
        continue;
      }
      s.R(k, col::kLengthCopy) = s.R(k, col::kCompLength);
      return;
    }
  }
  for (const ForwardVerdict& v : refusals) reportRefusal(run, v, k);
  reportComputationError(run, 8, s.R(f, col::kElNr), s.R(g, col::kElNr));
  s.status = kNoSolution;
}

}  // namespace liro::alignment::solvers
