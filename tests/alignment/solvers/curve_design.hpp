// Roads drawn on a tangent polygon, for the decks of circles between fixed
// tangents.  Each vertex of the polygon between its two ends is a tangent
// intersection point with a curve of given radius and, optionally, entry and
// exit clothoids of given parameter.  The curve's tangent points follow from
// the intersection point and the deflection angle; a clothoid's shift and the
// abscissa of the circle centre come from its Fresnel integrals, integrated
// numerically here.  The deck gives each tangent by two polygon points and
// every curve element by its shape only; the listing must show the road.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/result_reader.hpp"

namespace liro::testing::curves {

struct Vertex {
  double x = 0.0, y = 0.0;  // X north, Y east, as on the cards
};

// The curve at a vertex: radius (positive right), clothoid parameters in and
// out (0: none).
struct Curve {
  double radius = 0.0, aIn = 0.0, aOut = 0.0;
};

struct Road {
  std::vector<Vertex> polygon;  // start, intersection points, end
  std::vector<Curve> curves;    // one per intersection point
};

// One element of the road as designed.
struct Element {
  enum Kind { Line, Clothoid, Circle } kind = Line;
  Pose start, end;
  double length = 0.0;
  double rBeg = 0.0, rEnd = 0.0, param = 0.0;  // 0: straight end
  double centreOffIn = 0.0, centreOffOut = 0.0;  // circle: distance of the centre from each tangent
};

inline double direction(const Vertex& a, const Vertex& b) { return std::atan2(b.y - a.y, b.x - a.x); }
inline double distance(const Vertex& a, const Vertex& b) { return std::hypot(b.y - a.y, b.x - a.x); }

// A clothoid from the straight to radius |r|: its length, tangent angle,
// the abscissa of the circle centre from the clothoid's origin, and the
// shift of the circle off the tangent.
struct Transition {
  double length = 0.0, tau = 0.0, centreAbscissa = 0.0, shift = 0.0;
};

inline Transition transition(double a, double r) {
  Transition t;
  if (a == 0.0) return t;
  const double rr = std::fabs(r);
  t.length = a * a / rr;
  t.tau = t.length / (2.0 * rr);
  // 40 panels of 10 points: far below a micrometre for any road clothoid.
  const double x = integrate([&](double s) { return std::cos(s * s / (2.0 * a * a)); }, 0.0, t.length, 40);
  const double y = integrate([&](double s) { return std::sin(s * s / (2.0 * a * a)); }, 0.0, t.length, 40);
  t.centreAbscissa = x - rr * std::sin(t.tau);
  t.shift = y - rr * (1.0 - std::cos(t.tau));
  return t;
}

// Deflection from direction a to direction b, in (-pi, pi].
inline double deflection(double a, double b) {
  double d = std::fmod(b - a, 2.0 * M_PI);
  if (d > M_PI) d -= 2.0 * M_PI;
  if (d <= -M_PI) d += 2.0 * M_PI;
  return d;
}

// Tangent lengths of the curve at vertex i (from the intersection point back
// to the first tangent point, and on to the last): with d the deflection,
// R + p1 and R + p2 the distances of the centre from the two tangents,
//   T1 = X1 + ((R + p2) - (R + p1) cos d) / sin d, T2 likewise mirrored.
struct CurveDesign {
  double t1 = 0.0, t2 = 0.0, arc = 0.0, deflection = 0.0;
  Transition in, out;
};

inline CurveDesign designCurve(const Road& road, std::size_t i) {
  const Curve& c = road.curves[i];
  const double a = direction(road.polygon[i], road.polygon[i + 1]);
  const double b = direction(road.polygon[i + 1], road.polygon[i + 2]);
  CurveDesign d;
  d.deflection = deflection(a, b);
  const double dd = std::fabs(d.deflection), r = std::fabs(c.radius);
  d.in = transition(c.aIn, r);
  d.out = transition(c.aOut, r);
  d.t1 = d.in.centreAbscissa + ((r + d.out.shift) - (r + d.in.shift) * std::cos(dd)) / std::sin(dd);
  d.t2 = d.out.centreAbscissa + ((r + d.in.shift) - (r + d.out.shift) * std::cos(dd)) / std::sin(dd);
  d.arc = r * (dd - d.in.tau - d.out.tau);
  return d;
}

// The road's elements in order: line, [clothoid], circle, [clothoid], line...
// Each curve is run from its first tangent point with the line, arc and
// clothoid formulas; that it ends on the next tangent, at the tangent point
// the formula gives, is checked (a wrong design fails here, not in the
// program).
inline std::vector<Element> designRoad(const Road& road) {
  std::vector<Element> out;
  const auto& v = road.polygon;
  Pose at{v[0].y, v[0].x, direction(v[0], v[1])};
  for (std::size_t i = 0; i < road.curves.size(); ++i) {
    const CurveDesign d = designCurve(road, i);
    const double r = road.curves[i].radius;
    const double u1 = direction(v[i], v[i + 1]), u2 = direction(v[i + 1], v[i + 2]);
    const Pose ts{v[i + 1].y - d.t1 * std::sin(u1), v[i + 1].x - d.t1 * std::cos(u1), u1};
    Element line;
    line.start = at;
    line.end = ts;
    line.length = std::hypot(ts.y - at.y, ts.x - at.x);
    out.push_back(line);
    at = ts;
    if (d.in.length > 0.0) {
      Element e;
      e.kind = Element::Clothoid;
      e.start = at;
      e.end = alongClothoid(at, 0.0, 1.0 / r, d.in.length);
      e.length = d.in.length;
      e.rEnd = r;
      e.param = road.curves[i].aIn;
      out.push_back(e);
      at = e.end;
    }
    Element arc;
    arc.kind = Element::Circle;
    arc.start = at;
    arc.end = alongArc(at, r, d.arc);
    arc.length = d.arc;
    arc.rBeg = arc.rEnd = r;
    arc.centreOffIn = std::fabs(r) + d.in.shift;
    arc.centreOffOut = std::fabs(r) + d.out.shift;
    out.push_back(arc);
    at = arc.end;
    if (d.out.length > 0.0) {
      Element e;
      e.kind = Element::Clothoid;
      e.start = at;
      e.end = alongClothoid(at, 1.0 / r, 0.0, d.out.length);
      e.length = d.out.length;
      e.rBeg = r;
      e.param = road.curves[i].aOut;
      out.push_back(e);
      at = e.end;
    }
    const Pose st{v[i + 1].y + d.t2 * std::sin(u2), v[i + 1].x + d.t2 * std::cos(u2), u2};
    EXPECT_NEAR(at.y, st.y, 1e-6) << "design of curve " << i + 1;
    EXPECT_NEAR(at.x, st.x, 1e-6) << "design of curve " << i + 1;
    EXPECT_NEAR(deflection(at.dir, u2), 0.0, 1e-9) << "design of curve " << i + 1;
    at = st;
  }
  Element last;
  last.start = at;
  const Vertex& e = v.back();
  last.end = {e.y, e.x, at.dir};
  last.length = std::hypot(e.y - at.y, e.x - at.x);
  out.push_back(last);
  return out;
}

// Fields as the invariance checks want them: every field written, "0" for
// nothing, at most three decimals.
inline std::string num(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// The deck: each tangent a line fixed by two polygon points (constraint
// codes 3 and 3), each curve its elements by shape only.
inline std::string deckOf(const Road& road, const std::string& computation, const std::string& title) {
  std::string d = "90 2101 A KURVER " + computation + " VEGKONTOR 2212 2026\n";
  d += "91 " + title + "\n92 TANGENTER GITT VED TO PUNKTER, BUER UTEN PUNKT\n93 KJEDING FRA PROFIL 1000\n";
  d += "1 0 1 1000 0 0\n";
  int n = 0;
  const auto& v = road.polygon;
  auto line = [&](const Vertex& a, const Vertex& b) {
    d += "2 " + std::to_string(++n) + " 0 0 0 0 0 0 0 0 0\n";
    d += "2 " + num(a.x) + " " + num(b.x) + " " + num(a.y) + " " + num(b.y) + " 0 0 0 0 3 3\n";
  };
  for (std::size_t i = 0; i < road.curves.size(); ++i) {
    line(v[i], v[i + 1]);
    const Curve& c = road.curves[i];
    const std::string r = num(c.radius);
    if (c.aIn != 0.0) d += "2 " + std::to_string(++n) + " 0 " + r + " " + num(c.aIn) + " 0 0 0 0 0 0\n";
    d += "2 " + std::to_string(++n) + " " + r + " " + r + " 0 0 0 0 0 0 0\n";
    if (c.aOut != 0.0) d += "2 " + std::to_string(++n) + " " + r + " 0 " + num(c.aOut) + " 0 0 0 0 0 0\n";
  }
  line(v[v.size() - 2], v.back());
  d += "99\n";
  return d;
}

inline double gradDiff(double a, double b) {
  double d = std::fmod(a - b, 400.0);
  if (d > 200.0) d -= 400.0;
  if (d < -200.0) d += 400.0;
  return d;
}

// Distance of (y, x) from the line through pose p, positive to the right.
inline double offLine(const Pose& p, double y, double x) {
  return (y - p.y) * std::cos(p.dir) - (x - p.x) * std::sin(p.dir);
}

// The printed main points against the design: every element's number,
// station, length, radii and parameter, its start and end points and
// directions; each circle's centre at R + shift from both tangents.
inline void expectRoad(const std::vector<result::Element>& printed, const std::vector<Element>& design,
                       double stationAtStart, double tol) {
  ASSERT_EQ(printed.size(), design.size());
  double station = stationAtStart;
  const Pose* tangentIn = nullptr;
  for (std::size_t i = 0; i < design.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i + 1));
    const result::Element& p = printed[i];
    const Element& d = design[i];
    EXPECT_EQ(p.nr, static_cast<int>(i + 1));
    EXPECT_TRUE(p.computed && !p.starred);
    EXPECT_NEAR(p.station, station, tol);
    EXPECT_NEAR(p.length, d.length, tol);
    EXPECT_NEAR(p.x0, d.start.x, tol);
    EXPECT_NEAR(p.y0, d.start.y, tol);
    EXPECT_NEAR(p.x1, d.end.x, tol);
    EXPECT_NEAR(p.y1, d.end.y, tol);
    EXPECT_NEAR(gradDiff(p.dir0, toGrads(d.start.dir)), 0.0, 0.002);
    EXPECT_NEAR(gradDiff(p.dir1, toGrads(d.end.dir)), 0.0, 0.002);
    switch (d.kind) {
      case Element::Line:
        EXPECT_TRUE(p.rBegDash && p.rEndDash);
        tangentIn = &d.start;
        break;
      case Element::Clothoid:
        EXPECT_NEAR(p.param, d.param, 0.0005);
        EXPECT_NEAR(p.rBeg, d.rBeg, 0.0005);
        EXPECT_NEAR(p.rEnd, d.rEnd, 0.0005);
        break;
      case Element::Circle: {
        EXPECT_NEAR(p.rBeg, d.rBeg, 0.0005);
        EXPECT_NEAR(p.rEnd, d.rEnd, 0.0005);
        EXPECT_TRUE(p.hasCentre);
        EXPECT_NEAR(std::hypot(p.cx - p.x0, p.cy - p.y0), std::fabs(d.rBeg), tol);
        EXPECT_NEAR(std::hypot(p.cx - p.x1, p.cy - p.y1), std::fabs(d.rBeg), tol);
        const double side = d.rBeg > 0.0 ? 1.0 : -1.0;
        if (tangentIn) {
          EXPECT_NEAR(side * offLine(*tangentIn, p.cy, p.cx), d.centreOffIn, tol);
        }
        // The tangent after the curve: the next line's design pose.
        for (std::size_t j = i + 1; j < design.size(); ++j) {
          if (design[j].kind != Element::Line) continue;
          EXPECT_NEAR(side * offLine(design[j].start, p.cy, p.cx), d.centreOffOut, tol);
          break;
        }
        break;
      }
    }
    if (i + 1 < design.size()) {
      EXPECT_NEAR(p.x1, printed[i + 1].x0, 0.0015);
      EXPECT_NEAR(p.y1, printed[i + 1].y0, 0.0015);
    }
    station += d.length;
  }
}

}  // namespace liro::testing::curves
