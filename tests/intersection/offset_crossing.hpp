// Where two offset lines cross: the arc lengths s1 on element a and s2 on
// element b at which their offset points meet, by Newton's method from the
// given (s1, s2) with a forward-difference Jacobian.  The elements and
// offsets are the test's own types; `offsetPoint(e, o, s, x, y)` gives the
// offset point at arc length s (found by argument-dependent lookup).
// Returns false when the iteration does not reach `tolerance` (|dx| + |dy|,
// metres) within `iterations` steps or the Jacobian is singular.
#pragma once

#include <cmath>

namespace liro::testing {

template <class Element, class Offset>
bool offsetLinesCross(const Element& a, const Offset& oa, const Element& b, const Offset& ob, double& s1,
                      double& s2, int iterations, double tolerance) {
  for (int it = 0; it < iterations; ++it) {
    double x1, y1, x2, y2;
    offsetPoint(a, oa, s1, x1, y1);
    offsetPoint(b, ob, s2, x2, y2);
    const double fx = x1 - x2, fy = y1 - y2;
    if (std::fabs(fx) + std::fabs(fy) < tolerance) return true;
    const double h = 1e-5;
    double ax, ay, bx, by;
    offsetPoint(a, oa, s1 + h, ax, ay);
    offsetPoint(b, ob, s2 + h, bx, by);
    const double j11 = (ax - x1) / h, j21 = (ay - y1) / h, j12 = -(bx - x2) / h, j22 = -(by - y2) / h;
    const double det = j11 * j22 - j12 * j21;
    if (det == 0.0) return false;
    s1 -= (j22 * fx - j12 * fy) / det;
    s2 -= (-j21 * fx + j11 * fy) / det;
  }
  return false;
}

}  // namespace liro::testing
