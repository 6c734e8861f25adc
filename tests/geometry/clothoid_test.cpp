// The clothoid point by the series and by the Fresnel integrals, against an
// independent numerical integration of the tangent direction.
#include "geometry/clothoid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/independent_geometry.hpp"

namespace {

namespace ig = liro::testing;

// The clothoid from its origin heading north, curvature l / A^2 turning right.
ig::Pose independent(double a, double l) { return ig::alongClothoid({0.0, 0.0, 0.0}, 0.0, l / (a * a), l); }

TEST(Clothoid, FresnelIntegralsMatchAnIndependentIntegration) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> param(20.0, 800.0), ratio(0.01, 3.0);
  for (int k = 0; k < 200; ++k) {
    const double a = param(rng), l = a * ratio(rng) * (k % 3 == 0 ? -1.0 : 1.0);
    const auto p = liro::geometry::clothoidAtLength(a, l);
    const ig::Pose want = independent(a, std::fabs(l));
    const double sign = l < 0.0 ? -1.0 : 1.0;
    EXPECT_NEAR(p.x, sign * want.x, 1e-9 * a) << a << " " << l;
    EXPECT_NEAR(p.y, sign * want.y, 1e-9 * a) << a << " " << l;
    EXPECT_NEAR(p.tau, want.dir, 1e-12) << a << " " << l;
  }
  // A long one, 70 turns of the spiral: it winds about its pole at
  // A sqrt(pi) / 2 on each axis, at about its radius of curvature A^2 / l.
  const double a = 10.0, l = 300.0;
  const auto far = liro::geometry::clothoidAtLength(a, l);
  EXPECT_NEAR(far.tau, 450.0, 1e-9);
  const double pole = a * std::sqrt(3.141592653589793) / 2.0;
  EXPECT_NEAR(std::hypot(far.x - pole, far.y - pole), a * a / l, 1e-3);
}

TEST(Clothoid, SeriesAgreesWithTheIntegralsWhereItConverges) {
  for (double tau : {0.0, 1e-6, 0.01, 0.1, 0.5, 1.0, 1.5}) {
    const double a = 150.0, l = a * std::sqrt(2.0 * tau);
    const auto series = liro::geometry::clothoidBySeries(a, tau);
    const auto exact = liro::geometry::clothoidAtLength(a, l);
    // Seven terms: the first term left out is tau^13 / (25 * 12!) or so.
    const double bound = l * (std::pow(tau, 13) / (25.0 * 479001600.0) + 1e-14) * 4.0;
    EXPECT_NEAR(series.x, exact.x, bound + 1e-12) << tau;
    EXPECT_NEAR(series.y, exact.y, bound + 1e-12) << tau;
    EXPECT_EQ(series.tau, tau);
  }
  EXPECT_EQ(liro::geometry::clothoidBySeries(0.0, 1.0).x, 0.0);
  EXPECT_EQ(liro::geometry::clothoidAtLength(0.0, 10.0).y, 0.0);
}

}  // namespace
