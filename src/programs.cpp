/*
 * Builds the table of four drivers, each of which runs one program's job and then hands that
 * program's storage to its export step.
 */
#include "programs.hpp"

#include "alignment/result_plan.hpp"
#include "export/job_files.hpp"
#include "intersection/result_export.hpp"
#include "mainline/export_rows.hpp"
#include "traverse/export_rows.hpp"

namespace liro {

job::ProgramTable programTable(Programs& programs) {
  job::ProgramTable table;
  // The index is the program number less 2101, so program 2103 is drivers[2].
  table.drivers[0] = [&programs](job::Run& run) {
    programs.alignment.runJob(run);
    // The exports read the job's final results; the listing and table 10
    // are written by then.
    if (run.exportFolder.empty()) return;
    // Without a result plan no job files are written.
    if (auto plan = alignment::resultPlan(run, programs.alignment.storage())) exports::writeJobFiles(run, *plan);
  };
  table.drivers[1] = [&programs](job::Run& run) {
    programs.traverse.runJob(run);
    // The next traverse job clears these rows as it starts, so they must be written before this
    // driver returns.
    traverse::writeExport(run, programs.traverse.storage().exportRows);
  };
  table.drivers[2] = [&programs](job::Run& run) {
    programs.mainLine.runJob(run);
    mainline::writeExport(run, programs.mainLine.storage().exportRows);
  };
  table.drivers[3] = [&programs](job::Run& run) {
    programs.intersection.runJob(run);
    intersection::exportResults(run, programs.intersection.storage());
  };
  return table;
}

}  // namespace liro
