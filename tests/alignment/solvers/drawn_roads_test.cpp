// Roads drawn forward, element by element, the way they would be staked out:
// a straight, then a curve of given radius with or without transition
// clothoids of given parameter, then the next straight, and so on, with exact
// geometry (closed forms for lines and arcs, Fresnel integration for the
// clothoids).  The deck gives only what an engineer gives: each straight by
// two points (through the tangent intersection points, or two points anywhere
// on it), each curve by its radius and parameters, every given number rounded
// to mm; curves may be compound (a circle of given length and another radius
// joined to K by a clothoid).  The printed result must be the road that was
// drawn.  DRAWN_ROADS=N and DRAWN_CURVES=M in the environment draw N roads of
// up to M curves per mode, TURN_LO and TURN_HI (grads) bound the deflections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/invariance.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace liro::testing {
namespace {

struct Drawn {
  enum Kind { Line, Clothoid, Circle } kind = Line;
  Pose start, end;
  double length = 0.0, rBeg = 0.0, rEnd = 0.0, param = 0.0;
  bool lengthGiven = false;  // a circle of the curve's chain, by radius and length
};

struct Point {
  double x = 0.0, y = 0.0;
};

struct DrawnRoad {
  std::vector<Drawn> elements;
  std::vector<std::pair<Point, Point>> tangentPoints;  // the two given points of each straight
  std::string deck;
  double retning = 1.0, station = 0.0;
};

double mm(double v) { return std::round(v * 1000.0) / 1000.0; }

std::string num(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Where the lines through poses a and b cross.
Point crossing(const Pose& a, const Pose& b) {
  const double ay = std::sin(a.dir), ax = std::cos(a.dir), by = std::sin(b.dir), bx = std::cos(b.dir);
  const double den = ay * bx - ax * by;
  const double t = ((b.y - a.y) * bx - (b.x - a.x) * by) / den;
  return {a.x + t * ax, a.y + t * ay};
}

Point along(const Pose& p, double s) { return {p.x + s * std::cos(p.dir), p.y + s * std::sin(p.dir)}; }

// points: 0 through the intersection points, 1 two points anywhere on each
// straight (its ends still the road's ends).
DrawnRoad drawRoad(std::mt19937& rng, int points, double minStraight, bool chains) {
  std::uniform_real_distribution<double> uni(0.0, 1.0);
  DrawnRoad road;
  road.retning = uni(rng) < 0.5 ? 1.0 : -1.0;
  road.station = std::round(uni(rng) * 20000.0);
  const int count = 1 + static_cast<int>(uni(rng) * (std::getenv("DRAWN_CURVES") ? std::atof(std::getenv("DRAWN_CURVES")) : 5.0));
  Pose at{1e5 + uni(rng) * 8e5, 6.6e6 + uni(rng) * 8e5, uni(rng) * 2.0 * M_PI};
  std::vector<int> lineIndex;
  for (int i = 0; i <= count; ++i) {
    Drawn line;
    line.start = at;
    line.length = (i == 0 || i == count ? 60.0 : minStraight) + uni(rng) * 500.0;
    line.end = at = alongLine(at, line.length);
    lineIndex.push_back(static_cast<int>(road.elements.size()));
    road.elements.push_back(line);
    if (i == count) break;
    // The curve: radius, deflection, transitions; drawn again until 10 m of arc remain.
    for (;;) {
      const double sign = uni(rng) < 0.5 ? -1.0 : 1.0;
      const double r = sign * std::round(150.0 + uni(rng) * 2850.0), ar = std::fabs(r);
      const double turnLo = std::getenv("TURN_LO") ? std::atof(std::getenv("TURN_LO")) : 5.0;
      const double turnHi = std::getenv("TURN_HI") ? std::atof(std::getenv("TURN_HI")) : 145.0;
      const double turn = (turnLo + uni(rng) * (turnHi - turnLo)) * M_PI / 200.0;
      const double kind = uni(rng);
      double a1 = std::round(ar * (0.33 + uni(rng) * 0.67)), a2 = std::round(ar * (0.33 + uni(rng) * 0.67));
      if (kind < 0.35) a2 = a1;
      else if (kind < 0.45) a2 = 0.0;
      else if (kind < 0.55) a1 = 0.0;
      else if (kind < 0.75) a1 = a2 = 0.0;
            // A compound curve: a circle of given length and radius r2 before or
      // after the circle K of radius r, joined by a clothoid of given parameter.
      const bool compound = chains && uni(rng) < 0.5;
      const double r2 = compound ? sign * std::round(ar * (uni(rng) < 0.5 ? 0.4 + uni(rng) * 0.4 : 1.3 + uni(rng) * 0.7)) : 0.0;
      const double aMid = compound ? std::round(std::min(ar, std::fabs(r2)) * (0.4 + uni(rng) * 0.6)) : 0.0;
      const double lMid = compound ? aMid * aMid * std::fabs(1.0 / r - 1.0 / r2) : 0.0;
      const double l2Given = compound ? mm(20.0 + uni(rng) * 150.0) : 0.0;
      const bool kFirst = uni(rng) < 0.5;
      const double rIn = compound && !kFirst ? r2 : r, rOut = compound && kFirst ? r2 : r;
      const double l1 = a1 * a1 / std::fabs(rIn), l2 = a2 * a2 / std::fabs(rOut);
      double arc = turn - l1 / (2.0 * std::fabs(rIn)) - l2 / (2.0 * std::fabs(rOut));
      if (compound) arc -= lMid * (1.0 / std::fabs(r) + 1.0 / std::fabs(r2)) / 2.0 + l2Given / std::fabs(r2);
      arc *= ar;
      if (arc < 10.0) continue;
      if (l1 > 0.0) {
        Drawn c{Drawn::Clothoid, at, alongClothoid(at, 0.0, 1.0 / rIn, l1), l1, 0.0, rIn, a1};
        road.elements.push_back(c);
        at = c.end;
      }
      const auto circleK = [&] {
        road.elements.push_back({Drawn::Circle, at, alongArc(at, r, arc), arc, r, r, 0.0});
        at = road.elements.back().end;
      };
      const auto given = [&] {
        Drawn g{Drawn::Circle, at, alongArc(at, r2, l2Given), l2Given, r2, r2, 0.0};
        g.lengthGiven = true;
        road.elements.push_back(g);
        at = g.end;
      };
      const auto mid = [&](double from, double to) {
        road.elements.push_back({Drawn::Clothoid, at, alongClothoid(at, 1.0 / from, 1.0 / to, lMid), lMid, from, to, aMid});
        at = road.elements.back().end;
      };
      if (!compound) {
        circleK();
      } else if (kFirst) {
        circleK();
        mid(r, r2);
        given();
      } else {
        given();
        mid(r2, r);
        circleK();
      }
      if (l2 > 0.0) {
        Drawn c{Drawn::Clothoid, at, alongClothoid(at, 1.0 / rOut, 0.0, l2), l2, rOut, 0.0, a2};
        road.elements.push_back(c);
        at = c.end;
      }
      break;
    }
  }
  // The given points of each straight.
  for (int i = 0; i <= count; ++i) {
    const Drawn& l = road.elements[lineIndex[i]];
    Point p, q;
    if (points == 0) {
      p = i == 0 ? along(l.start, 0.0) : crossing(road.elements[lineIndex[i - 1]].start, l.start);
      q = i == count ? along(l.end, 0.0) : crossing(l.start, road.elements[lineIndex[i + 1]].start);
    } else {
      double a = i == 0 ? 0.0 : -150.0 + uni(rng) * (l.length + 150.0);
      double b = i == count ? l.length : uni(rng) * (l.length + 150.0);
      if (b - a < 50.0) {
        if (i == count) {
          a = b - 50.0;
        } else {
          b = a + 50.0;
        }
      }
      p = along(l.start, a);
      q = along(l.start, b);
    }
    road.tangentPoints.push_back({{mm(p.x), mm(p.y)}, {mm(q.x), mm(q.y)}});
  }
  // The deck.
  std::string& d = road.deck;
  d = "90 2101 1 PROSJ DRAWN K01 0101 2027\n91 ROAD DRAWN FORWARD\n92 TANGENTS BY TWO POINTS\n93 CURVES BY SHAPE\n";
  d += "1 0 " + num(road.retning) + " " + num(road.station) + " 0 0\n";
  int line = 0, n = 0;
  for (const Drawn& e : road.elements) {
    const std::string nr = std::to_string(++n);
    switch (e.kind) {
      case Drawn::Line: {
        const auto& [p, q] = road.tangentPoints[line++];
        d += "2 " + nr + " 0 0 0 0 0\n";
        d += "2 " + num(p.x) + " " + num(q.x) + " " + num(p.y) + " " + num(q.y) + " 0 0 0 0 3 3\n";
        break;
      }
      case Drawn::Clothoid:
        d += "2 " + nr + " " + num(e.rBeg) + " " + num(e.rEnd) + " " + num(e.param) + " 0 0\n";
        break;
      case Drawn::Circle:
        d += "2 " + nr + " " + num(e.rBeg) + " " + num(e.rEnd) + " 0 " + (e.lengthGiven ? num(e.length) : "0") + " 0\n";
        break;
    }
  }
  d += "99\n";
  return road;
}

// The road on the straights as the deck gives them (their points rounded to
// mm): each curve between its two straights from the intersection point and
// the deflection, T1 = X1 + ((R + p2) - (R + p1) cos d) / sin d (X, p the
// centre abscissa and the shift of a transition, by Fresnel integration), and
// drawn again forward from its first tangent point.
std::vector<Drawn> redrawOnGivenStraights(const DrawnRoad& road) {
  std::vector<Pose> straights;
  for (const auto& [p, q] : road.tangentPoints) straights.push_back({p.y, p.x, std::atan2(q.y - p.y, q.x - p.x)});
  const auto draw = [](const Drawn& e, const Pose& at) {
    Drawn d = e;
    d.start = at;
    d.end = e.kind == Drawn::Clothoid ? alongClothoid(at, curvature(e.rBeg), curvature(e.rEnd), e.length)
                                      : alongArc(at, e.rBeg, e.length);
    return d;
  };
  std::vector<Drawn> out;
  Pose at = straights.front();
  std::size_t line = 0;
  for (std::size_t i = 0; i < road.elements.size();) {
    std::size_t j = i + 1;
    while (j < road.elements.size() && road.elements[j].kind != Drawn::Line) ++j;
    Drawn l = road.elements[i];
    l.start = at;
    if (j >= road.elements.size()) {
      const auto& q = road.tangentPoints.back().second;
      l.end = {q.y, q.x, at.dir};
      l.length = std::hypot(q.y - at.y, q.x - at.x);
      out.push_back(l);
      break;
    }
    // The turn between the two straights less the chain's known turns is K's.
    const Pose in = straights[line], next = straights[line + 1];
    const double d = std::remainder(next.dir - in.dir, 2.0 * M_PI);
    std::vector<Drawn> curve(road.elements.begin() + static_cast<long>(i) + 1, road.elements.begin() + static_cast<long>(j));
    double known = 0.0;
    Drawn* k = nullptr;
    for (Drawn& e : curve) {
      if (e.kind == Drawn::Circle && !e.lengthGiven) {
        k = &e;
      } else {
        known += e.length * (curvature(e.rBeg) + curvature(e.rEnd)) / 2.0;
      }
    }
    k->length = (d - known) * k->rBeg;
    // Drawn from the straight's given point, then moved along the straight
    // until it ends on the next: the end's offset from it changes by -sin d
    // per metre.
    Pose from = in;
    for (Drawn& e : curve) from = (e = draw(e, from)).end;
    const double off = (from.y - next.y) * std::cos(next.dir) - (from.x - next.x) * std::sin(next.dir);
    const Pose ts = alongLine(in, off / std::sin(d));
    l.end = ts;
    l.length = std::hypot(ts.y - at.y, ts.x - at.x);
    out.push_back(l);
    at = ts;
    for (Drawn& e : curve) {
      e = draw(e, at);
      out.push_back(e);
      at = e.end;
    }
    at.dir = next.dir;
    i = j;
    ++line;
  }
  return out;
}

double gradDiff(double a, double b) {
  double d = std::fmod(a - b, 400.0);
  if (d > 200.0) d -= 400.0;
  if (d < -200.0) d += 400.0;
  return d;
}

// Every printed element against the drawn one.
void expectDrawn(const DrawnRoad& drawn, double tol) {
  DrawnRoad road = drawn;
  road.elements = redrawOnGivenStraights(drawn);
  ASSERT_EQ(road.elements.size(), drawn.elements.size());
  for (std::size_t i = 0; i < road.elements.size(); ++i) {
    // Rounding the given points to mm moves the road by far less than 5 m
    // (two points 50 m apart on a straight of an almost straight curve move
    // its tangent points the most).
    ASSERT_NEAR(road.elements[i].length, drawn.elements[i].length, 5.0) << "redrawn element " << i + 1;
  }
  const std::string lst = runDeck(road.deck).listingUtf8();
  ASSERT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
  const auto printed = result::readResult(lst);
  ASSERT_EQ(printed.size(), road.elements.size()) << lst;
  double station = road.station;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i + 1));
    const auto& p = printed[i];
    const Drawn& e = road.elements[i];
    EXPECT_TRUE(p.computed && !p.starred);
    EXPECT_NEAR(p.station, station, tol + 0.001 * static_cast<double>(i));
    EXPECT_NEAR(p.length, e.length, tol);
    EXPECT_NEAR(p.x0, e.start.x, tol);
    EXPECT_NEAR(p.y0, e.start.y, tol);
    EXPECT_NEAR(p.x1, e.end.x, tol);
    EXPECT_NEAR(p.y1, e.end.y, tol);
    EXPECT_NEAR(gradDiff(p.dir0, toGrads(e.start.dir)), 0.0, 0.003);
    EXPECT_NEAR(gradDiff(p.dir1, toGrads(e.end.dir)), 0.0, 0.003);
    EXPECT_NEAR(p.rBeg, e.rBeg, 0.0005);
    EXPECT_NEAR(p.rEnd, e.rEnd, 0.0005);
    if (e.kind == Drawn::Clothoid) {
      EXPECT_NEAR(p.param, e.param, 0.0005);
    }
    if (i + 1 < printed.size()) {
      EXPECT_NEAR(p.x1, printed[i + 1].x0, 0.0015);
      EXPECT_NEAR(p.y1, printed[i + 1].y0, 0.0015);
      EXPECT_NEAR(gradDiff(p.dir1, printed[i + 1].dir0), 0.0, 0.0015);
    }
    station += road.retning * e.length;
  }
}

struct Mode {
  const char* what;
  int points;
  double minStraight;
  unsigned seed;
  double tol;
  bool chains = false;
};

class DrawnRoads : public ::testing::TestWithParam<Mode> {};

TEST_P(DrawnRoads, ArePrintedAsDrawn) {
  const Mode m = GetParam();
  std::mt19937 rng(m.seed);
  for (int n = 0; n < (std::getenv("DRAWN_ROADS") ? std::atoi(std::getenv("DRAWN_ROADS")) : 300); ++n) {
    const DrawnRoad road = drawRoad(rng, m.points, m.minStraight, m.chains);
    SCOPED_TRACE("road " + std::to_string(n) + "\n" + road.deck);
    expectDrawn(road, m.tol);
    if (::testing::Test::HasFailure()) break;
  }
}

// Through the intersection points only: the turned deck's coordinates are
// rounded again (to 0.1 mm), which moves a road on two close points of an
// almost straight curve by more than the check allows.
TEST(DrawnRoadsInvariance, TurnedMovedPrintSwitchAndTwice) {
  std::mt19937 rng(13);
  for (int n = 0; n < 12; ++n) {
    const DrawnRoad road = drawRoad(rng, 0, 20.0, n % 3 == 0);
    SCOPED_TRACE(road.deck);
    invariance::expectInvariant(road.deck);
    if (::testing::Test::HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Review, DrawnRoads,
                         ::testing::Values(Mode{"through the intersection points", 0, 20.0, 1, 0.002},
                                           Mode{"two points anywhere on each straight", 1, 20.0, 2, 0.002},
                                           Mode{"short straights", 0, 2.0, 3, 0.002},
                                           Mode{"no straight between curves", 0, 0.0, 4, 0.002},
                                           Mode{"anywhere, short", 1, 0.0, 5, 0.002},
                                           Mode{"compound curves", 0, 20.0, 6, 0.002, true},
                                           Mode{"compound curves, points anywhere", 1, 0.0, 7, 0.002, true}));

}  // namespace
}  // namespace liro::testing

namespace liro::testing {
namespace {

// The road's elements taken over from table 10 by a second job, in their own
// direction, and by a third in reverse: the same road, no junction messages.
std::string takeoverJobs(const DrawnRoad& road) {
  std::string fwd = "90 2101 1 PROSJ TAKEN K01 0101 2027\n91 FROM TABLE 10\n92 FORWARD\n93 X\n1 0 1 0 0 0\n";
  std::string back = "90 2101 1 PROSJ TAKEN K01 0101 2027\n91 FROM TABLE 10\n92 REVERSED\n93 X\n1 0 1 0 0 0\n";
  const int n = static_cast<int>(road.elements.size());
  for (int i = 0; i < n; ++i) {
    const Drawn& e = road.elements[i];
    const Drawn& r = road.elements[n - 1 - i];
    fwd += "2 " + std::to_string(101 + i) + " " + num(e.rBeg) + " " + num(e.rEnd) + " " + num(e.param) + " 0 0\n";
    fwd += "2 0 0 " + std::to_string(i + 1) + " 0 0 0 0 0 5 0\n";
    back += "2 " + std::to_string(201 + i) + " " + num(-r.rEnd) + " " + num(-r.rBeg) + " " + num(r.param) + " 0 0\n";
    back += "2 0 0 " + std::to_string(n - i) + " 0 0 0 0 0 6 0\n";
  }
  return fwd + "99\n" + back + "99\n";
}

// The road given from its other end (straights by their points in reverse
// order, radii negated, chains reversed): the same elements in reverse.
std::string reversedDeck(const DrawnRoad& road) {
  std::string d = "90 2101 1 PROSJ BACK K01 0101 2027\n91 ROAD FROM ITS OTHER END\n92 X\n93 X\n";
  d += "1 0 " + num(road.retning) + " " + num(road.station) + " 0 0\n";
  int line = static_cast<int>(road.tangentPoints.size());
  const int n = static_cast<int>(road.elements.size());
  for (int i = n - 1; i >= 0; --i) {
    const Drawn& e = road.elements[i];
    const std::string nr = std::to_string(n - i);
    if (e.kind == Drawn::Line) {
      const auto& [p, q] = road.tangentPoints[--line];
      d += "2 " + nr + " 0 0 0 0 0\n";
      d += "2 " + num(q.x) + " " + num(p.x) + " " + num(q.y) + " " + num(p.y) + " 0 0 0 0 3 3\n";
    } else {
      d += "2 " + nr + " " + num(-e.rEnd) + " " + num(-e.rBeg) + " " + num(e.param) + " " +
           (e.lengthGiven ? num(e.length) : "0") + " 0\n";
    }
  }
  return d + "99\n";
}

TEST(DrawnRoadsReversed, GivenFromTheOtherEndGiveTheSameElements) {
  std::mt19937 rng(17);
  for (int n = 0; n < 300; ++n) {
    const DrawnRoad road = drawRoad(rng, n % 2, n % 3 == 0 ? 0.0 : 20.0, n % 4 == 0);
    const std::string deck = road.deck + reversedDeck(road);
    SCOPED_TRACE("road " + std::to_string(n) + "\n" + deck);
    const std::string lst = runDeck(deck).listingUtf8();
    ASSERT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
    const auto jobs = result::readJobs(lst);
    ASSERT_EQ(jobs.size(), 2u);
    const auto& one = jobs[0].elements;
    const auto& back = jobs[1].elements;
    ASSERT_EQ(back.size(), one.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
      const auto& p = back[one.size() - 1 - i];
      EXPECT_NEAR(p.length, one[i].length, 0.0021);
      EXPECT_NEAR(p.x1, one[i].x0, 0.0021);
      EXPECT_NEAR(p.y1, one[i].y0, 0.0021);
      EXPECT_NEAR(p.x0, one[i].x1, 0.0021);
      EXPECT_NEAR(p.y0, one[i].y1, 0.0021);
      EXPECT_NEAR(p.rBeg, -one[i].rEnd, 0.0005);
    }
    if (::testing::Test::HasFailure()) break;
  }
}

// One curve of the road made impossible (its radius against the turn, or far
// too large for its straights): the curve is refused with a message and the
// rest of the road is still drawn; no junction message.
TEST(DrawnRoadsRefused, AnImpossibleCurveIsReportedAndTheRestDrawn) {
  std::mt19937 rng(19);
  std::uniform_real_distribution<double> uni(0.0, 1.0);
  for (int n = 0; n < 200; ++n) {
    DrawnRoad road = drawRoad(rng, 0, 20.0, false);
    std::vector<int> circles;
    for (std::size_t i = 1; i + 1 < road.elements.size(); ++i) {
      if (road.elements[i].kind == Drawn::Circle && road.elements[i - 1].kind == Drawn::Line &&
          road.elements[i + 1].kind == Drawn::Line) {
        circles.push_back(static_cast<int>(i));
      }
    }
    if (circles.empty()) continue;
    const int k = circles[static_cast<std::size_t>(uni(rng) * static_cast<double>(circles.size()))];
    const double r = road.elements[k].rBeg;
    const double bad = n % 2 == 0 ? -r : r * 50.0;
    std::string card = "2 " + std::to_string(k + 1) + " " + num(r) + " " + num(r) + " 0 0 0\n";
    const std::string replaced = "2 " + std::to_string(k + 1) + " " + num(bad) + " " + num(bad) + " 0 0 0\n";
    std::string deck = road.deck;
    const auto at = deck.find(card);
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, card.size(), replaced);
    SCOPED_TRACE("road " + std::to_string(n) + "\n" + deck);
    const std::string lst = runDeck(deck).listingUtf8();
    EXPECT_NE(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos);
    EXPECT_EQ(lst.find("ELEMENTFØLGER"), std::string::npos) << lst;
    // The refused circle is not computed; its straights keep their given
    // points; every element of the other curves is printed as drawn.
    const auto redrawn = redrawOnGivenStraights(road);
    std::vector<bool> seen(road.elements.size(), false);
    for (const auto& p : result::readResult(lst)) {
      const int i = p.nr - 1;
      ASSERT_TRUE(i >= 0 && i < static_cast<int>(road.elements.size()));
      SCOPED_TRACE("element " + std::to_string(p.nr));
      EXPECT_TRUE(p.computed);
      EXPECT_NE(i, k) << lst;
      seen[i] = true;
      if (i == k - 1 || i == k + 1) continue;
      EXPECT_NEAR(p.length, redrawn[i].length, 0.002);
      EXPECT_NEAR(p.x0, redrawn[i].start.x, 0.002);
      EXPECT_NEAR(p.y0, redrawn[i].start.y, 0.002);
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
      if (road.elements[i].kind != Drawn::Line && static_cast<int>(i) != k) {
        EXPECT_TRUE(seen[i]) << "element " << i + 1 << " of another curve not printed\n" << lst;
      }
    }
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(DrawnRoadsTakenOver, FromTableTenInEitherDirectionJoinWithoutMessages) {
  std::mt19937 rng(11);
  for (int n = 0; n < 100; ++n) {
    const DrawnRoad road = drawRoad(rng, n % 2, n % 3 == 0 ? 0.0 : 20.0, n % 4 == 0);
    const std::string deck = road.deck + takeoverJobs(road);
    SCOPED_TRACE("road " + std::to_string(n) + "\n" + deck);
    const std::string lst = runDeck(deck).listingUtf8();
    ASSERT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
    const auto jobs = result::readJobs(lst);
    ASSERT_EQ(jobs.size(), 3u);
    const auto& one = jobs[0].elements;
    for (int j = 1; j < 3; ++j) {
      ASSERT_EQ(jobs[j].elements.size(), one.size());
      for (std::size_t i = 0; i < one.size(); ++i) {
        const auto& p = jobs[j].elements[j == 1 ? i : one.size() - 1 - i];
        EXPECT_NEAR(p.length, one[i].length, 0.0011);
        EXPECT_NEAR(j == 1 ? p.x0 : p.x1, one[i].x0, 0.0011);
        EXPECT_NEAR(j == 1 ? p.y0 : p.y1, one[i].y0, 0.0011);
      }
    }
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace liro::testing

namespace liro::testing {
namespace {

// Each circle with transitions on both sides given by its centre instead, the
// transitions' parameters to be found: the parameters of the drawing, every
// element joined to the next.
TEST(DrawnRoadsByCentre, TransitionParametersFoundFromTheCentre) {
  std::mt19937 rng(23);
  int tried = 0;
  for (int n = 0; n < (std::getenv("DRAWN_ROADS") ? std::atoi(std::getenv("DRAWN_ROADS")) : 200); ++n) {
    const DrawnRoad road = drawRoad(rng, 0, 20.0, false);
    std::string d = "90 2101 1 PROSJ CENTRE K01 0101 2027\n91 X\n92 X\n93 X\n";
    d += "1 0 " + num(road.retning) + " " + num(road.station) + " 0 0\n";
    const int count = static_cast<int>(road.elements.size());
    std::size_t line = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
      const Drawn& e = road.elements[i];
      const std::string nr = std::to_string(i + 1);
      const bool both = i > 0 && i + 1 < count && road.elements[i - 1].kind == Drawn::Clothoid &&
                        road.elements[i + 1].kind == Drawn::Clothoid;
      const bool byCentre = (e.kind == Drawn::Circle && both) ||
                            (e.kind == Drawn::Clothoid &&
                             ((e.rBeg == 0.0 && i + 2 < count && road.elements[i + 2].kind == Drawn::Clothoid) ||
                              (e.rEnd == 0.0 && i >= 2 && road.elements[i - 2].kind == Drawn::Clothoid)));
      if (e.kind == Drawn::Line) {
        const auto& [p, q] = road.tangentPoints[line++];
        d += "2 " + nr + " 0 0 0 0 0\n";
        d += "2 " + num(p.x) + " " + num(q.x) + " " + num(p.y) + " " + num(q.y) + " 0 0 0 0 3 3\n";
      } else if (e.kind == Drawn::Clothoid) {
        d += "2 " + nr + " " + num(e.rBeg) + " " + num(e.rEnd) + " " + (byCentre ? "0" : num(e.param)) + " 0 0\n";
      } else {
        d += "2 " + nr + " " + num(e.rBeg) + " " + num(e.rEnd) + " 0 0 0\n";
        if (byCentre) {
          any = true;
          const double cy = e.start.y + e.rBeg * std::cos(e.start.dir), cx = e.start.x - e.rBeg * std::sin(e.start.dir);
          d += "2 " + num(mm(cx)) + " 0 " + num(mm(cy)) + " 0 0 0 0 0 2 0\n";
        }
      }
    }
    d += "99\n";
    if (!any) continue;
    ++tried;
    SCOPED_TRACE("road " + std::to_string(n) + "\n" + d);
    const std::string lst = runDeck(d).listingUtf8();
    ASSERT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
    const auto printed = result::readResult(lst);
    ASSERT_EQ(printed.size(), road.elements.size()) << lst;
    for (std::size_t i = 0; i < printed.size(); ++i) {
      SCOPED_TRACE("element " + std::to_string(i + 1));
      const Drawn& e = road.elements[i];
      if (e.kind == Drawn::Clothoid) {
        EXPECT_NEAR(printed[i].param, e.param, 0.003 * e.param + 0.01);
      }
      if (i + 1 < printed.size()) {
        EXPECT_NEAR(printed[i].x1, printed[i + 1].x0, 0.0015);
        EXPECT_NEAR(printed[i].y1, printed[i + 1].y0, 0.0015);
      }
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(tried, 20);
}

}  // namespace
}  // namespace liro::testing
