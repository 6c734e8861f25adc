// Clothoid to clothoid: connections built beforehand with the independent
// geometry, and the failures with their messages.
#include "alignment/solvers/clothoid_clothoid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alignment/storage.hpp"
#include "alignment/solvers/clothoid_fixture.hpp"
#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::kInfiniteRadius;
using liro::alignment::kNoSolution;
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

const Pose kStart{-300.0, 800.0, 5.5};

struct KlklCase {
  const char* name;
  double a1, lambda10, lambda1;  // C1: parameter, length from its origin, where it is left
  double rK, lengthK;            // K: radius (0 straight) and length
  double a2, lambda20, lambda2;  // C2: parameter, length to its origin, where it is met
  double g1, g2;                 // turning senses
  double tolerance;
};

// C1 runs from its origin (row 1), K (row 2), C2 ends at its origin (row 3).
struct Built {
  TestRun t;
  explicit Built(const KlklCase& c, double straight) {
    auto& s = t.run.alignment;
    const Pose p1 = alongClothoid(kStart, 0.0, c.g1 * c.lambda1 / (c.a1 * c.a1), c.lambda1);
    const Pose p2 = c.rK == 0.0 ? alongLine(p1, c.lengthK) : alongArc(p1, c.rK, c.lengthK);
    const Pose origin = alongClothoid(p2, c.g2 * c.lambda2 / (c.a2 * c.a2), 0.0, c.lambda2);
    fx::clothoidFromOrigin(s, 1, kStart, c.a1, c.lambda10, c.g1, straight);
    fx::middle(s, 2, c.rK);
    fx::clothoidToOrigin(s, 3, origin, c.a2, c.lambda20, c.g2, straight);
    fx::givenPoint(s, p1);
  }
};

class Klkl : public ::testing::TestWithParam<std::tuple<KlklCase, double>> {};

TEST_P(Klkl, FindsTheLengthsOfTheBuiltGeometry) {
  const auto& [c, straight] = GetParam();
  Built b(c, straight);
  auto& s = b.t.run.alignment;
  std::vector<double> before;
  for (int row : {1, 3})
    for (int col = 1; col <= 24; ++col) before.push_back(s.R(row, col));
  sv::connectClothoidClothoid(b.t.run, 1, 3, 2);
  ASSERT_EQ(s.status, 0) << b.t.listingUtf8();
  EXPECT_NEAR(s.R(96, 22), c.lambda1, c.tolerance);
  EXPECT_NEAR(s.R(96, 23), c.lambda2, c.tolerance);
  EXPECT_EQ(b.t.listingUtf8(), "");
  std::size_t i = 0;
  for (int row : {1, 3})
    for (int col = 1; col <= 24; ++col, ++i)
      if (col != 17 && col != 18) {
        EXPECT_EQ(s.R(row, col), before[i]) << row << "," << col;
      }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Klkl,
    ::testing::Combine(
        ::testing::Values(
            // Both turning right.  (A circle of the radius the clothoids have at
            // the joints would make the two loci touch instead of cross.)
            KlklCase{"CircleBetween", 130, 80, 50, 150, 60, 110, 70, 40, 1, 1, 0.002},
            // Left-turning, different parameters, C2's chord much longer.
            KlklCase{"CircleBetweenAsymmetric", 90, 60, 25, -180, 35, 200, 150, 110, -1, -1, 0.002},
            // Reverse curve through a short straight: the clothoids turn apart.
            KlklCase{"StraightBetweenReverse", 120, 90, 45, 0, 30, 140, 100, 60, 1, -1, 0.005},
            KlklCase{"StraightBetween", 120, 90, 45, 0, 30, 140, 100, 60, 1, 1, 0.005}),
        ::testing::Values(kInfiniteRadius, 0.0)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == 0.0 ? "StraightZero" : "");
    });

TEST(KlklFailure, CircleLociApartAreMessages22And23) {
  Built b(KlklCase{"", 130, 80, 50, 250, 60, 110, 70, 40, 1, 1, 0}, kInfiniteRadius);
  auto& s = b.t.run.alignment;
  for (int col : {9, 15}) s.R(3, col) += 3000.0;  // C2 moved far away
  sv::connectClothoidClothoid(b.t.run, 1, 3, 2);
  EXPECT_EQ(s.status, kNoSolution);
  const std::string out = b.t.listingUtf8();
  EXPECT_EQ(count(out, " EL    1. KORDE MEL. PKT PÅ AVST"), 1) << out;
  EXPECT_EQ(count(out, " FRA UEND.PKT\n"), 1) << out;
  EXPECT_EQ(count(out, " HAR AVST. TIL GEOMET. STEDER FOR EL    3. BER."), 1) << out;
}

TEST(KlklFailure, StraightKWithNoUsablePositionIsMessage25) {
  Built b(KlklCase{"", 120, 90, 45, 0, 30, 140, 100, 60, 1, 1, 0}, kInfiniteRadius);
  auto& s = b.t.run.alignment;
  s.R(3, 20) += 2.0;  // C2's end direction turned so that no turn of C2 fits
  s.R(3, 24) += 2.0;
  sv::connectClothoidClothoid(b.t.run, 1, 3, 2);
  EXPECT_EQ(s.status, kNoSolution);
  EXPECT_EQ(count(b.t.listingUtf8(), " EL    1. SIST PRØVDE LENGDE"), 1) << b.t.listingUtf8();
}

TEST(KlklFailure, ParameterZeroIsNoSolutionAtOnce) {
  Built b(KlklCase{"", 130, 80, 50, 250, 60, 110, 70, 40, 1, 1, 0}, kInfiniteRadius);
  auto& s = b.t.run.alignment;
  s.R(3, 4) = 0.0;
  sv::connectClothoidClothoid(b.t.run, 1, 3, 2);
  EXPECT_EQ(s.status, kNoSolution);
  EXPECT_EQ(b.t.listingUtf8(), "");
}

}  // namespace

namespace {

// More than 30 passes end as no solution, without a message of their own:
// C1's start point is not a number, so no crossing ever converges.
TEST(KlklFailure, SearchWithoutAnAnswerEndsWithinItsPasses) {
  for (double rK : {150.0, 0.0}) {
    Built b(KlklCase{"", 130, 80, 50, rK, 60, 110, 70, 40, 1, 1, 0}, kInfiniteRadius);
    auto& s = b.t.run.alignment;
    s.R(1, 15) = std::nan("");
    b.t.shared.workBudget = 40;
    EXPECT_NO_THROW(sv::connectClothoidClothoid(b.t.run, 1, 3, 2));
    EXPECT_EQ(s.status, kNoSolution) << rK;
  }
}

}  // namespace
