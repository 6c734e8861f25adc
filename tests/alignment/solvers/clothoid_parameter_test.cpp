// The clothoid-parameter method and direct placement.
#include "alignment/solvers/clothoid_parameter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "alignment/elements.hpp"
#include "support/run_deck.hpp"

namespace liro::alignment::solvers {
namespace {

constexpr double kInf = kInfiniteRadius;

// Curvature of a radius, 0 for a straight end.
double kappa(double r) { return isStraightRadius(r) ? 0.0 : 1.0 / r; }

// Turn of a clothoid of parameter a between two radii, from its length and
// its mean curvature (curvature is linear in the arc length).
double turnOf(double a, double r1, double r2) {
  const double len = std::fabs(a * a * (kappa(r2) - kappa(r1)));
  return 0.5 * (kappa(r1) + kappa(r2)) * len;
}

TEST(ClothoidParameter, OneClothoidTurnsByTheRequiredAngle) {
  struct Case {
    double r1, r2, delta;
  };
  const Case cases[] = {
      {kInf, 400.0, 0.1},   {0.0, 400.0, 0.1},     {400.0, kInf, 0.1},    {-kInf, -250.0, -0.3},
      {300.0, 600.0, 0.05}, {600.0, 300.0, 0.05},  {-900.0, -350.0, -0.2}, {kInf, 50.0, 1.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r1 << " -> " << c.r2 << ", turn " << c.delta);
    double a1 = 0.0, a2 = 0.0;
    ASSERT_TRUE(parametersForTurn(c.delta, clothoidTurnTerms(c.r1, c.r2), TurnTerms{}, false, 0.0, a1, a2));
    EXPECT_NEAR(turnOf(a1, c.r1, c.r2), c.delta, 1e-12);
    EXPECT_NEAR(parameterForTurn(c.r1, c.r2, c.delta), a1, 1e-9 * a1);
  }
  double a1 = 0.0, a2 = 0.0;
  ASSERT_TRUE(parametersForTurn(0.1, clothoidTurnTerms(kInf, 400.0), TurnTerms{}, false, 0.0, a1, a2));
  EXPECT_NEAR(a1, 178.885438, 1e-6);
}

TEST(ClothoidParameter, PairWithRatioSharesTheTurn) {
  struct Case {
    double r1a, r2a, r1b, r2b, rho, delta;
  };
  const Case cases[] = {
      {kInf, 400.0, 400.0, kInf, 1.0, 0.3},       // equal: the turn is split equally
      {kInf, 400.0, 400.0, kInf, 2.0, 0.3},       // A1 = 2 A2
      {kInf, 300.0, 300.0, 800.0, 0.5, 0.12},
      {-kInf, -250.0, -250.0, -kInf, 1.5, -0.4},  // left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ratio " << c.rho << ", turn " << c.delta);
    double a1 = 0.0, a2 = 0.0;
    ASSERT_TRUE(parametersForTurn(c.delta, clothoidTurnTerms(c.r1a, c.r2a), clothoidTurnTerms(c.r1b, c.r2b), true,
                                  c.rho, a1, a2));
    EXPECT_NEAR(a1 / a2, c.rho, 1e-12);
    EXPECT_NEAR(turnOf(a1, c.r1a, c.r2a) + turnOf(a2, c.r1b, c.r2b), c.delta, 1e-12);
    if (c.rho == 1.0 && c.r2a == c.r1b) {
      EXPECT_NEAR(turnOf(a1, c.r1a, c.r2a), c.delta / 2, 1e-12);
    }
  }
}

TEST(ClothoidParameter, ImpossibleTurnsAreRefused) {
  struct Case {
    const char* what;
    double r1, r2, delta;
  };
  const Case cases[] = {
      {"right clothoid, left turn", kInf, 400.0, -0.1},
      {"left clothoid, right turn", -kInf, -400.0, 0.1},
      {"no turn (parallel lines)", kInf, 400.0, 0.0},
      {"turn below 1e-9", kInf, 400.0, 5e-10},
      {"equal radii: not a clothoid", 400.0, 400.0, 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double a1 = 1.0, a2 = 1.0;
    EXPECT_FALSE(parametersForTurn(c.delta, clothoidTurnTerms(c.r1, c.r2), TurnTerms{}, false, 0.0, a1, a2));
    EXPECT_FALSE(parametersForTurn(c.delta, clothoidTurnTerms(c.r1, c.r2), clothoidTurnTerms(c.r1, c.r2), true,
                                   1.0, a1, a2));
  }
}

TEST(ClothoidParameter, FirstTrialParameterIsTheSmallerRadius) {
  struct Case {
    double r1, r2, rho, n1, n2, expected;
  };
  const Case cases[] = {
      {kInf, 400.0, 0.0, 0.0, 0.0, 400.0},
      {400.0, kInf, 0.0, 0.0, 0.0, 400.0},
      {0.0, -300.0, 0.0, 0.0, 0.0, -300.0},
      {600.0, 300.0, 0.0, 0.0, 0.0, 300.0},
      {kInf, 400.0, 2.0, 250.0, kInf, 500.0},  // K+1 reaches 250: A(K) = 250 * 2
      {kInf, 400.0, 2.0, 400.0, kInf, 400.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(firstTrialParameter(c.r1, c.r2, c.rho, c.n1, c.n2), c.expected);
  }
}

// Elements 1..3 of lengths 100, 50, 80 (column 22).
struct RunTable {
  testing::TestRun t;
  RunTable() {
    auto& s = t.run.alignment;
    s.n = 3;
    const double lens[] = {100.0, 50.0, 80.0};
    for (int e = 1; e <= 3; ++e) {
      s.R(e, col::kLengthCopy) = lens[e - 1];
      s.M(e) = 11;
    }
  }
};

TEST(ClothoidParameter, CutOfARunAtAGivenLength) {
  struct Case {
    int d;
    double length;
    int element;
    double onElement;
    bool boundary, beyond;
  };
  const Case cases[] = {
      {1, 30.0, 1, 30.0, false, false},   {1, 100.0, 1, 100.0, true, false}, {1, 120.0, 2, 20.0, false, false},
      {1, 150.0, 2, 50.0, true, false},   {1, 229.0, 3, 79.0, false, false}, {1, 230.0, 3, 80.0, true, false},
      {1, 300.0, 3, 150.0, false, true},  {-1, 30.0, 3, 30.0, false, false}, {-1, 80.0, 3, 80.0, true, false},
      {-1, 100.0, 2, 20.0, false, false}, {-1, 230.0, 1, 100.0, true, false}, {-1, 240.0, 1, 110.0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "d " << c.d << ", length " << c.length);
    RunTable rt;
    const RunCut cut = cutRun(rt.t.run, 1, 3, c.d, c.length);
    EXPECT_EQ(cut.element, c.element);
    EXPECT_DOUBLE_EQ(cut.length, c.onElement);
    EXPECT_EQ(cut.atBoundary, c.boundary);
    EXPECT_EQ(cut.beyond, c.beyond);
  }
}

// Regression: the run was followed up to row 94, past N into rows left by an
// earlier job.
TEST(ClothoidParameter, RunEndsAtTheElementCount) {
  RunTable rt;
  auto& s = rt.t.run.alignment;
  s.M(4) = 12;  // a row beyond N, left over
  s.M(5) = 11;
  EXPECT_EQ(runEnd(rt.t.run, 1), 3);
  s.M(2) = 1;
  EXPECT_EQ(runEnd(rt.t.run, 1), 1);
  EXPECT_EQ(runEnd(rt.t.run, 3), 3);
}

}  // namespace
}  // namespace liro::alignment::solvers
