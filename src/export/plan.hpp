// The computed horizontal alignment of one job, as the exports (LandXML,
// CSV, SVG plan) take it: a program-neutral copy of the job's final results,
// in the units of the listing.
//
// Coordinates: X north, Y east (X first, as the listings print them); a
// direction is in grads from the X axis toward the Y axis (clockwise on the
// map); a positive radius turns right; 0 is the radius of a straight end.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/date.hpp"

namespace liro::exports {

struct PlanPoint {
  double x = 0.0;  // north
  double y = 0.0;  // east
};

enum class ElementKind { Line, Arc, Clothoid };

struct PlanElement {
  int number = 0;          // element number as the listing prints it
  ElementKind kind = ElementKind::Line;
  bool computed = true;    // false: not computed; only number, radii and parameter hold values
  double radiusStart = 0;  // 0: straight
  double radiusEnd = 0;
  double parameter = 0;    // clothoid parameter A (0 for a line or an arc)
  double length = 0;       // as listed (negative for an element traversed backwards)
  bool stationKnown = false;  // false where the listing prints a dash (after an element not computed)
  double stationStart = 0;
  double stationEnd = 0;
  PlanPoint start, end;
  double dirStart = 0;     // grads
  double dirEnd = 0;
  std::optional<PlanPoint> tangentPoint;  // intersection of the end tangents (arc, clothoid)
  std::optional<PlanPoint> centre;        // arc
};

// A point given in the constraint data (drawn as a cross on the plan).
struct GivenPoint {
  int element = 0;
  PlanPoint point;
};

struct JobPlan {
  int jobNumber = 0;            // the job's sequence number in the run
  std::string program;          // "2101"
  std::string project;          // project number (UTF-8, trimmed)
  std::string computation;      // computation number (UTF-8, trimmed)
  std::array<std::string, 3> titles;  // title lines (UTF-8, trailing blanks trimmed)
  std::optional<common::Date> date;   // the fixed computation date of the run, if any
  double stationDirection = 1.0;      // +1: stations grow along the alignment, -1: they fall
  std::vector<PlanElement> elements;  // in alignment order, computed or not
  std::vector<GivenPoint> givenPoints;

  bool anyComputed() const {
    for (const auto& e : elements) {
      if (e.computed) return true;
    }
    return false;
  }
};

}  // namespace liro::exports
