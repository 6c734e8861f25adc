// End-to-end decks of the solution methods (tests/decks/methods_*.deck),
// read back through their table-10 cards and checked against the
// independent geometry: every element is run again from the pose where the
// one before it ended, by its kind, radii and length, and must end where the
// program put it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace liro::testing::decks {

// One table-10 record: X before Y as on the cards.
struct Record {
  double nr = 0, station0 = 0, r0 = 0, r1 = 0, a = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, station1 = 0;
  double length() const { return station1 - station0; }
  Pose start(double dir) const { return {y0, x0, dir}; }
};

// The records of a table-10 file, in order (two cards each).
inline std::vector<Record> readTable10(const std::string& text) {
  std::vector<std::vector<double>> cards;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 2 || line.compare(0, 2, "10") != 0) continue;
    std::istringstream fields(line.substr(2));
    std::vector<double> v;
    double d = 0.0;
    while (fields >> d) v.push_back(d);
    v.resize(6, 0.0);
    cards.push_back(v);
  }
  std::vector<Record> out;
  for (std::size_t i = 0; i + 1 < cards.size(); i += 2) {
    const auto& a = cards[i];
    const auto& b = cards[i + 1];
    out.push_back({a[0], a[1], a[2], a[3], a[4], b[0], b[1], b[2], b[3], b[4]});
  }
  return out;
}

inline double curvatureOf(double r) { return r == 0.0 ? 0.0 : 1.0 / r; }

// The pose at the end of record r run from pose p.
inline Pose runElement(const Record& r, const Pose& p) {
  const double len = r.length();
  if (r.r0 == 0.0 && r.r1 == 0.0) return alongLine(p, len);
  if (r.r0 == r.r1) return alongArc(p, r.r0, len);
  return alongClothoid(p, curvatureOf(r.r0), curvatureOf(r.r1), len);
}

// Runs records first..last (0-based) from `start` and checks that each ends
// where its card says, within tol; clothoid lengths must agree with their
// parameter.  Returns the pose at the end of the last one.
inline Pose expectChain(const std::vector<Record>& recs, std::size_t first, std::size_t last, Pose start,
                        double tol) {
  Pose p = start;
  for (std::size_t i = first; i <= last && i < recs.size(); ++i) {
    const Record& r = recs[i];
    EXPECT_NEAR(r.x0, p.x, tol) << "start X of element " << r.nr;
    EXPECT_NEAR(r.y0, p.y, tol) << "start Y of element " << r.nr;
    if (r.r0 != r.r1) {
      const double len = r.a * r.a * std::fabs(curvatureOf(r.r1) - curvatureOf(r.r0));
      EXPECT_NEAR(r.length(), len, 0.002) << "clothoid length of element " << r.nr;
    }
    p = runElement(r, p);
    EXPECT_NEAR(r.x1, p.x, tol) << "end X of element " << r.nr;
    EXPECT_NEAR(r.y1, p.y, tol) << "end Y of element " << r.nr;
  }
  return p;
}

// Direction from (x0, y0) to (x1, y1), X before Y.
inline double directionXY(double x0, double y0, double x1, double y1) { return std::atan2(y1 - y0, x1 - x0); }

// Distance of (x, y) from the line through (x0, y0) in direction t, right positive.
inline double offLine(double x, double y, double x0, double y0, double t) {
  return (y - y0) * std::cos(t) - (x - x0) * std::sin(t);
}

inline double turnDiff(double a, double b) { return std::remainder(a - b, 2.0 * M_PI); }

}  // namespace liro::testing::decks
