// Approximate-radius iterations around the gap method and the one-sided method.
#include "alignment/solvers/approximate_radius.hpp"

#include <algorithm>
#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/messages.hpp"
#include "alignment/solvers/clothoid_parameter.hpp"
#include "alignment/solvers/common.hpp"
#include "alignment/solvers/gap_method.hpp"
#include "alignment/solvers/one_sided.hpp"
#include "listing/listing.hpp"

namespace liro::alignment::solvers {

namespace {

using listing::Line;

constexpr double kConverged = 0.0005000000237;  // single-precision 0.0005
constexpr double kMinLength = 9.999999747378752e-05;  // single-precision 0.0001
constexpr int kMaxGapTrials = 25;
constexpr int kMaxRestarts = 3;
constexpr int kMaxOneSidedTrials = 35;
// Belt and braces over both series, which are bounded by their own rules.
constexpr int kTrialCap = 400;
// Both series past their own convergence: trials while they get closer, and how close.
constexpr int kPolishTrials = 8;
constexpr double kPolished = 1e-7;

TrialStep tryRadius(double r) { return {TrialStep::kTry, r}; }
TrialStep converged() { return {TrialStep::kConverged, 0.0}; }
TrialStep failedSeries() { return {TrialStep::kFailed, 0.0}; }

// A clothoid next to the circle takes the new radius at the end that meets
// the circle when that end followed the circle so far.
void follow(Storage& s, int e, int column, double tried, double r0, double r) {
  if (!isClothoid(s, e)) return;
  const double v = s.R(e, column);
  if (v == tried || v == r0) s.R(e, column) = r;
}

// Past convergence a plain secant on the radius goes on while each trial gets
// closer to the target (at most kPolishTrials, down to kPolished), from the
// last two successful trials (prevR, prevE) and (radius, value); the table is
// left at the closest trial.  setUp(tried, next) prepares the trial at `next`,
// trial(value) runs it and says whether it succeeded.
template <class SetUp, class Trial>
void polishRadius(Context& run, bool havePrev, double prevR, double prevE, double radius, double value,
                  double target, const SetUp& setUp, const Trial& trial) {
  double bestR = radius, bestMiss = std::fabs(target - value), r1 = prevR, e1 = prevE, r2 = radius, e2 = value;
  double current = radius;
  bool currentOk = true;
  for (int i = 0; havePrev && i < kPolishTrials && bestMiss > kPolished; ++i) {
    run.tick();
    const double den = e2 - e1;
    if (den == 0.0) break;
    const double next = r2 + (target - e2) * (r2 - r1) / den;
    if (!std::isfinite(next) || next == r2) break;
    setUp(current, next);
    current = next;
    double e = 0.0;
    currentOk = trial(e);
    if (!currentOk || !(std::fabs(target - e) < bestMiss)) break;
    bestMiss = std::fabs(target - e);
    bestR = next;
    r1 = r2;
    e1 = e2;
    r2 = next;
    e2 = e;
  }
  if (current != bestR || !currentOk) {
    setUp(current, bestR);
    double e = 0.0;
    trial(e);
  }
}

// The trial loop both series share: beginTrial() says whether the series
// allows another trial, trial(value) runs one at the radius in the table,
// triedRadius() reads that radius back, nextStep(ok, radius, value) asks the
// series for the next radius and setUp(tried, next) prepares it.  On
// convergence the radius is polished; returns whether the series converged.
template <class Begin, class Trial, class Radius, class Next, class SetUp>
bool seekRadius(Context& run, double target, const Begin& beginTrial, const Trial& trial,
                const Radius& triedRadius, const Next& nextStep, const SetUp& setUp) {
  auto& s = run.alignment;
  bool havePrev = false;  // the last successful trial before this one
  double prevR = 0.0, prevE = 0.0;
  for (int attempt = 0;; ++attempt) {
    run.tick();
    if (attempt >= kTrialCap || !beginTrial()) return false;
    double value = 0.0;
    const bool ok = trial(value);
    const double radius = triedRadius();
    if (!ok) s.status = 0;
    const TrialStep step = nextStep(ok, radius, value);
    if (step.kind == TrialStep::kConverged) {
      polishRadius(run, havePrev, prevR, prevE, radius, value, target, setUp, trial);
      return true;
    }
    if (step.kind == TrialStep::kFailed) return false;
    if (ok) {
      havePrev = true;
      prevR = radius;
      prevE = value;
    }
    setUp(radius, step.radius);
  }
}

// Message 17 (the radius found) after a converged series, else message 16
// and no solution.
void reportRadiusSeries(Context& run, bool found, int f, int other) {
  auto& s = run.alignment;
  if (found) {
    s.status = 0;
    reportComputationError(run, 17, s.R(f, col::kElNr), s.R(other, col::kElNr));
    return;
  }
  reportComputationError(run, 16, s.R(f, col::kElNr));
  s.status = kNoSolution;
}

}  // namespace

// --- GapRadiusSeries -------------------------------------------------------------

bool GapRadiusSeries::startTrial() {
  ++n_;
  return n_ <= kMaxGapTrials;
}

TrialStep GapRadiusSeries::firstStep(double radius, double value, double arcLength) {
  double sigma = 1.0;
  if (pointMode_ && radius != 0.0 && std::fabs(arcLength / radius) >= kPi) sigma = -1.0;
  rPrev_ = radius;
  ePrev_ = value;
  restarts_ = 0;
  return tryRadius(ePrev_ >= target_ ? rPrev_ - sigma * radius / 20.0 : rPrev_ + sigma * radius / 20.0);
}

TrialStep GapRadiusSeries::succeeded(double radius, double value, double arcLength) {
  ++successes_;
  if (restarts_ != 0) {
    // The first success after a restart opens a new series; it may already
    // be good enough.
    if (std::fabs(target_ - value) < kConverged) return converged();
    return firstStep(radius, value, arcLength);
  }
  if (n_ == 1) return firstStep(radius, value, arcLength);
  if (std::fabs(target_ - value) < kConverged) return converged();
  if (std::fabs(target_ - ePrev_) < std::fabs(target_ - value) && successes_ > 3) return failedSeries();
  const double den = ePrev_ - value;
  if (den == 0.0) return failedSeries();
  const double r = rPrev_ + (target_ - ePrev_) * (rPrev_ - radius) / den;
  if (!std::isfinite(r)) return failedSeries();
  ePrev_ = value;
  rPrev_ = radius;
  return tryRadius(r);
}

TrialStep GapRadiusSeries::failed(double radius) {
  if (n_ == 1) {
    if (restarts_ >= kMaxRestarts) return failedSeries();
    ++restarts_;
    rPrev_ = r0_;
    return tryRadius(r0_ - restarts_ * r0_ / 10.0);
  }
  if (restarts_ == 0) return tryRadius((radius + rPrev_) / 2.0);
  n_ = 0;
  rPrev_ = r0_;
  return tryRadius(r0_ + restarts_ * r0_ / 10.0);
}

// --- OneSidedRadiusSeries --------------------------------------------------------

bool OneSidedRadiusSeries::countTrial() {
  ++n_;
  return n_ <= kMaxOneSidedTrials;
}

TrialStep OneSidedRadiusSeries::succeeded(double radius, double length) {
  if (!countTrial()) return failedSeries();
  const double delta = target_ - length;
  if (std::fabs(delta) < kConverged) return converged();
  double r = 0.0;
  if (n_ == 1) {
    r = (d_ * delta > 0.0) ? radius - radius / 20.0 : radius + radius / 20.0;
  } else {
    const double den = ePrev_ - length;
    if (den == 0.0) return failedSeries();
    r = rPrev_ + (target_ - ePrev_) * (rPrev_ - radius) / den;
    if (!std::isfinite(r)) return failedSeries();
  }
  rPrev_ = radius;
  ePrev_ = length;
  return tryRadius(r);
}

TrialStep OneSidedRadiusSeries::failed(double radius) {
  if (!countTrial()) return failedSeries();
  if (n_ == 1) {
    n_ = 0;
    const double r = r0_ + sigma_ * r0_ / 10.0;
    sigma_ = -sigma_;
    if (sigma_ > 0) ++sigma_;
    if (sigma_ > 3) return failedSeries();
    return tryRadius(r);
  }
  // Halfway back to the last good radius; the failed trial is forgotten.
  return tryRadius((radius + rPrev_) / 2.0);
}

// --- approximateRadiusGapMethod --------------------------------------------------------------------

namespace {

// The first row of the chain before K: after the whole fixed group F
// belongs to, however long it is.
int chainStartAfterFixedGroup(const Storage& s, int f) {
  int chainFirst = f + 1;
  if (s.M(f) > 10) {
    while (chainFirst <= s.n && s.M(chainFirst) > 10) ++chainFirst;
  }
  return chainFirst;
}

// What every trial of the gap method's radius series starts from: the rows a
// trial may change, K's given point and the radius given first.
struct GapTrials {
  RowSnapshot saved;
  double py = 0.0, px = 0.0;
  bool pointMode = false;  // K passes through a point (else its arc length is given)
  double target = 0.0;
  double r0 = 0.0;
  // The chains between the fixed elements and K: their first rows are
  // chained from the origin again in every trial.
  int chainFirst = 0, chainLast = 0;
};

GapTrials prepareGapTrials(const Storage& s, int f, int g, int k) {
  GapTrials t;
  // Every row a trial may change, from F (and the fixed run it heads, whose
  // last element the connection may cut) through the element after G.
  for (int r = f; r <= std::min(g + 1, s.n); ++r) t.saved.save(s, r);
  t.py = s.R(k, col::kYStart);
  t.px = s.R(k, col::kXStart);
  t.pointMode = s.R(k, col::kParam) == 0.0;
  t.target = t.pointMode ? 0.0 : s.R(k, col::kParam);
  t.r0 = s.R(k, col::kRBeg);
  t.chainFirst = chainStartAfterFixedGroup(s, f);
  t.chainLast = g - 1;
  return t;
}

// A trial of the gap method at the radius in R(K,2): its value (distance
// of K's point from the circle, or the arc length), or false.
bool gapRadiusTrial(Context& run, const GapTrials& t, int f, int g, int k, double& value) {
  auto& s = run.alignment;
  s.R(k, col::kREnd) = s.R(k, col::kRBeg);
  gapMethod(run, f, g, k);
  if (s.status == kNoSolution) return false;
  value = t.pointMode ? std::hypot(t.py - s.R(k, col::kCentreY), t.px - s.R(k, col::kCentreX)) -
                            std::fabs(s.R(k, col::kRBeg))
                      : s.R(k, col::kCompLength);
  return true;
}

// The next trial starts from the saved table with the new radius.
void setUpGapTrial(Storage& s, const GapTrials& t, int k, double tried, double next) {
  for (int c : {col::kYStart, col::kXStart, col::kDirStart}) s.R(t.chainFirst, c) = 0.0;
  for (int c : {col::kYEnd, col::kXEnd, col::kDirEnd}) s.R(t.chainLast, c) = 0.0;
  t.saved.restore(s);
  s.R(k, col::kYStart) = t.py;
  s.R(k, col::kXStart) = t.px;
  if (k - 1 >= t.chainFirst) follow(s, k - 1, col::kREnd, tried, t.r0, next);
  if (k + 1 <= t.chainLast) follow(s, k + 1, col::kRBeg, tried, t.r0, next);
  s.R(k, col::kRBeg) = next;
}

}  // namespace

void approximateRadiusGapMethod(Context& run, int f, int g, int k) {
  auto& s = run.alignment;
  trace3(run, " *** MET5", f, g, k);
  s.status = 0;
  s.savedBefore = 0;
  s.savedAfter = 0;

  if (f < 1 || g > s.n || !(f < k && k < g)) {
    reportComputationError(run, 16, s.R(f, col::kElNr));
    s.status = kNoSolution;
    return;
  }
  const GapTrials t = prepareGapTrials(s, f, g, k);
  GapRadiusSeries series(t.r0, t.target, t.pointMode);
  // Within 0.5 mm the series is polished further: a point rounded to 1 mm on
  // a large circle still moves the radius by centimetres.
  const bool found = seekRadius(
      run, t.target, [&] { return series.startTrial(); },
      [&](double& value) { return gapRadiusTrial(run, t, f, g, k, value); },
      [&] { return s.R(k, col::kRBeg); },
      [&](bool ok, double radius, double value) {
        return ok ? series.succeeded(radius, value, s.R(k, col::kCompLength)) : series.failed(radius);
      },
      [&](double tried, double next) { setUpGapTrial(s, t, k, tried, next); });
  reportRadiusSeries(run, found, f, g);
}

// --- approximateRadiusOneSidedMethod --------------------------------------------------------------------

namespace {

// A row copied whole (24 columns).
void copyRow(Storage& s, int to, int from) {
  if (to == from) return;
  for (int c = 1; c <= kCols; ++c) s.R(to, c) = s.R(from, c);
}

// The fixed element heads a run of table-10 elements: the element on which
// the given length ends takes the run's place next to the gap.  Returns the
// new F.
int prepareRun(Context& run, int f, bool forward) {
  auto& s = run.alignment;
  if (forward) {
    const int c = runEnd(run, f);
    s.M(c) -= 10;
    if (isMarker011(s.R(c, col::kLEnd))) {
      const RunCut cut = cutRun(run, f, c, 1, s.R(c, col::kLBeg));
      const int j = cut.element;
      for (int e = f; e < j; ++e) s.R(e, col::kCompLength) = s.R(e, col::kLengthCopy);
      s.R(j, col::kLBeg) = cut.length;
      for (int e = j; e < c; ++e) {
        s.M(e) = 100;
        s.R(e, col::kCompLength) = s.R(e, col::kLengthCopy);
      }
      copyRow(s, c, j);
      if (cut.beyond) reportComputationError(run, 1, s.R(c, col::kElNr), cut.length, s.R(c, col::kLengthCopy));
    }
    return c;
  }
  s.M(f) -= 10;
  if (isMarker011(s.R(f, col::kLEnd))) {
    const int last = runEnd(run, f);
    const RunCut cut = cutRun(run, f, last, -1, s.R(f, col::kLBeg));
    const int j = cut.element;
    for (int e = last; e > j; --e) s.R(e, col::kCompLength) = s.R(e, col::kLengthCopy);
    s.R(j, col::kLEnd) = cut.length;
    s.R(j, col::kLBeg) = 0.0;
    for (int e = j; e > f; --e) {
      s.R(e, col::kCompLength) = s.R(e, col::kLengthCopy);
      s.M(e) = 100;
    }
    copyRow(s, f, j);
    if (cut.beyond) reportComputationError(run, 1, s.R(f, col::kElNr), cut.length, s.R(f, col::kLengthCopy));
  }
  return f;
}

}  // namespace

namespace {

// The length F must come out with: the given length from the connection's
// side (or F's parameter when no length is given), never quite zero and
// never the given start length itself.
double oneSidedTargetLength(const Storage& s, int f, bool forward) {
  double target = s.R(f, col::kLBeg) != 0.0 ? s.R(f, col::kLBeg) : s.R(f, col::kLengthCopy) - s.R(f, col::kLEnd);
  if (!forward) target = s.R(f, col::kLengthCopy) - target;
  if (!lengthGiven(s, f)) target = s.R(f, col::kParam);
  if (std::fabs(target) < kMinLength) target = kMinLength;
  if (s.R(f, col::kLBeg) == target) target -= kMinLength;
  return target;
}

// The circle of approximate radius: the last one met from F towards K, or 0.
int approximateCircleTowards(Context& run, int f, int k, int dd) {
  auto& s = run.alignment;
  int c = 0;
  for (int e = f + dd; e >= 1 && e <= s.n; e += dd) {
    run.tick();
    if (isMarker011(s.R(e, col::kREnd))) c = e;
    if (e == k) break;
  }
  return c;
}

// What every trial of the one-sided method's radius series starts from.
struct OneSidedTrials {
  RowSnapshot savedF;
  // Every row a trial may change, from F through K and the element beyond it,
  // put back before the next trial (then the new radius is applied).
  RowSnapshot trialRows;
  double k5 = 0.0, k6 = 0.0, k10 = 0.0;  // K's columns 5, 6 and 10 as given
  int f = 0, k = 0, c = 0, dd = 1;
  bool forward = true;
  double r0 = 0.0;
  // Neighbours of the circle that may follow its radius: chain elements and
  // the element beyond K, never F or anything behind it.
  int lo = 0, hi = 0;
};

// The next trial starts from the saved rows with the new radius.
void setUpOneSidedTrial(Storage& s, const OneSidedTrials& t, double tried, double next) {
  const int c = t.c;
  t.trialRows.restore(s);
  if (c - 1 >= t.lo && c - 1 <= t.hi) follow(s, c - 1, col::kREnd, tried, t.r0, next);
  if (c + 1 >= t.lo && c + 1 <= t.hi) follow(s, c + 1, col::kRBeg, tried, t.r0, next);
  s.R(c, col::kRBeg) = next;
  s.R(c, col::kREnd) = next;
  t.savedF.restore(s);
  const int after = t.f + t.dd;
  if (t.forward) {
    s.R(after, col::kYStart) = 0.0;
    s.R(after, col::kXStart) = 0.0;
  } else {
    s.R(after, col::kYEnd) = 0.0;
    s.R(after, col::kXEnd) = 0.0;
  }
  s.R(after, col::kDirStart) = 0.0;
  s.R(after, col::kDirEnd) = 0.0;
  s.R(t.k, col::kYStart) = t.k5;
  s.R(t.k, col::kXStart) = t.k6;
  s.R(t.k, col::kXEnd) = t.k10;
}

}  // namespace

void approximateRadiusOneSidedMethod(Context& run, int& a1, int a2, int d) {
  auto& s = run.alignment;
  trace3(run, " *** MET6", a1, a2, d);
  s.status = 0;
  s.savedBefore = 0;
  s.savedAfter = 0;
  // D = 0 is taken as backward, as the one-sided method takes it.
  OneSidedTrials t;
  t.forward = d > 0;
  t.dd = t.forward ? 1 : -1;
  t.f = t.forward ? a1 : a2;
  t.k = t.forward ? a2 : a1;
  const int k = t.k, dd = t.dd;
  if (t.f < 1 || t.f > s.n || k < 1 || k > s.n || (k - t.f) * dd <= 0) {
    oneSidedMethod(run, a1, a2, d);  // refuses it with its own message
    return;
  }

  if (s.M(t.f) >= 10) {
    t.f = prepareRun(run, t.f, t.forward);
    if (t.forward) a1 = t.f;
  }
  const int f = t.f;

  t.savedF.save(s, f);
  t.k5 = s.R(k, col::kYStart);
  t.k6 = s.R(k, col::kXStart);
  t.k10 = s.R(k, col::kXEnd);
  const double target = oneSidedTargetLength(s, f, t.forward);

  t.c = approximateCircleTowards(run, f, k, dd);
  if (t.c == 0) {
    oneSidedMethod(run, a1, a2, d);
    return;
  }
  const int c = t.c;
  t.r0 = s.R(c, col::kRBeg);
  s.R(c, col::kREnd) = t.r0;
  if (c == k) {
    s.R(k, col::kXEnd) = -1.0;
    t.k10 = -1.0;
  }
  t.lo = t.forward ? f + 1 : k - 1;
  t.hi = t.forward ? k + 1 : f - 1;
  for (int e = std::max(1, std::min(f, k) - 1); e <= std::min(s.n, std::max(f, k) + 1); ++e) t.trialRows.save(s, e);

  OneSidedRadiusSeries series(t.r0, target, dd);
  // Within 0.5 mm of F's length the series is polished further: the radius
  // may still be decimetres off on a long arc.
  const bool found = seekRadius(
      run, target, [] { return true; },
      [&](double& length) {
        oneSidedMethod(run, a1, a2, d);
        length = s.R(f, col::kCompLength);
        return s.status != kNoSolution;
      },
      [&] { return s.R(c, col::kRBeg); },
      [&](bool ok, double radius, double length) {
        return ok ? series.succeeded(radius, length) : series.failed(radius);
      },
      [&](double tried, double next) { setUpOneSidedTrial(s, t, tried, next); });
  reportRadiusSeries(run, found, f, k);
}

}  // namespace liro::alignment::solvers
