/*
 * Finds the crossing of two offset elements by crossing their tangent lines round after round,
 * then turns the accepted crossing into a row of result values. The loop in run takes both slots
 * through tangentLine, crosses the lines and hands the crossing to followCrossing, which prepares
 * the next round. Working values pass between the methods in the slot table E, and the estimate
 * lives in record i, so both must be filled before the call. A run ends in fail, which sets status
 * to -1, or in accept, which can itself still turn to fail before it writes the row.
 */
#include "intersection/iteration.hpp"

#include <cmath>
#include <numbers>

#include "geometry/plane.hpp"
#include "intersection/element_setup.hpp"
#include "intersection/messages.hpp"

namespace liro::intersection {

namespace {

using listing::Line;

constexpr int kMaxRounds = 10;
// The gap measured in round 2 is compared with this value in m^2, so offset points more than about
// 33.2 m apart at that time end the iteration.
constexpr double kFirstGap = 1100.0;
// Single-precision constants, widened.
constexpr double kGapTolerance = 0.0010000000474974513;   // m^2
constexpr double kStepTolerance = 2.0000000233721948e-07;  // m^2
// Crossing of two lines whose directions' sine is below this: parallel.
constexpr double kParallelSine = 1e-9;
// Largest tangent angle (radians) of a clothoid estimate.
constexpr double kMaxTangentAngle = 1.5;
// Stations within this of an element's end lie on the element.
constexpr double kStationTolerance = 1e-6;
// Slope stored when the cosine of a direction is exactly 0; the crossing works from directions and
// does not read it.
constexpr double kVerticalSlope = 1.0E8;

double withSign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }
double sq(double v) { return v * v; }
// Adds one full circle at most: -30 becomes 370, but 410 stays 410 and -430 only reaches -30.
double plus400(double d) { return d < 0.0 ? d + 400.0 : d; }
// Direction in grads as the two-argument arc tangent gives it, (-200, 200].
double rawDirection(double x1, double y1, double x2, double y2) {
  return std::atan2(y2 - y1, x2 - x1) * kGradsPerRadian;
}

// One object serves one intersection. It holds references to the caller's run, storage and status,
// so everything it writes to E_ or status_ is changed in place.
class Iteration {
 public:
  Iteration(job::Run& run, Storage& s, int i, int& status) : run_(run), s_(s), E_(s.E), i_(i), status_(status) {}

  void run();

 private:
  bool tangentLine(int k);
  void tangentArc(int k);
  void tangentClothoid(int k, bool traced = true);
  void followCrossing(int k, double x, double y);
  void accept(double x, double y);
  void fillResult(int k, int first, double x, double y);
  void fail(int round);
  double estimateX() const { return s_.I(i_, rec::kEstimateX); }
  double estimateY() const { return s_.I(i_, rec::kEstimateY); }
  double kind(int k) const { return E_(k, slot::kKind); }

  job::Run& run_;
  Storage& s_;
  Table<kSlots, kSlotValues>& E_;
  int i_;
  int& status_;
  // Squared distance in m^2 between the two offset points; it stays 0 until round 2.
  double gap_ = 0.0;
  double previousGap_ = kFirstGap;
  // Kept as a member so that accept can name the round when it has to call fail.
  int round_ = 1;
};

// The tangent line of slot k near the estimate.  False when a clothoid's
// running length is out of range.
bool Iteration::tangentLine(int k) {
  // A straight line keeps one direction, so nothing is computed here; its tangent direction and
  // first offset point must already stand in the slot.
  if (kind(k) == 1.0) return true;
  if (kind(k) == 3.0) {
    const double ell = E_(k, slot::kRunningLength);
    const double a = E_(k, slot::kParameter);
    // The length must be positive because tangentClothoid divides by it; written this way, the
    // test turns back NaN as well.
    if (!(ell > 0.0)) return false;
    // The tangent angle of a clothoid is ell^2 / (2 a^2): with a = 100, a length of 60 gives 0.18
    // radians, and the limit of 1.5 is reached at about 173.2.
    if (a != 0.0 && sq(ell / a) / 2.0 > kMaxTangentAngle) return false;
    tangentClothoid(k);
    return true;
  }
  tangentArc(k);
  return true;
}

// Projects the estimate radially onto the arc, takes the side offset at that point and stores the
// offset point with the direction of the offset curve there. fillResult later reads the swept
// angle, phi, offset and direction from the slot.
void Iteration::tangentArc(int k) {
  const double r = E_(k, slot::kRBegin);
  const double radius = std::fabs(r);
  const double xc = E_(k, slot::kCentreX), yc = E_(k, slot::kCentreY);
  const double theta = std::atan2(estimateY() - yc, estimateX() - xc);
  const double phi = plus400(theta * kGradsPerRadian);
  // Dividing by r and multiplying by its size leaves only the sign of r, so the angle is counted
  // in the turning sense. For r = -200, phi = 390 and a begin direction of 10 this gives -380,
  // which plus400 makes 20.
  const double swept = (phi - E_(k, slot::kCentreDirection)) / r * radius;
  E_(k, slot::kSweptAngle) = plus400(swept);
  E_(k, slot::kBeforeBegin) = 0.0;
  const double px = xc + radius * std::cos(phi / kGradsPerRadian);
  const double py = yc + radius * std::sin(phi / kGradsPerRadian);
  const LineDistance chord = distanceFromLine(run_, s_, px, py, E_(k, slot::kXBegin), E_(k, slot::kYBegin),
                                              E_(k, slot::kXEnd), E_(k, slot::kYEnd));
  // On the centre's side of the chord and nearer to the begin: before it.
  if (r * chord.distance >= 0.0 && chord.indicator <= 0.0) {
    // A sweep of 390 grads becomes -10, so the offset, station and length are extended backwards
    // past the begin instead of almost a full circle forwards.
    E_(k, slot::kSweptAngle) -= 400.0;
    E_(k, slot::kBeforeBegin) = 1.0;
  }
  const double g = E_(k, slot::kArcGradient);
  // Radius times the swept angle in radians is the arc length from the begin: 200 m and 50 grads
  // give 157.08 m, and a gradient of 0.01 then adds 1.57 m to the begin offset.
  const double off = E_(k, slot::kArcOffsetBegin) + g * radius * E_(k, slot::kSweptAngle) / kGradsPerRadian;
  E_(k, slot::kOffsetAtPoint) = off;
  E_(k, slot::kPhi) = phi;
  // Signed radius of the offset curve at this point; a positive offset shortens a positive radius.
  const double rho = r - off;
  // Because the offset changes along the arc, the offset curve is turned against the arc's own
  // tangent by this angle. When rho is 0 the quotient has no value, and the limit of a quarter
  // circle, or 0 without a gradient, is used.
  const double turn = rho != 0.0 ? std::atan(g * r / rho) : (g * r == 0.0 ? 0.0 : withSign(std::numbers::pi / 2.0, g * r));
  const double direction = theta + turn + withSign(100.0 / kGradsPerRadian, r);
  E_(k, slot::kTangentDirection) = direction;
  E_(k, slot::kTangentSlope) = std::cos(direction) != 0.0 ? std::tan(direction) : kVerticalSlope;
  const double offsetRadius = std::fabs(rho);
  E_(k, slot::kOffsetPointX) = xc + offsetRadius * std::cos(phi / kGradsPerRadian);
  E_(k, slot::kOffsetPointY) = yc + offsetRadius * std::sin(phi / kGradsPerRadian);
}

// Evaluates the clothoid at the slot's running length and stores the offset point, normal and
// tangent direction. The length must not be 0, which tangentLine and accept check before they call
// it.
void Iteration::tangentClothoid(int k, bool traced) {
  const double a = E_(k, slot::kParameter);
  s_.block.a = a;
  const double ell = E_(k, slot::kRunningLength);
  const geometry::SeriesPoint p = clothoidPoint(run_, s_, ell, a, traced);
  E_(k, slot::kTauAtL) = p.tau;
  const double g = E_(k, slot::kClothoidGradient);
  const double off = E_(k, slot::kOffsetAtOrigin) + g * ell;
  E_(k, slot::kOffsetAtPoint) = off;
  const double sg = withSign(1.0, E_(k, slot::kREnd));
  // The radius at length ell is a^2 / ell with the sign of the end radius: a = 100 and ell = 50
  // give 200 m.
  const double radiusAtL = a / ell * sg * a;
  // The series gives y to the turning side, so the sign of the end radius mirrors it before the
  // turn into the coordinate system.
  const double y = sg * p.y;
  const double w = E_(k, slot::kOriginTangent);
  const double normal = (w * kGradsPerRadian + sg * p.tau + 100.0) / kGradsPerRadian;
  E_(k, slot::kNormalAtL) = normal;
  const double sw = E_(k, slot::kOriginTangentSin), cw = E_(k, slot::kOriginTangentCos);
  E_(k, slot::kOffsetPointX) = E_(k, slot::kOriginX) + p.x * cw - y * sw + off * std::cos(normal);
  E_(k, slot::kOffsetPointY) = E_(k, slot::kOriginY) + p.x * sw + y * cw + off * std::sin(normal);
  const double rho = radiusAtL - off;
  const double turn =
      rho != 0.0 ? std::atan(g * radiusAtL / rho) : (g * radiusAtL == 0.0 ? 0.0 : withSign(std::numbers::pi / 2.0, g * radiusAtL));
  const double direction = sg * p.tau / kGradsPerRadian + w + turn;
  E_(k, slot::kTangentDirection) = direction;
  E_(k, slot::kTangentSlope) = std::cos(direction) != 0.0 ? std::tan(direction) : kVerticalSlope;
}

// After the crossing (x, y): a straight line moves its offset point there, a
// clothoid moves its running length by the step.
void Iteration::followCrossing(int k, double x, double y) {
  if (kind(k) == 1.0) {
    E_(k, slot::kOffsetPointX) = x;
    E_(k, slot::kOffsetPointY) = y;
    return;
  }
  if (kind(k) != 3.0) return;
  const double xo = E_(k, slot::kOriginX), yo = E_(k, slot::kOriginY);
  // The line through the origin at right angles to the origin tangent separates points ahead of
  // the clothoid's origin from points behind it.
  const double across = E_(k, slot::kOriginTangent) + 100.0 / kGradsPerRadian;
  const double cx = 1000.0 * std::cos(across), cy = 1000.0 * std::sin(across);
  const LineDistance behind = distanceFromLine(run_, s_, x, y, xo - cx, yo - cy, xo + cx, yo + cy);
  double ell = E_(k, slot::kRunningLength);
  if (behind.distance > 0.0) {
    // There is no clothoid behind its origin. Length 0 is turned back by tangentLine in the next
    // round, or by accept if the estimate has already settled.
    ell = 0.0;
  } else {
    const double px = E_(k, slot::kOffsetPointX), py = E_(k, slot::kOffsetPointY);
    const double step = std::hypot(px - x, py - y);
    // The step is lengthened or shortened according to which point is farther from the origin.
    // With ell = 50, the offset point 50 m and the crossing 53 m from the origin on one ray, the
    // step of 3 gives 53.
    ell += withSign(step, (sq(x - xo) + sq(y - yo)) - (sq(px - xo) + sq(py - yo)));
    if (ell < 0.0) ell = 0.0;
  }
  E_(k, slot::kRunningLength) = ell;
}

// Sets the status and prints the last two gaps with both offset points. A failure in round 1 shows
// the starting values 1100 and 0, as no gap has been measured yet.
void Iteration::fail(int round) {
  status_ = -1;
  printMessage(run_, s_, 11, s_.I(i_, rec::kPoint));
  run_.listing.empty();
  run_.listing.put(Line().t(" I=").i(round, 2).t(" DELTA=").f(previousGap_, 9, 4).t(" B=").f(gap_, 9, 4)
                       .t(" KOORD.=").f(E_(1, slot::kOffsetPointX), 11, 3).f(E_(1, slot::kOffsetPointY), 11, 3)
                       .f(E_(2, slot::kOffsetPointX), 11, 3).f(E_(2, slot::kOffsetPointY), 11, 3)
                       .f(s_.originX, 11, 3).f(s_.originY, 11, 3));
  run_.listing.put(" ");
}

void Iteration::run() {
  if (s_.tracing()) {
    run_.listing.empty();
    run_.listing.put(Line().t(" ITERA").i(i_, 10).i(status_, 10));
  }
  double x = estimateX(), y = estimateY();
  for (int round = 1; round <= kMaxRounds; ++round) {
    run_.tick();
    round_ = round;
    if (round > 1) {
      // Arcs and clothoids still hold the offset point of the round before, while followCrossing
      // has moved a straight line's point onto the crossing; two straight lines therefore give a
      // gap of 0.
      gap_ = sq(E_(1, slot::kOffsetPointX) - E_(2, slot::kOffsetPointX)) +
             sq(E_(1, slot::kOffsetPointY) - E_(2, slot::kOffsetPointY));
      // An equal gap counts as progress. A NaN gap fails this test and the next one, and so ends
      // in fail.
      if (gap_ <= previousGap_) {
        previousGap_ = gap_;
      } else if (gap_ <= kGapTolerance) {
        // The last argument keeps this message out of the run's summary, since the point is still
        // accepted.
        printMessage(run_, s_, 11, s_.I(i_, rec::kPoint), 0, 0, 0.0, false);
        accept(x, y);
        return;
      } else {
        fail(round);
        return;
      }
    }
    for (int k = 1; k <= kSlots; ++k) {
      if (!tangentLine(k)) {
        fail(round);
        return;
      }
    }
    // Crossing of the two tangent lines, each a point and a direction.
    const double x1 = E_(1, slot::kOffsetPointX), y1 = E_(1, slot::kOffsetPointY);
    const double x2 = E_(2, slot::kOffsetPointX), y2 = E_(2, slot::kOffsetPointY);
    const double t1 = E_(1, slot::kTangentDirection), t2 = E_(2, slot::kTangentDirection);
    const double sine = std::sin(t2 - t1);
    const auto crossing = std::fabs(sine) >= kParallelSine
                              ? geometry::intersectLines({{x1, y1}, t1}, {{x2, y2}, t2})
                              : std::nullopt;
    if (!crossing) {
      fail(round);
      return;
    }
    x = crossing->x;
    y = crossing->y;
    for (int k = 1; k <= kSlots; ++k) followCrossing(k, x, y);
    // The comparison needs the old estimate, so the new one is stored only afterwards. On
    // acceptance the record thus keeps the estimate from which tangentArc took its values in this
    // round.
    if (sq(estimateX() - x) + sq(estimateY() - y) < kStepTolerance) {
      accept(x, y);
      return;
    }
    s_.I(i_, rec::kEstimateX) = x;
    s_.I(i_, rec::kEstimateY) = y;
    if (round == kMaxRounds) {
      fail(round);
      return;
    }
  }
}

void Iteration::accept(double x, double y) {
  for (int k = 1; k <= kSlots; ++k) {
    // Both slots are checked before a row is counted, so a failure leaves no half-filled result.
    if (kind(k) == 3.0 && E_(k, slot::kRunningLength) == 0.0) {
      fail(round_);
      return;
    }
  }
  // A clothoid's point, offset and directions at the running length the
  // last step reached, so that its station and foot refer to one point
  // (no step of the iteration: no trace line).
  for (int k = 1; k <= kSlots; ++k) {
    if (kind(k) == 3.0) tangentClothoid(k, false);
  }
  // The row is counted before it is filled because fillResult and message 14 take s_.results as
  // the current row. With kMaxResults rows taken, none is added and status keeps its value.
  if (s_.results >= kMaxResults) return;
  const int r = ++s_.results;
  s_.Q.clearRow(r);
  s_.outside[static_cast<std::size_t>(r - 1)] = 0;
  s_.Q(r, res::kPoint) = s_.I(i_, rec::kPoint);
  s_.Q(r, res::kX) = x + s_.originX;
  s_.Q(r, res::kY) = y + s_.originY;
  fillResult(1, res::kBase, x, y);
  fillResult(2, res::kSide, x, y);
}

// The eight quantities of slot k from result value `first` on.
void Iteration::fillResult(int k, int first, double x, double y) {
  auto& Q = s_.Q;
  const int r = s_.results;
  const double beginStation = E_(k, slot::kBeginStation), endStation = E_(k, slot::kEndStation);
  // Stations may fall along an element: from 500 to 400, a point 30 m after the begin gets station
  // 470.
  const double stationSign = withSign(1.0, endStation - beginStation);
  double offsetLineDirection = 0.0, length = 0.0, offset = 0.0, station = 0.0;
  double footX = 0.0, footY = 0.0, elementDirection = 0.0;
  if (kind(k) == 1.0) {
    const double bx = E_(k, slot::kLineOffsetBeginX), by = E_(k, slot::kLineOffsetBeginY);
    const double ex = E_(k, slot::kLineOffsetEndX), ey = E_(k, slot::kLineOffsetEndY);
    length = std::hypot(x - bx, y - by);
    const double toEnd = std::hypot(x - ex, y - ey);
    const double offsetLength = std::hypot(ex - bx, ey - by);
    const double behind = (length < toEnd && toEnd > offsetLength) ? 1.0 : 0.0;
    if (behind != 0.0) length = -length;
    offsetLineDirection = plus400(rawDirection(bx, by, ex, ey) + 200.0 * behind);
    const double g = E_(k, slot::kLineGradient);
    // Projects the length on the offset line onto the element: with g = 0.75 and length 50 the
    // divisor is 1.25, giving 40 m along the element and 30 m of added offset.
    const double along = length / std::sqrt(1.0 + g * g);
    station = beginStation + along * stationSign;
    offset = g * along + E_(k, slot::kLineOffsetBegin);
    const double xb = E_(k, slot::kXBegin), yb = E_(k, slot::kYBegin);
    elementDirection = plus400(rawDirection(xb, yb, E_(k, slot::kXEnd), E_(k, slot::kYEnd)) + 200.0 * behind);
    // The direction is already turned for a point behind the begin, so the distance must enter
    // without its sign.
    footX = xb + std::fabs(along) * std::cos(elementDirection / kGradsPerRadian);
    footY = yb + std::fabs(along) * std::sin(elementDirection / kGradsPerRadian);
  } else if (kind(k) == 3.0) {
    const double a = E_(k, slot::kParameter);
    const double ell = E_(k, slot::kRunningLength);
    const double lb = E_(k, slot::kOriginLengthAtBegin);
    const double s = ell - lb;
    const double a2 = a * a;
    const double tauB = lb * lb / (2.0 * a2);
    const double tau = E_(k, slot::kTauAtL) / kGradsPerRadian;
    const double d0 = E_(k, slot::kOffsetAtOrigin);
    const double g = E_(k, slot::kClothoidGradient);
    const double q = -withSign(1.0, E_(k, slot::kREnd));
    offsetLineDirection = geometry::normaliseUpFirst(E_(k, slot::kTangentDirection) * kGradsPerRadian);
    // Integrates 1 minus offset times curvature from lb to ell. With a = 100, lb = 0, ell = 60, a
    // constant offset of 5 and a positive end radius, the length is 60 - 5 * 0.18 = 59.1.
    length = s + q * (d0 * (tau - tauB) + g * s * (ell * ell + ell * lb + lb * lb) / (3.0 * a2));
    offset = E_(k, slot::kOffsetAtPoint);
    station = beginStation + s * stationSign;
    const double n = E_(k, slot::kNormalAtL);
    footX = E_(k, slot::kOffsetPointX) - offset * std::cos(n);
    footY = E_(k, slot::kOffsetPointY) - offset * std::sin(n);
    elementDirection = geometry::normaliseUpFirst(n * kGradsPerRadian - 100.0);
    // A reversed element is reported against the clothoid's own sense: directions turn by 200
    // grads, the offset changes sign, and the length is counted from the end radius, where the
    // clothoid length is a^2 / |R|.
    if (E_(k, slot::kReversed) < 0.0) {
      offsetLineDirection = plus400(offsetLineDirection - 200.0);
      elementDirection = plus400(elementDirection - 200.0);
      offset = -offset;
      const double rEnd = std::fabs(E_(k, slot::kREnd));
      const double le = rEnd != 0.0 ? a2 / rEnd : 0.0;
      const double tauE = le * le / (2.0 * a2);
      length = (le - ell) + q * (d0 * (tauE - tau) + g * (le - ell) * (le * le + le * ell + ell * ell) / (3.0 * a2));
    }
    if (length < 0.0) {
      offsetLineDirection = plus400(offsetLineDirection - 200.0);
      elementDirection = plus400(elementDirection - 200.0);
    }
  } else {
    const double r = E_(k, slot::kRBegin);
    const double radius = std::fabs(r);
    const double phi = E_(k, slot::kPhi) / kGradsPerRadian;
    const double xc = E_(k, slot::kCentreX), yc = E_(k, slot::kCentreY);
    const double before = E_(k, slot::kBeforeBegin);
    footX = xc + radius * std::cos(phi);
    footY = yc + radius * std::sin(phi);
    offsetLineDirection = plus400(E_(k, slot::kTangentDirection) * kGradsPerRadian + 200.0 * before);
    offset = E_(k, slot::kOffsetAtPoint);
    const double s = E_(k, slot::kSweptAngle) * radius / kGradsPerRadian;
    station = beginStation + s * stationSign;
    const double g = E_(k, slot::kArcGradient);
    const double d1 = E_(k, slot::kArcOffsetBegin);
    const double inner = std::fabs(r - g * s - d1);
    // The offset curve is shorter on the inner side: r = 200, s = 100 and a constant offset of 4
    // give 100 - 2 = 98. The second term adds the effect of the gradient.
    length = s - withSign(1.0, r) * (s * d1 / radius + (inner != 0.0 ? g * s * s / (2.0 * inner) : 0.0));
    elementDirection = geometry::normaliseUpFirst(rawDirection(xc, yc, estimateX(), estimateY()) + 200.0 * before +
                                                  withSign(100.0, r));
  }
  Q(r, first + res::kOffsetLineDirection) = offsetLineDirection;
  Q(r, first + res::kOffsetLineLength) = length;
  Q(r, first + res::kOffset) = offset;
  Q(r, first + res::kElement) = s_.I(i_, rec::elementValue(k));
  Q(r, first + res::kStation) = station;
  Q(r, first + res::kFootX) = footX + s_.originX;
  Q(r, first + res::kFootY) = footY + s_.originY;
  Q(r, first + res::kElementDirection) = elementDirection;
  const double lo = std::fmin(beginStation, endStation) - kStationTolerance;
  const double hi = std::fmax(beginStation, endStation) + kStationTolerance;
  if (station < lo || station > hi) {
    // Bit 1 marks the base element and bit 2 the side element, so 3 means both. The row is kept,
    // and its element number must be stored before message 14 reads it.
    s_.outside[static_cast<std::size_t>(r - 1)] |= static_cast<unsigned char>(k == 1 ? 1 : 2);
    printMessage(run_, s_, 14, s_.Q(r, res::kPoint), 0, first - res::kBase);
  }
}

}  // namespace

// ITERA
void iterateIntersection(job::Run& run, Storage& s, int i, int& status) { Iteration(run, s, i, status).run(); }

}  // namespace liro::intersection
