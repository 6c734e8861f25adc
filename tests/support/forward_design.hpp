// Forward designs of road alignments for end-to-end 2101 decks.
//
// A design is a chain of lines, circular arcs and clothoids laid out from a
// start pose with the independent geometry (closed forms for lines and arcs,
// numerical Fresnel integration for clothoids).  Each element says what the
// deck gives of it (two points, a centre, a point on it, its parameter, its
// length, an approximate radius); the deck is written from the design with
// every given point rounded to millimetres.  The printed result is then read
// back and held against the design and against the rounded data themselves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/result_reader.hpp"

namespace liro::testing::design {

inline constexpr double kGon = M_PI / 200.0;

inline double turnDiff(double a, double b) { return std::remainder(a - b, 2.0 * M_PI); }
inline double mm(double v) { return std::round(v * 1000.0) / 1000.0; }

// What the deck gives of an element.
enum class Given {
  Shape,       // radii (and parameter or length) only
  TwoPoints,   // constraint card with a start and an end point (codes 3 3)
  Centre,      // a circle by its centre (code 2)
  SidePoint,   // a circle of given radius with a point on it that picks the solution (code 1)
  PassPoint,   // the element passes through a point (code 3)
};

struct Element {
  int nr = 0;
  double rBeg = 0.0, rEnd = 0.0;  // signed, 0 straight
  double a = 0.0;                 // clothoid parameter (0 for lines and circles)
  double length = 0.0;
  Pose start, end;
  Given given = Given::Shape;
  bool parameterUnknown = false;  // clothoid written with parameter 0
  bool lengthGiven = false;       // LENGDE on the element card
  double cardLength = 0.0;        // not 0: the LENGDE written (measured from a given point), else the length
  double approxRadius = 0.0;      // not 0: element code 3 with this radius on the card
  double fraction = 0.5;          // SidePoint / PassPoint: where along the element the point lies
  double extBefore = 0.0, extAfter = 0.0;  // TwoPoints on a line: the points lie this far beyond its ends

  bool isLine() const { return rBeg == 0.0 && rEnd == 0.0; }
  bool isCircle() const { return rBeg == rEnd && rBeg != 0.0; }
  bool isClothoid() const { return rBeg != rEnd; }
  // The pose at arc length s from the start.
  Pose at(double s) const {
    if (isLine()) return alongLine(start, s);
    if (isCircle()) return alongArc(start, rBeg, s);
    const double k0 = curvature(rBeg), k1 = curvature(rEnd);
    return alongClothoid(start, k0, k0 + (k1 - k0) * s / length, s);
  }
  Pose centre() const {  // circle centre (y, x)
    return {start.y + rBeg * std::cos(start.dir), start.x - rBeg * std::sin(start.dir), 0.0};
  }
};

// Lays out a chain from a start pose.
class Road {
 public:
  explicit Road(Pose start) : at_(start) {}
  Element& line(double len) { return add(0.0, 0.0, 0.0, len); }
  Element& arc(double r, double len) { return add(r, r, 0.0, len); }
  Element& clothoid(double r0, double r1, double a) {
    return add(r0, r1, a, a * a * std::fabs(curvature(r1) - curvature(r0)));
  }
  std::vector<Element> elements;
  Pose at() const { return at_; }

 private:
  Element& add(double r0, double r1, double a, double len) {
    Element e;
    e.nr = static_cast<int>(elements.size()) + 1;
    e.rBeg = r0;
    e.rEnd = r1;
    e.a = a;
    e.length = len;
    e.start = at_;
    e.end = e.at(len);
    at_ = e.end;
    elements.push_back(e);
    return elements.back();
  }
  Pose at_;
};

// The same alignment run the other way: elements in reverse order, each
// turned round (radii change sign and swap ends), and what is given of them
// mirrored.
inline std::vector<Element> reversed(const std::vector<Element>& in) {
  std::vector<Element> out;
  for (auto it = in.rbegin(); it != in.rend(); ++it) {
    Element e = *it;
    e.nr = static_cast<int>(out.size()) + 1;
    e.rBeg = -it->rEnd;
    e.rEnd = -it->rBeg;
    e.approxRadius = -it->approxRadius;
    e.start = {it->end.y, it->end.x, it->end.dir + M_PI};
    e.end = {it->start.y, it->start.x, it->start.dir + M_PI};
    e.fraction = 1.0 - it->fraction;
    e.extBefore = it->extAfter;
    e.extAfter = it->extBefore;
    out.push_back(e);
  }
  return out;
}

// The same alignment turned by `grads` about (pivotY, pivotX) and moved by
// (shiftY, shiftX), as invariance::PlaneMove moves a deck.
inline std::vector<Element> moved(const std::vector<Element>& in, double grads, double pivotY, double pivotX,
                                  double shiftY, double shiftX) {
  const double a = grads * kGon;
  const auto move = [&](Pose p) {
    const double dy = p.y - pivotY, dx = p.x - pivotX;
    return Pose{pivotY + dx * std::sin(a) + dy * std::cos(a) + shiftY,
                pivotX + dx * std::cos(a) - dy * std::sin(a) + shiftX, p.dir + a};
  };
  std::vector<Element> out = in;
  for (Element& e : out) {
    e.start = move(e.start);
    e.end = move(e.end);
  }
  return out;
}

// ---------------------------------------------------------------------------
// The deck.

inline std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.3f", mm(v));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// The given points of an element as the deck writes them (rounded).
struct GivenPoints {
  Pose p, q;  // start and end point (TwoPoints), or the single point
};

inline GivenPoints givenPoints(const Element& e) {
  GivenPoints g;
  switch (e.given) {
    case Given::TwoPoints:
      g.p = alongLine(e.start, -e.extBefore);
      g.q = alongLine(e.end, e.extAfter);
      if (!e.isLine()) {
        g.p = e.start;
        g.q = e.end;
      }
      break;
    case Given::Centre: g.p = e.centre(); break;
    case Given::SidePoint:
    case Given::PassPoint: g.p = e.at(e.fraction * e.length); break;
    case Given::Shape: break;
  }
  g.p = {mm(g.p.y), mm(g.p.x), g.p.dir};
  g.q = {mm(g.q.y), mm(g.q.x), g.q.dir};
  return g;
}

inline std::string deckOf(const std::vector<Element>& els, const std::string& title, double retning, double prNr) {
  std::string d;
  d += "90 2101 1 PROSJ G1 K01 0101 1990\n";
  d += "91 " + title + "\n";
  d += "92 FORWARD DESIGN, POINTS TO THE MILLIMETRE\n";
  d += "93 PR.NR. " + num(prNr) + " RETNING " + num(retning) + "\n";
  d += "1 0 " + num(retning) + " " + num(prNr) + " 0 0\n";
  d += "7 0 0 0 1\n";
  for (const Element& e : els) {
    const double r0 = e.approxRadius != 0.0 ? e.approxRadius : e.rBeg;
    const double r1 = e.approxRadius != 0.0 ? e.approxRadius : e.rEnd;
    const double a = e.isClothoid() && !e.parameterUnknown ? e.a : 0.0;
    const double len = e.lengthGiven ? (e.cardLength != 0.0 ? e.cardLength : e.length) : 0.0;
    d += "2 " + std::to_string(e.nr) + " " + num(r0) + " " + num(r1) + " " + num(a) + " " + num(len) + " " +
         (e.approxRadius != 0.0 ? "3" : "0") + "\n";
    const GivenPoints g = givenPoints(e);
    switch (e.given) {
      case Given::TwoPoints:
        d += "2 " + num(g.p.x) + " " + num(g.q.x) + " " + num(g.p.y) + " " + num(g.q.y) + " 0 0 0 0 3 3\n";
        break;
      case Given::Centre: d += "2 " + num(g.p.x) + " 0 " + num(g.p.y) + " 0 0 0 0 0 2 0\n"; break;
      case Given::SidePoint: d += "2 " + num(g.p.x) + " 0 " + num(g.p.y) + " 0 0 0 0 0 1 0\n"; break;
      case Given::PassPoint: d += "2 " + num(g.p.x) + " 0 " + num(g.p.y) + " 0 0 0 0 0 3 0\n"; break;
      case Given::Shape: break;
    }
  }
  d += "99\n";
  return d;
}

// ---------------------------------------------------------------------------
// Checks of a printed result.

struct Tolerances {
  // Against the design only loosely: data rounded to millimetres move a
  // clothoid found from its shift by centimetres along the tangent (1 mm of
  // shift is about 12 mm of parameter).  The tight checks are those of the
  // data themselves and of the printed elements against each other.
  double design = 0.06;       // metres
  double designAngle = 0.01 * kGon;
  double chain = 0.002;       // metres: an element carried from its printed start ends where printed
  double junction = 0.0015;   // metres between consecutive printed elements
  double junctionAngle = 0.0015 * kGon;
  double given = 0.0015;      // metres: given points on the printed elements
};

// The pose at the end of a printed element carried from its printed start.
inline Pose carried(const result::Element& p) {
  const double len = p.length;
  if (p.rBeg == 0.0 && p.rEnd == 0.0) return alongLine(p.start(), len);
  if (p.rBeg == p.rEnd) return alongArc(p.start(), p.rBeg, len);
  return alongClothoid(p.start(), curvature(p.rBeg), curvature(p.rEnd), len);
}

// Distance of a point from a printed element (sampled along it), metres.
// A line by its printed ends, a circle by its printed centre: the printed
// directions carry 0.0005 gon of rounding, which a long line or a large
// radius would turn into millimetres.
inline double distanceFrom(const result::Element& p, double y, double x) {
  if (p.rBeg == 0.0 && p.rBeg == p.rEnd) {
    const double t = std::atan2(p.y1 - p.y0, p.x1 - p.x0);
    return std::fabs((y - p.y0) * std::cos(t) - (x - p.x0) * std::sin(t));
  }
  if (p.rBeg == p.rEnd && p.hasCentre) return std::fabs(std::hypot(y - p.cy, x - p.cx) - std::fabs(p.rBeg));
  double best = 1e300;
  const int n = 400;
  for (int i = 0; i <= n; ++i) {
    const double s = p.length * i / n;
    const Pose q = alongClothoid(p.start(), curvature(p.rBeg), curvature(p.rBeg) + (curvature(p.rEnd) - curvature(p.rBeg)) * s / p.length, s);
    best = std::min(best, std::hypot(q.y - y, q.x - x));
  }
  return best;
}

// The printed alignment is the design: every element where the design has
// it, joined to the next, carried by its own printed data to its printed end,
// through its given points; stations run on from PR.NR. in the direction of
// RETNING.
inline void expectDesign(const std::vector<result::Element>& printed, const std::vector<Element>& design,
                         double retning, double prNr, const Tolerances& tol = Tolerances()) {
  ASSERT_EQ(printed.size(), design.size());
  // A clothoid found from its shift moves along the tangent by about 6 R / L
  // times the shift's error: far for large radii.
  double rMax = 0.0;
  for (const Element& d : design) rMax = std::max({rMax, std::fabs(d.rBeg), std::fabs(d.rEnd)});
  double sensitivity = 0.0;  // of a tangent point to the rounding, for a parameter found from a shift
  for (const Element& d : design) {
    if (d.parameterUnknown)
      sensitivity = std::max(sensitivity, 6.0 / std::fabs(curvature(d.rEnd) - curvature(d.rBeg)) / d.length);
  }
  const double designTol = tol.design + 4e-5 * rMax + 0.0015 * sensitivity;
  double rMin = 1e300;
  for (const Element& d : design)
    for (double r : {d.rBeg, d.rEnd})
      if (r != 0.0) rMin = std::min(rMin, std::fabs(r));
  const double designAngle = tol.designAngle + (rMin < 1e300 ? designTol / rMin : 0.0);
  double station = prNr;
  for (std::size_t i = 0; i < design.size(); ++i) {
    const result::Element& p = printed[i];
    const Element& d = design[i];
    SCOPED_TRACE("element " + std::to_string(d.nr));
    EXPECT_EQ(p.nr, d.nr);
    EXPECT_FALSE(p.starred);
    // Each station from the one before and the printed length (both rounded).
    EXPECT_NEAR(p.station, station, 0.0011);
    station = p.station + retning * p.length;
    EXPECT_NEAR(p.length, d.length, 2 * designTol);
    EXPECT_NEAR(p.x0, d.start.x, designTol);
    EXPECT_NEAR(p.y0, d.start.y, designTol);
    EXPECT_NEAR(p.x1, d.end.x, designTol);
    EXPECT_NEAR(p.y1, d.end.y, designTol);
    EXPECT_NEAR(turnDiff(p.start().dir, d.start.dir), 0.0, designAngle);
    EXPECT_NEAR(turnDiff(p.end().dir, d.end.dir), 0.0, designAngle);
    if (d.isLine()) {
      EXPECT_TRUE(p.rBegDash && p.rEndDash);
    } else if (d.isCircle()) {
      // An approximate radius is searched until the circle passes its point
      // (rounded to mm) within 0.5 mm, which may be met millimetres off the
      // design's radius; the point itself is checked below.
      // A point s along the arc from where it leaves a tangent fixes the
      // radius only to 2 R^2 / s^2 times its own rounding.
      const double s = std::max(1.0, std::min(d.fraction, 1.0 - d.fraction) * d.length);
      EXPECT_NEAR(p.rBeg, d.rBeg,
                  d.approxRadius != 0.0 ? 0.05 + 5e-5 * std::fabs(d.rBeg) + 0.0015 * 2.0 * d.rBeg * d.rBeg / (s * s)
                                        : 0.0005);
      EXPECT_NEAR(p.rEnd, p.rBeg, 0.0005);
    } else {
      // A parameter found from a shift p = A^4 / (24 R^3): 1 mm of shift is
      // 6 R^3 / A^3 mm of parameter.
      // Between two circles, the radius of the same change of curvature from a straight.
      const double r = 1.0 / std::fabs(curvature(d.rEnd) - curvature(d.rBeg));
      EXPECT_NEAR(p.param, d.a, d.parameterUnknown ? 0.003 * d.a + 0.0015 * 6.0 * std::pow(r / d.a, 3.0) : 0.0006);
      // The printed radii describe the printed clothoid: L = A^2 |1/R2 - 1/R1|.
      EXPECT_NEAR(p.length, p.param * p.param * std::fabs(curvature(p.rEnd) - curvature(p.rBeg)), 0.003);
    }
    // Carried from its printed start and direction (0.0005 gon of rounding).
    const Pose e = carried(p);
    const double chain = tol.chain + std::fabs(p.length) * 0.0005 * kGon;
    EXPECT_NEAR(e.x, p.x1, chain);
    EXPECT_NEAR(e.y, p.y1, chain);
    EXPECT_NEAR(turnDiff(e.dir, p.end().dir), 0.0, 0.002 * kGon);
    if (i + 1 < printed.size()) {
      EXPECT_NEAR(p.x1, printed[i + 1].x0, tol.junction);
      EXPECT_NEAR(p.y1, printed[i + 1].y0, tol.junction);
      // Two elements that both have their directions from their own points
      // (rounded to mm) meet within the program's input tolerance, 0.01 gon.
      const bool bothGiven = d.given == Given::TwoPoints && design[i + 1].given == Given::TwoPoints;
      EXPECT_NEAR(turnDiff(p.end().dir, printed[i + 1].start().dir), 0.0,
                  bothGiven ? 0.0105 * kGon : tol.junctionAngle);
    }
    // The data the deck gave hold on the printed element.
    const GivenPoints g = givenPoints(d);
    switch (d.given) {
      case Given::TwoPoints:
        if (d.isLine()) {
          // The printed ends (to 0.5 mm) carried out to a point beyond them.
          const double beyond = std::max(d.extBefore, d.extAfter) / std::max(1.0, d.length);
          EXPECT_LT(distanceFrom(p, g.p.y, g.p.x), tol.given + 0.0008 * beyond);
          EXPECT_LT(distanceFrom(p, g.q.y, g.q.x), tol.given + 0.0008 * beyond);
        } else {
          EXPECT_NEAR(p.x0, g.p.x, tol.given);
          EXPECT_NEAR(p.y0, g.p.y, tol.given);
          EXPECT_NEAR(p.x1, g.q.x, tol.given);
          EXPECT_NEAR(p.y1, g.q.y, tol.given);
        }
        break;
      case Given::Centre:
        EXPECT_TRUE(p.hasCentre);
        EXPECT_NEAR(p.cx, g.p.x, 0.0006);
        EXPECT_NEAR(p.cy, g.p.y, 0.0006);
        break;
      case Given::PassPoint: EXPECT_LT(distanceFrom(p, g.p.y, g.p.x), tol.given); break;
      case Given::SidePoint:
      case Given::Shape: break;
    }
    if (d.lengthGiven) {
      EXPECT_NEAR(p.length, d.length, 0.0015);
    }
  }

}

// ---------------------------------------------------------------------------
// Random real-looking roads.

class Dice {
 public:
  explicit Dice(unsigned seed) : g_(seed) {}
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g_); }
  bool coin() { return uniform(0.0, 1.0) < 0.5; }
  double sign() { return coin() ? 1.0 : -1.0; }
  // A start in national-grid coordinates: northings of six or seven digits.
  Pose start() {
    const double x = coin() ? uniform(6500000.0, 7600000.0) : uniform(20000.0, 990000.0);
    return {uniform(20000.0, 900000.0), x, uniform(0.0, 2.0 * M_PI)};
  }
  double radius() { return sign() * std::round(uniform(150.0, 3000.0)); }
  // A clothoid parameter for a circle of radius r: its turn between about
  // 0.025 and 0.3 radians, its length at least 20 m.
  double parameter(double r) {
    const double ar = std::fabs(r);
    const double lo = std::sqrt(std::max(0.05 * ar * ar, 20.0 * ar)), hi = std::max(lo, 0.75 * ar);
    return std::round(uniform(lo, hi));
  }

 private:
  std::mt19937 g_;
};

// A curve between straights: clothoid from straight to r, arc, clothoid back
// to straight.  The arc turns by `arcTurn` radians.
inline void transition(Road& road, double r, double a1, double a2, double arcTurn) {
  road.clothoid(0.0, r, a1);
  road.arc(r, std::fabs(r) * arcTurn);
  road.clothoid(r, 0.0, a2);
}

}  // namespace liro::testing::design
