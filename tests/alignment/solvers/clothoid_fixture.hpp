// Element rows for call-level tests of the clothoid solvers, built from poses
// computed with the independent geometry: a fixed element before the gap
// (E1, reference point at its start) or after it (E2, reference point at its
// end), and the middle element K.  Local coordinates, radians.
#pragma once

#include <cmath>

#include "alignment/storage.hpp"
#include "support/independent_geometry.hpp"

namespace liro::testing::clothoid {

using alignment::Storage;

inline void lineE1(Storage& s, int e, const Pose& start) {
  s.R(e, 1) = e;
  s.R(e, 5) = start.y;
  s.R(e, 6) = start.x;
  s.R(e, 19) = start.dir;
  s.R(e, 22) = 1000.0;
}

inline void lineE2(Storage& s, int e, const Pose& end) {
  s.R(e, 1) = e;
  s.R(e, 9) = end.y;
  s.R(e, 10) = end.x;
  s.R(e, 20) = end.dir;
  s.R(e, 22) = 1000.0;
}

// A circle through `p` in direction p.dir with its centre r to the right.
inline void circleThrough(Storage& s, int e, const Pose& p, double r, bool first) {
  s.R(e, 1) = e;
  s.R(e, 2) = r;
  s.R(e, 3) = r;
  s.R(e, first ? 5 : 9) = p.y;
  s.R(e, first ? 6 : 10) = p.x;
  s.R(e, first ? 19 : 20) = p.dir;
  s.R(e, 15) = p.y + r * std::cos(p.dir);
  s.R(e, 16) = p.x - r * std::sin(p.dir);
  s.R(e, 22) = 1000.0;
}

// Clothoid E1 beginning at its origin (straight start stored as `straight`),
// of length lambda0, turning with sign g.
inline void clothoidFromOrigin(Storage& s, int e, const Pose& origin, double a, double lambda0, double g,
                               double straight) {
  s.R(e, 1) = e;
  s.R(e, 2) = straight;
  s.R(e, 3) = g * a * a / lambda0;
  s.R(e, 4) = a;
  s.R(e, 5) = origin.y;
  s.R(e, 6) = origin.x;
  s.R(e, 19) = origin.dir;
  s.R(e, 15) = origin.y;
  s.R(e, 16) = origin.x;
  s.R(e, 24) = origin.dir;
  s.R(e, 22) = lambda0;
}

// Clothoid E2 ending at its origin, of length lambda0.
inline void clothoidToOrigin(Storage& s, int e, const Pose& origin, double a, double lambda0, double g,
                             double straight) {
  s.R(e, 1) = e;
  s.R(e, 2) = g * a * a / lambda0;
  s.R(e, 3) = straight;
  s.R(e, 4) = a;
  s.R(e, 9) = origin.y;
  s.R(e, 10) = origin.x;
  s.R(e, 20) = origin.dir;
  s.R(e, 15) = origin.y;
  s.R(e, 16) = origin.x;
  s.R(e, 24) = origin.dir;
  s.R(e, 22) = lambda0;
}

inline void middle(Storage& s, int k, double r) {
  s.R(k, 1) = k;
  s.R(k, 2) = r;
  s.R(k, 3) = r;
}

// K's given point (row 99).
inline void givenPoint(Storage& s, const Pose& p) {
  s.R(99, 22) = p.y;
  s.R(99, 23) = p.x;
}

// The clothoid point lambda before the origin of a clothoid that ends there
// in direction origin.dir, turning with sign g: travelled backwards.
inline Pose beforeOrigin(const Pose& origin, double a, double lambda, double g) {
  if (lambda == 0.0) return origin;
  const Pose back = alongClothoid({origin.y, origin.x, origin.dir + M_PI}, 0.0, -g * lambda / (a * a), lambda);
  return {back.y, back.x, back.dir - M_PI};
}

}  // namespace liro::testing::clothoid
