// Constraint flags, the open end, and the stationing (back to true
// coordinates and grads).
#pragma once

#include "alignment/context.hpp"
#include "geometry/angles.hpp"

namespace liro::alignment {

// NSEG: flags the elements from which the computation can start again after a
// failure: flag(I) = 1 when the start and end constraint codes (columns 15
// and 16) add up to more than 4, or the start code is exactly 2; else 0.
// Rows 1..N only; N below 1 flags nothing.
void flagRestartElements(Context& run);

// M4GR: closes the open end of the last element N from its own length: a line or
// circle takes the length in column 4, any other element the length left in
// columns 7 / 11.  Writes the end point (9, 10), the end direction (18), the
// computed length (21), the tangent intersection point (13, 14) and the side
// offset at the new end (12).  Local coordinates, radians.  Nothing when N < 1.
void finishLastElement(Context& run);

// STAT: stations of every element end from the chaining basis (BEG.PKT., RETNING,
// PR.NR.), completion of the elements fixed by their own given points
// (directions, tangent intersection point, length), the offset-line message
// for elements with side offsets (method code becomes 50), the local origin
// (y0, x0, metres) added back, and directions from radians to grads in
// 0..400.  Stations are written only for rows 1..N.
void computeStations(Context& run, double y0, double x0);

// After the walk, before the stationing: every computed element (number not
// negative, not excluded) must start where the computed element before it
// ends, within 1 mm, and in its direction, within 1e-5 radians; where one
// does not, reportTableError 15 (" ULIKE KOORDINATER VED ELEMENTFØLGER") or 17
// (" VINKELDIFFERENS VED ELEMENTFØLGER") names it.  Elements with side
// offsets are passed over: their neighbours start and end on the offset
// lines.  Local coordinates, radians.
void checkJunctions(Context& run);

// A direction in grads brought into 0..400 (400 itself stays).
using geometry::gradsInTurn;

}  // namespace liro::alignment
