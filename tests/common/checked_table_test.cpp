// A value written outside a 1-based table: dropped, and reported as each
// table's fault mode says.
#include <gtest/gtest.h>

#include "common/checked_table.hpp"
#include "mainline/storage.hpp"

namespace {

using liro::common::CheckedTable;
using liro::common::TableFaults;
using liro::common::TableIndexError;

TEST(CheckedTable, OutsideReadsZeroAndWritesAreDropped) {
  CheckedTable<3, 2> t{"t"};
  t.setTableFaults(TableFaults::EndRun);
  t.at(3, 2) = 4.0;
  EXPECT_EQ(t.at(3, 2), 4.0);
  const auto& c = t;
  EXPECT_EQ(c.at(4, 1), 0.0);
  EXPECT_EQ(c.at(1, 0), 0.0);
  t.at(0, 1) = 0.0;  // a zero written outside is no fault
  EXPECT_NO_THROW(t.at(1, 1));
  t.at(1, 3) = 2.0;
  try {
    t.at(1, 1);
    FAIL() << "no fault";
  } catch (const TableIndexError& e) {
    EXPECT_STREQ(e.what(), "a value written at index (1, 3) outside table t");
  }
  EXPECT_EQ(t.at(3, 2), 4.0);
}

TEST(CheckedTable, DropModeGoesOnWithoutAFault) {
  CheckedTable<3, 2> t{"t"};
  t.setTableFaults(TableFaults::Drop);
  t.at(4, 1) = 7.0;
  EXPECT_NO_THROW(t.at(1, 1) = 1.0);
  EXPECT_NO_THROW(t.checkWrites());
  EXPECT_EQ(t.at(1, 1), 1.0);
  EXPECT_EQ(t.at(4, 1), 0.0);
}

// 2103's tables drop such a write in a release build and abort in a checked one.
TEST(CheckedTableDeathTest, MainLineTablesFollowTheBuild) {
  auto writeOutside = [] {
    liro::mainline::Storage s;
    s.stations.at(0, 1) = 1.0;
    s.stations.at(1, 1) = 2.0;
    return s.stations.at(1, 1);
  };
#if defined(LIRO_CHECKED_TABLES)
  EXPECT_DEATH(writeOutside(), "");
#else
  EXPECT_EQ(writeOutside(), 2.0);
#endif
}

}  // namespace
