// Program 2104, the element intersection.
#pragma once

#include "intersection/storage.hpp"
#include "job/run.hpp"

namespace liro::intersection {

// The program with its working storage, which lives for the whole run (the
// trace switch and the local origin are kept from one job to the next).
class Program {
 public:
  // `faults`: what a value written outside one of the program's tables does.
  explicit Program(common::TableFaults faults = common::TableFaults::Abort) { storage_.setTableFaults(faults); }

  // One 2104 job, from the card after the program card to its end card:
  // reads the deck, sets up and iterates every intersection, prints the
  // result pages, stores the points as transferred profiles when the control
  // card asks for it, and gives the element rows back their true coordinates.
  void runJob(job::Run& run);

  const Storage& storage() const { return storage_; }

 private:
  Storage storage_;
};

}  // namespace liro::intersection
