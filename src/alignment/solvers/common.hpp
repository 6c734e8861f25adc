// Helpers shared by every connection solver and solution method.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "alignment/elements.hpp"
#include "alignment/storage.hpp"

namespace liro::alignment::solvers {

inline constexpr double kPi = 3.141592654;
inline constexpr double kTwoPi = 6.283185308;

// Arc length from the clothoid origin (the point of infinite radius) to the
// point of radius r, for parameter a: a^2 / r, signed like r.  0 for a
// straight end, whether stored as 0 or as the infinite radius.
inline double clothoidLengthFromOrigin(double a, double r) {
  if (isStraightRadius(r)) return 0.0;
  return a * a / r;
}

// Writes a solver length into a length column (normally column 7).  An exact
// 0 becomes 1e-6: 0 in column 7 means "not given" to FIXP.
inline void setSolverLength(double& cell, double length) { cell = (length == 0.0) ? 1e-6 : length; }

// A direction difference brought into (-pi, pi].
inline double angleDiff(double a) {
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a, kTwoPi);
  if (a > kPi) a -= kTwoPi;
  if (a <= -kPi) a += kTwoPi;
  return a;
}

// A copy of some element rows (all 24 columns and the method code), to be put
// back as they were: the retry with the other solution starts from the table
// as it was before the first attempt.
class RowSnapshot {
 public:
  RowSnapshot() = default;
  void save(const Storage& s, int row) {
    if (row < 1 || row > kRows) return;
    Saved saved;
    saved.row = row;
    for (int c = 1; c <= kCols; ++c) saved.cols[static_cast<std::size_t>(c - 1)] = s.R(row, c);
    saved.m = s.M(row);
    rows_.push_back(saved);
  }
  void restore(Storage& s) const {
    for (const auto& saved : rows_) {
      for (int c = 1; c <= kCols; ++c) s.R(saved.row, c) = saved.cols[static_cast<std::size_t>(c - 1)];
      s.M(saved.row) = saved.m;
    }
  }
  void clear() { rows_.clear(); }

 private:
  struct Saved {
    int row = 0;
    std::array<double, kCols> cols{};
    int m = 0;
  };
  std::vector<Saved> rows_;
};

}  // namespace liro::alignment::solvers
