// Element geometry of the traverse setting-out: the set-up of the line's
// elements from the job's element rows, points at a station, and the
// station ranges of the traverse sides.
#pragma once

#include "traverse/context.hpp"

namespace liro::traverse {

// ELLA: sets up the element of interval card K (Storage::card) as the
// current element, re-chains its stations in the job's element rows, appends
// its begin point (offset by S-BEG.) to the tangent-point and line point
// lists (and, for the first card, to the point list) unless a station range
// excludes it, prints its element listing lines, and moves K on.  An element
// number no row has: message 8, status -1 and message 4.
void setUpNextElement(Context& c, int& status);

// KLOKO: the point at arc length `length` from the origin of the current
// element's clothoid in the clothoid's own system (x along the axis, y
// across it) and the tangent angle tau (grads), by the seven-term series.
void clothoidSeries(Context& c, double length, double& x, double& y, double& tau);

// BERKO: the point of the current element at `station`, shifted by the side
// offset interpolated for it, left as the current point.  False when the
// point cannot be given (a station outside the element, or an offset on the
// inner side beyond the radius, which is reported once per card).
bool pointAtStation(Context& c, double station);

// BEGY: j when traverse side range j (the first in deck order) contains the
// station and its traverse point a is not 0; -j when its point a is 0; 100
// when no range contains it.
int rangeAt(Context& c, double station);

// Appends (station, x, y) to a point list.  A full list prints message 12
// (the run stops) before anything is written.
void appendPoint(Context& c, Table<kMaxPoints, 3>& list, int& count, double station, double x, double y);

}  // namespace liro::traverse
