// Working storage of the main-line setting-out (program 2103).
//
// The element rows themselves are the table-10 store's records (values 1..10:
// element number, begin station, R-BEG, R-END, A, X-BEG, Y-BEG, X-END, Y-END,
// end station), read through `elementRow`.  Everything else lives here for
// the whole run: the card tables of the deck, the adjusted-line element table
// (50 rows of 27 values), the chains, the main-line element list, the station
// list, the current element block, the check lists and the listing state.
// Tables are numbered from 1; an access outside a table reads 0 and a write
// there is dropped (checked builds abort at the next access).
// Units: metres, stations in metres, directions in grads unless a name says
// radians; coordinates reduced by the job's local origin while a job runs.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include "common/checked_table.hpp"
#include "common/table_faults.hpp"
#include "geometry/element_kernel.hpp"
#include "mainline/export_rows.hpp"

namespace liro::mainline {

// Values of an element row (a table-10 record).
namespace row {
inline constexpr int kNumber = 1;        // element number (0: struck out)
inline constexpr int kBeginStation = 2;  // replaced by the chained begin station
inline constexpr int kRBeg = 3;
inline constexpr int kREnd = 4;
inline constexpr int kParam = 5;  // A, made positive
inline constexpr int kXBeg = 6;
inline constexpr int kYBeg = 7;
inline constexpr int kXEnd = 8;
inline constexpr int kYEnd = 9;
inline constexpr int kEndStation = 10;  // replaced by the chained end station; 0 unknown
}  // namespace row

// Values of an adjusted-line element row.
namespace adj {
inline constexpr int kNumber = 1;
inline constexpr int kBeginStation = 2;  // chained
inline constexpr int kRBeg = 3;
inline constexpr int kREnd = 4;
inline constexpr int kParam = 5;
inline constexpr int kXBeg = 6;
inline constexpr int kYBeg = 7;
inline constexpr int kXEnd = 8;
inline constexpr int kYEnd = 9;
inline constexpr int kEndStation = 10;
inline constexpr int kBeginDirection = 11;  // grads
inline constexpr int kEndDirection = 12;    // grads
inline constexpr int kSinOrXc = 13;         // line: sine; arc: centre X; clothoid: origin X
inline constexpr int kCosOrYc = 14;         // line: cosine; arc: centre Y; clothoid: origin Y
inline constexpr int kCentreDirOrSinOrigin = 15;  // arc: centre direction; clothoid: sine of the origin tangent
inline constexpr int kCosOrigin = 16;
inline constexpr int kOriginTangent = 17;  // radians
inline constexpr int kOriginLength = 18;
inline constexpr int kR1 = 19;  // clothoid radii after the substitution of infinite ones
inline constexpr int kR2 = 20;
inline constexpr int kChordDirection = 21;  // offset begin to offset end, radians in [0, 2 pi)
inline constexpr int kOffsetBeg = 22;
inline constexpr int kOffsetEnd = 23;
inline constexpr int kOffXBeg = 24;
inline constexpr int kOffYBeg = 25;
inline constexpr int kOffXEnd = 26;
inline constexpr int kOffYEnd = 27;
inline constexpr int kCols = 27;
}  // namespace adj

// Capacities.
inline constexpr int kElementRows = 100;
inline constexpr int kAdjustedCards = 50;  // table 1
inline constexpr int kSinglePoints = 101;  // table 2
inline constexpr int kMainLineCards = 50;  // table 3 (the element list keeps one more for its end mark)
inline constexpr int kStationRows = 51;    // table 4
inline constexpr int kChainStarts = 51;
inline constexpr int kMainLineEntries = 51;
inline constexpr int kStationList = 1000;
inline constexpr int kAngleEntries = 100;
inline constexpr int kChordEntries = 200;

// The end mark of the main-line element list.
inline constexpr double kEndMark = 100000000.0;

// A 1-based table of doubles with a checked accessor.
template <int Rows, int Cols>
using Table = common::CheckedTable<Rows, Cols>;

// A non-zero value written outside a table aborts a checked build at the
// table's next access; a release build drops it.
#if defined(LIRO_CHECKED_TABLES)
inline constexpr common::TableFaults kTableFaults = common::TableFaults::Abort;
#else
inline constexpr common::TableFaults kTableFaults = common::TableFaults::Drop;
#endif

// Print record of an element change (forms 1 and 3).
struct PrintRecord {
  std::int64_t previousNumber = 0;
  std::int64_t newNumber = 0;
  char previousLetter = 'R';
  char newLetter = 'R';
  double previousValue = 0.0;
  double newValue = 0.0;
  double previousOffset = 0.0;
  double newOffset = 0.0;
};

// The quantities of one station (or single point) that the result forms print.
struct PointQuantities {
  // Main line (HL) or the foot of a single point.
  std::int64_t hlNumber = 0;  // 0: none
  bool hlSet = false;
  double hlStation = 0.0;
  double distance = 0.0;  // AVSTAND
  double hlDirection = 0.0;
  double hlX = 0.0, hlY = 0.0;
  double chord = 0.0;  // KORDE
  // Adjusted line (JL) or the single point itself.
  std::int64_t jlNumber = 0;
  bool jlSet = false;
  double jlStation = 0.0;
  double sideOffset = 0.0;
  double jlDirection = 0.0;
  double jlX = 0.0, jlY = 0.0;
  std::int64_t pointNumber = 0;
};

struct Storage {
  Storage() {
    adjustedCards.setTableFaults(kTableFaults);
    singlePoints.setTableFaults(kTableFaults);
    mainLineCards.setTableFaults(kTableFaults);
    stationRows.setTableFaults(kTableFaults);
    adjusted.setTableFaults(kTableFaults);
    mainLine.setTableFaults(kTableFaults);
    stations.setTableFaults(kTableFaults);
  }

  // Card tables of the deck.
  Table<kAdjustedCards, 3> adjustedCards{"adjusted-line cards"};  // element number, offset at begin, offset at end
  Table<kSinglePoints, 4> singlePoints{"single point cards"};     // element number, point number, X, Y
  Table<kMainLineCards, 2> mainLineCards{"main-line cards"};      // element number, side value S
  Table<kStationRows, 4> stationRows{"station cards"};            // F, E, I, T
  int adjustedCount = 0, pointCount = 0, mainLineCount = 0, stationRowCount = 0, elementCardRows = 0;

  // Control values.
  int trace = 0;  // -1 trace lines, 1 no element lists
  double errorOverride = 0.0;
  int transfer = 0;
  bool transferAdjustedStations = false;  // U = 2

  // Local origin and the rows reduced by it in this job.
  double x0 = 0.0, y0 = 0.0;
  bool originSet = false;
  std::array<bool, kElementRows> rowReduced{};
  int elementCount = 0;

  // Adjusted line and its chains.
  Table<kAdjustedCards, adj::kCols> adjusted{"adjusted-line elements"};
  std::array<int, kChainStarts + 1> chainStart{};  // 1-based; closed by the card count + 1
  int chainCount = 0;
  int adjustedRows = 0;  // rows of the adjusted-line table (cards whose element was found)

  // Main line.
  Table<kMainLineEntries, 4> mainLine{"main-line element list"};  // begin station, element number, S, station-list row of the begin
  Table<kStationList, 4> stations{"station list"};                // station, X, Y, right normal
  int stationCount = 0;
  int nextMainLineCard = 1;
  int nextStationRow = 1;
  int nextMainLineEntry = 1;
  int firstStationElement = 0;
  int lastElementFlag = 2;
  bool stationListFull = false;
  bool mainLineEndListed = false;  // the main line's end point is in the station list
  double sideValuePrint = 0.0;

  // Current element block and the check lists.
  geometry::ElementBlock block;
  geometry::CheckList angleErrors{kAngleEntries};
  geometry::CheckList chordErrors{kChordEntries};
  geometry::OffsetPoint lastOffsetPoint;  // BERKO2's results, carried from call to call

  // Listing counters and state.
  int pageNumber = 0;
  int pagePointCount = 0;
  int groupCount = 0;
  int controlLines = 0;
  PrintRecord print;
  PointQuantities q;
  int pending = 0;
  std::int64_t savedHlNumber = 0;
  double chordBaseX = 0.0, chordBaseY = 0.0;
  double previousHlStation = 0.0, previousJlStation = 0.0;
  double previousJlX = 0.0, previousJlY = 0.0;
  bool chainFirst = false;  // the chain's first station is still to be listed
  double lastJlNumber = 100000.0;
  bool profilesFullNoted = false;

  // The job's rows for the CSV export (collected only with --export).
  ExportRows exportRows;

  bool tracing() const { return trace < 0; }
  int chainStartAt(int k) const { return (k < 1 || k > kChainStarts + 1) ? 0 : chainStart[static_cast<std::size_t>(k - 1)]; }
  void setChainStart(int k, int v) {
    if (k >= 1 && k <= kChainStarts + 1) chainStart[static_cast<std::size_t>(k - 1)] = v;
  }
  bool reduced(int r) const { return r >= 1 && r <= kElementRows && rowReduced[static_cast<std::size_t>(r - 1)]; }
  void markReduced(int r, bool v) {
    if (r >= 1 && r <= kElementRows) rowReduced[static_cast<std::size_t>(r - 1)] = v;
  }
};

}  // namespace liro::mainline
