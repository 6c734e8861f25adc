/*
 * Runs a job on the storage kept between jobs, then checks writes.
 */
#include "alignment/program.hpp"

#include "alignment/driver.hpp"

namespace liro::alignment {

void AlignmentProgram::runJob(job::Run& run) {
  Context context(run, storage_);
  runAlignmentJob(context);
  storage_.checkWrites();
}

}  // namespace liro::alignment
