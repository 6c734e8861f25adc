// Program 2103, the main-line setting-out, for a whole run: its working
// storage lives from the first job to the end of the deck (the station list
// and the element rows it chained stay after a job).
#pragma once

#include "job/run.hpp"
#include "mainline/storage.hpp"

namespace liro::mainline {

class MainLineProgram {
 public:
  explicit MainLineProgram(common::TableFaults faults = common::TableFaults::Abort) {
    storage_.setTableFaults(faults);
  }

  // Runs one 2103 job (the job loop's driver for program 2103).
  void runJob(job::Run& run);

  Storage& storage() { return storage_; }
  const Storage& storage() const { return storage_; }

 private:
  Storage storage_;
};

}  // namespace liro::mainline
