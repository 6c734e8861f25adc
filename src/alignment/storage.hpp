// Working storage of the alignment computation (program 2101).
//
// The element table R(row, column): 100 rows by 24 columns of doubles, both
// numbered from 1.  Rows 1..93 are elements in alignment order (N in use),
// rows 94..100 are work rows; row 100 columns 1..10 is the card reading area.
// Units: metres; directions in radians during the solution, grads in results;
// a radius of +-15999999934464.0 is the infinite radius (straight clothoid end).
// Positive radius turns right; positive side offset lies to the right.
//
// Out-of-table access is harmless: a read gives 0.0 and a write is dropped.
// A non-zero value written outside the table is a fault of the program
// (common/table_faults.hpp), found at the next access of the table or at the
// end of the job: it aborts (TableFaults::Abort, the default: tests,
// sanitizer and fuzzing builds) or ends the run as an internal error.
#pragma once

#include <array>
#include <cstdint>

#include "common/table_faults.hpp"

namespace liro::alignment {

inline constexpr int kRows = 100;
inline constexpr int kCols = 24;
inline constexpr int kMaxElements = 93;

// The infinite radius (1.6E13 as a single-precision value).
inline constexpr double kInfiniteRadius = 15999999934464.0;
// The marker 0.11 (single precision, widened) written by the interpretation.
inline constexpr double kMarker011 = 0.10999999940395355;

// Status word values (see Storage::status).
inline constexpr int kNoSolution = 1000;
inline constexpr int kOtherSolution = 5555;

// Column numbers.  Several columns change meaning between the phases: the
// names say which meaning a routine reads.
namespace col {
inline constexpr int kElNr = 1;        // EL. NR. (negative: not computed)
inline constexpr int kRBeg = 2;        // R-BEG.
inline constexpr int kREnd = 3;        // R-SLUTT (0.11: approximate radius marker)
inline constexpr int kParam = 4;       // PARAM. A; in the solution: length of a line / arc of a circle
inline constexpr int kYStart = 5;      // Y of the start point
inline constexpr int kXStart = 6;      // X of the start point
inline constexpr int kLBeg = 7;        // L-BEG.; in the solution: length from the given point back to the start
inline constexpr int kSBeg = 8;        // S-BEG. side offset at the start
inline constexpr int kYEnd = 9;        // Y of the end point (1.0 / -1.0: constraint code markers)
inline constexpr int kXEnd = 10;       // X of the end point
inline constexpr int kLEnd = 11;       // L-SLUTT (negated by the input listing; 0.11: length given)
inline constexpr int kSEnd = 12;       // S-SLUTT side offset at the end
inline constexpr int kLength = 13;     // input: LENGDE
inline constexpr int kTangentY = 13;   // circle: Y of the tangent intersection point
inline constexpr int kElCode = 14;     // input: element code I (4: trailing, not counted)
inline constexpr int kTangentX = 14;   // circle: X of the tangent intersection point
inline constexpr int kStartCode = 15;  // input: constraint code at the start
inline constexpr int kCentreY = 15;    // circle centre Y (clothoid: origin Y)
inline constexpr int kEndCode = 16;    // input: constraint code at the end
inline constexpr int kCentreX = 16;    // circle centre X (clothoid: origin X)
inline constexpr int kDirStart = 17;   // direction at the start (table-10 takeover: start station)
inline constexpr int kDirEnd = 18;     // direction at the end (table-10 takeover: end station)
inline constexpr int kOffDirStart = 19;  // offset-line direction at the start; after pointAtLength: Y of the offset point
inline constexpr int kOffDirEnd = 20;    // offset-line direction at the end; after pointAtLength: X of the offset point
inline constexpr int kStationStart = 19;  // result: BEG.-PR.NR.
inline constexpr int kStationEnd = 20;    // result: station of the end
inline constexpr int kCompLength = 21;    // computed length (negative: traversed backwards)
inline constexpr int kLengthCopy = 22;    // copy of the length; scratch
inline constexpr int kScratch23 = 23;
inline constexpr int kScratch24 = 24;

// Columns 19..24 as the routine that writes them uses them.
// clothoidPointAtRadius: the point of radius r in the clothoid's own frame
// (origin at its straight end, x along the origin tangent).
inline constexpr int kLocalY = 19;        // across the origin tangent
inline constexpr int kLocalX = 20;        // along the origin tangent
inline constexpr int kArcFromOrigin = 22;  // arc length from the origin, signed like r
inline constexpr int kTangentAngle = 24;  // tangent angle tau there
// chainElements: the shape of a circle or clothoid of known length.
inline constexpr int kTangentIn = 19;     // start to the tangent intersection point
inline constexpr int kTangentOut = 20;    // tangent intersection point to the end (circle: central angle)
inline constexpr int kShapeLength = 22;   // clothoid: length between its radii
inline constexpr int kShapeTurn = 24;     // clothoid: change of direction, signed
// pointAtLength: the point at L-BEG. on the element and its offset point.
inline constexpr int kPointOffY = 19;     // Y of the offset point
inline constexpr int kPointOffX = 20;     // X of the offset point
inline constexpr int kPointDir = 22;      // direction of the offset line there
inline constexpr int kPointY = 23;        // Y of the point on the element
inline constexpr int kPointX = 24;        // X of the point on the element
// Placement by two given points (circleThroughEnds, clothoidBetweenEnds) and
// what pointAtLength reads of it.
inline constexpr int kThroughDirStart = 19;  // direction at the start (a line: its direction)
inline constexpr int kThroughDirEnd = 20;    // direction at the end
inline constexpr int kThroughChord = 23;     // clothoid: chord between its two radii
inline constexpr int kThroughAngle = 24;     // circle: central angle; clothoid: direction at the origin
}  // namespace col

struct Storage {
  // R(row, col), 1-based.  See the header comment for out-of-table access.
  double& R(int row, int column) {
    checkWrites();
    if (row < 1 || row > kRows || column < 1 || column > kCols) return sinkFor("R", row, column);
    return r_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  double R(int row, int column) const {
    if (row < 1 || row > kRows || column < 1 || column > kCols) return 0.0;
    return r_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }

  // Method code M(row), 1-based; same out-of-table rules.
  int& M(int row) {
    checkWrites();
    if (row < 1 || row > kRows) return intSinkFor("M", row);
    return m_[static_cast<std::size_t>(row - 1)];
  }
  int M(int row) const { return (row < 1 || row > kRows) ? 0 : m_[static_cast<std::size_t>(row - 1)]; }

  // Constraint flag of flagRestartElements (1: constraint data at both ends), 1-based.
  int& flag(int row) {
    checkWrites();
    if (row < 1 || row > kRows) return intSinkFor("NSEG flags", row);
    return flags_[static_cast<std::size_t>(row - 1)];
  }
  int flag(int row) const { return (row < 1 || row > kRows) ? 0 : flags_[static_cast<std::size_t>(row - 1)]; }

  // Opens a row as the input reader does: 24 columns and the method code to 0.
  void clearRow(int row) {
    if (row < 1 || row > kRows) return;
    r_[static_cast<std::size_t>(row - 1)].fill(0.0);
    m_[static_cast<std::size_t>(row - 1)] = 0;
  }

  // Scalars of the element table area.
  int n = 0;               // element count N
  int fullCount = 0;       // N with trailing code-4 rows (0 none); later the stationing limit
  int firstError = 0;      // first element in error (0 none; 101: none after interpretElements)
  int cur = 0;             // current element: row index of loops and of the message routines
  // Status word of the solvers, kept apart from the current element so that a
  // message always names a real row: 0, kNoSolution (1000), kOtherSolution
  // (5555), or a routine's own small result codes.  Whoever tests it clears it
  // first: the driver before every method, each method at its entry.
  int status = 0;
  // Elements whose L-BEG. and L-SLUTT the gap method saved (connectionElementBeside) and writes
  // back once the element is fixed (storeFixedElement): on the side before the gap and on
  // the side after it (0: none noted).
  int savedBefore = 0;
  int savedAfter = 0;
  double printSwitch = 0.0;     // negative: trace lines; 1.0 or more: no input listing
  double t10Switch = 1.0;       // table-10 output switch (0.0 asks for cards)
  double begPkt = 0.0;          // BEG.PKT.
  double retning = 0.0;         // RETNING (+1 or -1)
  double prNr = 0.0;            // PR.NR.
  bool controlHeadingPrinted = false;  // control and error listing heading printed in this job
  bool card1Read = false;              // a card 1 has been read in this job
  // Set by the input reader: false when the job's deck is not to be computed
  // (third title card wrong, no card 1, or the deck cut short by the next
  // job's program card); its messages have been printed.
  bool deckUsable = false;
  // Element number from which the driver last continued after a break (0.0
  // none); kept from one 2101 job to the next, cleared after another program.
  double e0 = 0.0;
  // Counters of the run: table-10 card pairs read from the decks, and lines
  // of the control and error listings.
  double table10Pairs = 0.0;
  double controlLines = 0.0;

  bool tracing() const { return printSwitch < 0.0; }

  // For the exports: the rows 1..resultRows that this job's result listing
  // went through (0: no result listing in this job; the element table then
  // holds no result of it), and the element table as the input reader left
  // it (the given points of the constraint data, before the interpretation
  // moves and overwrites them).
  int resultRows = 0;
  void keepInput() { input_ = r_; }
  double inputR(int row, int column) const {
    if (row < 1 || row > kRows || column < 1 || column > kCols) return 0.0;
    return input_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }

  // What a value written outside the table does (see the header comment).
  void setTableFaults(common::TableFaults mode) { faults_ = mode; }

  // Reports a non-zero value written outside the table since the last access.
  void checkWrites() {
    if (sinkLive_ && (sink_ != 0.0 || msink_ != 0)) {
      sinkLive_ = false;
      sink_ = 0.0;
      msink_ = 0;
      common::tableIndexFault(faults_, sinkTable_, sinkRow_, sinkColumn_);
    }
    sinkLive_ = false;
  }

 private:
  double& sinkFor(const char* table, int row, int column) {
    sink_ = 0.0;
    sinkLive_ = true;
    sinkTable_ = table;
    sinkRow_ = row;
    sinkColumn_ = column;
    return sink_;
  }
  int& intSinkFor(const char* table, int row) {
    msink_ = 0;
    sinkLive_ = true;
    sinkTable_ = table;
    sinkRow_ = row;
    sinkColumn_ = 0;
    return msink_;
  }

  std::array<std::array<double, kCols>, kRows> r_{};
  std::array<std::array<double, kCols>, kRows> input_{};
  std::array<int, kRows> m_{};
  std::array<int, kRows> flags_{};
  double sink_ = 0.0;
  int msink_ = 0;
  bool sinkLive_ = false;
  const char* sinkTable_ = "R";
  int sinkRow_ = 0;
  int sinkColumn_ = 0;
  common::TableFaults faults_ = common::TableFaults::Abort;
};

}  // namespace liro::alignment
