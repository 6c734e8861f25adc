// Small questions asked of element rows everywhere in program 2101.
#pragma once

#include <cmath>

#include "alignment/storage.hpp"

namespace liro::alignment {

// Kinds are told apart by the radii: line both 0, circle equal and not 0,
// clothoid different.
inline bool isLine(const Storage& s, int e) { return s.R(e, col::kRBeg) == 0.0 && s.R(e, col::kREnd) == 0.0; }
inline bool isCircle(const Storage& s, int e) {
  return s.R(e, col::kRBeg) == s.R(e, col::kREnd) && s.R(e, col::kRBeg) != 0.0;
}
inline bool isClothoid(const Storage& s, int e) { return s.R(e, col::kRBeg) != s.R(e, col::kREnd); }

// A radius that stands for a straight end: 0, or the infinite radius (or
// anything at least as large as a value the table-10 cards print as 0.000).
inline bool isStraightRadius(double r) { return r == 0.0 || std::fabs(r) >= 15900000387072.0; }

// A length is given in the constraint data: L-BEG. (column 7) or L-SLUTT
// (column 11) not 0.  Not their sum: the input listing negates column 11.
inline bool lengthGiven(const Storage& s, int e) { return s.R(e, col::kLBeg) != 0.0 || s.R(e, col::kLEnd) != 0.0; }

// A point is present when either coordinate is not exactly 0.
inline bool pointPresent(double y, double x) { return y != 0.0 || x != 0.0; }

// Markers written by the interpretation of the input.
inline bool isMarker011(double v) { return v == kMarker011; }

// SIGN(a, b): |a| with the sign of b (0 counts as positive).
inline double signOf(double a, double b) { return b < 0.0 ? -std::fabs(a) : std::fabs(a); }
// +1 or -1 by the sign of b (0 counts as positive).
inline double sgn(double b) { return b < 0.0 ? -1.0 : 1.0; }

// Borrows the current element for the life of a scope and puts the earlier
// value back (routines that use it as their own loop or row index).
class CurrentElement {
 public:
  explicit CurrentElement(Storage& s) : s_(s), saved_(s.cur) {}
  ~CurrentElement() { s_.cur = saved_; }
  CurrentElement(const CurrentElement&) = delete;
  CurrentElement& operator=(const CurrentElement&) = delete;

 private:
  Storage& s_;
  int saved_;
};

}  // namespace liro::alignment
