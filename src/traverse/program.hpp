// Program 2102 for a whole run: its working storage lives from the first job
// to the end of the deck.
#pragma once

#include "common/table_faults.hpp"
#include "job/run.hpp"
#include "traverse/storage.hpp"

namespace liro::traverse {

class TraverseProgram {
 public:
  // `faults`: what a value written outside a table does.
  explicit TraverseProgram(common::TableFaults faults = common::TableFaults::Abort) {
    storage_.setTableFaults(faults);
  }

  // Runs one 2102 job (the job loop's driver for program 2102).
  void runJob(job::Run& run);

  Storage& storage() { return storage_; }
  const Storage& storage() const { return storage_; }

 private:
  Storage storage_;
};

}  // namespace liro::traverse
