// Interpretation of element and constraint data: local coordinates, elements
// taken over from table 10 or from auxiliary elements, elements fixed by two
// given points, radius signs, the condition count into the method codes.
//
// Coordinates in metres, directions in radians (from X toward Y).  Rows are
// elements 1..N; auxiliary elements lie in N+1 .. the full element count.
// Failures are reported through reportComputationError / reportTableError, never thrown.
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment {

// TIN: one pass over elements 1..N with the local origin (y0, x0): given points
// into local coordinates, take-overs, two-point elements derived, markers
// (column 9 = 1.0 / -1.0, column 3 or 11 = 0.11), method codes M.  After a
// report the pass goes on at the next element before N flagged by flagRestartElements, or
// with the next element when there is none.
void interpretElements(Context& run, double y0, double x0);

// BOS: row e (constraint code 5 or more, element number in column 5) taken over
// from the first table-10 record of that number that fits its description,
// forward or reversed (code 6 reverses a line).  Writes radii, parameter,
// start and end points and the stations (columns 17, 18) only for the record
// taken over; none fits: reportTableError code 1 (no such record) or 3 (none fits).
void takeOverFromTable10(Context& run, int e);

// ZUTE: point of row e (j = 5 start, 9 end) from the auxiliary element whose number
// stands in column j: its offset point at its L-BEG.  Not found: reportTableError 1.
void pointOnAuxiliaryElement(Context& run, int j, int e);

// VOR: radius signs of the current element (a clothoid) made equal to those of a
// neighbouring circle (within 1..N) where they are exact opposites: reportTableError 14.
void matchRadiusSigns(Context& run);

// KREKO: circle of radius column 2 through the start and end points of row e:
// centre (15, 16), central angle of the short arc (24), arc length (22),
// directions at start and end (19, 20).  The long arc is taken when the
// stations in 17 and 18 say so.  Coincident points: reportTableError 11, row unchanged.
void circleThroughEnds(Context& run, int e);

// KLOTKO: clothoid of parameter column 4 between the radii of row e, placed by its
// start point and the direction to its end point: length (22), chord length
// between the two radii (23), origin (15, 16) and direction there (24),
// directions at start and end (19, 20).
void clothoidBetweenEnds(Context& run, int e);

}  // namespace liro::alignment
