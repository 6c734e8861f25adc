// The CSV export of a 2102 job: one row per printed point, full precision.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <array>
#include <vector>

#include "support/run_deck.hpp"
#include "traverse/road.hpp"

namespace {

using namespace liro;
using namespace liro::testing;
namespace fs = std::filesystem;

// Cells are split on plain commas, with no handling of quotes. An empty line still gives a row,
// one with no cells, so it shows in the row count.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The tests read the file in binary mode, so a CRLF ending leaves its \r here; kept, it would
    // become part of the last cell and spoil the comparison of the header.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::string cell;
    std::istringstream l(line);
    while (std::getline(l, cell, ',')) f.push_back(cell);
    // getline yields no last cell when the line stops at a comma: a,b, gives two cells, and this
    // adds the empty third. A row whose last field is empty needs it to reach the 14 cells checked
    // later.
    if (!line.empty() && line.back() == ',') f.push_back("");
    rows.push_back(f);
  }
  return rows;
}

TEST(TraverseExport, OneRowPerPrintedPointWithItsSettingOut) {
  std::mt19937 rng(2102);
  const Road road = randomRoad(rng, 2, true);
  // Numbering from 1 makes a traverse point's number its vector index plus one, which is how pp1
  // and pp2 are turned into coordinates below.
  const auto traverse = traverseBeside(road, rng, 1);
  const std::string deck = roadDeck(road, traverse, 20.0) + "90 SLUT\n";
  const fs::path dir = fs::temp_directory_path() / ("liro-traverse-export-" + std::to_string(::getpid()));
  fs::create_directories(dir);

  std::istringstream in(deck);
  std::ostringstream lst, t10, con;
  job::CardReader reader(in);
  listing::Listing out(lst);
  job::Run run(reader, out, t10, con);
  run.fixedDate = common::Date{22, 12, 2026};
  run.exportFolder = dir.string();
  Programs programs;
  std::istringstream noAnswers;
  job::Console console{noAnswers, con, con};
  ASSERT_EQ(job::runJobs(run, programTable(programs), console), 0) << con.str();

  std::ifstream file(dir / "01-2102-1.csv", std::ios::binary);
  ASSERT_TRUE(file) << "no export file";
  std::stringstream text;
  text << file.rdbuf();
  const auto rows = csvRows(text.str());
  // The rows are in memory by now, so an assertion that ends the test further down leaves no
  // folder behind.
  fs::remove_all(dir);
  ASSERT_GE(rows.size(), 2u);
  // The order checked here fixes the column numbers used below: r[5] and r[6] are the side's
  // points, r[7] to r[10] angle and distance from each, r[11] to r[13] the orthogonal values.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"kind", "station", "side_offset", "x", "y", "pp1", "pp2", "v1", "r1",
                                               "v2", "r2", "l1", "l2", "s"}));
  const auto printed = printedPoints(listing::cp865ToUtf8(lst.str()));
  ASSERT_EQ(rows.size() - 1, printed.size());
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto& r = rows[i];
    ASSERT_EQ(r.size(), 14u);
    EXPECT_EQ(r[0], printed[i - 1].kind == "T" ? "tangent point" : "line point");
    const double station = std::stod(r[1]), x = std::stod(r[3]), y = std::stod(r[4]);
    double ex, ey;
    road.pointAt(station, ex, ey);
    // Three millimetres, as the deck gives the element ends only to the millimetre while ex and ey
    // come from the exact road.
    EXPECT_NEAR(x, ex, 0.003) << station;
    EXPECT_NEAR(y, ey, 0.003) << station;
    EXPECT_NEAR(x, printed[i - 1].x, 0.0051);
    int k = 0;
    double at = 0.0;
    road.locate(station, k, at);
    const auto& e = road.elements[static_cast<std::size_t>(k)];
    // The offset runs linearly along the element: from 1.00 to 3.00 over 100 m it is 1.50 at 25 m.
    EXPECT_NEAR(std::stod(r[2]), e.offsetBegin + (e.offsetEnd - e.offsetBegin) * at / e.length, 0.002) << station;
    if (r[0] == "line point") {
      // The exported x and y go in rather than the exact ones, so the rounding of the deck's road
      // data does not enter and 1e-6 can be demanded.
      const Polar p = setOutFrom(traverse[static_cast<std::size_t>(std::stoi(r[5]) - 1)].x,
                                 traverse[static_cast<std::size_t>(std::stoi(r[5]) - 1)].y,
                                 traverse[static_cast<std::size_t>(std::stoi(r[6]) - 1)].x,
                                 traverse[static_cast<std::size_t>(std::stoi(r[6]) - 1)].y, x, y);
      EXPECT_NEAR(std::stod(r[11]), p.l1, 1e-6);
      EXPECT_NEAR(std::stod(r[12]), p.l2, 1e-6);
      EXPECT_NEAR(std::stod(r[13]), p.s, 1e-6);
      EXPECT_NEAR(std::stod(r[8]), p.r1, 1e-6);
      EXPECT_LT(angleGap(std::stod(r[7]), p.v1), 1e-4);
    }
  }
}

}  // namespace

namespace {

// Ranges of table 6 through the export's sides: the stations of a range with
// two traverse points are set out from that side only, a range with point a
// 0 sets out nothing; single points come first; angles from the side (V5).
TEST(TraverseExport, RangesSinglePointsAndAnglesFromTheSide) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed * 31u);
    const Road road = randomRoad(rng, 1 + static_cast<int>(seed % 2), seed % 3 == 0);
    const auto traverse = traverseBeside(road, rng, 1);
    ASSERT_GE(traverse.size(), 4u);
    const double b = road.beginStation, length = road.endStation() - road.beginStation;
    // On a road from 500 to 1100 the first range is 620 to 740 and the second 860 to 920; they
    // stay apart, so each rule is checked by itself.
    const double r1 = std::round(b + 0.2 * length), r2 = std::round(b + 0.4 * length);
    const double x1 = std::round(b + 0.6 * length), x2 = std::round(b + 0.7 * length);
    std::string extra = "6 " + fixed3(r1) + " " + fixed3(r2) + " 2 3\n6 " + fixed3(x1) + " " + fixed3(x2) + " 0 0\n";
    extra += "7 0 0 0 0 1\n";
    std::vector<std::array<double, 2>> singles;
    for (int k = 0; k < 5; ++k) {
      double x, y;
      road.pointAt(b + length * (0.1 + 0.2 * k), x, y);
      // The unrounded coordinates are kept here, whereas the card has three decimals, so the check
      // below rounds to the millimetre first.
      singles.push_back({x + 7.0, y - 4.0});
      extra += "2 " + std::to_string(900 + k) + " " + fixed3(x + 7.0) + " " + fixed3(y - 4.0) + "\n";
    }
    const std::string deck = roadDeck(road, traverse, 10.0, extra) + "90 SLUT\n";
    const fs::path dir = fs::temp_directory_path() / ("liro-traverse-ranges-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::istringstream in(deck);
    std::ostringstream lst, t10, con;
    job::CardReader reader(in);
    listing::Listing out(lst);
    job::Run run(reader, out, t10, con);
    run.fixedDate = common::Date{22, 12, 2026};
    run.exportFolder = dir.string();
    Programs programs;
    std::istringstream noAnswers;
    job::Console console{noAnswers, con, con};
    ASSERT_EQ(job::runJobs(run, programTable(programs), console), 0) << con.str();
    std::ifstream file(dir / "01-2102-1.csv", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const auto rows = csvRows(text.str());
    fs::remove_all(dir);
    ASSERT_GT(rows.size(), 6u);
    for (int k = 0; k < 5; ++k) {
      const auto& r = rows[static_cast<std::size_t>(k + 1)];
      ASSERT_EQ(r[0], "single point") << seed;
      EXPECT_EQ(std::stod(r[1]), 900.0 + k);
      EXPECT_NEAR(std::stod(r[3]), std::round(singles[static_cast<std::size_t>(k)][0] * 1000.0) / 1000.0, 1e-6);
    }
    for (std::size_t i = 6; i < rows.size(); ++i) {
      const auto& r = rows[i];
      const double station = std::stod(r[1]);
      EXPECT_FALSE(station >= x1 && station <= x2) << "station " << station << " in an excluded range";
      if (r[0] != "line point") continue;
      // Within the range the side 2 - 3 alone may serve: a point beyond its
      // ends is listed without setting-out data.
      const bool inRange = station >= r1 && station <= r2;
      if (inRange && r[5].empty()) continue;
      // Outside the range each line point needs a side; stopping here also keeps stoi from
      // throwing on an empty cell.
      ASSERT_FALSE(r[5].empty()) << station;
      const int pp1 = std::stoi(r[5]), pp2 = std::stoi(r[6]);
      if (inRange) {
        EXPECT_EQ(pp1, 2) << station;
        EXPECT_EQ(pp2, 3) << station;
      }
      const auto& a = traverse[static_cast<std::size_t>(pp1 - 1)];
      const auto& e = traverse[static_cast<std::size_t>(pp2 - 1)];
      const Polar p = setOutFrom(a.x, a.y, e.x, e.y, std::stod(r[3]), std::stod(r[4]));
      const double d = std::atan2(e.y - a.y, e.x - a.x) * 200.0 / M_PI;
      // Angles count from the side's own direction at its first point. Adding 800 keeps fmod's
      // argument positive: v1 30 and d 100 give 730, so 330.
      EXPECT_LT(angleGap(std::stod(r[7]), std::fmod(p.v1 - d + 800.0, 400.0)), 1e-4) << station;
      // At the second point the zero direction looks back along the side, d + 200: v2 250 and d
      // 100 give 750, so 350. A point on the side between its ends has 0 for both angles.
      EXPECT_LT(angleGap(std::stod(r[9]), std::fmod(p.v2 - d - 200.0 + 800.0, 400.0)), 1e-4) << station;
      EXPECT_NEAR(std::stod(r[13]), p.s, 1e-6) << station;
    }
  }
}

}  // namespace
