// Working storage of the element intersection (program 2104).
//
// Tables are numbered from 1 as on paper:
//   intersection records I(i, v): 50 records of 9 values, one per pair of
//     type-1 cards (point number, base element and its offsets, side element
//     and its offsets, the approximate point);
//   element slots E(k, v): slot 1 the base element, slot 2 the side element
//     of the intersection being computed, 30 values each;
//   result rows Q(r, v): 50 rows of 20 values, one per intersection found.
// Coordinates inside a job are reduced by the local origin (originX, originY);
// results hold true coordinates.  Directions in grads unless a name says
// radians; a radius of 0 is infinite; positive radius turns right, positive
// side offset lies to the right of the direction of travel.
//
// Out-of-table access is harmless: a read gives 0.0, a write is dropped.
#pragma once

#include <array>
#include <cstddef>

#include "common/checked_table.hpp"
#include "common/table_faults.hpp"
#include "geometry/element_kernel.hpp"

namespace liro::intersection {

inline constexpr int kMaxIntersections = 50;
inline constexpr int kRecordValues = 9;
inline constexpr int kSlots = 2;
inline constexpr int kSlotValues = 30;
inline constexpr int kMaxResults = 50;
inline constexpr int kResultValues = 20;
inline constexpr int kMaxElementRows = 100;

// Radian-to-grad factor of the 2104 routines.
inline constexpr double kGradsPerRadian = geometry::kGradsPerRadianSetOut;

// Values of an intersection record.
namespace rec {
inline constexpr int kPoint = 1;
inline constexpr int kBaseElement = 2;
inline constexpr int kBaseOffsetBegin = 3;
inline constexpr int kBaseOffsetEnd = 4;
inline constexpr int kSideElement = 5;
inline constexpr int kSideOffsetBegin = 6;
inline constexpr int kSideOffsetEnd = 7;
inline constexpr int kEstimateX = 8;  // approximate point, then the iteration's estimate
inline constexpr int kEstimateY = 9;
// First value of the element number and its two offsets for slot k (1 base, 2 side).
inline constexpr int elementValue(int slot) { return slot == 1 ? kBaseElement : kSideElement; }
}  // namespace rec

// Values of an element slot.  Values 1-10 are the element row (with value 10
// the computed end station); the meaning of 12-28 depends on the kind.
namespace slot {
inline constexpr int kElement = 1;
inline constexpr int kBeginStation = 2;
inline constexpr int kRBegin = 3;
inline constexpr int kREnd = 4;
inline constexpr int kParameter = 5;
inline constexpr int kXBegin = 6;
inline constexpr int kYBegin = 7;
inline constexpr int kXEnd = 8;
inline constexpr int kYEnd = 9;
inline constexpr int kEndStation = 10;
inline constexpr int kKind = 11;  // 1.0 straight line, 2.0 arc, 3.0 clothoid
// Straight line
inline constexpr int kLineLength = 12;
inline constexpr int kLineOffsetEndX = 16;
inline constexpr int kLineOffsetEndY = 17;
inline constexpr int kLineGradient = 18;
inline constexpr int kLineOffsetBegin = 20;  // d1
inline constexpr int kLineOffsetBeginX = 27;
inline constexpr int kLineOffsetBeginY = 28;
// Arc
inline constexpr int kArcOffsetBegin = 14;  // d1
inline constexpr int kCentreX = 15;
inline constexpr int kCentreY = 16;
inline constexpr int kArcGradient = 17;
inline constexpr int kCentreDirection = 18;  // from the centre to the begin point
inline constexpr int kSweptAngle = 20;       // from the begin, in the direction of travel
inline constexpr int kBeforeBegin = 21;      // 1.0 when the point lies before the begin
inline constexpr int kPhi = 27;              // direction from the centre to the estimate
// Clothoid
inline constexpr int kOriginLengthAtBegin = 12;
inline constexpr int kOffsetAtOrigin = 13;
inline constexpr int kOriginTangent = 14;  // radians
inline constexpr int kOriginX = 15;
inline constexpr int kOriginY = 16;
inline constexpr int kClothoidGradient = 17;
inline constexpr int kRunningLength = 18;  // L from the origin
inline constexpr int kReversed = 19;       // -1.0 when the slot runs against the element
inline constexpr int kOriginTangentSin = 20;
inline constexpr int kOriginTangentCos = 21;
inline constexpr int kTauAtL = 27;       // grads
inline constexpr int kNormalAtL = 28;    // right normal at L, radians
// Working values of the iteration (every kind)
inline constexpr int kOffsetPointX = 22;
inline constexpr int kOffsetPointY = 23;
inline constexpr int kTangentSlope = 24;
inline constexpr int kTangentDirection = 25;  // radians (for a straight line: its offset line)
inline constexpr int kOffsetAtPoint = 26;
}  // namespace slot

// Values of a result row.  The eight quantities of an element start at
// kBase (base element) and kSide (side element).
namespace res {
inline constexpr int kPoint = 1;
inline constexpr int kX = 2;
inline constexpr int kY = 3;
inline constexpr int kBase = 4;
inline constexpr int kSide = 12;
// Offsets within an element's eight values.
inline constexpr int kOffsetLineDirection = 0;
inline constexpr int kOffsetLineLength = 1;
inline constexpr int kOffset = 2;
inline constexpr int kElement = 3;
inline constexpr int kStation = 4;
inline constexpr int kFootX = 5;
inline constexpr int kFootY = 6;
inline constexpr int kElementDirection = 7;
}  // namespace res

// The tables: 1-based, checked (common/checked_table.hpp).
template <int Rows, int Cols>
using Table = common::CheckedTable<Rows, Cols>;

struct Storage {
  Table<kMaxIntersections, kRecordValues> I{"intersection records"};
  Table<kSlots, kSlotValues> E{"element slots"};
  Table<kMaxResults, kResultValues> Q{"result rows"};
  geometry::ElementBlock block;      // the element being set up
  geometry::CheckList chordErrors{1};  // emptied after every element
  geometry::CheckList angleErrors{1};  // never filled: no junction check

  int intersections = 0;     // intersection records of the job
  int elementRows = 0;       // element rows of the job (table-10 store rows 1..)
  int cardRows = 0;          // element rows read from table-10 cards in this job
  int results = 0;           // result rows of the job
  // Per result row: the point lies outside the base (bit 1) or the side
  // element's stations (bit 2).
  std::array<unsigned char, kMaxResults> outside{};
  int pageNumber = 0;        // of the result listing
  // Trace switch: -1 trace lines, 1 no element lines, else 0.  Kept from one
  // job to the next: the deck reader tests it before clearing it.
  int traceSwitch = 0;
  double originX = 0.0, originY = 0.0;  // local origin of the job
  // Rows of the table-10 store reduced by this job (and to be restored).
  std::array<bool, kMaxElementRows> rowReduced{};
  bool controlHeadingPrinted = false;  // the job's control-listing heading is out

  bool tracing() const { return traceSwitch < 0; }
  void setTableFaults(common::TableFaults mode) {
    I.setTableFaults(mode);
    E.setTableFaults(mode);
    Q.setTableFaults(mode);
  }
  void checkTables() {
    I.checkWrites();
    E.checkWrites();
    Q.checkWrites();
  }
  unsigned char outsideFlags(int r) const {
    return (r >= 1 && r <= kMaxResults) ? outside[static_cast<std::size_t>(r - 1)] : 0;
  }
  bool reduced(int row) const {
    return row >= 1 && row <= kMaxElementRows && rowReduced[static_cast<std::size_t>(row - 1)];
  }
  void setReduced(int row, bool value) {
    if (row >= 1 && row <= kMaxElementRows) rowReduced[static_cast<std::size_t>(row - 1)] = value;
  }
};

}  // namespace liro::intersection
