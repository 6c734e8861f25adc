// The locus search and the clothoid to line / circle connections: helpers on
// constructed sample tables, the sampling against the clothoid integrated
// numerically, and connections whose true geometry is built beforehand.
#include "alignment/solvers/clothoid_connection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alignment/storage.hpp"
#include "alignment/solvers/clothoid_fixture.hpp"
#include "alignment/solvers/common.hpp"
#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::kInfiniteRadius;
using liro::alignment::kNoSolution;
using liro::alignment::Storage;
using liro::testing::Pose;
using liro::testing::TestRun;
using liro::testing::alongArc;
using liro::testing::alongClothoid;
using liro::testing::alongLine;
namespace fx = liro::testing::clothoid;
namespace sv = liro::alignment::solvers;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// ---------------------------------------------------------------- intersectChordCircle

struct ChordCrossingCase {
  const char* name;
  double y0, x0, y1, x1;  // chord from sample 1 to sample 3
  double f0, f1;          // their residuals
  sv::ChordCrossing result;
  double py, px, l;       // crossing point and length (a sign change)
};

class IntersectChordCircle : public ::testing::TestWithParam<ChordCrossingCase> {};

TEST_P(IntersectChordCircle, ChordAgainstCircle) {
  const auto& c = GetParam();
  TestRun t;
  auto& s = t.run.alignment;
  s.R(5, 15) = 0.0;  // centre of element 5 at the local origin, radius 10
  s.R(5, 16) = 0.0;
  s.R(94, 1) = 100.0;
  s.R(94, 3) = 140.0;
  s.R(95, 1) = c.y0;
  s.R(96, 1) = c.x0;
  s.R(95, 3) = c.y1;
  s.R(96, 3) = c.x1;
  s.R(100, 1) = c.f0;
  s.R(100, 3) = c.f1;
  s.status = 77;  // the status word is left alone
  EXPECT_EQ(sv::intersectChordCircle(t.run, 5, 10.0, 3), c.result);
  EXPECT_EQ(s.status, 77);
  if (c.result == sv::ChordCrossing::SignChange) {
    EXPECT_NEAR(s.R(96, 23), c.py, 1e-9);
    EXPECT_NEAR(s.R(96, 24), c.px, 1e-9);
    EXPECT_NEAR(s.R(97, 23), c.l, 1e-9);
  }
}

const double kH = std::sqrt(75.0);  // half chord of the circle at distance 5

INSTANTIATE_TEST_SUITE_P(
    Table, IntersectChordCircle,
    ::testing::Values(
        // Chord along X = 5 from Y = -20 to 20 (length 40, L 100 to 140).
        ChordCrossingCase{"SignChangeNearerCrossing", -20, 5, 20, 5, 1, -1, sv::ChordCrossing::SignChange, -kH, 5, 100 + (20 - kH)},
        ChordCrossingCase{"SignChangeFartherWhenNearerBehind", -5, 5, 20, 5, -1, 1, sv::ChordCrossing::SignChange, kH, 5, 100 + 40 * (5 + kH) / 25},
        ChordCrossingCase{"TwoCrossingsInsideNoSignChange", -20, 5, 20, 5, 1, 1, sv::ChordCrossing::TwoInside, 0, 0, 0},
        ChordCrossingCase{"ChordEndsBeforeCircle", -20, 5, -9, 5, 1, 1, sv::ChordCrossing::None, 0, 0, 0},
        ChordCrossingCase{"LineMissesCircle", -20, 12, 20, 12, 1, -1, sv::ChordCrossing::None, 0, 0, 0},
        // Touching line: the single point counts as both crossings and the
        // second try ends.
        ChordCrossingCase{"TangentChordEnds", -20, 10, 20, 10, 1, 1, sv::ChordCrossing::TwoInside, 0, 0, 0},
        ChordCrossingCase{"ZeroChordIsNone", 3, 3, 3, 3, 1, -1, sv::ChordCrossing::None, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- nearerInterval

// Samples 1..7 on tangents of direction 0 (along X) at Y = 0, 2, 4, 6: the
// distance of the given point from a tangent is its Y minus the sample's.
struct NateCase {
  const char* name;
  double f5;  // residual of sample 5 (sample 7 has -1): moves the interpolation
  double gy;
  int expected;
};

class Nate : public ::testing::TestWithParam<NateCase> {};

TEST_P(Nate, KeepsTheIntervalNearerTheGivenPoint) {
  const auto& c = GetParam();
  TestRun t;
  auto& s = t.run.alignment;
  const double ys[4] = {0, 2, 4, 6};
  const double fs[4] = {1, -1, c.f5, -1};
  for (int i = 0; i < 4; ++i) {
    const int j = 2 * i + 1;
    s.R(95, j) = ys[i];
    s.R(96, j) = 10.0 * i;
    s.R(97, j) = 0.0;
    s.R(100, j) = fs[i];
  }
  s.R(99, 22) = c.gy;
  s.R(99, 23) = 0.0;
  int j1 = 3;
  sv::nearerInterval(t.run, j1, 7);
  EXPECT_EQ(j1, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Nate,
                         ::testing::Values(NateCase{"FirstNearer", 1, 1.5, 3}, NateCase{"SecondNearer", 1, 4.0, 7},
                                           NateCase{"TieKeepsFirst", 1, 3.0, 3},
                                           // Interpolated at 3/4 of the second chord (Y 5.5): 2.2 against 2.3.
                                           NateCase{"InterpolationDecides", 3, 3.2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- estimateBulges

// Four samples 10 m apart along X, parameter A = 100; lengths increasing or
// decreasing.  Bulge of the chord ending at j: dL c / ((rho_j-2 + rho_j) 3).
double bulge(double a, double l0, double l1, double c) {
  const double r0 = l0 == 0.0 ? 100000.0 : a * a / l0, r1 = l1 == 0.0 ? 100000.0 : a * a / l1;
  return std::fabs(std::fabs(l1 - l0) * c / ((r0 + r1) * 3.0));
}

void bulgeTable(Storage& s, const std::vector<double>& ls, const std::vector<double>& fs) {
  s.R(7, 1) = 7.0;
  s.R(7, 4) = 100.0;
  for (std::size_t i = 0; i < ls.size(); ++i) {
    const int j = 2 * static_cast<int>(i) + 1;
    s.R(94, j) = ls[i];
    s.R(95, j) = 0.0;
    s.R(96, j) = 10.0 * static_cast<double>(i);
    s.R(100, j) = fs[i];
  }
}

TEST(Pfeil, BulgesOfEveryChordAndTheRadiusForAZeroLength) {
  TestRun t;
  auto& s = t.run.alignment;
  bulgeTable(s, {0, 10, 20, 30}, {1, 1, 1, 1});
  s.R(97, 2) = 11.0;
  s.R(97, 3) = 12.0;
  sv::estimateBulges(t.run, 94, 7, 7, sv::HiddenCrossing::Skip);
  EXPECT_DOUBLE_EQ(s.R(94, 2), bulge(100, 0, 10, 10));  // rho 100000 at the origin
  EXPECT_DOUBLE_EQ(s.R(94, 4), bulge(100, 10, 20, 10));
  EXPECT_DOUBLE_EQ(s.R(94, 6), bulge(100, 20, 30, 10));
  EXPECT_EQ(s.status, 0);  // bulges only: no search, interval untouched
  EXPECT_EQ(s.R(97, 2), 11.0);
  EXPECT_EQ(s.R(97, 3), 12.0);
}

struct PfeilCase {
  const char* name;
  std::vector<double> ls, fs;
  double lo, hi;  // the trial interval set
};

class PfeilSearch : public ::testing::TestWithParam<PfeilCase> {};

// Lengths 10..40: bulges 0.0222, 0.0400, 0.0571; 40..10 the reverse.
TEST_P(PfeilSearch, HiddenCrossingSetsTheInterval) {
  const auto& c = GetParam();
  TestRun t;
  auto& s = t.run.alignment;
  bulgeTable(s, c.ls, c.fs);
  sv::estimateBulges(t.run, 94, 7, 7, sv::HiddenCrossing::Look);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.R(97, 2), c.lo);
  EXPECT_EQ(s.R(97, 3), c.hi);
  EXPECT_EQ(t.listingUtf8(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PfeilSearch,
    ::testing::Values(
        // Bulge above the lower residual only: widened down one interval.
        PfeilCase{"LowerEndWidened", {10, 20, 30, 40}, {1, 0.03, 1, 1}, 10, 30},
        PfeilCase{"BothEnds", {10, 20, 30, 40}, {0.01, -0.01, 1, 1}, 10, 20},
        // Bulge above the upper residual only: remembered, widened up.
        PfeilCase{"UpperEndWidened", {40, 30, 20, 10}, {1, 0.05, 1, 1}, 40, 20},
        PfeilCase{"UpperEndAtTheLastSample", {40, 30, 20, 10}, {1, 1, 1, 0.01}, 20, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PfeilSearch, NoneHiddenReportsTheSmallestResidual) {
  TestRun t;
  auto& s = t.run.alignment;
  bulgeTable(s, {10, 20, 30, 40}, {1, -2, -0.5, 3});
  sv::estimateBulges(t.run, 94, 7, 7, sv::HiddenCrossing::Look);
  EXPECT_EQ(s.status, kNoSolution);
  const std::string out = t.listingUtf8();
  EXPECT_NE(out.find(" ELEMENT    7. MINSTE AVSTAND MELLOM DE GEOMETRISKE STEDER   -0.50\n"), std::string::npos) << out;
}

// ---------------------------------------------------------------- sampleClothoidLocus

struct KlitCase {
  const char* name;
  double a, lambda0, rK;  // clothoid ending at its origin; K's radius
  int np;
};

class Klit : public ::testing::TestWithParam<KlitCase> {};

// Clothoid E2 (row 3) ending at its origin; every sample is K's centre for
// the clothoid point at L from the origin, with equal steps of the tangent
// angle between the radii.
TEST_P(Klit, SamplesTheLocusOfKsCentre) {
  const auto& c = GetParam();
  TestRun t;
  auto& s = t.run.alignment;
  const Pose origin{50.0, 20.0, 0.7};
  fx::clothoidToOrigin(s, 3, origin, c.a, c.lambda0, 1.0, kInfiniteRadius);
  fx::middle(s, 2, c.rK);
  s.R(95, 22) = s.R(95, 23) = s.R(95, 24) = 0.0;
  std::vector<double> before(25);
  for (int col = 1; col <= 24; ++col) before[static_cast<std::size_t>(col)] = s.R(3, col);

  int b = 94;
  sv::sampleClothoidLocus(t.run, 3, 2, b, sv::SampleInterval::FromRadii);
  ASSERT_EQ(b, c.np);
  const double tau1 = c.lambda0 * c.lambda0 / (2 * c.a * c.a);
  const int n = (c.np - 1) / 2;
  for (int j = 1; j <= c.np; j += 2) {
    const double tau = tau1 * (1.0 - static_cast<double>((j - 1) / 2) / n);
    const double l = c.a * std::sqrt(2 * tau);
    EXPECT_NEAR(s.R(94, j), l, 1e-9) << j;
    const Pose p = fx::beforeOrigin(origin, c.a, l, 1.0);
    const Pose centre{p.y + c.rK * std::cos(p.dir), p.x - c.rK * std::sin(p.dir), p.dir};
    EXPECT_NEAR(s.R(95, j), centre.y, 2e-5) << j;
    EXPECT_NEAR(s.R(96, j), centre.x, 2e-5) << j;
    EXPECT_NEAR(s.R(97, j), p.dir, 1e-7) << j;
  }
  // The clothoid is left as it was, with its start direction from column 19.
  for (int col = 5; col <= 24; ++col)
    if (col != 17) {
      EXPECT_EQ(s.R(3, col), before[static_cast<std::size_t>(col)]) << col;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Klit,
                         ::testing::Values(KlitCase{"SixSamples", 150.0, 90.0, 300.0, 11},
                                           // Arc and chord of the sharp end's step differ by 0.11 m.
                                           KlitCase{"ElevenSamplesForACoarseStep", 2168.9, 3360.0, 0.0, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Klit, ParameterZeroIsNoSolutionAtOnce) {
  TestRun t;
  auto& s = t.run.alignment;
  s.R(3, 2) = 250.0;
  int b = 94;
  sv::sampleClothoidLocus(t.run, 3, 2, b, sv::SampleInterval::FromRadii);
  EXPECT_EQ(s.status, kNoSolution);
  EXPECT_EQ(s.R(94, 1), 0.0);
}

// ---------------------------------------------------------------- connectLineClothoid, connectCircleClothoid

// A connection built beforehand with the independent geometry: the solver
// must find the lengths the construction used.
struct Built {
  TestRun t;
  double len1 = 0.0, len2 = 0.0;  // expected R(96,22), R(96,23)
};

const Pose kStart{1000.0, -500.0, 0.3};

// Line E1 80 m, circle K R 300 over 50 m, clothoid E2 (A 150, 90 m from R 250
// to straight) met 60 m before its origin.
void lineCircleClothoid(Built& b, double straight) {
  auto& s = b.t.run.alignment;
  const Pose p1 = alongLine(kStart, 80.0);
  const Pose p2 = alongArc(p1, 300.0, 50.0);
  const Pose origin = alongClothoid(p2, 60.0 / (150.0 * 150.0), 0.0, 60.0);
  fx::lineE1(s, 1, kStart);
  fx::middle(s, 2, 300.0);
  fx::clothoidToOrigin(s, 3, origin, 150.0, 90.0, 1.0, straight);
  fx::givenPoint(s, p1);
  b.len1 = 80.0;
  b.len2 = 60.0;
}

// Clothoid E1 (A 130, from straight to 80 m) left 50 m after its origin,
// circle K R -250 (left) over 60 m, line E2 70 m.
void clothoidCircleLine(Built& b, double straight) {
  auto& s = b.t.run.alignment;
  const Pose p1 = alongClothoid(kStart, 0.0, -50.0 / (130.0 * 130.0), 50.0);
  const Pose p2 = alongArc(p1, -250.0, 60.0);
  const Pose p3 = alongLine(p2, 70.0);
  fx::clothoidFromOrigin(s, 1, kStart, 130.0, 80.0, -1.0, straight);
  fx::middle(s, 2, -250.0);
  fx::lineE2(s, 3, p3);
  fx::givenPoint(s, p1);
  b.len1 = 50.0;
  b.len2 = 70.0;
}

// Circle E1 R 500 over 70 m, circle K R 200 over 40 m, clothoid E2 (A 120,
// 80 m from R 180 to straight) met 50 m before its origin.
void circleCircleClothoid(Built& b, double straight) {
  auto& s = b.t.run.alignment;
  const Pose p1 = alongArc(kStart, 500.0, 70.0);
  const Pose p2 = alongArc(p1, 200.0, 40.0);
  const Pose origin = alongClothoid(p2, 50.0 / (120.0 * 120.0), 0.0, 50.0);
  fx::circleThrough(s, 1, kStart, 500.0, true);
  fx::middle(s, 2, 200.0);
  fx::clothoidToOrigin(s, 3, origin, 120.0, 80.0, 1.0, straight);
  fx::givenPoint(s, p1);
  b.len1 = 70.0;
  b.len2 = 50.0;
}

// Clothoid E1 (A 140, straight to 90 m) left after 40 m, circle K R 260 over
// 45 m, circle E2 R 900, 65 m back from its reference end.
void clothoidCircleCircle(Built& b, double straight) {
  auto& s = b.t.run.alignment;
  const Pose p1 = alongClothoid(kStart, 0.0, 40.0 / (140.0 * 140.0), 40.0);
  const Pose p2 = alongArc(p1, 260.0, 45.0);
  const Pose p3 = alongArc(p2, 900.0, 65.0);
  fx::clothoidFromOrigin(s, 1, kStart, 140.0, 90.0, 1.0, straight);
  fx::middle(s, 2, 260.0);
  fx::circleThrough(s, 3, p3, 900.0, false);
  fx::givenPoint(s, p1);
  b.len1 = 40.0;
  b.len2 = 65.0;
}

// Circle E1 R 400 over 60 m, straight K 50 m, clothoid E2 (A 100, 70 m from
// R 142.9 to straight) met 40 m before its origin.
void circleLineClothoid(Built& b, double straight) {
  auto& s = b.t.run.alignment;
  const Pose p1 = alongArc(kStart, 400.0, 60.0);
  const Pose p2 = alongLine(p1, 50.0);
  const Pose origin = alongClothoid(p2, 40.0 / (100.0 * 100.0), 0.0, 40.0);
  fx::circleThrough(s, 1, kStart, 400.0, true);
  fx::middle(s, 2, 0.0);
  fx::clothoidToOrigin(s, 3, origin, 100.0, 70.0, 1.0, straight);
  fx::givenPoint(s, p1);
  b.len1 = 60.0;
  b.len2 = 40.0;
}

// Line E1 30 m, a chain of a circle R 200 over 40 m, straight K 50 m,
// clothoid E2 (A 100, 70 m) met 40 m before its origin.
void lineChainLineClothoid(Built& b, double straight) {
  auto& s = b.t.run.alignment;
  const Pose p1 = alongLine(kStart, 30.0);
  const Pose p2 = alongArc(p1, 200.0, 40.0);
  const Pose p3 = alongLine(p2, 50.0);
  const Pose origin = alongClothoid(p3, 40.0 / (100.0 * 100.0), 0.0, 40.0);
  const Pose chain = alongArc({0.0, 0.0, 0.0}, 200.0, 40.0);
  fx::lineE1(s, 1, kStart);
  fx::middle(s, 3, 0.0);
  fx::clothoidToOrigin(s, 4, origin, 100.0, 70.0, 1.0, straight);
  s.R(94, 22) = chain.x;
  s.R(94, 23) = chain.y;
  s.R(94, 24) = chain.dir;
  fx::givenPoint(s, p2);
  b.len1 = 30.0;
  b.len2 = 40.0;
}

// Chain offsets of row 95 for a chain run back from the point `at` where it
// leaves E2 to K's end `kEnd`: K's end seen from `at`, along its direction
// and across to the right, and the change of direction.
void chainBack(liro::alignment::Storage& s, const Pose& at, const Pose& kEnd) {
  const double dy = kEnd.y - at.y, dx = kEnd.x - at.x;
  s.R(95, 22) = dy * std::sin(at.dir) + dx * std::cos(at.dir);
  s.R(95, 23) = dy * std::cos(at.dir) - dx * std::sin(at.dir);
  s.R(95, 24) = kEnd.dir - at.dir;
}

// Clothoid E1 (A 100, straight to 70 m) left 40 m after its origin, straight
// K 50 m, a chain of a circle R 200 over 40 m, line E2 30 m.
void clothoidStraightChainLine(Built& b, double straight) {
  auto& s = b.t.run.alignment;
  const Pose p1 = alongClothoid(kStart, 0.0, 40.0 / (100.0 * 100.0), 40.0);
  const Pose p2 = alongLine(p1, 50.0);
  const Pose p3 = alongArc(p2, 200.0, 40.0);
  const Pose p4 = alongLine(p3, 30.0);
  fx::clothoidFromOrigin(s, 1, kStart, 100.0, 70.0, 1.0, straight);
  fx::middle(s, 2, 0.0);
  fx::lineE2(s, 4, p4);
  chainBack(s, p3, p2);
  fx::givenPoint(s, p1);
  b.len1 = 40.0;
  b.len2 = 30.0;
}

// Clothoid E1 (A 100, straight to 70 m) left after 40 m, straight K 50 m,
// circle E2 R 400, 60 m back from its reference end.
void clothoidStraightCircle(Built& b, double straight) {
  auto& s = b.t.run.alignment;
  const Pose p1 = alongClothoid(kStart, 0.0, 40.0 / (100.0 * 100.0), 40.0);
  const Pose p2 = alongLine(p1, 50.0);
  const Pose p3 = alongArc(p2, 400.0, 60.0);
  fx::clothoidFromOrigin(s, 1, kStart, 100.0, 70.0, 1.0, straight);
  fx::middle(s, 2, 0.0);
  fx::circleThrough(s, 3, p3, 400.0, false);
  fx::givenPoint(s, p1);
  b.len1 = 40.0;
  b.len2 = 60.0;
}

// Circle E1 R 120 over 220 m (a turn of 117 grads), circle K R 200 over 40 m,
// clothoid E2 (A 120, 80 m from R 180 to straight) met 50 m before its origin.
void longArcCircleClothoid(Built& b, double straight) {
  auto& s = b.t.run.alignment;
  const Pose p1 = alongArc(kStart, 120.0, 220.0);
  const Pose p2 = alongArc(p1, 200.0, 40.0);
  const Pose origin = alongClothoid(p2, 50.0 / (120.0 * 120.0), 0.0, 50.0);
  fx::circleThrough(s, 1, kStart, 120.0, true);
  fx::middle(s, 2, 200.0);
  fx::clothoidToOrigin(s, 3, origin, 120.0, 80.0, 1.0, straight);
  fx::givenPoint(s, p1);
  b.len1 = 220.0;
  b.len2 = 50.0;
}

struct ConnectionCase {
  const char* name;
  void (*build)(Built&, double);
  void (*solver)(liro::alignment::Context&, int, int, int);
  int e1, e2, k;
  // The search stops at 0.5 mm between the loci; through a straight K that
  // leaves a few millimetres of arc on a large circle.
  double tolerance = 0.002;
};

class Connection : public ::testing::TestWithParam<std::tuple<ConnectionCase, double>> {};

TEST_P(Connection, FindsTheLengthsOfTheBuiltGeometry) {
  const auto& [c, straight] = GetParam();
  Built b;
  c.build(b, straight);
  auto& s = b.t.run.alignment;
  std::vector<double> before;
  for (int row : {c.e1, c.e2})
    for (int col = 1; col <= 24; ++col) before.push_back(s.R(row, col));
  s.status = 0;
  c.solver(b.t.run, c.e1, c.e2, c.k);
  ASSERT_EQ(s.status, 0) << b.t.listingUtf8();
  EXPECT_NEAR(s.R(96, 22), b.len1, c.tolerance);
  EXPECT_NEAR(s.R(96, 23), b.len2, c.tolerance);
  EXPECT_EQ(b.t.listingUtf8(), "");
  // Only the lengths carry the result: both fixed elements are as they were
  // (the clothoid's start direction aside).
  std::size_t i = 0;
  for (int row : {c.e1, c.e2})
    for (int col = 1; col <= 24; ++col, ++i)
      if (col != 17 && col != 18) {
        EXPECT_EQ(s.R(row, col), before[i]) << row << "," << col;
      }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Connection,
    ::testing::Combine(::testing::Values(ConnectionCase{"LineCircleClothoid", lineCircleClothoid, sv::connectLineClothoid, 1, 3, 2},
                                         ConnectionCase{"ClothoidCircleLine", clothoidCircleLine, sv::connectLineClothoid, 1, 3, 2},
                                         ConnectionCase{"LineChainStraightClothoid", lineChainLineClothoid,
                                                        sv::connectLineClothoid, 1, 4, 3},
                                         ConnectionCase{"CircleCircleClothoid", circleCircleClothoid, sv::connectCircleClothoid, 1,
                                                        3, 2},
                                         ConnectionCase{"ClothoidCircleCircle", clothoidCircleCircle, sv::connectCircleClothoid, 1,
                                                        3, 2},
                                         ConnectionCase{"CircleStraightClothoid", circleLineClothoid, sv::connectCircleClothoid, 1,
                                                        3, 2, 0.005},
                                         ConnectionCase{"ClothoidStraightChainLine", clothoidStraightChainLine,
                                                        sv::connectLineClothoid, 1, 4, 2},
                                         ConnectionCase{"ClothoidStraightCircle", clothoidStraightCircle, sv::connectCircleClothoid,
                                                        1, 3, 2, 0.005},
                                         ConnectionCase{"LongArcCircleClothoid", longArcCircleClothoid, sv::connectCircleClothoid,
                                                        1, 3, 2}),
                       // The straight end as the input listing leaves it, and as 0 without it.
                       ::testing::Values(kInfiniteRadius, 0.0)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == 0.0 ? "StraightZero" : "");
    });

TEST(Grkl, TurnTheClothoidCannotMakeIsMessage24) {
  Built b;
  lineChainLineClothoid(b, kInfiniteRadius);
  auto& s = b.t.run.alignment;
  s.R(94, 24) = -s.R(94, 24);  // the chain turns left: the clothoid would have to turn back
  sv::connectLineClothoid(b.t.run, 1, 4, 3);
  EXPECT_EQ(s.status, kNoSolution);
  const std::string out = b.t.listingUtf8();
  EXPECT_EQ(count(out, " ELEMENT    4. FORBINDELSE UMULIG (VINKELDIFF.)"), 1) << out;
}

TEST(Grkl, StraightKWithoutAChainIsMessage7) {
  Built b;
  lineChainLineClothoid(b, kInfiniteRadius);
  auto& s = b.t.run.alignment;
  s.R(1, 19) = s.R(4, 20) - 0.2;  // the line turned so that the clothoid's turn is possible
  s.R(94, 22) = s.R(94, 23) = s.R(94, 24) = 0.0;
  sv::connectLineClothoid(b.t.run, 1, 4, 3);
  EXPECT_EQ(s.status, kNoSolution);
  EXPECT_EQ(count(b.t.listingUtf8(), " EL    3. MELLOM RETTLINJER MÅ IKKE RETTLINJE VÆRE MELLOMELEMENT"), 1)
      << b.t.listingUtf8();
}

TEST(Grkl, LociThatNeverMeetReportMessage21) {
  Built b;
  lineCircleClothoid(b, kInfiniteRadius);
  auto& s = b.t.run.alignment;
  s.R(1, 5) += 400.0;  // the line moved far to the side
  sv::connectLineClothoid(b.t.run, 1, 3, 2);
  EXPECT_EQ(s.status, kNoSolution);
  EXPECT_EQ(count(b.t.listingUtf8(), "MINSTE AVSTAND MELLOM DE GEOMETRISKE STEDER"), 1) << b.t.listingUtf8();
}

TEST(Krkl, LociThatNeverMeetReportMessage21) {
  Built b;
  circleCircleClothoid(b, kInfiniteRadius);
  auto& s = b.t.run.alignment;
  for (int col : {5, 15}) s.R(1, col) += 2000.0;  // the circle moved far to the side
  sv::connectCircleClothoid(b.t.run, 1, 3, 2);
  EXPECT_EQ(s.status, kNoSolution);
  EXPECT_EQ(count(b.t.listingUtf8(), "MINSTE AVSTAND MELLOM DE GEOMETRISKE STEDER"), 1) << b.t.listingUtf8();
}

TEST(Tracing, TraceLinesDoNotChangeTheConnection) {
  Built plain, traced;
  lineCircleClothoid(plain, kInfiniteRadius);
  lineCircleClothoid(traced, kInfiniteRadius);
  traced.t.run.alignment.printSwitch = -1.0;
  sv::connectLineClothoid(plain.t.run, 1, 3, 2);
  sv::connectLineClothoid(traced.t.run, 1, 3, 2);
  EXPECT_EQ(plain.t.run.alignment.R(96, 22), traced.t.run.alignment.R(96, 22));
  EXPECT_EQ(plain.t.run.alignment.R(96, 23), traced.t.run.alignment.R(96, 23));
  const std::string out = traced.t.listingUtf8();
  EXPECT_EQ(out.rfind("\n ***GRKL       1       3       2\n", 0), 0) << out.substr(0, 200);
  EXPECT_GE(count(out, " ***KLIT       3       2      94"), 1);
}

}  // namespace

namespace {

// Every search ends within its pass limit, whatever the table holds: a
// reference point that is not a number makes every residual NaN, so no test
// of convergence ever succeeds.  A budget of 40 work units lets through the
// 30 passes of a search and nothing endless.
struct BoundCase {
  const char* name;
  void (*build)(Built&, double);
  void (*solver)(liro::alignment::Context&, int, int, int);
  int e1, e2, k;
};

class Bounded : public ::testing::TestWithParam<BoundCase> {};

TEST_P(Bounded, SearchWithoutAnAnswerEndsAsNoSolution) {
  const auto& c = GetParam();
  Built b;
  c.build(b, kInfiniteRadius);
  auto& s = b.t.run.alignment;
  s.R(c.e1, 5) = std::nan("");
  b.t.shared.workBudget = 40;
  EXPECT_NO_THROW(c.solver(b.t.run, c.e1, c.e2, c.k));
  EXPECT_EQ(s.status, kNoSolution);
}

INSTANTIATE_TEST_SUITE_P(Table, Bounded,
                         ::testing::Values(BoundCase{"GrklCircle", lineCircleClothoid, sv::connectLineClothoid, 1, 3, 2},
                                           BoundCase{"KrklCircle", circleCircleClothoid, sv::connectCircleClothoid, 1, 3, 2},
                                           BoundCase{"KrklStraight", circleLineClothoid, sv::connectCircleClothoid, 1, 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The radius of a clothoid's cut end: what pointAtLength found at the connection point
// (R(100,23)) goes into the radius column of the end that moved; the origin
// (infinite radius) is written as 0; lines and circles keep their radii.
struct CutCase {
  const char* name;
  double rBeg, rEnd, atPoint;
  bool endMoves;
  double wantBeg, wantEnd;
};

class CutEnd : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutEnd, RadiusOfTheEndThatMoved) {
  const auto& c = GetParam();
  TestRun t;
  auto& s = t.run.alignment;
  s.R(4, 2) = c.rBeg;
  s.R(4, 3) = c.rEnd;
  s.R(100, 23) = c.atPoint;
  sv::radiusAtConnection(s, 4, c.endMoves);
  EXPECT_EQ(s.R(4, 2), c.wantBeg);
  EXPECT_EQ(s.R(4, 3), c.wantEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CutEnd,
    ::testing::Values(CutCase{"BeforeTheGapEndMoves", kInfiniteRadius, 250, 375, true, kInfiniteRadius, 375},
                      CutCase{"AfterTheGapStartMoves", -250, 0, -375, false, -375, 0},
                      CutCase{"CutAtTheOrigin", 250, kInfiniteRadius, kInfiniteRadius, true, 250, 0},
                      CutCase{"CircleUntouched", 300, 300, 500, true, 300, 300},
                      CutCase{"LineUntouched", 0, 0, 500, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
