// The export files of a job: DIR/<stem>.xml (LandXML 1.2), .csv and .svg,
// the stem from fileStem (export/csv.hpp), DIR the run's export folder.
#pragma once

#include <optional>
#include <string>

#include "export/plan.hpp"
#include "job/run.hpp"

namespace liro::exports {

// Creates the export folder (and its parents) when it is missing.  Why it
// cannot be used, or nothing.
std::optional<std::string> prepareExportFolder(const std::string& folder);

// Writes the three files of `plan` into run.exportFolder (nothing when the
// folder is empty or the plan has no computed element).  A file that cannot
// be written is noted in run.exportFailure (the first one only), and the
// run goes on.
void writeJobFiles(job::Run& run, const JobPlan& plan);

}  // namespace liro::exports
