// CSV export of the element intersection (--export DIR).
#pragma once

#include "intersection/storage.hpp"
#include "job/run.hpp"

namespace liro::intersection {

// DIR/<stem>.csv for a job with results: one row per intersection found, in
// true coordinates and full precision:
//   point, base_element, base_station, base_offset, side_element,
//   side_station, side_offset, x, y, outside_base, outside_side
// (outside_*: 1 when the point lies beyond that element's stations).  A file
// that cannot be written is noted in run.exportFailure and the run goes on.
void exportResults(job::Run& run, const Storage& s);

}  // namespace liro::intersection
