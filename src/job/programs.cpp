#include <memory>

#include "alignment/driver.hpp"
#include "intersection/driver.hpp"
#include "job/job_loop.hpp"

namespace liro::job {

ProgramTable standardPrograms() {
  ProgramTable table;
  table.drivers[0] = alignment::HPHP;
  // The intersection program keeps its working storage for the whole run.
  auto intersection = std::make_shared<intersection::Program>();
  table.drivers[3] = [intersection](Run& run) { intersection->runJob(run); };
  // Programs 2102 and 2103 are not built yet: their jobs are skipped up to
  // their end card (skipJobDriver, the job loop's stand-in).
  return table;
}

}  // namespace liro::job
