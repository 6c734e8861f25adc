// Random real-looking roads set out from a traverse beside them: every
// printed point against the road computed in the test, every setting-out
// value against the polar and orthogonal values computed here from a side
// of the traverse.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

#include "support/result_reader.hpp"
#include "support/run_deck.hpp"
#include "traverse/road.hpp"

namespace {

using namespace liro::testing;

constexpr double kPointTolerance = 0.016;  // printed to 0.01, given data to 0.001

// The values printed for a point match the setting-out from some side of the
// traverse.
bool matchesSomeSide(const std::vector<TraversePoint>& t, const PrintedPoint& p, double x, double y) {
  // Points next to each other in the list form the sides, so their order counts and their numbers
  // do not; fewer than two points match nothing.
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    const Polar e = setOutFrom(t[i].x, t[i].y, t[i + 1].x, t[i + 1].y, x, y);
    // A shift of 0.03 m seen from r1 away is 0.03 / r1 radians, times 63.66 grads per radian:
    // about 0.1 grads at 20 m. Below 1 m the distance counts as 1 m, which keeps the tolerance
    // under 2 grads.
    const double angleTol1 = 0.002 + 0.03 / std::max(e.r1, 1.0) * 63.66;
    const double angleTol2 = 0.002 + 0.03 / std::max(e.r2, 1.0) * 63.66;
    if (std::fabs(e.l1 - p.l1) < kPointTolerance && std::fabs(e.l2 - p.l2) < kPointTolerance &&
        std::fabs(e.s - p.s) < kPointTolerance && std::fabs(e.r1 - p.r1) < kPointTolerance &&
        std::fabs(e.r2 - p.r2) < kPointTolerance && angleGap(e.v1, p.v1) < angleTol1 &&
        angleGap(e.v2, p.v2) < angleTol2) {
      return true;
    }
  }
  return false;
}

struct Case {
  int seed;
  double interval;
  bool offsets;
};

class RandomRoad : public ::testing::TestWithParam<int> {};

TEST_P(RandomRoad, EveryPointOnTheRoadAndSetOutFromASide) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 7919u + 17u);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  // Seed 7 takes the last interval, -20, with two curves and no offsets. Offsets go with
  // remainders 0 and 1 of the division by four, so only the intervals 10 and 20 meet them.
  const double intervals[] = {10.0, 20.0, 25.0, -20.0};
  const double interval = intervals[GetParam() % 4];
  Road road = randomRoad(rng, 1 + GetParam() % 3, (GetParam() / 2) % 2 == 0);
  // Only the stations change, not the geometry. A road from 500 now begins at 2500, and 100 m
  // along it is station 2400. This has to come before the traverse and the deck, which both read
  // direction and begin station.
  if (interval < 0.0) {
    road.direction = -1.0;
    road.beginStation += 2000.0;
  }
  const auto traverse = traverseBeside(road, rng, 100);
  const std::string deck = roadDeck(road, traverse, interval) + "90 SLUT\n";
  const DeckResult r = runDeck(deck);
  const std::string lst = r.listingUtf8();
  ASSERT_EQ(r.stopCode, 0) << lst;
  ASSERT_EQ(lst.find("BEREGNING AVBRUTT"), std::string::npos) << lst;

  const auto points = printedPoints(lst);
  std::set<long long> stations;
  int tangents = 0;
  for (const auto& p : points) {
    double x, y;
    road.pointAt(p.station, x, y);
    EXPECT_NEAR(p.x, x, kPointTolerance) << "station " << p.station;
    EXPECT_NEAR(p.y, y, kPointTolerance) << "station " << p.station;
    // Whole hundredths make the lookup further down exact. Tangent points go in as well, since a
    // multiple of the interval may coincide with an element's end.
    stations.insert(std::llround(p.station * 100.0));
    if (p.kind == "T") {
      ++tangents;
      continue;
    }
    ASSERT_TRUE(p.setOut) << "station " << p.station << " without setting-out\n" << lst;
    EXPECT_TRUE(matchesSomeSide(traverse, p, x, y)) << "station " << p.station << "\n" << lst;
  }
  EXPECT_EQ(tangents, static_cast<int>(road.elements.size()) + 1);
  // Every multiple of the interval along the line is printed (within 0.01 m
  // of an element's end it is that end).
  for (double s = std::ceil(road.beginStation / interval) * interval; (road.endStation() - s) * interval > 0.01;
       s += interval) {
    // The first multiple lies in the direction of travel: from 450 at 20 it is 460, from 2450 at
    // -20 it is 2440. A station one hundredth off still counts, as rounding may tip it either way.
    const long long h = std::llround(s * 100.0);
    EXPECT_TRUE(stations.count(h) + stations.count(h - 1) + stations.count(h + 1) >= 1)
        << "station " << s << " missing\n" << lst;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRoad, ::testing::Range(1, 61));

}  // namespace

namespace {

using namespace liro::testing;

// Chord points at a chord interval set out from the traverse, then the line
// set out from the chord points.
class RandomRoadChords : public ::testing::TestWithParam<int> {};

// The result of the first stage serves to check the second: chord points found in the listing
// become the sides from which the line points must be set out.
TEST_P(RandomRoadChords, ChordPointsFromTheTraverseAndTheLineFromTheChords) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 104729u + 5u);
  const double chordIntervals[] = {25.0, 30.0, 50.0};
  const double chord = chordIntervals[GetParam() % 3];
  // Odd seeds give two curves with offsets, even ones a single curve without, so the roads with
  // chord profiles are of the plain kind.
  const Road road = randomRoad(rng, 1 + GetParam() % 2, GetParam() % 2 == 1);
  const auto traverse = traverseBeside(road, rng, 1);
  // Every fourth road has chord profiles (table 5) instead of a chord interval.
  std::string chordCards = "4 " + std::to_string(chord) + "\n";
  if (GetParam() % 4 == 0) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> profiles;
    for (double st = road.beginStation + 5.0 + 20.0 * u(rng); st < road.endStation() - 1.0 && profiles.size() < 100;
         st += 15.0 + 30.0 * u(rng)) {
      profiles.push_back(std::round(st * 100.0) / 100.0);
    }
    // The profiles take the place of the interval card. A card holds up to five stations, so 12
    // profiles make cards of 5, 5 and 2.
    chordCards.clear();
    for (std::size_t i = 0; i < profiles.size(); i += 5) {
      chordCards += "5";
      for (std::size_t k = i; k < std::min(i + 5, profiles.size()); ++k) chordCards += " " + fixed3(profiles[k]);
      chordCards += "\n";
    }
  }
  const std::string deck = roadDeck(road, traverse, 10.0, chordCards);
  const DeckResult r = runDeck(deck);
  const std::string lst = r.listingUtf8();
  ASSERT_EQ(r.stopCode, 0) << lst;

  std::vector<TraversePoint> chords;
  for (const auto& p : printedPoints(lst)) {
    double x, y;
    road.pointAt(p.station, x, y);
    EXPECT_NEAR(p.x, x, kPointTolerance) << "station " << p.station;
    EXPECT_NEAR(p.y, y, kPointTolerance) << "station " << p.station;
    if (p.kind != "K") continue;
    ASSERT_TRUE(p.setOut) << lst;
    EXPECT_TRUE(matchesSomeSide(traverse, p, x, y)) << "chord point " << p.station << "\n" << lst;
    // The exact position is kept, not the printed one, so rounding in the listing does not shift
    // the sides. Listing order matters, as neighbours here become a side.
    chords.push_back({static_cast<int>(chords.size() + 1), x, y});
  }
  ASSERT_GE(chords.size(), 3u) << lst;
  const auto linePoints = printedChordLinePoints(lst);
  ASSERT_FALSE(linePoints.empty()) << lst;
  for (const auto& q : linePoints) {
    double x, y;
    road.pointAt(q.station, x, y);
    EXPECT_NEAR(q.x, x, kPointTolerance) << "line point " << q.station;
    EXPECT_NEAR(q.y, y, kPointTolerance) << "line point " << q.station;
    bool found = false;
    for (std::size_t i = 0; i + 1 < chords.size() && !found; ++i) {
      // The chord-line form prints no distances, so r1 and r2 serve only to scale the angle
      // tolerance.
      const Polar e = setOutFrom(chords[i].x, chords[i].y, chords[i + 1].x, chords[i + 1].y, x, y);
      found = std::fabs(e.l1 - q.l1) < kPointTolerance && std::fabs(e.l2 - q.l2) < kPointTolerance &&
              std::fabs(e.s - q.s) < kPointTolerance &&
              angleGap(e.v1, q.v1) < 0.002 + 0.03 / std::max(e.r1, 1.0) * 63.66 &&
              angleGap(e.v2, q.v2) < 0.002 + 0.03 / std::max(e.r2, 1.0) * 63.66;
    }
    EXPECT_TRUE(found) << "line point " << q.station << "\n" << lst;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRoadChords, ::testing::Range(1, 31));

}  // namespace

namespace {

using namespace liro::testing;

// The blessed listing of the line-and-circle deck, every printed value
// against the geometry of the deck's own data.
TEST(TraverseDeckListing, LineAndCircleAgainstItsGeometry) {
  Road road;
  RoadElement line;
  line.length = 100.0;
  line.begin = Pose{2000.0, 1000.0, M_PI / 4};
  // Road::along starts from the element's begin, which must be set first; the arc in turn begins
  // where the line ends.
  line.end = Road::along(line, 100.0);
  RoadElement arc;
  arc.rBeg = arc.rEnd = 300.0;
  arc.length = 80.0;
  arc.begin = line.end;
  arc.end = Road::along(arc, 80.0);
  road.elements = {line, arc};
  const std::vector<TraversePoint> traverse{{101, 1010.0, 1990.0}, {102, 1080.0, 2030.0}, {103, 1140.0, 2110.0}};
  const std::string lst = liro::listing::cp865ToUtf8(readFile(std::string(LIRO_SOURCE_DIR) +
                                                               "/tests/decks/traverse/line_circle.lst"));
  const auto points = printedPoints(lst);
  // printedPoints passes over lines it cannot read, so without this count a changed layout would
  // merely leave the loop fewer points to check.
  ASSERT_EQ(points.size(), 10u) << lst;  // three tangent points, seven line points
  for (const auto& p : points) {
    double x, y;
    road.pointAt(p.station, x, y);
    EXPECT_NEAR(p.x, x, kPointTolerance) << p.station;
    EXPECT_NEAR(p.y, y, kPointTolerance) << p.station;
    if (p.kind != "T") {
      EXPECT_TRUE(matchesSomeSide(traverse, p, x, y)) << p.station;
    }
  }
}

}  // namespace
