// Working storage of the traverse setting-out (program 2102).
//
// Every table is numbered from 1 in rows and columns as the old tables were;
// the named column constants below make a routine read like its table.  A
// read outside a table gives 0.0 and a write outside it is dropped (in
// checked builds a non-zero value written outside aborts at the next access,
// so a routine that writes off a table is found by the tests and the fuzzer).
//
// Coordinates are held reduced by the job's local origin (X0, Y0): the begin
// point of element row 1 plus 1.0 in each coordinate.  Stations, offsets and
// coordinates in metres, directions in grads (400 to the circle).  X is the
// first (north) coordinate, Y the second (east); a direction runs from the X
// axis toward the Y axis; a positive radius or side offset lies to the right.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include "common/checked_table.hpp"
#include "common/table_faults.hpp"
#include "traverse/export_row.hpp"

namespace liro::traverse {

// Capacities.
inline constexpr int kMaxIntervalCards = 100;
inline constexpr int kMaxSinglePoints = 1000;
inline constexpr int kMaxTraverseCards = 101;   // traverse points from table 3
inline constexpr int kMaxChordProfiles = 100;
inline constexpr int kMaxRanges = 21;
inline constexpr int kMaxElementRows = 100;
inline constexpr int kMaxPoints = 1000;         // point list and line point list
inline constexpr int kMaxTangentPoints = 101;   // one per element and the line's end
inline constexpr int kMaxChordRecords = 100;    // ordinary records; one more for the closing record
inline constexpr int kMaxCheckEntries = 200;    // angle-error and chord-error lists
// The traverse point list also holds the chord points of the chord-line output.
inline constexpr int kTraverseListRows = kMaxPoints;

// A table of doubles, rows and columns from 1.
template <int Rows, int Cols>
using Table = common::CheckedTable<Rows, Cols>;

// Setting-out interval list (table 1).
namespace interval {
inline constexpr int kElement = 1;      // element number
inline constexpr int kInterval = 2;     // setting-out interval (signed)
inline constexpr int kOffsetBegin = 3;  // S-BEG.
inline constexpr int kOffsetEnd = 4;    // S-SLUTT
}  // namespace interval

// Point lists: single points (table 2), traverse points (table 3), the point
// list and the line point list.
namespace point {
inline constexpr int kNumber = 1;   // point number, traverse point number or station
inline constexpr int kStation = 1;
inline constexpr int kX = 2;
inline constexpr int kY = 3;
}  // namespace point

// Traverse side ranges (table 6).
namespace range {
inline constexpr int kFrom = 1;
inline constexpr int kTo = 2;
inline constexpr int kPointA = 3;
inline constexpr int kPointB = 4;
}  // namespace range

// Element rows (table 10, job-local copy).
namespace row {
inline constexpr int kElement = 1;       // element number (0: struck)
inline constexpr int kBeginStation = 2;
inline constexpr int kRBeg = 3;
inline constexpr int kREnd = 4;
inline constexpr int kParam = 5;         // clothoid parameter A
inline constexpr int kXBeg = 6;
inline constexpr int kYBeg = 7;
inline constexpr int kXEnd = 8;
inline constexpr int kYEnd = 9;
inline constexpr int kEndStation = 10;
}  // namespace row

// Tangent-point list.
namespace tangent {
inline constexpr int kStation = 1;
inline constexpr int kX = 2;
inline constexpr int kY = 3;
inline constexpr int kType = 4;     // 1 straight, 2 clothoid, 3 circle; 0 the line's end
inline constexpr int kElement = 5;  // element number; 0 the line's end
inline constexpr int kValue = 6;    // clothoid parameter A or radius R-BEG
}  // namespace tangent

// Angle-error and chord-error lists.
namespace check {
inline constexpr int kFlag = 1;     // 1.0 stops the job unless V2 is 1
inline constexpr int kElement = 2;  // element number
inline constexpr int kValue = 3;    // angle error (grads) or chord difference (m)
}  // namespace check

// Chord-point records.
namespace record {
inline constexpr int kStation = 1;
inline constexpr int kBack1 = 2;    // V1 - 200: direction back to PP1
inline constexpr int kBack2 = 3;    // V2 - 200
inline constexpr int kR1 = 4;
inline constexpr int kR2 = 5;       // the closing record: the back direction of the last chord side
inline constexpr int kPP1 = 6;
inline constexpr int kPP2 = 7;
inline constexpr int kX = 8;        // true coordinates
inline constexpr int kY = 9;
}  // namespace record

// Element types.
inline constexpr int kStraight = 1;
inline constexpr int kClothoid = 2;
inline constexpr int kCircle = 3;

// Kinds of result output.
enum class OutputKind { SinglePoints, Line, ChordPoints, ChordLine };

// The element of the line being set up (one at a time).
struct CurrentElement {
  double beginStation = 0.0, endStation = 0.0;
  double xBeg = 0.0, yBeg = 0.0, xEnd = 0.0, yEnd = 0.0;
  double rBeg = 0.0, rEnd = 0.0;     // a clothoid's zero radius becomes 1000000.0
  double param = 0.0;                // A
  double interval = 0.0;             // setting-out interval of the card (its sign)
  double offsetBegin = 0.0, offsetEnd = 0.0;
  int rowIndex = 0;
  int type = 0;
  double t1 = 0.0, t2 = 0.0;         // tangent directions at begin and end (grads)
  double sinT1 = 0.0, cosT1 = 0.0;   // straight
  double xCentre = 0.0, yCentre = 0.0, radialBegin = 0.0, arcLength = 0.0;  // circle
  double lengthToBegin = 0.0, length = 0.0;  // clothoid: L1 and element length
  double xOrigin = 0.0, yOrigin = 0.0, axis = 0.0, sinAxis = 0.0, cosAxis = 0.0;
};

// What the setting-out of one point leaves for the listing.
struct SettingOut {
  double pp1 = 0.0, pp2 = 0.0;       // traverse point numbers of the side
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;  // their coordinates (reduced)
  double v1 = 0.0, r1 = 0.0, v2 = 0.0, r2 = 0.0;
  double l1 = 0.0, l2 = 0.0, s = 0.0;
  double direction = 0.0, length = 0.0;  // side direction D (grads) and length
  bool notSetOut = false;            // the no-setting-out mark (V1 = -1.0)
  bool sideTaken = false;
};

struct Storage {
  // Deck tables and their counts.
  Table<kMaxIntervalCards, 4> intervals{"interval list"};
  int intervalCount = 0;
  Table<kMaxSinglePoints, 3> singlePoints{"single point list"};
  int singlePointCount = 0;
  Table<kTraverseListRows, 3> traversePoints{"traverse point list"};
  int traversePointCount = 0;
  std::array<double, kMaxChordProfiles> chordProfileValues{};
  int chordProfileCount = 0;
  double chordProfile(int j) const {
    return (j < 1 || j > kMaxChordProfiles) ? 0.0 : chordProfileValues[static_cast<std::size_t>(j - 1)];
  }
  Table<kMaxRanges, 4> ranges{"traverse side ranges"};
  int rangeCount = 0;
  double chordInterval = 0.0;
  std::array<double, 5> control{};  // V1..V5 (index 0..4)
  Table<kMaxElementRows, 10> rows{"element rows"};  // job-local element rows
  int rowCount = 0;
  bool traverseCardSeen = false;
  bool elementCardsRead = false;    // element rows came from this job's table-10 cards
  double x0 = 0.0, y0 = 0.0;        // local origin

  // Switches.
  int trace = 0;                    // -1 trace lines; 1 no element listing
  bool checksDoNotStop = false;     // V2 = 1
  bool transferredProfiles = false; // V3 = 1
  bool anglesFromSide = false;      // V5 = 1

  // Driver state.
  int mode = 0;                     // mode code -1 .. -6 (0 in the chord-line output)
  int chordState = 0;               // 0 none, 1 chord data, -1 chord-line output
  double searchHalfWidth = -1.0;
  double chordSpacing = 0.0;
  double workingInterval = 1.0;
  double angleTolerance = 0.20000000298023224;
  bool singlePointsPending = false;

  // Element set-up.
  CurrentElement el;
  int card = 1;                     // interval card K
  bool lineFinished = false;
  bool firstElementDone = false;    // first-element flag
  double previousEndDirection = 0.0;
  double runningStation = 0.0;
  double previousXEnd = 0.0, previousYEnd = 0.0;
  Table<kMaxCheckEntries, 3> angleErrors{"angle-error list"};
  int angleErrorCount = 0;
  Table<kMaxCheckEntries, 3> chordErrors{"chord-error list"};
  int chordErrorCount = 0;
  std::array<bool, kMaxChordProfiles> profileUsed{};
  int profilePosition = 1;          // next chord profile of the stepping and the profile pass
  int elementsOnPage = 0;
  int innerOffsetReported = 0;      // card whose inner offset beyond the radius was reported

  // Point lists.
  Table<kMaxPoints, 3> points{"point list"};
  int pointCount = 0;
  Table<kMaxPoints, 3> linePoints{"line point list"};
  int linePointCount = 0;
  Table<kMaxTangentPoints, 6> tangents{"tangent-point list"};
  int tangentCount = 0;

  // Setting-out.
  SettingOut out;
  double pointX = 0.0, pointY = 0.0;  // the current point (reduced)
  double pointStation = 0.0;          // its station or point number
  int currentTangent = 1;             // tangent point of forms 16 and 20

  // Listing state.
  int page = 0;
  int lineCount = 0;
  OutputKind kind = OutputKind::Line;
  int headerPoint = 0;              // L: traverse point of the last header
  double headerBack = 0.0;          // B
  double headerDistance = 0.0;      // b
  bool firstOfPart = true;          // the next SIDRED call is for point 1 of the part
  bool sideUsedInPart = false;
  double prevPP1 = 0.0, prevPP2 = 0.0, prevX2 = 0.0, prevY2 = 0.0;
  double lastPP2 = 0.0, lastX2 = 0.0, lastY2 = 0.0;  // second point of the last side used
  double lastDirection = 0.0;
  // Chord-line output.
  double prevForm10X = 0.0, prevForm10Y = 0.0;  // true; X = 0.0 none
  double prevPointX = 0.0, prevPointY = 0.0;    // reduced
  double prevTangentX = 0.0, prevTangentY = 0.0;
  double handedK = 0.0;
  double backDirection = 0.0;
  Table<kMaxChordRecords + 1, 9> records{"chord-point records"};
  int recordCount = 0;
  int currentRecord = 1;
  double lastTangentV1 = 0.0, lastTangentR1 = 0.0, lastTangentV2 = 0.0, lastTangentR2 = 0.0;

  // The points printed in this job, for the CSV export (only with --export).
  ExportRows exportRows;

  bool tracing() const { return trace < 0; }

  // What a value written outside a table does, for every table.
  void setTableFaults(common::TableFaults mode) {
    forEachTable([mode](auto& t) { t.setTableFaults(mode); });
  }
  // Reports a value written outside a table since its last access.
  void checkWrites() {
    forEachTable([](auto& t) { t.checkWrites(); });
  }

 private:
  template <class F>
  void forEachTable(F f) {
    f(intervals);
    f(singlePoints);
    f(traversePoints);
    f(ranges);
    f(rows);
    f(angleErrors);
    f(chordErrors);
    f(points);
    f(linePoints);
    f(tangents);
    f(records);
  }
};

}  // namespace liro::traverse
