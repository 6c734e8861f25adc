// Setting-out of a point from a traverse side.
#pragma once

#include "traverse/context.hpp"

namespace liro::traverse {

// STAKA: chooses the traverse side from which the point (station or point
// number, reduced x, y) is set out and leaves the polar values (V1, R1 from
// PP1; V2, R2 from PP2) and the orthogonal values (L1, L2 along the side
// from PP1 and PP2, S across it, positive to the right) in Storage::out.
// A traverse side range of the station restricts the choice to its two
// points.  When no side passes the search square and the distance limits,
// one forced pass without them follows; a point no side serves, or whose R1
// exceeds 1000 m, gets the no-setting-out mark.  In the chord-line output
// the side is the chord whose second chord point is the first at or beyond
// the station.
void setOutFromTraverse(Context& c, double station, double x, double y);

}  // namespace liro::traverse
