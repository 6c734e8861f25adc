// A circle of given radius between two fixed elements, with no point of its
// own: the decks of tests/decks/curve_*.deck against roads designed here on
// their tangent polygons, random roads drawn on polygons in national-grid
// coordinates, and the choice of the forward solution at call level.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "alignment/solvers/gap_method.hpp"
#include "alignment/storage.hpp"
#include "support/independent_geometry.hpp"
#include "support/invariance.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"
#include "alignment/solvers/curve_design.hpp"
#include "alignment/solvers/method_decks.hpp"
#include "alignment/solvers/solver_rows.hpp"

namespace liro::testing {
namespace {

using curves::Curve;
using curves::Road;
using curves::Vertex;
using result::readJobs;
using result::readResult;

constexpr double kG = M_PI / 200.0;

// Runs a deck of tests/decks and checks it against the road it was made from
// (the deck must be the road's own deck), then the invariance checks.
void expectDeckDrawsRoad(const std::string& name, const Road& road) {
  const std::string deck = readDeck(name);
  const std::string lst = runDeck(deck).listingUtf8();
  EXPECT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
  curves::expectRoad(readResult(lst), curves::designRoad(road), 1000.0, 0.0015);
  invariance::expectInvariant(deck);
}

// The messages of the only job of a deck, after the control heading.
std::vector<std::string> messagesOf(const std::string& deck) {
  const auto jobs = invariance::readJobs(runDeck(deck).listingUtf8());
  EXPECT_EQ(jobs.size(), 1u);
  if (jobs.empty()) return {};
  std::vector<std::string> m = jobs[0].messages;
  if (m.size() >= 3) m.erase(m.begin(), m.begin() + 3);  // heading and identification
  return m;
}

const Road kRight{{{12322.218, 45533.93}, {12500, 45800}, {12408.222, 46075.094}}, {{350, 0, 0}}};

TEST(CurveDecks, TwoTangentsAndACircleTurningRight) {
  // The tangent points lie R tan(d/2) from the intersection point.
  const auto design = curves::designRoad(kRight);
  const double d = curves::designCurve(kRight, 0).deflection;
  EXPECT_NEAR(d, 58 * kG, 1e-5);
  const double t = 350.0 * std::tan(d / 2.0);
  EXPECT_NEAR(design[0].length, curves::distance(kRight.polygon[0], kRight.polygon[1]) - t, 1e-9);
  expectDeckDrawsRoad("curve_two_lines_right", kRight);
}

TEST(CurveDecks, TwoTangentsAndACircleTurningLeft) {
  expectDeckDrawsRoad("curve_two_lines_left", {{{1000, 2000}, {1400, 2300}, {1650, 2150}}, {{-250, 0, 0}}});
}

TEST(CurveDecks, ClothoidsOfEqualParameterEitherSideOfTheCircle) {
  expectDeckDrawsRoad("curve_clothoids_symmetric", {{{1000, 2000}, {1600, 2500}, {1900, 3200}}, {{500, 250, 250}}});
}

TEST(CurveDecks, ClothoidsOfDifferentParameters) {
  expectDeckDrawsRoad("curve_clothoids_asymmetric", {{{1000, 2000}, {1500, 2600}, {1300, 3300}}, {{400, 200, 280}}});
}

// A deck's alignment drawn forward from its first point: each element by its
// radius (0 a line) and length, checked element by element.
struct Piece {
  double radius, length;
};

void expectDrawnForward(const std::string& name, const Pose& start, const std::vector<Piece>& pieces) {
  const std::string deck = readDeck(name);
  const std::string lst = runDeck(deck).listingUtf8();
  EXPECT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
  const auto printed = readResult(lst);
  ASSERT_EQ(printed.size(), pieces.size());
  Pose at = start;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const Piece& p = pieces[i];
    const Pose end = p.radius == 0.0 ? alongLine(at, p.length) : alongArc(at, p.radius, p.length);
    EXPECT_NEAR(printed[i].length, p.length, 0.003);
    EXPECT_NEAR(printed[i].rBeg, p.radius, 0.0005);
    EXPECT_NEAR(printed[i].x0, at.x, 0.003);
    EXPECT_NEAR(printed[i].y0, at.y, 0.003);
    EXPECT_NEAR(printed[i].x1, end.x, 0.003);
    EXPECT_NEAR(printed[i].y1, end.y, 0.003);
    EXPECT_NEAR(curves::gradDiff(printed[i].dir1, toGrads(end.dir)), 0.0, 0.002);
    at = end;
  }
  invariance::expectInvariant(deck);
}

TEST(CurveDecks, CircleBetweenAFixedLineAndAFixedCircle) {
  // 300 m of the line, the circle R 250 over 150 m, then 300 m of the fixed
  // circle R 600 (given by a point 60 m before the joint and one 300 m after
  // it).
  expectDrawnForward("curve_line_and_circle", {2000.0, 1000.0, 30 * kG}, {{0, 300}, {250, 150}, {600, 300}});
}

TEST(CurveDecks, ChainsOfCirclesAndLinesOfGivenLength) {
  // After the circle R -400: a circle R -800 of 80 m, a line of 40 m and a
  // reverse circle R 300 of 60 m, then the second tangent (given by a point
  // 30 m before its joint and one 300 m after it).
  expectDrawnForward("curve_chain_of_known_lengths", {2000.0, 1000.0, 30 * kG},
                     {{0, 200}, {-400, 100}, {-800, 80}, {0, 40}, {300, 60}, {0, 300}});
}

TEST(CurveDecks, CircleAfterAGroupOfFixedElements) {
  // A line and a circle R 600 fixed by two points each (a group): the circle
  // K R 250 leaves the fixed circle 150 m along its 200 m, and the last
  // tangent is given by a point 50 m after the joint and one 300 m after it.
  expectDrawnForward("curve_after_fixed_group", {2000.0, 1000.0, 30 * kG}, {{0, 200}, {600, 150}, {250, 100}, {0, 300}});
}

TEST(CurveDecks, RadiusAgainstTheTurnIsReportedAndNothingIsComputed) {
  const std::string deck = readDeck("curve_radius_wrong_sign");
  const std::vector<std::string> expected = {
      // The arc the circle would have to run backwards: 350 m times the
      // deflection of 58 grads, as for a circle whose arc runs backwards.
      " ELEMENT    2. OVERLAPPING   -318.87",
      " INGEN FORBINDELSE MELLOM ELEMENTENE    1. -    3.",
      " BEREGNING AVBRUTT VED ELNR    1.",
  };
  EXPECT_EQ(messagesOf(deck), expected);
  EXPECT_NEAR(350.0 * 58 * kG, 318.87, 0.005);
  const auto result = runDeck(deck);
  EXPECT_TRUE(readResult(result.listingUtf8()).empty()) << "no element placed";
  const auto records = decks::readTable10(result.table10);
  ASSERT_EQ(records.size(), 3u);
  for (const auto& r : records) EXPECT_LT(r.nr, 0.0) << "stored as not computed";
  invariance::expectInvariant(deck);
}

TEST(CurveDecks, RadiusAgainstTheTurnIsRefusedAlsoWhereTheArcWouldLoop) {
  // In a turn of more than a quarter circle a circle of the wrong sign has
  // an arc running forward the long way round (a loop); it is refused as
  // well, with the arc it would have to run backwards in the turn.  Clothoids
  // longer than the turn allows leave the circle a negative arc too.
  struct Case {
    const char* what;
    Road road;
    double arc;  // |R| times the turn left to the circle, signed by the radius
  };
  const double d = std::atan2(600.0, -600.0) - std::atan2(300.0, 400.0);  // 109 grads to the right
  const Case cases[] = {
      {"a right turn of more than a quarter circle, R -200",
       {{{1000, 2000}, {1400, 2300}, {800, 2900}}, {{-200, 0, 0}}}, -200.0 * d},
      {"clothoids A 350 into R 350 in 58 grads", {kRight.polygon, {{350, 350, 350}}},
       350.0 * (58 * kG - 2 * 0.5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string deck = curves::deckOf(c.road, "F03", "SIRKEL MOT SVINGEN");
    const auto m = messagesOf(deck);
    ASSERT_EQ(m.size(), 3u);
    char line[80];
    std::snprintf(line, sizeof line, " ELEMENT%5d. OVERLAPPING%10.2f", c.road.curves[0].aIn != 0.0 ? 3 : 2, c.arc);
    EXPECT_EQ(m[0], line);
    EXPECT_EQ(m[2], " BEREGNING AVBRUTT VED ELNR    1.");
    EXPECT_TRUE(readResult(runDeck(deck).listingUtf8()).empty());
  }
}

TEST(CurveDecks, RadiusTooLargeForTheTangentsIsReportedAndTheNextCurveComputed) {
  // R 3500 in a turn of 44 grads needs tangents of 1270 m; the legs are 390
  // and 403 m.  Both tangent points would lie behind the legs' start and end
  // points: reported, the curve not computed, and the computation goes on
  // from the second leg with the curve R -300 and its clothoids.
  const Road road{{{1000, 2000}, {1300, 2250}, {1350, 2650}, {1700, 2900}}, {{3500, 0, 0}, {-300, 100, 100}}};
  const std::string deck = readDeck("curve_radius_too_large");
  const auto m = messagesOf(deck);
  const curves::CurveDesign first = curves::designCurve(road, 0);
  ASSERT_EQ(m.size(), 5u);
  char line[2][80];
  std::snprintf(line[0], sizeof line[0], " ELEMENT    1. OVERLAPPING%10.2f",
                curves::distance(road.polygon[0], road.polygon[1]) - first.t1);
  std::snprintf(line[1], sizeof line[1], " ELEMENT    3. OVERLAPPING%10.2f",
                curves::distance(road.polygon[1], road.polygon[2]) - first.t2);
  EXPECT_EQ(m[0], line[0]);
  EXPECT_EQ(m[1], line[1]);
  EXPECT_EQ(m[2], " INGEN FORBINDELSE MELLOM ELEMENTENE    1. -    3.");
  EXPECT_EQ(m[3], " BEREGNING AVBRUTT VED ELNR    1.");
  EXPECT_EQ(m[4], " BEREGNING FORTSATT FRA ELEMENT NR.     3.");
  const auto printed = readResult(runDeck(deck).listingUtf8());
  ASSERT_EQ(printed.size(), 5u) << "elements 1 and 2 not placed";
  // The second curve as designed on its own polygon (its first tangent
  // starting at the second leg's start point).
  const Road second{{road.polygon.begin() + 1, road.polygon.end()}, {road.curves[1]}};
  const auto design = curves::designRoad(second);
  ASSERT_EQ(design.size(), 5u);
  for (std::size_t i = 0; i < design.size(); ++i) {
    SCOPED_TRACE(i + 3);
    const auto& p = printed[i];
    EXPECT_EQ(p.nr, static_cast<int>(i + 3));
    EXPECT_NEAR(p.length, design[i].length, 0.0015);
    EXPECT_NEAR(p.x1, design[i].end.x, 0.0015);
    EXPECT_NEAR(p.y1, design[i].end.y, 0.0015);
  }
  invariance::expectInvariant(deck);
}

// ---------------------------------------------------------------------------
// Random roads: polygons in national-grid coordinates (northings about
// 6.6 to 7.4 million, eastings 0.1 to 0.9 million), one to six curves of
// radius 150 to 3000 m, some with entry and exit clothoids of parameters
// from a third of the radius to the radius, one side only, or none; every
// given number rounded to millimetres.  The tangent points of each curve
// must leave at least 20 m of straight between curves and the circle at
// least 10 m of arc.

double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

// The curve at one vertex: deflection, radius with its sign, clothoids; drawn
// again until its circle keeps 10 m of arc.
struct DrawnCurve {
  double turn = 0.0;
  Curve curve;
};

DrawnCurve randomCurve(std::mt19937& rng) {
  std::uniform_real_distribution<double> uni(0.0, 1.0);
  for (;;) {
    DrawnCurve c;
    c.turn = (uni(rng) < 0.5 ? -1.0 : 1.0) * (8.0 + uni(rng) * 140.0) * kG;
    const double r = std::round(150.0 + uni(rng) * 2850.0);
    c.curve.radius = c.turn > 0.0 ? r : -r;
    const double kind = uni(rng);
    const double a1 = rounded(r * (0.33 + uni(rng) * 0.67)), a2 = rounded(r * (0.33 + uni(rng) * 0.67));
    if (kind < 0.4) {
      c.curve.aIn = c.curve.aOut = a1;
    } else if (kind < 0.6) {
      c.curve.aIn = a1;
      c.curve.aOut = a2;
    } else if (kind < 0.7) {
      c.curve.aIn = a1;
    } else if (kind < 0.8) {
      c.curve.aOut = a2;
    }
    // Its tangent lengths on a polygon of this deflection.
    Road probe{{{0.0, 0.0}, {1000.0, 0.0}, {1000.0 + 1000.0 * std::cos(c.turn), 1000.0 * std::sin(c.turn)}},
               {c.curve}};
    if (curves::designCurve(probe, 0).arc >= 10.0) return c;
  }
}

// Each leg holds the tangents of the curves at its ends, 20 m of straight
// between them and up to 800 m more.
Road randomRoad(std::mt19937& rng) {
  std::uniform_real_distribution<double> uni(0.0, 1.0);
  const int count = 1 + static_cast<int>(uni(rng) * 6.0);
  std::vector<DrawnCurve> drawn;
  std::vector<curves::CurveDesign> tangents;
  for (int i = 0; i < count; ++i) {
    drawn.push_back(randomCurve(rng));
    const double t = drawn.back().turn;
    Road probe{{{0.0, 0.0}, {1000.0, 0.0}, {1000.0 + 1000.0 * std::cos(t), 1000.0 * std::sin(t)}},
               {drawn.back().curve}};
    tangents.push_back(curves::designCurve(probe, 0));
  }
  Road road;
  Vertex v{rounded(6.6e6 + uni(rng) * 8e5), rounded(1e5 + uni(rng) * 8e5)};
  double dir = uni(rng) * 2.0 * M_PI;
  road.polygon.push_back(v);
  for (int i = 0; i <= count; ++i) {
    const double used = (i > 0 ? tangents[i - 1].t2 : 0.0) + (i < count ? tangents[i].t1 : 0.0);
    const double leg = used + 20.0 + uni(rng) * 800.0;
    v = {rounded(v.x + leg * std::cos(dir)), rounded(v.y + leg * std::sin(dir))};
    road.polygon.push_back(v);
    if (i == count) break;
    dir += drawn[i].turn;
    road.curves.push_back(drawn[i].curve);
  }
  return road;
}

TEST(CurveRoads, RandomRoadsOnTangentPolygonsAreDrawnAsDesigned) {
  std::mt19937 rng(20270102);
  for (int n = 0; n < 300; ++n) {
    const Road road = randomRoad(rng);
    const std::string deck = curves::deckOf(road, std::to_string(n + 1), "TILFELDIG VEG " + std::to_string(n + 1));
    SCOPED_TRACE(deck);
    const std::string lst = runDeck(deck).listingUtf8();
    ASSERT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
    curves::expectRoad(readResult(lst), curves::designRoad(road), 1000.0, 0.0015);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(CurveRoads, SomeRandomRoadsPassTheInvarianceChecks) {
  std::mt19937 rng(7);
  for (int n = 0; n < 10; ++n) {
    const Road road = randomRoad(rng);
    invariance::expectInvariant(curves::deckOf(road, "INV", "TILFELDIG VEG"));
  }
}

// ---------------------------------------------------------------------------
// At call level: a line, the circle K of radius 250, and a fixed circle of
// radius 600.  K's centre lies on the line's offset at 250 and 350 from the
// fixed circle's centre: two solutions.  Without a point of its own K takes
// the one that runs forward through the turn, whatever its start columns
// hold (the gap method by a point takes the solution nearest that point).

TEST(MET1Forward, TakesTheForwardSolutionWhateverKsStartColumnsHold) {
  const Pose p0{2000.0, 1000.0, 30 * kG};
  const Pose j1 = alongLine(p0, 300.0), j2 = alongArc(j1, 250.0, 150.0);
  const Pose c0 = alongArc(j2, 600.0, -60.0);
  double zy = 0.0, zx = 0.0, cy = 0.0, cx = 0.0;
  centreAt(j1, 250.0, zy, zx);
  centreAt(c0, 600.0, cy, cx);
  // The other solution: K's centre mirrored about the foot of the fixed
  // circle's centre on the offset line.
  const double along = (cy - zy) * std::sin(p0.dir) + (cx - zx) * std::cos(p0.dir);
  const double oy = zy + 2.0 * along * std::sin(p0.dir), ox = zx + 2.0 * along * std::cos(p0.dir);
  struct Case {
    const char* what;
    double y, x;
  };
  const Case cases[] = {{"no point", 0.0, 0.0},
                        {"a point on the other solution", oy + 250.0, ox},
                        {"a point on the forward solution", zy - 250.0, zx}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun tr;
    alignment::Storage& s = tr.run.alignment;
    s.n = 3;
    putFixedLine(s, 1, p0.y, p0.x, p0.dir, 500.0);
    putOpen(s, 2, 250.0);
    s.R(2, 5) = c.y;
    s.R(2, 6) = c.x;
    putFixedCircle(s, 3, c0.y, c0.x, c0.dir, 600.0, 360.0);
    alignment::solvers::gapMethod(tr.run, 1, 3, 2, alignment::solvers::GapChoice::Forward);
    ASSERT_EQ(s.status, 0) << tr.listingUtf8();
    EXPECT_NEAR(s.R(1, 21), 300.0, 1e-6);
    EXPECT_NEAR(s.R(2, 21), 150.0, 1e-6);
    EXPECT_NEAR(s.R(2, 15), zy, 1e-6);
    EXPECT_NEAR(s.R(2, 16), zx, 1e-6);
    EXPECT_NEAR(s.R(3, 21), 300.0, 1e-6);
    EXPECT_EQ(tr.listingUtf8().find("KONTROLL"), std::string::npos) << tr.listingUtf8();
  }
}

}  // namespace
}  // namespace liro::testing
