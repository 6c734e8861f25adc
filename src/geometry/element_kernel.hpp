// Element kernel of the setting-out programs (2103 and 2104): set-up of a
// straight line, a circular arc or a clothoid from its element row, and the
// evaluation of points, normals and offset points along it.
//
// Units and conventions
// - Coordinates X (first axis, north) and Y (second, east) in metres.
// - Directions in grads, 400 to the full circle, from +X towards +Y; a
//   direction d points along (cos d, sin d).  The right normal is d + 100.
//   To normalise a direction is to add 400 when it is negative and to
//   subtract 400 when it exceeds 400, each test made once (so a direction far
//   outside [0, 400] stays outside; every use goes through sine and cosine).
// - A positive radius turns right, a negative one left; 0 is infinite.  A
//   clothoid's straight end becomes +-1000000.0 during its set-up.
// - The routines' own rounded constants: 63.661976 grads per radian (held in
//   the block, set by the caller), 2 pi = 6.2831853, pi/200 = 0.01570796.
//
// Bad input never produces a crash or a write outside a list:
// - a chord at or beyond the arc's diameter gives a half circle (the square
//   root's argument clamped at 0, or its absolute value, by option) and, by
//   option, a flagged chord-error entry when it exceeds 2R by more than the
//   chord tolerance;
// - a clothoid with A = 0 is evaluated as a straight line (running length =
//   distance, tangent angle 0);
// - an offset element of zero station length takes its begin offset;
// - a reference line through two equal points gives the distance to that
//   point;
// - full check lists keep their last entry and raise its flag when a flagged
//   entry does not fit (a flag is never lost).
// Non-finite input propagates as NaN into the results; it never loops.
#pragma once

#include <array>
#include <functional>

namespace liro::geometry {

// Radian-to-grad factor of the setting-out routines.
inline constexpr double kGradsPerRadianSetOut = 63.661976;
inline constexpr double kTwoPiSetOut = 6.2831853;
inline constexpr double kRadiansPerGradSetOut = 0.01570796;
// Single-precision tolerances, widened.
inline constexpr double kChordToleranceSetOut = 0.039999999105930328;  // 0.04 m
inline constexpr double kAngleToleranceBase = 0.20000000298023224;     // 0.2 (times 10: 2 grads)
inline constexpr double kSeriesCutOff = 9.9999997473787516e-05;        // 1.0E-4
// Finite stand-in for a clothoid's infinite radius.
inline constexpr double kLargeRadius = 1000000.0;
// pi as the station-length rule of the long arc uses it.
inline constexpr double kHalfTurnPi = 3.1415926;

// One entry of the angle-error or chord-error list.
struct CheckEntry {
  double flag = 0.0;        // 1.0 when the difference reaches the second threshold
  double identifier = 0.0;  // the begin station, replaced by the element number by the caller
  double difference = 0.0;  // grads (angle list) or metres (chord list)
};

// A list of check entries, 1-based, with a fixed capacity (at most 200).
class CheckList {
 public:
  static constexpr int kMaxCapacity = 200;
  explicit CheckList(int capacity = kMaxCapacity)
      : capacity_(capacity < 1 ? 1 : (capacity > kMaxCapacity ? kMaxCapacity : capacity)) {}

  int count() const { return count_; }
  int capacity() const { return capacity_; }
  bool empty() const { return count_ == 0; }
  void clear() { count_ = 0; }
  // Entry k (1..count); outside: a blank scratch entry (writes dropped).
  CheckEntry& at(int k);
  const CheckEntry& at(int k) const;
  // Appends and returns the entry's number.  A full list keeps its entries;
  // the last one takes the new entry's flag when that is set, and 0 is returned.
  int append(const CheckEntry& e);

 private:
  int capacity_;
  int count_ = 0;
  std::array<CheckEntry, kMaxCapacity> entries_{};
  CheckEntry scratch_{};
};

enum class ElementKind { Line = 1, Clothoid = 2, Arc = 3 };

// Which arcs are taken as longer than a half circle.
enum class LongArcRule {
  // The chord turns away from the incoming tangent by more than 100 grads;
  // only for an element that continues a chain (previous-element flag 1).
  IncomingTangent,
  // The block's end station is not 0 and |end station - begin station| is at
  // least pi |R| (pi as 3.1415926); decided afresh for every arc.
  StationLength,
};

// The square root of R^2 - c^2/4 for a chord c at or beyond the diameter.
enum class RootPolicy { ClampAtZero, AbsoluteValue };

// What the projection's indicator says.
enum class FootIndicator {
  // +1.0 when the foot lies more than 1000.0 m from the first reference
  // point, else -1.0.
  FarFromFirstPoint,
  // +1.0, or -1.0 when the foot is nearer to the first reference point than
  // to the second (squared distances compared).
  NearerToFirstPoint,
};

struct KernelOptions {
  bool junctionCheck = true;  // compare each element's begin direction with the previous end direction
  LongArcRule longArc = LongArcRule::IncomingTangent;
  double seriesCutOff = kSeriesCutOff;  // |t| below it: only the first series terms (0: never)
  RootPolicy root = RootPolicy::ClampAtZero;
  bool reportChordBeyondDiameter = true;  // flagged chord-error entry for c > 2|R| + chord tolerance
  FootIndicator indicator = FootIndicator::FarFromFirstPoint;
  // Series trace hooks (either may be empty): at entry with the argument
  // values as they stand, and before the final scaling with the unit-length
  // sums and the tangent angle in radians.
  std::function<void(double ell, double xk, double yk, double tau)> seriesEntryTrace;
  std::function<void(double ell, double xk, double yk, double tauRadians)> seriesScalingTrace;
};

// The current element block.  The caller fills the given data (stations,
// end points, radii, A, stationing sign, previous-element flag, factor,
// tolerances); a set-up fills the rest.
struct ElementBlock {
  // Given.
  double beginStation = 0.0;
  double endStation = 0.0;  // set-up result; the station-length rule reads it before
  double xBeg = 0.0, yBeg = 0.0, xEnd = 0.0, yEnd = 0.0;
  double rBeg = 0.0, rEnd = 0.0;  // signed, 0 infinite; a clothoid set-up replaces 0 by +-1000000.0
  double a = 0.0;                 // clothoid parameter (0 for lines and arcs)
  double stationingSign = 1.0;    // only its sign is used
  bool previousElement = false;   // false: the element starts a chain (no junction check)
  double previousEndDirection = 0.0;  // grads; carried from one set-up to the next
  double gradsPerRadian = kGradsPerRadianSetOut;
  double angleTolerance = kAngleToleranceBase * 10.0;  // grads
  double chordTolerance = kChordToleranceSetOut;        // metres
  ElementKind kind = ElementKind::Line;

  // Set up.
  double beginDirection = 0.0;  // grads
  double sinLine = 0.0, cosLine = 0.0;  // straight line
  double xc = 0.0, yc = 0.0;           // arc centre
  double centreDirection = 0.0;        // arc: from the centre to the begin point, grads
  double xo = 0.0, yo = 0.0;           // clothoid origin (zero curvature)
  double originTangent = 0.0;          // clothoid tangent at the origin, radians
  double sinOrigin = 0.0, cosOrigin = 0.0;
  double originLength = 0.0;           // running length from the origin to the begin point
};

// What a set-up appended (entry numbers, 0 none), so that the caller can put
// the element number into exactly those entries.
struct SetUpResult {
  int angleEntry = 0;
  int chordEntry = 0;
};

// Replaces the identifier `beginStation` by `elementNumber` in the entry
// `entry` of `list` (0: none) when it still holds the begin station.
void labelEntry(CheckList& list, int entry, double beginStation, double elementNumber);

// The junction check of a new begin direction d against the block's previous
// end direction (only when the previous-element flag is set and the option
// asks for it): a difference not within the angle tolerance, also across 400,
// is appended with its flag set.  Returns the entry number (0 none).
int checkJunction(const ElementBlock& b, double d, CheckList& angleErrors, const KernelOptions& opt);

// RAKIS1 / RAKIS2: straight line from its end points.  Length, end station,
// direction (its sine and cosine) and the junction.
SetUpResult setUpLine(ElementBlock& b, CheckList& angleErrors, const KernelOptions& opt);

// CIRKIC / SIRKIS: circular arc from its end points and radius R-BEG.
// Centre, centre direction, begin direction, arc length, end station, the
// end direction (as the previous end direction) and the junction.
SetUpResult setUpArc(ElementBlock& b, CheckList& angleErrors, CheckList& chordErrors, const KernelOptions& opt);

// KLOTIC / CLOTIS: clothoid from its end points, radii and parameter.
// Origin, origin tangent, origin length, directions, end station; the
// junction and the chord check (|theoretical - real chord| of 0.25 times the
// chord tolerance or more listed, of the tolerance or more flagged).
SetUpResult setUpClothoid(ElementBlock& b, CheckList& angleErrors, CheckList& chordErrors,
                          const KernelOptions& opt);

// KLOKO1 / KLOKO2: clothoid coordinates at running length ell from the
// origin, by the seven-term series: x along the origin tangent, y to the
// side the clothoid turns, tau the tangent angle in grads.
struct SeriesPoint {
  double x = 0.0, y = 0.0, tau = 0.0;
};
SeriesPoint clothoidSeries(double ell, double a, double gradsPerRadian, const KernelOptions& opt);

// BERKO1: point and right normal (grads) at a station of the set-up element;
// the point is always taken |station - begin station| forward of the begin.
struct StationPoint {
  double x = 0.0, y = 0.0, normal = 0.0;
};
StationPoint pointAtStation(const ElementBlock& b, double station, const KernelOptions& opt);

// An element of an offset line (an adjusted-line row), as BERKO2 reads it.
struct OffsetElement {
  ElementKind kind = ElementKind::Line;
  double a = 0.0;
  double beginStation = 0.0, endStation = 0.0;
  double rBeg = 0.0;                       // arc radius (signed)
  double xBeg = 0.0, yBeg = 0.0;           // begin point (straight line)
  double beginDirection = 0.0;             // grads (straight line)
  double sinLine = 0.0, cosLine = 0.0;     // straight line
  double xc = 0.0, yc = 0.0, centreDirection = 0.0;  // arc
  double xo = 0.0, yo = 0.0, sinOrigin = 0.0, cosOrigin = 0.0, originTangent = 0.0, originLength = 0.0;
  double r1 = 0.0, r2 = 0.0;               // clothoid radii after the substitution of infinite ones
  double d1 = 0.0, d2 = 0.0;               // side offsets at the begin and at the end
};

// BERKO2: the point at distance |sn| along the element from its begin,
// moved sideways by the linearly interpolated side offset.  normal: right
// normal in grads (clothoids; otherwise left as given); centreAngle: from the
// centre to the point in radians (arcs; otherwise left as given).
struct OffsetPoint {
  double x = 0.0, y = 0.0;
  double normal = 0.0;
  double centreAngle = 0.0;
};
OffsetPoint offsetPointAlong(const OffsetElement& e, double sn, double gradsPerRadian, const KernelOptions& opt,
                             OffsetPoint carry = {});

// STAK / STAK2: perpendicular projection of (xa, ya) onto the line through
// (x1, y1) and (x2, y2) whose direction is `direction` (grads, in [0, 400]).
// distance: negative for a point to the left of the direction.
struct Projection {
  double distance = 0.0;
  double footX = 0.0, footY = 0.0;
  double indicator = 0.0;
};
Projection projectOntoLine(double xa, double ya, double x1, double y1, double x2, double y2, double direction,
                           double gradsPerRadian, const KernelOptions& opt);

// Direction from (x1, y1) to (x2, y2) in grads, in [0, 400).
double directionGrads(double x1, double y1, double x2, double y2, double gradsPerRadian);

// Normalisations as the routines make them: each test once.
inline double normaliseUpFirst(double d) {  // negative first, then above 400
  if (d < 0.0) d += 400.0;
  if (d > 400.0) d -= 400.0;
  return d;
}
inline double normaliseDownFirst(double d) {  // above 400 first, then negative
  if (d > 400.0) d -= 400.0;
  if (d < 0.0) d += 400.0;
  return d;
}

}  // namespace liro::geometry
