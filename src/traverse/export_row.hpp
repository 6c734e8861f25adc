// A row of the CSV export of a 2102 job: one point printed on the result
// pages (see traverse/export_rows.hpp).
#pragma once

#include <vector>

namespace liro::traverse {

struct ExportRow {
  const char* kind = "line point";  // line point, chord point, tangent point, single point
  double station = 0.0;             // the point number of a single point
  bool hasOffset = false;
  double offset = 0.0;
  double x = 0.0, y = 0.0;
  bool setOut = false;              // false: the point has no setting-out values
  double pp1 = 0.0, pp2 = 0.0;
  double v1 = 0.0, r1 = 0.0, v2 = 0.0, r2 = 0.0, l1 = 0.0, l2 = 0.0, s = 0.0;
};

struct ExportRows {
  std::vector<ExportRow> rows;
  void clear() { rows.clear(); }
};

}  // namespace liro::traverse
