// Seeded random intersections on the extensions of elements: clothoids
// (entering, leaving, between two radii, either turn) and arcs longer than a
// half circle crossed before their begin, beyond their end or inside, with
// lines, arcs and clothoids as side elements, offsets constant or varying,
// stations rising or falling.  Besides the point, the stations, the feet and
// the offsets, both printed directions are checked: the element's direction
// at the foot and the shifted element's direction at the point, each turned
// by 200 grads for a point before the element's begin (compared modulo 400).
// Independent geometry: closed forms for lines and arcs, the clothoid by
// numerical integration of its tangent direction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "intersection/offset_crossing.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::testing::Pose;
using liro::testing::curvature;
using liro::testing::toGrads;

// An element given by its begin pose, its curvature at the begin and at the
// end and its length; evaluated at any arc length s, also beyond its ends.
struct Element {
  double rBeg = 0.0, rEnd = 0.0, length = 0.0;
  double beginStation = 0.0;
  bool falling = false;
  Pose begin;

  bool clothoid() const { return rBeg != rEnd; }
  double parameter() const {
    return clothoid() ? std::sqrt(length / std::fabs(curvature(rEnd) - curvature(rBeg))) : 0.0;
  }
  double direction(double s) const {
    const double k0 = curvature(rBeg), c = (curvature(rEnd) - k0) / length;
    return begin.dir + k0 * s + c * s * s / 2.0;
  }
  Pose at(double s) const {
    if (rBeg == 0.0 && rEnd == 0.0) return liro::testing::alongLine(begin, s);
    if (!clothoid()) return liro::testing::alongArc(begin, rBeg, s);
    const auto dir = [&](double t) { return direction(t); };
    const double y = liro::testing::integrate([&](double t) { return std::sin(dir(t)); }, 0.0, s);
    const double x = liro::testing::integrate([&](double t) { return std::cos(dir(t)); }, 0.0, s);
    return {begin.y + y, begin.x + x, direction(s)};
  }
  double station(double s) const { return beginStation + (falling ? -s : s); }
};

struct Offset {
  double d1 = 0.0, d2 = 0.0;
  double at(const Element& e, double s) const { return d1 + (d2 - d1) * s / e.length; }
};

void offsetPoint(const Element& e, const Offset& o, double s, double& x, double& y) {
  const Pose p = e.at(s);
  const double off = o.at(e, s);
  x = p.x + off * std::cos(p.dir + M_PI / 2.0);
  y = p.y + off * std::sin(p.dir + M_PI / 2.0);
}

// Direction (radians) of the shifted element at s.
double offsetDirection(const Element& e, const Offset& o, double s) {
  const double h = 1e-4;
  double x0, y0, x1, y1;
  offsetPoint(e, o, s - h, x0, y0);
  offsetPoint(e, o, s + h, x1, y1);
  return std::atan2(y1 - y0, x1 - x0);
}

// Arc lengths where the two offset lines cross, from (s1, s2).
bool crossing(const Element& a, const Offset& oa, const Element& b, const Offset& ob, double& s1, double& s2) {
  return liro::testing::offsetLinesCross(a, oa, b, ob, s1, s2, 60, 1e-7);
}

std::string fmt(double v) {
  char buf[64];
  static const int decimals = std::getenv("EXT_DECIMALS") ? std::atoi(std::getenv("EXT_DECIMALS")) : 3;
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Where on the element the crossing is put: inside, before the begin or
// beyond the end, as far as the element's shape allows (a clothoid not past
// its origin and below a tangent angle of 1.2 radians; a long arc not more
// than a third of its gap beyond an end).
double drawPlace(std::mt19937& rng, const Element& e) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  double before = 0.25 * e.length, after = 0.25 * e.length;
  if (e.clothoid()) {
    const double a = e.parameter();
    const double k0 = std::fabs(curvature(e.rBeg)), k1 = std::fabs(curvature(e.rEnd));
    const double l0 = a * a * k0, l1 = a * a * k1;  // running lengths from the origin at the ends
    const double lMax = a * std::sqrt(2.4);
    if (k1 > k0) {
      before = std::fmin(before, 0.8 * l0);
      after = std::fmin(after, lMax - l1);
    } else {
      before = std::fmin(before, lMax - l0);
      after = std::fmin(after, 0.8 * l1);
    }
  } else if (e.rBeg != 0.0) {
    const double gap = 2.0 * M_PI * std::fabs(e.rBeg) - e.length;
    before = std::fmin(before, gap / 3.0);
    after = std::fmin(after, gap / 3.0);
  }
  const double pick = u(rng);
  if (pick < 0.4 || (before < 2.0 && after < 2.0)) return (0.05 + 0.9 * u(rng)) * e.length;
  if ((pick < 0.7 && before >= 2.0) || after < 2.0) return -(1.0 + (before - 1.0) * u(rng));
  return e.length + 1.0 + (after - 1.0) * u(rng);
}

Element drawBase(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Element e;
  const double sign = u(rng) < 0.5 ? 1.0 : -1.0;
  const double pick = u(rng);
  if (pick < 0.25) {  // arc longer than a half circle
    const double r = (u(rng) < 0.5 ? 120.0 : 300.0);
    e.rBeg = e.rEnd = sign * r;
    e.length = r * (3.3 + 2.2 * u(rng));
    return e;
  }
  // Parameters of real roads: R/3 <= A <= R.
  const double rs[] = {180.0, 300.0, 600.0, 1200.0};
  const double r = rs[static_cast<int>(u(rng) * 4.0)];
  const double a = std::round(r * (0.34 + 0.66 * u(rng)));
  const double l = a * a / r;
  if (pick < 0.5) {
    e.rBeg = 0.0, e.rEnd = sign * r, e.length = l;
  } else if (pick < 0.75) {
    e.rBeg = sign * r, e.rEnd = 0.0, e.length = l;
  } else {
    const double r2 = 2.5 * r;
    if (u(rng) < 0.5) {
      e.rBeg = sign * r2, e.rEnd = sign * r;
    } else {
      e.rBeg = sign * r, e.rEnd = sign * r2;
    }
    e.length = l - a * a / r2;
  }
  return e;
}

Element drawSide(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double pick = u(rng);
  Element e;
  if (pick < 0.4) {
    e.length = 40.0 + 160.0 * u(rng);
  } else if (pick < 0.7) {
    const double r = (u(rng) < 0.5 ? 1.0 : -1.0) * (100.0 + 500.0 * u(rng));
    e.rBeg = e.rEnd = r;
    e.length = std::fabs(r) * (0.2 + 0.8 * u(rng));
  } else {
    e = drawBase(rng);
    if (!e.clothoid()) e.length = std::fabs(e.rBeg) * 0.8;
  }
  return e;
}

Offset drawOffset(std::mt19937& rng, double length) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  switch (static_cast<int>(u(rng) * 4.0)) {
    case 0: return {0.0, 0.0};
    case 1: return {-4.0, -4.0};
    case 2: return {2.0, 2.0 + std::fmin(0.04 * length, 6.0)};
    default: return {-1.0, -1.0 - std::fmin(0.02 * length, 4.0)};
  }
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

double num(const std::string& line, std::size_t from, std::size_t width) {
  if (from >= line.size()) return NAN;
  try {
    return std::stod(line.substr(from, width));
  } catch (...) {
    return NAN;
  }
}

// Difference of two directions in grads, modulo 400, in [-200, 200).
double gradsApart(double a, double b) {
  double d = std::fmod(a - b, 400.0);
  if (d < -200.0) d += 400.0;
  if (d >= 200.0) d -= 400.0;
  return d;
}

std::string cards(int nr, const Element& e) {
  const Pose end = e.at(e.length);
  const auto radius = [](double r) { return r == 0.0 ? std::string("0") : fmt(r); };
  return "10 " + std::to_string(nr) + " " + fmt(e.beginStation) + " " + radius(e.rBeg) + " " + radius(e.rEnd) + " " +
         fmt(e.parameter()) + "\n10 " + fmt(e.begin.x) + " " + fmt(e.begin.y) + " " + fmt(end.x) + " " +
         fmt(end.y) + " " + fmt(e.station(e.length)) + "\n";
}

TEST(ExtendedElements, PointsBeyondClothoidAndLongArcEndsWithTheirDirections) {
  std::mt19937 rng(2104104);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int checked = 0, outsideSeen = 0;
  for (int n = 0; n < 300; ++n) {
    SCOPED_TRACE("case " + std::to_string(n));
    Element base = drawBase(rng);
    base.begin = Pose{100000.0 + 50000.0 * u(rng), 6500000.0 + 50000.0 * u(rng), 2.0 * M_PI * u(rng)};
    base.beginStation = std::floor(3000.0 * u(rng));
    base.falling = u(rng) < 0.3;
    const Offset ob = drawOffset(rng, base.length);
    const double s1 = drawPlace(rng, base);

    Element side = drawSide(rng);
    side.begin = Pose{0.0, 0.0, 0.0};
    side.beginStation = u(rng) < 0.5 ? 0.0 : 500.0;
    side.falling = u(rng) < 0.3;
    const Offset os = drawOffset(rng, side.length);
    const double s2 = drawPlace(rng, side);

    // The side element turned and moved so that its shifted line passes the
    // base's shifted point at a crossing angle of 40 to 160 grads.
    double px, py, lx, ly;
    offsetPoint(base, ob, s1, px, py);
    offsetPoint(side, os, s2, lx, ly);
    const double angle = (u(rng) < 0.5 ? 1.0 : -1.0) * (40.0 + 120.0 * u(rng)) * M_PI / 200.0;
    const double turn = offsetDirection(base, ob, s1) + angle - offsetDirection(side, os, s2);
    const double c = std::cos(turn), s = std::sin(turn);
    side.begin = Pose{py - (s * lx + c * ly), px - (c * lx - s * ly), turn};

    std::string deck = "90 LIRO-2104 A P 1\n91 T\n92 T\n93 T\n" + cards(7, base) + cards(9, side);
    deck += "1 3 7 " + fmt(ob.d1) + " " + fmt(ob.d2) + "\n";
    deck += "1 9 " + fmt(os.d1) + " " + fmt(os.d2) + " " + fmt(px + 6.0 * (u(rng) - 0.5)) + " " +
            fmt(py + 6.0 * (u(rng) - 0.5)) + "\n7 1\n99\n";

    double t[2] = {s1, s2};
    ASSERT_TRUE(crossing(base, ob, side, os, t[0], t[1]));
    double x, y;
    offsetPoint(base, ob, t[0], x, y);

    const auto result = liro::testing::runDeck(deck);
    const std::string text = result.listingUtf8();
    const auto ls = lines(text);
    std::size_t head = 0;
    while (head < ls.size() && ls[head].rfind("  ELNR", 0) != 0) ++head;
    ASSERT_LT(head + 4, ls.size()) << deck << text;
    const std::string& point = ls[head + 2];
    EXPECT_NEAR(num(point, 6, 24), x, 0.004) << deck;
    EXPECT_NEAR(num(point, 30, 11), y, 0.004) << deck;
    for (int k = 0; k < 2; ++k) {
      const std::string& line = ls[head + 3 + static_cast<std::size_t>(k)];
      const Element& e = k == 0 ? base : side;
      const Offset& o = k == 0 ? ob : os;
      const double turned = t[k] < 0.0 ? 200.0 : 0.0;
      // (On an arc longer than a half circle the centre rebuilt from the
      // rounded end points moves the stations by a few millimetres more.)
      const bool longArc = !e.clothoid() && e.rBeg != 0.0 && e.length > M_PI * std::fabs(e.rBeg);
      EXPECT_NEAR(num(line, 6, 11), e.station(t[k]), longArc ? 0.007 : 0.004) << deck << line;
      const Pose foot = e.at(t[k]);
      EXPECT_NEAR(num(line, 17, 13), foot.x, 0.004) << deck << line;
      EXPECT_NEAR(num(line, 30, 11), foot.y, 0.004) << deck << line;
      EXPECT_NEAR(num(line, 41, 8), o.at(e, t[k]), 0.006) << deck << line;
      EXPECT_NEAR(gradsApart(num(line, 49, 10), toGrads(foot.dir) + turned), 0.0, 0.01) << deck << line;
      EXPECT_NEAR(gradsApart(num(line, 59, 9), toGrads(offsetDirection(e, o, t[k])) + turned), 0.0, 0.01)
          << deck << line;
      const bool outside = t[k] < -1e-3 || t[k] > e.length + 1e-3;
      if (std::fabs(t[k]) > 1e-3 && std::fabs(t[k] - e.length) > 1e-3) {
        const std::string message = " PÅ ELEMENT NUMMER    " + std::to_string(k == 0 ? 7 : 9) + ".";
        EXPECT_EQ(text.find(message) != std::string::npos, outside) << deck << text;
        outsideSeen += outside ? 1 : 0;
      }
    }
    ++checked;
  }
  EXPECT_EQ(checked, 300);
  EXPECT_GT(outsideSeen, 150);
}

}  // namespace
