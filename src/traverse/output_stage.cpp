/*
 * Prints the result parts of a job: single points, the line, the chord points, or the line set out
 * from its chords. outputStage chooses the part; each part sets a point out, lets the side headers
 * print, prints the point's block and notes it for the export, in that order, because the later
 * steps read what the earlier ones left in Storage. The chord-point part also fills the chord
 * records that the chord-line part prints. The chord-line part replaces the traverse by the chord
 * points, so it has to come last.
 */
#include <algorithm>
#include <cmath>

#include "traverse/driver.hpp"
#include "traverse/export_rows.hpp"
#include "traverse/messages.hpp"
#include "traverse/result_listing.hpp"
#include "traverse/setting_out.hpp"

namespace liro::traverse {

namespace {

// True when a comes before b in the running direction. With interval -10, station 500 is before
// 480, since 20 * -10 is negative; equal stations are not before each other.
bool before(const Storage& s, double a, double b) { return (a - b) * s.workingInterval < 0.0; }

// Sets the point out, prints the headers its side needs and leaves it as the
// current point.
void setOut(Context& c, double station, double x, double y) {
  Storage& s = c.s;
  s.pointStation = station;
  s.pointX = x;
  s.pointY = y;
  setOutFromTraverse(c, station, x, y);
  printSideHeaders(c);
  // Set again because the headers make traverse points current while they print; the block and the
  // export row that follow must show this point.
  s.pointStation = station;
  s.pointX = x;
  s.pointY = y;
}

void setOutTangent(Context& c, int j) {
  const Storage& s = c.s;
  setOut(c, s.tangents.at(j, tangent::kStation), s.tangents.at(j, tangent::kX), s.tangents.at(j, tangent::kY));
}

char letterOf(const Storage& s, int j) { return typeLetter(static_cast<int>(s.tangents.at(j, tangent::kType))); }

void printTangent(Context& c, int j) {
  // The first tangent point has its own form because no element ends there.
  printBlock(c, j == 1 ? form::kFirstTangent : form::kTangent, j, letterOf(c.s, j));
  notePrintedPoint(c, "tangent point");
}

// Walks a point list against the tangent-point list in the running
// direction: onPoint(p) for a point before tangent point J (or past the last
// one); onTangent(j, p, at) for tangent point J reached at or before point p
// (at: p is at J, and the tangent point stands for it; a point beyond J is
// compared again with the next tangent point).
template <class OnPoint, class OnTangent>
void walkWithTangents(Context& c, const Table<kMaxPoints, 3>& list, int count, OnPoint onPoint,
                      OnTangent onTangent) {
  Storage& s = c.s;
  int j = 1;
  for (int p = 1; p <= count; ++p) {
    const double station = list.at(p, point::kStation);
    for (;;) {
      // With points at 100, 120, 140 and tangent points at 100 and 130, the calls are onTangent(1,
      // 1, true), onPoint(2), onTangent(2, 3, false), onPoint(3). Tangent points beyond the last
      // list point are not reached.
      c.tick();
      const double tj = s.tangents.at(j, tangent::kStation);
      if (j > s.tangentCount || before(s, station, tj)) {
        onPoint(p);
        break;
      }
      const bool at = station == tj;
      onTangent(j, p, at);
      ++j;
      // The tangent point has stood for p, so p gets no onPoint call. Without this break it would
      // be printed twice.
      if (at) break;
    }
  }
}

void startPart(Context& c, OutputKind kind) {
  Storage& s = c.s;
  s.kind = kind;
  // Zero means that no header has been printed yet, which turns the part's next traverse header
  // into the first-header form.
  s.headerPoint = 0;
  s.headerBack = 0.0;
  s.headerDistance = 0.0;
  s.firstOfPart = true;
  s.sideUsedInPart = false;
  s.prevPP1 = s.prevPP2 = s.prevX2 = s.prevY2 = 0.0;
  printMessage(c, 1);
}

void singlePointOutput(Context& c) {
  Storage& s = c.s;
  for (int p = 1; p <= s.pointCount; ++p) {
    c.tick();
    // The point number travels in the station argument; the single-point forms print it as a whole
    // number.
    setOut(c, s.points.at(p, point::kNumber), s.points.at(p, point::kX), s.points.at(p, point::kY));
    printBlock(c, s.out.notSetOut ? form::kSinglePointNotSetOut : form::kSinglePoint, 0, ' ');
    notePrintedPoint(c, "single point");
  }
}

void lineOutput(Context& c) {
  Storage& s = c.s;
  walkWithTangents(
      c, s.points, s.pointCount,
      [&](int p) {
        setOut(c, s.points.at(p, point::kStation), s.points.at(p, point::kX), s.points.at(p, point::kY));
        printBlock(c, s.out.notSetOut ? form::kLinePointNotSetOut : form::kLinePoint, p, ' ');
        notePrintedPoint(c, "line point");
      },
      [&](int j, int, bool) {
        setOutTangent(c, j);
        printTangent(c, j);
      });
}

void chordPointOutput(Context& c) {
  Storage& s = c.s;
  int lastReached = 0;
  walkWithTangents(
      c, s.points, s.pointCount,
      [&](int p) {
        setOut(c, s.points.at(p, point::kStation), s.points.at(p, point::kX), s.points.at(p, point::kY));
        printBlock(c, s.out.notSetOut ? form::kChordPointNotSetOut : form::kChordPoint, p, ' ');
        notePrintedPoint(c, "chord point");
      },
      [&](int j, int p, bool at) {
        setOutTangent(c, j);
        const SettingOut& o = s.out;
        // The line's begin becomes the first chord record when no chord point came before it. The
        // form kChordTangent does not record the point itself, hence the call below; after
        // kChordPointNotSetOut, which does, that call finds the same station and adds nothing.
        if (j == 1 && s.recordCount == 0) {
          s.currentTangent = 1;
          printBlock(c, o.notSetOut ? form::kChordPointNotSetOut : form::kChordTangent, j, ' ');
          notePrintedPoint(c, "chord point");
          appendChordRecord(c, s.tangents.at(j, tangent::kStation), o.v1, o.v2, o.r1, o.r2, o.pp1, o.pp2, s.pointX,
                            s.pointY);
        } else if (at && s.tangents.at(j, tangent::kElement) != 0.0) {
          // A chord point at a tangent point between two elements is a chord
          // point of the chord-line output too: printed and recorded.
          printBlock(c, o.notSetOut ? form::kChordPointNotSetOut : form::kChordPoint, p, ' ');
          notePrintedPoint(c, "chord point");
        }
        // Kept because the next point set out overwrites s.out, while the end of the line is
        // recorded after the walk.
        s.lastTangentV1 = o.v1;
        s.lastTangentR1 = o.r1;
        s.lastTangentV2 = o.v2;
        s.lastTangentR2 = o.r2;
        lastReached = j;
      });
  // Without a tangent point reached or without points there is no end to close.
  if (lastReached == 0 || s.pointCount == 0) return;
  const double lastStation = s.points.at(s.pointCount, point::kStation);
  const double reached = s.tangents.at(lastReached, tangent::kStation);
  if (before(s, reached, lastStation)) return;  // the last point lies beyond it
  const SettingOut& o = s.out;
  s.pointStation = reached;
  s.pointX = s.tangents.at(lastReached, tangent::kX);
  s.pointY = s.tangents.at(lastReached, tangent::kY);
  appendChordRecord(c, reached, s.lastTangentV1, s.lastTangentV2, s.lastTangentR1, s.lastTangentR2, o.pp1, o.pp2,
                    s.pointX, s.pointY);
  // Must be set before printing: the chord-tangent forms look up their side offset through
  // currentTangent.
  s.currentTangent = lastReached;
  printBlock(c, o.notSetOut ? form::kChordTangentNotSetOut : form::kChordTangent, lastReached, ' ');
  notePrintedPoint(c, "chord point");
}

void chordLineOutput(Context& c) {
  Storage& s = c.s;
  // Taken now, because the count is overwritten below with the number of chord points.
  const bool noTraverse = s.traversePointCount == 0;
  // The value -1 sends printSideHeaders to the chord-line headers.
  s.chordState = -1;
  startPart(c, OutputKind::ChordLine);
  s.mode = 0;
  // Without a traverse every chord point has a record of its own, so that
  // the chord-line blocks show real points.
  if (noTraverse) {
    for (int p = 1; p <= s.pointCount; ++p) {
      // Directions of 200 are stored as back directions of 0, and the zero point numbers make the
      // record blocks leave out the traverse fields.
      appendChordRecord(c, s.points.at(p, point::kStation), 200.0, 200.0, 0.0, 0.0, 0.0, 0.0,
                        s.points.at(p, point::kX), s.points.at(p, point::kY));
    }
  }
  // The chord points become the traverse.
  s.traversePoints.clear();
  s.traversePointCount = std::min(s.pointCount, kTraverseListRows);
  for (int p = 1; p <= s.traversePointCount; ++p) {
    for (int v = 1; v <= 3; ++v) s.traversePoints.at(p, v) = s.points.at(p, v);
  }
  // The station ranges are switched off while the chords are the traverse, and put back at the
  // end.
  const int savedRanges = s.rangeCount;
  s.rangeCount = 0;
  s.searchHalfWidth = s.chordSpacing;
  s.prevTangentX = s.prevPointX = s.tangents.at(1, tangent::kX);
  s.prevTangentY = s.prevPointY = s.tangents.at(1, tangent::kY);

  int printedTangents = 0;
  walkWithTangents(
      c, s.linePoints, s.linePointCount,
      [&](int q) {
        const double x = s.linePoints.at(q, point::kX), y = s.linePoints.at(q, point::kY);
        setOut(c, s.linePoints.at(q, point::kStation), x, y);
        // Measured after setOut, since the headers of a new chord move prevPointX and prevPointY
        // to the chord's begin; the first point on a chord is thus measured from there.
        s.handedK = distanceBetween(s.prevPointX, s.prevPointY, x, y);
        printBlock(c, s.out.notSetOut ? form::kLinePointNotSetOut : form::kChordLinePoint, q, ' ');
        notePrintedPoint(c, "line point");
        s.prevPointX = x;
        s.prevPointY = y;
      },
      [&](int j, int, bool) {
        setOutTangent(c, j);
        s.handedK = distanceBetween(s.prevPointX, s.prevPointY, s.pointX, s.pointY);
        printTangent(c, j);
        s.prevPointX = s.prevTangentX = s.tangents.at(j, tangent::kX);
        s.prevPointY = s.prevTangentY = s.tangents.at(j, tangent::kY);
        printedTangents = j;
      });
  const int j = printedTangents + 1;  // the tangent entry after the last one printed

  // The closing chord point.
  s.backDirection = s.lastDirection >= 200.0 ? s.lastDirection - 200.0 : s.lastDirection + 200.0;
  s.pointX = s.lastX2;
  s.pointY = s.lastY2;
  // True when the blocks have gone past the last record. The end of the last side then gets a
  // closing record of its own; otherwise the current record is printed as the last one.
  if (s.recordCount < s.currentRecord && s.recordCount >= 1) {
    const int r = s.recordCount + 1;  // at most kMaxChordRecords + 1
    const double station = j <= s.tangentCount ? s.tangents.at(j, tangent::kStation)
                                                : s.tangents.at(s.tangentCount, tangent::kStation);
    for (int v = 1; v <= 9; ++v) s.records.at(r, v) = 0.0;
    s.records.at(r, record::kStation) = station;
    // In the closing record this column carries the back direction instead of a distance, and
    // closingChordRecord prints it as a direction.
    s.records.at(r, record::kR2) = s.backDirection;
    s.records.at(r, record::kPP1) = s.records.at(r - 1, record::kPP1);
    s.records.at(r, record::kPP2) = s.records.at(r - 1, record::kPP2);
    s.records.at(r, record::kX) = s.lastX2 + s.x0;
    s.records.at(r, record::kY) = s.lastY2 + s.y0;
    s.recordCount = r;
    // The block prints the record that currentRecord points to, so it has to be the new one.
    s.currentRecord = r;
    printBlock(c, form::kClosingChordRecord, 0, ' ');
  } else {
    printBlock(c, form::kLastChordRecord, 0, ' ');
  }
  s.rangeCount = savedRanges;
}

}  // namespace

AfterOutput outputStage(Context& c) {
  Storage& s = c.s;
  const bool singles = s.singlePointsPending;
  // In modes -4 and -5 the chord line is the only part, but pending single points still go first.
  if (!singles && (s.mode == -4 || s.mode == -5)) {
    chordLineOutput(c);
    return AfterOutput::JobEnds;
  }
  startPart(c, singles ? OutputKind::SinglePoints : (s.chordState == 0 ? OutputKind::Line : OutputKind::ChordPoints));
  if (singles) {
    singlePointOutput(c);
  } else if (s.chordState == 0) {
    lineOutput(c);
  } else {
    chordPointOutput(c);
  }
  // Closing line of the part.
  if (s.traversePointCount > 0) {
    // The next part's heading then starts at page 1 again.
    s.page = 0;
    // If no side was used, lastX2, lastY2 and lastPP2 do not belong to this part, and no closing
    // line is printed.
    if (s.sideUsedInPart) {
      s.pointX = s.lastX2;
      s.pointY = s.lastY2;
      printBlock(c, form::kClosing, static_cast<int>(wholeNumber(s.lastPP2)), ' ');
    }
  }
  if (singles) {
    s.singlePointsPending = false;
    // Interval cards mean that a line is still to be computed, so a fresh control listing is
    // opened and the caller is told through LineFollows.
    if (s.intervalCount > 0) {
      printMessage(c, 17);
      return AfterOutput::LineFollows;
    }
    return AfterOutput::JobEnds;
  }
  if (s.traversePointCount == 0) return AfterOutput::JobEnds;
  // Runs after the closing line above, which still needs the last side of the original traverse.
  if (s.chordState != 0) chordLineOutput(c);
  return AfterOutput::JobEnds;
}

}  // namespace liro::traverse
