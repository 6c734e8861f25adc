// Random real-looking roads for the cross-checks of programs 2102 to 2104.
//
// A road is a tangent polygon with curves (line - clothoid - arc - clothoid -
// line, sometimes without clothoids, sometimes a reverse curve without a
// straight between), laid out forward from a start pose in national-grid or
// local coordinates with the independent geometry: closed forms for lines and
// arcs, numerical integration of the tangent direction for clothoids.  The
// programs get it as table-10 cards rounded to millimetres (or as a 2101 job
// whose every element is fixed by its two end points); the checks compare
// what they print with points, feet, stations and directions computed here.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"

namespace liro::crosscheck {

using testing::Pose;

inline double mm(double v) { return std::round(v * 1000.0) / 1000.0; }

// A number as a card carries it, to the millimetre.
inline std::string num(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", mm(v));
  std::string s = buf;
  if (s == "-0.000") s = "0.000";
  return s;
}

inline double grads(double rad) {
  double g = std::fmod(rad * 200.0 / M_PI, 400.0);
  if (g < 0.0) g += 400.0;
  return g;
}
// Difference of two directions in grads, in (-200, 200].
inline double gradDiff(double a, double b) {
  double d = std::fmod(a - b, 400.0);
  if (d <= -200.0) d += 400.0;
  if (d > 200.0) d -= 400.0;
  return d;
}

inline double curv(double r) { return r == 0.0 ? 0.0 : 1.0 / r; }

// Gauss-Legendre, 10 points in each of `panels` panels: a clothoid of a road
// turns by at most a few tenths of a radian, so a few panels are exact to
// far below a micrometre.
inline double gauss(const auto& f, double a, double b, int panels = 4) {
  static const double xs[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244, 0.8650633666889845,
                               0.9739065285171717};
  static const double ws[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820, 0.1494513491505806,
                               0.0666713443086881};
  double sum = 0.0;
  const double h = (b - a) / panels;
  for (int p = 0; p < panels; ++p) {
    const double mid = a + (p + 0.5) * h, half = h / 2;
    for (int k = 0; k < 5; ++k) sum += ws[k] * half * (f(mid - half * xs[k]) + f(mid + half * xs[k]));
  }
  return sum;
}

// One element of the road: radii signed (positive turning right, 0 infinite),
// running from `begin` over `length` metres.  Beyond its ends a line and an
// arc run on as themselves, a clothoid as its own curvature law.
struct Elem {
  int nr = 0;
  double rBeg = 0.0, rEnd = 0.0, a = 0.0, length = 0.0;
  double beginStation = 0.0;
  Pose begin;

  bool line() const { return rBeg == 0.0 && rEnd == 0.0; }
  bool arc() const { return rBeg != 0.0 && rBeg == rEnd; }
  bool clothoid() const { return rBeg != rEnd; }
  double endStation() const { return beginStation + length; }
  double k(double s) const {
    if (!clothoid()) return curv(rBeg);
    return curv(rBeg) + (curv(rEnd) - curv(rBeg)) * s / length;
  }
  double dir(double s) const {
    if (!clothoid()) return begin.dir + curv(rBeg) * s;
    const double k0 = curv(rBeg), dk = (curv(rEnd) - k0) / length;
    return begin.dir + k0 * s + dk * s * s / 2.0;
  }
  Pose at(double s) const {
    if (line()) return testing::alongLine(begin, s);
    if (arc()) return testing::alongArc(begin, rBeg, s);
    const double y = gauss([&](double t) { return std::sin(dir(t)); }, 0.0, s);
    const double x = gauss([&](double t) { return std::cos(dir(t)); }, 0.0, s);
    return {begin.y + y, begin.x + x, dir(s)};
  }
  Pose end() const { return at(length); }
};

// A point (x north, y east).
struct P2 {
  double x = 0.0, y = 0.0;
};
inline double dist(P2 a, P2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline P2 pos(const Pose& p) { return {p.x, p.y}; }
// The point `off` metres to the right of a pose.
inline P2 rightOf(const Pose& p, double off) { return {p.x - off * std::sin(p.dir), p.y + off * std::cos(p.dir)}; }

// An element shifted sideways by an offset running linearly from d1 at its
// begin to d2 at its end.
struct OffsetElem {
  Elem e;
  double d1 = 0.0, d2 = 0.0;
  double off(double s) const { return d1 + (d2 - d1) * s / e.length; }
  P2 point(double s) const { return rightOf(e.at(s), off(s)); }
  // Direction of the shifted curve: the tangent turned by atan(off' / (1 - k off)).
  double dir(double s) const {
    const double g = (d2 - d1) / e.length;
    return e.dir(s) + std::atan2(g, 1.0 - e.k(s) * off(s));
  }
};

// Foot of a point on an element: arc length s from the begin (may lie
// beyond the ends) and the signed offset, by Newton from the nearest sample.
struct Foot {
  double s = 0.0, offset = 0.0;
};
inline Foot footOn(const Elem& e, P2 p) {
  double best = 0.0, bestD = 1e300;
  for (int i = -10; i <= 50; ++i) {
    const double s = e.length * i / 40.0;
    const double d = dist(pos(e.at(s)), p);
    if (d < bestD) bestD = d, best = s;
  }
  double s = best;
  for (int it = 0; it < 40; ++it) {
    const Pose q = e.at(s);
    const double dx = p.x - q.x, dy = p.y - q.y;
    const double along = dx * std::cos(q.dir) + dy * std::sin(q.dir);
    const double side = -dx * std::sin(q.dir) + dy * std::cos(q.dir);
    const double step = along / (1.0 - e.k(s) * side);
    s += step;
    if (std::fabs(step) < 1e-10) break;
  }
  const Pose q = e.at(s);
  return {s, -(p.x - q.x) * std::sin(q.dir) + (p.y - q.y) * std::cos(q.dir)};
}

struct Road {
  std::vector<Elem> els;
  double startStation = 0.0;
  double endStation() const { return els.back().endStation(); }
  // The element that holds a station (the first one, at a junction).
  int elementAt(double station) const {
    for (std::size_t i = 0; i < els.size(); ++i)
      if (station <= els[i].endStation() + 1e-9) return static_cast<int>(i);
    return static_cast<int>(els.size()) - 1;
  }
  Pose at(double station) const {
    const Elem& e = els[elementAt(station)];
    return e.at(station - e.beginStation);
  }
};

class Dice {
 public:
  explicit Dice(unsigned seed) : g_(seed) {}
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g_); }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_); }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }
  double sign() { return chance(0.5) ? 1.0 : -1.0; }

 private:
  std::mt19937 g_;
};

// A road of `curves` curves.  Each curve: radius 150-3000 m, clothoid
// parameters between R/3 and R (a few curves without clothoids), the arc
// turning 0.05-0.9 rad; a straight between curves, now and then left out (a
// reverse curve from clothoid to clothoid), now and then an egg-shaped
// clothoid between two arcs turning the same way.
inline Road drawRoad(Dice& dice, int curves) {
  Road road;
  Pose at;
  if (dice.chance(0.7)) {
    at = {dice.uniform(100000.0, 600000.0), dice.uniform(6500000.0, 7000000.0), dice.uniform(0.0, 2.0 * M_PI)};
  } else {
    at = {dice.uniform(1000.0, 50000.0), dice.uniform(1000.0, 50000.0), dice.uniform(0.0, 2.0 * M_PI)};
  }
  double station = dice.chance(0.5) ? 0.0 : mm(dice.uniform(0.0, 20000.0));
  const int numbers[] = {1, 1, 11, 101};  // element numbers from 1, or in the hundreds of a road's section
  const int firstNumber = numbers[dice.integer(0, 3)];
  road.startStation = station;
  const auto add = [&](double r0, double r1, double a, double len) {
    Elem e;
    e.nr = firstNumber + static_cast<int>(road.els.size());
    e.rBeg = r0;
    e.rEnd = r1;
    e.a = a;
    e.length = len;
    e.beginStation = station;
    e.begin = at;
    at = e.end();
    station += len;
    road.els.push_back(e);
  };
  const auto clothoid = [&](double r0, double r1, double a) { add(r0, r1, a, a * a * std::fabs(curv(r1) - curv(r0))); };
  add(0, 0, 0, dice.uniform(60.0, 400.0));
  double lastSign = 0.0;
  for (int c = 0; c < curves; ++c) {
    double r = std::round(dice.uniform(150.0, 3000.0)) * dice.sign();
    const bool plain = dice.chance(0.15) && std::fabs(r) > 1000.0;  // large radii may go without clothoids
    const bool reverse = c > 0 && !plain && dice.chance(0.25) && r * lastSign < 0.0;
    if (reverse) road.els.pop_back(), station = road.els.back().endStation(), at = road.els.back().end();
    const double a1 = std::round(dice.uniform(std::fabs(r) / 3.0, std::fabs(r)));
    if (!plain) clothoid(0.0, r, a1);
    add(r, r, 0.0, std::fabs(r) * dice.uniform(0.05, std::min(0.9, 600.0 / std::fabs(r) + 0.05)));
    if (!plain && dice.chance(0.15)) {  // egg: on to a smaller radius turning the same way
      const double r2 = std::copysign(std::round(std::fabs(r) * dice.uniform(0.4, 0.8)), r);
      clothoid(r, r2, std::round(dice.uniform(std::fabs(r2) / 2.0, std::fabs(r2))));
      r = r2;
      add(r, r, 0.0, std::fabs(r) * dice.uniform(0.05, 0.5));
    }
    if (!plain) clothoid(r, 0.0, std::round(dice.uniform(std::fabs(r) / 3.0, std::fabs(r))));
    add(0, 0, 0, dice.uniform(60.0, 400.0));
    lastSign = r > 0 ? 1.0 : -1.0;
  }
  return road;
}

// Table-10 cards of the road (and of further elements), every value to the
// millimetre; `offsetNr` is added to the element numbers.
// With `falling` the stations fall along the road: a station s is given as
// 96000 - s (stationing against the running direction; 96000 is a multiple
// of every interval the tests use, so the intervals fall on the same points).
inline double fallingStation(double s) { return 96000.0 - s; }
inline std::string table10Cards(const std::vector<Elem>& els, bool falling = false) {
  std::string d;
  for (const Elem& e : els) {
    const Pose b = e.begin, f = e.end();
    const double sb = falling ? fallingStation(e.beginStation) : e.beginStation;
    const double se = falling ? fallingStation(e.endStation()) : e.endStation();
    d += "10 " + std::to_string(e.nr) + " " + num(sb) + " " + num(e.rBeg) + " " + num(e.rEnd) + " " + num(e.a) + "\n";
    d += "10 " + num(b.x) + " " + num(b.y) + " " + num(f.x) + " " + num(f.y) + " " + num(se) + "\n";
  }
  return d;
}

// A 2101 job that fixes every element by its two end points and its radii
// and parameter, stationed from the road's start.
inline std::string alignmentJob(const Road& road) {
  std::string d = "90 LIRO-2101 A KRYSSKONTR 1 VEGKONTOR 22.12. 2026\n";
  d += "91 VEG TIL KRYSSKONTROLL\n92 HVERT ELEMENT GITT VED TO PUNKTER\n93\n";
  d += "1 0 0 " + num(road.startStation) + " 0 0\n";
  for (const Elem& e : road.els) {
    const Pose b = e.begin, f = e.end();
    d += "2 " + std::to_string(e.nr) + " " + num(e.rBeg) + " " + num(e.rEnd) + " " + num(e.a) + " 0 0 0 0 0 0\n";
    d += "2 " + num(b.x) + " " + num(f.x) + " " + num(b.y) + " " + num(f.y) + " 0 0 0 0 3 3\n";
  }
  d += "99\n";
  return d;
}

// Numbers of a listing line, split at blanks; a field that is not a number
// makes the line unreadable (empty result).
inline std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  std::string w;
  while (in >> w) {
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    if (end == w.c_str() || *end != '\0') return {};
    v.push_back(x);
  }
  return v;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// CROSSCHECK_SEEDS=N draws other roads (seed + N) for a longer look by hand.
inline unsigned seedShift() {
  const char* v = std::getenv("CROSSCHECK_SEEDS");
  return v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : 0u;
}

// Failures of the running test so far.
inline int failureCount() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// The deck and listing of a failing case, for a look by hand.
inline void dumpCase(const std::string& program, unsigned seed, const std::string& deck, const std::string& lst) {
  const std::string stem = ::testing::TempDir() + "crosscheck_" + program + "_" + std::to_string(seed);
  std::FILE* f = std::fopen((stem + ".deck").c_str(), "w");
  if (f) std::fputs(deck.c_str(), f), std::fclose(f);
  f = std::fopen((stem + ".lst").c_str(), "w");
  if (f) std::fputs(lst.c_str(), f), std::fclose(f);
  ADD_FAILURE() << "deck and listing in " << stem << ".*";
}

// ---------------------------------------------------------------------------
// Traverses along a road and the setting-out values of program 2102.

struct TraversePoint {
  int number = 0;
  P2 p;
};

// Traverse points every 150-400 m from before the road's begin to beyond its
// end, 15-60 m to either side of it; numbered on from `number`.
inline std::vector<TraversePoint> drawTraverse(Dice& dice, const Road& road, int number) {
  std::vector<TraversePoint> t;
  for (double st = road.startStation - dice.uniform(20.0, 80.0);; st += dice.uniform(150.0, 400.0)) {
    const P2 p = rightOf(road.at(st), dice.sign() * dice.uniform(15.0, 60.0));
    t.push_back({number++, {mm(p.x), mm(p.y)}});
    if (st > road.endStation() + 20.0) break;
  }
  return t;
}

inline std::string traverseCards(const std::vector<TraversePoint>& t) {
  std::string d;
  for (const TraversePoint& p : t) d += "3 " + std::to_string(p.number) + " " + num(p.p.x) + " " + num(p.p.y) + "\n";
  return d;
}

// A printed setting-out: station or point number, then the values of its two lines.
struct SetOut {
  double key = 0.0;                      // station or point number
  double v1, r1, l1, s, x, v2, r2, l2, y;
};

// The printed values against those of a traverse side from PP i to PP i+1:
// R, L and S to the printed 0.01 (and a few millimetres of the rebuilt
// elements), directions to what 0.01 m means at the point's distance.
inline bool fits(bool fromReferenceSide, const SetOut& o, P2 p, P2 a, P2 b, bool withDistances = true,
                 double k = 0.011) {
  const double s = dist(a, b), d = std::atan2(b.y - a.y, b.x - a.x);
  const double l1 = ((p.x - a.x) * std::cos(d) + (p.y - a.y) * std::sin(d));
  const double off = -(p.x - a.x) * std::sin(d) + (p.y - a.y) * std::cos(d);
  const double r1 = dist(p, a), r2 = dist(p, b);
  double v1 = grads(std::atan2(p.y - a.y, p.x - a.x)), v2 = grads(std::atan2(p.y - b.y, p.x - b.x));
  if (fromReferenceSide) {
    v1 = grads(std::atan2(p.y - a.y, p.x - a.x) - d);
    v2 = grads(std::atan2(p.y - b.y, p.x - b.x) - d - M_PI);
  }
  const auto angleOk = [&](double printed, double expected, double r) {
    if (r < 0.02) return true;  // at the side's end: no direction to speak of
    return std::fabs(gradDiff(printed, expected)) < grads(std::atan2(k, r)) + 0.001;
  };
  if (withDistances && (std::fabs(o.r1 - r1) >= k || std::fabs(o.r2 - r2) >= k)) return false;
  return std::fabs(o.l1 - l1) < k &&
         std::fabs(o.l2 - (l1 - s)) < k && std::fabs(o.s - off) < k && angleOk(o.v1, v1, r1) && angleOk(o.v2, v2, r2);
}


// Whether one of the traverse's sides gives the printed values.
inline bool fitsTraverse(const std::vector<TraversePoint>& t, bool fromReferenceSide, const SetOut& o, P2 p,
                         double k = 0.011) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (fits(fromReferenceSide, o, p, t[i].p, t[i + 1].p, true, k)) return true;
  return false;
}

// The set-out points of a 2102 listing (forms 5 and 6: two lines of six and four numbers).
inline std::vector<SetOut> setOutPoints(const std::string& listing) {
  std::vector<SetOut> out;
  const std::vector<std::string> ls = lines(listing);
  bool inJob = false;
  for (std::size_t i = 0; i + 1 < ls.size(); ++i) {
    if (ls[i].find("LIRO-2102") != std::string::npos) inJob = true;
    if (!inJob) continue;
    const std::vector<double> a = numbers(ls[i]), b = numbers(ls[i + 1]);
    if (a.size() == 6 && b.size() == 4) {
      out.push_back({a[0], a[1], a[2], a[3], a[4], a[5], b[0], b[1], b[2], b[3]});
      ++i;
    }
  }
  return out;
}

}  // namespace liro::crosscheck
