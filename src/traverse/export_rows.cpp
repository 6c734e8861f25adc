/*
 * Collects one row per printed point while the listing is made and writes the rows as a CSV file
 * afterwards. notePrintedPoint copies the current point and its setting-out from the shared
 * Storage, so it must run while both still belong to the point just printed. writeExport then
 * turns the collected rows into text. Neither does anything when the run has no export folder.
 */
#include "traverse/export_rows.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "export/csv.hpp"
#include "listing/cp865.hpp"

namespace liro::traverse {

namespace {

// Rows kept per job at the most (a job prints far fewer points).
constexpr std::size_t kMaxRows = 100000;

// Word 8 of the run's id without its outer spaces, as UTF-8; a blank word gives an empty string.
std::string computationNumber(const job::Run& run) {
  std::string t(common::wordText(run.id.word(8)));
  const auto first = t.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  t = t.substr(first, t.find_last_not_of(' ') - first + 1);
  return listing::cp865ToUtf8(t);
}

// The side offset of the line at a station: interpolated along the element
// of the line's tangent-point list that holds it, from its interval card.
bool offsetAt(const Storage& s, double station, double& offset) {
  int entry = 0;
  for (int j = 1; j <= s.tangentCount; ++j) {
    if (s.tangents.at(j, tangent::kElement) == 0.0) break;
    // The last entry at or before the station in the running direction wins; the sign of
    // workingInterval turns the comparison for falling stations. A station before the first entry
    // still takes entry 1.
    if (entry == 0 || (station - s.tangents.at(j, tangent::kStation)) * s.workingInterval >= 0.0) entry = j;
  }
  if (entry == 0) return false;
  const double element = s.tangents.at(entry, tangent::kElement);
  int card = 0, rowIndex = 0;
  for (int k = 1; k <= s.intervalCount && card == 0; ++k) {
    if (std::fabs(s.intervals.at(k, interval::kElement) - element) < 0.0001) card = k;
  }
  for (int r = 1; r <= s.rowCount && rowIndex == 0; ++r) {
    if (std::trunc(s.rows.at(r, row::kElement)) == element) rowIndex = r;
  }
  if (card == 0 || rowIndex == 0) return false;
  const double begin = s.rows.at(rowIndex, row::kBeginStation), end = s.rows.at(rowIndex, row::kEndStation);
  const double sBeg = s.intervals.at(card, interval::kOffsetBegin), sEnd = s.intervals.at(card, interval::kOffsetEnd);
  const double length = std::fabs(end - begin);
  // Offsets 2 and 4 on an element from 100 to 200 give 3 at station 150. A zero length takes the
  // begin offset, which avoids a division by zero.
  offset = length > 0.0 ? sBeg + (sEnd - sBeg) * std::fabs(station - begin) / length : sBeg;
  return true;
}

void writeRows(std::ostream& out, const ExportRows& rows) {
  exports::CsvWriter csv(out);
  csv.row({"kind", "station", "side_offset", "x", "y", "pp1", "pp2", "v1", "r1", "v2", "r2", "l1", "l2", "s"});
  for (const ExportRow& r : rows.rows) {
    csv.field(r.kind).field(r.station);
    if (r.hasOffset) {
      csv.field(r.offset);
    } else {
      csv.empty();
    }
    csv.field(r.x).field(r.y);
    if (r.setOut) {
      csv.field(r.pp1).field(r.pp2).field(r.v1).field(r.r1).field(r.v2).field(r.r2).field(r.l1).field(r.l2).field(r.s);
    } else {
      // Nine empty fields stand for pp1 to s, so that the row keeps the header's 14 columns.
      for (int k = 0; k < 9; ++k) csv.empty();
    }
    csv.endRow();
  }
}

}  // namespace

void notePrintedPoint(Context& c, const char* kind) {
  Storage& s = c.s;
  if (c.run.exportFolder.empty() || s.exportRows.rows.size() >= kMaxRows) return;
  ExportRow r;
  r.kind = kind;
  r.station = s.pointStation;
  r.x = s.pointX + s.x0;
  r.y = s.pointY + s.y0;
  if (s.kind != OutputKind::SinglePoints && !s.transferredProfiles) r.hasOffset = offsetAt(s, r.station, r.offset);
  const SettingOut& o = s.out;
  r.setOut = o.sideTaken && !o.notSetOut;
  if (r.setOut) {
    r.pp1 = o.pp1;
    r.pp2 = o.pp2;
    r.v1 = o.v1;
    r.r1 = o.r1;
    r.v2 = o.v2;
    r.r2 = o.r2;
    r.l1 = o.l1;
    r.l2 = o.l2;
    r.s = o.s;
  }
  s.exportRows.rows.push_back(r);
}

void writeExport(job::Run& run, const ExportRows& rows) {
  if (run.exportFolder.empty()) return;
  const std::string path =
      exports::exportPath(run.exportFolder, exports::fileStem(run.jobNumber, "2102", computationNumber(run)), ".csv");
  // Cleared so that an error left by an earlier call is not reported as this file's.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) {
    writeRows(file, rows);
    // Closing flushes the buffer, so a write that fails this late still shows in the stream test
    // below.
    file.close();
  }
  if (!file && run.exportFailure.empty()) {
    run.exportFailure = "cannot write export file '" + path + "'";
    if (errno != 0) run.exportFailure += std::string(": ") + std::strerror(errno);
  }
}

}  // namespace liro::traverse
