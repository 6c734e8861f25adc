/*
 * Turns the rows of a line's elements into geometry one interval card at a time, and gives offset
 * points along the element just set up. setUpNextElement finds the card's row, chains its begin
 * station to the end of the element before, and hands it to the straight, circle or clothoid
 * set-up. These fill Storage::el and leave their end direction for the next element's angle check.
 * pointAtStation then reads that current element, so it needs a successful set-up first and
 * answers only for the latest card. Angles are in grads, and a positive radius turns towards
 * increasing direction.
 */
#include "traverse/elements.hpp"

#include <cmath>

#include "geometry/angles.hpp"
#include "geometry/clothoid.hpp"
#include "listing/format.hpp"
#include "traverse/messages.hpp"

namespace liro::traverse {

namespace {

using listing::Line;

// Tolerances held in single precision: the chord tolerance 0.04 m and its
// quarter, the listing threshold of chord differences.
constexpr double kChordTolerance = 0.03999999910593033;
constexpr double kChordListingThreshold = 0.009999999776482582;
// A zero radius of a clothoid end in the set-up.
constexpr double kLargeRadius = 1000000.0;

void trace(Context& c, const char* name) {
  if (c.s.tracing()) c.listing.put(name);
}

double gradsOf(double radians) { return radians * kGradsPerRadian; }
double cosG(double grads) { return std::cos(grads * kRadiansPerGrad); }
double sinG(double grads) { return std::sin(grads * kRadiansPerGrad); }
// Adds a single turn, so the argument must not lie below -400.
double plus400IfNegative(double g) { return g < 0.0 ? g + 400.0 : g; }

// Direction of (dx, dy) in grads, [0, 400).
double directionGrads(double dx, double dy) { return plus400IfNegative(gradsOf(std::atan2(dy, dx))); }

// Angle check at the begin of the current element (not for the line's
// first element): T1 against the end direction of the element before.
void angleCheck(Context& c) {
  Storage& s = c.s;
  if (!s.firstElementDone) return;
  const double d = s.el.t1 - s.previousEndDirection;
  // Two nearly equal directions on either side of zero differ by almost 400, hence the second
  // test: 399.999 against 0.001 gives d = 399.998, and 400 - 399.998 = 0.002 is what counts. The
  // entry stores d itself, not the reduced value.
  if (std::fabs(d) >= s.angleTolerance && 400.0 - std::fabs(d) >= s.angleTolerance) {
    if (s.angleErrorCount >= kMaxCheckEntries) return;
    const int n = ++s.angleErrorCount;
    s.angleErrors.at(n, check::kFlag) = 1.0;
    // The begin station only marks the entry for now; setUpNextElement replaces it with the
    // element number.
    s.angleErrors.at(n, check::kElement) = s.el.beginStation;
    s.angleErrors.at(n, check::kValue) = d;
  }
}

// RAKIS: a straight line from its begin to its end point.
void setUpStraight(Context& c) {
  trace(c, " ***RAKIS");
  Storage& s = c.s;
  CurrentElement& e = s.el;
  const double dx = e.xEnd - e.xBeg, dy = e.yEnd - e.yBeg;
  const double length = std::sqrt(dx * dx + dy * dy);
  // The length takes the sign of the interval, so a negative interval makes the stations fall
  // along the line.
  e.endStation = e.beginStation + std::copysign(length, e.interval);
  double t = std::atan2(dy, dx);
  if (t < 0.0) t += kTwoPi;
  e.sinT1 = std::sin(t);
  e.cosT1 = std::cos(t);
  e.t1 = gradsOf(t);
  // The check must come before previousEndDirection is overwritten below, or the element would be
  // compared with itself.
  angleCheck(c);
  e.t2 = e.t1;
  s.previousEndDirection = e.t1;
  s.firstElementDone = true;
}

// CIRKIS: a circular arc of radius R-BEG. through its begin and end points.
// The arc through more than 200 grads is recognised by its chord leaving the
// end tangent of the element before by more than 100 grads, or, for the
// line's first element, by its own station length (`stationLength`, from the
// element row) exceeding half the circle.
void setUpCircle(Context& c, double stationLength) {
  trace(c, " ***CIRKIS");
  Storage& s = c.s;
  CurrentElement& e = s.el;
  const double dx = e.xEnd - e.xBeg, dy = e.yEnd - e.yBeg;
  const double chordDirection = directionGrads(dx, dy);
  double r = e.rBeg;
  bool major = false;
  if (s.firstElementDone) {
    // The deviation is folded to 0 to 200 grads before it is compared with 100. Chord 350 after
    // direction 20 gives 330, folded to 70: the short arc. Chord 150 after direction 20 gives 130:
    // the long arc.
    double dev = std::fabs(chordDirection - s.previousEndDirection);
    if (dev >= 200.0) dev = 400.0 - dev;
    dev = 100.0 - dev;
    major = dev < 0.0;
  } else {
    major = stationLength > 200.0 * kRadiansPerGrad * std::fabs(r);
  }
  // For the long arc the centre lies on the other side of the chord, so the working radius changes
  // sign while e.rBeg keeps the true sense of turning.
  if (major) r = -r;
  const double chord = std::sqrt(dx * dx + dy * dy);
  // A chord longer than the diameter: a chord-error entry; the arc is set up
  // as a half circle so that nothing invented follows from it.
  double hh = r * r - chord * chord / 4.0;
  if (chord > 2.0 * std::fabs(r) + kChordTolerance && s.chordErrorCount < kMaxCheckEntries) {
    const int n = ++s.chordErrorCount;
    s.chordErrors.at(n, check::kFlag) = 1.0;
    s.chordErrors.at(n, check::kElement) = e.beginStation;
    s.chordErrors.at(n, check::kValue) = chord - 2.0 * std::fabs(r);
  }
  if (hh < 0.0) hh = 0.0;
  // h is the distance from the chord to the centre and beta the angle at the begin point between
  // chord and centre. With R = 100, chord 100 and chord direction 0: h = 86.603, beta = 66.667, T1
  // = -33.333 before reduction to the turn, and the arc is 104.72.
  const double h = std::sqrt(hh);
  const double beta = gradsOf(std::atan2(h, chord / 2.0));
  const double toCentre = geometry::gradsInTurn(chordDirection + std::copysign(beta, r));
  e.t1 = geometry::gradsInTurn(toCentre - std::copysign(100.0, r));
  e.xCentre = e.xBeg + std::fabs(r) * cosG(toCentre);
  e.yCentre = e.yBeg + std::fabs(r) * sinG(toCentre);
  e.arcLength = (200.0 - 2.0 * beta) * std::fabs(r) * kRadiansPerGrad;
  // The flipped radius gave the tangent against the running direction and the length of the short
  // arc. The tangent is turned by 200 grads and the arc becomes the rest of the circle, in the
  // example above 628.32 - 104.72 = 523.60.
  if (major) {
    e.t1 = plus400IfNegative(e.t1 - 200.0);
    e.arcLength = kTwoPi * std::fabs(e.rBeg) - e.arcLength;
  }
  e.endStation = e.beginStation + std::copysign(e.arcLength, e.interval);
  angleCheck(c);
  e.t2 = geometry::gradsInTurn(e.t1 + kGradsPerRadian * e.arcLength / e.rBeg);
  s.previousEndDirection = e.t2;
  s.firstElementDone = true;
  // Direction from the centre to the begin point, from which pointAtStation turns along the arc.
  e.radialBegin = plus400IfNegative(toCentre - 200.0);
}

// KLOTIS: a clothoid of parameter A between its begin and end points.
void setUpClothoid(Context& c) {
  trace(c, " ***KLOTIS");
  Storage& s = c.s;
  CurrentElement& e = s.el;
  const double a2 = e.param * e.param;
  // Arc lengths from the clothoid's origin to the two ends, A²/R, with a zero radius meaning the
  // origin itself. A = 100 with radii 0 and 200 gives 0 and 50, so the element is 50 long.
  const double l1 = e.rBeg != 0.0 ? a2 / std::fabs(e.rBeg) : 0.0;
  const double l2 = e.rEnd != 0.0 ? a2 / std::fabs(e.rEnd) : 0.0;
  e.lengthToBegin = l1;
  e.length = std::fabs(l1 - l2);
  e.endStation = e.beginStation + std::copysign(e.length, e.interval);
  double x1, y1, tau1, x2, y2, tau2;
  clothoidSeries(c, l1, x1, y1, tau1);
  clothoidSeries(c, l2, x2, y2, tau2);
  // Zero radii are replaced only after the lengths are taken from them. The large radius carries
  // the sign of the other end, so that the comparisons of size and sign here and in pointAtStation
  // hold.
  if (e.rBeg == 0.0) e.rBeg = std::copysign(kLargeRadius, e.rEnd == 0.0 ? 1.0 : e.rEnd);
  if (e.rEnd == 0.0) e.rEnd = std::copysign(kLargeRadius, e.rBeg);
  const bool towardsOrigin = std::fabs(e.rBeg) < std::fabs(e.rEnd);
  const double chordAngle = gradsOf(std::atan2(std::fabs(y2 - y1), std::fabs(x2 - x1)));
  const double dx = e.xEnd - e.xBeg, dy = e.yEnd - e.yBeg;
  double d = directionGrads(dx, dy);
  const double givenChord = std::sqrt(dx * dx + dy * dy);
  // Point i: the end of the element farther from the origin; d runs from it
  // towards the nearer end.
  double polar, xi, yi, farX, farY;
  if (!towardsOrigin) {
    d = plus400IfNegative(d - 200.0);
    polar = gradsOf(std::atan2(y2, x2));
    xi = x2;
    yi = y2;
    farX = e.xEnd;
    farY = e.yEnd;
  } else {
    polar = gradsOf(std::atan2(y1, x1));
    xi = x1;
    yi = y1;
    farX = e.xBeg;
    farY = e.yBeg;
  }
  const bool rightward = e.rBeg >= 0.0;
  const bool sameSense = (rightward && !towardsOrigin) || (!rightward && towardsOrigin);
  // Direction from point i to the origin. When the nearer end is the origin itself, polar equals
  // chordAngle and this is simply d. The -400 in the second case keeps the result within one turn
  // after the correction.
  const double toOrigin = plus400IfNegative(sameSense ? d - chordAngle + polar : d + chordAngle - polar - 400.0);
  const double ownChord = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const double ri = std::sqrt(xi * xi + yi * yi);
  // The origin is measured from the farther end with the clothoid's own distance, so any
  // difference between the given and the computed chord shows at the nearer end.
  e.xOrigin = farX + ri * cosG(toOrigin);
  e.yOrigin = farY + ri * sinG(toOrigin);
  e.axis = plus400IfNegative((sameSense ? d - chordAngle : d + chordAngle) - 200.0);
  e.sinAxis = sinG(e.axis);
  e.cosAxis = cosG(e.axis);
  // Tangent in the running direction: the axis turned by tau, and reversed when the element runs
  // towards the origin. For A = 100, radii 0 and 200 and chord direction 0, chordAngle is about
  // 2.65 and tau at the end 7.96, giving T1 = 397.35 and T2 = 5.31.
  auto tangentAt = [&](double tau) {
    double t;
    if (rightward && !towardsOrigin) {
      t = d - chordAngle + tau + 200.0;
    } else if (rightward) {
      t = d + chordAngle - tau;
    } else if (towardsOrigin) {
      t = d - chordAngle + tau;
    } else {
      t = d + chordAngle - tau + 200.0;
    }
    return geometry::positiveAngle(t, 400.0);
  };
  e.t1 = tangentAt(tau1);
  angleCheck(c);
  e.t2 = tangentAt(tau2);
  s.previousEndDirection = e.t2;
  s.firstElementDone = true;
  const double diff = ownChord - givenChord;
  if (std::fabs(diff) >= kChordListingThreshold && s.chordErrorCount < kMaxCheckEntries) {
    const int n = ++s.chordErrorCount;
    // Differences from the listing threshold up to the chord tolerance are entered with flag 0,
    // larger ones with flag 1; 0.025 m gets 0.
    s.chordErrors.at(n, check::kFlag) = std::fabs(diff) >= kChordTolerance ? 1.0 : 0.0;
    s.chordErrors.at(n, check::kElement) = e.beginStation;
    s.chordErrors.at(n, check::kValue) = diff;
  }
}

void elementListing(Context& c, int rowIndex) {
  Storage& s = c.s;
  const CurrentElement& e = s.el;
  const auto& r = s.rows;
  Line first;
  // The 0.02 added before truncation lets a number held as 6.99 print as 7. The radii come from
  // the row, since the set-up may have replaced a zero radius in the current element, and x0 and
  // y0 are added back to the coordinates.
  first.x(1).i(listing::truncated(r.at(rowIndex, row::kElement) + 0.02), 4).f(e.beginStation, 11, 3)
      .f(r.at(rowIndex, row::kRBeg), 10, 2).f(r.at(rowIndex, row::kParam), 9, 3).f(e.xBeg + s.x0, 13, 3)
      .f(e.yBeg + s.y0, 12, 3);
  if (e.offsetBegin != 0.0) first.f(e.offsetBegin, 8, 2);
  Line second;
  second.f(r.at(rowIndex, row::kREnd), 26, 2).f(e.xEnd + s.x0, 22, 3).f(e.yEnd + s.y0, 12, 3);
  if (e.offsetEnd != 0.0) second.f(e.offsetEnd, 8, 2);
  c.listing.put(first);
  c.listing.put(second);
}

}  // namespace

void clothoidSeries(Context& c, double length, double& x, double& y, double& tau) {
  trace(c, " ***KLOKO");
  const double a = c.s.el.param;
  x = 0.0;
  y = 0.0;
  tau = 0.0;
  if (a == 0.0) return;
  // This is tau in radians: length 50 with A = 100 gives 2500 / 20000 = 0.125, or 7.96 grads.
  const double t = length * length / (2.0 * a * a);
  if (t == 0.0) return;
  // The series is scaled by the arc length itself: the sign of A (a record
  // of the table-10 store may carry one) does not mirror the clothoid.
  const geometry::ClothoidPoint p = geometry::clothoidBySeries(std::fabs(a), t, 7);
  // A negative length mirrors the point through the origin while tau stays positive.
  x = std::copysign(p.x, length);
  y = std::copysign(p.y, length);
  tau = t * kGradsPerRadian;
}

int rangeAt(Context& c, double station) {
  Storage& s = c.s;
  int k = 100;
  for (int j = 1; j <= s.rangeCount; ++j) {
    const double from = s.ranges.at(j, range::kFrom), to = s.ranges.at(j, range::kTo);
    // The product is not negative between the limits, ends included, whichever limit is larger:
    // station 150 in a range from 200 to 100 gives (-50)(-50). The 100 for no match is positive,
    // so a caller testing for > 0 excludes only ranges whose point a is 0.
    if ((station - from) * (to - station) >= 0.0) {
      k = s.ranges.at(j, range::kPointA) == 0.0 ? -j : j;
      break;
    }
  }
  if (s.tracing()) {
    c.listing.empty();
    c.listing.put(Line().t(" *** BEGY").x(5).f(station, 12, 3).x(5).i(k, 5));
  }
  return k;
}

void appendPoint(Context& c, Table<kMaxPoints, 3>& list, int& count, double station, double x, double y) {
  if (count >= kMaxPoints) printMessage(c, 12);  // stops the run
  ++count;
  list.at(count, point::kStation) = station;
  list.at(count, point::kX) = x;
  list.at(count, point::kY) = y;
}

bool pointAtStation(Context& c, double station) {
  trace(c, " ***BERKO");
  Storage& s = c.s;
  const CurrentElement& e = s.el;
  const double d = std::fabs(station - e.beginStation);
  const double length = std::fabs(e.endStation - e.beginStation);
  // The sign of the product tells on which side of the begin point the station lies, seen in the
  // running direction; the second test allows 0.01 beyond the end.
  if ((station - e.beginStation) * e.interval < -kChordListingThreshold || d > length + kChordListingThreshold) {
    return false;
  }
  // Linear between the ends: offsets 3 and 5 over a length of 40 give 3.5 at d = 10. An element
  // without length keeps the begin offset and avoids the division.
  double offset = e.offsetBegin;
  if (length > 0.0) offset += (e.offsetEnd - e.offsetBegin) * d / length;
  auto innerBeyondRadius = [&](double radius) {
    // Offset and radius of equal sign mean the side of the centre; an offset equal to the radius
    // still passes. The card number serves only as a marker, because set-up has already moved it
    // on; the element number is therefore read through rowIndex.
    if (offset * radius > 0.0 && std::fabs(offset) > std::fabs(radius)) {
      if (s.innerOffsetReported != s.card) {
        s.innerOffsetReported = s.card;
        printNote(c, Line().t(" SIDEAVSTAND").f(offset, 8, 2).t(" STØRRE ENN RADIUS I ELEMENT NR ")
                         .f(s.rows.at(e.rowIndex, row::kElement), 5, 0).t(" PUNKTET SLØYFES"), true);
      }
      return true;
    }
    return false;
  };
  if (e.type == kCircle) {
    if (innerBeyondRadius(e.rBeg)) return false;
    const double phi = geometry::gradsInTurn(e.radialBegin + kGradsPerRadian * d / e.rBeg);
    // With offset 3, R = 100 gives 97 and R = -100 gives 103.
    const double r = std::fabs(e.rBeg - offset);
    s.pointX = e.xCentre + r * cosG(phi);
    s.pointY = e.yCentre + r * sinG(phi);
    return true;
  }
  if (e.type == kClothoid) {
    const bool away = std::fabs(e.rBeg) >= std::fabs(e.rEnd);
    const double l = e.lengthToBegin + (away ? d : -d);
    // The radius at this point is A²/l, 200 for A = 100 and l = 50. At the origin it is infinite,
    // so no offset can exceed it and the test is skipped.
    if (l > 0.0 && innerBeyondRadius(std::copysign(e.param * e.param / l, e.rBeg))) return false;
    double x, y, tau;
    clothoidSeries(c, l, x, y, tau);
    double a;
    // y is mirrored where the curve bends to the negative side of the axis, and a is the running
    // tangent plus 100 grads, the direction of positive offsets. Running towards the origin
    // reverses the tangent and with it which sign of the radius needs the mirroring.
    if (away) {
      if (e.rEnd < 0.0) {
        y = -y;
        a = e.axis - tau + 100.0;
      } else {
        a = e.axis + tau + 100.0;
      }
    } else {
      if (e.rBeg < 0.0) {
        a = e.axis + tau - 200.0 + 100.0;
      } else {
        y = -y;
        a = e.axis - tau + 200.0 + 100.0;
      }
    }
    a = geometry::positiveAngle(a, 400.0);
    s.pointX = e.xOrigin + x * e.cosAxis - y * e.sinAxis + offset * cosG(a);
    s.pointY = e.yOrigin + x * e.sinAxis + y * e.cosAxis + offset * sinG(a);
    return true;
  }
  double a = e.t1 + 100.0;
  if (a > 400.0) a -= 400.0;
  s.pointX = e.xBeg + d * e.cosT1 + offset * cosG(a);
  s.pointY = e.yBeg + d * e.sinT1 + offset * sinG(a);
  return true;
}

// On success status is left as the caller set it, and the card number moves on only then. Both
// failures return with the card unchanged.
void setUpNextElement(Context& c, int& status) {
  trace(c, " ***ELLA");
  Storage& s = c.s;
  CurrentElement& e = s.el;
  s.lineFinished = false;
  const int k = s.card;
  // The end station of the element before becomes the begin station of this one; it must be read
  // before the current element is cleared.
  double running = e.endStation;
  const double number = s.intervals.at(k, interval::kElement);
  int found = 0;
  if (number != 0.0) {
    for (int r = 1; r <= s.rowCount; ++r) {
      if (s.rows.at(r, row::kElement) == number) {
        found = r;
        break;
      }
    }
  }
  if (found == 0) {
    printMessage(c, 8, 0, 0, number);
    status = -1;
    printMessage(c, 4);
    return;
  }
  // The first card starts the chain from its row's own begin station. Clearing firstElementDone
  // skips the angle check and makes setUpCircle judge the arc by station length.
  if (k == 1) {
    running = s.rows.at(found, row::kBeginStation);
    s.firstElementDone = false;
    printMessage(c, 10);
  }
  // The line must run on from the end of the element before.
  bool gap = false;
  if (k > 1) {
    const double gx = s.rows.at(found, row::kXBeg) - e.xEnd, gy = s.rows.at(found, row::kYBeg) - e.yEnd;
    // A gap is reported but does not stop the set-up; the flag leads to an entry among the angle
    // errors further down.
    if (std::sqrt(gx * gx + gy * gy) > kChordTolerance) {
      printMessage(c, 9, 0, 0, number);
      gap = true;
    }
  }
  // The row's own station length (0 when its end station is not given).
  const double stationLength =
      s.rows.at(found, row::kEndStation) == 0.0
          ? 0.0
          : std::fabs(s.rows.at(found, row::kEndStation) - s.rows.at(found, row::kBeginStation));
  e = CurrentElement{};
  e.beginStation = running;
  e.xBeg = s.rows.at(found, row::kXBeg);
  e.yBeg = s.rows.at(found, row::kYBeg);
  e.xEnd = s.rows.at(found, row::kXEnd);
  e.yEnd = s.rows.at(found, row::kYEnd);
  e.rBeg = s.rows.at(found, row::kRBeg);
  e.rEnd = s.rows.at(found, row::kREnd);
  e.param = s.rows.at(found, row::kParam);
  e.interval = s.intervals.at(k, interval::kInterval);
  e.offsetBegin = s.intervals.at(k, interval::kOffsetBegin);
  e.offsetEnd = s.intervals.at(k, interval::kOffsetEnd);
  e.rowIndex = found;
  s.rows.at(found, row::kBeginStation) = running;

  // The old counts limit the renumbering below to entries made by this element, and the old
  // direction is kept because the set-up overwrites it.
  const int anglesBefore = s.angleErrorCount, chordsBefore = s.chordErrorCount;
  const double endDirectionBefore = s.previousEndDirection;
  double value = 0.0;
  // A parameter makes the element a clothoid whatever its radii; only without one does the begin
  // radius decide between circle and straight line.
  if (e.param != 0.0) {
    setUpClothoid(c);
    e.type = kClothoid;
    value = e.param;
  } else if (e.rBeg != 0.0) {
    setUpCircle(c, stationLength);
    e.type = kCircle;
    value = e.rBeg;
  } else {
    setUpStraight(c);
    e.type = kStraight;
    value = e.rBeg;
  }
  const int t = s.tangentCount + 1;
  if (t >= kMaxTangentPoints) {  // room is kept for the line's end entry
    printMessage(c, 11);
    status = -1;
    printMessage(c, 4);
    return;
  }
  // The row is not counted until the range check below accepts the station; otherwise the next
  // element writes over it.
  s.tangents.at(t, tangent::kType) = e.type;
  s.tangents.at(t, tangent::kElement) = std::trunc(number);
  s.tangents.at(t, tangent::kValue) = value;
  for (int n = anglesBefore + 1; n <= s.angleErrorCount; ++n) {
    if (s.angleErrors.at(n, check::kElement) == running) s.angleErrors.at(n, check::kElement) = number;
  }
  for (int n = chordsBefore + 1; n <= s.chordErrorCount; ++n) {
    if (s.chordErrors.at(n, check::kElement) == running) s.chordErrors.at(n, check::kElement) = number;
  }
  // A gap is entered even when the directions agree, but an angle entry already made for this
  // element is not doubled.
  if (gap && s.angleErrorCount == anglesBefore && s.angleErrorCount < kMaxCheckEntries) {
    const int n = ++s.angleErrorCount;
    s.angleErrors.at(n, check::kFlag) = 1.0;
    s.angleErrors.at(n, check::kElement) = number;
    s.angleErrors.at(n, check::kValue) = e.t1 - endDirectionBefore;
  }

  // Positive offsets lie at the tangent plus 100 grads, as in pointAtStation.
  double a = e.t1 + 100.0;
  if (a > 400.0) a -= 400.0;
  const double bx = e.xBeg + e.offsetBegin * cosG(a), by = e.yBeg + e.offsetBegin * sinG(a);
  if (rangeAt(c, running) > 0) {
    s.tangents.at(t, tangent::kStation) = running;
    s.tangents.at(t, tangent::kX) = bx;
    s.tangents.at(t, tangent::kY) = by;
    s.tangentCount = t;
    appendPoint(c, s.linePoints, s.linePointCount, running, bx, by);
    // Only the line's first point enters the point list here.
    if (k == 1) appendPoint(c, s.points, s.pointCount, running, bx, by);
  }
  s.card = k + 1;
  s.rows.at(found, row::kEndStation) = e.endStation;
  if (s.card > s.intervalCount) s.lineFinished = true;
  if (s.trace <= 0) elementListing(c, found);
}

}  // namespace liro::traverse
