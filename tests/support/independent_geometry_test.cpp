#include <gtest/gtest.h>

#include "support/independent_geometry.hpp"

namespace {

using namespace liro::testing;

// The integrated clothoid must reproduce an arc when the curvature is constant
// and the Fresnel series for a clothoid from its origin.
TEST(IndependentGeometry, ClothoidAgreesWithClosedForms) {
  const Pose start{100.0, 200.0, 0.3};
  const Pose arc = alongArc(start, 250.0, 80.0);
  const Pose asClothoid = alongClothoid(start, 1.0 / 250.0, 1.0 / 250.0, 80.0);
  EXPECT_NEAR(arc.y, asClothoid.y, 1e-9);
  EXPECT_NEAR(arc.x, asClothoid.x, 1e-9);

  // Clothoid A = 100 from its origin to R = 200 (L = 50): series values.
  const double a = 100.0, l = 50.0, tau = l * l / (2 * a * a);
  double xs = 0, ys = 0;
  double term = 1.0;
  for (int k = 0; k < 8; ++k) {
    // x = l * sum (-1)^k tau^(2k) / ((4k+1)(2k)!), y = l * sum (-1)^k tau^(2k+1) / ((4k+3)(2k+1)!)
    double f2k = 1, f2k1 = 1;
    for (int i = 2; i <= 2 * k; ++i) f2k *= i;
    f2k1 = f2k * (2 * k + 1);
    term = (k % 2 ? -1 : 1);
    xs += term * std::pow(tau, 2 * k) / ((4 * k + 1) * f2k);
    ys += term * std::pow(tau, 2 * k + 1) / ((4 * k + 3) * f2k1);
  }
  const Pose c = alongClothoid({0, 0, 0}, 0.0, 1.0 / 200.0, l);
  EXPECT_NEAR(c.x, l * xs, 1e-12);
  EXPECT_NEAR(c.y, l * ys, 1e-12);
  EXPECT_NEAR(c.dir, tau, 1e-15);
}

}  // namespace
