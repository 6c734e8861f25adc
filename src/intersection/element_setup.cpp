/*
 * Prepares the two elements of an intersection for the iteration. Each element number is looked up
 * in the table-10 rows, and the row is copied both into a slot of E and into the shared element
 * block. The geometry kernel completes the block, and the line, arc or clothoid routine stores its
 * results and the offset values in the slot. The remaining functions call the same kernel with the
 * same options for single points and distances. Coordinates stay reduced by the local origin
 * throughout, except in the printed element lines.
 */
#include "intersection/element_setup.hpp"

#include <cmath>

#include "intersection/messages.hpp"
#include "listing/format.hpp"

namespace liro::intersection {

namespace {

using listing::Line;
using listing::truncated;

// Element row columns (the table-10 record values).
constexpr int kRowElement = 1;
constexpr int kRowBeginStation = 2;
constexpr int kRowRBegin = 3;
constexpr int kRowREnd = 4;
constexpr int kRowParameter = 5;
// Columns 6 to 9 are less the local origin while the row is marked as reduced.
constexpr int kRowXBegin = 6;
constexpr int kRowYBegin = 7;
constexpr int kRowXEnd = 8;
constexpr int kRowYEnd = 9;
constexpr int kRowEndStation = 10;

// Slope of an offset line parallel to the Y axis.
constexpr double kVerticalSlope = 1.0E8;

// The first element row 1..elementRows with this number; 0 when none.  A
// struck row (number 0) is never found.
int findRow(const job::Run& run, const Storage& s, double element) {
  if (element == 0.0) return 0;
  for (int row = 1; row <= s.elementRows; ++row) {
    if (run.table10.V(row, kRowElement) == element) return row;
  }
  return 0;
}

// Gradient of an offset from d1 to d2 over a length; 0 for a zero length.
double gradient(double d1, double d2, double length) { return length != 0.0 ? (d2 - d1) / length : 0.0; }

// BYTTP: the clothoid in slot k runs from its larger radius towards its
// smaller one (away from its origin): stations, radii (negated), end points
// and the record's offsets (negated) exchanged.
void reverseClothoid(job::Run& run, Storage& s, int i, int k, int c) {
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" ***BYTTP");
  }
  auto& E = s.E;
  E(k, slot::kReversed) = -1.0;
  std::swap(E(k, slot::kBeginStation), E(k, slot::kEndStation));
  // Running the other way turns right into left, so radii and offsets change sign as well as
  // place: radii 200 and 500 become -500 and -200, offsets 2 and 3 become -3 and -2.
  const double r1 = E(k, slot::kRBegin), r2 = E(k, slot::kREnd);
  E(k, slot::kRBegin) = -r2;
  E(k, slot::kREnd) = -r1;
  std::swap(E(k, slot::kXBegin), E(k, slot::kXEnd));
  std::swap(E(k, slot::kYBegin), E(k, slot::kYEnd));
  const double d1 = s.I(i, c + 1), d2 = s.I(i, c + 2);
  // The record itself is changed, so later readers of these offsets get them in the reversed
  // sense.
  s.I(i, c + 1) = -d2;
  s.I(i, c + 2) = -d1;
}

// RAKIS2
void setUpLine(job::Run& run, Storage& s, int k, double d1, double d2) {
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" RAKIS2");
  }
  auto& b = s.block;
  const geometry::KernelOptions opt = kernelOptions(run, s);
  geometry::setUpLine(b, s.angleErrors, opt);
  auto& E = s.E;
  E(k, slot::kEndStation) = b.endStation;
  E(k, slot::kKind) = 1.0;
  E(k, slot::kLineLength) = std::fabs(b.endStation - b.beginStation);
  // Adding 100 grads, a quarter turn, gives the direction to the right of the line. At direction 0
  // an offset of 2 therefore moves the point by 2 along Y.
  const double w = (b.beginDirection + 100.0) / kGradsPerRadian;
  E(k, slot::kOffsetPointX) = b.xBeg + d1 * std::cos(w);
  E(k, slot::kOffsetPointY) = b.yBeg + d1 * std::sin(w);
  E(k, slot::kLineOffsetBeginX) = E(k, slot::kOffsetPointX);
  E(k, slot::kLineOffsetBeginY) = E(k, slot::kOffsetPointY);
  E(k, slot::kLineOffsetEndX) = b.xEnd + d2 * std::cos(w);
  E(k, slot::kLineOffsetEndY) = b.yEnd + d2 * std::sin(w);
  // Offsets 2 and 5 over a length of 100 give a gradient of 0.03.
  E(k, slot::kLineGradient) = gradient(d1, d2, E(k, slot::kLineLength));
  E(k, slot::kLineOffsetBegin) = d1;
  const double dx = E(k, slot::kLineOffsetEndX) - E(k, slot::kOffsetPointX);
  const double dy = E(k, slot::kLineOffsetEndY) - E(k, slot::kOffsetPointY);
  // The quotient is undefined when both offset points have the same X, so a very steep slope
  // stands in for it.
  E(k, slot::kTangentSlope) = dx != 0.0 ? dy / dx : kVerticalSlope;
  // Direction of the offset line (radians), for the crossing of the lines;
  // an offset line of no length runs as the element.
  E(k, slot::kTangentDirection) =
      (dx != 0.0 || dy != 0.0) ? std::atan2(dy, dx) : b.beginDirection / kGradsPerRadian;
}

// SIRKIS
void setUpArc(job::Run& run, Storage& s, int k, double d1, double d2) {
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" SIRKIS");
  }
  auto& b = s.block;
  const geometry::KernelOptions opt = kernelOptions(run, s);
  geometry::setUpArc(b, s.angleErrors, s.chordErrors, opt);
  auto& E = s.E;
  E(k, slot::kEndStation) = b.endStation;
  E(k, slot::kKind) = 2.0;
  E(k, slot::kArcOffsetBegin) = d1;
  E(k, slot::kCentreX) = b.xc;
  E(k, slot::kCentreY) = b.yc;
  // The length comes from the stations, whose difference may be negative, and needs the end
  // station stored above.
  E(k, slot::kArcGradient) = gradient(d1, d2, std::fabs(E(k, slot::kEndStation) - E(k, slot::kBeginStation)));
  E(k, slot::kCentreDirection) = b.centreDirection;
}

// CLOTIS
void setUpClothoid(job::Run& run, Storage& s, int i, int k, int c) {
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" ***CLOTIS");
  }
  auto& b = s.block;
  const geometry::KernelOptions opt = kernelOptions(run, s);
  const geometry::SetUpResult set = geometry::setUpClothoid(b, s.angleErrors, s.chordErrors, opt);
  auto& E = s.E;
  // Must come before the reversal, which exchanges the two stations; stored afterwards, it would
  // overwrite the exchanged one.
  E(k, slot::kEndStation) = b.endStation;
  if (std::fabs(b.rBeg) < std::fabs(b.rEnd)) reverseClothoid(run, s, i, k, c);
  E(k, slot::kKind) = 3.0;
  const double a = E(k, slot::kParameter);
  const double r = E(k, slot::kRBegin);
  // Clothoid length from the origin is A squared over R: A = 100 and R = -500 give 20. A radius of
  // 0 gives length 0 instead of a division by zero.
  E(k, slot::kOriginLengthAtBegin) = r != 0.0 ? a / std::fabs(r) * a : 0.0;
  // The offsets are read from the record and not passed in, because the reversal may just have
  // exchanged them.
  E(k, slot::kClothoidGradient) = gradient(s.I(i, c + 1), s.I(i, c + 2),
                                           std::fabs(E(k, slot::kEndStation) - E(k, slot::kBeginStation)));
  // Carries the linear offset back to the clothoid origin: 2 at the begin, a gradient of 0.01 and
  // an origin length of 20 give 1.8.
  E(k, slot::kOffsetAtOrigin) = s.I(i, c + 1) - E(k, slot::kClothoidGradient) * E(k, slot::kOriginLengthAtBegin);
  E(k, slot::kOriginTangent) = b.originTangent;
  E(k, slot::kOriginX) = b.xo;
  E(k, slot::kOriginY) = b.yo;
  // Straight distance from the origin to the approximate point; both are in reduced coordinates,
  // so they can be subtracted directly.
  E(k, slot::kRunningLength) = std::hypot(s.I(i, rec::kEstimateX) - b.xo, s.I(i, rec::kEstimateY) - b.yo);
  geometry::labelEntry(s.chordErrors, set.chordEntry, b.beginStation, E(k, slot::kElement));
  E(k, slot::kOriginTangentSin) = b.sinOrigin;
  E(k, slot::kOriginTangentCos) = b.cosOrigin;
}

// The two element lines, from the element row in true coordinates and the
// offsets as the cards give them.
void elementLines(job::Run& run, const Storage& s, int row, int k, double point, double d1, double d2) {
  const auto& t = run.table10;
  // The table still holds reduced values here, so the origin is added for print only to rows
  // marked as reduced.
  const double dx = s.reduced(row) ? s.originX : 0.0;
  const double dy = s.reduced(row) ? s.originY : 0.0;
  Line first;
  if (k == 1) {
    run.listing.empty();
    first.i(truncated(point + 0.02), 4).i(truncated(t.V(row, kRowElement) + 0.02), 5);
  } else {
    // Width 9 equals the 4 and 5 of the first slot's line, which keeps the element numbers in one
    // column.
    first.i(truncated(t.V(row, kRowElement) + 0.02), 9);
  }
  first.f(t.V(row, kRowBeginStation), 11, 3).f(t.V(row, kRowRBegin), 11, 2).f(t.V(row, kRowParameter), 9, 3)
      .f(t.V(row, kRowXBegin) + dx, 12, 3).f(t.V(row, kRowYBegin) + dy, 12, 3);
  if (d1 != 0.0) first.f(d1, 8, 2);
  run.listing.put(first);
  Line second;
  // Widths 31 and 21 place the end radius and end coordinates under the begin values of the line
  // before.
  second.f(t.V(row, kRowREnd), 31, 2).f(t.V(row, kRowXEnd) + dx, 21, 3).f(t.V(row, kRowYEnd) + dy, 12, 3);
  if (d2 != 0.0) second.f(d2, 8, 2);
  run.listing.put(second);
}

}  // namespace

geometry::KernelOptions kernelOptions(job::Run& run, const Storage& s) {
  geometry::KernelOptions opt;
  opt.junctionCheck = false;
  opt.longArc = geometry::LongArcRule::StationLength;
  opt.seriesCutOff = 0.0;
  opt.root = geometry::RootPolicy::ClampAtZero;
  opt.reportChordBeyondDiameter = false;
  opt.indicator = geometry::FootIndicator::NearerToFirstPoint;
  if (s.tracing()) {
    // The trace holds a reference to the run, so the options must not outlive it.
    opt.seriesEntryTrace = [&run](double ell, double xk, double yk, double tau) {
      run.listing.put(Line().t(" ***KLOKO2").f(ell, 12, 4).f(xk, 12, 4).f(yk, 12, 4).f(tau, 12, 4));
    };
  }
  return opt;
}

// KLOKO2
geometry::SeriesPoint clothoidPoint(job::Run& run, const Storage& s, double ell, double a, bool traced) {
  geometry::KernelOptions opt = kernelOptions(run, s);
  // Lets a caller silence the series trace for this call while tracing stays on.
  if (!traced) opt.seriesEntryTrace = nullptr;
  return geometry::clothoidSeries(ell, a, kGradsPerRadian, opt);
}

// STAK2
LineDistance distanceFromLine(job::Run& run, const Storage& s, double px, double py, double x1, double y1,
                              double x2, double y2) {
  const double d = geometry::directionGrads(x1, y1, x2, y2, kGradsPerRadian);
  const geometry::Projection p =
      geometry::projectOntoLine(px, py, x1, y1, x2, y2, d, kGradsPerRadian, kernelOptions(run, s));
  if (s.tracing()) {
    run.listing.put(Line().t(" STAK2").f(px, 12, 2).f(py, 12, 2).f(p.distance, 12, 2).f(p.indicator, 12, 2)
                        .f(x1, 12, 2).f(y1, 12, 2).f(x2, 12, 2).f(y2, 12, 2));
  }
  return {p.distance, p.indicator};
}

// BEREL
void setUpIntersection(job::Run& run, Storage& s, int& status, int i) {
  if (s.tracing()) run.listing.put(Line().t(" ***BEREL").i(status, 10).i(i, 10));
  // The offsets as the cards give them (a reversed clothoid turns its own).
  const double cardOffsets[2][2] = {{s.I(i, rec::kBaseOffsetBegin), s.I(i, rec::kBaseOffsetEnd)},
                                    {s.I(i, rec::kSideOffsetBegin), s.I(i, rec::kSideOffsetEnd)}};
  // Both slots are handled even when the first fails, so each missing element gets its own
  // message. Status is only ever lowered here; the driver sets it back to 0 for the next
  // intersection.
  for (int k = 1; k <= kSlots; ++k) {
    run.tick();
    const int c = rec::elementValue(k);
    // Each routine fills only the values of its own element kind, so leftovers from the previous
    // intersection have to go first.
    for (int v = 1; v <= kSlotValues; ++v) s.E(k, v) = 0.0;
    auto& b = s.block;
    b = geometry::ElementBlock{};
    b.previousElement = false;
    const double element = s.I(i, c);
    const int row = findRow(run, s, element);
    if (row == 0) {
      printMessage(run, s, 10, element);
      status = -1;
    } else {
      const auto& t = run.table10;
      for (int v = 1; v <= 10; ++v) s.E(k, v) = t.V(row, v);
      b.beginStation = t.V(row, kRowBeginStation);
      b.xBeg = t.V(row, kRowXBegin);
      b.yBeg = t.V(row, kRowYBegin);
      b.rBeg = t.V(row, kRowRBegin);
      b.xEnd = t.V(row, kRowXEnd);
      b.yEnd = t.V(row, kRowYEnd);
      b.rEnd = t.V(row, kRowREnd);
      b.a = t.V(row, kRowParameter);
      b.endStation = t.V(row, kRowEndStation);
      // Carries the station difference itself, not just 1 or -1: stations 1200 to 1000 give -200.
      // An end station of 0 counts as not given and yields 1.
      b.stationingSign = b.endStation != 0.0 ? b.endStation - b.beginStation : 1.0;
      b.gradsPerRadian = kGradsPerRadian;
      b.chordTolerance = geometry::kChordToleranceSetOut;
      const double d1 = s.I(i, c + 1), d2 = s.I(i, c + 2);
      // The parameter decides first, then the radii. For rows read from this job's cards, checkRow
      // has struck those with A = 0 and unequal radii, so their sum is 0 only when both radii are
      // 0, which means a line.
      if (b.a != 0.0) {
        setUpClothoid(run, s, i, k, c);
      } else if (b.rBeg + b.rEnd != 0.0) {
        setUpArc(run, s, k, d1, d2);
      } else {
        setUpLine(run, s, k, d1, d2);
      }
      // Print option 1 suppresses the element lines; the offsets shown are those saved before any
      // reversal.
      if (s.traceSwitch <= 0) {
        elementLines(run, s, row, k, s.I(i, rec::kPoint), cardOffsets[k - 1][0], cardOffsets[k - 1][1]);
      }
    }
    if (!s.chordErrors.empty()) {
      const geometry::CheckEntry entry = s.chordErrors.at(1);
      // Emptied for each slot, so that an entry of the first element is not reported again for the
      // second.
      s.chordErrors.clear();
      // With print option 1 a flagged chord error is still reported, but the intersection goes on
      // to the iteration.
      const bool stops = entry.flag != 0.0 && s.traceSwitch != 1;
      printMessage(run, s, 13, entry.identifier, 0, 0, entry.difference, stops);
      if (stops) status = -1;
    }
  }
  run.listing.put(" ");
}

}  // namespace liro::intersection
