// The CSV export of program 2104: one row per intersection found, read back
// against the values of the job.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "programs.hpp"
#include "support/run_deck.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) out.push_back(f);
  return out;
}

TEST(IntersectionExport, OneRowPerPointWithItsOutsideFlags) {
  std::string tmpl = (fs::temp_directory_path() / "liro-2104-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const std::string deck =
      "90 LIRO-2104 A P 17\n91 T\n92 T\n93 T\n"
      "10 1 1000.000 0 0 0\n10 6612000.000 512000.000 6612150.000 512080.000 1170.000\n"
      "10 3 200.000 0 0 0\n10 6612120.000 512120.000 6612160.000 512200.000 289.443\n"
      "1 5 1 0 0\n1 3 0 0 6612082 512044\n"
      "1 6 1 0 0\n1 9 0 0 6612082 512044\n99\n"
      "90 LIRO-2104 A P 18\n91 T\n92 T\n93 T\n1 5 1 2 2\n1 9 0 0 6612082 512044\n99\n";
  liro::testing::JobTestRun t(deck);
  t.run.exportFolder = dir.string();
  liro::Programs programs;
  liro::job::jobLoop(t.run, liro::programTable(programs));
  EXPECT_TRUE(t.run.exportFailure.empty()) << t.run.exportFailure;
  std::ifstream file(dir / "01-2104-17.csv", std::ios::binary);
  ASSERT_TRUE(file);
  std::string header, row, extra;
  std::getline(file, header);
  std::getline(file, row);
  EXPECT_FALSE(std::getline(file, extra)) << "one point only: element 9 is missing";
  EXPECT_EQ(header, "point,base_element,base_station,base_offset,side_element,side_station,side_offset,x,y,"
                    "outside_base,outside_side\r");
  const auto f = split(row);
  ASSERT_EQ(f.size(), 11u);
  EXPECT_EQ(f[0], "5");
  EXPECT_EQ(f[1], "1");
  EXPECT_EQ(f[4], "3");
  EXPECT_EQ(f[3], "0");
  EXPECT_EQ(f[9], "0");
  EXPECT_EQ(f[10], "1\r");  // before element 3's begin
  // Full precision: the printed station of the listing is the rounded value.
  EXPECT_NEAR(std::stod(f[5]), 114.623, 0.0005);
  EXPECT_GT(f[5].size(), 8u);
  // A job without results writes no file.
  EXPECT_FALSE(fs::exists(dir / "02-2104-18.csv"));
  fs::remove_all(dir);
}

}  // namespace
