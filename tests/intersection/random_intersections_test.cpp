// Seeded random intersections: a base element (line, arc turning either way,
// clothoid entering, leaving or between two radii, long arcs with their
// station length) and a side element drawn so that their offset lines cross
// at a chosen point, with offsets constant or varying along the element and
// stations rising or falling.  The elements go to program 2104 as table-10
// rows rounded to millimetres, the approximate point a few metres off; the
// printed point, the stations, the offsets and the feet are checked against
// the independent geometry of the drawing (closed forms for lines and arcs,
// Fresnel integrals by numerical integration for clothoids).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "intersection/offset_crossing.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::testing::Pose;
using liro::testing::alongArc;
using liro::testing::alongClothoid;
using liro::testing::alongLine;
using liro::testing::curvature;
using liro::testing::toGrads;

struct Element {
  double rBeg = 0.0, rEnd = 0.0, length = 0.0;
  double beginStation = 0.0;
  bool falling = false;  // stations fall along the element
  Pose begin;

  bool clothoid() const { return rBeg != rEnd; }
  double parameter() const {
    return clothoid() ? std::sqrt(length / std::fabs(curvature(rEnd) - curvature(rBeg))) : 0.0;
  }
  Pose at(double s) const {
    if (clothoid()) {
      const double k0 = curvature(rBeg), k1 = curvature(rEnd);
      if (s <= 0.0) return begin;
      return alongClothoid(begin, k0, k0 + (k1 - k0) * s / length, s);
    }
    if (rBeg != 0.0) return alongArc(begin, rBeg, s);
    return alongLine(begin, s);
  }
  double station(double s) const { return beginStation + (falling ? -s : s); }
};

struct Offset {
  double d1 = 0.0, d2 = 0.0;
};

// The offset point at arc length s (a line element is extended beyond its ends).
void offsetPoint(const Element& e, const Offset& o, double s, double& x, double& y) {
  const Pose p = (e.rBeg == 0.0 && e.rEnd == 0.0) ? alongLine(e.begin, s) : e.at(s);
  const double off = o.d1 + (o.d2 - o.d1) * s / e.length;
  x = p.x + off * std::cos(p.dir + M_PI / 2.0);
  y = p.y + off * std::sin(p.dir + M_PI / 2.0);
}

// Arc lengths where the two offset lines cross, from (s1, s2).
bool crossing(const Element& a, const Offset& oa, const Element& b, const Offset& ob, double& s1, double& s2) {
  return liro::testing::offsetLinesCross(a, oa, b, ob, s1, s2, 50, 1e-6);
}

std::string fmt(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// A random element shape: radii and length.
Element drawShape(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Element e;
  const double sign = u(rng) < 0.5 ? 1.0 : -1.0;
  const int kind = static_cast<int>(u(rng) * 4.0);
  if (kind == 0) {
    e.length = 30.0 + 170.0 * u(rng);
  } else if (kind == 1) {
    const double radii[] = {150.0, 250.0, 400.0, 800.0, 1500.0};
    const double r = radii[static_cast<int>(u(rng) * 5.0)];
    e.rBeg = e.rEnd = sign * r;
    // Now and then an arc longer than a half circle.
    e.length = (r <= 250.0 && u(rng) < 0.4) ? r * (3.3 + 2.0 * u(rng)) : 20.0 + (std::fmin(300.0, 2.0 * r) - 20.0) * u(rng);
  } else {
    const double as[] = {100.0, 150.0, 250.0};
    const double rs[] = {200.0, 300.0, 600.0};
    const double a = as[static_cast<int>(u(rng) * 3.0)], r = rs[static_cast<int>(u(rng) * 3.0)];
    const double l = a * a / r;
    const double pick = u(rng);
    if (pick < 0.35) {
      e.rBeg = 0.0, e.rEnd = sign * r, e.length = l;
    } else if (pick < 0.7) {
      e.rBeg = sign * r, e.rEnd = 0.0, e.length = l;
    } else {
      const double r2 = 2.0 * r, l2 = a * a / r2;
      if (u(rng) < 0.5) {
        e.rBeg = sign * r2, e.rEnd = sign * r;
      } else {
        e.rBeg = sign * r, e.rEnd = sign * r2;
      }
      e.length = l - l2;
    }
  }
  return e;
}

Offset drawOffset(std::mt19937& rng, double length) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  switch (static_cast<int>(u(rng) * 4.0)) {
    case 0: return {0.0, 0.0};
    case 1: return {3.5, 3.5};
    case 2: return {-2.0, -2.0 + 0.05 * length};
    default: return {1.5, 1.5 - 0.03 * length};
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

// Short lines and arcs (an arc of at most a radian), for points beyond an end.
Element drawShortShape(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Element e;
  if (u(rng) < 0.5) {
    e.length = 30.0 + 170.0 * u(rng);
    return e;
  }
  const double radii[] = {150.0, 250.0, 400.0, 800.0, 1500.0};
  const double r = (u(rng) < 0.5 ? 1.0 : -1.0) * radii[static_cast<int>(u(rng) * 5.0)];
  e.rBeg = e.rEnd = r;
  e.length = std::fabs(r) * (0.1 + 0.9 * u(rng));
  return e;
}

// `beyond`: the crossing lies before the begin or beyond the end of both
// elements (lines and short arcs), else inside them (any element).
void checkRandomIntersections(unsigned seed, int cases, bool beyond) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int checked = 0;
  const auto where = [&](double length) {
    if (!beyond) return (0.05 + 0.9 * u(rng)) * length;
    const double by = (0.05 + 0.25 * u(rng)) * length;
    return u(rng) < 0.5 ? -by : length + by;
  };
  for (int n = 0; n < cases; ++n) {
    SCOPED_TRACE("case " + std::to_string(n));
    Element base = beyond ? drawShortShape(rng) : drawShape(rng);
    base.begin = Pose{500000.0 + 20000.0 * u(rng), 6600000.0 + 20000.0 * u(rng), 2.0 * M_PI * u(rng)};
    base.beginStation = std::floor(2000.0 * u(rng));
    base.falling = u(rng) < 0.25;
    const Offset ob = drawOffset(rng, base.length);
    const double s1 = where(base.length);
    double px, py;
    offsetPoint(base, ob, s1, px, py);
    double qx, qy;
    offsetPoint(base, ob, s1 + 1e-4, qx, qy);
    const double baseDirection = std::atan2(qy - py, qx - px);

    // The side element drawn at the origin, then turned and moved so that
    // its offset line passes the point at a crossing angle of 30 to 170 grads.
    Element side = beyond ? drawShortShape(rng) : drawShape(rng);
    side.begin = Pose{0.0, 0.0, 0.0};
    side.beginStation = u(rng) < 0.5 ? 0.0 : 100.0;
    const Offset os = drawOffset(rng, side.length);
    const double s2 = where(side.length);
    double lx, ly, mx, my;
    offsetPoint(side, os, s2, lx, ly);
    offsetPoint(side, os, s2 + 1e-4, mx, my);
    const double angle = (u(rng) < 0.5 ? 1.0 : -1.0) * (30.0 + 140.0 * u(rng)) * M_PI / 200.0;
    const double turn = baseDirection + angle - std::atan2(my - ly, mx - lx);
    const double c = std::cos(turn), s = std::sin(turn);
    side.begin = Pose{py - (s * lx + c * ly), px - (c * lx - s * ly), turn};

    const auto cards = [](int nr, const Element& e) {
      const Pose end = e.at(e.length);
      const auto radius = [](double r) { return r == 0.0 ? std::string("0") : fmt(r); };
      return "10 " + std::to_string(nr) + " " + fmt(e.beginStation) + " " + radius(e.rBeg) + " " +
             radius(e.rEnd) + " " + fmt(e.parameter()) + "\n10 " + fmt(e.begin.x) + " " + fmt(e.begin.y) + " " +
             fmt(end.x) + " " + fmt(end.y) + " " + fmt(e.station(e.length)) + "\n";
    };
    std::string deck = "90 LIRO-2104 A P 1\n91 T\n92 T\n93 T\n" + cards(1, base) + cards(2, side);
    deck += "1 1 1 " + fmt(ob.d1) + " " + fmt(ob.d2) + "\n";
    deck += "1 2 " + fmt(os.d1) + " " + fmt(os.d2) + " " + fmt(px + 8.0 * (u(rng) - 0.5)) + " " +
            fmt(py + 8.0 * (u(rng) - 0.5)) + "\n99\n";

    double t1 = s1, t2 = s2;
    ASSERT_TRUE(crossing(base, ob, side, os, t1, t2));
    double x, y;
    offsetPoint(base, ob, t1, x, y);

    const auto result = liro::testing::runDeck(deck);
    const auto ls = lines(result.listingUtf8());
    std::size_t head = 0;
    while (head < ls.size() && ls[head].rfind("  ELNR", 0) != 0) ++head;
    ASSERT_LT(head + 4, ls.size()) << deck << result.listingUtf8();
    const std::string& point = ls[head + 2];
    EXPECT_NEAR(num(point, 6, 24), x, 0.003) << deck;
    EXPECT_NEAR(num(point, 30, 11), y, 0.003) << deck;
    for (int k = 0; k < 2; ++k) {
      const std::string& line = ls[head + 3 + static_cast<std::size_t>(k)];
      const Element& e = k == 0 ? base : side;
      const Offset& o = k == 0 ? ob : os;
      const double t = k == 0 ? t1 : t2;
      EXPECT_NEAR(num(line, 6, 11), e.station(t), 0.003) << deck;
      const Pose foot = e.at(t);
      EXPECT_NEAR(num(line, 17, 13), foot.x, 0.003) << deck;
      EXPECT_NEAR(num(line, 30, 11), foot.y, 0.003) << deck;
      EXPECT_NEAR(num(line, 41, 8), o.d1 + (o.d2 - o.d1) * t / e.length, 0.006) << deck;
      // The element's direction at the foot, up to the half turn of a point
      // before the begin and the wrap at 400 grads.
      double d = std::fmod(num(line, 49, 10) - toGrads(foot.dir), 200.0);
      if (d < -100.0) d += 200.0;
      if (d > 100.0) d -= 200.0;
      EXPECT_NEAR(d, 0.0, 0.01) << deck;
    }
    // Message 14 for each element the point lies beyond, and only then.
    const std::string text = result.listingUtf8();
    for (int k = 0; k < 2; ++k) {
      const double t = k == 0 ? t1 : t2;
      const double length = k == 0 ? base.length : side.length;
      const bool outside = t < -1e-3 || t > length + 1e-3;
      const std::string message = " PÅ ELEMENT NUMMER    " + std::to_string(k + 1) + ".";
      if (std::fabs(t) > 1e-3 && std::fabs(t - length) > 1e-3) {
        EXPECT_EQ(text.find(message) != std::string::npos, outside) << deck << text;
      }
    }
    ++checked;
  }
  EXPECT_EQ(checked, cases);
}

TEST(RandomIntersections, PrintedPointsFollowTheDrawnElements) { checkRandomIntersections(2104, 400, false); }

TEST(RandomIntersections, PointsBeyondTheEndsOfLinesAndArcs) { checkRandomIntersections(2105, 300, true); }

}  // namespace
