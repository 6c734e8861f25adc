/*
 * Runs each job on the same storage, then calls the storage's checkWrites.
 */
#include "traverse/program.hpp"

#include "traverse/driver.hpp"

namespace liro::traverse {

void TraverseProgram::runJob(job::Run& run) {
  Context c(run, storage_);
  runTraverseJob(c);
  storage_.checkWrites();
}

}  // namespace liro::traverse
