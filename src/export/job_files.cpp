/*
 * Checks in advance that an export folder can be used, and later writes one job's plan into it as
 * three files. The file bodies come from separate writer functions, which one local helper runs
 * with the same opening, closing and error handling. A failure is kept as text in the run and does
 * not keep the remaining files from being tried.
 */
#include "export/job_files.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "export/csv.hpp"
#include "export/landxml.hpp"
#include "export/plan_csv.hpp"
#include "export/svg.hpp"
#include "job/command_line.hpp"

namespace liro::exports {

namespace fs = std::filesystem;

std::optional<std::string> prepareExportFolder(const std::string& folder) {
  if (folder.empty()) return std::string("the export folder has no name");
  std::error_code ec;
  const auto st = fs::status(folder, ec);
  if (fs::exists(st)) {
    if (!fs::is_directory(st)) return "'" + folder + "' is not a folder";
  } else {
    fs::create_directories(folder, ec);
    if (ec) return "'" + folder + "': " + ec.message();
  }
  // Writable?  Try a file of our own and remove it again.
  const std::string probe = exportPath(folder, ".liro-export-probe", "");
  {
    std::ofstream f(probe, std::ios::binary | std::ios::trunc);
    if (!f) return "'" + folder + "': " + std::strerror(errno);
  }
  // The inner block has closed the probe by now. A failed removal is ignored, since the write test
  // itself has succeeded.
  fs::remove(probe, ec);
  return std::nullopt;
}

void writeJobFiles(job::Run& run, const JobPlan& plan) {
  if (run.exportFolder.empty() || !plan.anyComputed()) return;
  const std::string stem = fileStem(plan.jobNumber, plan.program, plan.computation);
  const auto write = [&](const char* extension, const std::function<bool(std::ostream&)>& body) {
    const std::string path = exportPath(run.exportFolder, stem, extension);
    // Cleared so that a reason left over from an earlier call is not reported for this file.
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    bool ok = static_cast<bool>(file) && body(file);
    if (file.is_open()) {
      // Closing flushes the last buffered bytes, so a full disk may show only here; hence the
      // second test of the stream.
      file.close();
      ok = ok && static_cast<bool>(file);
    }
    if (!ok && run.exportFailure.empty()) {
      run.exportFailure = "cannot write export file '" + path + "'";
      if (errno != 0) run.exportFailure += std::string(": ") + std::strerror(errno);
    }
  };
  const Stamp stamp = stampOf(plan);
  write(".xml", [&](std::ostream& out) { return writeLandXml(out, plan, stamp, job::kVersion); });
  write(".csv", [&](std::ostream& out) { return writePlanCsv(out, plan); });
  write(".svg", [&](std::ostream& out) { return writeSvgPlan(out, plan); });
}

}  // namespace liro::exports
