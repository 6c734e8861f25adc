// The clothoid-parameter method and direct placement.
#include "alignment/solvers/clothoid_parameter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/solvers/method_decks.hpp"
#include "alignment/solvers/solver_rows.hpp"
#include "support/invariance.hpp"
#include "support/result_reader.hpp"
#include "support/independent_geometry.hpp"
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
      // Within a millimetre of an end: at the end (lengths from rounded coordinates).
      {1, 100.0009, 1, 100.0, true, false}, {1, 149.9991, 2, 50.0, true, false}, {1, 230.0009, 3, 80.0, true, false},
      {1, 100.0011, 2, 0.0011, false, false}, {-1, 79.9992, 3, 80.0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "d " << c.d << ", length " << c.length);
    RunTable rt;
    const RunCut cut = cutRun(rt.t.run, 1, 3, c.d, c.length);
    EXPECT_EQ(cut.element, c.element);
    EXPECT_NEAR(cut.length, c.onElement, 1e-9);
    EXPECT_EQ(cut.atBoundary, c.boundary);
    EXPECT_EQ(cut.beyond, c.beyond);
  }
}

// A run ends at the element count N, whatever rows beyond N hold.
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

// ---------------------------------------------------------------------------
// clothoidParameterMethod on tables filled as the interpretation leaves them; the expected
// alignment is built with the independent geometry first, then taken apart
// into fixed end elements and open elements of known shape.

using liro::testing::Pose;
using liro::testing::alongArc;
using liro::testing::alongClothoid;
using liro::testing::alongLine;
using liro::testing::centreAt;
using liro::testing::putFixedLine;

// A clothoid of known (or unknown: a = 0) parameter, not yet placed.
void putClothoid(Storage& s, int e, double r1, double r2, double a, int m) {
  s.clearRow(e);
  s.R(e, 1) = e;
  s.R(e, 2) = r1;
  s.R(e, 3) = r2;
  s.R(e, 4) = a;
  s.M(e) = m;
}

// A circle of known arc length, not yet placed.
void putArc(Storage& s, int e, double r, double len) {
  s.clearRow(e);
  s.R(e, 1) = e;
  s.R(e, 2) = r;
  s.R(e, 3) = r;
  s.R(e, 4) = len;
  s.M(e) = 10;
}

// A circle known only by its centre.
void putCentreCircle(Storage& s, int e, double r, double cy, double cx) {
  s.clearRow(e);
  s.R(e, 1) = e;
  s.R(e, 2) = r;
  s.R(e, 3) = r;
  s.R(e, 15) = cy;
  s.R(e, 16) = cx;
  s.M(e) = 1;
}

void expectAt(const Storage& s, int e, int yCol, const Pose& p, double tol) {
  EXPECT_NEAR(s.R(e, yCol), p.y, tol) << "Y of row " << e << " column " << yCol;
  EXPECT_NEAR(s.R(e, yCol + 1), p.x, tol) << "X of row " << e << " column " << yCol + 1;
}

TEST(ClothoidParameterMethod, ClothoidCircleClothoidBetweenTwoLines) {
  struct Case {
    const char* what;
    double t1, sign, turn;
  };
  const Case cases[] = {
      {"right turn, north", 0.0, 1.0, 0.6},
      {"left turn", 2.5, -1.0, 0.7},
      {"right turn, east", 1.570796326794897, 1.0, 0.45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    liro::testing::TestRun t;
    auto& s = t.run.alignment;
    const double r = 400.0 * c.sign, inf = kInfiniteRadius * c.sign, arc = 100.0, a4 = 150.0;
    const double tau2 = c.turn - arc / 400.0 - a4 * a4 / (2 * 400.0 * 400.0);
    const double a2 = 400.0 * std::sqrt(2 * tau2);
    const Pose p0{1000.0, -500.0, c.t1};
    const Pose t1 = alongLine(p0, 150.0);
    const Pose q1 = alongClothoid(t1, 0.0, 1.0 / r, a2 * a2 / 400.0);
    const Pose q2 = alongArc(q1, r, arc);
    const Pose q3 = alongClothoid(q2, 1.0 / r, 0.0, a4 * a4 / 400.0);
    const Pose g0 = alongLine(q3, -30.0);

    s.n = 5;
    putFixedLine(s, 1, p0.y, p0.x, p0.dir, 200.0);
    putClothoid(s, 2, inf, r, 0.0, 0);
    putArc(s, 3, r, arc);
    putClothoid(s, 4, r, inf, a4, 10);
    putFixedLine(s, 5, g0.y, g0.x, g0.dir, 200.0);
    clothoidParameterMethod(t.run, 1, 5, 2);

    ASSERT_EQ(s.status, 0) << t.listingUtf8();
    EXPECT_NEAR(s.R(2, 4), a2, 1e-6 * a2);
    EXPECT_NEAR(s.R(1, 21), 150.0, 1e-4);
    expectAt(s, 1, 9, t1, 1e-4);
    expectAt(s, 2, 9, q1, 1e-4);
    EXPECT_NEAR(s.R(2, 18), q1.dir, 1e-7);
    expectAt(s, 3, 9, q2, 1e-4);
    expectAt(s, 4, 9, q3, 1e-4);
    expectAt(s, 5, 5, q3, 1e-4);
    EXPECT_NEAR(s.R(5, 21), 170.0, 1e-4);
    EXPECT_EQ(t.listingUtf8().find("KLOTOIDE UMULIG"), std::string::npos);
  }
}

TEST(ClothoidParameterMethod, PairWithAGivenRatio) {
  for (double rho : {1.0, 0.8, 0.5}) {
    SCOPED_TRACE(rho);
    liro::testing::TestRun t;
    auto& s = t.run.alignment;
    const double r = 300.0, turn = 0.5;
    const double a2 = r * std::sqrt(2 * turn / (1 + rho * rho)), a1 = rho * a2;
    const Pose p0{0.0, 0.0, 0.3};
    const Pose t1 = alongLine(p0, 80.0);
    const Pose q1 = alongClothoid(t1, 0.0, 1.0 / r, a1 * a1 / r);
    const Pose q2 = alongClothoid(q1, 1.0 / r, 0.0, a2 * a2 / r);
    const Pose g0 = alongLine(q2, -10.0);
    s.n = 4;
    putFixedLine(s, 1, p0.y, p0.x, p0.dir, 100.0);
    putClothoid(s, 2, kInfiniteRadius, r, rho, 0);
    putClothoid(s, 3, r, kInfiniteRadius, 5.0, 10);
    putFixedLine(s, 4, g0.y, g0.x, g0.dir, 100.0);
    clothoidParameterMethod(t.run, 1, 4, 2);

    ASSERT_EQ(s.status, 0) << t.listingUtf8();
    EXPECT_NEAR(s.R(2, 4), a1, 1e-6 * a1);
    EXPECT_NEAR(s.R(3, 4), a2, 1e-6 * a2);
    expectAt(s, 1, 9, t1, 1e-4);
    expectAt(s, 2, 9, q1, 1e-4);
    expectAt(s, 3, 9, q2, 1e-4);
    EXPECT_NEAR(s.R(4, 21), 90.0, 1e-4);
  }
}

// A ratio above 1 cannot stand on the first clothoid alone (a parameter
// above 1 is a given one): the first clothoid carries the ratio and the
// second its reciprocal, and the method is called with the second, the first
// element the driver finds open.  It steps back onto the first clothoid even
// when that is the first element of the chain, right after the fixed line;
// it never steps back onto a fixed element.
TEST(ClothoidParameterMethod, StepsBackOntoTheClothoidThatCarriesTheRatio) {
  for (double rho : {2.0, 1.25}) {
    SCOPED_TRACE(rho);
    liro::testing::TestRun t;
    auto& s = t.run.alignment;
    const double r = -300.0, turn = 0.4;
    const double a2 = 300.0 * std::sqrt(2 * turn / (1 + rho * rho)), a1 = rho * a2;
    const Pose p0{10.0, 20.0, 1.2};
    const Pose t1 = alongLine(p0, 60.0);
    const Pose q1 = alongClothoid(t1, 0.0, 1.0 / r, a1 * a1 / 300.0);
    const Pose q2 = alongClothoid(q1, 1.0 / r, 0.0, a2 * a2 / 300.0);
    const Pose g0 = alongLine(q2, -10.0);
    s.n = 4;
    putFixedLine(s, 1, p0.y, p0.x, p0.dir, 100.0);
    putClothoid(s, 2, -kInfiniteRadius, r, rho, 10);
    putClothoid(s, 3, r, -kInfiniteRadius, 1.0 / rho, 0);
    putFixedLine(s, 4, g0.y, g0.x, g0.dir, 100.0);
    clothoidParameterMethod(t.run, 1, 4, 3);

    ASSERT_EQ(s.status, 0) << t.listingUtf8();
    EXPECT_NEAR(s.R(2, 4), a1, 1e-6 * a1);
    EXPECT_NEAR(s.R(3, 4), a2, 1e-6 * a2);
    expectAt(s, 1, 9, t1, 1e-4);
    expectAt(s, 2, 9, q1, 1e-4);
    expectAt(s, 3, 9, q2, 1e-4);
    EXPECT_NEAR(s.R(4, 21), 90.0, 1e-4);
  }
  {
    SCOPED_TRACE("the element before K is the fixed element");
    liro::testing::TestRun t;
    auto& s = t.run.alignment;
    s.n = 4;
    putClothoid(s, 1, kInfiniteRadius, 500.0, 50.0, 1);  // fixed, A = 50
    s.R(1, 5) = 0.0;
    s.R(1, 6) = 0.0;
    s.R(1, 9) = 1.0;
    s.R(1, 10) = 5.0;
    putClothoid(s, 2, 500.0, kInfiniteRadius, 0.01, 0);  // q = 100 passes the ratio test against A = 50
    putClothoid(s, 3, -kInfiniteRadius, -500.0, 0.0, 0);
    putFixedLine(s, 4, 100.0, 300.0, 0.5, 100.0);
    clothoidParameterMethod(t.run, 1, 4, 2);
    EXPECT_EQ(s.status, kNoSolution);
    EXPECT_EQ(s.R(1, 4), 50.0) << "the fixed clothoid was taken for the pair";
    const std::string lst = t.listingUtf8();
    EXPECT_EQ(lst.find("KLOTOIDE UMULIG"), std::string::npos) << lst;
    EXPECT_NE(lst.find("INGEN FORBINDELSE MELLOM ELEMENTENE"), std::string::npos) << lst;
  }
}

TEST(ClothoidParameterMethod, ClothoidFromALineOntoACircleGivenByItsCentre) {
  liro::testing::TestRun t;
  auto& s = t.run.alignment;
  const double r = -300.0, a = 250.0;
  const Pose p0{50.0, 20.0, 0.8};
  const Pose t1 = alongLine(p0, 120.0);
  const Pose q1 = alongClothoid(t1, 0.0, 1.0 / r, a * a / 300.0);
  double cy = 0.0, cx = 0.0;
  centreAt(q1, r, cy, cx);
  s.n = 3;
  putFixedLine(s, 1, p0.y, p0.x, p0.dir, 200.0);
  putClothoid(s, 2, -kInfiniteRadius, r, 0.0, 0);
  putCentreCircle(s, 3, r, cy, cx);
  clothoidParameterMethod(t.run, 1, 3, 2);

  ASSERT_EQ(s.status, 0) << t.listingUtf8();
  EXPECT_NEAR(s.R(2, 4), a, 0.05);
  EXPECT_NEAR(s.R(1, 21), 120.0, 0.01);
  // The clothoid of the parameter found, from the point found on the line,
  // ends tangent to the circle, where the circle now starts.
  const Pose end = alongClothoid(alongLine(p0, s.R(1, 21)), 0.0, 1.0 / r, s.R(2, 4) * s.R(2, 4) / 300.0);
  double ey = 0.0, ex = 0.0;
  centreAt(end, r, ey, ex);
  EXPECT_NEAR(ey, cy, 0.001);
  EXPECT_NEAR(ex, cx, 0.001);
  expectAt(s, 3, 5, end, 0.001);
}

TEST(ClothoidParameterMethod, ClothoidFromACircleGivenByItsCentreOntoALine) {
  liro::testing::TestRun t;
  auto& s = t.run.alignment;
  const double r = 300.0, a = 200.0;
  const double cy = 400.0, cx = 100.0;
  const Pose q0{cy - r * std::cos(1.1), cx + r * std::sin(1.1), 1.1};  // on the circle, tangent
  const Pose q1 = alongClothoid(q0, 1.0 / r, 0.0, a * a / r);
  const Pose g0 = alongLine(q1, -40.0);
  s.n = 3;
  putCentreCircle(s, 1, r, cy, cx);
  putClothoid(s, 2, r, kInfiniteRadius, 0.0, 0);
  putFixedLine(s, 3, g0.y, g0.x, g0.dir, 150.0);
  clothoidParameterMethod(t.run, 1, 3, 2);

  ASSERT_EQ(s.status, 0) << t.listingUtf8();
  EXPECT_NEAR(s.R(2, 4), a, 0.05);
  EXPECT_NEAR(s.R(3, 21), 110.0, 0.01);
  expectAt(s, 3, 5, q1, 0.01);
  // Back from the point found on the line along the clothoid found: tangent
  // to the circle, where the circle now ends.
  const Pose start =
      alongClothoid({s.R(3, 5), s.R(3, 6), g0.dir}, 0.0, 1.0 / r, -s.R(2, 4) * s.R(2, 4) / r);
  double ey = 0.0, ex = 0.0;
  centreAt(start, r, ey, ex);
  EXPECT_NEAR(ey, cy, 0.001);
  EXPECT_NEAR(ex, cx, 0.001);
  expectAt(s, 1, 9, start, 0.001);
}

// Between two circles the chain is hung from the first circle's start and
// turned about its centre until it ends on the second: an egg-shaped
// connection from R 500 (left and right) to R 200 inside it.
TEST(ClothoidParameterMethod, ClothoidBetweenTwoCircles) {
  for (double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign);
    liro::testing::TestRun t;
    auto& s = t.run.alignment;
    const double r1 = 500.0 * sign, r2 = 200.0 * sign, a = 180.0;
    const Pose p0{-30.0, 70.0, 2.0};
    const Pose q0 = alongArc(p0, r1, 120.0);
    const Pose q1 = alongClothoid(q0, 1.0 / r1, 1.0 / r2, a * a * (1.0 / 200.0 - 1.0 / 500.0));
    double cy = 0.0, cx = 0.0;
    centreAt(q1, r2, cy, cx);
    s.n = 3;
    liro::testing::putFixedCircle(s, 1, p0.y, p0.x, p0.dir, r1, 300.0);
    putClothoid(s, 2, r1, r2, 0.0, 0);
    putCentreCircle(s, 3, r2, cy, cx);
    clothoidParameterMethod(t.run, 1, 3, 2);

    ASSERT_EQ(s.status, 0) << t.listingUtf8();
    EXPECT_NEAR(s.R(2, 4), a, 0.05);
    EXPECT_NEAR(s.R(1, 21), 120.0, 0.01);
    expectAt(s, 1, 9, q0, 0.01);
    expectAt(s, 3, 5, q1, 0.01);
  }
}

TEST(ClothoidParameterMethod, ImpossibleConnectionsFailWithTheirMessages) {
  struct Case {
    const char* what;
    int shape;  // 0 circle as K, 1 parallel lines, 2 wrong sense, 3 clothoid at a fixed end
    const char* message;
  };
  const Case cases[] = {
      // Equal radii are refused without a division by zero.
      {"a circle where the clothoid should be", 0, "KLOTOIDE UMULIG"},
      {"parallel lines", 1, "KLOTOIDE UMULIG"},
      {"clothoid turning against the lines", 2, "KLOTOIDE UMULIG"},
      {"clothoid at a fixed end", 3, "LØSNING IKKE MULIG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    liro::testing::TestRun t;
    auto& s = t.run.alignment;
    s.n = 3;
    putFixedLine(s, 1, 0.0, 0.0, 0.0, 100.0);
    switch (c.shape) {
      case 0:
        putClothoid(s, 2, 500.0, 500.0, 0.0, 0);
        putFixedLine(s, 3, 100.0, 300.0, 0.5, 100.0);
        break;
      case 1:
        putClothoid(s, 2, kInfiniteRadius, 500.0, 0.0, 0);
        putFixedLine(s, 3, 30.0, 300.0, 0.0, 100.0);
        break;
      case 2:
        putClothoid(s, 2, -kInfiniteRadius, -500.0, 0.0, 0);
        putFixedLine(s, 3, 100.0, 300.0, 0.5, 100.0);
        break;
      case 3:
        putClothoid(s, 2, kInfiniteRadius, 500.0, 0.0, 0);
        putClothoid(s, 3, kInfiniteRadius, 500.0, 200.0, 1);
        s.R(3, 5) = 50.0;
        s.R(3, 6) = 300.0;
        s.R(3, 9) = 80.0;
        s.R(3, 10) = 400.0;
        break;
    }
    clothoidParameterMethod(t.run, 1, 3, 2);
    EXPECT_EQ(s.status, kNoSolution);
    EXPECT_NE(t.listingUtf8().find(c.message), std::string::npos) << t.listingUtf8();
  }
}

// ---------------------------------------------------------------------------
// placeAtGivenLength on a run of three table-10 elements (line 100 m, circle R 200 of
// 50 m, line 80 m) whose length is given on the card of its far element.

struct TableRun {
  static constexpr double kLens[3] = {100.0, 50.0, 80.0};
  Pose start{200.0, 100.0, 0.4};
  Pose poseAt(double len) const {  // along the run from its start
    Pose p = start;
    if (len <= 100.0) return alongLine(p, len);
    p = alongLine(p, 100.0);
    if (len <= 150.0) return alongArc(p, 200.0, len - 100.0);
    return alongLine(alongArc(p, 200.0, 50.0), len - 150.0);
  }
  // Rows first..first+2, fixed, method code 11.
  void put(Storage& s, int first) const {
    Pose p = start;
    liro::testing::putFixedLine(s, first, p.y, p.x, p.dir, 100.0);
    p = alongLine(p, 100.0);
    liro::testing::putFixedCircle(s, first + 1, p.y, p.x, p.dir, 200.0, 50.0);
    p = alongArc(p, 200.0, 50.0);
    liro::testing::putFixedLine(s, first + 2, p.y, p.x, p.dir, 80.0);
    for (int e = first; e < first + 3; ++e) s.M(e) = 11;
  }
};

// K set down at a given length along a table-10 run (line 100, circle 50,
// line 80), forward from the run's start or backward from its end: the run
// is cut at that length, the elements beyond the cut are passed over, and a
// length beyond the run is reported.  A direction of 0 is a backward step,
// as for the one-sided method.
TEST(PlaceAtGivenLength, FromAGivenLengthAlongARun) {
  struct Case {
    int d;
    double length;
    int cut;           // the element the chain leaves
    double onCut;      // computed length of that element
    bool lengthMessage;
  };
  const Case cases[] = {
      {1, 30.0, 1, 30.0, false},   {1, 100.0, 1, 100.0, false}, {1, 120.0, 2, 20.0, false},
      {1, 150.0, 2, 50.0, false},  {1, 230.0, 3, 80.0, false},  {1, 300.0, 3, 150.0, true},
      {-1, 30.0, 5, 30.0, false},  {-1, 80.0, 5, 80.0, false},  {-1, 100.0, 4, 20.0, false},
      {-1, 230.0, 3, 100.0, false}, {-1, 240.0, 3, 110.0, true},
      {0, 30.0, 5, 30.0, false},   {0, 80.0, 5, 80.0, false},   {0, 100.0, 4, 20.0, false},
      {0, 230.0, 3, 100.0, false}, {0, 240.0, 3, 110.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    SCOPED_TRACE(c.d);
    liro::testing::TestRun t;
    auto& s = t.run.alignment;
    const TableRun tr;
    const bool forward = c.d > 0;
    const int first = forward ? 1 : 3;  // the run's first row
    s.n = 5;
    if (forward) {
      tr.put(s, 1);
      putArc(s, 4, -300.0, 60.0);
      putClothoid(s, 5, 0.0, 0.0, 0.0, 1);  // a line, set down as a point
    } else {
      putClothoid(s, 1, 0.0, 0.0, 0.0, -1);  // a line, set down as a point
      putArc(s, 2, 250.0, 40.0);
      tr.put(s, 3);
    }
    s.R(3, 7) = c.length;
    s.R(3, 11) = kMarker011;
    if (forward) {
      placeAtGivenLength(t.run, 1, 5, 1);
    } else {
      placeAtGivenLength(t.run, 1, 3, c.d);
    }

    EXPECT_EQ(s.status, 0);
    if (forward) {
      const Pose k = alongArc(tr.poseAt(c.length), -300.0, 60.0);
      expectAt(s, 5, 5, k, 1e-6);
      expectAt(s, 5, 9, k, 1e-6);
      EXPECT_NEAR(s.R(5, 17), k.dir, 1e-9);
      EXPECT_NEAR(s.R(5, 21), 0.00001, 1e-12);
    } else {
      const Pose k = alongArc(tr.poseAt(230.0 - c.length), 250.0, -40.0);
      expectAt(s, 1, 9, k, 1e-6);
      expectAt(s, 1, 5, k, 1e-6);
      EXPECT_NEAR(s.R(1, 18), k.dir, 1e-9);
      EXPECT_EQ(s.M(1), 1);
    }
    for (int e = first; e < first + 3; ++e) {
      const bool beforeCut = forward ? e < c.cut : e > c.cut;
      if (beforeCut) {
        EXPECT_EQ(s.M(e), 11) << e;
        EXPECT_DOUBLE_EQ(s.R(e, 21), TableRun::kLens[e - first]) << e;
      } else if (e == c.cut) {
        EXPECT_EQ(s.M(e), 11) << e;
        EXPECT_NEAR(s.R(e, 21), c.onCut, 1e-9) << e;
      } else {
        EXPECT_EQ(s.M(e), 100) << e;
        EXPECT_EQ(s.R(e, 21), 1.0) << e;
      }
    }
    EXPECT_EQ(t.listingUtf8().find("LENGDE ANGITT") != std::string::npos, c.lengthMessage) << t.listingUtf8();
  }
}

TEST(PlaceAtGivenLength, ElementAtItsOwnLength) {
  // A line of 70 m with no constraint length, then a circle of 40 m, then K.
  liro::testing::TestRun t;
  auto& s = t.run.alignment;
  s.n = 3;
  const Pose p0{10.0, 20.0, -0.7};
  putFixedLine(s, 1, p0.y, p0.x, p0.dir, 500.0);
  s.R(1, 4) = 70.0;
  putArc(s, 2, 150.0, 40.0);
  putClothoid(s, 3, 0.0, 0.0, 0.0, 1);
  // Lengths noted by an earlier method must not be written back here.
  s.savedBefore = 3;
  s.R(98, 24) = 55.0;
  placeAtGivenLength(t.run, 1, 3, 1);
  EXPECT_EQ(s.status, 0);
  const Pose k = alongArc(alongLine(p0, 70.0), 150.0, 40.0);
  expectAt(s, 3, 5, k, 1e-6);
  EXPECT_NEAR(s.R(1, 21), 70.0, 1e-9);
  EXPECT_EQ(s.R(3, 7), 0.0);
}

// ---------------------------------------------------------------------------
// Whole decks.

namespace decks = liro::testing::decks;

// The first element is a line given by two points and the last one a line
// given by two points: the chain between them, run from the first line's
// start with its direction, must end on the last line with its direction.
void expectBetweenTwoLines(const std::vector<decks::Record>& recs, double x0, double y0, double x1, double y1,
                           double gx0, double gy0, double gx1, double gy1) {
  ASSERT_GE(recs.size(), 3u);
  const double t1 = decks::directionXY(x0, y0, x1, y1), t2 = decks::directionXY(gx0, gy0, gx1, gy1);
  const Pose end = decks::expectChain(recs, 0, recs.size() - 2, {y0, x0, t1}, 0.003);
  EXPECT_NEAR(decks::offLine(recs[0].x1, recs[0].y1, x0, y0, t1), 0.0, 0.001) << "tangent point off the first line";
  EXPECT_NEAR(decks::offLine(end.x, end.y, gx0, gy0, t2), 0.0, 0.003) << "chain ends off the last line";
  EXPECT_NEAR(decks::turnDiff(end.dir, t2), 0.0, 2e-5) << "chain ends across the last line";
  EXPECT_NEAR(recs.back().x1, gx1, 0.001);
  EXPECT_NEAR(recs.back().y1, gy1, 0.001);
}

TEST(MethodDecks, ClothoidParameterBetweenTwoTangents) {
  const std::string deck = liro::testing::readDeck("methods_clothoid_parameter");
  const auto result = liro::testing::runDeck(deck);
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 5u) << result.listingUtf8();
  expectBetweenTwoLines(recs, 1000, 2000, 1191.067, 2059.104, 1442.576, 2214.085, 1566.898, 2370.750);
  // The alignment the deck was made from: A = 400 sqrt(2 (0.6 - 0.25 - 150^2 / (2 400^2))), tangent point at 150.
  EXPECT_NEAR(recs[1].a, 299.1655, 0.001);
  EXPECT_NEAR(recs[0].length(), 150.0, 0.002);
  liro::testing::invariance::expectInvariant(deck);
}

TEST(MethodDecks, ClothoidPairWithAGivenRatio) {
  const std::string deck = liro::testing::readDeck("methods_clothoid_pair");
  const auto result = liro::testing::runDeck(deck);
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 4u) << result.listingUtf8();
  expectBetweenTwoLines(recs, 3000, 5000, 3043.483, 5111.845, 3193.716, 5289.953, 3346.685, 5418.797);
  EXPECT_NEAR(recs[1].a / recs[2].a, 0.5, 1e-4);
  EXPECT_NEAR(recs[2].a, 268.328, 0.001);
  liro::testing::invariance::expectInvariant(deck);
}

// The same kind of pair with the ratio 2: the first clothoid carries 2 (a
// parameter above 1, so the driver passes over it) and the second 0.5.  Built
// from A = 300 and 150 meeting at radius 300, the first line 80 m long.
TEST(MethodDecks, ClothoidPairWithARatioAboveOne) {
  const std::string deck = liro::testing::readDeck("methods_clothoid_pair_ratio_above_one");
  const auto result = liro::testing::runDeck(deck);
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 4u) << result.listingUtf8();
  expectBetweenTwoLines(recs, 3000, 5000, 3043.483, 5111.845, 3258.713, 5383.688, 3388.788, 5467.983);
  EXPECT_NEAR(recs[1].a / recs[2].a, 2.0, 1e-4);
  EXPECT_NEAR(recs[1].a, 300.0, 0.002);
  EXPECT_NEAR(recs[0].length(), 80.0, 0.002);
  EXPECT_EQ(result.listingUtf8().find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << result.listingUtf8();
  liro::testing::invariance::expectInvariant(deck);
}

// A branch leaves a run of three table-10 elements (line 100 m, circle R 200
// of 50 m, line 80 m) at 120 m (in the circle) and, in a second job, at
// exactly 100 m (the end of the line): circle R -300 of 60 m, then a line set
// down as a point.
TEST(MethodDecks, BranchAtAGivenLengthAlongATable10Run) {
  const std::string deck = liro::testing::readDeck("methods_branch");
  const auto result = liro::testing::runDeck(deck);
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 7u) << result.listingUtf8();
  const Pose start{1000.0, 6000.0, 0.9};
  struct Job {
    std::size_t first, last;
    std::vector<double> numbers, lengths;
  };
  const Job jobs[] = {{0, 3, {1, 2, 4, 5}, {100.0, 20.0, 60.0, 0.0}}, {4, 6, {1, 4, 5}, {100.0, 60.0, 0.0}}};
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.first);
    decks::expectChain(recs, job.first, job.last, start, 0.002);
    for (std::size_t i = job.first; i <= job.last; ++i) {
      EXPECT_EQ(recs[i].nr, job.numbers[i - job.first]);
      EXPECT_NEAR(recs[i].length(), job.lengths[i - job.first], 0.0011) << "element " << recs[i].nr;
    }
    EXPECT_NEAR(recs[job.first].station0, 0.0, 1e-9);
  }
  // A cut exactly at an element's end is no length outside the element, and
  // the stations after two excluded elements run on without a gap.
  EXPECT_EQ(result.listingUtf8().find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << result.listingUtf8();
  liro::testing::invariance::expectInvariant(deck);
}

// A clothoid of unknown parameter from a line given by two points onto a
// circle given by its centre (R -300, 100 m of arc); built from A = 250 and
// a tangent point 120 m along the line.
TEST(MethodDecks, ClothoidParameterOntoACircleGivenByItsCentre) {
  const std::string deck = liro::testing::readDeck("methods_clothoid_to_circle");
  const auto result = liro::testing::runDeck(deck);
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 3u) << result.listingUtf8();
  const double t1 = decks::directionXY(1000, 5000, 1139.341, 5143.471);
  const Pose end = decks::expectChain(recs, 0, 1, {5000.0, 1000.0, t1}, 0.002);
  double cy = 0.0, cx = 0.0;
  centreAt(end, -300.0, cy, cx);
  EXPECT_NEAR(cx, 1375.400, 0.002);
  EXPECT_NEAR(cy, 4947.314, 0.002);
  decks::expectChain(recs, 2, 2, end, 0.002);
  EXPECT_NEAR(recs[1].a, 250.0, 0.01);
  EXPECT_NEAR(recs[2].length(), 100.0, 0.0011);
  EXPECT_EQ(result.listingUtf8().find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos);
  liro::testing::invariance::expectInvariant(deck);
}

// A circle between two fixed lines is fixed by the gap method, with or
// without a point near the arc.
TEST(MethodDecks, CircleBetweenTwoLinesWithOrWithoutAPointNearTheArc) {
  // Without a point the circle takes the solution in the turn between the
  // lines; the point of the second job chooses the same one.
  const std::string deck = liro::testing::readDeck("methods_circle_between_lines");
  const auto result = liro::testing::runDeck(deck);
  const std::string lst = result.listingUtf8();
  EXPECT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 6u);
  for (int job = 0; job < 2; ++job) {
    const std::vector<decks::Record> records(recs.begin() + 3 * job, recs.begin() + 3 * job + 3);
    expectBetweenTwoLines(records, 1000, 2000, 1100, 2100, 1350, 2300, 1500, 2300);
    EXPECT_EQ(records[1].r0, -300.0);
  }
}

// The example of README.md: the alignment of the clothoid-parameter deck,
// then a second job that takes its elements 1 to 5 from the table-10 store
// and branches off 450 m from the start (in the circle) with a reverse curve.
TEST(MethodDecks, ExampleDeckContinuesTheTable10Store) {
  const auto result =
      liro::testing::runDeck(liro::testing::readFile(std::string(LIRO_SOURCE_DIR) + "/examples/alignment.deck"));
  const auto recs = decks::readTable10(result.table10);
  ASSERT_EQ(recs.size(), 10u) << result.listingUtf8();
  const std::vector<decks::Record> first(recs.begin(), recs.begin() + 5);
  expectBetweenTwoLines(first, 1000, 2000, 1191.067, 2059.104, 1442.576, 2214.085, 1566.898, 2370.750);
  const double t1 = decks::directionXY(1000, 2000, 1191.067, 2059.104);
  decks::expectChain(recs, 5, 9, {2000.0, 1000.0, t1}, 0.003);
  const double numbers[] = {1, 2, 3, 6, 7}, lengths[] = {150.0, 223.749, 76.251, 80.0, 0.0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(recs[5 + i].nr, numbers[i]);
    EXPECT_NEAR(recs[5 + i].length(), lengths[i], 0.0011);
  }
  EXPECT_NEAR(recs[8].station0, 450.0, 0.0011);
  EXPECT_EQ(result.listingUtf8().find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos);
}

}  // namespace
}  // namespace liro::alignment::solvers
