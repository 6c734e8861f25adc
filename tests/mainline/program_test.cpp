// Program 2103 at the level of whole jobs: the stores it leaves for later
// jobs (transferred profiles, element rows in true coordinates) and the
// reader's tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "job/job_loop.hpp"
#include "mainline/program.hpp"
#include "programs.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::testing::JobTestRun;

const char* kElements =
    "10 1 0 0 0 0\n"
    "10 1000.000 2000.000 1150.000 2000.000 150.000\n"
    "10 2 150.000 0 300 150\n"
    "10 1150.000 2000.000 1224.883 2003.122 225.000\n";

std::string job(const std::string& control, const std::string& tables) {
  return std::string("90 LIRO-2103 A PROFIL 1\n91 T\n92\n93\n") + kElements + control + tables + "99\n";
}

const char* kTables = "1 1 2.0 2.0\n1 2 2.0 2.0\n3 1\n3 2\n4 0 1 25 0\n";

TEST(MainLineProgram, TransferredProfilesHoldTheSetOutPoints) {
  for (int u : {1, 2}) {
    JobTestRun t(job("7 0 0 " + std::to_string(u) + "\n", kTables));
    liro::Programs programs;
    liro::job::jobLoop(t.run, liro::programTable(programs));
    const auto& p = t.run.profiles;
    // Stations 0, 25, ..., 125, 150 (element 2's begin), 175, 200 and the end point.
    ASSERT_GE(p.next, 10) << t.listingUtf8();
    EXPECT_DOUBLE_EQ(p.originX, 1001.0);
    EXPECT_DOUBLE_EQ(p.originY, 2001.0);
    double last = -1.0;
    for (int r = 1; r < p.next; ++r) {
      const auto& row = p.rows[static_cast<std::size_t>(r - 1)];
      EXPECT_GT(row.station, last);
      last = row.station;
      if (row.station < 150.0) {
        // On the straight element: 2 m to the right of X = 1000 + station.
        EXPECT_NEAR(row.x + p.originX, 1000.0 + row.station, 1e-3);
        EXPECT_NEAR(row.y + p.originY, 2002.0, 1e-3);
        EXPECT_EQ(row.element, 1);
      }
      if (row.station > 150.0) {
        EXPECT_EQ(row.element, 2);
      }
    }
    EXPECT_NEAR(p.rows[5].station, 125.0, 1e-3);
    EXPECT_EQ(p.rows[6].element, 2);  // the begin of element 2 carries its number
  }
}

// An adjusted line of its own element and stationing (1000 at X = 1050, 5 m
// to the right of the main line): U = 1 transfers the main-line stations, U = 2
// the adjusted line's own.
TEST(MainLineProgram, TransferredStationsOfTheAdjustedLineWithU2) {
  for (int u : {1, 2}) {
    SCOPED_TRACE("U = " + std::to_string(u));
    JobTestRun t(std::string("90 LIRO-2103 A PROFIL 1\n91 T\n92\n93\n") +
                 "10 1 0 0 0 0\n10 1000.000 2000.000 1200.000 2000.000 200.000\n"
                 "10 11 1000.000 0 0 0\n10 1050.000 2005.000 1150.000 2005.000 1100.000\n"
                 "7 0 0 " + std::to_string(u) + "\n1 11 0 0\n3 1\n4 0 0 20 0\n99\n");
    liro::Programs programs;
    liro::job::jobLoop(t.run, liro::programTable(programs));
    const auto& p = t.run.profiles;
    // The normals of stations 60 to 140 meet the adjusted line.
    ASSERT_EQ(p.next, 6) << t.listingUtf8();
    for (int r = 1; r < p.next; ++r) {
      const auto& row = p.rows[static_cast<std::size_t>(r - 1)];
      const double main = 40.0 + 20.0 * r;
      EXPECT_NEAR(row.station, u == 2 ? 1000.0 + main - 50.0 : main, 1e-6);
      EXPECT_NEAR(row.x + p.originX, 1000.0 + main, 1e-6);
      EXPECT_NEAR(row.y + p.originY, 2005.0, 1e-6);
      EXPECT_EQ(row.element, 1);
    }
  }
}

TEST(MainLineProgram, ElementRowsAreGivenBackInTrueCoordinatesWithChainedStations) {
  JobTestRun t(job("", kTables) + job("", kTables));
  liro::Programs programs;
  liro::job::jobLoop(t.run, liro::programTable(programs));
  const auto& s = t.run.table10;
  EXPECT_DOUBLE_EQ(s.V(1, 6), 1000.0);
  EXPECT_DOUBLE_EQ(s.V(2, 9), 2003.122);
  EXPECT_DOUBLE_EQ(s.V(1, 10), 150.0);
  EXPECT_NEAR(s.V(2, 10), 225.0, 1e-3);
  EXPECT_EQ(s.p, 3);
  // A job without table-10 cards after it works on the same rows.
  JobTestRun u(job("", kTables) + "90 LIRO-2103 A PROFIL 2\n91 T\n92\n93\n2 2 7 1200 2010\n99\n");
  liro::Programs more;
  liro::job::jobLoop(u.run, liro::programTable(more));
  const std::string text = u.listingUtf8();
  EXPECT_NE(text.find("P U N K T U T S E T T I N G"), std::string::npos);
  EXPECT_EQ(text.find("IKKE MULIG"), std::string::npos) << text;
  EXPECT_DOUBLE_EQ(u.run.table10.V(2, 6), 1150.0);
}

TEST(MainLineProgram, CapacitiesAreTestedBeforeStoring) {
  std::string tables;
  for (int i = 0; i < 60; ++i) tables += "2 1 " + std::to_string(i + 1) + " 1050 2005\n";
  JobTestRun t(job("", tables));
  liro::Programs programs;
  liro::job::jobLoop(t.run, liro::programTable(programs));
  // 60 points fit (101), all set out.
  EXPECT_EQ(programs.mainLine.storage().pointCount, 60);
  std::string many;
  for (int i = 0; i < 110; ++i) many += "2 1 " + std::to_string(i + 1) + " 1050 2005\n";
  JobTestRun v(job("", many));
  liro::Programs p2;
  liro::job::jobLoop(v.run, liro::programTable(p2));
  EXPECT_EQ(p2.mainLine.storage().pointCount, 101);
  const std::string text = v.listingUtf8();
  EXPECT_NE(text.find(" ANTALL ANGITTE PUNKTER STØRRE ENN 100"), std::string::npos);
  EXPECT_EQ(text.find("STØRRE ENN 100", text.find("STØRRE ENN 100") + 1), std::string::npos);  // once
  EXPECT_NE(text.find(" BEREGNING AVBRUTT PGA FEIL I INNGANGSDATA"), std::string::npos);
}

}  // namespace

namespace {

TEST(MainLineProgram, ExportWritesOneRowPerSetOutPointAndSinglePoint) {
  const std::string dir = ::testing::TempDir() + "liro_mainline_export";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  JobTestRun t(job("", std::string(kTables) + "2 2 7 1200 2010\n2 1 8 1300 2000\n"));
  t.run.exportFolder = dir;
  liro::Programs programs;
  liro::job::jobLoop(t.run, liro::programTable(programs));
  std::ifstream in(dir + "/01-2103-1.csv", std::ios::binary);
  ASSERT_TRUE(in) << t.listingUtf8();
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("kind,point,element,station,offset,x,y,main_x,main_y", 0), 0u);
  int adjusted = 0, points = 0;
  while (std::getline(in, line)) {
    if (line.rfind("adjusted,", 0) == 0) ++adjusted;
    if (line.rfind("point,", 0) == 0) {
      ++points;
      EXPECT_EQ(line.rfind("point,7,2,", 0), 0u) << line;  // point 8 lies beyond element 1: not set out
    }
  }
  EXPECT_GE(adjusted, 10);
  EXPECT_EQ(points, 1);
  EXPECT_TRUE(t.run.exportFailure.empty());
}

}  // namespace
