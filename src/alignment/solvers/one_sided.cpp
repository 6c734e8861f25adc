// The one-sided method oneSidedMethod and its solvers oneSidedFromLine (F a line), oneSidedFromCircle (F a
// circle), oneSidedFromClothoid (F a clothoid), with perpendicularFootOnClothoid, the foot of a perpendicular on a
// clothoid.
#include "alignment/solvers/one_sided.hpp"

#include <array>
#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/geometry.hpp"
#include "alignment/interpretation.hpp"
#include "alignment/messages.hpp"
#include "alignment/solvers/clothoid_connection.hpp"
#include "alignment/solvers/common.hpp"
#include "alignment/solvers/gap_method.hpp"
#include "alignment/solvers/line_circle.hpp"

namespace liro::alignment::solvers {

namespace {

constexpr double kTolerance = 0.0005000000237;  // convergence of every search
constexpr double kHalfPi = 1.570796327;
constexpr int kPassLimitLocus = 30;  // oneSidedFromLine, oneSidedFromCircle with a clothoid K
constexpr int kPassLimitKlo = 50;    // oneSidedFromClothoid, every kind of K

// reportComputationError with an element number as its first value: the message routine
// prints it positive and leaves it positive in the table.
void messageForElement(Context& run, int code, int e, double x2 = 0.0, double x3 = 0.0) {
  Storage& s = run.alignment;
  if (e >= 1 && e <= kRows) s.R(e, col::kElNr) = std::fabs(s.R(e, col::kElNr));
  reportComputationError(run, code, s.R(e, col::kElNr), x2, x3);
}

double gY(const Storage& s) { return givenPointY(s); }
double gX(const Storage& s) { return givenPointX(s); }
double signWord(const Storage& s) { return givenThird(s); }

// Direction from (yc, xc) to (y, x).
double directionTo(double yc, double xc, double y, double x) { return std::atan2(y - yc, x - xc); }

// The arc on circle F that turns the chain about F's centre from the
// direction thetaFrom to thetaTo (seen from the centre).
double arcOnCircle(const Storage& s, int f, int d, double thetaFrom, double thetaTo) {
  const double rf = s.R(f, col::kRBeg);
  return std::fabs(rf) * normalisedAngle((thetaTo - thetaFrom) * sgn(rf) * d);
}

// F's joining point for the one-sided method: forward from F's start
// (direction column 19), backward from F's end (direction column 20), the
// chain offsets in row 94 either way.
JoiningPoint oneSidedJoiningPoint(const Storage& s, int f, int d) {
  return joiningPoint(s, f, d > 0 ? kFirstSide : kSecondSide, kChainFirstRow);
}

// Chains K alone in direction d.  A neighbour among elements 1..N keeps its
// point cells, which may hold its own constraint point (it takes K's end
// direction); a row outside 1..N is left exactly as it was.  A trial
// placement leaves the neighbour exactly as it was, so that a search that
// fails does not leave a trial direction on the next element.
void chainAlone(Context& run, int k, int d, bool trial = false) {
  Storage& s = run.alignment;
  const int nb = k + d;
  const int yCol = d > 0 ? col::kYStart : col::kYEnd;
  const int xCol = d > 0 ? col::kXStart : col::kXEnd;
  const int dirCol = d > 0 ? col::kDirStart : col::kDirEnd;
  const bool element = nb >= 1 && nb <= s.n;
  const Storage& cs = s;
  const double v1 = cs.R(nb, yCol), v2 = cs.R(nb, xCol), v3 = cs.R(nb, dirCol);
  chainElements(run, k, k, d);
  if (nb < 1 || nb > kRows) return;
  s.R(nb, yCol) = v1;
  s.R(nb, xCol) = v2;
  if (trial || !element) s.R(nb, dirCol) = v3;
}

// Clothoid K placed at the chain end (its start forward, its end backward),
// chained alone and computed.
void placeClothoid(Context& run, int k, int d, double y, double x, double u) {
  Storage& s = run.alignment;
  if (d > 0) {
    s.R(k, col::kYStart) = y;
    s.R(k, col::kXStart) = x;
    s.R(k, col::kDirStart) = u;
  } else {
    s.R(k, col::kYEnd) = y;
    s.R(k, col::kXEnd) = x;
    s.R(k, col::kDirEnd) = u;
  }
  chainAlone(run, k, d, true);
  clothoidBetweenEnds(run, k);
}

// L (from the clothoid origin, not negative) of clothoid c at radius r.
double lAt(const Storage& s, int c, double r) { return std::fabs(clothoidLengthFromOrigin(s.R(c, col::kParam), r)); }

// Length from c's start to the point at L (from the origin).
double lengthFromStart(const Storage& s, int c, double l) { return std::fabs(lAt(s, c, s.R(c, col::kRBeg)) - l); }

// The point of clothoid c at L (from its origin) on its centre line (py, px)
// and its offset line (oy, ox), with the direction there; c is left as found.
struct ClothoidPoint {
  double py = 0.0, px = 0.0, oy = 0.0, ox = 0.0, dir = 0.0, l7 = 0.0, l11 = 0.0;
};

ClothoidPoint pointOnClothoid(Context& run, int c, double l) {
  Storage& s = run.alignment;
  const RowSnapshot saved = placementOf(s, c);
  setSolverLength(s.R(c, col::kLBeg), lengthFromStart(s, c, l));
  pointAtLength(run, c, LengthCheck::Accept);
  const PointAtLength at = placedPoint(s, c);
  ClothoidPoint p{at.y, at.x, at.offY, at.offX, at.dir, s.R(c, col::kLBeg), s.R(c, col::kLEnd)};
  saved.restore(s);
  return p;
}

// KLO: chain end (and K's centre for a circle K) for the connection at L on
// clothoid F, the chain offsets being in row 94.
struct Locus {
  double qy = 0.0, qx = 0.0, u = 0.0;  // chain end and its direction
  double cy = 0.0, cx = 0.0;           // K's centre (the chain end for a line)
  double l7 = 0.0, l11 = 0.0;          // F's lengths as pointAtLength left them
};

Locus locusOnF(Context& run, int f, int k, double l) {
  Storage& s = run.alignment;
  const ClothoidPoint p = pointOnClothoid(run, f, l);
  const geometry::Point end = geometry::advance({{p.ox, p.oy}, p.dir}, chainAlong(s, kChainFirstRow), chainAcross(s, kChainFirstRow));
  Locus q;
  q.qy = end.y;
  q.qx = end.x;
  q.u = chainTurn(s, kChainFirstRow) + p.dir;
  const double rk = s.R(k, col::kRBeg);
  q.cy = q.qy + rk * std::cos(q.u);
  q.cx = q.qx - rk * std::sin(q.u);
  q.l7 = p.l7;
  q.l11 = p.l11;
  return q;
}

// G's position along K from its joining end, in the running sense of the
// step: along the line for a straight K, the arc for a circle K.
double positionAlongK(const Storage& s, int k, int d, const Locus& q) {
  const double rk = s.R(k, col::kRBeg);
  if (rk == 0.0) return d * ((gY(s) - q.qy) * std::sin(q.u) + (gX(s) - q.qx) * std::cos(q.u));
  const double p0 = directionTo(q.cy, q.cx, q.qy, q.qx), p1 = directionTo(q.cy, q.cx, gY(s), gX(s));
  return std::fabs(rk) * normalisedAngle(d * (p1 - p0) * sgn(rk));
}

// F's length at L as the result on F: column 7 forward, column 11 backward.
double resultLength(int d, const Locus& q) { return d > 0 ? q.l7 : q.l11; }

// Residual sample tables: L in row 94, Y, X, direction in rows 95..97,
// residual in row 100 (odd columns 1..np).
double sampleL(const Storage& s, int j) { return s.R(94, j); }
double sampleY(const Storage& s, int j) { return s.R(95, j); }
double sampleX(const Storage& s, int j) { return s.R(96, j); }
double sampleDir(const Storage& s, int j) { return s.R(97, j); }

double smallerEndResidual(const Storage& s, int np) {
  return std::fabs(sampleResidual(s, 1)) < std::fabs(sampleResidual(s, np)) ? sampleResidual(s, 1) : sampleResidual(s, np);
}

// ---- oneSidedFromLine and oneSidedFromCircle with a clothoid K: locus search on K itself ----

enum class LocusKind { ParallelToLine, AboutCentre };

// Searches the L on K whose point lies on the locus of G: on the line through
// G in direction t (line F), or at distance dG from F's centre (circle F).
// Returns false (status kNoSolution, message given) when there is none.
bool searchOnClothoidK(Context& run, int f, int k, int d, LocusKind kind, double t, double dG, double& lStar,
                       double& py, double& px) {
  Storage& s = run.alignment;
  const double zy = s.R(f, col::kCentreY), zx = s.R(f, col::kCentreX);
  const double l0 = lAt(s, k, s.R(k, d > 0 ? col::kRBeg : col::kREnd));
  const double sw = signWord(s);
  int first = 1;
  int np = 1;
  for (int pass = 1; pass <= kPassLimitLocus; ++pass) {
    run.tick();
    int b = 94;
    sampleClothoidLocus(run, k, k, b, first == 1 ? SampleInterval::FromRadii : SampleInterval::FromTrial);
    np = b;
    if (np < 3 || np > 21) np = 21 < np ? 21 : 3;
    for (int j = 1; j <= np; j += 2) {
      const double y = sampleY(s, j), x = sampleX(s, j);
      s.R(100, j) = (kind == LocusKind::ParallelToLine)
                        ? (y - gY(s)) * std::cos(t) - (x - gX(s)) * std::sin(t)
                        : std::hypot(y - zy, x - zx) - dG;
    }
    int jc = 0;
    bool narrowed = false;
    if (kind == LocusKind::ParallelToLine) {
      for (int j = 3; j <= np; j += 2) {
        const double f0 = s.R(100, j - 2), f1 = s.R(100, j);
        if (f0 * f1 > 0.0) continue;
        const double den = f0 - f1;
        const double q = den != 0.0 ? f0 / den : 0.0;
        const double l = sampleL(s, j - 2) + q * (sampleL(s, j) - sampleL(s, j - 2));
        if (jc == 0 || laterRootReplaces(sw, std::fabs(lStar - l0), std::fabs(l - l0))) {
          jc = j;
          lStar = l;
        }
      }
    } else {
      int crossings = 0;
      for (int j = 3; j <= np; j += 2) {
        const double f0 = s.R(100, j - 2), f1 = s.R(100, j);
        if (!(f0 * f1 < 0.0 || (first == 1 && f1 >= 0.0))) continue;
        s.status = 0;
        const ChordCrossing r = intersectChordCircle(run, f, dG, j);
        if (r == ChordCrossing::TwoInside) {
          narrowByThirds(s, j, np);
          narrowed = true;
          break;
        }
        if (r != ChordCrossing::SignChange) continue;
        const double l = trialLength(s);
        ++crossings;
        if (crossings == 1) {
          jc = j;
          lStar = l;
        } else {
          if (laterRootReplaces(sw, std::fabs(lStar - l0), std::fabs(l - l0))) {
            jc = j;
            lStar = l;
          }
          break;
        }
      }
      if (!narrowed && first == 1 && crossings == 1) {
        // A touch at an edge of the table competes with the single crossing.
        estimateBulges(run, 94, np, k, HiddenCrossing::Skip);
        int je = 0;
        if (std::fabs(sampleResidual(s, 1)) < sampleBulge(s, kChainFirstRow, 2)) {
          je = 3;
        } else if (std::fabs(s.R(100, np)) <= s.R(94, np - 1)) {
          je = np;
        }
        if (je != 0 && je != jc) {
          const double le = sampleL(s, je);
          const bool edgeFirst = je < jc;
          const double kept = edgeFirst ? le : lStar, later = edgeFirst ? lStar : le;
          const bool laterWins = laterRootReplaces(sw, std::fabs(kept - l0), std::fabs(later - l0));
          const bool edgeWins = edgeFirst ? !laterWins : laterWins;
          if (edgeWins) {
            jc = je;
            lStar = le;
          }
        }
      }
    }
    if (narrowed) {
      first = 0;
      continue;
    }
    if (jc == 0) {
      s.status = 0;
      estimateBulges(run, 94, np, k, HiddenCrossing::Look);
      if (s.status == kNoSolution) return false;
      s.status = 0;
      first = 0;
      continue;
    }
    const ClothoidPoint p = pointOnClothoid(run, k, lStar);
    py = p.py;
    px = p.px;
    const double res = (kind == LocusKind::ParallelToLine)
                           ? std::fabs((py - gY(s)) * std::cos(t) - (px - gX(s)) * std::sin(t))
                           : std::fabs(std::hypot(py - zy, px - zx) - dG);
    // Line F: a residual of 0.0005 or more is refined; circle F: above 0.0005.
    if (kind == LocusKind::ParallelToLine ? res < kTolerance : res <= kTolerance) return true;
    narrowByThirds(s, jc, np);
    first = 0;
  }
  messageForElement(run, 21, k, smallerEndResidual(s, np));
  s.status = kNoSolution;
  return false;
}

// ---- oneSidedFromClothoid ----

// KLO with a straight or circular K: the connection on F sampled by sampleClothoidLocus.
void fromClothoidToLineOrCircle(Context& run, int f, int k, int d) {
  Storage& s = run.alignment;
  const bool line = s.R(k, col::kRBeg) == 0.0;
  const double rk = std::fabs(s.R(k, col::kRBeg));
  const double sw = signWord(s);
  int first = 1;
  int np = 1;
  int pass = 0;
  auto fail = [&](double l, double res) {
    messageForElement(run, 25, f, l, res);
    s.status = kNoSolution;
  };
  auto residualAt = [&](const Locus& q) {
    if (line) return (gY(s) - q.qy) * std::cos(q.u) - (gX(s) - q.qx) * std::sin(q.u);
    return std::hypot(gY(s) - q.cy, gX(s) - q.cx) - rk;
  };
  while (true) {
    if (++pass > kPassLimitKlo) return fail(lengthFromStart(s, f, sampleL(s, np)), s.R(100, np));
    run.tick();
    int b = 94;
    sampleClothoidLocus(run, f, k, b, first == 1 ? SampleInterval::FromRadii : SampleInterval::FromTrial);
    np = b;
    if (np < 3 || np > 21) np = 21 < np ? 21 : 3;
    for (int j = 1; j <= np; j += 2) {
      const double y = sampleY(s, j), x = sampleX(s, j), u = sampleDir(s, j);
      s.R(100, j) = line ? (gY(s) - y) * std::cos(u) - (gX(s) - x) * std::sin(u) : std::hypot(gY(s) - y, gX(s) - x) - rk;
    }
    int jc = 0;
    double lStar = 0.0, keptPos = 0.0;
    bool narrowed = false;
    if (line) {
      // Sign changes with G ahead on K's line; the choice rule on G's position.
      for (int j = 3; j <= np; j += 2) {
        const double f0 = s.R(100, j - 2), f1 = s.R(100, j);
        if (!(f0 * f1 < 0.0 || f1 == 0.0 || (j == 3 && f0 == 0.0))) continue;
        const double den = f0 - f1;
        const double q = den != 0.0 ? f0 / den : 0.0;
        const double l = sampleL(s, j - 2) + q * (sampleL(s, j) - sampleL(s, j - 2));
        const double pos = positionAlongK(s, k, d, locusOnF(run, f, k, l));
        if (pos < 0.0) continue;
        if (jc == 0 || laterRootReplaces(sw, keptPos, pos)) {
          jc = j;
          lStar = l;
          keptPos = pos;
        }
      }
      if (jc == 0) return fail(sampleL(s, np), s.R(100, np));
      // Secant refinement: the older point is replaced by the newer.
      double la = sampleL(s, jc - 2), fa = s.R(100, jc - 2);
      double lb = sampleL(s, jc), fb = s.R(100, jc);
      int stalls = 0;
      while (true) {
        const double den = fa - fb;
        double ln;
        if (den == 0.0) {
          if (++stalls > 2) return fail(lengthFromStart(s, f, lb), fb);
          ln = (la + lb) / 2.0;
        } else {
          ln = la + (lb - la) * fa / den;
        }
        const Locus q = locusOnF(run, f, k, ln);
        const double fn = residualAt(q);
        if (std::fabs(fn) < kTolerance) {
          lengthOnFirst(s) = resultLength(d, q);
          return;
        }
        // The sampling was pass 1: the 50th pass is the 49th secant step.
        if (++pass >= kPassLimitKlo) return fail(lengthFromStart(s, f, ln), fn);
        run.tick();
        la = lb;
        fa = fb;
        lb = ln;
        fb = fn;
      }
    }
    // Circle K: crossings of the centre locus with the circle |R| about G.
    int crossings = 0;
    for (int j = 3; j <= np; j += 2) {
      const double f0 = s.R(100, j - 2), f1 = s.R(100, j);
      if (!(f0 * f1 < 0.0 || (first == 1 && f1 >= 0.0))) continue;
      s.status = 0;
      const ChordCrossing r = intersectChordCircle(run, 98, rk, j);
      if (r == ChordCrossing::TwoInside) {
        narrowByThirds(s, j, np);
        narrowed = true;
        break;
      }
      if (r != ChordCrossing::SignChange) continue;
      const double l = trialLength(s);
      const double pos = positionAlongK(s, k, d, locusOnF(run, f, k, l));
      ++crossings;
      if (crossings == 1 || laterRootReplaces(sw, keptPos, pos)) {
        jc = j;
        lStar = l;
        keptPos = pos;
      }
    }
    first = 0;
    if (narrowed) continue;
    if (jc == 0) {
      s.status = 0;
      estimateBulges(run, 94, np, f, HiddenCrossing::Look);
      if (s.status == kNoSolution) return fail(sampleL(s, np), s.R(100, np));
      s.status = 0;
      continue;
    }
    const Locus q = locusOnF(run, f, k, lStar);
    if (std::fabs(residualAt(q)) < kTolerance) {
      lengthOnFirst(s) = resultLength(d, q);
      return;
    }
    narrowByThirds(s, jc, np);
  }
}

// G's positions along the tangents at K's start and end.
void abreast(const Storage& s, int k, double& as, double& ae) {
  as = (gY(s) - s.R(k, col::kYStart)) * std::sin(s.R(k, col::kDirStart)) + (gX(s) - s.R(k, col::kXStart)) * std::cos(s.R(k, col::kDirStart));
  ae = (gY(s) - s.R(k, col::kYEnd)) * std::sin(s.R(k, col::kDirEnd)) + (gX(s) - s.R(k, col::kXEnd)) * std::cos(s.R(k, col::kDirEnd));
}

// KLO with a clothoid K: a walk along F until G lies abreast of K, then the
// secant rule on F's length with G's distance from K (perpendicularFootOnClothoid) as residual.
void fromClothoidToClothoid(Context& run, int f, int k, int d) {
  Storage& s = run.alignment;
  const double lf = std::fabs(clothoidLengthFromOrigin(s.R(f, col::kParam), s.R(f, col::kRBeg)) -
                              clothoidLengthFromOrigin(s.R(f, col::kParam), s.R(f, col::kREnd)));
  double trial = 0.0001, lp = -1.0, zp = 0.0, delta = 0.0;
  double as = 0.0, ae = 0.0, ae1 = 0.0;
  int calls = 0, stalls = 0;
  const RowSnapshot fSaved = placementOf(s, f);
  auto fail = [&]() {
    fSaved.restore(s);
    messageForElement(run, 25, f, lp, zp);
    s.status = kNoSolution;
  };
  for (int pass = 1;; ++pass) {
    if (pass >= kPassLimitKlo) return fail();
    run.tick();
    s.R(f, col::kLBeg) = std::fabs(trial);
    if (s.R(f, col::kLBeg) == 0.0) s.R(f, col::kLBeg) = 1e-6;
    bool placed = false;
    if (std::fabs(s.R(f, col::kLBeg) - lp) >= 0.0001) {
      placed = true;
      pointAtLength(run, f, LengthCheck::Accept);
      const double a = chainAlong(s, kChainFirstRow), c = chainAcross(s, kChainFirstRow);
      const PointAtLength at = placedPoint(s, f);
      const double dir = at.dir, sn = std::sin(dir), cs = std::cos(dir);
      const double qy = at.offY + sn * a + cs * c, qx = at.offX + cs * a - sn * c;
      const double u = chainTurn(s, kChainFirstRow) + dir;
      if (d > 0) {
        s.R(k, col::kYStart) = qy;
        s.R(k, col::kXStart) = qx;
        s.R(k, col::kDirStart) = u;
      } else {
        s.R(k, col::kYEnd) = qy;
        s.R(k, col::kXEnd) = qx;
        s.R(k, col::kDirStart) = u;
        s.R(k, col::kDirEnd) = u;
      }
      chainAlone(run, k, d, true);
      abreast(s, k, as, ae);
      if (as * ae < 0.0) {
        ++calls;
        double z = as;
        perpendicularFootOnClothoid(run, z, ae, k);
        if (std::fabs(std::fabs(z) - std::fabs(zp)) > 0.00005) stalls = 0;
        if (std::fabs(z) <= kTolerance) {
          const double w = d > 0 ? s.R(f, col::kLBeg) : s.R(f, col::kLEnd);
          fSaved.restore(s);
          lengthOnFirst(s) = w;
          return;
        }
        if (calls == 1) {
          delta = z;
        } else if (z != zp) {
          delta = (lp - s.R(f, col::kLBeg)) * z / (z - zp);
        }  // a zero denominator repeats the last step: a step without progress
        zp = z;
        lp = s.R(f, col::kLBeg);
        trial = lp + delta;
        ++stalls;
      } else if (pass == 1) {
        trial = std::fabs(as + ae) / 2.0;
        ae1 = ae;
      } else {
        placed = false;
      }
    }
    if (!placed) {
      if (calls == 0) {
        if (sgn(ae) != sgn(ae1)) {
          if (s.R(f, col::kLBeg) < 0.00019999999494757503) return fail();
          trial = s.R(f, col::kLBeg) - std::fabs(as + ae) / 2.0;
        } else {
          if (lf - s.R(f, col::kLBeg) < 0.00019999999494757503) return fail();
          trial = s.R(f, col::kLBeg) + std::fabs(as + ae) / 2.0;
        }
      } else {
        delta = -delta;
        trial = lp + delta;
        ++stalls;
      }
    }
    if (trial > lf) trial = lf - 0.0001;
    if (stalls > 2) return fail();
    fSaved.restore(s);
  }
}

}  // namespace

bool laterRootReplaces(double s, double keptDist, double newDist) {
  return s < 0.0 ? newDist <= keptDist : newDist >= keptDist;
}

int lineCandidateRow(double p96, double p97, double s) {
  if (p96 < 0.0) return 97;
  if (p97 < 0.0) return 96;
  if (p96 < p97) return s < 0.0 ? 96 : 97;
  if (p97 < p96) return s == 0.0 ? 96 : 97;
  return 97;
}

// The chain between F's neighbour fp and K's neighbour kp, run from the
// origin: its end relative to its start goes to the chain offsets of row 94
// (zero without a chain).  False when the chain lies outside the alignment.
bool chainOffsetsFromOrigin(Context& run, int fp, int kp, int d) {
  Storage& s = run.alignment;
  chainAlong(s, kChainFirstRow) = 0.0;
  chainAcross(s, kChainFirstRow) = 0.0;
  chainTurn(s, kChainFirstRow) = 0.0;
  if (fp - d == kp) return true;  // no chain between them
  if ((kp - fp) * d < 0 || fp < 1 || fp > s.n || kp < 1 || kp > s.n) return false;
  // The offsets are the chain end relative to its start: chain from 0.
  s.R(fp, d > 0 ? col::kYStart : col::kYEnd) = 0.0;
  s.R(fp, d > 0 ? col::kXStart : col::kXEnd) = 0.0;
  s.R(fp, d > 0 ? col::kDirStart : col::kDirEnd) = 0.0;
  chainElements(run, fp, kp, d);
  // From the origin in direction 0, X is along the start direction and Y
  // across it.
  if (d > 0) {
    chainAcross(s, kChainFirstRow) = s.R(kp, col::kYEnd);
    chainAlong(s, kChainFirstRow) = s.R(kp, col::kXEnd);
    chainTurn(s, kChainFirstRow) = s.R(kp, col::kDirEnd);
  } else {
    chainAcross(s, kChainFirstRow) = s.R(kp, col::kYStart);
    chainAlong(s, kChainFirstRow) = s.R(kp, col::kXStart);
    chainTurn(s, kChainFirstRow) = s.R(kp, col::kDirStart);
  }
  return true;
}

// The connection tried on F with kind c1 and on F + 1 with kind c2: the
// element it is made on, 0 when neither takes it.
int connectOnCandidates(Context& run, int f, int k, int d, int fp, int c1, int c2) {
  Storage& s = run.alignment;
  // Two attempts: on F with kind c1, on F + 1 with kind c2; kind 0 is no
  // candidate and is passed over.
  // Forward from a run fixed by its own points, the run's last element (F + 1)
  // is tried first: a connection there keeps every element of the run, one
  // on F would leave out the element after it.
  const bool lastOfRunFirst = d > 0 && s.M(f) > 10 && s.M(f + 1) > 10;
  int solved = 0;
  for (int pass = 0; pass < 2 && solved == 0; ++pass) {
    const int attempt = lastOfRunFirst ? 1 - pass : pass;
    const int fa = f + attempt;
    const int kind = attempt == 0 ? c1 : c2;
    if (kind < 1 || kind > 3 || fa < 1 || fa > s.n || (k - fa) * d <= 0 || (fp - fa) * d <= 0) continue;
    s.status = 0;
    if (kind == 1) oneSidedFromLine(run, fa, k, d);
    if (kind == 2) oneSidedFromCircle(run, fa, k, d);
    if (kind == 3) oneSidedFromClothoid(run, fa, k, d);
    if (s.status == kNoSolution) continue;
    s.status = 0;
    const double w = lengthOnFirst(s);
    const bool farPoint = d > 0 ? pointPresent(s.R(fa, col::kYEnd), s.R(fa, col::kXEnd)) : pointPresent(s.R(fa, col::kYStart), s.R(fa, col::kXStart));
    if (!farPoint) lengthOnFirst(s) = 0.0;
    acceptLengthOnOne(run, fa, d > 0 ? GapSide::Before : GapSide::After);
    lengthOnFirst(s) = w;
    if (s.status == kNoSolution) continue;
    solved = fa;
  }
  return solved;
}

// F fixed at the length found, its neighbour handed the fixed point, and the
// chain run on to K.
void fixAtConnection(Context& run, int f, int fp, int kp, int k, int d) {
  Storage& s = run.alignment;
  const double w = lengthOnFirst(s);
  if (d > 0) {
    setSolverLength(s.R(f, col::kLBeg), w);
    s.R(f, col::kDirStart) = s.R(f, col::kOffDirStart);
  } else {
    setSolverLength(s.R(f, col::kLEnd), w);
    if (!pointPresent(s.R(f, col::kYStart), s.R(f, col::kXStart)) && !ownEndPoint(s, f)) {
      s.R(f, col::kYStart) = s.R(f, col::kYEnd);
      s.R(f, col::kXStart) = s.R(f, col::kXEnd);
      s.R(f, col::kYEnd) = 0.0;
      s.R(f, col::kXEnd) = 0.0;
      setSolverLength(s.R(f, col::kLBeg), -w);
      s.R(f, col::kLEnd) = 0.0;
    }
    s.R(f, col::kDirEnd) = s.R(f, col::kOffDirEnd);
  }
  pointAtLength(run, f, LengthCheck::Accept);
  // A clothoid F cut at the connection ends at the radius of the cut point.
  radiusAtConnection(s, f, d > 0);
  storeFixedElement(run, f, fp);
  chainElements(run, fp, kp, d);  // an empty chain (fp - d == kp) only writes its trace line
  if (d < 0) s.M(k) = 1;
}

enum class KFinish { Done, LineBackwards, ArcNotForward };

// K finished from the chain's end through its given point (row 99): a
// clothoid by its ends, a line or circle up to the point.  A K that would run
// backwards is reported with message 12.
KFinish finishThroughPoint(Context& run, int k, int d) {
  Storage& s = run.alignment;
  const double gy = givenPointY(s), gx = givenPointX(s);
  if (isClothoid(s, k)) {
    chainAlone(run, k, d);
    clothoidBetweenEnds(run, k);
    s.R(k, col::kLBeg) = s.R(k, col::kCompLength);
    s.R(k, col::kLEnd) = kMarker011;
  } else {
    s.R(k, d > 0 ? col::kYEnd : col::kYStart) = gy;
    s.R(k, d > 0 ? col::kXEnd : col::kXStart) = gx;
    const double rk = s.R(k, col::kRBeg);
    if (rk == 0.0) {
      const double dy = s.R(k, col::kYEnd) - s.R(k, col::kYStart), dx = s.R(k, col::kXEnd) - s.R(k, col::kXStart);
      setSolverLength(s.R(k, col::kCompLength), std::sqrt(dy * dy + dx * dx));  // a fixed element never has length 0
      const double a = std::atan2(dy, dx);
      if (d > 0) {
        s.R(k, col::kDirEnd) = s.R(k, col::kDirStart);
      } else {
        s.R(k, col::kDirStart) = s.R(k, col::kDirEnd);
      }
      if (std::fabs(angleDiff(s.R(k, col::kDirStart) - a)) >= 1.0) {
        s.R(k, col::kCompLength) = -s.R(k, col::kCompLength);
        messageForElement(run, 12, k, s.R(k, col::kCompLength));
        return KFinish::LineBackwards;
      }
    } else {
      const double py = s.R(k, d > 0 ? col::kYStart : col::kYEnd), px = s.R(k, d > 0 ? col::kXStart : col::kXEnd);
      const double dir = s.R(k, d > 0 ? col::kDirStart : col::kDirEnd);
      s.R(k, col::kCentreY) = rk * std::cos(dir) + py;
      s.R(k, col::kCentreX) = px - rk * std::sin(dir);
      const double phi0 = dir - kHalfPi * sgn(rk);
      const double phi1 = directionTo(s.R(k, col::kCentreY), s.R(k, col::kCentreX), gy, gx);
      const double wk = normalisedAngle(d * (phi1 - phi0) * sgn(rk));
      s.R(k, col::kCompLength) = std::fabs(rk) * wk;
      if (!(wk > 0.0)) {
        messageForElement(run, 12, k, s.R(k, col::kCompLength));
        return KFinish::ArcNotForward;
      }
      if (d > 0) {
        s.R(k, col::kDirEnd) = s.R(k, col::kDirStart) + wk * sgn(rk);
      } else {
        s.R(k, col::kDirStart) = s.R(k, col::kDirEnd) - wk * sgn(rk);
      }
      s.R(k, col::kTangentY) = 0.0;
      s.R(k, col::kTangentX) = 0.0;
      if (!(wk > kPi)) {
        double ty = s.R(k, col::kYStart), tx = s.R(k, col::kXStart);
        intersectTwoLines(run, ty, tx, std::sin(s.R(k, col::kDirStart)), std::cos(s.R(k, col::kDirStart)), s.R(k, col::kYEnd), s.R(k, col::kXEnd), std::sin(s.R(k, col::kDirEnd)),
               std::cos(s.R(k, col::kDirEnd)));
        s.R(k, col::kTangentY) = ty;
        s.R(k, col::kTangentX) = tx;
      }
    }
  }
  s.R(k, col::kOffDirStart) = s.R(k, col::kDirStart);
  s.R(k, col::kOffDirEnd) = s.R(k, col::kDirEnd);
  s.R(k, col::kLengthCopy) = s.R(k, col::kCompLength);
  return KFinish::Done;
}

void oneSidedMethod(Context& run, int a1, int a2, int dIn) {
  Storage& s = run.alignment;
  s.status = 0;
  trace3(run, " ***MET2", a1, a2, dIn);
  const int d = dIn == 1 ? 1 : -1;
  int f = d > 0 ? a1 : a2;
  const int k = d > 0 ? a2 : a1;
  auto noSolution = [&]() {
    s.status = kNoSolution;
    messageForElement(run, 11, k);
  };
  if (f < 1 || f > s.n || k < 1 || k > s.n || (k - f) * d <= 0) return noSolution();

  int c1 = 0, c2 = 0;
  connectionElementBeside(run, f, d, c1, c2);

  givenPointY(s) = s.R(k, col::kYStart);
  givenPointX(s) = s.R(k, col::kXStart);
  givenThird(s) = s.R(k, col::kXEnd);

  const int fp = f + d + ((d > 0 && s.M(f) > 10) ? 1 : 0);
  const int kp = k - d;
  if (!chainOffsetsFromOrigin(run, fp, kp, d)) return noSolution();
  const int solved = connectOnCandidates(run, f, k, d, fp, c1, c2);
  if (solved == 0) return noSolution();
  s.status = 0;
  f = solved;
  fixAtConnection(run, f, fp, kp, k, d);
  switch (finishThroughPoint(run, k, d)) {
    case KFinish::Done: break;
    case KFinish::LineBackwards: return noSolution();
    case KFinish::ArcNotForward: s.status = kNoSolution; return;
  }
}

void oneSidedFromLine(Context& run, int f, int k, int d) {
  Storage& s = run.alignment;
  trace3(run, " ***GRA", f, k, d);
  const JoiningPoint c = oneSidedJoiningPoint(s, f, d);
  const double st = std::sin(c.t1), ct = std::cos(c.t1);
  const double sign = (d > 0 ? 1.0 : -1.0) * std::cos(std::fabs(c.psi));
  const double gy = gY(s), gx = gX(s);
  const double rk = s.R(k, col::kRBeg);
  if (isClothoid(s, k)) {
    placeClothoid(run, k, d, c.qy, c.qx, c.u);
    double l = 0.0, py = 0.0, px = 0.0;
    if (!searchOnClothoidK(run, f, k, d, LocusKind::ParallelToLine, c.t1, 0.0, l, py, px)) return;
    lengthOnFirst(s) = ((gy - py) * st + (gx - px) * ct) * sign;
    return;
  }
  if (rk == 0.0) {
    // K's line through the chain end meets the line through G parallel to F.
    if (std::fabs(std::sin(c.u - c.t1)) < 1e-9) {
      s.status = kNoSolution;
      return;
    }
    double iy = gy, ix = gx;
    intersectTwoLines(run, iy, ix, st, ct, c.qy, c.qx, std::sin(c.u), std::cos(c.u));
    lengthOnFirst(s) = ((gy - iy) * st + (gx - ix) * ct) * sign;
    return;
  }
  // Circle K: its centre runs on the line through Q' parallel to F.
  const double q1y = c.qy + rk * std::cos(c.u), q1x = c.qx - rk * std::sin(c.u);
  intersectLineCircle(run, q1y, q1x, st, ct, rk, gy, gx);
  if (s.status == kNoSolution) return;
  double sigma = d * sgn((gy - c.qy) * ct - (gx - c.qx) * st) * sgn(rk);
  if (signWord(s) != 0.0) sigma *= sgn(signWord(s));
  const int row = sigma >= 0.0 ? 96 : 97;
  const double cy = candidateY(s, row), cx = candidateX(s, row);
  lengthOnFirst(s) = ((cy - q1y) * st + (cx - q1x) * ct) * sign;
}

void oneSidedFromCircle(Context& run, int f, int k, int d) {
  Storage& s = run.alignment;
  trace3(run, " ***KREI", f, k, d);
  const JoiningPoint c = oneSidedJoiningPoint(s, f, d);
  const double zy = s.R(f, col::kCentreY), zx = s.R(f, col::kCentreX);
  const double gy = gY(s), gx = gX(s);
  const double dG = std::hypot(gy - zy, gx - zx);
  const double thetaG = directionTo(zy, zx, gy, gx);
  const double rk = s.R(k, col::kRBeg);
  if (isClothoid(s, k)) {
    placeClothoid(run, k, d, c.qy, c.qx, c.u);
    double l = 0.0, py = 0.0, px = 0.0;
    if (!searchOnClothoidK(run, f, k, d, LocusKind::AboutCentre, c.t1, dG, l, py, px)) return;
    candidateY(s, 96) = py;
    candidateX(s, 96) = px;
    lengthOnFirst(s) = arcOnCircle(s, f, d, directionTo(zy, zx, py, px), thetaG);
    return;
  }
  if (rk == 0.0) {
    const double su = std::sin(c.u), cu = std::cos(c.u);
    intersectLineCircle(run, c.qy, c.qx, su, cu, dG, zy, zx);
    if (s.status == kNoSolution) return;
    const double p96 = d * ((candidateY(s, 96) - c.qy) * su + (candidateX(s, 96) - c.qx) * cu);
    const double p97 = d * ((candidateY(s, 97) - c.qy) * su + (candidateX(s, 97) - c.qx) * cu);
    const int row = lineCandidateRow(p96, p97, signWord(s));
    lengthOnFirst(s) = arcOnCircle(s, f, d, directionTo(zy, zx, candidateY(s, row), candidateX(s, row)), thetaG);
    return;
  }
  // Circle K: its centre runs on the circle of radius r' about F's centre.
  const double q1y = c.qy + rk * std::cos(c.u), q1x = c.qx - rk * std::sin(c.u);
  const double r1 = std::hypot(q1y - zy, q1x - zx);
  intersectCircles(run, r1, zy, zx, rk, gy, gx);
  if (s.status == kNoSolution) return;
  double sigma = d * sgn(rk) * sgn(std::hypot(c.qy - zy, c.qx - zx) - dG);
  if (signWord(s) != 0.0) sigma *= sgn(signWord(s));
  const int row = sigma > 0.0 ? 96 : 97;
  lengthOnFirst(s) = arcOnCircle(s, f, d, directionTo(zy, zx, q1y, q1x), directionTo(zy, zx, candidateY(s, row), candidateX(s, row)));
}

void oneSidedFromClothoid(Context& run, int f, int k, int d) {
  Storage& s = run.alignment;
  trace3(run, " ***KLO", f, k, d);
  // Row 98 stands for a circle about G (intersectChordCircle reads its centre).
  s.R(98, col::kCentreY) = gY(s);
  s.R(98, col::kCentreX) = gX(s);
  // KLIT reads the chain offsets of row 95 when F comes after K.
  if (d < 0) {
    for (int c = 22; c <= 24; ++c) s.R(95, c) = s.R(94, c);
  }
  if (isClothoid(s, k)) {
    fromClothoidToClothoid(run, f, k, d);
  } else {
    fromClothoidToLineOrCircle(run, f, k, d);
  }
}

void perpendicularFootOnClothoid(Context& run, double& z1, double z2, int c) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(listing::Line().t(" ***ABST").f(z1, 15, 5).f(z2, 15, 5).i(c, 8));
  }
  clothoidBetweenEnds(run, c);
  const RowSnapshot saved = placementOf(s, c);
  const double gy = gY(s), gx = gX(s);
  double lPrev = 0.0;
  double lCur = std::fabs(clothoidLengthFromOrigin(s.R(c, col::kParam), s.R(c, col::kRBeg)) - clothoidLengthFromOrigin(s.R(c, col::kParam), s.R(c, col::kREnd)));
  double aPrev = z1, aCur = z2;
  // G's distance from the tangent and position along it at length l.
  auto trial = [&](double l, double& dist, double& along) {
    setSolverLength(s.R(c, col::kLBeg), l);
    pointAtLength(run, c, LengthCheck::Accept);
    const PointAtLength q = placedPoint(s, c);
    const double th = q.dir, py = q.offY, px = q.offX;
    dist = (gy - py) * std::cos(th) - (gx - px) * std::sin(th);
    along = (gy - py) * std::sin(th) + (gx - px) * std::cos(th);
    saved.restore(s);
  };
  int steps = 0;
  for (; steps < 30 && std::fabs(aCur) >= kTolerance; ++steps) {
    run.tick();
    const double den = aPrev - aCur;
    if (den == 0.0) break;  // no progress
    const double lNew = lPrev + (lCur - lPrev) * aPrev / den;
    if (!std::isfinite(lNew) || lNew == lCur) break;
    double a = 0.0;
    trial(lNew, z1, a);
    lPrev = lCur;
    lCur = lNew;
    aPrev = aCur;
    aCur = a;
  }
  if (steps == 0) {
    // G lies abreast of the end already: its distance from the end tangent.
    double a = 0.0;
    trial(lCur, z1, a);
  }
}

}  // namespace liro::alignment::solvers
