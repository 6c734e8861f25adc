// Angle normalisations, one function per range.  The full turn is a
// parameter: each routine passes its own decimal of 2 pi (or keeps the exact
// one), so that its results stay as its constants make them.  A value that is
// not finite gives 0 (radians) or itself (grads).
#pragma once

#include <numbers>

namespace liro::geometry {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Into (-turn/2, turn/2]: a difference of directions.
double signedAngle(double a, double fullTurn = kTwoPi);

// Into [0, turn): a direction.
double positiveAngle(double a, double fullTurn = kTwoPi);

// Into the window [low, high] of one turn (high = low + turn in the caller's
// decimals): whole turns are taken off first when |a| exceeds a turn (the
// sign kept), then one turn is added or subtracted when a lies outside.
double angleInWindow(double a, double low, double high, double fullTurn);

// Grads into [0, 400]: a negative direction gets whole turns added, one above
// 400 whole turns taken off; 0 and 400 are kept as they are.
double gradsInTurn(double g);

}  // namespace liro::geometry
