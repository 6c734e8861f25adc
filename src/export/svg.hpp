// The SVG plan of a job's computed alignment: drawn to scale on an A3 sheet
// (landscape, millimetres), north up (X up, Y to the right).
//
// Lines as lines, arcs as SVG arcs, clothoids as polylines whose chord error
// is below 1 cm on the ground (so far below 1 cm on the sheet); elements
// coloured by kind (path class "line", "arc", "clothoid", id "element-N");
// every element's start and the end of every stretch ticked and labelled
// with its station; circle centres (small circles) and tangent intersection
// points (diamonds, with the tangents dashed); the given points of the
// constraint data as crosses; the title lines, the identification, a
// legend, a scale bar, a north arrow and a note naming the elements not
// computed.
//
// The map group (id "map") carries the transformation from the ground to
// the sheet: data-scale N (1:N), data-east0 and data-north0, the ground
// coordinates of the sheet's origin, so that sheet x = (Y - east0) * 1000 / N
// and sheet y = (north0 - X) * 1000 / N (millimetres).
#pragma once

#include <ostream>
#include <vector>

#include "export/plan.hpp"

namespace liro::exports {

// Points along a clothoid from `start` in the direction dirStart (grads),
// with the curvature running linearly from 1/radiusStart to 1/radiusEnd (0
// for a straight end) over |length|; the chord error of the polyline is
// below `chordError` (metres), with at most maxPoints points.  The last point
// is moved onto `end` and the misclosure spread along the polyline, so that
// the polyline ends where the element ends.
std::vector<PlanPoint> clothoidPolyline(const PlanElement& e, double chordError, int maxPoints = 20001);

// The scale N of the plan (1:N): the smallest of 1, 2, 2.5 and 5 times a
// power of ten at which an extent of `east` by `north` metres fits a map of
// `widthMm` by `heightMm`; at least 100.
double planScale(double east, double north, double widthMm, double heightMm);

// Writes the document; false when the stream failed.
bool writeSvgPlan(std::ostream& out, const JobPlan& plan);

}  // namespace liro::exports
