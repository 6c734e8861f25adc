/*
 * Writes the counted result rows to a CSV file named from the job number, the program number and a
 * word of the run's identification, and leaves a text in the run when writing fails.
 */
#include "intersection/result_export.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "export/csv.hpp"
#include "listing/cp865.hpp"

namespace liro::intersection {

void exportResults(job::Run& run, const Storage& s) {
  if (run.exportFolder.empty() || s.results == 0) return;
  std::string computation = listing::cp865ToUtf8(common::wordText(run.id.word(8)));
  const std::string stem = exports::fileStem(run.jobNumber, "2104", computation);
  const std::string path = exports::exportPath(run.exportFolder, stem, ".csv");
  // Cleared so that an error number left by earlier calls is not reported as the reason for a
  // failure here.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) {
    exports::CsvWriter csv(file);
    csv.row({"point", "base_element", "base_station", "base_offset", "side_element", "side_station", "side_offset",
             "x", "y", "outside_base", "outside_side"});
    for (int r = 1; r <= s.results; ++r) {
      const auto& Q = s.Q;
      csv.field(Q(r, res::kPoint))
          .field(Q(r, res::kBase + res::kElement))
          .field(Q(r, res::kBase + res::kStation))
          .field(Q(r, res::kBase + res::kOffset))
          .field(Q(r, res::kSide + res::kElement))
          .field(Q(r, res::kSide + res::kStation))
          .field(Q(r, res::kSide + res::kOffset))
          .field(Q(r, res::kX))
          .field(Q(r, res::kY))
          .field((s.outsideFlags(r) & 1) != 0 ? 1 : 0)
          .field((s.outsideFlags(r) & 2) != 0 ? 1 : 0)
          .endRow();
    }
    file.close();
  }
  // Tested after close, so a failure while the last buffered data is written counts as well as a
  // failed open. An earlier failure text is kept.
  if (!file && run.exportFailure.empty()) {
    run.exportFailure = "cannot write export file '" + path + "'";
    if (errno != 0) run.exportFailure += std::string(": ") + std::strerror(errno);
  }
}

}  // namespace liro::intersection
