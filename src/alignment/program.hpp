// Program 2101 for a whole run: its working storage, which lives from the
// first job to the end of the deck (the print switch, the element from which
// the last job continued, and the rest survive from one job to the next).
#pragma once

#include "alignment/context.hpp"
#include "alignment/storage.hpp"
#include "job/run.hpp"

namespace liro::alignment {

class AlignmentProgram {
 public:
  explicit AlignmentProgram(common::TableFaults faults = common::TableFaults::Abort) {
    storage_.setTableFaults(faults);
  }

  // Runs one 2101 job (the job loop's driver for program 2101).  A value
  // written outside the element table is reported at the latest here, at the
  // end of the job.
  void runJob(job::Run& run);

  Storage& storage() { return storage_; }
  const Storage& storage() const { return storage_; }

 private:
  Storage storage_;
};

}  // namespace liro::alignment
