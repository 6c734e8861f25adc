/*
 * Writes a job's collected rows as one CSV file. Both kinds of row share a single 15-column
 * layout, with empty fields where a column does not apply. A failure is only noted in the run, and
 * the caller gets no return value.
 */
#include "mainline/export_rows.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "export/csv.hpp"
#include "listing/cp865.hpp"

namespace liro::mainline {

namespace {

// Trims the blanks at both ends: "  A12 " has first = 2 and last = 4, so 3 characters are kept. A
// blank word gives an empty string.
std::string computationNumber(const job::Run& run) {
  std::string t(common::wordText(run.id.word(8)));
  const auto first = t.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  t = t.substr(first, t.find_last_not_of(' ') - first + 1);
  return listing::cp865ToUtf8(t);
}

void writeRows(std::ostream& out, const ExportRows& rows) {
  exports::CsvWriter csv(out);
  csv.row({"kind", "point", "element", "station", "offset", "x", "y", "main_x", "main_y", "main_direction",
           "adjusted_element", "adjusted_station", "side_offset", "adjusted_direction", "chord"});
  for (const ExportRow& r : rows.rows) {
    csv.field(r.singlePoint ? "point" : "adjusted");
    if (r.singlePoint) {
      csv.field(static_cast<double>(r.point));
    } else {
      csv.empty();
    }
    csv.field(static_cast<double>(r.element)).field(r.station).field(r.offset).field(r.x).field(r.y);
    csv.field(r.mainX).field(r.mainY).field(r.mainDirection);
    if (r.singlePoint) {
      // Five empty fields stand for the adjusted-line columns, keeping point rows at 15.
      csv.empty().empty().empty().empty().empty();
    } else {
      csv.field(static_cast<double>(r.adjustedElement)).field(r.adjustedStation).field(r.sideOffset).field(
          r.adjustedDirection);
      if (r.hasChord) {
        csv.field(r.chord);
      } else {
        csv.empty();
      }
    }
    csv.endRow();
  }
}

}  // namespace

void writeExport(job::Run& run, const ExportRows& rows) {
  if (run.exportFolder.empty() || rows.rows.empty()) return;
  const std::string path =
      exports::exportPath(run.exportFolder, exports::fileStem(run.jobNumber, "2103", computationNumber(run)), ".csv");
  // Cleared so that the message cannot show an error from earlier calls.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  bool ok = static_cast<bool>(file);
  if (ok) writeRows(file, rows);
  if (file.is_open()) {
    // Closing flushes the buffer, so a write error may first appear here.
    file.close();
    ok = ok && static_cast<bool>(file);
  }
  // An earlier failure noted in the run is kept.
  if (!ok && run.exportFailure.empty()) {
    run.exportFailure = "cannot write export file '" + path + "'";
    if (errno != 0) run.exportFailure += std::string(": ") + std::strerror(errno);
  }
}

}  // namespace liro::mainline
