// LandXML 1.2 of a job's computed alignment (written with pugixml).
//
// One Alignment named by the computation number, its description the title
// lines; its CoordGeom holds one Line, Curve (crvType "arc") or Spiral
// (spiType "clothoid") per computed element, in order.  Points are "north
// east", i.e. X Y as listed.  Directions are in grads as LandXML defines
// them: counter-clockwise from north, that is 400 minus the listed direction.
// Elements not computed are left out of the CoordGeom and named in a Feature
// "elementsNotComputed" and in the description, so that a reader does not
// take the gap for a join.  Stations: staStart of an element where the
// listing prints it; with falling stations (stationDirection -1) the
// elements carry LandXML's internal stations (staStart plus the distance
// along) and a StaEquation marks the stationing as decreasing.
#pragma once

#include <ostream>
#include <string>

#include "export/plan.hpp"

namespace liro::exports {

// When the file says it was written: date "YYYY-MM-DD", time "HH:MM:SS".
struct Stamp {
  std::string date;
  std::string time;
};

// The stamp of a plan: its fixed computation date at 00:00:00, else the
// local date and time now.
Stamp stampOf(const JobPlan& plan);

// LandXML's direction of a listed direction (both grads): counter-clockwise
// from north, in [0, 400).
double landXmlDirection(double listedGrads);

// Writes the document; false when the stream failed.
bool writeLandXml(std::ostream& out, const JobPlan& plan, const Stamp& stamp, const std::string& version);

}  // namespace liro::exports
