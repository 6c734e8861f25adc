// The clothoid in its own frame: origin at the point of infinite radius, x
// along the tangent there, y across it toward the turn.  At arc length l from
// the origin, for parameter A, the tangent has turned tau = l^2 / (2 A^2) and
//   x = integral_0^l cos(s^2 / (2 A^2)) ds,   y = integral_0^l sin(s^2 / (2 A^2)) ds
// (both negative for a negative l: the clothoid continued through its origin).
#pragma once

namespace liro::geometry {

struct ClothoidPoint {
  double x = 0.0;    // along the origin tangent
  double y = 0.0;    // across it
  double tau = 0.0;  // tangent angle from the origin tangent (radians)
};

// By the Fresnel power series in tau, `terms` terms each (the programs use 7):
//   x = l sum (-1)^(k-1) tau^(2k-2) / ((4k-3) (2k-2)!)
//   y = l sum (-1)^(k-1) tau^(2k-1) / ((4k-1) (2k-1)!)
// at the point of tangent angle tau >= 0, where l = A sqrt(2 tau).  Good to
// about 1e-10 relative for tau up to 1 with 7 terms; A = 0 gives all zero.
ClothoidPoint clothoidBySeries(double a, double tau, int terms = 7);

// By the Fresnel integrals, computed numerically to close to double
// precision for any length (l up to about 100 A; beyond, a cruder result).
// A = 0 gives all zero.
ClothoidPoint clothoidAtLength(double a, double l);

}  // namespace liro::geometry
