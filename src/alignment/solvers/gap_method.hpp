// The gap method: closing a gap between two fixed elements through an element
// K of given shape (a circle, or a straight line), with chains of elements of
// known shape on either side; and its helpers.
//
// Element numbers are table rows (1..93); lengths in metres, angles in
// radians.  Rows outside the table read as 0 and are never written.  The
// outcome is the status word run.alignment.status: 0, or kNoSolution (1000).
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment::solvers {

// MET1 (methods 1 and 8), the gap method: fixes the elements between F and G
// through K.  Clears the status word at
// its entry.  Tries the four pairs of connection elements (F or F + 1, G or
// G + 1) with the solver their kinds call for; a circle K whose arc runs
// backwards is retried once with the other solution, from the table as it
// was before the first attempt.  No pair accepted: message 8, status 1000.
// The print switch adds trace lines only.
//
// How a solution is chosen where a solver has several: by K's given point
// (saved from K's start columns), or, for a circle K without a point of its
// own, the forward solution: K lies in the turn from the first fixed element
// to the second (less than a half circle between their directions at the
// connection points) and turns the way its radius says, and no length on a
// fixed element runs back over it (or, on a clothoid or a fixed group,
// beyond it).  Without a forward solution, after the solver's own messages:
// message 6 with the (negative) arc K would need when it would turn against
// its radius, else message 6 (or 14) for each length on a fixed element that
// is wrong; then message 8 and status 1000.
enum class GapChoice { ByGivenPoint, Forward };
void gapMethod(Context& run, int f, int g, int k, GapChoice choice = GapChoice::ByGivenPoint);

// EIN: kinds of the candidate connection elements at one side of a gap (1 line,
// 2 circle, 3 clothoid, 0 none): d = +1 the fixed element before the gap,
// -1 the one after it.  May move i to the element the pair starts from.
// Saves L-BEG. and L-SLUTT of the element next to the gap for storeFixedElement.  Method
// codes of rows beyond N count as 0.
void connectionElementBeside(Context& run, int& i, int d, int& c1, int& c2);

// UEB: acceptance of the solver's lengths on e1 (row 96 column 22) and e2 (column
// 23); status 1000 when one is refused.  e2 of 100 or more is a flag, never a
// row: only e1 is checked (100: e1 lies before its gap, above 100: after it).
// Updates the method codes of group elements passed over (100).
void acceptConnectionLengths(Context& run, int e1, int e2);

// Where a fixed element lies with respect to the gap next to it.
enum class GapSide { Before, After };

// acceptConnectionLengths for one element e: its length (row 96 column 22)
// checked, the group element beyond its connection passed over.
void acceptLengthOnOne(Context& run, int e, GapSide side);

// OVERLAPP: an overlap w (metres) running back over element e: prints message 6 and
// says whether it lies within the tolerance (a straight line: a fortieth of
// the parameters of neighbouring clothoids; none for other elements).
enum class Overlap { Tolerated, Refused };
Overlap reportOverlap(Context& run, int e, double w);

// VINKNORM: the angle a (radians) brought into -1.570796327 .. 4.712388981, whatever
// the number of full turns; a NaN or infinity gives 0.
double normalisedAngle(double a);

// LAG: stores element e as pointAtLength has just fixed it and hands the fixed point to
// its neighbour n (n > e: e lies before the gap).
void storeFixedElement(Context& run, int e, int n);

}  // namespace liro::alignment::solvers
