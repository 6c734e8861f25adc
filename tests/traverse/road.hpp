// Forward designs of program 2102: a road of straight lines, clothoids and
// arcs computed exactly in the test (closed forms for lines and arcs,
// numerical Fresnel integration for clothoids), its deck with the given data
// rounded to the millimetre, and a reader of the printed point lines.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"

namespace liro::testing {

// An element: radii as a table-10 record gives them (0 for a straight end),
// the clothoid parameter (0 for lines and arcs) and its length.
struct RoadElement {
  double rBeg = 0.0, rEnd = 0.0, param = 0.0, length = 0.0;
  double offsetBegin = 0.0, offsetEnd = 0.0;
  Pose begin, end;  // exact
};

struct Road {
  std::vector<RoadElement> elements;
  double beginStation = 0.0;
  double direction = 1.0;  // -1.0: stations fall along the road

  // The pose at arc length s from the element's begin.
  static Pose along(const RoadElement& e, double s) {
    if (e.rBeg == 0.0 && e.rEnd == 0.0) return alongLine(e.begin, s);
    if (e.param == 0.0) return alongArc(e.begin, e.rBeg, s);
    const double k0 = curvature(e.rBeg), k1 = curvature(e.rEnd);
    return alongClothoid(e.begin, k0, k0 + (k1 - k0) * s / e.length, s);
  }

  // Element index and arc length within it of a station (stations rising).
  void locate(double station, int& index, double& s) const {
    station = beginStation + (station - beginStation) * direction;
    double at = beginStation;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (station <= at + elements[i].length + 1e-9 || i + 1 == elements.size()) {
        index = static_cast<int>(i);
        s = station - at;
        return;
      }
      at += elements[i].length;
    }
  }

  // The point at a station, shifted by the side offset interpolated along
  // the element (positive to the right).
  void pointAt(double station, double& x, double& y) const {
    int i = 0;
    double s = 0.0;
    locate(station, i, s);
    const RoadElement& e = elements[static_cast<std::size_t>(i)];
    const Pose p = along(e, s);
    const double o = e.offsetBegin + (e.offsetEnd - e.offsetBegin) * s / e.length;
    x = p.x + o * std::cos(p.dir + M_PI / 2);
    y = p.y + o * std::sin(p.dir + M_PI / 2);
  }

  double endStation() const {
    double at = 0.0;
    for (const auto& e : elements) at += e.length;
    return beginStation + direction * at;
  }
};

inline std::string fixed3(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.3f", v);
  return b;
}

// A random road that looks like one: lines joined by clothoid - arc - clothoid
// curves, radii 150..1200 m either way, starting somewhere in a plane grid.
inline Road randomRoad(std::mt19937& rng, int curves, bool offsets) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Road road;
  road.beginStation = std::floor(u(rng) * 20.0) * 50.0;
  Pose p{20000.0 + 50000.0 * u(rng), 60000.0 + 50000.0 * u(rng), u(rng) * 2.0 * M_PI};
  auto add = [&](double rBeg, double rEnd, double a, double len) {
    RoadElement e;
    e.rBeg = rBeg;
    e.rEnd = rEnd;
    e.param = a;
    e.length = len;
    e.begin = p;
    e.end = Road::along(e, len);
    p = e.end;
    road.elements.push_back(e);
  };
  add(0, 0, 0, 40.0 + 120.0 * u(rng));
  for (int k = 0; k < curves; ++k) {
    const double r = (150.0 + 1050.0 * u(rng)) * (u(rng) < 0.5 ? -1.0 : 1.0);
    const double a = std::fabs(r) * (0.35 + 0.3 * u(rng));
    const double l = a * a / std::fabs(r);
    add(0, r, a, l);
    add(r, r, 0, 30.0 + 150.0 * u(rng));
    add(r, 0, a, l);
    add(0, 0, 0, 40.0 + 150.0 * u(rng));
  }
  if (offsets) {
    for (std::size_t i = 0; i < road.elements.size(); ++i) {
      road.elements[i].offsetBegin = i == 0 ? 0.0 : road.elements[i - 1].offsetEnd;
      road.elements[i].offsetEnd = std::round((u(rng) * 8.0 - 4.0) * 100.0) / 100.0;
    }
  }
  return road;
}

// A traverse beside the road: a point every 150 to 250 m of road, 15 to 40 m
// to one side, numbered from `first`.
struct TraversePoint {
  int number;
  double x, y;
};

inline std::vector<TraversePoint> traverseBeside(const Road& road, std::mt19937& rng, int first) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<TraversePoint> t;
  const double side = u(rng) < 0.5 ? -1.0 : 1.0;
  double station = road.beginStation - 40.0;
  const double end = road.beginStation + std::fabs(road.endStation() - road.beginStation);
  int n = first;
  for (;;) {
    const double length = std::fabs(road.endStation() - road.beginStation);
    const double s = std::min(std::max(station - road.beginStation, 0.0), length);
    double x, y;
    int i = 0;
    double at = 0.0;
    road.locate(road.beginStation + road.direction * s, i, at);
    const Pose p = Road::along(road.elements[static_cast<std::size_t>(i)], at);
    const double o = side * (15.0 + 25.0 * u(rng));
    x = p.x + o * std::cos(p.dir + M_PI / 2);
    y = p.y + o * std::sin(p.dir + M_PI / 2);
    t.push_back({n++, std::round(x * 1000.0) / 1000.0, std::round(y * 1000.0) / 1000.0});
    if (station > end) break;
    station += 150.0 + 100.0 * u(rng);
  }
  return t;
}

// The deck of one 2102 job for the road.  `extra` holds further cards
// (table 4, 5, 6, 7 or single points) placed before the interval cards.
inline std::string roadDeck(const Road& road, const std::vector<TraversePoint>& traverse, double interval,
                            const std::string& extra = std::string(), int firstElement = 1) {
  std::ostringstream d;
  d << "90 LIRO-2102 A VEG 1 KONTOR 22.12. 2026\n91 VEG\n92 POLYGONDRAG\n93 TEST\n";
  for (const auto& t : traverse) d << "3 " << t.number << " " << fixed3(t.x) << " " << fixed3(t.y) << "\n";
  d << extra;
  int nr = firstElement;
  for (const auto& e : road.elements) {
    d << "1 " << nr++ << " " << interval << " " << e.offsetBegin << " " << e.offsetEnd << "\n";
  }
  double at = road.beginStation;
  nr = firstElement;
  for (const auto& e : road.elements) {
    d << "10 " << nr++ << " " << fixed3(at) << " " << e.rBeg << " " << e.rEnd << " " << e.param << "\n";
    d << "10 " << fixed3(e.begin.x) << " " << fixed3(e.begin.y) << " " << fixed3(e.end.x) << " "
      << fixed3(e.end.y) << " " << fixed3(at + road.direction * e.length) << "\n";
    at += road.direction * e.length;
  }
  d << "99\n";
  return d.str();
}

// A point line pair of the result listing (forms 5, 6, 7, 16): station or
// number, V1, R1, L1, S, X / V2, R2, L2, Y; `setOut` false for the forms
// without setting-out values.
struct PrintedPoint {
  std::string kind;  // "" line or single point, "K" chord point, "T" tangent point
  double station = 0.0;
  bool setOut = false;
  double v1 = 0, r1 = 0, l1 = 0, s = 0, x = 0, v2 = 0, r2 = 0, l2 = 0, y = 0;
};

inline std::vector<double> numbersOf(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  std::string w;
  while (in >> w) {
    char* end = nullptr;
    const double d = std::strtod(w.c_str(), &end);
    if (end == w.c_str() || *end != '\0') return {};
    v.push_back(d);
  }
  return v;
}

// The point lines of a listing (UTF-8), in order.  Tangent-point lines give
// station, X and Y only.
inline std::vector<PrintedPoint> printedPoints(const std::string& listing) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  std::string l;
  while (std::getline(in, l)) lines.push_back(l);
  std::vector<PrintedPoint> out;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    if (!lines[i - 1].empty()) continue;
    const std::string& a = lines[i];
    const std::string& b = lines[i + 1];
    if (a.size() < 58 || a.compare(0, 3, " PP") == 0) continue;
    PrintedPoint p;
    std::string body = a;
    if (a.compare(0, 2, " T") == 0) {
      p.kind = "T";
      p.station = std::strtod(a.substr(2, 9).c_str(), nullptr);
      p.x = std::strtod(a.substr(45, 13).c_str(), nullptr);
      const auto yb = numbersOf(b.substr(std::min<std::size_t>(b.size(), 45)));
      p.y = yb.empty() ? 0.0 : yb[0];
      if (b.size() >= 58) p.y = std::strtod(b.substr(45, 13).c_str(), nullptr);
      out.push_back(p);
      continue;
    }
    if (a.compare(0, 2, " K") == 0) {
      p.kind = "K";
      body = "  " + a.substr(2);
    }
    const auto first = numbersOf(body.substr(0, 58));
    const auto second = numbersOf(b.substr(0, std::min<std::size_t>(b.size(), 58)));
    if (first.size() == 6 && second.size() == 4) {
      p.station = first[0];
      p.setOut = true;
      p.v1 = first[1];
      p.r1 = first[2];
      p.l1 = first[3];
      p.s = first[4];
      p.x = first[5];
      p.v2 = second[0];
      p.r2 = second[1];
      p.l2 = second[2];
      p.y = second[3];
      out.push_back(p);
    } else if (first.size() == 2 && second.size() == 1) {
      p.station = first[0];
      p.x = first[1];
      p.y = second[0];
      out.push_back(p);
    }
  }
  return out;
}

// The line points of the chord-line output (form 10): station, V1, L1, S, X /
// V2, L2, Y, after the line holding K alone.
struct ChordLinePoint {
  double station, v1, l1, s, x, v2, l2, y, k;
};

inline std::vector<ChordLinePoint> printedChordLinePoints(const std::string& listing) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  std::string l;
  while (std::getline(in, l)) lines.push_back(l);
  std::vector<ChordLinePoint> out;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const auto k = numbersOf(lines[i - 1]);
    const auto a = numbersOf(lines[i]);
    const auto b = numbersOf(lines[i + 1]);
    if (k.size() == 1 && a.size() == 5 && b.size() == 3 && lines[i - 1].size() == 28) {
      out.push_back({a[0], a[1], a[2], a[3], a[4], b[0], b[1], b[2], k[0]});
    }
  }
  return out;
}

// Polar and orthogonal setting-out of (x, y) from the side p1 - p2, computed
// here: directions in grads with the exact pi.
struct Polar {
  double v1, r1, v2, r2, l1, l2, s;
};

inline Polar setOutFrom(double x1, double y1, double x2, double y2, double x, double y) {
  const auto grads = [](double a) {
    double g = a * 200.0 / M_PI;
    return g < 0.0 ? g + 400.0 : g;
  };
  const double side = std::hypot(x2 - x1, y2 - y1);
  const double ux = (x2 - x1) / side, uy = (y2 - y1) / side;
  Polar p;
  p.l1 = (x - x1) * ux + (y - y1) * uy;
  p.l2 = p.l1 - side;
  p.s = -(x - x1) * uy + (y - y1) * ux;
  p.v1 = grads(std::atan2(y - y1, x - x1));
  p.r1 = std::hypot(x - x1, y - y1);
  p.v2 = grads(std::atan2(y - y2, x - x2));
  p.r2 = std::hypot(x - x2, y - y2);
  return p;
}

inline double angleGap(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 400.0 - d);
}

}  // namespace liro::testing
