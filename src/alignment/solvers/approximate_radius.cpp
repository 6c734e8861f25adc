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
  // Every row a trial may change, from F (and the fixed run it heads, whose
  // last element the connection may cut) through the element after G.
  RowSnapshot saved;
  for (int r = f; r <= std::min(g + 1, s.n); ++r) saved.save(s, r);
  const double py = s.R(k, col::kYStart), px = s.R(k, col::kXStart);
  const bool pointMode = s.R(k, col::kParam) == 0.0;
  const double target = pointMode ? 0.0 : s.R(k, col::kParam);
  const double r0 = s.R(k, col::kRBeg);
  // The chains between the fixed elements and K: their first rows are
  // chained from the origin again in every trial.  The chain before K starts
  // after the whole fixed group F belongs to, however long it is.
  int chainFirst = f + 1;
  if (s.M(f) > 10) {
    while (chainFirst <= s.n && s.M(chainFirst) > 10) ++chainFirst;
  }
  const int chainLast = g - 1;

  // A trial of the gap method at the radius in R(K,2): its value (distance
  // of K's point from the circle, or the arc length), or false.
  const auto runTrial = [&](double& value) {
    s.R(k, col::kREnd) = s.R(k, col::kRBeg);
    gapMethod(run, f, g, k);
    if (s.status == kNoSolution) return false;
    value = pointMode ? std::hypot(py - s.R(k, col::kCentreY), px - s.R(k, col::kCentreX)) -
                            std::fabs(s.R(k, col::kRBeg))
                      : s.R(k, col::kCompLength);
    return true;
  };
  // The next trial starts from the saved table with the new radius.
  const auto setUp = [&](double tried, double next) {
    for (int c : {col::kYStart, col::kXStart, col::kDirStart}) s.R(chainFirst, c) = 0.0;
    for (int c : {col::kYEnd, col::kXEnd, col::kDirEnd}) s.R(chainLast, c) = 0.0;
    saved.restore(s);
    s.R(k, col::kYStart) = py;
    s.R(k, col::kXStart) = px;
    if (k - 1 >= chainFirst) follow(s, k - 1, col::kREnd, tried, r0, next);
    if (k + 1 <= chainLast) follow(s, k + 1, col::kRBeg, tried, r0, next);
    s.R(k, col::kRBeg) = next;
  };

  GapRadiusSeries series(r0, target, pointMode);
  bool havePrev = false;  // the last successful trial before this one
  double prevR = 0.0, prevE = 0.0;
  for (int trial = 0;; ++trial) {
    run.tick();
    if (trial >= kTrialCap || !series.startTrial()) break;
    double value = 0.0;
    const bool ok = runTrial(value);
    const double radius = s.R(k, col::kRBeg);
    TrialStep step;
    if (ok) {
      step = series.succeeded(radius, value, s.R(k, col::kCompLength));
    } else {
      s.status = 0;
      step = series.failed(radius);
    }
    if (step.kind == TrialStep::kConverged) {
      // Within 0.5 mm: a point rounded to 1 mm on a large circle still moves
      // the radius by centimetres.
      polishRadius(run, havePrev, prevR, prevE, radius, value, target, setUp, runTrial);
      s.status = 0;
      reportComputationError(run, 17, s.R(f, col::kElNr), s.R(g, col::kElNr));
      return;
    }
    if (step.kind == TrialStep::kFailed) break;
    if (ok) {
      havePrev = true;
      prevR = radius;
      prevE = value;
    }
    setUp(radius, step.radius);
  }
  reportComputationError(run, 16, s.R(f, col::kElNr));
  s.status = kNoSolution;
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

void approximateRadiusOneSidedMethod(Context& run, int& a1, int a2, int d) {
  auto& s = run.alignment;
  trace3(run, " *** MET6", a1, a2, d);
  s.status = 0;
  s.savedBefore = 0;
  s.savedAfter = 0;
  // D = 0 is taken as backward, as the one-sided method takes it.
  const bool forward = d > 0;
  const int dd = forward ? 1 : -1;
  int f = forward ? a1 : a2;
  const int k = forward ? a2 : a1;
  if (f < 1 || f > s.n || k < 1 || k > s.n || (k - f) * dd <= 0) {
    oneSidedMethod(run, a1, a2, d);  // refuses it with its own message
    return;
  }

  if (s.M(f) >= 10) {
    f = prepareRun(run, f, forward);
    if (forward) a1 = f;
  }

  RowSnapshot savedF;
  savedF.save(s, f);
  const double k5 = s.R(k, col::kYStart), k6 = s.R(k, col::kXStart);
  double k10 = s.R(k, col::kXEnd);

  double target = s.R(f, col::kLBeg) != 0.0 ? s.R(f, col::kLBeg) : s.R(f, col::kLengthCopy) - s.R(f, col::kLEnd);
  if (!forward) target = s.R(f, col::kLengthCopy) - target;
  if (!lengthGiven(s, f)) target = s.R(f, col::kParam);
  if (std::fabs(target) < kMinLength) target = kMinLength;
  if (s.R(f, col::kLBeg) == target) target -= kMinLength;

  // The circle of approximate radius: the last one met from F towards K.
  int c = 0;
  for (int e = f + dd; e >= 1 && e <= s.n; e += dd) {
    run.tick();
    if (isMarker011(s.R(e, col::kREnd))) c = e;
    if (e == k) break;
  }
  if (c == 0) {
    oneSidedMethod(run, a1, a2, d);
    return;
  }
  const double r0 = s.R(c, col::kRBeg);
  s.R(c, col::kREnd) = r0;
  if (c == k) {
    s.R(k, col::kXEnd) = -1.0;
    k10 = -1.0;
  }
  // Neighbours of the circle that may follow its radius: chain elements and
  // the element beyond K, never F or anything behind it.
  const int lo = forward ? f + 1 : k - 1;
  const int hi = forward ? k + 1 : f - 1;

  // Every row a trial may change, from F through K and the element beyond it,
  // put back before the next trial (then the new radius is applied).
  RowSnapshot trialRows;
  for (int e = std::max(1, std::min(f, k) - 1); e <= std::min(s.n, std::max(f, k) + 1); ++e) trialRows.save(s, e);

  // The next trial starts from the saved rows with the new radius.
  const auto setUp = [&](double tried, double next) {
    trialRows.restore(s);
    if (c - 1 >= lo && c - 1 <= hi) follow(s, c - 1, col::kREnd, tried, r0, next);
    if (c + 1 >= lo && c + 1 <= hi) follow(s, c + 1, col::kRBeg, tried, r0, next);
    s.R(c, col::kRBeg) = next;
    s.R(c, col::kREnd) = next;
    savedF.restore(s);
    const int after = f + dd;
    if (forward) {
      s.R(after, col::kYStart) = 0.0;
      s.R(after, col::kXStart) = 0.0;
    } else {
      s.R(after, col::kYEnd) = 0.0;
      s.R(after, col::kXEnd) = 0.0;
    }
    s.R(after, col::kDirStart) = 0.0;
    s.R(after, col::kDirEnd) = 0.0;
    s.R(k, col::kYStart) = k5;
    s.R(k, col::kXStart) = k6;
    s.R(k, col::kXEnd) = k10;
  };

  OneSidedRadiusSeries series(r0, target, dd);
  bool havePrev = false;  // the last successful trial before this one
  double prevR = 0.0, prevE = 0.0;
  for (int trial = 0;; ++trial) {
    run.tick();
    if (trial >= kTrialCap) break;
    oneSidedMethod(run, a1, a2, d);
    const double radius = s.R(c, col::kRBeg);
    const bool ok = s.status != kNoSolution;
    const double length = s.R(f, col::kCompLength);
    TrialStep step;
    if (ok) {
      step = series.succeeded(radius, length);
    } else {
      s.status = 0;
      step = series.failed(radius);
    }
    if (step.kind == TrialStep::kConverged) {
      // Within 0.5 mm of F's length: the radius may still be decimetres off
      // on a long arc.
      const auto trialAgain = [&](double& e) {
        oneSidedMethod(run, a1, a2, d);
        e = s.R(f, col::kCompLength);
        return s.status != kNoSolution;
      };
      polishRadius(run, havePrev, prevR, prevE, radius, length, target, setUp, trialAgain);
      s.status = 0;
      reportComputationError(run, 17, s.R(f, col::kElNr), s.R(k, col::kElNr));
      return;
    }
    if (step.kind == TrialStep::kFailed) break;
    if (ok) {
      havePrev = true;
      prevR = radius;
      prevE = length;
    }
    setUp(radius, step.radius);
  }
  reportComputationError(run, 16, s.R(f, col::kElNr));
  s.status = kNoSolution;
}

}  // namespace liro::alignment::solvers
