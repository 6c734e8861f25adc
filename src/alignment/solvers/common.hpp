// Helpers shared by every connection solver and solution method.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "alignment/elements.hpp"
#include "alignment/geometry.hpp"
#include "alignment/storage.hpp"
#include "alignment/context.hpp"
#include "geometry/angles.hpp"
#include "geometry/plane.hpp"
#include "listing/listing.hpp"

namespace liro::alignment::solvers {

// The trace line of a solver or method with its three element arguments:
// an empty line, then the routine's name and the three numbers (3I8).
inline void trace3(Context& run, const char* name, int a, int b, int c) {
  if (!run.alignment.tracing()) return;
  run.listing.empty();
  run.listing.put(listing::Line().t(name).i(a, 8).i(b, 8).i(c, 8));
}

inline constexpr double kPi = 3.141592654;
inline constexpr double kTwoPi = 6.283185308;

// Arc length from the clothoid origin (the point of infinite radius) to the
// point of radius r, for parameter a: a^2 / r, signed like r.  0 for a
// straight end, whether stored as 0 or as the infinite radius.
inline double clothoidLengthFromOrigin(double a, double r) {
  if (isStraightRadius(r)) return 0.0;
  return a * a / r;
}

// Writes a solver length into a length column (normally column 7).  An exact
// 0 becomes 1e-6: 0 in column 7 means "not given" to pointAtLength.
inline void setSolverLength(double& cell, double length) { cell = (length == 0.0) ? 1e-6 : length; }

// A direction difference brought into (-pi, pi].
inline double angleDiff(double a) { return geometry::signedAngle(a, kTwoPi); }

// A copy of some element rows, to be put back as they were.  save() keeps a
// whole row (all 24 columns and the method code): the retry with the other
// solution starts from the table as it was before the first attempt.  The
// constructor keeps one row's placement, the columns from the start point
// (column 5) on: a trial fix is undone and the element's number, shape and
// length stay.
class RowSnapshot {
 public:
  RowSnapshot() = default;
  RowSnapshot(const Storage& s, int row, int firstColumn) { keep(s, row, firstColumn, false); }
  void save(const Storage& s, int row) { keep(s, row, 1, true); }
  void restore(Storage& s) const {
    for (const auto& saved : rows_) {
      for (int c = saved.first; c <= kCols; ++c) s.R(saved.row, c) = saved.cols[static_cast<std::size_t>(c - 1)];
      if (saved.withMethodCode) s.M(saved.row) = saved.m;
    }
  }
  void clear() { rows_.clear(); }

 private:
  struct Saved {
    int row = 0;
    int first = 1;
    std::array<double, kCols> cols{};
    bool withMethodCode = false;
    int m = 0;
  };
  void keep(const Storage& s, int row, int firstColumn, bool withMethodCode) {
    if (row < 1 || row > kRows) return;
    Saved saved;
    saved.row = row;
    saved.first = std::clamp(firstColumn, 1, kCols);
    for (int c = saved.first; c <= kCols; ++c) saved.cols[static_cast<std::size_t>(c - 1)] = s.R(row, c);
    saved.withMethodCode = withMethodCode;
    if (withMethodCode) saved.m = s.M(row);
    rows_.push_back(saved);
  }
  std::vector<Saved> rows_;
};

// The state an attempt of a method changes (the element rows, the work rows
// 94..99 and the lengths saved for storeFixedElement), to start the next
// attempt or a retry from.
struct AttemptSnapshot {
  RowSnapshot rows;
  int savedBefore = 0, savedAfter = 0;
  void save(const Storage& s) {
    rows.clear();
    for (int r = 1; r <= std::min(s.n, kMaxElements); ++r) rows.save(s, r);
    for (int r = 94; r <= 99; ++r) rows.save(s, r);
    savedBefore = s.savedBefore;
    savedAfter = s.savedAfter;
  }
  void restore(Storage& s) const {
    rows.restore(s);
    s.savedBefore = savedBefore;
    s.savedAfter = savedAfter;
  }
};

// The placement of one row (columns 5..24), put back after a trial fix.
inline RowSnapshot placementOf(const Storage& s, int row) { return RowSnapshot(s, row, col::kYStart); }

// ---------------------------------------------------------------------------
// Work rows 94..99 of the element table, as the solvers use them.  Every cell
// has one accessor; the mutable ones write into the table, the const ones read.

inline constexpr int kChainFirstRow = 94;   // chain between the first fixed element and K
inline constexpr int kChainSecondRow = 95;  // chain between K and the second fixed element
inline constexpr int kCandidateRowA = 96;   // candidate point rows of intersectLineCircle / intersectCircles
inline constexpr int kCandidateRowB = 97;

// Placeholder length (column 22) that connectionElementBeside gives a circle known only by its
// centre, when it gives the circle a point of its own.
inline constexpr double kCentreOnlyLength = 0.00001;

// The point connectionElementBeside gives a circle known only by its centre: minus the radius in
// Y from the centre, at its start (column 5) or its end (column 9).
inline bool isCentrePlaceholder(const Storage& s, int e, int yColumn) {
  return isCircle(s, e) && s.R(e, yColumn) == s.R(e, col::kCentreY) - s.R(e, col::kRBeg) &&
         s.R(e, yColumn + 1) == s.R(e, col::kCentreX);
}

// The element has a start (end) point of its own: given, or placed where an
// earlier step of the walk entered (left) it; not connectionElementBeside's placeholder.  A
// connection on its other side measures from that point and keeps it.
inline bool ownStartPoint(const Storage& s, int e) {
  return pointPresent(s.R(e, col::kYStart), s.R(e, col::kXStart)) && !isCentrePlaceholder(s, e, col::kYStart);
}
inline bool ownEndPoint(const Storage& s, int e) {
  return pointPresent(s.R(e, col::kYEnd), s.R(e, col::kXEnd)) && !isCentrePlaceholder(s, e, col::kYEnd);
}

// Chain offsets of a chain row (94 or 95): the chain end relative to the
// chain start, along the start direction, across it to the right, and the
// change of direction (radians).
inline double& chainAlong(Storage& s, int chainRow) { return s.R(chainRow, 22); }
inline double& chainAcross(Storage& s, int chainRow) { return s.R(chainRow, 23); }
inline double& chainTurn(Storage& s, int chainRow) { return s.R(chainRow, 24); }
inline double chainAlong(const Storage& s, int chainRow) { return s.R(chainRow, 22); }
inline double chainAcross(const Storage& s, int chainRow) { return s.R(chainRow, 23); }
inline double chainTurn(const Storage& s, int chainRow) { return s.R(chainRow, 24); }

// Results of a connection solver: the length to take on the first fixed
// element (from its start reference point) and on the second (back from its
// end reference point); arc lengths on circles.
inline double& lengthOnFirst(Storage& s) { return s.R(96, 22); }
inline double& lengthOnSecond(Storage& s) { return s.R(96, 23); }
inline double lengthOnFirst(const Storage& s) { return s.R(96, 22); }
inline double lengthOnSecond(const Storage& s) { return s.R(96, 23); }

// Candidate points (Y, X) of an intersection, in row 96 or 97.  Row 96's Y
// cell is the same cell as lengthOnSecond: a solver reads its candidates
// before it writes its results.
inline double& candidateY(Storage& s, int row) { return s.R(row, 23); }
inline double& candidateX(Storage& s, int row) { return s.R(row, 24); }
inline double candidateY(const Storage& s, int row) { return s.R(row, 23); }
inline double candidateX(const Storage& s, int row) { return s.R(row, 24); }

// The start point of K as the input gave it (Y, X), saved before K's columns
// are cleared; it chooses between two solutions.  The third cell is kept by
// the one-sided method.
inline double& givenPointY(Storage& s) { return s.R(99, 22); }
inline double& givenPointX(Storage& s) { return s.R(99, 23); }
inline double& givenThird(Storage& s) { return s.R(99, 24); }
inline double givenPointY(const Storage& s) { return s.R(99, 22); }
inline double givenPointX(const Storage& s) { return s.R(99, 23); }
inline double givenThird(const Storage& s) { return s.R(99, 24); }

// Lengths saved by connectionElementBeside and written back by storeFixedElement: L-BEG. and L-SLUTT of the
// element noted before the gap, and of the element noted after it.
inline double& savedBeforeLBeg(Storage& s) { return s.R(98, 24); }
inline double& savedBeforeLEnd(Storage& s) { return s.R(97, 22); }
inline double& savedAfterLBeg(Storage& s) { return s.R(98, 22); }
inline double& savedAfterLEnd(Storage& s) { return s.R(98, 23); }

// Trial-length interval of a clothoid search and an interpolated trial length.
inline double& trialLow(Storage& s) { return s.R(97, 2); }
inline double& trialHigh(Storage& s) { return s.R(97, 3); }
inline double& trialLength(Storage& s) { return s.R(97, 23); }
inline double trialLow(const Storage& s) { return s.R(97, 2); }
inline double trialHigh(const Storage& s) { return s.R(97, 3); }
inline double trialLength(const Storage& s) { return s.R(97, 23); }

// Sample tables of the clothoid searches (base row 94, or 97 for a second
// clothoid): the length of sample j (odd) in R(base, j), the bulge estimate
// between samples j-2 and j in R(base, j-1); the residual of sample j in
// row 100.
inline double& sampleLength(Storage& s, int base, int j) { return s.R(base, j); }
inline double sampleLength(const Storage& s, int base, int j) { return s.R(base, j); }
inline double& sampleBulge(Storage& s, int base, int j) { return s.R(base, j); }
inline double sampleBulge(const Storage& s, int base, int j) { return s.R(base, j); }
inline double& sampleResidual(Storage& s, int j) { return s.R(100, j); }
inline double sampleResidual(const Storage& s, int j) { return s.R(100, j); }

// A trial interval of lengths.
struct TrialInterval {
  double lo = 0.0, hi = 0.0;
};

// The interval around samples j-2 .. j of the sample table at row `base`
// (lengths in odd columns 1..np), widened by 1/factor of each neighbouring
// interval; not beyond the table's ends.
inline TrialInterval intervalAround(const Storage& s, int base, int j, int np, double factor) {
  TrialInterval iv;
  iv.lo = s.R(base, j - 2) - (j == 3 ? 0.0 : (s.R(base, j - 2) - s.R(base, j - 4)) / factor);
  iv.hi = s.R(base, j) + (j == np ? 0.0 : (s.R(base, j + 2) - s.R(base, j)) / factor);
  return iv;
}

// Narrows the trial interval to the samples j-2 .. j of the table at row 94,
// keeping a third of each neighbouring interval.
inline void narrowByThirds(Storage& s, int j, int np) {
  const TrialInterval iv = intervalAround(s, kChainFirstRow, j, np, 3.0);
  trialLow(s) = iv.lo;
  trialHigh(s) = iv.hi;
}

// ---------------------------------------------------------------------------
// The joining point of a fixed element: where a chain of known shape, leaving
// the element's offset line at the element's reference point, ends.
//
// Side kFirstSide: the element before the gap; its reference point is the
// start point (columns 5, 6), its reference direction column 19, its side
// offset S-BEG. (column 8), its chain offsets row 94.
// Side kSecondSide: the element after the gap; end point (9, 10), direction
// column 20, S-SLUTT (column 12), chain offsets row 95 (a chain run backwards).
// The offset slope psi = atan2(S-SLUTT - S-BEG., column 22), 0 when the two
// offsets are equal or column 22 holds no real length (0, or the placeholder
// of a circle given only by its centre).
inline constexpr int kFirstSide = 1;
inline constexpr int kSecondSide = 2;

struct JoiningPoint {
  double t = 0.0;     // reference direction of the element (radians)
  double psi = 0.0;   // offset slope
  double t1 = 0.0;    // direction of the offset line, t + psi
  double py = 0.0, px = 0.0;  // offset point at the reference point
  double qy = 0.0, qx = 0.0;  // chain end
  double u = 0.0;     // direction at the chain end, t1 + chain turn
  double turn = 0.0;  // chain turn
};

// The chain offsets come from the side's chain row, or from `chainRow` when
// given (the one-sided method keeps its chain in row 94 either way).
inline JoiningPoint joiningPoint(const Storage& s, int e, int side, int chainRow = 0) {
  const bool first = side == kFirstSide;
  const double y = s.R(e, first ? col::kYStart : col::kYEnd), x = s.R(e, first ? col::kXStart : col::kXEnd);
  const double offset = s.R(e, first ? col::kSBeg : col::kSEnd);
  if (chainRow == 0) chainRow = first ? kChainFirstRow : kChainSecondRow;
  JoiningPoint j;
  j.t = s.R(e, first ? col::kOffDirStart : col::kOffDirEnd);
  const geometry::Point p = geometry::offsetRight({{x, y}, j.t}, offset);
  j.py = p.y;
  j.px = p.x;
  const double len = s.R(e, col::kLengthCopy);
  if (s.R(e, col::kSEnd) != s.R(e, col::kSBeg) && len != 0.0 && len != kCentreOnlyLength) j.psi = std::atan2(s.R(e, col::kSEnd) - s.R(e, col::kSBeg), len);
  j.t1 = j.t + j.psi;
  const geometry::Point q = geometry::advance({p, j.t1}, chainAlong(s, chainRow), chainAcross(s, chainRow));
  j.qy = q.y;
  j.qx = q.x;
  j.turn = chainTurn(s, chainRow);
  j.u = j.t1 + j.turn;
  return j;
}

// Signed distance of the point (py, px) from the line through (qy, qx) in
// direction u: positive to the right of the direction.
inline double rightDistance(double py, double px, double qy, double qx, double u) {
  return geometry::rightDistance({{qx, qy}, u}, {px, py});
}

}  // namespace liro::alignment::solvers

namespace liro::alignment::solvers {

// ---------------------------------------------------------------------------
// Clothoid connections.
//
// A clothoid that a connection fixes at a point of its own is cut there, and
// the cut end lies at another radius than the nominal one.  Called right after
// pointAtLength has fixed that point on clothoid e (pointAtLength leaves the signed radius of
// the point in radiusAtPoint, the infinite radius at the origin): writes it into
// the radius column of the end that moved, column 3 when e lies before the
// gap (its end moves), column 2 when it lies after it; 0 at the origin.  The
// listing and table 10 then describe the element the coordinates show.
// Lines and circles are left alone.
inline void radiusAtConnection(Storage& s, int e, bool endMoves) {
  if (!isClothoid(s, e)) return;
  const double rho = radiusAtPoint(s);
  s.R(e, endMoves ? col::kREnd : col::kRBeg) = isStraightRadius(rho) ? 0.0 : rho;
}

}  // namespace liro::alignment::solvers
