// Set-up of the two elements of an intersection (program 2104): the base
// element into slot 1 and the side element into slot 2, each with its side
// offset running linearly from d1 at its begin to d2 at its end.
//
// The element geometry is the kernel's (src/geometry/element_kernel.hpp)
// with this program's options: no junction check, an arc taken as the long
// one when its station length is at least pi |R|, the full seven-term
// clothoid series, the arc's square root clamped at 0, and the projection's
// indicator saying whether the foot is nearer to the first reference point.
#pragma once

#include "geometry/element_kernel.hpp"
#include "intersection/storage.hpp"
#include "job/run.hpp"

namespace liro::intersection {

// The kernel options of program 2104 (the trace hook prints through `run`
// when the trace switch is negative).
geometry::KernelOptions kernelOptions(job::Run& run, const Storage& s);

// BEREL: sets up the base and the side element of intersection i and prints
// their element lines.  status -1 when an element is missing or a clothoid's
// chord error reaches 0.04 m (unless the print option is 1).
void setUpIntersection(job::Run& run, Storage& s, int& status, int i);

// KLOKO2: clothoid coordinates at running length ell (x along the origin
// tangent, y to the turning side, tau in grads), with the trace line unless
// `traced` is false.
geometry::SeriesPoint clothoidPoint(job::Run& run, const Storage& s, double ell, double a, bool traced = true);

// STAK2: signed distance of (px, py) from the line through (x1, y1) and
// (x2, y2) (positive to the right) and the end indicator (-1.0 when the foot
// is nearer to the first point, else +1.0), with the trace line.
struct LineDistance {
  double distance = 0.0;
  double indicator = 0.0;
};
LineDistance distanceFromLine(job::Run& run, const Storage& s, double px, double py, double x1, double y1,
                              double x2, double y2);

}  // namespace liro::intersection
