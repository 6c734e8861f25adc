/*
 * Writes a header row and then two to four rows for each computed element, depending on which
 * optional points it has. Every data row is started by code for its kind and finished by a shared
 * helper that fills the last three columns and ends the row. Both halves must therefore keep to
 * the column order of the header.
 */
#include "export/plan_csv.hpp"

#include "export/csv.hpp"

namespace liro::exports {

bool writePlanCsv(std::ostream& out, const JobPlan& plan) {
  CsvWriter csv(out);
  csv.row({"element", "kind", "station", "x", "y", "direction_gon", "radius", "parameter", "length"});
  for (const PlanElement& e : plan.elements) {
    if (!e.computed) continue;
    // The flag separates a radius that does not apply, left blank, from a radius of 0, which is
    // printed and means straight.
    const auto tail = [&](double radius, bool hasRadius) {
      if (hasRadius) {
        csv.field(radius);
      } else {
        csv.empty();
      }
      if (e.kind == ElementKind::Clothoid) {
        csv.field(e.parameter);
      } else {
        csv.empty();
      }
      csv.field(e.length).endRow();
    };
    const auto end = [&](const char* kind, double stationValue, const PlanPoint& p, double dir, double radius) {
      csv.field(e.number).field(kind);
      if (e.stationKnown) {
        csv.field(stationValue);
      } else {
        csv.empty();
      }
      csv.field(p.x).field(p.y).field(dir);
      tail(radius, true);
    };
    end("start", e.stationStart, e.start, e.dirStart, e.radiusStart);
    end("end", e.stationEnd, e.end, e.dirEnd, e.radiusEnd);
    if (e.tangentPoint) {
      csv.field(e.number).field("pi").empty().field(e.tangentPoint->x).field(e.tangentPoint->y).empty();
      tail(0.0, false);
    }
    if (e.centre) {
      csv.field(e.number).field("centre").empty().field(e.centre->x).field(e.centre->y).empty();
      tail(e.radiusStart, true);
    }
  }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace liro::exports
