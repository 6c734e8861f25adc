// The CSV export of a 2103 job (--export DIR): DIR/<stem>.csv with one row
// per set-out point of the adjusted line and per projected single point,
// every value with its full precision, coordinates true.
#pragma once

#include <cstdint>
#include <vector>

#include "job/run.hpp"

namespace liro::mainline {

struct ExportRow {
  bool singlePoint = false;
  std::int64_t point = 0;              // single points: the point number
  std::int64_t element = 0;            // main-line element (single points: the element named)
  double station = 0.0;                // main-line station (single points: of the foot)
  double offset = 0.0;                 // AVSTAND (single points: the signed distance)
  double x = 0.0, y = 0.0;             // the adjusted-line point (single points: the point)
  double mainX = 0.0, mainY = 0.0;     // the main-line point (single points: the foot)
  double mainDirection = 0.0;          // grads
  std::int64_t adjustedElement = 0;    // adjusted line only
  double adjustedStation = 0.0, sideOffset = 0.0, adjustedDirection = 0.0;
  bool hasChord = false;
  double chord = 0.0;  // from the previous converged adjusted-line point
};

struct ExportRows {
  std::vector<ExportRow> rows;
  void clear() { rows.clear(); }
  void add(const ExportRow& r) {
    if (rows.size() < 100000) rows.push_back(r);
  }
};

// Writes the job's rows (nothing when the run has no export folder or the
// job set out nothing).  A file that cannot be written is noted in
// run.exportFailure.
void writeExport(job::Run& run, const ExportRows& rows);

}  // namespace liro::mainline
