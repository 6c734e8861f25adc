/*
 * Runs a complete setting-out job on the storage shared through Context. runMainLineJob clears the
 * job state, reads the deck, builds the adjusted line and the main line, and stops if the check
 * lists forbid going on. setOutChain then walks the stations, asks findCrossedRow which adjusted
 * row each station's normal meets, iterates to the meeting point and passes the result to
 * listStation. Single points follow in setOutSinglePoints, which instead drops each point onto its
 * main-line element. Geometry is worked in coordinates reduced by x0 and y0, which are added back
 * for listing and export.
 */
#include "mainline/setting_out.hpp"

#include <algorithm>
#include <cmath>

#include "listing/format.hpp"
#include "mainline/construction.hpp"
#include "mainline/deck_reader.hpp"
#include "mainline/elements.hpp"
#include "mainline/messages.hpp"
#include "mainline/result_listing.hpp"

namespace liro::mainline {

namespace {

using geometry::ElementKind;
using listing::Line;
using listing::truncated;

// Convergence of the station iteration and the single-point search (4.0E-4, single precision).
constexpr double kConverged = 0.0004000000189989805;
// Gap at an element's begin and end (0.01, single precision).
constexpr double kEndGap = 0.009999999776482582;
// The normal of a main-line station reaches 1000 m to either side.
constexpr double kNormalReach = 1000.0;
// Round limits end a search that swings back and forth or creeps. A search that uses them up
// counts as not converged.
constexpr int kMaxRounds = 200;
constexpr int kMaxPointRounds = 50;
constexpr double kSame = 1e-6;

// A b of zero counts as positive, so the result keeps a's full size even for a zero span or
// distance.
double withSign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// The parameter is tested first because a clothoid row may also carry a begin radius and would
// otherwise pass for an arc.
ElementKind adjustedKind(const Storage& s, int n) {
  if (s.adjusted.at(n, adj::kParam) != 0.0) return ElementKind::Clothoid;
  if (s.adjusted.at(n, adj::kRBeg) != 0.0) return ElementKind::Arc;
  return ElementKind::Line;
}

// The direction lies 100 grads behind the normal on a 400-grad circle: a normal of 250 gives 150,
// and 30 gives 330.
double normalToDirection(double normal) {
  double d = normal - 100.0;
  if (d < 0.0) d += 400.0;
  return d;
}

// Storage outlives the job, so whatever the last job left in these counters, flags and lists must
// be reset before the deck is read.
void clearJob(Storage& s) {
  geometry::ElementBlock& b = s.block;
  // Replacing the block wipes its constants, so the tolerances and the grad factor have to be set
  // after this line.
  b = geometry::ElementBlock{};
  b.chordTolerance = geometry::kChordToleranceSetOut;
  b.angleTolerance = geometry::kAngleToleranceBase * 10.0;
  b.gradsPerRadian = geometry::kGradsPerRadianSetOut;
  // Serves as a number no ordinary row has, so the first station listed sees its adjusted row as a
  // new element.
  s.lastJlNumber = 100000.0;
  s.angleErrors.clear();
  s.chordErrors.clear();
  s.chainCount = 0;
  s.adjustedRows = 0;
  s.firstStationElement = 0;
  s.pageNumber = 0;
  s.pagePointCount = 0;
  s.groupCount = 0;
  s.controlLines = 0;
  s.nextStationRow = 1;
  s.nextMainLineEntry = 1;
  s.nextMainLineCard = 1;
  s.lastElementFlag = 2;
  s.stationListFull = false;
  s.mainLineEndListed = false;
  s.stationCount = 0;
  s.print = PrintRecord{};
  s.q = PointQuantities{};
  s.pending = 0;
  s.savedHlNumber = 0;
  s.chordBaseX = s.chordBaseY = 0.0;
  s.previousHlStation = s.previousJlStation = 0.0;
  s.previousJlX = s.previousJlY = 0.0;
  s.chainFirst = false;
  s.profilesFullNoted = false;
  s.exportRows.clear();
  s.lastOffsetPoint = geometry::OffsetPoint{};
  s.originSet = false;
  s.rowReduced.fill(false);
}

// The check lists after the construction: printed; true when a flagged
// entry forbids the setting-out.
bool judgeChecks(Context& c) {
  Storage& s = c.s;
  bool forbidden = false;
  auto entries = [&](const geometry::CheckList& list) {
    for (int k = 1; k <= list.count(); ++k) {
      const geometry::CheckEntry& e = list.at(k);
      c.out().put(Line().f(e.identifier, 7, 0).f(e.difference, 14, 3));
      // A flagged difference blocks the setting-out unless errorOverride is above 0.5. The entry
      // is printed either way.
      if (e.flag > 0.1 && !(s.errorOverride > 0.5)) forbidden = true;
    }
  };
  if (!s.angleErrors.empty()) {
    printMessage(c, 1);
    entries(s.angleErrors);
  }
  if (!s.chordErrors.empty()) {
    printMessage(c, 2);
    entries(s.chordErrors);
    // Flagged chord differences are noted as job errors even when the override lets the job
    // continue.
    for (int k = 1; k <= s.chordErrors.count(); ++k) {
      if (s.chordErrors.at(k).flag > 0.1) c.run.noteJobError("KORDEDIFFERENSE STØRRE ENN 0.04 M");
    }
  }
  return forbidden;
}

// Appends a transferred profile row (reduced coordinates of the adjusted-line point).
void transferPoint(Context& c, double station, double x, double y, double element) {
  common::TransferredProfiles& p = c.run.profiles;
  // next is the 1-based number of the row to fill, so a value below 1 means nothing has been
  // stored yet.
  if (p.next < 1) p.next = 1;
  if (p.next > common::TransferredProfiles::kRows) {
    // The notice goes out once per job, since clearJob resets the flag. Later points are dropped
    // from the transfer but still set out and listed.
    if (!c.s.profilesFullNoted) {
      c.out().empty();
      c.out().put(" OVERFØRTE PROFILER: LAGRINGSOMRÅDE FULLT (1000 RADER), RESTEN OVERFØRES IKKE");
      c.s.profilesFullNoted = true;
    }
    return;
  }
  common::ProfileRow& r = p.rows[static_cast<std::size_t>(p.next - 1)];
  r.station = station;
  r.x = x;
  r.y = y;
  // The row holds a 32-bit number, so a larger value is held at the limit instead of wrapping.
  r.element = static_cast<std::int32_t>(std::clamp<std::int64_t>(truncated(element), INT32_MIN, INT32_MAX));
  ++p.next;
}

// The station loop of one chain (adjusted-line rows first..last).
void setOutChain(Context& c, int first, int last) {
  Storage& s = c.s;
  auto& t = s.adjusted;
  const int startEntry = s.firstStationElement;
  int mainIndex = startEntry;
  // Column 4 of a main-line entry is the station row where that element begins.
  const int startRow = static_cast<int>(s.mainLine.at(startEntry, 4));
  int found = 0, lastSetOutRow = 0;
  s.previousHlStation = s.previousJlStation = 0.0;
  s.previousJlX = s.previousJlY = 0.0;
  s.pending = 0;
  s.chainFirst = true;
  bool havePrevious = false;
  for (int r = std::max(startRow, 1); r <= s.stationCount; ++r) {
    c.tick();
    const int nextIndex = mainIndex + 1;
    // True at the station row where the next main-line element begins. The start row is left out
    // because it opens the walk and is no change, and entries from nextMainLineEntry on do not
    // count.
    const bool atNextBegin = static_cast<int>(s.mainLine.at(nextIndex, 4)) == r && r != startRow &&
                             nextIndex < s.nextMainLineEntry;
    ReferenceLine line;
    const int n = findCrossedRow(c, r, found, first, last, line);
    // -1 when the normal met nothing: the next search starts at the chain's
    // first row, or, once the chain has given points, at the row of the last
    // one (past the chain's end a search from its first row would find the
    // chain again where the road bends back, far from the station).
    found = n > 0 ? n : (lastSetOutRow > 0 ? lastSetOutRow : n);
    bool setOut = false;
    if (n > 0) {
      const ElementKind kind = adjustedKind(s, n);
      const double a = t.at(n, adj::kParam);
      const double normal = s.stations.at(r, 4);
      const double begin = t.at(n, adj::kBeginStation), end = t.at(n, adj::kEndStation);
      const double span = end - begin;
      // The distance from the normal to the row's begin point is the first guess for how far to
      // run along the element.
      double dist = distanceFromLine(c, line, t.at(n, adj::kOffXBeg), t.at(n, adj::kOffYBeg), normal);
      // Turns the signed distance into a step along the element. With span 40 and a first distance
      // of -12, f is -1 and run starts at 12. A remaining -0.5 moves it to 12.5, while an
      // overshoot of +0.3 moves it back to 11.7.
      const double f = withSign(1.0, span) * withSign(1.0, dist);
      double run = f * dist;
      // Holds run between 0 and span. Multiplying by the sign of span makes the tests work for
      // falling stations as well: with span -30, a run of -35 is brought back to -30.
      if (run * withSign(1.0, span) < 0.0) run = 0.0;
      if ((span - run) * withSign(1.0, span) < 0.0) run = span;
      geometry::OffsetPoint p;
      bool converged = false;
      for (int round = 0; round < kMaxRounds; ++round) {
        c.tick();
        // The point is computed before the first test, so p matches run even when the begin point
        // already lies on the normal.
        p = pointOnAdjustedLine(c, run, n, kind, a);
        if (std::fabs(dist) < kConverged) {
          converged = true;
          break;
        }
        dist = distanceFromLine(c, line, p.x, p.y, normal);
        if (std::fabs(dist) < kConverged) {
          converged = true;
          break;
        }
        // Reached only when the point is still off the normal, so on convergence p and run belong
        // together.
        run += dist * f;
        if ((span - run) * withSign(1.0, span) < 0.0) run = span;
        if (run * withSign(1.0, span) < 0.0) run = 0.0;
      }
      // Held at an end of the element, a normal that passes within the
      // begin/end gap of it meets the element there (stations and lengths on
      // the cards carry millimetres).
      if (!converged && (run == span || run == 0.0) && std::fabs(dist) < kEndGap) converged = true;
      const double station = s.stations.at(r, 1);
      if (!converged) {
        printMessage(c, 4, 0, 0, station);
        c.out().empty();
        c.out().put(Line().t(" XIT=").f(p.x + s.x0, 11, 4).t(" YIT=").f(p.y + s.y0, 11, 4).t(" SEKT=").f(
            begin + run, 11, 4).t(" AV=").f(dist, 11, 5));
        // Message 17 opens a new page after the failure, so the count of forms has to restart with
        // it.
        printMessage(c, 17);
        s.groupCount = 0;
      } else if (std::hypot(p.x - s.stations.at(r, 2), p.y - s.stations.at(r, 3)) > kNormalReach) {
        // The normal meets the adjusted line only beyond the reach the search
        // gives it (a road that bends back on itself): no point at this
        // station, and the next search starts where the last point was found.
        found = lastSetOutRow;
      } else {
        setOut = true;
        lastSetOutRow = n;
        PointQuantities& q = s.q;
        const double mx = s.stations.at(r, 2), my = s.stations.at(r, 3);
        const double jlStation = begin + run;
        // The size is the distance between the two points, and the sign comes from farFoot. The
        // element's side value is taken off below, so q.distance is the deviation from that value.
        const double gap = std::hypot(p.x - mx, p.y - my) * (line.farFoot > 0.0 ? 1.0 : -1.0);
        const double sideValue = s.mainLine.at(mainIndex, 3);
        // At a changeover the transfer and export take the number of the element that begins here,
        // while the side value above is still that of the element that ends.
        const double numberHere = atNextBegin ? s.mainLine.at(nextIndex, 2) : s.mainLine.at(mainIndex, 2);
        if (s.transfer != 0) transferPoint(c, s.transferAdjustedStations ? jlStation : station, p.x, p.y, numberHere);
        // Starting from a fresh record keeps flags and numbers of the last station, some of them
        // changed by listStation, out of this one.
        q = PointQuantities{};
        q.hlStation = station;
        q.hlX = mx + s.x0;
        q.hlY = my + s.y0;
        q.hlDirection = normalToDirection(normal);
        q.distance = gap - sideValue;
        q.jlX = p.x + s.x0;
        q.jlY = p.y + s.y0;
        q.jlStation = jlStation;
        q.chord = havePrevious ? std::hypot(p.x + s.x0 - s.previousJlX, p.y + s.y0 - s.previousJlY) : 0.0;
        const double d1 = t.at(n, adj::kOffsetBeg), d2 = t.at(n, adj::kOffsetEnd);
        // The side offset runs linearly along the row: from 2 to 5 over a length of 30, a point 10
        // in gets 3. A row of almost no length uses the begin offset and avoids the division.
        q.sideOffset = std::fabs(span) < 1e-9 ? d1 : d1 + (d2 - d1) * std::fabs(jlStation - begin) / std::fabs(span);
        const double rowNumber = t.at(n, adj::kNumber);
        // An exact comparison works because listStation stores the row's number unrounded.
        // Neighbouring rows with the same number therefore do not count as a change.
        q.jlSet = rowNumber != s.lastJlNumber;
        q.jlNumber = truncated(rowNumber + 0.02);
        // Direction at the adjusted-line point and the print record.
        PrintRecord& pr = s.print;
        if (kind == ElementKind::Clothoid) {
          q.jlDirection = p.normal - 100.0;
          if (q.jlDirection < 0.0) q.jlDirection += 400.0;
          if (q.jlDirection > 400.0) q.jlDirection -= 400.0;
          pr.newLetter = 'A';
          pr.newValue = a;
        } else if (kind == ElementKind::Arc) {
          // The radius through the point is a quarter circle off the direction, so 100 grads are
          // added or taken away by the sign of the radius.
          q.jlDirection =
              geometry::normaliseUpFirst(p.centreAngle * s.block.gradsPerRadian + withSign(100.0, t.at(n, adj::kRBeg)));
          pr.newLetter = 'R';
          pr.newValue = t.at(n, adj::kRBeg);
        } else {
          q.jlDirection = t.at(n, adj::kBeginDirection);
          pr.newLetter = 'R';
          // The begin radius of a straight is 0, which the listing shows as a dash.
          pr.newValue = t.at(n, adj::kRBeg);
        }
        pr.newNumber = truncated(rowNumber + 0.02);
        pr.newOffset = d1;
        // The first row of a chain has no predecessor, so its record is blanked. The row before it
        // belongs to another chain or to none.
        if (n > first) {
          const int pn = n - 1;
          pr.previousNumber = truncated(t.at(pn, adj::kNumber) + 0.02);
          pr.previousOffset = t.at(pn, adj::kOffsetEnd);
          if (t.at(pn, adj::kParam) != 0.0) {
            pr.previousLetter = 'A';
            pr.previousValue = t.at(pn, adj::kParam);
          } else {
            pr.previousLetter = 'R';
            pr.previousValue = t.at(pn, adj::kRBeg);
          }
        } else {
          pr.previousNumber = 0;
          pr.previousLetter = ' ';
          pr.previousValue = 0.0;
          pr.previousOffset = 0.0;
        }
        q.hlSet = atNextBegin;
        if (atNextBegin) q.hlNumber = truncated(s.mainLine.at(nextIndex, 2));
        // Export rows must be taken before listStation, which may overwrite the chord and the
        // numbers in q.
        if (!c.run.exportFolder.empty()) {
          ExportRow x;
          x.element = truncated(numberHere);
          x.station = station;
          x.offset = q.distance;
          x.x = q.jlX;
          x.y = q.jlY;
          x.mainX = q.hlX;
          x.mainY = q.hlY;
          x.mainDirection = q.hlDirection;
          x.adjustedElement = truncated(rowNumber + 0.02);
          x.adjustedStation = q.jlStation;
          x.sideOffset = q.sideOffset;
          x.adjustedDirection = q.jlDirection;
          x.hasChord = havePrevious;
          x.chord = q.chord;
          s.exportRows.add(x);
        }
        listStation(c, truncated(s.mainLine.at(mainIndex, 2)), rowNumber, begin);
        // Updated after the listing, which still needs the earlier point for its chords. Stations
        // without a point leave it alone, so the next chord spans the gap.
        s.previousJlX = q.jlX;
        s.previousJlY = q.jlY;
        havePrevious = true;
      }
    }
    (void)setOut;
    // Advances on every path, also when the station gave no point, or the later changeovers would
    // be missed.
    if (atNextBegin) ++mainIndex;
  }
}

}  // namespace

// Finds the row a station's normal crosses by following the sign of the signed distance from the
// normal to successive row points. A change of sign against the starting point means the normal
// was crossed in between. The answer is a row number, or -1 when the chain stays on one side. The
// line passed in is filled with the normal and reused by the caller.
int findCrossedRow(Context& c, int r, int found, int first, int last, ReferenceLine& line) {
  Storage& s = c.s;
  auto& t = s.adjusted;
  if (s.tracing()) c.out().put(Line().t(" *** ELIRA I= ").i(r, 10).t(" N= ").i(found, 10));
  const double normal = s.stations.at(r, 4);
  const double p = normal / s.block.gradsPerRadian;
  const double mx = s.stations.at(r, 2), my = s.stations.at(r, 3);
  line.x1 = mx - 1000.0 * std::cos(p);
  line.y1 = my - 1000.0 * std::sin(p);
  line.x2 = mx + 1000.0 * std::cos(p);
  line.y2 = my + 1000.0 * std::sin(p);
  if (found < 0) found = 0;
  // The search resumes at the last row found and never looks at rows before it. A value outside
  // the chain, such as 0 or -1, starts it at the first row.
  const int start = (found >= first && found <= last) ? found : first;
  if (s.tracing()) {
    c.out().put(Line().t(" ***ELIRA S(I)= ").f(s.stations.at(r, 1), 12, 2).t(" KB= ").i(first, 5).t(" KC= ").i(
        last, 5).t(" KD= ").i(start, 5));
  }
  double reference = 0.0;
  for (int j = start; j <= last; ++j) {
    c.tick();
    const double a = distanceFromLine(c, line, t.at(j, adj::kOffXBeg), t.at(j, adj::kOffYBeg), normal);
    if (j == start) {
      reference = a;
      if (std::fabs(a) < kConverged) return j;
    } else {
      if (std::fabs(a) < kConverged) return j;
      // Row j begins on the other side, so the crossing lies in the row before. Begin distances of
      // 35, 12 and -8 for rows 3, 4 and 5 give row 4.
      if (a * reference < 0.0) return j - 1;
    }
    const double rb = t.at(j, adj::kRBeg), re = t.at(j, adj::kREnd);
    // A curve can cross the normal and return, leaving both ends on the same side. Testing its
    // middle point catches such a row, while a straight cannot do this and is skipped.
    if (rb + re != 0.0) {
      const double aj = t.at(j, adj::kParam);
      const ElementKind kind = aj != 0.0 ? ElementKind::Clothoid : ElementKind::Arc;
      const double half = std::fabs(t.at(j, adj::kEndStation) - t.at(j, adj::kBeginStation)) / 2.0;
      const geometry::OffsetPoint m = pointOnAdjustedLine(c, half, j, kind, aj);
      const double am = distanceFromLine(c, line, m.x, m.y, normal);
      if (am * reference < 0.0) return j;
    }
  }
  // No later row begins after the last one, so its end point decides whether the crossing lies in
  // it.
  const double a = distanceFromLine(c, line, t.at(last, adj::kOffXEnd), t.at(last, adj::kOffYEnd), normal);
  if (std::fabs(a) < kConverged) return last;
  if (a * reference > 0.0) return -1;
  return last;
}

// Works in two passes over the same points: the first lists the element belonging to each, the
// second finds the foot of each point on its element and prints the result. Elements that cannot
// be found are reported in the first pass and skipped silently in the second.
void setOutSinglePoints(Context& c) {
  Storage& s = c.s;
  geometry::ElementBlock& b = s.block;
  if (s.tracing()) {
    c.out().empty();
    c.out().put(" ***PUTS");
  }
  // Emptied so that the list printed at the end holds only the chord differences found for these
  // points.
  s.chordErrors.clear();
  s.controlLines = 0;
  if (s.adjustedCount > 0) printMessage(c, 10);
  if (s.trace <= 0) printMessage(c, 26);
  // The first card with this element number wins, and an element without a card gets 0.
  auto sideValueOf = [&](double e) {
    for (int k = 1; k <= s.mainLineCount; ++k) {
      if (s.mainLineCards.at(k, 1) == e) return s.mainLineCards.at(k, 2);
    }
    return 0.0;
  };
  for (int i = 1; i <= s.pointCount; ++i) {
    c.tick();
    const double e = s.singlePoints.at(i, 1);
    const int r = findElementRow(c, e);
    if (r == 0) {
      printMessage(c, 6, 0, 0, e);
      continue;
    }
    const std::int64_t point = truncated(s.singlePoints.at(i, 2) + 0.02);
    const std::int64_t number = truncated(c.el(r, row::kNumber) + 0.02);
    const double sv = sideValueOf(e);
    if (s.trace <= 0) {
      pointElementLines(c, point, number, c.el(r, row::kBeginStation), c.el(r, row::kRBeg), c.el(r, row::kParam),
                        c.el(r, row::kXBeg) + s.x0, c.el(r, row::kYBeg) + s.y0, c.el(r, row::kREnd),
                        c.el(r, row::kXEnd) + s.x0, c.el(r, row::kYEnd) + s.y0, sv);
    }
    s.controlLines += 2;
    // Two lines are counted per point, so the heading is repeated after the 17th, when the count
    // reaches 34.
    if (s.controlLines > 32 && s.trace <= 0) {
      s.controlLines = 0;
      printMessage(c, 29);
    }
  }
  printMessage(c, 18);
  for (int i = 1; i <= s.pointCount; ++i) {
    c.tick();
    const double e = s.singlePoints.at(i, 1);
    const int r = findElementRow(c, e);
    if (r == 0) continue;
    const double px = s.singlePoints.at(i, 3), py = s.singlePoints.at(i, 4);
    const std::int64_t point = truncated(s.singlePoints.at(i, 2) + 0.02);
    // The set-up routines work on the shared block, so the element row has to be copied in before
    // any of them is called.
    b.beginStation = c.el(r, row::kBeginStation);
    b.endStation = c.el(r, row::kEndStation);
    b.xBeg = c.el(r, row::kXBeg);
    b.yBeg = c.el(r, row::kYBeg);
    b.xEnd = c.el(r, row::kXEnd);
    b.yEnd = c.el(r, row::kYEnd);
    b.rBeg = c.el(r, row::kRBeg);
    b.rEnd = c.el(r, row::kREnd);
    b.a = c.el(r, row::kParam);
    b.previousElement = false;
    // The sign tells whether stations rise or fall along the element. An end station of 0 is taken
    // as rising.
    b.stationingSign = b.endStation != 0.0 ? b.endStation - b.beginStation : 1.0;
    bool possible = true;
    double station = 0.0, direction = 0.0, distance = 0.0, footX = 0.0, footY = 0.0;
    ReferenceLine line;
    if (b.a == 0.0 && b.rBeg == 0.0) {
      // Must come before the distance is taken, since beginDirection is not among the values
      // copied from the row.
      setUpStraight(c);
      line.x1 = b.xBeg;
      line.y1 = b.yBeg;
      line.x2 = b.xEnd;
      line.y2 = b.yEnd;
      distance = distanceFromLine(c, line, px, py, b.beginDirection);
      footX = line.footX;
      footY = line.footY;
      const double d1 = std::hypot(footX - b.xBeg, footY - b.yBeg);
      const double d2 = std::hypot(footX - b.xEnd, footY - b.yEnd);
      const double l = std::fabs(b.endStation - b.beginStation);
      // The foot lies on the element when neither end is farther away than the element's length.
      // With length 50, a foot 10 before the begin is 60 from the end and is refused.
      if (l < 1e-9 || d1 > l + kSame || d2 > l + kSame) {
        possible = false;
      } else {
        station = b.beginStation + withSign(d1, b.stationingSign);
        direction = b.beginDirection;
      }
    } else if (b.a == 0.0) {
      const geometry::SetUpResult res = setUpCircle(c, c.standAlone);
      geometry::labelEntry(s.chordErrors, res.chordEntry, b.beginStation, e);
      const double f = b.gradsPerRadian;
      // Minimum and maximum make the range hold for falling stations too, with a small margin for
      // rounding at the ends.
      const double lo = std::min(b.beginStation, b.endStation) - kSame;
      const double hi = std::max(b.beginStation, b.endStation) + kSame;
      double k = geometry::directionGrads(b.xc, b.yc, px, py, f);
      bool inside = false;
      // The line from the centre through the point also meets the circle on the opposite side, so
      // a second try turns it by 200 grads.
      for (int attempt = 0; attempt < 2 && !inside; ++attempt) {
        if (attempt == 1) {
          k += 200.0;
          if (k > 400.0) k -= 400.0;
        }
        // The angle turned from the begin of the arc, counted in its own turning sense. With
        // radius -200, centre direction 50 and k of 30, q is 20 grads, which is about 62.83 m
        // along the arc.
        double q = (k - b.centreDirection) / b.rBeg * std::fabs(b.rBeg);
        if (q < 0.0) q += 400.0;
        // Rounding can put a point at the very begin a hair below zero, which becomes almost 400.
        // It is brought back to 0 so that it is not placed a full circle away.
        if (std::fabs(q - 400.0) < 1e-9) q = 0.0;
        station = b.beginStation + withSign(q / f * b.rBeg, b.stationingSign);
        inside = station >= lo && station <= hi;
      }
      if (!inside) {
        possible = false;
      } else {
        const geometry::StationPoint foot = pointOnMainLine(c, station);
        footX = foot.x;
        footY = foot.y;
        direction = geometry::normaliseDownFirst(std::fabs(station - b.beginStation) / b.rBeg * f + b.beginDirection);
        const double dr = direction / f;
        // A short piece of the tangent at the foot serves as the line for the signed distance.
        line.x1 = footX - 100.0 * std::cos(dr);
        line.y1 = footY - 100.0 * std::sin(dr);
        line.x2 = footX + 100.0 * std::cos(dr);
        line.y2 = footY + 100.0 * std::sin(dr);
        distance = distanceFromLine(c, line, px, py, direction);
      }
    } else {
      const geometry::SetUpResult res = setUpTransition(c);
      geometry::labelEntry(s.chordErrors, res.chordEntry, b.beginStation, e);
      const double f = b.gradsPerRadian;
      const double rb = std::fabs(b.rBeg), re = std::fabs(b.rEnd);
      // Folds left and right turning into one case, judged by the sign of the radius at the
      // sharper end, so a single form of the series serves both.
      const double mirror = ((rb < re && b.rBeg >= 0.0) || (rb >= re && b.rEnd < 0.0)) ? -1.0 : 1.0;
      const double dx = px - b.xo, dy = py - b.yo;
      // The point is moved into the clothoid's own frame, u along the tangent at its origin and v
      // across it.
      const double u = b.cosOrigin * dx + b.sinOrigin * dy;
      const double v = mirror * (b.cosOrigin * dy - b.sinOrigin * dx);
      // Length from the clothoid's origin to each end, A squared over R: A 200 and R 400 give 100.
      // A radius above 999999 counts as straight and gives 0.
      const double l1 = rb > 999999.0 ? 0.0 : b.a * b.a / rb;
      const double l2 = re > 999999.0 ? 0.0 : b.a * b.a / re;
      const geometry::SeriesPoint p1 = geometry::clothoidSeries(l1, b.a, f, c.options);
      const geometry::SeriesPoint p2 = geometry::clothoidSeries(l2, b.a, f, c.options);
      const geometry::SeriesPoint far = rb > re ? p2 : p1;
      // First guess: the length at the sharper end less the straight distance from there to the
      // point.
      double ell = b.a * b.a / std::min(rb, re) - std::hypot(u - far.x, v - far.y);
      double corr = 0.0;
      bool stopped = false;
      double footU = 0.0, footV = 0.0, a = 0.0;
      for (int round = 0; round < kMaxPointRounds; ++round) {
        c.tick();
        ell -= corr;
        // Gives up once the tangent angle passes 1.5 radians. stopped stays false, so the point is
        // reported as not possible.
        if (ell / b.a * (ell / b.a) / 2.0 > 1.5) break;
        const geometry::SeriesPoint cp = geometry::clothoidSeries(ell, b.a, f, c.options);
        const double tr = cp.tau / f;
        ReferenceLine tangent;
        tangent.x1 = cp.x - 1000.0 * std::cos(tr);
        tangent.y1 = cp.y - 1000.0 * std::sin(tr);
        tangent.x2 = cp.x + 1000.0 * std::cos(tr);
        tangent.y2 = cp.y + 1000.0 * std::sin(tr);
        a = distanceFromLine(c, tangent, u, v, cp.tau);
        footU = tangent.footX;
        footV = tangent.footY;
        corr = std::hypot(cp.x - footU, cp.y - footV);
        // Tested before the correction is applied, so the foot and the distance belong to the
        // current ell.
        if (corr < kConverged) {
          stopped = true;
          break;
        }
        // The tangent starts 1000 m behind the curve point, so a foot more than 1000 m from that
        // start lies ahead. The correction then turns negative, and subtracting it lengthens ell:
        // 3 m ahead gives -3 and ell grows by 3.
        if ((footU - tangent.x1) * (footU - tangent.x1) + (footV - tangent.y1) * (footV - tangent.y1) > 1000000.0)
          corr = -corr;
      }
      const double lmin = std::min(l1, l2) - kSame, lmax = std::max(l1, l2) + kSame;
      if (!stopped || ell < lmin || ell > lmax) {
        possible = false;
      } else {
        // When the begin is the sharper end, stations run towards the origin and the length is
        // counted backwards: l1 of 100 and ell of 70 put the foot 30 after the begin.
        const double fromBegin = rb < re ? l1 - ell : ell - l1;
        station = b.beginStation + withSign(fromBegin, b.stationingSign);
        // The inverse of the turn and mirroring above brings the foot back to job coordinates.
        footX = b.xo + footU * b.cosOrigin - mirror * footV * b.sinOrigin;
        footY = b.yo + footU * b.sinOrigin + mirror * footV * b.cosOrigin;
        // The sign was found in the mirrored frame, looking towards the sharper end, so it is
        // turned for a mirrored curve and again when the element runs the other way.
        distance = a * withSign(1.0, rb - re) * mirror;
        geometry::KernelOptions quiet = c.options;  // no series trace: not a routine of its own
        quiet.seriesScalingTrace = nullptr;
        const geometry::StationPoint at = geometry::pointAtStation(b, station, quiet);
        direction = normalToDirection(at.normal);
      }
    }
    // Points that turn out not possible take up room on the page as well, so they are counted
    // before the result is known.
    if (s.pagePointCount >= 15) printMessage(c, 18);
    ++s.pagePointCount;
    if (!possible) {
      printMessage(c, 19, static_cast<int>(std::clamp<std::int64_t>(point, -99999, 999999)), 0, e);
      continue;
    }
    PointQuantities& q = s.q;
    q = PointQuantities{};
    q.hlNumber = truncated(e);
    q.hlStation = station;
    q.hlX = footX + s.x0;
    q.hlY = footY + s.y0;
    q.hlDirection = direction;
    q.distance = distance;
    q.pointNumber = point;
    q.jlX = px + s.x0;
    q.jlY = py + s.y0;
    printResultForm(c, 6);
    if (!c.run.exportFolder.empty()) {
      ExportRow x;
      x.singlePoint = true;
      x.point = point;
      x.element = q.hlNumber;
      x.station = station;
      x.offset = distance;
      x.x = q.jlX;
      x.y = q.jlY;
      x.mainX = q.hlX;
      x.mainY = q.hlY;
      x.mainDirection = direction;
      s.exportRows.add(x);
    }
  }
  if (!s.chordErrors.empty()) {
    printMessage(c, 2);
    for (int k = 1; k <= s.chordErrors.count(); ++k) {
      const geometry::CheckEntry& en = s.chordErrors.at(k);
      c.out().put(Line().f(en.identifier, 7, 0).f(en.difference, 14, 3));
      // The points are already listed by now, so a flagged difference marks the job but holds
      // nothing back.
      if (en.flag > 0.1) c.run.noteJobError("KORDEDIFFERENSE STØRRE ENN 0.04 M");
    }
  }
}

// A negative status skips the remaining stages without leaving the function, so the closing
// message and restoreRows are reached after a failed stage too.
void runMainLineJob(Context& c) {
  Storage& s = c.s;
  clearJob(s);
  int status = 0;
  readDeck(c, status);
  // The transfer table restarts with this job's points. If the deck failed or no transfer is asked
  // for, the rows of an earlier job stay.
  if (status >= 0 && s.transfer != 0) c.run.profiles.next = 1;
  if (status >= 0 && s.transfer != 0) {
    // Transferred rows hold reduced coordinates, so the origin has to travel with them.
    c.run.profiles.originX = s.x0;
    c.run.profiles.originY = s.y0;
  }
  if (status >= 0 && s.adjustedCount > 0) {
    int lineCount = 0;
    int missing = 0;
    buildAdjustedLine(c, missing, lineCount);
    lineCount += 4;
    buildMainLine(c, status, lineCount);
    if (status >= 0) {
      const bool forbidden = judgeChecks(c);
      // The negative status set here also keeps the single points from being set out.
      if (missing != 0 || forbidden) {
        printMessage(c, 3);
        status = -1;
      } else {
        for (int chain = 1; chain <= s.chainCount; ++chain) {
          printMessage(c, 17);
          s.groupCount = 0;
          const int first = s.chainStartAt(chain);
          // A chain ends just before the next one starts, so the start list needs one entry beyond
          // the last chain.
          const int last = s.chainStartAt(chain + 1) - 1;
          if (s.firstStationElement > 0 && first >= 1 && last >= first) setOutChain(c, first, last);
        }
      }
    }
  }
  if (status >= 0 && s.pointCount > 0) setOutSinglePoints(c);
  printMessage(c, 5);  // the end of the job (prints nothing but its trace line)
  // The element rows stay in storage for the next job, so they are restored last, after all use of
  // them here.
  restoreRows(c);
}

}  // namespace liro::mainline
