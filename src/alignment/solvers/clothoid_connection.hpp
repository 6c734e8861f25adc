// Connection solvers where a clothoid of given parameter joins a line or a
// circle, and the locus search they share.
//
// The clothoid's trial length is varied; for each trial value the position
// the middle element K would take (its centre for a circle, its start point
// for a line) is a point of a locus.  The other side of the gap gives a second
// locus (a line, a circle); the connection is where the two loci cross.
//
// Work rows (element table, local coordinates, radians):
//   sample table at base row B (94; 97 for the second clothoid of connectClothoidClothoid),
//   samples in the odd columns 1, 3, ..., NP (NP = 11 or 21):
//     R(B, j)    trial length L_j from the clothoid origin (point of infinite radius)
//     R(B+1, j)  Y, R(B+2, j) X of the locus point, R(B+3, j) direction there
//     R(B, j-1)  bulge estimate of the locus between samples j-2 and j (estimateBulges)
//     R(100, j)  residual f_j of sample j (signed distance to the other locus)
//     R(99, j)   interpolated length of a root in the interval ending at j
//   R(97, 2), R(97, 3): the trial interval (two lengths, either order)
//   R(96, 22), R(96, 23): the results, length on E1 from its reference point
//   and on E2 back from its reference point.
//   The status word is run.alignment.status: kNoSolution (1000) when there is
//   no connection; the solvers clear it on entry.
#pragma once

#include <array>

#include "alignment/geometry.hpp"
#include "alignment/storage.hpp"
#include "alignment/context.hpp"
#include "geometry/plane.hpp"

namespace liro::alignment::solvers {

// GRKL: line (e1 or e2) and clothoid (the one with a parameter in column 4); K the
// element between.  K a circle: the clothoid's locus of K's centre against the
// line's (a line); K straight: the clothoid alone makes the turn.  No solution:
// status 1000 with message 21 (no crossing, or 30 passes), 24 (turn
// impossible) or 7 (straight K parallel to the line).
void connectLineClothoid(Context& run, int e1, int e2, int k);
// KRKL: circle and clothoid, either order.  K a circle: the locus of K's centre
// against the circle it runs on around the fixed circle's centre, crossings by
// intersectChordCircle; K straight: secant on the distance of the tangent from the centre.
// No solution: status 1000 with message 21.
void connectCircleClothoid(Context& run, int e1, int e2, int k);
// KLIT: samples clothoid c for the middle element m into the table at base row b
// (in: base row; out: last sample column), over the interval `interval` says
// (SampleInterval below).  A parameter of 0: status 1000, no
// samples.  Leaves c's columns 5..24 as it found them (column 17 := 19).
// The trial interval of the samples: from the clothoid's radii, or the trial
// interval of the search (trialLow, trialHigh).  The trace prints 1 / 0.
enum class SampleInterval { FromRadii, FromTrial };
void sampleClothoidLocus(Context& run, int c, int m, int& b, SampleInterval interval);
// PFEIL: bulge estimates for the table at base row b, last column np, clothoid c.
// HiddenCrossing::Look also looks for a crossing hidden between samples: sets
// the trial interval, or status 1000 with message 21 when there is none.  The
// trace prints Look as 0, Skip as 1.
enum class HiddenCrossing { Look, Skip };
void estimateBulges(Context& run, int b, int np, int c, HiddenCrossing hidden);
// NATE: of the sample intervals ending at j1 and j2 (table at row 94, each with a
// change of sign), leaves in j1 the one whose tangent passes nearer K's given
// point (row 99); ties keep j1.
void nearerInterval(Context& run, int& j1, int j2);
// SN4: the chord between samples j-2 and j (table at row 94) against the circle of
// radius r around the centre of element e.  A crossing where the residual
// changes sign leaves its point in candidate row 96 and the interpolated
// length in trialLength.  A chord of length 0 crosses nothing.  The status
// word is left alone.
enum class ChordCrossing {
  None,       // the chord does not reach the circle
  SignChange,  // a crossing where the residual changes sign
  TwoInside,  // two crossings inside the chord, without a change of sign
};
ChordCrossing intersectChordCircle(Context& run, int e, double r, int j);

// Pieces of the locus search shared with the clothoid-to-clothoid solver.
namespace locus {

inline constexpr double kTolerance = 0.0005000000237;  // convergence, metres
inline constexpr int kMaxPasses = 30;

// A point and a direction: the chain ends and the tangents of the loci.
using geometry::Pose;

// The end of the chain whose offsets are in row `row` (22 along, 23 across to
// the right, 24 turn), started at (y, x) in direction t.
Pose chainEnd(const Storage& s, double y, double x, double t, int row);
// The same from the offset point and direction pointAtLength left.
inline Pose chainEnd(const Storage& s, const PointAtLength& from, int row) {
  return chainEnd(s, from.offY, from.offX, from.dir, row);
}
// The point r to the right of a pose (a circle's centre for a signed radius).
Pose shiftRight(const Pose& p, double r);
// Signed distance of (y, x) from the line through p in p's direction, right
// positive.
double distanceFromLine(const Pose& p, double y, double x);
// Sign of a clothoid's turning (+1 right, -1 left): the sign of its finite
// radius, or of the sum of its radii; a straight end counts 0.
double turnSign(const Storage& s, int c);
// Length from the clothoid origin to the point of radius r, unsigned.
double originLength(double a, double r);

}  // namespace locus

}  // namespace liro::alignment::solvers
