// The intersection iteration of program 2104.
#pragma once

#include "intersection/storage.hpp"
#include "job/run.hpp"

namespace liro::intersection {

// ITERA: the point where the base element (slot 1) and the side element
// (slot 2), each shifted by its side offset, cross.  From the approximate
// point of record i, each offset element is replaced by its tangent line
// near the estimate and the two lines are crossed, at most 10 times.  The
// point is accepted when the estimate moves less than 0.00045 m, or when
// the gap between the two offset points grows but stays within 0.001 m^2
// (message 11 first); it fails (status -1, message 11 and the
// non-convergence line, no result) when the gap grows beyond that, after 10
// rounds, on nearly parallel tangent lines, and when a clothoid's running
// length leaves (0, the length of a tangent angle of 1.5 radians].  An
// accepted point fills the next result row; a station outside its element
// prints message 14.
void iterateIntersection(job::Run& run, Storage& s, int i, int& status);

}  // namespace liro::intersection
