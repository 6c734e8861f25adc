// Trial-radius sequences of the approximate-radius iterations.
#include "alignment/solvers/approximate_radius.hpp"

#include <gtest/gtest.h>

#include "alignment/solvers/method_decks.hpp"
#include "alignment/solvers/one_sided.hpp"
#include "alignment/solvers/solver_rows.hpp"
#include "support/invariance.hpp"
#include "support/result_reader.hpp"
#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace liro::alignment::solvers {
namespace {

// The outcome of one trial at a radius: the value the method reaches, or
// nothing when it finds no solution there.
using Trial = std::function<std::optional<double>(double)>;

struct Series {
  std::vector<double> radii;  // in the order tried
  TrialStep::Kind end = TrialStep::kTry;
};

// Drives the gap-method sequence as approximateRadiusGapMethod does.  The arc length passed along
// is small (central angle below pi) unless the trial says otherwise.
Series runGap(double r0, double target, bool pointMode, const Trial& trial, double arc = 50.0) {
  GapRadiusSeries series(r0, target, pointMode);
  Series out;
  double r = r0;
  for (int guard = 0; guard < 500; ++guard) {
    if (!series.startTrial()) {
      out.end = TrialStep::kFailed;
      return out;
    }
    out.radii.push_back(r);
    const auto v = trial(r);
    const TrialStep step = v ? series.succeeded(r, *v, arc) : series.failed(r);
    if (step.kind != TrialStep::kTry) {
      out.end = step.kind;
      return out;
    }
    r = step.radius;
  }
  ADD_FAILURE() << "series without end";
  return out;
}

Series runOneSided(double r0, double target, int d, const Trial& trial) {
  OneSidedRadiusSeries series(r0, target, d);
  Series out;
  double r = r0;
  for (int guard = 0; guard < 500; ++guard) {
    out.radii.push_back(r);
    const auto v = trial(r);
    const TrialStep step = v ? series.succeeded(r, *v) : series.failed(r);
    if (step.kind != TrialStep::kTry) {
      out.end = step.kind;
      return out;
    }
    r = step.radius;
  }
  ADD_FAILURE() << "series without end";
  return out;
}

std::vector<double> scaled(double r0, std::initializer_list<double> factors) {
  std::vector<double> v;
  for (double f : factors) v.push_back(r0 * f);
  return v;
}

void expectRadii(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "trial " << i + 1;
}

TEST(GapRadiusSeries, NoSolutionAtAnyRadiusTriesSevenRadiiThenFails) {
  for (double r0 : {200.0, -150.0, 1000.0}) {
    const Series s = runGap(r0, 0.0, true, [](double) { return std::nullopt; });
    EXPECT_EQ(s.end, TrialStep::kFailed);
    expectRadii(s.radii, scaled(r0, {1.0, 0.9, 1.1, 0.8, 1.2, 0.7, 1.3}));
  }
}

TEST(GapRadiusSeries, ExactFirstRadiusIsNotAcceptedUntilTheSecantReturnsToIt) {
  // The point lies on the circle of radius 250; the distance grows linearly away from it.
  const Series s = runGap(250.0, 0.0, true, [](double r) { return std::optional<double>(0.3 * (250.0 - r)); });
  EXPECT_EQ(s.end, TrialStep::kConverged);
  ASSERT_EQ(s.radii.size(), 3u);
  EXPECT_DOUBLE_EQ(s.radii[0], 250.0);
  EXPECT_DOUBLE_EQ(s.radii[1], 250.0 - 250.0 / 20.0);  // value 0 is not below the target 0
  EXPECT_NEAR(s.radii[2], 250.0, 1e-9);
}

TEST(GapRadiusSeries, ConvergesInPointAndLengthMode) {
  struct Case {
    const char* what;
    double r0, target;
    bool pointMode;
    Trial trial;
    double expected;
  };
  const Case cases[] = {
      {"point, outside", 300.0, 0.0, true, [](double r) { return std::optional<double>(0.8 * (270.0 - r)); }, 270.0},
      {"point, left turn", -300.0, 0.0, true,
       [](double r) { return std::optional<double>(0.5 * (std::fabs(r) - 330.0)); }, -330.0},
      {"point, curved response", 200.0, 0.0, true,
       [](double r) { return std::optional<double>(std::sqrt(r) - std::sqrt(215.0)); }, 215.0},
      {"arc length", 200.0, 120.0, false, [](double r) { return std::optional<double>(0.5 * r); }, 240.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Series s = runGap(c.r0, c.target, c.pointMode, c.trial);
    EXPECT_EQ(s.end, TrialStep::kConverged);
    EXPECT_NEAR(s.radii.back(), c.expected, 0.01);
    EXPECT_LE(s.radii.size(), 10u);
  }
}

TEST(GapRadiusSeries, LongArcInPointModeStepsTheOtherWay) {
  GapRadiusSeries series(100.0, 0.0, true);
  ASSERT_TRUE(series.startTrial());
  // Central angle 4 rad: a positive distance makes the radius grow.
  const TrialStep step = series.succeeded(100.0, 2.0, 400.0);
  ASSERT_EQ(step.kind, TrialStep::kTry);
  EXPECT_DOUBLE_EQ(step.radius, 105.0);
}

// After a restart the series goes on with its secant steps and its tests:
// a series that needs a restart converges within its trials.
TEST(GapRadiusSeries, SeriesAfterARestartConverges) {
  // No solution below a radius of 190; the point lies on the circle of radius 205.
  const Trial trial = [](double r) -> std::optional<double> {
    if (r < 190.0) return std::nullopt;
    return 0.4 * (205.0 - r);
  };
  const Series s = runGap(180.0, 0.0, true, trial);
  EXPECT_EQ(s.end, TrialStep::kConverged);
  EXPECT_NEAR(s.radii.back(), 205.0, 0.01);
  ASSERT_GE(s.radii.size(), 3u);
  EXPECT_NEAR(s.radii[1], 162.0, 1e-9);
  EXPECT_NEAR(s.radii[2], 198.0, 1e-9);
  EXPECT_LE(s.radii.size(), 8u);
}

TEST(GapRadiusSeries, FailureAfterAGoodTrialGoesHalfwayBack) {
  // Good below 210, nothing above.
  const Trial trial = [](double r) -> std::optional<double> {
    if (r > 210.0) return std::nullopt;
    return 0.2 * (r - 230.0);  // the target radius 230 cannot be reached
  };
  GapRadiusSeries series(200.0, 0.0, true);
  ASSERT_TRUE(series.startTrial());
  TrialStep step = series.succeeded(200.0, *trial(200.0), 50.0);
  ASSERT_EQ(step.kind, TrialStep::kTry);
  EXPECT_DOUBLE_EQ(step.radius, 210.0);  // value below 0: radius up by a twentieth
  ASSERT_TRUE(series.startTrial());
  step = series.succeeded(210.0, *trial(210.0), 50.0);
  ASSERT_EQ(step.kind, TrialStep::kTry);
  EXPECT_NEAR(step.radius, 230.0, 1e-9);
  ASSERT_TRUE(series.startTrial());
  step = series.failed(230.0);
  ASSERT_EQ(step.kind, TrialStep::kTry);
  EXPECT_NEAR(step.radius, 220.0, 1e-9);  // halfway back to 210
}

TEST(GapRadiusSeries, HopelessSeriesEndAsFailures) {
  struct Case {
    const char* what;
    Trial trial;
  };
  const Case cases[] = {
      // Equal values end the secant without a division by zero.
      {"value does not change with the radius", [](double) { return std::optional<double>(3.0); }},
      {"target out of reach", [](double r) { return std::optional<double>((r - 200.0) * (r - 200.0) / 100.0 + 1.0); }},
      {"solutions only at the first radius",
       [](double r) -> std::optional<double> {
         if (r != 200.0) return std::nullopt;
         return 1.0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Series s = runGap(200.0, 0.0, true, c.trial);
    EXPECT_EQ(s.end, TrialStep::kFailed);
    EXPECT_LE(s.radii.size(), 100u);
  }
}

TEST(OneSidedRadiusSeries, NoSolutionAtAnyRadiusTriesSixRadiiThenFails) {
  for (double r0 : {200.0, -80.0}) {
    const Series s = runOneSided(r0, 50.0, 1, [](double) { return std::nullopt; });
    EXPECT_EQ(s.end, TrialStep::kFailed);
    expectRadii(s.radii, scaled(r0, {1.0, 1.1, 0.9, 1.2, 0.8, 1.3}));
  }
}

TEST(OneSidedRadiusSeries, FirstTrialWithinToleranceConvergesAtOnce) {
  const Series s = runOneSided(300.0, 40.0, 1, [](double) { return std::optional<double>(40.0004); });
  EXPECT_EQ(s.end, TrialStep::kConverged);
  EXPECT_EQ(s.radii.size(), 1u);
}

TEST(OneSidedRadiusSeries, ConvergesForwardAndBackward) {
  struct Case {
    int d;
    Trial trial;
    double firstStep;  // the radius of the second trial
    double expected;
  };
  const Case cases[] = {
      // Too short at r0: forward the first step shrinks the radius by a twentieth...
      {1, [](double r) { return std::optional<double>(0.25 * r); }, 285.0, 320.0},
      // ...backward it grows it; the secant finds the radius either way.
      {-1, [](double r) { return std::optional<double>(0.25 * r); }, 315.0, 320.0},
      {1, [](double r) { return std::optional<double>(200.0 - 0.3 * r); }, 315.0, 400.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    const Series s = runOneSided(300.0, 80.0, c.d, c.trial);
    EXPECT_EQ(s.end, TrialStep::kConverged);
    ASSERT_GE(s.radii.size(), 2u);
    EXPECT_DOUBLE_EQ(s.radii[1], c.firstStep);
    EXPECT_NEAR(s.radii.back(), c.expected, 0.01);
  }
}

TEST(OneSidedRadiusSeries, FailureInTheSeriesGoesHalfwayBackToTheLastGoodRadius) {
  OneSidedRadiusSeries series(100.0, 30.0, 1);
  TrialStep step = series.succeeded(100.0, 20.0);
  ASSERT_EQ(step.kind, TrialStep::kTry);
  EXPECT_DOUBLE_EQ(step.radius, 95.0);
  step = series.failed(95.0);
  ASSERT_EQ(step.kind, TrialStep::kTry);
  EXPECT_DOUBLE_EQ(step.radius, 97.5);
  step = series.succeeded(97.5, 25.0);  // secant against the last good trial (100, 20)
  ASSERT_EQ(step.kind, TrialStep::kTry);
  EXPECT_NEAR(step.radius, 100.0 + 10.0 * 2.5 / -5.0, 1e-9);
}

TEST(OneSidedRadiusSeries, ZeroSecantDenominatorFails) {
  // Two trials with the same length end the secant without a division by zero.
  const Series s = runOneSided(100.0, 30.0, 1, [](double) { return std::optional<double>(20.0); });
  EXPECT_EQ(s.end, TrialStep::kFailed);
  EXPECT_EQ(s.radii.size(), 2u);
}

TEST(OneSidedRadiusSeries, AtMostThirtyFiveTrials) {
  // A length that creeps towards the target without reaching it.
  int calls = 0;
  const Series s = runOneSided(100.0, 30.0, 1, [&](double r) {
    ++calls;
    return std::optional<double>(20.0 + 0.001 * std::atan(r) * calls);
  });
  EXPECT_EQ(s.end, TrialStep::kFailed);
  EXPECT_LE(s.radii.size(), 36u);
}

// ---------------------------------------------------------------------------
// approximateRadiusGapMethod around the gap method: a circle of approximate radius between two
// lines meeting at an angle of 0.8 rad.  The circle sought (radius 150) is
// built first; its midpoint is the circle's own point.

struct TwoLines {
  static constexpr double kRadius = 150.0, kTurn = 0.8;
  liro::testing::Pose tp1, mid, centre;
  void put(Storage& s, double r0, double arcTarget) {
    using namespace liro::testing;
    const double tangent = kRadius * std::tan(kTurn / 2);
    tp1 = alongLine({0.0, 0.0, 0.0}, 250.0 - tangent);
    mid = alongArc(tp1, kRadius, kRadius * kTurn / 2);
    centreAt(tp1, kRadius, centre.y, centre.x);
    const Pose i{0.0, 250.0, kTurn};
    const Pose g0 = alongLine(i, 50.0);
    s.n = 3;
    putFixedLine(s, 1, 0.0, 0.0, 0.0, 200.0);
    putOpen(s, 2, r0);
    s.R(2, 3) = kMarker011;
    s.R(2, 4) = arcTarget;
    s.R(2, 5) = mid.y;
    s.R(2, 6) = mid.x;
    s.R(2, 9) = -1.0;
    putFixedLine(s, 3, g0.y, g0.x, g0.dir, 200.0);
  }
};

TEST(ApproximateRadiusGapMethod, CircleOfApproximateRadiusThroughItsPointOrWithItsArcLength) {
  struct Case {
    const char* what;
    double r0, arcTarget;
  };
  const Case cases[] = {
      {"point, radius too small", 135.0, 0.0},
      {"point, radius too large", 170.0, 0.0},
      {"arc length", 140.0, TwoLines::kRadius * TwoLines::kTurn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    liro::testing::TestRun t;
    auto& s = t.run.alignment;
    TwoLines tl;
    tl.put(s, c.r0, c.arcTarget);
    approximateRadiusGapMethod(t.run, 1, 3, 2);
    ASSERT_EQ(s.status, 0) << t.listingUtf8();
    EXPECT_NEAR(s.R(2, 2), TwoLines::kRadius, 0.01);
    EXPECT_EQ(s.R(2, 3), s.R(2, 2));
    EXPECT_NEAR(s.R(2, 15), tl.centre.y, 0.01);
    EXPECT_NEAR(s.R(2, 16), tl.centre.x, 0.01);
    if (c.arcTarget == 0.0) {
      EXPECT_NEAR(std::hypot(tl.mid.y - s.R(2, 15), tl.mid.x - s.R(2, 16)), s.R(2, 2), 0.001);
    } else {
      EXPECT_NEAR(s.R(2, 21), c.arcTarget, 0.001);
    }
    EXPECT_NE(t.listingUtf8().find("FEIL- OG KONTROLLUTSKR. GJ. IKKE EL BARE DELVIS"), std::string::npos);
  }
}

TEST(ApproximateRadiusGapMethod, NoCircleAtAnyRadiusEndsWithMessage16) {
  liro::testing::TestRun t;
  auto& s = t.run.alignment;
  TwoLines tl;
  tl.put(s, 0.0, 0.0);  // a straight line cannot join two lines
  approximateRadiusGapMethod(t.run, 1, 3, 2);
  EXPECT_EQ(s.status, kNoSolution);
  EXPECT_NE(t.listingUtf8().find("NØYAKTIGHETEN IKKE TILSTREKKELIG FOR CA-RADIUS"), std::string::npos);
}

// ---------------------------------------------------------------------------
// approximateRadiusOneSidedMethod around the one-sided method.

// A line fixed at row 1 and a circle of radius 150 through its own point at
// row 2, touching the line 120 m from its start.
void lineAndCircleThroughPoint(Storage& s) {
  using namespace liro::testing;
  const Pose p0{0.0, 0.0, 0.3};
  const Pose p = alongArc(alongLine(p0, 120.0), 150.0, 90.0);
  s.n = 2;
  putFixedLine(s, 1, p0.y, p0.x, p0.dir, 200.0);
  putOpen(s, 2, 150.0);
  s.R(2, 5) = p.y;
  s.R(2, 6) = p.x;
  s.R(2, 10) = -1.0;  // code 3: the nearer root
  s.M(2) = 1;
}

TEST(ApproximateRadiusOneSidedMethod, WithoutAnApproximateRadiusRunsTheOneSidedMethodOnce) {
  liro::testing::TestRun plain, wrapped;
  lineAndCircleThroughPoint(plain.run.alignment);
  lineAndCircleThroughPoint(wrapped.run.alignment);
  oneSidedMethod(plain.run, 1, 2, 1);
  int a1 = 1;
  approximateRadiusOneSidedMethod(wrapped.run, a1, 2, 1);
  const auto& s = wrapped.run.alignment;
  ASSERT_EQ(plain.run.alignment.status, 0) << plain.listingUtf8();
  EXPECT_EQ(s.status, 0);
  for (int e = 1; e <= 2; ++e) {
    for (int c = 1; c <= 24; ++c) EXPECT_EQ(s.R(e, c), plain.run.alignment.R(e, c)) << e << "," << c;
  }
  EXPECT_EQ(wrapped.listingUtf8(), plain.listingUtf8());
  EXPECT_NEAR(s.R(1, 21), 120.0, 1e-6);
}

// A run of three table-10 elements (line 100 m, circle R 200 of 50 m, line
// 80 m) heads the one-sided method; the length given on the run's last card
// is measured along the run, and the element where it ends takes the run's
// last row.  K (row 4) cannot be reached, so only the preparation shows.
TEST(ApproximateRadiusOneSidedMethod, TableRunIsCutAtItsGivenLength) {
  struct Case {
    double length;
    int element;     // the element now in row 3
    double onIt;     // its column 7
    std::vector<int> codes;  // M of rows 1..3 afterwards
    bool lengthMessage;
  };
  const Case cases[] = {
      {120.0, 2, 20.0, {11, 100, 1}, false},
      {100.0, 1, 100.0, {100, 100, 1}, false},  // exactly the end of the first element
      {230.0, 3, 80.0, {11, 11, 1}, false},
      {300.0, 3, 150.0, {11, 11, 1}, true},     // beyond the run: stays on its last element
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    using namespace liro::testing;
    TestRun t;
    auto& s = t.run.alignment;
    s.n = 4;
    Pose p{100.0, 200.0, 1.0};
    putFixedLine(s, 1, p.y, p.x, p.dir, 100.0);
    p = alongLine(p, 100.0);
    putFixedCircle(s, 2, p.y, p.x, p.dir, 200.0, 50.0);
    p = alongArc(p, 200.0, 50.0);
    putFixedLine(s, 3, p.y, p.x, p.dir, 80.0);
    for (int e = 1; e <= 3; ++e) s.M(e) = 11;
    s.R(3, 7) = c.length;
    s.R(3, 11) = kMarker011;
    putOpen(s, 4, 10.0);
    s.R(4, 5) = 5000.0;
    s.R(4, 6) = -5000.0;
    s.M(4) = 1;
    const double lens[] = {100.0, 50.0, 80.0};
    int a1 = 1;
    approximateRadiusOneSidedMethod(t.run, a1, 4, 1);
    EXPECT_EQ(a1, 3);
    EXPECT_EQ(s.R(3, 1), c.element);
    EXPECT_EQ(s.R(3, 2), c.element == 2 ? 200.0 : 0.0);
    EXPECT_NEAR(s.R(3, 7), c.onIt, 1e-9);
    for (int e = 1; e <= 3; ++e) {
      EXPECT_EQ(s.M(e), c.codes[static_cast<std::size_t>(e - 1)]) << e;
      if (e < 3) {
        EXPECT_EQ(s.R(e, 21), lens[e - 1]) << e;
      }
    }
    EXPECT_EQ(t.listingUtf8().find("LENGDE ANGITT") != std::string::npos, c.lengthMessage) << t.listingUtf8();
  }
}

// The same run in rows 2..4 after the gap, its length on its first card
// measured back from its end; K (row 1) cannot be reached.
TEST(ApproximateRadiusOneSidedMethod, TableRunIsCutBackFromItsEnd) {
  struct Case {
    double length;
    int element;   // the element now in row 2
    double onIt;   // its column 11
    std::vector<int> codes;  // M of rows 2..4 afterwards
    bool lengthMessage;
  };
  const Case cases[] = {
      {30.0, 4, 30.0, {1, 100, 100}, false},
      {80.0, 4, 80.0, {1, 100, 100}, false},  // exactly the start of the last element
      {100.0, 3, 20.0, {1, 100, 11}, false},
      {230.0, 2, 100.0, {1, 11, 11}, false},
      {240.0, 2, 110.0, {1, 11, 11}, true},   // beyond the run: stays on its first element
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    using namespace liro::testing;
    TestRun t;
    auto& s = t.run.alignment;
    s.n = 4;
    putOpen(s, 1, 10.0);
    s.R(1, 9) = 5000.0;
    s.R(1, 10) = -5000.0;
    s.M(1) = 1;
    Pose p{100.0, 200.0, 1.0};
    putFixedLine(s, 2, p.y, p.x, p.dir, 100.0);
    p = alongLine(p, 100.0);
    putFixedCircle(s, 3, p.y, p.x, p.dir, 200.0, 50.0);
    p = alongArc(p, 200.0, 50.0);
    putFixedLine(s, 4, p.y, p.x, p.dir, 80.0);
    for (int e = 2; e <= 4; ++e) s.M(e) = 11;
    s.R(2, 7) = c.length;
    s.R(2, 11) = kMarker011;
    const double lens[] = {100.0, 50.0, 80.0};
    int a1 = 1;
    approximateRadiusOneSidedMethod(t.run, a1, 2, -1);
    EXPECT_EQ(a1, 1);
    EXPECT_EQ(s.R(2, 1), c.element);
    EXPECT_NEAR(s.R(2, 11), c.onIt, 1e-9);
    EXPECT_EQ(s.R(2, 7), 0.0);
    for (int e = 2; e <= 4; ++e) {
      EXPECT_EQ(s.M(e), c.codes[static_cast<std::size_t>(e - 2)]) << e;
      if (e > c.element || (e > 2 && e <= c.element)) {
        EXPECT_EQ(s.R(e, 21), lens[e - 2]) << e;  // passed whole, or excluded with its length
      }
    }
    EXPECT_EQ(t.listingUtf8().find("LENGDE ANGITT") != std::string::npos, c.lengthMessage) << t.listingUtf8();
  }
}

// ---------------------------------------------------------------------------
// Whole decks.

namespace decks = liro::testing::decks;

// Two jobs: a circle of approximate radius 135 through a given point (method
// 5), and one of approximate radius 140 with a given arc of 120 m (method 6),
// each between two lines given by two points that meet at 0.8 rad; the
// circle sought has radius 150.
TEST(MethodDecks, CircleOfApproximateRadiusBetweenTwoLines) {
  const std::string deck = liro::testing::readDeck("methods_approximate_radius");
  const auto result = liro::testing::runDeck(deck);
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 6u) << result.listingUtf8();
  const double t1 = decks::directionXY(2000, 3000, 2196.013, 3039.734);
  const double t2 = decks::directionXY(2272.032, 3091.741, 2380.092, 3260.035);
  for (std::size_t job = 0; job < 2; ++job) {
    SCOPED_TRACE(job + 1);
    const std::size_t first = 3 * job;
    const liro::testing::Pose end = decks::expectChain(recs, first, first + 1, {3000.0, 2000.0, t1}, 0.003);
    EXPECT_NEAR(decks::offLine(end.x, end.y, 2272.032, 3091.741, t2), 0.0, 0.003);
    EXPECT_NEAR(decks::turnDiff(end.dir, t2), 0.0, 2e-5);
    const auto& circle = recs[first + 1];
    EXPECT_NEAR(circle.r0, 150.0, 0.005);
    double cy = 0.0, cx = 0.0;
    liro::testing::centreAt(circle.start(t1), circle.r0, cy, cx);
    if (job == 0) {
      EXPECT_NEAR(std::hypot(2237.758 - cx, 3060.278 - cy), circle.r0, 0.002) << "circle misses its point";
    } else {
      EXPECT_NEAR(circle.length(), 120.0, 0.0011);
    }
  }
  const std::string lst = result.listingUtf8();
  EXPECT_EQ(lst.find("NØYAKTIGHETEN IKKE TILSTREKKELIG"), std::string::npos);
  EXPECT_NE(lst.find("EL    1. -    3. FEIL- OG KONTROLLUTSKR. GJ. IKKE EL BARE DELVIS"), std::string::npos);
  liro::testing::invariance::expectInvariant(deck);
}

// Method 7: a line given by two points with its own length 120, then a circle
// of approximate radius 230 through a given point; the circle sought has
// radius 250 and meets the point after 90 m.
TEST(MethodDecks, CircleOfApproximateRadiusFromALineOfGivenLength) {
  const std::string deck = liro::testing::readDeck("methods_approximate_radius_one_sided");
  const auto result = liro::testing::runDeck(deck);
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 2u) << result.listingUtf8();
  const double t1 = decks::directionXY(4000, 7000, 3875.156, 7272.789);
  decks::expectChain(recs, 0, 1, {7000.0, 4000.0, t1}, 0.002);
  EXPECT_NEAR(recs[0].length(), 120.0, 0.0011);
  EXPECT_NEAR(recs[1].r0, 250.0, 0.005);
  EXPECT_NEAR(recs[1].x1, 3898.841, 0.001);
  EXPECT_NEAR(recs[1].y1, 7182.527, 0.001);
  EXPECT_NE(result.listingUtf8().find("EL    1. -    2. FEIL- OG KONTROLLUTSKR."), std::string::npos);
  liro::testing::invariance::expectInvariant(deck);
}

// Every trial after a table-10 run of three elements (line 100 m, circle R
// 200 of 50 m, line 80 m) starts from the run as it is: the start point of
// the run's last element stays.  The circle of approximate radius 135
// through a given point is one of radius 150 leaving the run's last line
// 40 m from its start.
TEST(MethodDecks, CircleOfApproximateRadiusAfterATable10Run) {
  const std::string deck = liro::testing::readDeck("methods_approximate_radius_after_run");
  const auto result = liro::testing::runDeck(deck);
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 5u) << result.listingUtf8();
  const liro::testing::Pose end = decks::expectChain(recs, 0, 3, {1000.0, 6000.0, 0.9}, 0.003);
  EXPECT_NEAR(recs[2].length(), 40.0, 0.002);
  const auto& circle = recs[3];
  EXPECT_NEAR(circle.r0, 150.0, 0.005);
  double cy = 0.0, cx = 0.0;
  liro::testing::centreAt(circle.start(1.15), circle.r0, cy, cx);
  EXPECT_NEAR(std::hypot(6117.441 - cx, 1215.622 - cy), circle.r0, 0.002) << "circle misses its point";
  const double t2 = decks::directionXY(6095.712, 1302.137, 6051.290, 1413.612);
  EXPECT_NEAR(decks::offLine(end.x, end.y, 6095.712, 1302.137, t2), 0.0, 0.003);
  EXPECT_NEAR(decks::turnDiff(end.dir, t2), 0.0, 2e-5);
  const std::string lst = result.listingUtf8();
  EXPECT_EQ(lst.find("NØYAKTIGHETEN IKKE TILSTREKKELIG"), std::string::npos) << lst;
  EXPECT_EQ(lst.find("INGEN FORBINDELSE"), std::string::npos) << lst;
  EXPECT_NE(lst.find("EL    1. -    5. FEIL- OG KONTROLLUTSKR. GJ. IKKE EL BARE DELVIS"), std::string::npos);
  liro::testing::invariance::expectInvariant(deck);
}

}  // namespace
}  // namespace liro::alignment::solvers
