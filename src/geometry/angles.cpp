/*
 * Each function wraps an angle into one range by shifting it whole turns, and they differ in which
 * end of the range they keep; they share no state and do not call each other.
 */
#include "geometry/angles.hpp"

#include <cmath>

namespace liro::geometry {

double signedAngle(double a, double fullTurn) {
  if (!std::isfinite(a)) return 0.0;
  const double half = fullTurn / 2.0;
  a = std::fmod(a, fullTurn);
  if (a > half) a -= fullTurn;
  if (a <= -half) a += fullTurn;
  return a;
}

double positiveAngle(double a, double fullTurn) {
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a, fullTurn);
  if (a < 0.0) a += fullTurn;
  if (a >= fullTurn) a = 0.0;  // a tiny negative angle rounds up to a whole turn
  return a;
}

double angleInWindow(double a, double low, double high, double fullTurn) {
  if (!std::isfinite(a)) return 0.0;
  if (std::fabs(a) > fullTurn) a = std::fmod(a, fullTurn);
  if (a > high) a -= fullTurn;
  if (a < low) a += fullTurn;
  return a;
}

double gradsInTurn(double g) {
  if (!std::isfinite(g)) return g;
  if (g < 0.0) g += 400.0 * std::ceil(-g / 400.0);
  // The 1 taken off keeps multiples at 400: 800 loses one turn, 850 two.
  if (g > 400.0) g -= 400.0 * (std::ceil(g / 400.0) - 1.0);
  return g;
}

}  // namespace liro::geometry
