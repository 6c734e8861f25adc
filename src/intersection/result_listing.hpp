// Result pages of the element intersection (program 2104).
#pragma once

#include "intersection/storage.hpp"
#include "job/run.hpp"

namespace liro::intersection {

// OUTPUS: every result row of the job, 12 to a page: the point with its X
// and Y, then for the base and the side element the element number, the
// station, the foot point, the side offset, the element's direction at the
// foot and the offset line's direction at the point.
void printResults(job::Run& run, Storage& s);

}  // namespace liro::intersection
