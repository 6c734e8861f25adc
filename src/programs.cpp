#include "programs.hpp"

namespace liro {

job::ProgramTable programTable(Programs& programs) {
  job::ProgramTable table;
  table.drivers[0] = [&programs](job::Run& run) { programs.alignment.runJob(run); };
  table.drivers[3] = [&programs](job::Run& run) { programs.intersection.runJob(run); };
  // Programs 2102 and 2103 are not built yet: their jobs are skipped up to
  // their end card (skipJobDriver, the job loop's stand-in).
  return table;
}

}  // namespace liro
