// Circles of approximate radius: repeated runs of the gap method (approximateRadiusGapMethod) and
// the one-sided method (approximateRadiusOneSidedMethod) with trial radii, until the circle passes
// through its own point, has its given arc length (approximateRadiusGapMethod), or the fixed
// element gets its own length (approximateRadiusOneSidedMethod).
//
// Radii and lengths in metres.  Success: reportComputationError 17 (notice).  Failure:
// reportComputationError 16 and the status word kNoSolution.  Every series is bounded (25
// trials per series and 3 restarts for approximateRadiusGapMethod, 35 trials and the radius
// alternation up to 1.3 r0 for approximateRadiusOneSidedMethod); a zero secant denominator ends the
// series as a failure.
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment::solvers {

// MET5 (methods 5 and 6): F and G the fixed elements, K the circle of
// approximate radius between them; column 4 of K is 0 (aim at K's own point,
// columns 5 and 6) or the arc length to reach.
void approximateRadiusGapMethod(Context& run, int f, int g, int k);

// MET6 (method 7): arguments as oneSidedMethod.  For a table-10 run it may replace the
// caller's a1 by the run's last element.  Without an element of approximate
// radius between F and K it runs oneSidedMethod once and returns its status.
void approximateRadiusOneSidedMethod(Context& run, int& a1, int a2, int d);

// --- The trial-radius sequences, exposed for testing --------------------

// What to do after a trial.
struct TrialStep {
  enum Kind { kTry, kConverged, kFailed } kind = kTry;
  double radius = 0.0;  // the next radius to try (kTry)
};

// approximateRadiusGapMethod's sequence.  The caller starts each trial with startTrial() (false:
// the trials are used up) and reports the trial's outcome.
class GapRadiusSeries {
 public:
  // target: 0 in point mode, the arc length in length mode.
  GapRadiusSeries(double r0, double target, bool pointMode) : r0_(r0), target_(target), pointMode_(pointMode) {}

  bool startTrial();
  // The gap method found the circle: its radius, its value (distance of the
  // point from the circle, or the arc length) and its arc length.
  TrialStep succeeded(double radius, double value, double arcLength);
  // The gap method found nothing at this radius.
  TrialStep failed(double radius);

 private:
  TrialStep firstStep(double radius, double value, double arcLength);

  double r0_;
  double target_;
  bool pointMode_;
  int n_ = 0;          // trials of the current series
  int successes_ = 0;
  int restarts_ = 0;   // restarts since the last good step
  double rPrev_ = 0.0;
  double ePrev_ = 0.0;
};

// approximateRadiusOneSidedMethod's sequence; direction d of the one-sided method.
class OneSidedRadiusSeries {
 public:
  OneSidedRadiusSeries(double r0, double target, int d) : r0_(r0), target_(target), d_(d) {}

  // The one-sided method fixed F with this length at this radius.
  TrialStep succeeded(double radius, double length);
  // It failed at this radius.
  TrialStep failed(double radius);

  double previousRadius() const { return rPrev_; }
  double previousLength() const { return ePrev_; }

 private:
  bool countTrial();  // false when more than 35

  double r0_;
  double target_;
  int d_;
  int n_ = 0;
  int sigma_ = 1;
  double rPrev_ = 0.0;
  double ePrev_ = 0.0;
};

}  // namespace liro::alignment::solvers
