// Geometry computed independently of the routines under test: closed forms
// for lines and arcs, and the clothoid by numerical integration of its
// Fresnel integrals.  Coordinates as in program 2101: Y east, X north,
// directions in radians from the X axis toward the Y axis, positive radius
// turning right.
#pragma once

#include <cmath>
#include <functional>

namespace liro::testing {

struct Pose {
  double y = 0.0, x = 0.0, dir = 0.0;  // position and tangent direction
};

// Gauss-Legendre integration over [a, b] in n panels of 10 points.
inline double integrate(const std::function<double(double)>& f, double a, double b, int panels = 200) {
  static const double xs[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244, 0.8650633666889845,
                               0.9739065285171717};
  static const double ws[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820, 0.1494513491505806,
                               0.0666713443086881};
  double sum = 0.0;
  const double h = (b - a) / panels;
  for (int p = 0; p < panels; ++p) {
    const double lo = a + p * h, mid = lo + h / 2, half = h / 2;
    for (int k = 0; k < 5; ++k) sum += ws[k] * half * (f(mid - half * xs[k]) + f(mid + half * xs[k]));
  }
  return sum;
}

// Pose after a straight line of length len.
inline Pose alongLine(Pose p, double len) {
  return {p.y + len * std::sin(p.dir), p.x + len * std::cos(p.dir), p.dir};
}

// Pose after an arc of radius r (signed, positive right) and arc length len.
inline Pose alongArc(Pose p, double r, double len) {
  const double a = len / r;
  const double cy = p.y + r * std::cos(p.dir), cx = p.x - r * std::sin(p.dir);  // centre
  const double d = p.dir + a;
  return {cy - r * std::cos(d), cx + r * std::sin(d), d};
}

// Curvature (1/radius, positive right; 0 for an infinite radius) of a radius.
inline double curvature(double r) { return (r == 0.0 || std::fabs(r) >= 1e12) ? 0.0 : 1.0 / r; }

// Pose after a clothoid whose curvature runs linearly from k0 to k1 over the
// arc length len, by numerical integration of the tangent direction.
inline Pose alongClothoid(Pose p, double k0, double k1, double len) {
  const auto dir = [&](double s) { return p.dir + k0 * s + (k1 - k0) * s * s / (2.0 * len); };
  const double y = integrate([&](double s) { return std::sin(dir(s)); }, 0.0, len);
  const double x = integrate([&](double s) { return std::cos(dir(s)); }, 0.0, len);
  return {p.y + y, p.x + x, dir(len)};
}

// Grads and radians.
inline double toGrads(double rad) { return rad * 200.0 / M_PI; }
inline double toRadians(double gon) { return gon * M_PI / 200.0; }

}  // namespace liro::testing
