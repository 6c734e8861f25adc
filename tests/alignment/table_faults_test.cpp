// A value written outside the element table: abort in checked use, the
// internal-error end of the run in a release build.
#include <gtest/gtest.h>

#include <sstream>

#include "alignment/program.hpp"
#include "common/table_faults.hpp"
#include "job/startup.hpp"

namespace {

using liro::alignment::Storage;
using liro::common::TableFaults;
using liro::common::TableIndexError;

TEST(TableFaults, ReadsAndZeroWritesOutsideAreHarmless) {
  Storage s;
  s.setTableFaults(TableFaults::EndRun);
  EXPECT_EQ(s.R(0, 1), 0.0);
  s.R(101, 24) = 0.0;
  s.M(0) = 0;
  EXPECT_EQ(s.R(1, 1), 0.0);
  EXPECT_NO_THROW(s.checkWrites());
}

TEST(TableFaults, ANonZeroWriteIsFoundAtTheNextAccessOrTheCheck) {
  Storage s;
  s.setTableFaults(TableFaults::EndRun);
  s.R(101, 3) = 1.5;
  try {
    s.R(1, 1);
    FAIL() << "no fault";
  } catch (const TableIndexError& e) {
    EXPECT_STREQ(e.what(), "a value written at index (101, 3) outside table R");
  }
  s.M(-2) = 7;
  EXPECT_THROW(s.checkWrites(), TableIndexError);
  EXPECT_NO_THROW(s.checkWrites());  // reported once
}

TEST(TableFaultsDeathTest, CheckedUseAborts) {
  EXPECT_DEATH(
      {
        Storage s;
        s.R(1, 25) = 2.0;
        s.R(1, 1);
      },
      "");
}

// The release path end to end: the job has printed a line and written a
// table-10 card when the fault ends the run.
TEST(TableFaults, ReleaseRunEndsAsAnInternalErrorWithItsOutputKept) {
  std::istringstream deck("90 2101 X PROSJ1\n99\n90 2101\n99\n");
  std::ostringstream lst, t10, out, err;
  liro::job::CardReader reader(deck);
  liro::listing::Listing listing(lst);
  liro::job::Run run(reader, listing, t10, out);
  liro::alignment::AlignmentProgram program(TableFaults::EndRun);
  int jobs = 0;
  liro::job::ProgramTable table;
  table.drivers[0] = [&](liro::job::Run& r) {
    ++jobs;
    r.listing.put(" BEFORE THE FAULT");
    r.table10File << "10      1.000\n";
    program.storage().flag(100 + 7) = 1;
    liro::job::skipJobDriver(r);
    program.storage().R(1, 1);  // the next access: the end of the run
  };
  std::istringstream in;
  liro::job::Console console{in, out, err};
  EXPECT_EQ(liro::job::runJobs(run, table, console), liro::job::kExitInternalError);
  EXPECT_EQ(jobs, 1);
  EXPECT_NE(lst.str().find(" BEFORE THE FAULT\n"), std::string::npos);
  EXPECT_EQ(t10.str(), "10      1.000\n");
  EXPECT_EQ(err.str(), "liro: internal error: a value written at index 107 outside table NSEG flags\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
