/*
 * Lays out the result listing, block by block, from the current point and the setting-out kept in
 * Storage. For each point the caller first fills s.out, then calls printSideHeaders, which prints
 * traverse or chord headers when the side changes or the page is full, and then printBlock for the
 * point itself. Both rely on shared state: lineCount for page breaks, the header and previous-side
 * fields for the next header, and currentRecord for the next chord record. Chord points are
 * recorded as they are printed, and the chord-line blocks read those records later.
 */
#include "traverse/result_listing.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "listing/format.hpp"
#include "traverse/messages.hpp"

namespace liro::traverse {

namespace {

using listing::Line;

// Page limits of the result listing: 56 lines less the block to come.
constexpr int kTraversePageLimit = 56 - 3;
// A block may start while lineCount is at most 52, as 52 + 4 fills the 56 lines; the traverse
// limit of 53 leaves room for 3.
constexpr int kChordLinePageLimit = 56 - 4;
// Element numbers of cards and tangent points match within this.
constexpr double kElementMatch = 0.0001;

// Brings a direction in grads into the range from 0 to 400, for input no lower than -400: -50
// becomes 350.
double plus400IfNegative(double g) { return g < 0.0 ? g + 400.0 : g; }
// The opposite direction: 50 gives -150 and so 250, while 350 gives 150.
double backOf(double direction) { return plus400IfNegative(direction - 200.0); }

// Index of traverse point `number` in the traverse list; 0 none.
int traverseIndex(const Storage& s, std::int64_t number) {
  for (int j = 1; j <= s.traversePointCount; ++j) {
    if (wholeNumber(s.traversePoints.at(j, point::kNumber)) == number) return j;
  }
  return 0;
}

// The interval card of an element number; 0 none.
int cardOf(const Storage& s, double element) {
  for (int j = 1; j <= s.intervalCount; ++j) {
    if (std::fabs(s.intervals.at(j, interval::kElement) - element) < kElementMatch) return j;
  }
  return 0;
}

// An element without a card gives 0, which offsetField leaves off, so a missing card and a zero
// offset look alike in the listing.
double cardValue(const Storage& s, double element, int column) {
  const int j = cardOf(s, element);
  return j == 0 ? 0.0 : s.intervals.at(j, column);
}

// The side offset field, left off when 0.
void offsetField(Line& l, double offset) {
  if (offset != 0.0) l.f(offset, 8, 2);
}

// Both header lines end at column 59: 1 + 2 + 8 + 9 + 8 + 7 + 2 + 8 + 14 here, and 20 + 8 + 7 + 2
// + 8 + 14 in the second. A line holding just the coordinate therefore uses width 59.
void headerLine(Line& l, std::int64_t k, double direction, double distance, std::int64_t neighbour, double x) {
  l.x(1).t("PP").i(k, 8).f(direction, 9, 3).f(distance, 8, 2).x(7).t("PP").i(neighbour, 8).f(x, 14, 3);
}
void secondHeaderLine(Line& l, double direction, double distance, std::int64_t neighbour, double y) {
  l.f(direction, 20, 3).f(distance, 8, 2).x(7).t("PP").i(neighbour, 8).f(y, 14, 3);
}

// The element whose side offset a chord point shows: the first element of
// the line's tangent-point list that begins at or before the station and
// whose next entry lies at or beyond it (at a tangent point between two
// elements, the element that ends there); the last element when none does.
double elementAtStation(const Storage& s, double station) {
  const double w = s.workingInterval;
  // Covers a station that lies before the first entry or beyond the last one, where the loop may
  // find no element that holds it.
  double last = s.tangents.at(1, tangent::kElement);
  for (int j = 1; j <= s.tangentCount; ++j) {
    const double element = s.tangents.at(j, tangent::kElement);
    if (element == 0.0) break;
    last = element;
    const bool begun = (station - s.tangents.at(j, tangent::kStation)) * w >= 0.0;
    // With entries at 100 and 200, station 200 satisfies the first entry already, so the ending
    // element is returned and not the one that begins there.
    const bool notEnded = j == s.tangentCount || (s.tangents.at(j + 1, tangent::kStation) - station) * w >= 0.0;
    if (begun && notEnded) return element;
  }
  return last;
}

void put(Context& c, const Line& l) { c.listing.put(l); }

// Read access to one row of the chord records; the row number is not checked, so the caller has to
// see that the record exists.
struct Record {
  const Storage& s;
  int r;
  double v(int column) const { return s.records.at(r, column); }
};

void recordFirstLines(Context& c, int r) {
  const Record rec{c.s, r};
  c.listing.empty();
  // Point number 0 means that the record has no traverse point on this line. Just station and
  // coordinate are printed, the coordinate widened to 47 so that it still ends at column 58.
  if (rec.v(record::kPP1) == 0.0) {
    put(c, Line().x(1).t("K").f(rec.v(record::kStation), 9, 2).f(rec.v(record::kX), 47, 2));
  } else {
    put(c, Line().x(1).t("K").f(rec.v(record::kStation), 9, 2).f(rec.v(record::kBack1), 9, 3)
               .f(rec.v(record::kR1), 8, 2).x(6).t("PP").i(wholeNumber(rec.v(record::kPP1)), 9)
               .f(rec.v(record::kX), 13, 2));
  }
  if (rec.v(record::kPP2) == 0.0) {
    put(c, Line().x(1).f(rec.v(record::kY), 57, 2));
  } else {
    put(c, Line().f(rec.v(record::kBack2), 20, 3).f(rec.v(record::kR2), 8, 2).x(6).t("PP")
               .i(wholeNumber(rec.v(record::kPP2)), 9).f(rec.v(record::kY), 13, 2));
  }
  // The empty line and the two record lines.
  c.s.lineCount += 3;
}

// The line from record r towards record n; false when n is no record.
bool neighbourLine(Context& c, int r, int n, bool keepAsBack) {
  Storage& s = c.s;
  // The first record has no neighbour before it and the last none after it; the line is then
  // simply left out.
  if (n < 1 || n > s.recordCount) return false;
  const double x1 = s.records.at(r, record::kX), y1 = s.records.at(r, record::kY);
  const double x2 = s.records.at(n, record::kX), y2 = s.records.at(n, record::kY);
  const double dir = directionBetween(x1, y1, x2, y2), dist = distanceBetween(x1, y1, x2, y2);
  put(c, Line().f(dir, 20, 3).f(dist, 8, 2).x(6).t("K ").f(s.records.at(n, record::kStation), 9, 2));
  s.lineCount += 1;
  // Kept from the line that leads forward, so that the values describe the chord as seen from its
  // far end.
  if (keepAsBack) {
    s.headerBack = backOf(dir);
    s.headerDistance = dist;
  }
  return true;
}

// Keeps the record number within the list even after the blocks have counted past its end; with an
// empty list the result is 1, so callers test recordCount first.
int clampedRecord(const Storage& s) { return std::clamp(s.currentRecord, 1, std::max(s.recordCount, 1)); }

void chordRecordBlock(Context& c, int formNumber) {
  Storage& s = c.s;
  if (s.recordCount < 1) return;
  int r = formNumber == form::kFirstChordRecord ? 1 : clampedRecord(s);
  // The caller asks for the general form; a record at either end of the list switches to the form
  // that prints one neighbour instead of two. With a single record the first form is used, and its
  // neighbour line drops out.
  if (formNumber == form::kChordRecord) {
    if (r == 1) formNumber = form::kFirstChordRecord;
    else if (r == s.recordCount) formNumber = form::kLastChordRecord;
  }
  recordFirstLines(c, r);
  if (formNumber == form::kFirstChordRecord) {
    neighbourLine(c, r, r + 1, true);
  } else if (formNumber == form::kLastChordRecord) {
    neighbourLine(c, r, r - 1, false);
  } else {
    neighbourLine(c, r, r - 1, false);
    neighbourLine(c, r, r + 1, true);
  }
  // Each block moves on to the next record. Callers that repeat a record on a new page must step
  // this back first.
  ++s.currentRecord;
}

void closingChordRecord(Context& c) {
  Storage& s = c.s;
  if (s.recordCount < 1) return;
  const int r = clampedRecord(s);
  const Record rec{s, r};
  c.listing.empty();
  // Both point numbers are needed for the full form; if either is missing, the block falls back to
  // station and coordinates.
  if (rec.v(record::kPP1) == 0.0 || rec.v(record::kPP2) == 0.0) {
    put(c, Line().x(1).t("K").f(rec.v(record::kStation), 9, 2).f(rec.v(record::kX), 47, 2));
    put(c, Line().x(1).f(rec.v(record::kY), 57, 2));
  } else {
    put(c, Line().x(1).t("K").f(rec.v(record::kStation), 9, 2).x(23).t("PP").i(wholeNumber(rec.v(record::kPP1)), 9)
               .f(rec.v(record::kX), 13, 2));
    // For the closing record kR2 holds the direction back along the last side, so it is printed
    // with three decimals in the direction column.
    put(c, Line().f(rec.v(record::kR2), 20, 3).x(14).t("PP").i(wholeNumber(rec.v(record::kPP2)), 9)
               .f(rec.v(record::kY), 13, 2));
  }
  s.lineCount += 3;
  if (r - 1 >= 1) {
    put(c, Line().x(34).t("K ").f(s.records.at(r - 1, record::kStation), 9, 2));
    s.lineCount += 1;
  }
  ++s.currentRecord;
}

// Prints the begin of the line when it lies before the first chord record. currentRecord is left
// alone, so record 1 is still the next one to be printed.
void lineBeginBeforeChords(Context& c, double x, double y) {
  Storage& s = c.s;
  const double station = s.tangents.at(1, tangent::kStation);
  const Record rec{s, 1};
  c.listing.empty();
  if (s.recordCount < 1 || rec.v(record::kPP1) == 0.0 || rec.v(record::kPP2) == 0.0) {
    put(c, Line().x(1).t("K").f(station, 9, 2).f(x, 47, 2));
    put(c, Line().x(1).f(y, 57, 2));
  } else {
    put(c, Line().x(1).t("K").f(station, 9, 2).f(s.out.direction, 9, 3).x(14).t("PP")
               .i(wholeNumber(rec.v(record::kPP1)), 9).f(x, 13, 2));
    put(c, Line().x(34).t("PP").i(wholeNumber(rec.v(record::kPP2)), 9).f(y, 13, 2));
  }
  s.lineCount += 3;
  if (s.recordCount >= 1) {
    // Points forward to the first chord record, the neighbour of the line's begin.
    put(c, Line().x(34).t("K ").f(rec.v(record::kStation), 9, 2));
    s.lineCount += 1;
  }
}

// Traverse-point headers (forms 1, 2, 3, 4, 21) for traverse point k.
void header(Context& c, int formNumber, std::int64_t k, double x, double y) {
  Storage& s = c.s;
  const SettingOut& o = s.out;
  const std::int64_t pp1 = wholeNumber(o.pp1), pp2 = wholeNumber(o.pp2);
  // The neighbour to show is the end of the side that did not get the previous header.
  const std::int64_t other = pp2 == s.headerPoint ? pp1 : pp2;
  const int kIndex = traverseIndex(s, k);
  // Without an earlier header there is no back direction to show, so each form but the closing
  // line becomes the first header.
  if (s.headerPoint == 0 && formNumber != form::kClosing) formNumber = form::kHeaderFirst;
  // The next-point form reads the row before kIndex. The first traverse point has none, and an
  // unknown number gives index 0.
  if (formNumber == form::kHeaderNext && kIndex <= 1) formNumber = form::kHeaderFirst;
  Line first, second;
  c.listing.empty();
  switch (formNumber) {
    case form::kHeaderNext: {
      const double px = s.traversePoints.at(kIndex - 1, point::kX), py = s.traversePoints.at(kIndex - 1, point::kY);
      const double rx = s.traversePoints.at(kIndex, point::kX), ry = s.traversePoints.at(kIndex, point::kY);
      // The first line looks back to the previous traverse point in the list, the second looks
      // forward along the side now in use.
      headerLine(first, k, directionBetween(rx, ry, px, py), distanceBetween(rx, ry, px, py),
                 wholeNumber(s.traversePoints.at(kIndex - 1, point::kNumber)), x);
      secondHeaderLine(second, o.direction, o.length, other, y);
      s.headerPoint = static_cast<int>(k);
      s.headerDistance = o.length;
      s.headerBack = backOf(o.direction);
      break;
    }
    case form::kHeaderPreviousEnd: {
      headerLine(first, k, s.headerBack, s.headerDistance, s.headerPoint, x);
      // Here x and y already include the origin while o.x1 and o.y1 do not, so the origin is taken
      // off before the two are compared.
      const double dir = directionBetween(x - s.x0, y - s.y0, o.x1, o.y1);
      const double dist = distanceBetween(x - s.x0, y - s.y0, o.x1, o.y1);
      secondHeaderLine(second, dir, dist, pp1, y);
      s.headerPoint = static_cast<int>(k);
      s.headerDistance = dist;
      s.headerBack = backOf(dir);
      break;
    }
    case form::kHeaderPageBreak: {
      const bool last = kIndex == s.traversePointCount;
      // At the last traverse point the back direction is that of the current side; elsewhere the
      // one saved by the previous header is used.
      headerLine(first, k, last ? backOf(o.direction) : s.headerBack, o.length, s.headerPoint, x);
      // A forward line needs a following row. The last point, or one not in the list, shows just
      // its coordinate.
      if (kIndex >= 1 && kIndex < s.traversePointCount) {
        const double rx = s.traversePoints.at(kIndex, point::kX), ry = s.traversePoints.at(kIndex, point::kY);
        const double nx = s.traversePoints.at(kIndex + 1, point::kX), ny = s.traversePoints.at(kIndex + 1, point::kY);
        secondHeaderLine(second, directionBetween(rx, ry, nx, ny), distanceBetween(rx, ry, nx, ny),
                         wholeNumber(s.traversePoints.at(kIndex + 1, point::kNumber)), y);
      } else {
        second.f(y, 59, 3);
      }
      break;
    }
    case form::kClosing:
      headerLine(first, k, s.headerBack, s.headerDistance, s.headerPoint, x);
      second.f(y, 59, 3);
      break;
    default:  // first header
      headerLine(first, k, o.direction, o.length, other, x);
      second.f(y, 59, 3);
      // The point and the values seen from the far end of its side are saved, because the next
      // header prints them as its backward line.
      s.headerPoint = static_cast<int>(k);
      s.headerDistance = o.length;
      s.headerBack = backOf(o.direction);
      break;
  }
  put(c, first);
  put(c, second);
  // The empty line and two header lines, whichever form was taken.
  s.lineCount += 3;
}

void pointLines(Context& c, int formNumber, double x, double y) {
  Storage& s = c.s;
  const SettingOut& o = s.out;
  Line first, second;
  c.listing.empty();
  const double station = s.pointStation;
  // Each case fills 11 columns, so the fields after it line up in all forms.
  switch (formNumber) {
    case form::kSinglePoint:
    case form::kSinglePointNotSetOut:
      first.i(wholeNumber(station), 11);
      break;
    case form::kLinePoint:
    case form::kLinePointNotSetOut:
      first.f(station, 11, 2);
      break;
    default:
      first.x(1).t("K").f(station, 9, 2);
      break;
  }
  // Points that could not be set out show coordinates alone; 11 + 47 and 58 bring them to the same
  // end column as the full lines.
  const bool marked = formNumber == form::kSinglePointNotSetOut || formNumber == form::kLinePointNotSetOut ||
                      formNumber == form::kChordPointNotSetOut || formNumber == form::kChordTangentNotSetOut;
  if (marked) {
    first.f(x, 47, 2);
    second.f(y, 58, 2);
  } else {
    first.f(o.v1, 9, 3).f(o.r1, 8, 2).f(o.l1, 8, 2).f(o.s, 9, 2).f(x, 13, 2);
    second.f(o.v2, 20, 3).f(o.r2, 8, 2).f(o.l2, 8, 2).f(y, 22, 2);
  }
  if (formNumber == form::kChordPoint || formNumber == form::kChordPointNotSetOut) {
    offsetField(first, cardValue(s, elementAtStation(s, station), interval::kOffsetBegin));
  }
  if (formNumber == form::kChordTangent || formNumber == form::kChordTangentNotSetOut) {
    // the element that begins at the tangent point (none at the line's end)
    const double element = s.tangents.at(s.currentTangent, tangent::kElement);
    if (element != 0.0) offsetField(first, cardValue(s, element, interval::kOffsetBegin));
  }
  put(c, first);
  put(c, second);
  s.lineCount += 3;
  if (formNumber == form::kChordPoint || formNumber == form::kChordPointNotSetOut) {
    // The chord list grows here, as a side effect of printing. The point is passed without the
    // origin, since appendChordRecord adds it; passing x and y would add it twice.
    appendChordRecord(c, station, o.v1, o.v2, o.r1, o.r2, o.pp1, o.pp2, s.pointX, s.pointY);
  }
}

void tangentLines(Context& c, int formNumber, int j, char letter, double x, double y) {
  Storage& s = c.s;
  c.listing.empty();
  const double station = s.tangents.at(j, tangent::kStation);
  // Both branches after the element number fill 12 columns, so a straight, which has no value,
  // keeps the coordinate in place.
  auto elementFields = [&](Line& l, double element, int type, char entryLetter, double value) {
    l.t("ELNR").i(listing::truncated(element), 7).x(9);
    if (type == kStraight) {
      l.t("R").t(" =").x(6).t("-").x(2);
    } else {
      l.a(std::string(1, entryLetter), 1).t(" =").f(value, 9, 2);
    }
  };
  auto elementPart = [&](Line& l, int entry, char entryLetter) {
    elementFields(l, s.tangents.at(entry, tangent::kElement), static_cast<int>(s.tangents.at(entry, tangent::kType)),
                  entryLetter, s.tangents.at(entry, tangent::kValue));
  };
  Line first;
  first.x(1).t("T").f(station, 9, 2).x(2);
  // No element ends at the first tangent point, and the other branch would read the entry before
  // it.
  if (formNumber == form::kFirstTangent || j < 2) {
    elementPart(first, j, letter);
    first.f(x, 13, 2);
    offsetField(first, cardValue(s, s.tangents.at(j, tangent::kElement), interval::kOffsetBegin));
    put(c, first);
    put(c, Line().f(y, 58, 2));
  } else {
    // The element that ends at J is the one of the interval card before J's
    // (the last card's at the line's end).  A tangent point that a station
    // range leaves out has no entry, so the entry before J can belong to an
    // element further back; that element is then taken from its row.
    const double atJ = s.tangents.at(j, tangent::kElement);
    // An element of 0 marks the line's end; counting one past the last card makes cardJ - 1 the
    // last card. If the element has no card or the first one, ending stays 0 and the entry before
    // J is used.
    const int cardJ = atJ == 0.0 ? s.intervalCount + 1 : cardOf(s, atJ);
    const double ending = cardJ > 1 ? s.intervals.at(cardJ - 1, interval::kElement) : 0.0;
    int endingRow = 0;
    // With cards 1, 2, 3 and entries for 1 and 3 only, the element ending at 3's begin is 2, but
    // the entry before it says 1. The two differ, so element 2 is looked up in the rows.
    if (ending != 0.0 && std::fabs(ending - s.tangents.at(j - 1, tangent::kElement)) >= kElementMatch) {
      for (int i = 1; i <= s.rowCount && endingRow == 0; ++i) {
        if (std::fabs(s.rows.at(i, row::kElement) - ending) < kElementMatch) endingRow = i;
      }
    }
    if (endingRow != 0) {
      const double a = s.rows.at(endingRow, row::kParam), rBeg = s.rows.at(endingRow, row::kRBeg);
      // The row carries no type that is read here, so it is derived: a parameter makes a clothoid,
      // otherwise a begin radius makes a circle, and neither makes a straight.
      const int type = a != 0.0 ? kClothoid : (rBeg != 0.0 ? kCircle : kStraight);
      elementFields(first, ending, type, typeLetter(type), a != 0.0 ? a : rBeg);
      first.f(x, 13, 2);
      offsetField(first, cardValue(s, ending, interval::kOffsetEnd));
    } else {
      const int type = static_cast<int>(s.tangents.at(j - 1, tangent::kType));
      elementPart(first, j - 1, typeLetter(type));
      first.f(x, 13, 2);
      offsetField(first, cardValue(s, s.tangents.at(j - 1, tangent::kElement), interval::kOffsetEnd));
    }
    put(c, first);
    const double element = s.tangents.at(j, tangent::kElement);
    if (element == 0.0) {
      put(c, Line().f(y, 58, 2));
    } else {
      Line second;
      // As wide as the station part of the first line, so that the two elements stand under each
      // other.
      second.x(13);
      elementPart(second, j, letter);
      second.f(y, 13, 2);
      offsetField(second, cardValue(s, element, interval::kOffsetBegin));
      put(c, second);
    }
  }
  s.lineCount += 3;
}

void chordLinePoint(Context& c, double x, double y) {
  Storage& s = c.s;
  const SettingOut& o = s.out;
  // The distance from the point this form printed last. When no such point is stored, shown by an
  // x of 0, the distance that the caller left in handedK is used.
  const double k = s.prevForm10X != 0.0 ? distanceBetween(s.prevForm10X, s.prevForm10Y, x, y) : s.handedK;
  put(c, Line().f(k, 28, 2));
  put(c, Line().f(s.pointStation, 11, 2).f(o.v1, 9, 3).f(o.l1, 16, 2).f(o.s, 9, 2).f(x, 13, 2));
  put(c, Line().f(o.v2, 20, 3).f(o.l2, 16, 2).f(y, 22, 2));
  // This block has three printed lines and no empty line before it.
  s.lineCount += 3;
  s.prevForm10X = x;
  s.prevForm10Y = y;
}

void newPage(Context& c) { printMessage(c, 1); }

// Makes the coordinates of a setting-out's traverse point current.
void current(Storage& s, double x, double y) {
  s.pointX = x;
  s.pointY = y;
}

// Remembers the side just used. The prev fields tell the next point whether the side has changed
// and are cleared at the start of a part; the last fields serve the closing lines.
void saveSide(Storage& s) {
  s.prevPP1 = s.out.pp1;
  s.prevPP2 = s.out.pp2;
  s.prevX2 = s.out.x2;
  s.prevY2 = s.out.y2;
  s.lastPP2 = s.out.pp2;
  s.lastX2 = s.out.x2;
  s.lastY2 = s.out.y2;
  s.lastDirection = s.out.direction;
  s.sideUsedInPart = true;
}

bool firstOfTraverse(const Storage& s, double number) {
  return s.traversePointCount >= 1 &&
         wholeNumber(s.traversePoints.at(1, point::kNumber)) == wholeNumber(number);
}

void chordLineHeaders(Context& c) {
  Storage& s = c.s;
  const SettingOut& o = s.out;
  // The current point is borrowed to print chord ends and put back before returning.
  const double px = s.pointX, py = s.pointY;
  if (s.firstOfPart) {
    s.firstOfPart = false;
    // Distances along a new chord are measured from its begin, so the previous point moves there;
    // the two branches for a changed side do the same.
    s.prevPointX = o.x1;
    s.prevPointY = o.y1;
    s.backDirection = backOf(o.direction);
    current(s, o.x1, o.y1);
    // Multiplying by the interval makes the test follow the running direction: first record 120,
    // line begin 100 and interval 20 give 400, so the line's begin is printed first.
    const bool beginBefore =
        s.recordCount >= 1 &&
        (s.records.at(1, record::kStation) - s.tangents.at(1, tangent::kStation)) * s.workingInterval > 0.0;
    printBlock(c, beginBefore ? form::kLineBeginBeforeChords : form::kFirstChordRecord, 0, ' ');
    saveSide(s);
  } else if (o.pp1 == s.prevPP1 && o.pp2 == s.prevPP2) {
    if (s.lineCount > kChordLinePageLimit) {
      current(s, o.x2, o.y2);
      printBlock(c, form::kChordRecord, 0, ' ');
      newPage(c);
      // On the chord from record 3 to 4, currentRecord is 4. The foot of the page prints record 4
      // and counts to 5; minus 2 gives 3, so the new page opens with the chord's begin and the
      // counter returns to 4.
      s.currentRecord = std::max(s.currentRecord - 2, 1);
      current(s, o.x1, o.y1);
      printBlock(c, s.currentRecord == 1 ? form::kFirstChordRecord : form::kChordRecord, 0, ' ');
    }
  } else if (o.pp1 == s.prevPP2) {
    s.prevTangentX = o.x1;
    s.prevTangentY = o.y1;
    s.prevPointX = o.x1;
    s.prevPointY = o.y1;
    current(s, o.x1, o.y1);
    printBlock(c, form::kChordRecord, 0, ' ');
    if (s.lineCount > kChordLinePageLimit) {
      newPage(c);
      // The record just printed is repeated on the new page, hence one step back.
      s.currentRecord = std::max(s.currentRecord - 1, 1);
      printBlock(c, form::kChordRecord, 0, ' ');
    }
    s.backDirection = backOf(o.direction);
    saveSide(s);
  } else {
    // The chords do not adjoin: the end of the old one and the begin of the new one each get a
    // record block, with a page break between them if needed.
    s.prevTangentX = s.prevX2;
    s.prevTangentY = s.prevY2;
    s.prevPointX = o.x1;
    s.prevPointY = o.y1;
    current(s, s.prevX2, s.prevY2);
    printBlock(c, form::kChordRecord, 0, ' ');
    if (s.lineCount > kChordLinePageLimit) newPage(c);
    current(s, o.x1, o.y1);
    printBlock(c, form::kChordRecord, 0, ' ');
    s.backDirection = backOf(o.direction);
    saveSide(s);
  }
  current(s, px, py);
}

}  // namespace

// Adding 0.02 before truncation keeps a number stored slightly low from losing one: 12.99 gives
// 13, while 12.97 still gives 12.
std::int64_t wholeNumber(double number) { return listing::truncated(number + 0.02); }

// Direction in grads, counted from the x axis towards the y axis. From (0, 0) to (0, 1) it is 100;
// to (0, -1) the arctangent gives -100, which becomes 300.
double directionBetween(double x1, double y1, double x2, double y2) {
  return plus400IfNegative(std::atan2(y2 - y1, x2 - x1) * kGradsPerRadian);
}

double distanceBetween(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

void appendChordRecord(Context& c, double station, double v1, double v2, double r1, double r2, double pp1,
                       double pp2, double x, double y) {
  Storage& s = c.s;
  // A chord point can be offered twice, once by its printed block and once by the caller, so a
  // station equal to the last record's is ignored. Earlier records are not compared.
  if (s.recordCount >= 1 && s.records.at(s.recordCount, record::kStation) == station) return;
  // A full list stops the run by an exception, after the message has gone to both the listing and
  // the error summary.
  if (s.recordCount >= kMaxChordRecords) {
    c.listing.empty();
    c.listing.empty();
    c.listing.put(" MER ENN 100 KORDEPUNKT");
    c.listing.empty();
    c.run.noteJobError("MER ENN 100 KORDEPUNKT");
    throw job::RunStop(job::kExitStop3);
  }
  const int n = ++s.recordCount;
  s.records.at(n, record::kStation) = station;
  // Stored as seen from the chord point back to the traverse point: a direction of 150 is kept as
  // 350.
  s.records.at(n, record::kBack1) = plus400IfNegative(v1 - 200.0);
  s.records.at(n, record::kBack2) = plus400IfNegative(v2 - 200.0);
  s.records.at(n, record::kR1) = r1;
  s.records.at(n, record::kR2) = r2;
  s.records.at(n, record::kPP1) = pp1;
  s.records.at(n, record::kPP2) = pp2;
  // Records hold coordinates with the origin added, so callers pass the point without it, and the
  // blocks print records as they stand.
  s.records.at(n, record::kX) = x + s.x0;
  s.records.at(n, record::kY) = y + s.y0;
}

// The caller must have made the point current first. The index is a traverse point number for the
// header forms and a row of the tangent-point list for the tangent forms; the other forms ignore
// it.
void printBlock(Context& c, int formNumber, int index, char letter) {
  Storage& s = c.s;
  if (s.tracing()) {
    c.listing.put(Line().t(" *** OUTPU").x(5).i(formNumber, 5).x(5).i(index, 5).x(5).a(std::string(1, letter), 1));
  }
  const double x = s.pointX + s.x0, y = s.pointY + s.y0;
  switch (formNumber) {
    case form::kHeaderNext:
    case form::kHeaderPageBreak:
    case form::kHeaderFirst:
    case form::kClosing:
    case form::kHeaderPreviousEnd:
      // Number 0 stands for no traverse point, so such a header is skipped. The closing line reads
      // no row of the traverse list and is let through.
      if (index == 0 && formNumber != form::kClosing) return;
      header(c, formNumber, index, x, y);
      break;
    case form::kSinglePoint:
    case form::kLinePoint:
    case form::kChordPoint:
    case form::kChordTangent:
    case form::kSinglePointNotSetOut:
    case form::kLinePointNotSetOut:
    case form::kChordPointNotSetOut:
    case form::kChordTangentNotSetOut:
      pointLines(c, formNumber, x, y);
      break;
    case form::kFirstTangent:
    case form::kTangent:
      tangentLines(c, formNumber, index, letter, x, y);
      break;
    case form::kChordLinePoint:
      chordLinePoint(c, x, y);
      break;
    case form::kFirstChordRecord:
    case form::kChordRecord:
    case form::kLastChordRecord:
      chordRecordBlock(c, formNumber);
      break;
    case form::kClosingChordRecord:
      closingChordRecord(c);
      break;
    case form::kLineBeginBeforeChords:
      lineBeginBeforeChords(c, x, y);
      break;
    default:
      break;
  }
}

void printSideHeaders(Context& c) {
  Storage& s = c.s;
  if (s.tracing()) {
    c.listing.empty();
    c.listing.put(" ***SIDRED");
  }
  const SettingOut& o = s.out;
  const bool chordLine = s.chordState == -1;
  // The chord-line limit keeps one more line free; it also applies when there is no traverse.
  const int limit = (chordLine || s.traversePointCount == 0) ? kChordLinePageLimit : kTraversePageLimit;
  // No side (or no traverse): only the page rule.
  if (s.traversePointCount == 0 || o.notSetOut || !o.sideTaken) {
    if (s.lineCount > limit) newPage(c);
    return;
  }
  // Chord ends have their own blocks, and their page breaks repeat records instead of traverse
  // headers.
  if (chordLine) {
    chordLineHeaders(c);
    return;
  }
  const double px = s.pointX, py = s.pointY;
  const std::int64_t pp1 = wholeNumber(o.pp1), pp2 = wholeNumber(o.pp2);
  if (s.firstOfPart) {
    s.firstOfPart = false;
    current(s, o.x1, o.y1);
    printBlock(c, form::kHeaderFirst, static_cast<int>(pp1), ' ');
    saveSide(s);
  } else if (o.pp1 == s.prevPP1 && o.pp2 == s.prevPP2) {
    // The side goes on over a page break: its end point closes the old page, and its begin point
    // is repeated at the top of the new one.
    if (s.lineCount > limit) {
      current(s, o.x2, o.y2);
      printBlock(c, form::kHeaderPageBreak, static_cast<int>(pp2), ' ');
      newPage(c);
      current(s, o.x1, o.y1);
      // The traverse's first point has no point before it to look back to, so it takes the
      // first-header form.
      printBlock(c, firstOfTraverse(s, o.pp1) ? form::kHeaderFirst : form::kHeaderNext, static_cast<int>(pp1), ' ');
    }
  } else if (o.pp1 == s.prevPP2) {
    current(s, o.x1, o.y1);
    if (s.lineCount > limit) {
      printBlock(c, form::kHeaderNext, static_cast<int>(pp1), ' ');
      newPage(c);
    }
    printBlock(c, form::kHeaderNext, static_cast<int>(pp1), ' ');
    saveSide(s);
  } else {
    current(s, s.prevX2, s.prevY2);
    printBlock(c, form::kHeaderPreviousEnd, static_cast<int>(wholeNumber(s.prevPP2)), ' ');
    if (s.lineCount > limit) newPage(c);
    current(s, o.x1, o.y1);
    printBlock(c, form::kHeaderNext, static_cast<int>(pp1), ' ');
    saveSide(s);
  }
  // The caller prints its point next and expects to find it unchanged.
  current(s, px, py);
}

}  // namespace liro::traverse
