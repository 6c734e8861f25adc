/*
 * Turns element rows into the geometry of the adjusted lines and the main line. Both builders find
 * an element by number, load it into the shared block s.block, call the set-up for its kind and
 * write the running stations back to the element table. buildAdjustedLine fills and prints its
 * table, then points the main line at its first card. buildMainLine sets up elements through
 * setUpNextMainLineElement as its station rows need them, and lists station points on the way. The
 * block carries one element's end into the next, so elements must be set up in card order.
 */
#include "mainline/construction.hpp"

#include <cmath>

#include "listing/format.hpp"
#include "mainline/elements.hpp"
#include "mainline/messages.hpp"

namespace liro::mainline {

namespace {

using listing::Line;

// Offset gap within which two adjusted-line elements form one chain (0.01, single precision).
constexpr double kOffsetGap = 0.009999999776482582;
// Generated stations within this of an element's begin or end are not listed.
constexpr double kBeginEndGap = 0.009999999776482582;

double withSign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// Loads the current element block from element row r.
void loadBlock(Context& c, int r) {
  geometry::ElementBlock& b = c.s.block;
  b.xBeg = c.el(r, row::kXBeg);
  b.yBeg = c.el(r, row::kYBeg);
  b.rBeg = c.el(r, row::kRBeg);
  b.xEnd = c.el(r, row::kXEnd);
  b.yEnd = c.el(r, row::kYEnd);
  b.rEnd = c.el(r, row::kREnd);
  b.a = c.el(r, row::kParam);
}

}  // namespace

// Element number 0 never matches, and a result of 0 means not found. Numbers are compared exactly,
// and of two rows with the same number the first is used.
int findElementRow(Context& c, double e) {
  if (e == 0.0) return 0;
  for (int r = 1; r <= c.s.elementCount; ++r) {
    if (c.el(r, row::kNumber) == e) return r;
  }
  return 0;
}

// Works through cards of element number, begin offset and end offset. An unknown element sets
// `missing`, but the other cards are still built, so row m can lag behind card j.
void buildAdjustedLine(Context& c, int& missing, int& lineCount) {
  Storage& s = c.s;
  geometry::ElementBlock& b = s.block;
  auto& t = s.adjusted;
  if (s.tracing()) {
    c.out().empty();
    c.out().put(Line().t(" ***SELRA").i(lineCount, 8));
  }
  missing = 0;
  s.chainCount = 0;
  int m = 0;               // rows of the adjusted-line table
  bool newChain = true;    // the next row starts a chain
  for (int j = 1; j <= s.adjustedCount; ++j) {
    c.tick();
    const double e = s.adjustedCards.at(j, 1);
    const double d1 = s.adjustedCards.at(j, 2);
    const double d2 = s.adjustedCards.at(j, 3);
    const int r = findElementRow(c, e);
    if (r == 0) {
      missing = 1;
      printMessage(c, 6, 0, 0, e);
      newChain = true;
      continue;
    }
    ++m;
    for (int v = 1; v <= 9; ++v) t.at(m, v) = c.el(r, v);
    b.previousElement = true;
    b.beginStation = b.endStation;
    if (!newChain) {
      const double prevD2 = t.at(m - 1, adj::kOffsetEnd);
      const double px = t.at(m - 1, adj::kXEnd), py = t.at(m - 1, adj::kYEnd);
      const double bx = t.at(m, adj::kXBeg), by = t.at(m, adj::kYBeg);
      // Equal offsets need the points to meet exactly. Otherwise the distance between them must
      // match either offset: end offset 0, begin offset 3.5 and points 3.5 apart give 3.5 - 3.5 =
      // 0, so the chain goes on.
      if (prevD2 == d1) {
        newChain = !(px == bx && py == by);
      } else {
        const double gap = std::hypot(bx - px, by - py);
        newChain = !(std::fabs(gap - std::fabs(prevD2)) < kOffsetGap || std::fabs(gap - std::fabs(d1)) < kOffsetGap);
      }
    }
    if (newChain) {
      b.previousElement = false;
      b.beginStation = c.el(r, row::kBeginStation);
      ++s.chainCount;
      s.setChainStart(s.chainCount, m);
    }
    newChain = false;
    loadBlock(c, r);
    c.el(r, row::kBeginStation) = b.beginStation;
    b.stationingSign = 1.0;
    if (c.el(r, row::kEndStation) != 0.0) b.stationingSign = c.el(r, row::kEndStation) - b.beginStation;
    b.endStation = c.el(r, row::kEndStation);
    geometry::SetUpResult res;
    // The kind decides what the shared columns mean: kSinOrXc holds a sine for a straight, a
    // centre coordinate for a circle and xo for a transition, so a reader must settle the kind
    // first.
    if (b.rBeg + b.rEnd == 0.0) {
      res = setUpStraight(c);
      t.at(m, adj::kSinOrXc) = b.sinLine;
      t.at(m, adj::kCosOrYc) = b.cosLine;
    } else if (b.a == 0.0) {
      res = setUpCircle(c, c.options);
      t.at(m, adj::kSinOrXc) = b.xc;
      t.at(m, adj::kCosOrYc) = b.yc;
      t.at(m, adj::kCentreDirOrSinOrigin) = b.centreDirection;
    } else {
      res = setUpTransition(c);
      t.at(m, adj::kSinOrXc) = b.xo;
      t.at(m, adj::kCosOrYc) = b.yo;
      t.at(m, adj::kCentreDirOrSinOrigin) = b.sinOrigin;
      t.at(m, adj::kCosOrigin) = b.cosOrigin;
      t.at(m, adj::kOriginTangent) = b.originTangent;
      t.at(m, adj::kOriginLength) = b.originLength;
      t.at(m, adj::kR1) = b.rBeg;
      t.at(m, adj::kR2) = b.rEnd;
    }
    geometry::labelEntry(s.chordErrors, res.chordEntry, b.beginStation, e);
    t.at(m, adj::kOffsetBeg) = d1;
    t.at(m, adj::kOffsetEnd) = d2;
    t.at(m, adj::kEndStation) = b.endStation;
    t.at(m, adj::kBeginDirection) = b.beginDirection;
    t.at(m, adj::kEndDirection) = b.previousEndDirection;
    t.at(m, adj::kBeginStation) = b.beginStation;
    c.el(r, row::kEndStation) = b.endStation;
    geometry::labelEntry(s.angleErrors, res.angleEntry, b.beginStation, e);
    // The offset runs at right angles to the line, 100 grads on: 350 becomes 450 and wraps to 50.
    // With direction 0 and offset 3 the point moves 3 along y.
    double w1 = b.beginDirection + 100.0;
    if (w1 > 400.0) w1 -= 400.0;
    double w2 = b.previousEndDirection + 100.0;
    if (w2 > 400.0) w2 -= 400.0;
    w1 /= b.gradsPerRadian;
    w2 /= b.gradsPerRadian;
    t.at(m, adj::kOffXBeg) = b.xBeg + d1 * std::cos(w1);
    t.at(m, adj::kOffYBeg) = b.yBeg + d1 * std::sin(w1);
    t.at(m, adj::kOffXEnd) = b.xEnd + d2 * std::cos(w2);
    t.at(m, adj::kOffYEnd) = b.yEnd + d2 * std::sin(w2);
    double chord = std::atan2(t.at(m, adj::kOffYEnd) - t.at(m, adj::kOffYBeg),
                              t.at(m, adj::kOffXEnd) - t.at(m, adj::kOffXBeg));
    // atan2 gives radians from -pi to pi, so a negative angle is moved up by a turn. Unlike the
    // begin and end directions above, this column is in radians.
    if (chord < 0.0) chord += geometry::kTwoPiSetOut;
    t.at(m, adj::kChordDirection) = chord;
  }
  s.adjustedRows = m;
  // Closes the last chain, since a chain's rows end just before the next start. Chains starting at
  // rows 1 and 3 of 4 get a third start of 5.
  s.setChainStart(s.chainCount + 1, m + 1);

  if (s.trace <= 0) printMessage(c, 9);
  for (int j = 1; j <= m && s.trace <= 0; ++j) {
    if (lineCount >= 50) {
      lineCount = 0;
      printMessage(c, 27);
    }
    lineCount += 2;
    elementLines(c, t.at(j, adj::kNumber), t.at(j, adj::kBeginStation), t.at(j, adj::kRBeg), t.at(j, adj::kParam),
                 t.at(j, adj::kXBeg) + s.x0, t.at(j, adj::kYBeg) + s.y0, t.at(j, adj::kOffsetBeg),
                 t.at(j, adj::kREnd), t.at(j, adj::kXEnd) + s.x0, t.at(j, adj::kYEnd) + s.y0,
                 t.at(j, adj::kOffsetEnd));
  }
  s.nextMainLineCard = 1;
}

// Sets up the element of the next main-line card, which must exist. Status becomes -1 for an
// unknown element and 0 where the element does not begin at the previous end point; in the second
// case the set-up still goes on.
void setUpNextMainLineElement(Context& c, int& status) {
  Storage& s = c.s;
  geometry::ElementBlock& b = s.block;
  if (s.tracing()) {
    c.out().empty();
    c.out().put(Line().t(" ***ELLA1").i(status, 8));
  }
  const int n = s.nextMainLineCard;
  const double e = s.mainLineCards.at(n, 1);
  const double sideValue = s.mainLineCards.at(n, 2);
  b.beginStation = b.endStation;
  s.sideValuePrint = 0.0;
  const int r = findElementRow(c, e);
  if (r == 0) {
    printMessage(c, 6, 0, 0, e);
    status = -1;
    printMessage(c, 3);
    return;
  }
  if (n > 1) {
    b.previousElement = true;
    // The block still holds the previous element, so this comparison has to come before loadBlock.
    if (c.el(r, row::kXBeg) != b.xEnd || c.el(r, row::kYBeg) != b.yEnd) {
      printMessage(c, 7, 0, 0, c.el(r, row::kNumber));
      status = 0;
    }
  } else {
    b.beginStation = c.el(r, row::kBeginStation);
    b.previousElement = false;
  }
  loadBlock(c, r);
  c.el(r, row::kBeginStation) = b.beginStation;
  const int entry = s.nextMainLineEntry;
  s.mainLine.at(entry, 1) = b.beginStation;
  const int stationRow = s.nextStationRow;
  const bool room = stationRow <= kStationList;
  if (room) {
    s.stations.at(stationRow, 1) = b.beginStation;
    s.stations.at(stationRow, 2) = b.xBeg;
    s.stations.at(stationRow, 3) = b.yBeg;
  } else {
    // With the list full the element is still set up, but it gets no station row, and its
    // main-line entry holds 0 in place of the row number.
    s.stationListFull = true;
  }
  // The stationing sign of the main line stays as BERSE set it.
  geometry::SetUpResult res;
  if (b.a == 0.0 && b.rBeg == 0.0) {
    res = setUpStraight(c);
  } else if (b.a == 0.0) {
    res = setUpCircle(c, c.options);
  } else {
    res = setUpTransition(c);
  }
  geometry::labelEntry(s.chordErrors, res.chordEntry, b.beginStation, e);
  s.mainLine.at(entry, 2) = static_cast<double>(listing::truncated(c.el(r, row::kNumber)));
  double normal = b.beginDirection + 100.0;
  if (normal > 400.0) normal -= 400.0;
  if (room) s.stations.at(stationRow, 4) = normal;
  geometry::labelEntry(s.angleErrors, res.angleEntry, b.beginStation, e);
  s.mainLine.at(entry, 3) = sideValue;
  s.mainLine.at(entry, 4) = room ? stationRow : 0;
  s.sideValuePrint = sideValue;
  if (room) ++s.nextStationRow;
  ++s.nextMainLineEntry;
  ++s.nextMainLineCard;
  c.el(r, row::kEndStation) = b.endStation;
  if (s.nextMainLineCard > s.mainLineCount) s.lastElementFlag = 1;
  if (s.trace <= 0) {
    elementLines(c, s.mainLine.at(entry, 2), b.beginStation, c.el(r, row::kRBeg), c.el(r, row::kParam),
                 b.xBeg + s.x0, b.yBeg + s.y0, sideValue, c.el(r, row::kREnd), b.xEnd + s.x0, b.yEnd + s.y0,
                 sideValue);
  }
}

// Each station row gives a start station, an element number, an interval and a station count. On
// an early return the total of stations and the end mark are not written, so a caller must test
// status first.
void buildMainLine(Context& c, int& status, int& lineCount) {
  Storage& s = c.s;
  geometry::ElementBlock& b = s.block;
  auto& rows = s.stationRows;
  const int count = s.stationRowCount;
  if (s.tracing()) {
    c.out().empty();
    c.out().put(Line().t(" ***BERSE").i(lineCount, 8));
  }
  // Stationing sign of the main line.
  double sign = 0.0;
  // The first nonzero interval gives the direction, so -20 gives -1. Without one the first two
  // stations decide: 500 then 480 gives -1.
  for (int k = 1; k <= count; ++k) {
    const double i = rows.at(k, 3);
    if (i != 0.0) {
      sign = i / std::fabs(i);
      break;
    }
  }
  if (sign == 0.0) sign = count >= 2 ? withSign(1.0, rows.at(2, 1) - rows.at(1, 1)) : 1.0;
  b.stationingSign = sign;

  auto pageControl = [&] {
    if (lineCount >= 50 && s.trace <= 0) {
      lineCount = 0;
      printMessage(c, 28);
    }
  };
  if (s.trace == 0) printMessage(c, 8);
  pageControl();
  b.endStation = 0.0;
  setUpNextMainLineElement(c, status);
  lineCount += 2;
  if (status < 0) return;

  // The current element: the last one set up.
  auto currentNumber = [&] { return s.mainLine.at(s.nextMainLineEntry - 1, 2); };
  // Advances to the next main-line element; false at the end of the main line
  // (or on an error: status < 0).
  // A station at the end of the current element: when no element is set up
  // after it, its end point joins the station list at the end of the walk.
  bool stationAtEnd = false;
  auto advance = [&]() -> bool {
    if (s.lastElementFlag == 1) return false;
    pageControl();
    setUpNextMainLineElement(c, status);
    lineCount += 2;
    stationAtEnd = false;
    return status >= 0;
  };

  bool ended = false;      // the end of the main line, the station-list limit or an error
  bool generated = false;  // a station fell on an element
  double previousEnd = 0.0;
  for (int k = 1; k <= count && !ended; ++k) {
    double f = rows.at(k, 1);
    const double e = rows.at(k, 2);
    double interval = rows.at(k, 3);
    const double t = rows.at(k, 4);
    if (interval == 0.0 && (e != 0.0 || t != 0.0)) {
      printMessage(c, 21, k);
      status = -1;
      printMessage(c, 3);
      break;
    }
    if (e != 0.0) {
      bool found = true;
      // Goes forward only, so an element already passed is not found. Elements crossed on the way
      // are set up, and their begin points are listed while there is room.
      while (currentNumber() != e) {
        c.tick();
        if (!advance()) {
          found = false;
          break;
        }
      }
      if (status < 0) return;
      if (!found) {
        printMessage(c, 6, 0, 0, e);
        printMessage(c, 3);
        status = -1;
        ended = true;
        break;
      }
      // Starts at a multiple of the interval, counted on from the element's begin. Begin 47,
      // interval 20: r = 47 - 7 = 40, f = 60. Begin -47, interval 20: r = -40 - 20 = -60, f = -40.
      // Begin 47, interval -20: r = 60, f = 40.
      const double begin = b.beginStation;
      const double ai = std::fabs(interval);
      double r = std::fabs(begin) - std::fmod(std::fabs(begin), ai);
      if (begin * interval < 0.0) {
        r = begin < 0.0 ? -r - ai : ai + r;
      } else if (begin * interval > 0.0 && begin < 0.0) {
        r = -r;
      }
      f = r + interval;
      rows.at(k, 1) = f;
    }
    // Kind of row and its last station.
    enum class End { Station, ElementBegin, MainLineEnd } endKind = End::Station;
    double last = f;
    double untilElement = 0.0;
    bool orderChecked = true;
    if (t == 0.0 && interval == 0.0) {
      // One unit in the stationing direction passes `last`, which ends the loop after one station.
      interval = sign;  // a single station
      last = f;
    } else if (t == 0.0) {
      // An open row runs to the element the next row names, to the end of the main line when no
      // row or a blank one follows, or else to the next row's start.
      if (k < count && rows.at(k + 1, 2) != 0.0) {
        endKind = End::ElementBegin;
        untilElement = rows.at(k + 1, 2);
      } else if (k >= count || (rows.at(k + 1, 1) == 0.0 && rows.at(k + 1, 3) == 0.0)) {
        endKind = End::MainLineEnd;
      } else {
        last = rows.at(k + 1, 1);
        orderChecked = false;
      }
    } else {
      // A positive count includes the start: f = 100, interval 20 and t = 5 end at 180.
      last = t > 0.0 ? f + interval * t - interval : f + interval * t;
    }
    // Multiplying by sign makes the test work for falling stations too. A previous end of 180 and
    // a start of 160 with sign 1 give -20, an error; equal stations pass.
    if (k > 1 && orderChecked && (f - previousEnd) * sign < 0.0) {
      printMessage(c, 20, k, k - 1);
      status = -1;
      printMessage(c, 3);
      break;
    }
    // Generate the stations.
    double station = f;
    for (;;) {
      c.tick();
      if (endKind == End::Station && (last - station) * sign < 0.0) break;
      // An open row stops short of the next row's start, which that row sets out.
      if (!orderChecked && (last - station) * sign <= 0.0) break;
      // Before the element's begin; within the begin gap the station is the
      // begin itself (program 2101 keeps a start station of 0 as 1e-6).
      if ((b.beginStation - station) * sign > kBeginEndGap) break;
      if ((b.endStation - station) * sign < 0.0) {
        // advance clears this again when another element follows, so it stays set only at the end
        // of the main line.
        if (std::fabs(station - b.endStation) < kBeginEndGap) stationAtEnd = true;
        if (!advance()) {
          ended = true;
          if (status < 0) return;
          break;
        }
        if (endKind == End::ElementBegin && currentNumber() == untilElement) {
          last = b.beginStation;
          break;
        }
        continue;
      }
      if (s.firstStationElement == 0) s.firstStationElement = s.nextMainLineEntry - 1;
      generated = true;
      const bool atEnd = std::fabs(station - b.endStation) < kBeginEndGap;
      if (atEnd) stationAtEnd = true;
      const bool nearBegin = std::fabs(station - b.beginStation) < kBeginEndGap;
      // A station at an element's begin or end adds no row here: the begin is listed by the
      // set-up, the end as the next element's begin or after the walk.
      if (!(atEnd || nearBegin)) {
        if (s.nextStationRow > kStationList || s.stationListFull) {
          ended = true;
          break;
        }
        const geometry::StationPoint p = pointOnMainLine(c, station);
        const int sr = s.nextStationRow++;
        s.stations.at(sr, 1) = station;
        s.stations.at(sr, 2) = p.x;
        s.stations.at(sr, 3) = p.y;
        s.stations.at(sr, 4) = p.normal;
      }
      // An open row's end is the last station reached, which the next row's order check needs.
      last = endKind == End::Station ? last : station;
      double next = station + interval;
      // No station is listed inside the gap at an element's begin or end: an
      // interval shorter than the gap steps over the rest of it at once.
      if ((atEnd || nearBegin) && std::fabs(interval) < 2.0 * kBeginEndGap) {
        const double edge = (atEnd ? b.endStation : b.beginStation) + withSign(kBeginEndGap, sign);
        const double steps = std::floor((edge - station) / interval) + 1.0;
        if (steps > 1.0) next = station + steps * interval;
      }
      // A step below the station's precision never reaches another station.
      if (next == station) break;
      station = next;
    }
    previousEnd = last;
  }
  if (status >= 0 && stationAtEnd && !s.mainLineEndListed && s.nextStationRow <= kStationList &&
      !s.stationListFull) {
    const geometry::StationPoint p = pointOnMainLine(c, b.endStation);
    const int sr = s.nextStationRow++;
    s.stations.at(sr, 1) = b.endStation;
    s.stations.at(sr, 2) = b.xEnd;
    s.stations.at(sr, 3) = b.yEnd;
    s.stations.at(sr, 4) = p.normal;
    s.mainLineEndListed = true;
  }
  // Rows that put no station on any element count as an error too.
  if (status >= 0 && !generated) {
    status = -1;
    printMessage(c, 3);
  }
  s.stationCount = s.nextStationRow - 1;
  s.mainLine.at(s.nextMainLineEntry, 1) = kEndMark;
}

}  // namespace liro::mainline
