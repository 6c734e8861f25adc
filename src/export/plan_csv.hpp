// The CSV of a job's computed alignment: one row per main point of the
// result listing, in its order (start, end, tangent intersection point,
// centre of each computed element), under the header row
//   element,kind,station,x,y,direction_gon,radius,parameter,length
// kind: start, end, pi (tangent intersection point), centre.  station and
// direction_gon are empty for pi and centre rows, station also where the
// listing prints a dash.  radius: the point's own radius (0 for a straight
// end), the arc's radius for its centre, empty for pi.  parameter: the
// clothoid parameter, empty for lines and arcs.  length: the element's.
#pragma once

#include <ostream>

#include "export/plan.hpp"

namespace liro::exports {

// Writes the file; false when the stream failed.
bool writePlanCsv(std::ostream& out, const JobPlan& plan);

}  // namespace liro::exports
