// Call-level tests of program 2104's routines: the distance from a line
// (STAK2), the clothoid series (KLOKO2), the reversal of a clothoid by the
// set-up, and the message routine's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "intersection/element_setup.hpp"
#include "intersection/messages.hpp"
#include "intersection/storage.hpp"
#include "listing/cp865.hpp"
#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"

namespace {

using namespace liro::intersection;

TEST(IntersectionRoutines, DistanceFromLineSignAndEndIndicator) {
  liro::testing::JobTestRun t;
  Storage s;
  struct Case {
    double px, py, x1, y1, x2, y2, distance, indicator;
  };
  const Case cases[] = {
      {5, 3, 0, 0, 10, 0, 3, 1},      // right of a line along X, foot midway
      {5, -3, 0, 0, 10, 0, -3, 1},    // left
      {2, 3, 0, 0, 10, 0, 3, -1},     // foot nearer to the first point
      {12, -4, 0, 0, 10, 0, -4, 1},   // beyond the second point
      {3, 4, 0, 0, 0, 0, 5, 1},       // two equal points: the distance to them
      {0, 0, 0, 0, 10, 0, -0.0, -1},  // on the line, at the first point: negative side
  };
  for (const auto& c : cases) {
    const LineDistance d = distanceFromLine(t.run, s, c.px, c.py, c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(d.distance, c.distance, 1e-12) << c.px << " " << c.py;
    EXPECT_EQ(d.indicator, c.indicator) << c.px << " " << c.py;
  }
  // The same along Y (the other branch of the foot) and turned lines.
  LineDistance d = distanceFromLine(t.run, s, 3, 5, 0, 0, 0, 10);
  EXPECT_NEAR(d.distance, -3.0, 1e-12);  // X north, Y east: along +Y, +X lies to the left
  d = distanceFromLine(t.run, s, 10, 0, 0, 0, 10, 10);
  EXPECT_NEAR(d.distance, -std::sqrt(50.0), 1e-12);
}

TEST(IntersectionRoutines, ClothoidSeriesAgainstFresnelIntegrals) {
  liro::testing::JobTestRun t;
  Storage s;
  const auto zero = clothoidPoint(t.run, s, 0.0, 150.0);
  EXPECT_EQ(zero.x, 0.0);
  EXPECT_EQ(zero.y, 0.0);
  EXPECT_EQ(zero.tau, 0.0);
  // At tau = 0.5 rad the seven terms agree with the integrals to far below a millimetre.
  const double a = 150.0, ell = 150.0;
  const auto p = clothoidPoint(t.run, s, ell, a);
  const double x = liro::testing::integrate([&](double u) { return std::cos(u * u / (2 * a * a)); }, 0.0, ell);
  const double y = liro::testing::integrate([&](double u) { return std::sin(u * u / (2 * a * a)); }, 0.0, ell);
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.tau, 0.5 * kGradsPerRadian, 1e-12);
}

TEST(IntersectionRoutines, AClothoidRunningTowardsItsOriginIsReversed) {
  // Element 4 runs from R = 300 to a straight end: its slot runs the other way,
  // with stations, radii (negated), end points and offsets (negated) exchanged.
  liro::testing::JobTestRun t;
  Storage s;
  auto& store = t.run.table10;
  const double row[10] = {4, 275, 300, 0, 150, 167.626, 212.518, 185.712, 285.251, 350};
  for (int v = 1; v <= 10; ++v) store.V(1, v) = row[v - 1];
  s.elementRows = 1;
  s.intersections = 1;
  const double record[9] = {7, 4, 1.5, 2.5, 4, 0, 0, 180, 250};
  for (int v = 1; v <= 9; ++v) s.I(1, v) = record[v - 1];
  int status = 0;
  setUpIntersection(t.run, s, status, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s.E(1, slot::kReversed), -1.0);
  EXPECT_EQ(s.E(1, slot::kBeginStation), 350.0);
  EXPECT_EQ(s.E(1, slot::kEndStation), 275.0);
  EXPECT_EQ(s.E(1, slot::kRBegin), -0.0);
  EXPECT_EQ(s.E(1, slot::kREnd), -300.0);
  EXPECT_EQ(s.E(1, slot::kXBegin), 185.712);
  EXPECT_EQ(s.E(1, slot::kYEnd), 212.518);
  EXPECT_EQ(s.I(1, rec::kBaseOffsetBegin), -2.5);
  EXPECT_EQ(s.I(1, rec::kBaseOffsetEnd), -1.5);
  // The origin length at the slot's begin is 0 (the straight end), its
  // gradient over the 75 m of station.
  EXPECT_EQ(s.E(1, slot::kOriginLengthAtBegin), 0.0);
  EXPECT_NEAR(s.E(1, slot::kClothoidGradient), 1.0 / 75.0, 1e-12);
  // The element lines show the card's offsets and the row as it stands.
  const std::string text = t.listingUtf8();
  EXPECT_NE(text.find("   7    4    275.000     300.00  150.000     167.626     212.518    1.50"), std::string::npos)
      << text;
  EXPECT_NE(text.find("                           0.00              185.712     285.251    2.50"), std::string::npos)
      << text;
}

TEST(IntersectionRoutines, MessageRoutineEdges) {
  liro::testing::JobTestRun t;
  Storage s;
  printMessage(t.run, s, 12);
  EXPECT_EQ(t.lst.str(), "");
  printMessage(t.run, s, 15);  // outside 1..14: the result-page heading
  EXPECT_EQ(s.pageNumber, 1);
  EXPECT_NE(t.listingUtf8().find("S K J Æ R I N G"), std::string::npos);
  printMessage(t.run, s, 0);
  EXPECT_EQ(s.pageNumber, 2);
}

}  // namespace
