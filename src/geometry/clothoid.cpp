#include "geometry/clothoid.hpp"

#include <algorithm>
#include <cmath>

namespace liro::geometry {

ClothoidPoint clothoidBySeries(double a, double tau, int terms) {
  if (a == 0.0) return {};
  double s1 = 0.0, s2 = 0.0;
  double power = 1.0;      // tau^n, n = 2k-2 then 2k-1
  double factorial = 1.0;  // n!
  double alternate = 1.0;
  for (int k = 1; k <= terms; ++k) {
    const int n = 2 * k - 2;
    if (n > 0) {
      power *= tau;
      factorial *= n;
    }
    s1 += alternate * power / ((4.0 * k - 3.0) * factorial);
    power *= tau;
    factorial *= n + 1;
    s2 += alternate * power / ((4.0 * k - 1.0) * factorial);
    alternate = -alternate;
  }
  const double l = a * std::sqrt(2.0 * tau);
  return {l * s1, l * s2, tau};
}

ClothoidPoint clothoidAtLength(double a, double l) {
  if (a == 0.0 || !std::isfinite(a) || !std::isfinite(l)) return {};
  const double tau = l * l / (2.0 * a * a);
  // x = l * integral_0^1 cos(tau t^2) dt, y likewise with sin: composite
  // five-point Gauss-Legendre, panels short enough that the phase changes by
  // at most a quarter radian across one.
  static constexpr double kNode[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                      0.9061798459386640};
  static constexpr double kWeight[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                        0.4786286704993665, 0.2369268850561891};
  const double wanted = std::ceil(8.0 * tau) + 2.0;
  const int panels = static_cast<int>(std::min(wanted, 40000.0));
  const double h = 1.0 / panels;
  double c = 0.0, s = 0.0;
  for (int p = 0; p < panels; ++p) {
    const double mid = (p + 0.5) * h;
    for (int k = 0; k < 5; ++k) {
      const double t = mid + 0.5 * h * kNode[k];
      const double phase = tau * t * t;
      c += kWeight[k] * std::cos(phase);
      s += kWeight[k] * std::sin(phase);
    }
  }
  return {l * 0.5 * h * c, l * 0.5 * h * s, tau};
}

}  // namespace liro::geometry
