#include "alignment/driver.hpp"
#include "job/job_loop.hpp"

namespace liro::job {

ProgramTable standardPrograms() {
  ProgramTable table;
  table.drivers[0] = alignment::HPHP;
  // Programs 2102, 2103 and 2104 are not built yet: their jobs are skipped
  // up to their end card (skipJobDriver, the job loop's stand-in).
  return table;
}

}  // namespace liro::job
