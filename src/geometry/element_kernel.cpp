/*
 * Turns alignment elements into points, normals and offsets. A set-up derives directions, centre
 * or origin and end station from an ElementBlock's given data, and pointAtStation then reads those
 * fields, so the set-up must come first. Set-ups run in chain order, because each compares its
 * begin direction with the end direction the previous one left in the block and then replaces it.
 * The clothoid set-up and both point evaluations go through one series, while misfits are appended
 * to check lists and do not stop the work.
 */
#include "geometry/element_kernel.hpp"

#include <cmath>

namespace liro::geometry {

namespace {

// Fortran SIGN(a, b): |a| with the sign of b (+ for b = 0).
double withSign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

double sq(double v) { return v * v; }

}  // namespace

CheckEntry& CheckList::at(int k) {
  if (k < 1 || k > count_) {
    // Blanked again on each miss, so a value written to the scratch entry earlier is not read back
    // later.
    scratch_ = CheckEntry{};
    return scratch_;
  }
  return entries_[static_cast<std::size_t>(k - 1)];
}

const CheckEntry& CheckList::at(int k) const {
  static const CheckEntry blank{};
  return (k < 1 || k > count_) ? blank : entries_[static_cast<std::size_t>(k - 1)];
}

int CheckList::append(const CheckEntry& e) {
  if (count_ >= capacity_) {
    // Only the flag moves over; the last entry keeps its own identifier and difference, which
    // belong to an earlier finding.
    if (e.flag != 0.0 && count_ > 0) entries_[static_cast<std::size_t>(count_ - 1)].flag = e.flag;
    return 0;
  }
  entries_[static_cast<std::size_t>(count_)] = e;
  return ++count_;
}

void labelEntry(CheckList& list, int entry, double beginStation, double elementNumber) {
  if (entry < 1 || entry > list.count()) return;
  CheckEntry& e = list.at(entry);
  // The identifier is an unchanged copy of the begin station, so an exact comparison is enough.
  if (e.identifier == beginStation) e.identifier = elementNumber;
}

double directionGrads(double x1, double y1, double x2, double y2, double gradsPerRadian) {
  double g = std::atan2(y2 - y1, x2 - x1) * gradsPerRadian;
  if (g < 0.0) g += 400.0;
  return g;
}

int checkJunction(const ElementBlock& b, double d, CheckList& angleErrors, const KernelOptions& opt) {
  if (!opt.junctionCheck || !b.previousElement) return 0;
  const double e = d - b.previousEndDirection;
  const double m = std::fabs(e);
  // The second test covers the step across 400: 399.5 after 0.5 differs by 399, and 400 - 399 = 1
  // is within 2 grads. The entry keeps the raw difference, so 395 after 5 is listed as 390, not
  // -10. A NaN fails both tests and is listed.
  if (b.angleTolerance > m || b.angleTolerance > 400.0 - m) return 0;
  // Every entry that gets here reaches the (same) second threshold.
  return angleErrors.append(CheckEntry{1.0, b.beginStation, e});
}

// RAKIS1
SetUpResult setUpLine(ElementBlock& b, CheckList& angleErrors, const KernelOptions& opt) {
  SetUpResult r;
  const double dx = b.xEnd - b.xBeg;
  const double dy = b.yEnd - b.yBeg;
  const double length = std::sqrt(dx * dx + dy * dy);
  b.endStation = b.beginStation + withSign(length, b.stationingSign);
  double t = std::atan2(dy, dx);
  if (t < 0.0) t += kTwoPiSetOut;
  b.sinLine = std::sin(t);
  b.cosLine = std::cos(t);
  b.beginDirection = t * b.gradsPerRadian;
  // The check must come before the previous end direction is overwritten, or the line would be
  // compared with itself.
  r.angleEntry = checkJunction(b, b.beginDirection, angleErrors, opt);
  b.previousEndDirection = b.beginDirection;
  b.previousElement = true;
  b.kind = ElementKind::Line;
  return r;
}

// CIRKIC
SetUpResult setUpArc(ElementBlock& b, CheckList& angleErrors, CheckList& chordErrors, const KernelOptions& opt) {
  SetUpResult r;
  const double f = b.gradsPerRadian;
  const double g = directionGrads(b.xBeg, b.yBeg, b.xEnd, b.yEnd, f);
  double q = std::fabs(g - b.previousEndDirection);
  bool longArc = false;
  if (opt.longArc == LongArcRule::IncomingTangent) {
    if (b.previousElement) {
      // Folds the difference to at most 200 before it is measured against 100: an incoming 0 and a
      // chord at 250 give 150, then -50, so the arc is long.
      if (q >= 200.0) q = 400.0 - q;
      q = 100.0 - q;
      longArc = q < 0.0;
    }
  } else {
    // Reads the end station as the caller gave it, before it is replaced further down. With a
    // radius of 100 the limit is 314.16 m.
    longArc = b.endStation != 0.0 && std::fabs(b.endStation - b.beginStation) >= kHalfTurnPi * std::fabs(b.rBeg);
  }
  // The opposite sign puts the centre on the other side of the chord, so the steps below solve the
  // short arc that completes the circle; the sign is restored once the centre is known.
  if (longArc) b.rBeg = -b.rBeg;

  const double c = std::hypot(b.xEnd - b.xBeg, b.yEnd - b.yBeg);
  double radicand = b.rBeg * b.rBeg - c * c / 4.0;
  if (radicand < 0.0) {
    radicand = opt.root == RootPolicy::AbsoluteValue ? -radicand : 0.0;
    const double excess = c - 2.0 * std::fabs(b.rBeg);
    if (opt.reportChordBeyondDiameter && excess > b.chordTolerance)
      r.chordEntry = chordErrors.append(CheckEntry{1.0, b.beginStation, excess});
  }
  const double h = std::sqrt(radicand);
  // Angle at the begin point between the chord and the radius, from half the chord and the
  // centre's distance h to it.
  const double a = std::atan2(h, c / 2.0) * f;

  // k points from the begin point to the centre. From (0, 0) to (100, 100) with radius 100: g =
  // 50, a = 50, k = 100, so the centre is (0, 100) and the begin direction 0.
  const double k = normaliseUpFirst(g + withSign(a, b.rBeg));
  b.beginDirection = normaliseUpFirst(k - withSign(100.0, b.rBeg));
  const double radius = std::fabs(b.rBeg);
  b.xc = b.xBeg + radius * std::cos(k / f);
  b.yc = b.yBeg + radius * std::sin(k / f);
  // The arc spans 200 - 2a grads at the centre; a = 50 and radius 100 give 157.08 m.
  double s = (200.0 - 2.0 * a) * radius * kRadiansPerGradSetOut;
  if (longArc) {
    b.rBeg = -b.rBeg;
    // The short arc leaves the begin point the opposite way, so its direction is turned by 200 and
    // its length taken from the full circle.
    b.beginDirection -= 200.0;
    if (b.beginDirection < 0.0) b.beginDirection += 400.0;
    s = std::fabs(b.rBeg) * kTwoPiSetOut - s;
  }
  b.endStation = b.beginStation + withSign(s, b.stationingSign);
  r.angleEntry = checkJunction(b, b.beginDirection, angleErrors, opt);
  // s / R-BEG carries the sign of the turn, so this needs the restored radius.
  b.previousEndDirection = normaliseUpFirst(f * s / b.rBeg + b.beginDirection);
  b.previousElement = true;
  b.centreDirection = k - 200.0;
  if (b.centreDirection < 0.0) b.centreDirection += 400.0;
  b.kind = ElementKind::Arc;
  return r;
}

// KLOKO1
SeriesPoint clothoidSeries(double ell, double a, double gradsPerRadian, const KernelOptions& opt) {
  SeriesPoint p;
  if (opt.seriesEntryTrace) opt.seriesEntryTrace(ell, p.x, p.y, p.tau);
  // A zero parameter gives t = 0, which leaves x = ell and y = 0.
  const double u = a != 0.0 ? ell / a : 0.0;
  const double t = u * u / 2.0;
  double xk = 1.0;
  double yk = t / 3.0;
  // The first term left out of x is t^2 / 10, under 1e-9 of the length at the default cut-off.
  if (std::fabs(t) >= opt.seriesCutOff) {
    double s = -1.0;
    double factorial = 1.0;  // (2n)!, formed in double (13! exceeds 32 bits)
    for (int n = 1; n <= 6; ++n) {
      factorial *= static_cast<double>(2 * n - 1) * static_cast<double>(2 * n);
      xk += s * std::pow(t, 2.0 * n) / (static_cast<double>(4 * n + 1) * factorial);
      yk += s * std::pow(t, 2.0 * n + 1.0) / (static_cast<double>(4 * n + 3) * factorial * (2.0 * n + 1.0));
      s = -s;
    }
  }
  if (opt.seriesScalingTrace) opt.seriesScalingTrace(ell, xk, yk, t);
  // A negative ell mirrors x and y through the origin, while tau stays positive because it comes
  // from the square.
  p.x = xk * ell;
  p.y = yk * ell;
  p.tau = t * gradsPerRadian;
  return p;
}

// KLOTIC
SetUpResult setUpClothoid(ElementBlock& b, CheckList& angleErrors, CheckList& chordErrors,
                          const KernelOptions& opt) {
  SetUpResult r;
  const double f = b.gradsPerRadian;
  // Length from the origin, A^2 / |R|: A = 200 and R = 400 give 100 m; a straight end lies at the
  // origin itself.
  const double l1 = b.rBeg != 0.0 ? b.a / std::fabs(b.rBeg) * b.a : 0.0;
  const double l2 = b.rEnd != 0.0 ? b.a / std::fabs(b.rEnd) * b.a : 0.0;
  const double length = std::fabs(l1 - l2);
  b.endStation = b.beginStation + withSign(length, b.stationingSign);
  b.originLength = l1;
  const SeriesPoint p1 = clothoidSeries(l1, b.a, f, opt);
  const SeriesPoint p2 = clothoidSeries(l2, b.a, f, opt);

  if (b.rBeg == 0.0) {
    b.rBeg = b.rEnd < 0.0 ? -kLargeRadius : kLargeRadius;
  } else if (b.rEnd == 0.0) {
    b.rEnd = b.rBeg < 0.0 ? -kLargeRadius : kLargeRadius;
  }
  // The end with the smaller radius is the one farther from the origin.
  const bool farBegin = std::fabs(b.rBeg) < std::fabs(b.rEnd);

  // Angle of the chord from the end nearer the origin to the farther one, in
  // the clothoid's own system, from the signed differences: a clothoid that
  // has turned through more than 100 grads from its origin runs back in x.
  // Where both differences are positive this is the angle of their magnitudes.
  double bAngle = (farBegin ? std::atan2(p1.y - p2.y, p1.x - p2.x) : std::atan2(p2.y - p1.y, p2.x - p1.x)) * f;
  if (bAngle < 0.0) bAngle += 400.0;
  double g = directionGrads(b.xBeg, b.yBeg, b.xEnd, b.yEnd, f);
  const double c = std::hypot(b.xEnd - b.xBeg, b.yEnd - b.yBeg);
  double w = 0.0;
  if (farBegin) {
    w = std::atan2(p1.y, p1.x) * f;
  } else {
    // From here on g points from the far end to the near one, whichever way the element runs.
    g -= 200.0;
    if (g < 0.0) g += 400.0;
    w = std::atan2(p2.y, p2.x) * f;
  }
  // True when the curve bends right as seen going outward from the origin; a left bend travelled
  // toward the origin counts as right.
  const bool caseT1 = (b.rBeg >= 0.0 && !farBegin) || (b.rBeg < 0.0 && farBegin);
  // Direction from the far end back to the origin.
  double o = caseT1 ? g - bAngle + w : g + bAngle - w - 400.0;
  if (o < 0.0) o += 400.0;
  const double ct = std::hypot(p2.x - p1.x, p2.y - p1.y);

  const double farX = farBegin ? b.xBeg : b.xEnd;
  const double farY = farBegin ? b.yBeg : b.yEnd;
  const double d = farBegin ? std::hypot(p1.x, p1.y) : std::hypot(p2.x, p2.y);
  // The origin is hung on the far end, so a chord misfit shows up at the near end when points are
  // evaluated.
  b.xo = farX + d * std::cos(o * kRadiansPerGradSetOut);
  b.yo = farY + d * std::sin(o * kRadiansPerGradSetOut);

  double u = (caseT1 ? g - bAngle : g + bAngle) - 200.0;
  if (u < 0.0) u += 400.0;
  b.originTangent = u * kRadiansPerGradSetOut;
  b.sinOrigin = std::sin(b.originTangent);
  b.cosOrigin = std::cos(b.originTangent);

  // Tangents are formed pointing outward; an element that begins at the far end is travelled
  // inward, which is 200 grads different.
  const double base = farBegin ? 0.0 : 200.0;
  auto tangent = [&](double tau) {
    return normaliseUpFirst(caseT1 ? g - bAngle + tau + base : g + bAngle - tau + base);
  };
  b.beginDirection = tangent(p1.tau);
  r.angleEntry = checkJunction(b, b.beginDirection, angleErrors, opt);
  b.previousEndDirection = tangent(p2.tau);
  b.previousElement = true;

  const double e = ct - c;
  // Written as a negation so that a NaN difference is listed too, though without a flag. With the
  // default tolerance 0.02 m is listed and 0.05 m is also flagged.
  if (!(0.25 * b.chordTolerance > std::fabs(e))) {
    const double flag = std::fabs(e) >= b.chordTolerance ? 1.0 : 0.0;
    r.chordEntry = chordErrors.append(CheckEntry{flag, b.beginStation, e});
  }
  b.kind = ElementKind::Clothoid;
  return r;
}

namespace {

// The point of a clothoid at distance ds from its begin in the clothoid's own
// frame (y turned to the side it bends) and its right normal, not yet
// normalised.  growth: |R-BEG| - |R-END|; rightTestRadius: the radius whose
// sign says the bend when the curvature grows.
struct FramePoint {
  double x = 0.0, y = 0.0, normal = 0.0;
};
FramePoint clothoidFramePoint(double originLength, double ds, double growth, double rightTestRadius, double rBeg,
                              double a, double originTangent, double f, const KernelOptions& opt) {
  // When the curve flattens, the running length falls toward the origin: 30 m on from an origin
  // length of 100 is 70.
  const double ell = originLength + withSign(ds, growth);
  const SeriesPoint s = clothoidSeries(ell, a, f, opt);
  const double c = growth >= 0.0 ? 0.0 : 200.0;
  // Same meaning as caseT1 in the set-up, and it must stay in step with it, since originTangent
  // was derived under that case.
  const bool right = (c == 0.0 && rightTestRadius >= 0.0) || (c == 200.0 && rBeg < 0.0);
  const double u = originTangent * f;
  FramePoint p{s.x, s.y, 0.0};
  if (right) {
    p.normal = u + s.tau - c + 100.0;
  } else {
    p.normal = u - s.tau + c + 100.0;
    // The series gives y toward the turn, but the frame's y axis points right, so a left bend
    // needs it negated.
    p.y = -p.y;
  }
  return p;
}

}  // namespace

// BERKO1
StationPoint pointAtStation(const ElementBlock& b, double station, const KernelOptions& opt) {
  StationPoint p;
  const double f = b.gradsPerRadian;
  const double ds = std::fabs(station - b.beginStation);
  if (b.kind == ElementKind::Arc) {
    const double k = normaliseUpFirst(ds / b.rBeg * f + b.centreDirection);
    // The right normal points to the centre on a right turn (k + 200) and away from it on a left
    // one (k).
    p.normal = normaliseUpFirst(withSign(100.0, b.rBeg) + k + 100.0);
    p.x = b.xc + std::fabs(b.rBeg) * std::cos(k / f);
    p.y = b.yc + std::fabs(b.rBeg) * std::sin(k / f);
    return p;
  }
  if (b.kind == ElementKind::Clothoid) {
    const FramePoint q = clothoidFramePoint(b.originLength, ds, std::fabs(b.rBeg) - std::fabs(b.rEnd), b.rEnd, b.rBeg,
                                            b.a, b.originTangent, f, opt);
    p.normal = normaliseDownFirst(q.normal);
    p.x = b.xo + q.x * b.cosOrigin - q.y * b.sinOrigin;
    p.y = b.yo + q.x * b.sinOrigin + q.y * b.cosOrigin;
    return p;
  }
  p.x = b.xBeg + ds * b.cosLine;
  p.y = b.yBeg + ds * b.sinLine;
  p.normal = b.beginDirection + 100.0;
  if (p.normal > 400.0) p.normal -= 400.0;
  return p;
}

// BERKO2
OffsetPoint offsetPointAlong(const OffsetElement& e, double sn, double gradsPerRadian, const KernelOptions& opt,
                             OffsetPoint carry) {
  // Starting from carry keeps the fields that this element kind does not compute.
  OffsetPoint p = carry;
  const double f = gradsPerRadian;
  const double ds = std::fabs(sn);
  const double span = std::fabs(e.endStation - e.beginStation);
  // Offsets 2 and 4 over 50 m give 3 at 25 m. There is no clamp, so a distance beyond the span
  // extrapolates.
  const double d = span < 1e-9 ? e.d1 : e.d1 + (e.d2 - e.d1) * ds / span;
  if (e.kind == ElementKind::Arc) {
    const double k = normaliseUpFirst(ds * f / e.rBeg + e.centreDirection) / f;
    // A positive offset lies to the right, so 3 m makes a radius of 100 into 97 and one of -100
    // into 103.
    const double radius = std::fabs(e.rBeg - d);
    p.x = e.xc + radius * std::cos(k);
    p.y = e.yc + radius * std::sin(k);
    p.centreAngle = k;
    return p;
  }
  if (e.kind == ElementKind::Clothoid) {
    // (R1 and R2 have one sign, so R1 says the bend as R-END does above.)
    const FramePoint q = clothoidFramePoint(e.originLength, ds, std::fabs(e.r1) - std::fabs(e.r2), e.r1, e.r1, e.a,
                                            e.originTangent, f, opt);
    p.normal = normaliseUpFirst(q.normal);
    const double n = p.normal / f;
    p.x = e.xo + d * std::cos(n) - q.y * e.sinOrigin + q.x * e.cosOrigin;
    p.y = e.yo + d * std::sin(n) + q.y * e.cosOrigin + q.x * e.sinOrigin;
    return p;
  }
  const double v = (e.beginDirection + 100.0) / f;
  p.x = e.xBeg + ds * e.cosLine + d * std::cos(v);
  p.y = e.yBeg + ds * e.sinLine + d * std::sin(v);
  return p;
}

// STAK
Projection projectOntoLine(double xa, double ya, double x1, double y1, double x2, double y2, double direction,
                           double gradsPerRadian, const KernelOptions& opt) {
  Projection p;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (dx == 0.0 && dy == 0.0) {
    p.footX = x1;
    // Dividing by the larger difference keeps the slope within 1 and never divides by zero.
    p.footY = y1;
  } else if (std::fabs(dy) > std::fabs(dx)) {
    const double k = dx / dy;
    p.footX = (x1 + k * (ya - y1) + k * k * xa) / (1.0 + k * k);
    p.footY = ya + k * (xa - p.footX);
  } else {
    const double m = dy / dx;
    p.footX = (xa + m * (ya - y1) + m * m * x1) / (1.0 + m * m);
    p.footY = y1 + m * (p.footX - x1);
  }
  p.distance = std::hypot(xa - p.footX, ya - p.footY);
  const double a = directionGrads(x1, y1, xa, ya, gradsPerRadian);
  const double fy = direction;
  // Left means up to 200 grads before the direction, across 400 as well: for 100, points at 50 and
  // 350 are left and 150 is right. The sign rests on the direction passed in, which must agree
  // with the two points.
  const bool left = fy >= 200.0 ? (fy >= a && a + 200.0 >= fy) : (fy >= a || a >= fy + 200.0);
  if (left) p.distance = -p.distance;
  if (opt.indicator == FootIndicator::FarFromFirstPoint) {
    p.indicator = std::hypot(p.footX - x1, p.footY - y1) > 1000.0 ? 1.0 : -1.0;
  } else {
    const double n1 = sq(p.footX - x1) + sq(p.footY - y1);
    const double n2 = sq(p.footX - x2) + sq(p.footY - y2);
    // A foot equally far from both points gives 1.
    p.indicator = n1 < n2 ? -1.0 : 1.0;
  }
  return p;
}

}  // namespace liro::geometry
