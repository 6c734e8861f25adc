// Clothoid to clothoid: two sampled loci of K's centre crossed chord against
// chord, or, for a straight K, one sampled clothoid against the turn of the
// other.
#include "alignment/solvers/clothoid_clothoid.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "alignment/elements.hpp"
#include "alignment/geometry.hpp"
#include "alignment/messages.hpp"
#include "alignment/solvers/clothoid_connection.hpp"
#include "alignment/solvers/common.hpp"
#include "alignment/solvers/gap_method.hpp"
#include "listing/listing.hpp"

namespace liro::alignment::solvers {

namespace {

using locus::Pose;

// Table rows: C1's samples at base 94 (L, Y, X, direction in rows 94..97),
// C2's at base 97 (L, Y, X in rows 97..99; row 100 is the scan's scratch).
constexpr int kBase1 = 94;
constexpr int kBase2 = 97;
constexpr double kCollapsed = 9.999999747e-05;  // C1's interval, straight K

// Fixes clothoid c at the length in column 7 (c2: column 11) and returns the
// point r to the right of its chain end towards K, with the direction there.
Pose fixAndFollow(Context& run, int c, int chainRow, double r) {
  auto& s = run.alignment;
  pointAtLength(run, c, LengthCheck::Accept);
  return locus::shiftRight(locus::chainEnd(s, placedPoint(s, c), chainRow), r);
}

void fail25(Context& run, int c1, int np1) {
  auto& s = run.alignment;
  s.status = kNoSolution;
  reportComputationError(run, 25, s.R(c1, col::kElNr), s.R(kBase1, np1), s.R(100, np1));
}

// Straight K, one pass after C1 has been sampled: true when done (solved, or
// failed with status 1000), else the next interval of C1 is in `next`.
bool straightPass(Context& run, int c1, int c2, int np1, const RowSnapshot& save2, TrialInterval& next) {
  auto& s = run.alignment;
  const double a1 = s.R(c1, col::kParam), a2 = s.R(c2, col::kParam);
  const double turnSign = locus::turnSign(s, c2);
  const double tauA = std::pow(locus::originLength(a2, s.R(c2, col::kRBeg)) / a2, 2) / 2.0;
  const double tauE = std::pow(locus::originLength(a2, s.R(c2, col::kREnd)) / a2, 2) / 2.0;
  const double lEnd = locus::originLength(a2, s.R(c2, col::kREnd));
  const double tauLo = std::fmin(tauA, tauE), tauHi = std::fmax(tauA, tauE);
  int b1 = 0, b2 = 0, usable = 0;
  std::array<bool, kCols + 1> isUsable{};

  for (int i = 1; i <= np1; i += 2) {
    s.R(100, i) = 0.0;
    const double x = normalisedAngle((s.R(97, i) - chainTurn(s, kChainSecondRow) - s.R(c2, col::kOffDirEnd)) * turnSign);
    if (x >= 0.0) {  // C2 would have to turn the wrong way
      if ((usable == 0 && b2 == 0) || b1 == 0) b1 = i;
      continue;
    }
    const double tau = tauE + std::fabs(x) * sgn(tauA - tauE);
    if (!(tau > tauLo && tau < tauHi)) {  // beyond C2's radius range
      if ((usable == 0 && b1 == 0) || b2 == 0) b2 = i;
      continue;
    }
    if (std::fabs(sampleLength(s, kBase1, 1) - sampleLength(s, kBase1, 3)) < kCollapsed) {
      fail25(run, c1, np1);
      return true;
    }
    s.R(c2, col::kLEnd) = std::fabs(lEnd - a2 * std::sqrt(2.0 * tau));
    s.R(c2, col::kLBeg) = 0.0;  // the length is the one from the end
    const Pose p2 = fixAndFollow(run, c2, 95, 0.0);
    lengthOnSecond(s) = s.R(c2, col::kLEnd);
    save2.restore(s);
    const double f = locus::distanceFromLine(p2, s.R(95, i), s.R(96, i));
    s.R(100, i) = f;
    if (std::fabs(f) < locus::kTolerance) {
      setSolverLength(lengthOnFirst(s), std::fabs(s.R(kBase1, i) - locus::originLength(a1, s.R(c1, col::kRBeg))));
      return true;
    }
    ++usable;
    isUsable[static_cast<std::size_t>(i)] = true;
  }

  const auto l1 = [&](int j) { return s.R(kBase1, j); };
  const bool bothSeen = b1 != 0 && b2 != 0;
  if (usable == 0 || usable == 1) {
    if (bothSeen) {
      next = {l1(b2), l1(b1)};
      return false;
    }
    if (usable == 0 || (b1 == 0 && b2 == 0)) {
      fail25(run, c1, np1);
      return true;
    }
    int last = 0;
    for (int i = 1; i <= np1; i += 2)
      if (isUsable[static_cast<std::size_t>(i)]) last = i;
    next = {l1(last), l1(b1 != 0 ? b1 : b2)};
    return false;
  }

  // Two or more usable samples: a change of sign of the residual.
  int lastChange = 0, previousChange = 0;
  for (int j = 3; j <= np1; j += 2) {
    if (s.R(100, j - 2) * s.R(100, j) < 0.0) {
      previousChange = lastChange;
      lastChange = j;
    }
  }
  if (lastChange != 0) {
    int j = lastChange;
    if (previousChange != 0) {
      j = previousChange;
      nearerInterval(run, j, lastChange);
    }
    next = {l1(j), l1(j - 2)};
    return false;
  }
  if (usable == (np1 + 1) / 2) {
    fail25(run, c1, np1);
    return true;
  }
  // No change of sign: move towards the boundary on the side where the
  // residual falls.
  for (int j = 3; j <= np1; j += 2) {
    if (!isUsable[static_cast<std::size_t>(j - 2)] || !isUsable[static_cast<std::size_t>(j)]) continue;
    if (std::fabs(s.R(100, j)) > std::fabs(s.R(100, j - 2))) {
      // The boundary must lie at or below j-2; of two, the nearer.
      int b = 0;
      for (int cand : {b1, b2})
        if (cand != 0 && cand <= j - 2 && cand > b) b = cand;
      if (b == 0) break;
      next = {l1(j - 2), l1(b)};
      return false;
    }
    int last = j;
    while (last + 2 <= np1 && isUsable[static_cast<std::size_t>(last + 2)]) last += 2;
    int b = 0;
    for (int cand : {b1, b2})
      if (cand != 0 && cand > last && (b == 0 || cand < b)) b = cand;
    if (b == 0) break;
    next = {l1(last), l1(b)};
    return false;
  }
  fail25(run, c1, np1);
  return true;
}

}  // namespace

void connectClothoidClothoid(Context& run, int e1, int e2, int k) {
  auto& s = run.alignment;
  trace3(run, " ***KLKL", e1, e2, k);
  s.status = 0;
  const int c1 = e1, c2 = e2;
  const double a1 = s.R(c1, col::kParam), a2 = s.R(c2, col::kParam);
  if (a1 == 0.0 || a2 == 0.0) {
    s.status = kNoSolution;
    return;
  }
  s.R(c1, col::kDirStart) = s.R(c1, col::kOffDirStart);
  s.R(c2, col::kDirEnd) = s.R(c2, col::kOffDirEnd);
  const RowSnapshot save1 = placementOf(s, c1), save2 = placementOf(s, c2);
  const double r = s.R(k, col::kRBeg);
  const bool straight = r == 0.0;
  const double gy = givenPointY(s), gx = givenPointX(s);
  if (straight)
    for (int j = 1; j <= 2 * 10 + 1; j += 2) s.R(100, j) = 0.0;

  TrialInterval iv1, iv2;
  bool pfeil = true;
  for (int pass = 1;; ++pass) {
    if (pass > locus::kMaxPasses) {  // the gap method reports the combination
      s.status = kNoSolution;
      return;
    }
    run.tick();
    const int first = pass == 1 ? 1 : 0;
    // R(97,2) is also C2's first bulge: keep it across the hand-over of the
    // intervals.
    const double bulge2 = sampleBulge(s, kBase2, 2);
    if (pass > 1) {
      trialLow(s) = iv1.lo;
      trialHigh(s) = iv1.hi;
    }
    int np1 = kBase1;
    sampleClothoidLocus(run, c1, k, np1, first == 1 ? SampleInterval::FromRadii : SampleInterval::FromTrial);
    if (s.status == kNoSolution) return;

    if (straight) {
      if (straightPass(run, c1, c2, np1, save2, iv1)) return;
      continue;
    }

    if (pass > 1) {
      trialLow(s) = iv2.lo;
      trialHigh(s) = iv2.hi;
    }
    int np2 = kBase2;
    sampleClothoidLocus(run, c2, k, np2, first == 1 ? SampleInterval::FromRadii : SampleInterval::FromTrial);
    if (s.status == kNoSolution) return;
    if (pass > 1) sampleBulge(s, kBase2, 2) = bulge2;
    if (pfeil) {
      estimateBulges(run, kBase1, np1, c1, HiddenCrossing::Skip);
      estimateBulges(run, kBase2, np2, c2, HiddenCrossing::Skip);
      pfeil = false;
    }

    // C1's chords against C2's samples and chords.
    int crossings = 0, jb = 0, kb = 0, jn = 0, kn = 0, je = 0, ke = 0;
    double eBest = 0.0, l1Star = 0.0, s2 = 0.0;
    for (int j = 3; j <= np1; j += 2) {
      const double p0y = s.R(95, j - 2), p0x = s.R(96, j - 2);
      const double c = std::hypot(s.R(95, j) - p0y, s.R(96, j) - p0x);
      const double uy = c == 0.0 ? 0.0 : (s.R(95, j) - p0y) / c;
      const double ux = c == 0.0 ? 0.0 : (s.R(96, j) - p0x) / c;
      for (int kk = 1; kk <= np2; kk += 2) {
        const double y2 = s.R(98, kk), x2 = s.R(99, kk);
        const double dk = c == 0.0 ? std::hypot(y2 - p0y, x2 - p0x) : (y2 - p0y) * ux - (x2 - p0x) * uy;
        s.R(100, kk) = dk;
        if (kk == 1 || c == 0.0) continue;
        const double dp = s.R(100, kk - 2);
        double m = 0.0, mp = 0.0;
        if (dp * dk <= 0.0) {
          const double ap = (s.R(98, kk - 2) - p0y) * uy + (s.R(99, kk - 2) - p0x) * ux;
          const double a = (y2 - p0y) * uy + (x2 - p0x) * ux;
          double aStar = 0.0;
          if (dp == dk)  // both on the chord's line: the crossing is at a sample
            aStar = (ap >= 0.0 && ap <= c) ? ap : a;
          else
            aStar = ap + (a - ap) * dp / (dp - dk);
          if (aStar >= 0.0 && aStar <= c) {
            ++crossings;
            const double zy = p0y + aStar * uy, zx = p0x + aStar * ux;
            const double e = std::fabs(std::hypot(zy - gy, zx - gx) - std::fabs(r));
            if (crossings == 1 || e <= eBest) {
              eBest = e;
              jb = j;
              kb = kk;
              l1Star = s.R(kBase1, j - 2) + (s.R(kBase1, j) - s.R(kBase1, j - 2)) * aStar / c;
              s2 = std::hypot(zy - s.R(98, kk - 2), zx - s.R(99, kk - 2));
            }
            continue;
          }
          if (a == ap) {
            m = mp = std::numeric_limits<double>::infinity();
          } else {
            const double g = (dp - dk) / (a - ap);
            m = std::fabs((c - aStar) * g);
            mp = std::fabs(aStar * g);
          }
        } else {
          m = std::fabs(dp);
          mp = std::fabs(dk);
        }
        const double reach = s.R(kBase1, j - 1) + s.R(kBase2, kk - 1);
        if (m <= reach && mp <= reach) {
          jn = j;
          kn = kk;
          if (pass == 1 && (j == 3 || j == np1 || kk == 3 || kk == np2)) {
            je = jn;
            ke = kn;
          }
        }
      }
    }

    double f1 = 1.0, f2 = 1.0;
    bool refine = false;
    if (crossings == 0 && jn == 0) {
      s.status = kNoSolution;
      reportComputationError(run, 22, s.R(c1, col::kElNr), s.R(kBase1, np1 - 2), s.R(kBase1, np1));
      reportComputationError(run, 23, s.R(c2, col::kElNr), sampleResidual(s, 1), sampleResidual(s, np2));
      return;
    }
    if (crossings == 0) {
      jb = jn;
      kb = kn;
      pfeil = true;
      refine = true;
    } else if (crossings == 1 && je != 0) {
      double py = 0.0, px = 0.0;
      if (je == 3 || je == np1) {
        const int i = je == 3 ? 1 : np1;
        py = s.R(95, i);
        px = s.R(96, i);
      } else {
        const int i = ke == 3 ? 1 : np2;
        py = s.R(98, i);
        px = s.R(99, i);
      }
      if (std::fabs(std::hypot(py - gy, px - gx) - std::fabs(r)) <= eBest) {
        jb = je;
        kb = ke;
        refine = true;
      }
    }

    if (!refine) {
      // Fix both clothoids at the crossing and compare K's two centres.
      setSolverLength(s.R(c1, col::kLBeg),
                      std::fabs(l1Star - locus::originLength(a1, s.R(c1, col::kRBeg))));
      const Pose m1 = fixAndFollow(run, c1, 94, r);
      lengthOnFirst(s) = s.R(c1, col::kLBeg);
      save1.restore(s);

      const double chord2 = std::hypot(s.R(98, kb) - s.R(98, kb - 2), s.R(99, kb) - s.R(99, kb - 2));
      double l2Star = s.R(kBase2, kb - 2);
      if (chord2 != 0.0) l2Star += (s.R(kBase2, kb) - s.R(kBase2, kb - 2)) * s2 / chord2;
      s.R(c2, col::kLEnd) = std::fabs(l2Star - locus::originLength(a2, s.R(c2, col::kREnd)));
      s.R(c2, col::kLBeg) = 0.0;  // the length is the one from the end
      const Pose m2 = fixAndFollow(run, c2, 95, r);
      lengthOnSecond(s) = s.R(c2, col::kLEnd);
      save2.restore(s);

      if (std::hypot(m1.p.y - m2.p.y, m1.p.x - m2.p.x) < locus::kTolerance) return;
      // A clothoid whose chord is shorter by a factor of 2 or more keeps the
      // whole neighbouring intervals.
      const double e1Extent = std::fabs(s.R(kBase1, jb - 2) - s.R(kBase1, jb));
      const double e2Extent = std::fabs(s.R(kBase2, kb - 2) - s.R(kBase2, kb));
      f1 = 2.0 * e1Extent > e2Extent ? 3.0 : 1.0;
      f2 = e1Extent < 2.0 * e2Extent ? 3.0 : 1.0;
    }
    iv1 = intervalAround(s, kBase1, jb, np1, f1);
    iv2 = intervalAround(s, kBase2, kb, np2, f2);
  }
}

}  // namespace liro::alignment::solvers
