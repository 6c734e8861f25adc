// Plane geometry: offsets, distances, line intersection and circles, checked
// on seeded figures built forward from known points.
#include "geometry/plane.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/angles.hpp"

namespace {

using liro::geometry::Point;
using liro::geometry::Pose;

constexpr double kTol = 1e-7;  // metres, for coordinates of a few km

void expectNear(const Point& got, const Point& want, double tol = kTol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

TEST(Plane, RightOfNorthIsEast) {
  const Pose north{{100.0, 200.0}, 0.0};
  expectNear(liro::geometry::offsetRight(north, 5.0), {100.0, 205.0});
  expectNear(liro::geometry::advance(north, 10.0, -2.0), {110.0, 198.0});
  EXPECT_NEAR(liro::geometry::rightDistance(north, {150.0, 203.0}), 3.0, 1e-12);
  const Pose east{{0.0, 0.0}, liro::geometry::kPi / 2.0};
  expectNear(liro::geometry::offsetRight(east, 5.0), {-5.0, 0.0});  // right of east is south
  EXPECT_NEAR(liro::geometry::directionTo({0.0, 0.0}, {0.0, 7.0}), liro::geometry::kPi / 2.0, 1e-15);
}

TEST(Plane, SeededFiguresReproduced) {
  std::mt19937_64 rng(20270102);
  std::uniform_real_distribution<double> coord(-5000.0, 5000.0), dir(-7.0, 7.0), len(-300.0, 300.0),
      radius(1.0, 2000.0);
  for (int k = 0; k < 500; ++k) {
    const Point q{coord(rng), coord(rng)};
    const Pose a{q, dir(rng)};
    // Advance then measure: the across part is the right distance, the along
    // part its projection.
    const double along = len(rng), right = len(rng);
    const Point z = liro::geometry::advance(a, along, right);
    EXPECT_NEAR(liro::geometry::rightDistance(a, z), right, kTol);
    EXPECT_NEAR(std::hypot(z.x - q.x, z.y - q.y), std::hypot(along, right), kTol);

    // Two lines through q, each given by another point on it.
    const Pose b{q, dir(rng)};
    if (std::fabs(std::sin(b.dir - a.dir)) < 1e-3) continue;
    const Pose a2{liro::geometry::advance(a, len(rng), 0.0), a.dir + (k % 2 ? liro::geometry::kPi : 0.0)};
    const Pose b2{liro::geometry::advance(b, len(rng), 0.0), b.dir};
    const auto x = liro::geometry::intersectLines(a2, b2);
    ASSERT_TRUE(x.has_value());
    expectNear(*x, q, 1e-6);

    // A circle about q through three of its points; the centres through two.
    const double r = radius(rng);
    const double t0 = dir(rng), t1 = t0 + 0.5 + std::fabs(dir(rng)) / 4, t2 = t1 + 0.5 + std::fabs(dir(rng)) / 4;
    const auto on = [&](double t) { return Point{q.x + r * std::cos(t), q.y + r * std::sin(t)}; };
    const auto c = liro::geometry::circleThrough(on(t0), on(t1), on(t2));
    ASSERT_TRUE(c.has_value());
    expectNear(c->centre, q, 1e-6);
    EXPECT_NEAR(c->radius, r, 1e-6);
    const auto centres = liro::geometry::centresThrough(on(t0), on(t1), -r);
    ASSERT_TRUE(centres.has_value());
    const Point& near = std::hypot((*centres)[0].x - q.x, (*centres)[0].y - q.y) < 1e-3 ? (*centres)[0] : (*centres)[1];
    expectNear(near, q, 1e-6);
  }
}

TEST(Plane, DegenerateFiguresGiveNothing) {
  EXPECT_FALSE(liro::geometry::intersectLines({{0, 0}, 0.3}, {{5, 5}, 0.3}).has_value());
  EXPECT_FALSE(liro::geometry::intersectLines({{0, 0}, 0.3}, {{5, 5}, 0.3 + liro::geometry::kPi}).has_value());
  EXPECT_FALSE(liro::geometry::intersectLines({{0, 0}, NAN}, {{5, 5}, 1.0}).has_value());
  EXPECT_FALSE(liro::geometry::circleThrough({0, 0}, {1, 1}, {3, 3}).has_value());
  EXPECT_FALSE(liro::geometry::circleThrough({0, 0}, {0, 0}, {3, 1}).has_value());
  EXPECT_FALSE(liro::geometry::centresThrough({0, 0}, {0, 0}, 5.0).has_value());
  EXPECT_FALSE(liro::geometry::centresThrough({0, 0}, {10.001, 0}, 5.0).has_value());
  // At the diameter both centres are the midpoint.
  const auto both = liro::geometry::centresThrough({0, 0}, {10, 0}, 5.0);
  ASSERT_TRUE(both.has_value());
  expectNear((*both)[0], {5, 0}, 1e-12);
  expectNear((*both)[1], {5, 0}, 1e-12);
  // The right-turning arc from a to b (heading north) has its centre east.
  const auto c = liro::geometry::centresThrough({0, 0}, {10, 0}, 13.0);
  ASSERT_TRUE(c.has_value());
  expectNear((*c)[0], {5, 12}, 1e-12);
  expectNear((*c)[1], {5, -12}, 1e-12);
}

TEST(Angles, OneFunctionPerRange) {
  using liro::geometry::kPi;
  using liro::geometry::kTwoPi;
  const struct {
    double in, signedWant, positiveWant;
  } cases[] = {
      {0.0, 0.0, 0.0},
      {kPi, kPi, kPi},            // the half turn stays on the positive side
      {-kPi, kPi, kPi},
      {kPi + 1e-9, -kPi + 1e-9, kPi + 1e-9},
      {-0.25, -0.25, kTwoPi - 0.25},
      {5 * kTwoPi + 1.0, 1.0, 1.0},
      {-5 * kTwoPi - 1.0, -1.0, kTwoPi - 1.0},
      {-1e-17, -1e-17, 0.0},      // a whole turn after rounding: 0, never 2 pi
      {NAN, 0.0, 0.0},
      {INFINITY, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(liro::geometry::signedAngle(c.in), c.signedWant, 1e-12) << c.in;
    const double p = liro::geometry::positiveAngle(c.in);
    EXPECT_NEAR(p, c.positiveWant, 1e-12) << c.in;
    EXPECT_TRUE(p >= 0.0 && p < kTwoPi) << c.in;
  }
  // A routine's own decimal of 2 pi keeps its own range ends.
  EXPECT_EQ(liro::geometry::signedAngle(-3.141592654, 6.283185308), 3.141592654);
  // The window of one turn from -pi/2.
  const double lo = -1.570796327, hi = 4.712388981, turn = 6.283185308;
  EXPECT_NEAR(liro::geometry::angleInWindow(-2.0, lo, hi, turn), -2.0 + turn, 1e-12);
  EXPECT_NEAR(liro::geometry::angleInWindow(4.0, lo, hi, turn), 4.0, 1e-12);
  EXPECT_NEAR(liro::geometry::angleInWindow(5.0 + 3 * turn, lo, hi, turn), 5.0 - turn, 1e-9);
  EXPECT_EQ(liro::geometry::angleInWindow(NAN, lo, hi, turn), 0.0);
  // Grads: 0 and 400 kept, whole turns taken off or added.
  const double grads[][2] = {{0, 0}, {400, 400}, {800, 400}, {812.5, 12.5}, {-0.5, 399.5}, {-400, 0}, {-1200.25, 399.75}};
  for (const auto& g : grads) EXPECT_NEAR(liro::geometry::gradsInTurn(g[0]), g[1], 1e-9) << g[0];
  EXPECT_TRUE(std::isnan(liro::geometry::gradsInTurn(NAN)));
}

}  // namespace
