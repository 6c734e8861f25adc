// The programs of this build and their program numbers: the one place that
// wires a program card's number to a driver.
#pragma once

#include "alignment/program.hpp"
#include "common/table_faults.hpp"
#include "intersection/driver.hpp"
#include "job/job_loop.hpp"
#include "mainline/program.hpp"
#include "traverse/program.hpp"

namespace liro {

// The program objects of one run; each holds its program's working storage
// and lives as long as the run.
struct Programs {
  // `faults`: what a value written outside a program's table does (abort in
  // tests, sanitizer and fuzzing builds; end the run in a release build).
  explicit Programs(common::TableFaults faults = common::TableFaults::Abort)
      : alignment(faults), traverse(faults), mainLine(faults), intersection(faults) {}

  alignment::AlignmentProgram alignment;  // 2101
  traverse::TraverseProgram traverse;     // 2102
  mainline::MainLineProgram mainLine;     // 2103
  intersection::Program intersection;     // 2104
};

// The job loop's drivers (entries 2101, 2102, 2103, 2104) calling into
// `programs`, which must outlive the table.
job::ProgramTable programTable(Programs& programs);

}  // namespace liro
