// End-to-end decks of the gap method: each alignment is designed here with
// the independent line and arc formulas, the deck's given points are that
// design rounded to millimetres, and every printed main point is checked
// against the design; then the three invariance checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/invariance.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace liro::testing {
namespace {

using Printed = result::Element;
using result::readResult;

// The designed element: start pose, radius (0 line), length; a clothoid
// runs from curvature k0 to k1.
struct Designed {
  Pose start;
  double radius, length;
  bool clothoid = false;
  double k0 = 0.0, k1 = 0.0;
  Pose end() const {
    if (clothoid) return alongClothoid(start, k0, k1, length);
    return radius == 0.0 ? alongLine(start, length) : alongArc(start, radius, length);
  }
};

double gradDiff(double a, double b) {
  double d = std::fmod(a - b, 400.0);
  if (d > 200.0) d -= 400.0;
  if (d < -200.0) d += 400.0;
  return d;
}

void expectAsDesigned(const std::vector<Printed>& printed, const std::vector<Designed>& design, double prNr) {
  ASSERT_EQ(printed.size(), design.size());
  double station = prNr;
  for (std::size_t i = 0; i < design.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i + 1));
    const Printed& p = printed[i];
    const Designed& d = design[i];
    const Pose e = d.end();
    EXPECT_EQ(p.nr, static_cast<int>(i + 1));
    EXPECT_NEAR(p.station, station, 0.003);
    EXPECT_NEAR(p.length, d.length, 0.003);
    EXPECT_NEAR(p.x0, d.start.x, 0.003);
    EXPECT_NEAR(p.y0, d.start.y, 0.003);
    EXPECT_NEAR(gradDiff(p.dir0, toGrads(d.start.dir)), 0.0, 0.002);
    EXPECT_NEAR(p.x1, e.x, 0.003);
    EXPECT_NEAR(p.y1, e.y, 0.003);
    EXPECT_NEAR(gradDiff(p.dir1, toGrads(e.dir)), 0.0, 0.002);
    if (d.clothoid) {
      ASSERT_TRUE(p.hasV);
      const Pose a{p.y0, p.x0, toRadians(p.dir0)}, b{p.y1, p.x1, toRadians(p.dir1)};
      EXPECT_NEAR((p.vy - a.y) * std::cos(a.dir) - (p.vx - a.x) * std::sin(a.dir), 0.0, 0.003);
      EXPECT_NEAR((p.vy - b.y) * std::cos(b.dir) - (p.vx - b.x) * std::sin(b.dir), 0.0, 0.003);
    } else if (d.radius != 0.0) {
      EXPECT_NEAR(p.rBeg, d.radius, 0.0005);
      ASSERT_TRUE(p.hasCentre);
      // The centre: the given radius from both ends, on the side the radius says.
      EXPECT_NEAR(std::hypot(p.cx - p.x0, p.cy - p.y0), std::fabs(d.radius), 0.003);
      EXPECT_NEAR(std::hypot(p.cx - p.x1, p.cy - p.y1), std::fabs(d.radius), 0.003);
      const double side = (p.cy - p.y0) * std::cos(toRadians(p.dir0)) - (p.cx - p.x0) * std::sin(toRadians(p.dir0));
      EXPECT_GT(side * d.radius, 0.0);
      // The tangent intersection point lies on both end tangents.
      ASSERT_TRUE(p.hasV);
      const Pose a{p.y0, p.x0, toRadians(p.dir0)}, b{p.y1, p.x1, toRadians(p.dir1)};
      EXPECT_NEAR((p.vy - a.y) * std::cos(a.dir) - (p.vx - a.x) * std::sin(a.dir), 0.0, 0.003);
      EXPECT_NEAR((p.vy - b.y) * std::cos(b.dir) - (p.vx - b.x) * std::sin(b.dir), 0.0, 0.003);
    }
    if (i + 1 < design.size()) {
      // Joints meet and the direction runs on.
      EXPECT_NEAR(p.x1, printed[i + 1].x0, 0.0015);
      EXPECT_NEAR(p.y1, printed[i + 1].y0, 0.0015);
      EXPECT_NEAR(gradDiff(p.dir1, printed[i + 1].dir0), 0.0, 0.0015);
    }
    station += d.length;
  }
}

// Distance of a point (x, y) from the printed circle or line of element p.
double offElement(const Printed& p, double x, double y) {
  if (p.hasCentre) return std::hypot(x - p.cx, y - p.cy) - std::fabs(p.rBeg);
  const double t = toRadians(p.dir0);
  return (y - p.y0) * std::cos(t) - (x - p.x0) * std::sin(t);
}

const double kG = M_PI / 200.0;

// Each deck closes its gap without a message, every printed element is the
// designed one, K passes through its given point, and the listing does not
// depend on the position, the direction or the number of jobs.
TEST(GapDecks, ClosedGapsMatchTheirDesign) {
  struct Case {
    const char* deck;
    std::function<std::vector<Designed>()> design;
    std::size_t k;      // index of K among the printed elements
    double px, py;      // K's given point
    const char* what;
  };
  const Case cases[] = {
      {"gap_two_lines_circle",
       [] {
         const double t1 = 40 * kG, t2 = 110 * kG, r = 300.0;
         const Pose s1{2000.0, 1000.0, t1};
         const double tangent = r * std::tan((t2 - t1) / 2.0);
         const Pose a = alongLine(s1, 600.0 - tangent);
         const Pose b = alongArc(a, r, r * (t2 - t1));
         return std::vector<Designed>{{s1, 0.0, 600.0 - tangent}, {a, r, r * (t2 - t1)}, {b, 0.0, 600.0 - tangent}};
       },
       1, 1437.509, 2372.513, "two fixed lines joined by a circle through its point"},
      {"gap_line_circle_by_line",
       [] {
         const Pose s1{2000.0, 1000.0, 0.0};
         const Pose j1 = alongLine(s1, 250.0);
         const Pose c2 = alongArc(j1, 200.0, 120.0);
         const Pose k = alongLine(c2, 300.0);
         return std::vector<Designed>{{s1, 0.0, 250.0}, {j1, 200.0, 120.0}, {c2, 0.0, 300.0}, {k, -400.0, 250.0}};
       },
       2, 1486.729, 2119.629, "a line and a circle joined by a line after an arc of known length"},
      {"gap_two_circles_tangent",
       [] {
         const Pose s1{2000.0, 1000.0, 20 * kG};
         const Pose f1 = alongArc(s1, 300.0, -60.0);
         const Pose kStart = alongArc(s1, 300.0, 100.0);
         const Pose kEnd = alongLine(kStart, 400.0);
         return std::vector<Designed>{{f1, 300.0, 160.0}, {kStart, 0.0, 400.0}, {kEnd, -250.0, 200.0}};
       },
       1, 1247.771, 2166.675, "two fixed circles joined by a common tangent"},
      {"gap_two_circles_by_circle",
       [] {
         const Pose s1{2000.0, 1000.0, 20 * kG};
         const Pose f1 = alongArc(s1, 300.0, -60.0);
         const Pose j1 = alongArc(s1, 300.0, 100.0);
         const Pose j2 = alongArc(j1, -200.0, 150.0);
         return std::vector<Designed>{{f1, 300.0, 160.0}, {j1, -200.0, 150.0}, {j2, 250.0, 200.0}};
       },
       1, 1155.063, 2079.138, "two fixed circles joined by a reverse circle"},
      // Line, clothoid A = 200 into R = 400, circle K, clothoid A = 150 out of
      // it, line: the clothoids are chains on both sides of K.
      {"gap_clothoids_circle",
       [] {
         const Pose s1{2000.0, 1000.0, 40 * kG};
         const Pose p1 = alongLine(s1, 300.0);
         const Pose p2 = alongClothoid(p1, 0.0, 1.0 / 400.0, 100.0);
         const Pose p3 = alongArc(p2, 400.0, 200.0);
         const Pose p4 = alongClothoid(p3, 1.0 / 400.0, 0.0, 56.25);
         return std::vector<Designed>{{s1, 0.0, 300.0},
                                      {p1, 0.0, 100.0, true, 0.0, 1.0 / 400.0},
                                      {p2, 400.0, 200.0},
                                      {p3, 0.0, 56.25, true, 1.0 / 400.0, 0.0},
                                      {p4, 0.0, 400.0}};
       },
       2, 1384.713, 2315.156, "two fixed lines joined by clothoids of known parameter and a circle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string deck = readDeck(c.deck);
    const std::string lst = runDeck(deck).listingUtf8();
    EXPECT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
    const std::vector<Designed> design = c.design();
    const auto printed = readResult(lst);
    expectAsDesigned(printed, design, 1000.0);
    ASSERT_EQ(printed.size(), design.size());
    EXPECT_NEAR(offElement(printed[c.k], c.px, c.py), 0.0, 0.003) << "the given point is on K";
    invariance::expectInvariant(deck);
  }
}

TEST(GapDecks, GivenPointOnTheBackwardSolutionRetriesWithTheOtherOne) {
  // The given point lies on the circle of radius 150 about the centre that
  // makes the arc run backwards: reported, and the other solution is
  // computed from the table as it was.
  const std::string deck = readDeck("gap_retry_other_solution");
  const std::string lst = runDeck(deck).listingUtf8();
  EXPECT_NE(lst.find(" ELEMENT    2. OVERLAPPING   -150.00"), std::string::npos) << lst;
  EXPECT_NE(lst.find(" EL    1. -    3. FEIL- OG KONTROLLUTSKR. GJ. IKKE EL BARE DELVIS"), std::string::npos) << lst;
  const Pose s1{2000.0, 1000.0, 0.0};
  const Pose j1 = alongLine(s1, 300.0);
  const Pose j2 = alongArc(j1, 150.0, 150.0);
  const std::vector<Designed> design = {{s1, 0.0, 300.0}, {j1, 150.0, 150.0}, {j2, 400.0, 300.0}};
  expectAsDesigned(readResult(lst), design, 1000.0);
  invariance::expectInvariant(deck);
}

TEST(GapDecks, StraightLineBetweenTwoLinesStopsTheComputation) {
  const std::string deck = readDeck("gap_line_between_lines");
  const auto jobs = invariance::readJobs(runDeck(deck).listingUtf8());
  ASSERT_EQ(jobs.size(), 1u);
  const std::vector<std::string> messages = {
      " KONTROLL- OG FEILUTSKRIFTER LIRO-2101",
      " PROSJ.NR.      BER.NR.      KOSTN.STED      BEST.DATO      BER.DATO",
      " B5             KOST         2212            2026           22/12-2026",
      " EL    2. MELLOM RETTLINJER MÅ IKKE RETTLINJE VÆRE MELLOMELEMENT",
      " INGEN FORBINDELSE MELLOM ELEMENTENE    1. -    3.",
      " BEREGNING AVBRUTT VED ELNR    1.",
  };
  EXPECT_EQ(jobs[0].messages, messages);
  EXPECT_TRUE(readResult(runDeck(deck).listingUtf8()).empty()) << "no element computed";
  invariance::expectInvariant(deck);
}

TEST(GapDecks, ConnectionOnTheSecondElementOfAGroupKeepsElementOne) {
  // Elements 1 and 2 are both fixed by two points; the circle joins element
  // 2.  Element 1 is the engineer's and stays: listed, stored and stationed
  // from 1000 like any fixed element.
  const std::string deck = readDeck("gap_group_before_gap");
  const auto run = runDeck(deck);
  const auto printed = readResult(run.listingUtf8());
  ASSERT_EQ(printed.size(), 4u);
  const double t1 = 40 * kG, t2 = 110 * kG, r = 300.0;
  EXPECT_EQ(printed[0].nr, 1);
  EXPECT_NEAR(printed[0].station, 1000.0, 0.0005);
  EXPECT_NEAR(printed[0].length, 200.0, 0.003);
  EXPECT_NEAR(printed[0].x0, 1000.0, 0.0005);
  EXPECT_NEAR(printed[0].y0, 2000.0, 0.0005);
  const Pose p1 = alongLine({2000.0, 1000.0, t1}, 200.0);
  EXPECT_NEAR(printed[0].x1, p1.x, 0.003);
  EXPECT_NEAR(printed[0].y1, p1.y, 0.003);
  EXPECT_EQ(printed[1].nr, 2);
  EXPECT_NEAR(printed[1].station, 1200.0, 0.003);
  EXPECT_NEAR(printed[1].x0, p1.x, 0.003);
  EXPECT_NEAR(printed[1].y0, p1.y, 0.003);
  const double tangent = r * std::tan((t2 - t1) / 2.0);
  const Pose a = alongLine(p1, 400.0 - tangent);
  EXPECT_NEAR(printed[1].length, 400.0 - tangent, 0.003);
  EXPECT_NEAR(printed[2].x0, a.x, 0.003);
  EXPECT_NEAR(printed[2].y0, a.y, 0.003);
  EXPECT_NE(run.table10.find("10      1.000   1000.000"), std::string::npos);
  invariance::expectInvariant(deck);
}

TEST(GapDecks, ConnectionOnTheLastButOneElementKeepsTheLastElement) {
  // The mirror case: elements 3 and 4 are fixed by two points each and the
  // circle joins element 3, the last but one; element 4 stays, 500 m from
  // the end of element 3.
  const std::string deck = readDeck("gap_group_after_gap");
  const auto run = runDeck(deck);
  const auto printed = readResult(run.listingUtf8());
  ASSERT_EQ(printed.size(), 4u);
  EXPECT_EQ(printed[2].nr, 3);
  EXPECT_EQ(printed[3].nr, 4);
  EXPECT_NEAR(printed[3].length, 500.0, 0.003);
  EXPECT_NEAR(printed[3].x0, printed[2].x1, 0.0005);
  EXPECT_NEAR(printed[3].y0, printed[2].y1, 0.0005);
  EXPECT_NEAR(printed[3].x1, 1313.333, 0.0005);
  EXPECT_NEAR(printed[3].y1, 3439.128, 0.0005);
  EXPECT_NEAR(printed[3].station, printed[2].station + printed[2].length, 0.0015);
  EXPECT_NE(run.table10.find("10      4.000"), std::string::npos);
  invariance::expectInvariant(deck);
}

}  // namespace
}  // namespace liro::testing
