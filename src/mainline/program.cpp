/*
 * Wraps each job in its own Context, while storage_ carries over between jobs.
 */
#include "mainline/program.hpp"

#include "mainline/context.hpp"
#include "mainline/setting_out.hpp"

namespace liro::mainline {

void MainLineProgram::runJob(job::Run& run) {
  Context context(run, storage_);
  runMainLineJob(context);
}

}  // namespace liro::mainline
