// The four decks of alignments that once came out wrong or were refused
// (tests/decks/feasible_*.deck), each checked against geometry computed
// here from the deck's own data: tangent points from the clothoids' shifts,
// circle centres from offset lines, lengths along fixed lines.  The deck is
// also turned and moved (and the geometry computed again from the moved
// data), and run with the print switch at 1.0 and -1.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "alignment/solvers/method_decks.hpp"
#include "support/independent_geometry.hpp"
#include "support/invariance.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace liro::testing {
namespace {

const double kGon = M_PI / 200.0;
double turnDiff(double a, double b) { return std::remainder(a - b, 2.0 * M_PI); }

// ---------------------------------------------------------------------------
// The deck's data.

struct Card2 {
  double r0 = 0, r1 = 0, a = 0, len = 0;
  double xs = 0, xe = 0, ys = 0, ye = 0;  // constraint points
  int codeStart = 0, codeEnd = 0;
};

// Element cards by element number, each with the constraint card after it.
std::map<int, Card2> elementsOf(const std::string& deck) {
  std::map<int, Card2> out;
  int last = 0;
  for (const std::string& card : invariance::splitLines(deck)) {
    const auto f = invariance::fieldsOf(card);
    if (f.size() < 2 || invariance::cardType(card) != 2) continue;
    std::vector<double> v;
    for (std::size_t i = 1; i < f.size(); ++i) v.push_back(invariance::numberOf(f[i]));
    v.resize(10, 0.0);
    if (v[8] == 0.0) {
      last = static_cast<int>(v[0]);
      out[last] = Card2{v[1], v[2], v[3], v[4]};
    } else {
      Card2& c = out[last];
      c.xs = v[0];
      c.xe = v[1];
      c.ys = v[2];
      c.ye = v[3];
      c.codeStart = static_cast<int>(v[8]);
      c.codeEnd = static_cast<int>(v[9]);
    }
  }
  return out;
}

// A straight line through two given points.
struct Line2 {
  Pose p;  // the first point, direction towards the second
  Pose through(double s) const { return alongLine(p, s); }
  // Distance of (y, x) to the right of the line, and along it from p.
  double across(double y, double x) const { return (y - p.y) * std::cos(p.dir) - (x - p.x) * std::sin(p.dir); }
  double along(double y, double x) const { return (y - p.y) * std::sin(p.dir) + (x - p.x) * std::cos(p.dir); }
};
Line2 lineOf(const Card2& c) { return {{c.ys, c.xs, std::atan2(c.ye - c.ys, c.xe - c.xs)}}; }

// A clothoid from a straight to radius r (signed) of parameter a, in its own
// frame (start at the origin in direction 0): its shift (the circle's offset
// from the tangent, beyond |r|, towards the turn) and the abscissa of the
// circle's centre.
struct Shift {
  double p, m, len;
};
Shift shiftOf(double r, double a) {
  const double len = a * a / std::fabs(r);
  const Pose e = alongClothoid({0.0, 0.0, 0.0}, 0.0, 1.0 / r, len);
  const double tau = std::fabs(e.dir);
  const double side = std::fabs(e.y);
  return {side - std::fabs(r) * (1.0 - std::cos(tau)), e.x - std::fabs(r) * std::sin(tau), len};
}

// The parameter whose shift is p, by bisection (the shift grows with it).
double parameterForShift(double r, double p) {
  double lo = 1.0, hi = 1.5 * std::fabs(r);
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2.0;
    (shiftOf(r, mid).p < p ? lo : hi) = mid;
  }
  return (lo + hi) / 2.0;
}

// Circle centre of radius r tangent to the right (r > 0) or left of a pose.
Pose centreRightOf(const Pose& p, double r) { return {p.y + r * std::cos(p.dir), p.x - r * std::sin(p.dir), 0.0}; }

// A transition from the line (travelled forward) into the circle of centre c
// and radius r, parameter a: the tangent point on the line and the pose
// where the clothoid meets the circle.
struct Entry {
  Pose onLine, onCircle;
  double len;
};
Entry entryFromLine(const Line2& line, const Pose& c, double r, double a) {
  const Shift sh = shiftOf(r, a);
  const Pose ts = line.through(line.along(c.y, c.x) - sh.m);
  return {ts, alongClothoid(ts, 0.0, 1.0 / r, sh.len), sh.len};
}
// The same leaving the circle onto a line travelled forward: its tangent
// point and the pose where the clothoid leaves the circle.
Entry exitToLine(const Line2& line, const Pose& c, double r, double a) {
  const Shift sh = shiftOf(r, a);
  const Pose st = line.through(line.along(c.y, c.x) + sh.m);
  const Pose back = alongClothoid({st.y, st.x, st.dir + M_PI}, 0.0, -1.0 / r, sh.len);
  return {st, {back.y, back.x, back.dir + M_PI}, sh.len};
}

// Arc on the circle of centre c and radius r from pose a to pose b.
double arcBetween(const Pose& c, double r, const Pose& a, const Pose& b) {
  const double wa = std::atan2(a.y - c.y, a.x - c.x), wb = std::atan2(b.y - c.y, b.x - c.x);
  double w = (wb - wa) * (r > 0 ? 1.0 : -1.0);
  while (w < 0) w += 2 * M_PI;
  return std::fabs(r) * w;
}

// ---------------------------------------------------------------------------
// What must be printed.

struct Expected {
  int nr;
  Pose start, end;
  double length;
  double radius = 0.0;     // circles
  double parameter = 0.0;  // clothoids with a parameter to check
};

// The printed elements are the expected ones within 2 mm and 0.0005 gon
// (plus the printed rounding), the stations run on from PR.NR. and table 10
// holds the same.
void expectPrinted(const DeckResult& run, const std::vector<Expected>& want, double prNr, double retning,
                   double posTol = 0.002) {
  const std::string lst = run.listingUtf8();
  EXPECT_EQ(lst.find("BEREGNING AVBRUTT"), std::string::npos) << lst;
  EXPECT_EQ(lst.find("ELEMENTFØLGER"), std::string::npos) << lst;
  const auto printed = result::readResult(lst);
  ASSERT_EQ(printed.size(), want.size()) << lst;
  double station = prNr;
  const double angTol = 0.0011 * kGon;  // 0.0005 gon and the printed rounding
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto& p = printed[i];
    const auto& w = want[i];
    SCOPED_TRACE("element " + std::to_string(w.nr));
    EXPECT_EQ(p.nr, w.nr);
    EXPECT_NEAR(p.station, station, 0.0011);
    station = p.station + retning * p.length;
    EXPECT_NEAR(p.length, w.length, posTol);
    EXPECT_NEAR(p.x0, w.start.x, posTol);
    EXPECT_NEAR(p.y0, w.start.y, posTol);
    EXPECT_NEAR(p.x1, w.end.x, posTol);
    EXPECT_NEAR(p.y1, w.end.y, posTol);
    EXPECT_NEAR(turnDiff(p.start().dir, w.start.dir), 0.0, angTol);
    EXPECT_NEAR(turnDiff(p.end().dir, w.end.dir), 0.0, angTol);
    if (w.radius != 0.0) {
      EXPECT_NEAR(p.rBeg, w.radius, 0.002);
    }
    if (w.parameter != 0.0) {
      EXPECT_NEAR(p.param, w.parameter, 0.002);
    }
  }
  const auto records = decks::readTable10(run.table10);
  ASSERT_EQ(records.size(), printed.size());
  for (std::size_t i = 0; i < printed.size(); ++i) {
    EXPECT_EQ(records[i].nr, printed[i].nr);
    EXPECT_NEAR(records[i].x0, printed[i].x0, 0.0006);
    EXPECT_NEAR(records[i].y1, printed[i].y1, 0.0006);
    EXPECT_NEAR(records[i].station0, printed[i].station, 0.0006);
    EXPECT_NEAR(records[i].station1, printed[i].station + retning * printed[i].length, 0.0011);
  }
}

// The deck as it stands and turned and moved, each against the geometry of
// its own data; then the print switch at 1.0 and -1 changes nothing.
void expectDeck(const std::string& name, const std::function<std::vector<Expected>(const std::string&)>& geometry,
                double prNr, double retning, double posTol = 0.002) {
  const std::string deck = readDeck(name);
  {
    SCOPED_TRACE(name);
    expectPrinted(runDeck(deck), geometry(deck), prNr, retning, posTol);
  }
  {
    SCOPED_TRACE(name + ", turned and moved");
    const std::string turned = invariance::rotatedDeck(deck);
    expectPrinted(runDeck(turned), geometry(turned), prNr, retning, posTol);
  }
  const auto base = invariance::readJobs(runDeck(deck).listingUtf8());
  for (double sw : {1.0, -1.0}) {
    const auto other = invariance::readJobs(runDeck(invariance::withPrintSwitch(deck, sw)).listingUtf8());
    ASSERT_EQ(other.size(), base.size());
    for (std::size_t j = 0; j < base.size(); ++j) {
      EXPECT_EQ(base[j].results, other[j].results) << name << ", print switch " << sw;
      EXPECT_EQ(base[j].messages, other[j].messages) << name << ", print switch " << sw;
    }
  }
}

// ---------------------------------------------------------------------------

// Fixed tangents 1 and 5, circle 3 by its centre, both clothoids' parameters
// from their shifts.
std::vector<Expected> centreBetweenSearches(const std::string& deck) {
  auto el = elementsOf(deck);
  const Line2 l1 = lineOf(el[1]), l5 = lineOf(el[5]);
  const double r = el[3].r0;
  const Pose c{el[3].ys, el[3].xs, 0.0};
  const double a2 = parameterForShift(r, std::fabs(l1.across(c.y, c.x)) - std::fabs(r));
  const double a4 = parameterForShift(r, std::fabs(l5.across(c.y, c.x)) - std::fabs(r));
  const Entry in = entryFromLine(l1, c, r, a2);
  const Entry out = exitToLine(l5, c, r, a4);
  const Pose end5{el[5].ye, el[5].xe, l5.p.dir};
  return {{1, l1.p, in.onLine, l1.along(in.onLine.y, in.onLine.x)},
          {2, in.onLine, in.onCircle, in.len, 0.0, a2},
          {3, in.onCircle, out.onCircle, arcBetween(c, r, in.onCircle, out.onCircle), r},
          {4, out.onCircle, out.onLine, out.len, 0.0, a4},
          {5, out.onLine, end5, l5.along(end5.y, end5.x) - l5.along(out.onLine.y, out.onLine.x)}};
}

TEST(FeasibleDecks, CircleByItsCentreBetweenTwoParameterSearchesKeepsItsArc) {
  expectDeck("feasible_centre_between_searches", centreBetweenSearches, 700.0, 1.0);
}

// Reverse curve: circle 3 (radius 380, a point to choose the solution)
// between line 1 and circle 6 (by its centre, radius -610), joined through
// clothoids 4 and 5 that meet at their straight ends; clothoid 7 to line 8
// of a parameter found from its shift.
std::vector<Expected> centreAfterGap(const std::string& deck) {
  auto el = elementsOf(deck);
  const Line2 l1 = lineOf(el[1]), l8 = lineOf(el[8]);
  const double r3 = el[3].r0, r6 = el[6].r0;
  const Pose c6{el[6].ys, el[6].xs, 0.0};
  const double a2 = el[2].a, a4 = el[4].a, a5 = el[5].a;
  // The S of clothoids 4 and 5 in its own frame (inflection at the origin,
  // direction 0): circle 3's centre before it, circle 6's after it.
  const double len4 = a4 * a4 / std::fabs(r3), len5 = a5 * a5 / std::fabs(r6);
  const Pose back4 = alongClothoid({0.0, 0.0, M_PI}, 0.0, -1.0 / r3, len4);
  const Pose s4{back4.y, back4.x, back4.dir + M_PI};  // start of clothoid 4, on circle 3
  const Pose e5 = alongClothoid({0.0, 0.0, 0.0}, 0.0, 1.0 / r6, len5);  // end of clothoid 5, on circle 6
  const Pose c3s = centreRightOf(s4, r3), c6s = centreRightOf(e5, r6);
  const double d = std::hypot(c6s.y - c3s.y, c6s.x - c3s.x);
  // Circle 3's centre: on the offset line of line 1 (radius and shift of
  // clothoid 2), at distance d from circle 6's centre; the solution nearer
  // the point given on circle 3.
  const Shift sh2 = shiftOf(r3, a2);
  const double off = (r3 > 0 ? 1.0 : -1.0) * (std::fabs(r3) + sh2.p);
  const double q = l1.across(c6.y, c6.x) - off;  // circle 6's centre from the offset line
  const double h = std::sqrt(d * d - q * q);
  const double base = l1.along(c6.y, c6.x);
  const Pose given3{el[3].ys, el[3].xs, 0.0};
  Pose c3;
  double best = 1e300;
  for (double sgn : {-1.0, 1.0}) {
    const Pose o = l1.through(base + sgn * h);
    const Pose cand{o.y + off * std::cos(l1.p.dir), o.x - off * std::sin(l1.p.dir), 0.0};
    const double miss = std::fabs(std::hypot(given3.y - cand.y, given3.x - cand.x) - std::fabs(r3));
    if (miss < best) {
      best = miss;
      c3 = cand;
    }
  }
  // The S placed: turn and move its frame so that its centres fall on c3 and c6.
  const double turn = std::atan2(c6.y - c3.y, c6.x - c3.x) - std::atan2(c6s.y - c3s.y, c6s.x - c3s.x);
  const auto place = [&](const Pose& p) {
    const double y = p.y - c3s.y, x = p.x - c3s.x;
    return Pose{c3.y + x * std::sin(turn) + y * std::cos(turn), c3.x + x * std::cos(turn) - y * std::sin(turn),
                p.dir + turn};
  };
  const Pose start4 = place(s4), inflection = place({0.0, 0.0, 0.0}), end5 = place(e5);
  const Entry in = entryFromLine(l1, c3, r3, a2);
  const double a7 = parameterForShift(r6, std::fabs(l8.across(c6.y, c6.x)) - std::fabs(r6));
  const Entry out = exitToLine(l8, c6, r6, a7);
  const Pose end8{el[8].ye, el[8].xe, l8.p.dir};
  return {{1, l1.p, in.onLine, l1.along(in.onLine.y, in.onLine.x)},
          {2, in.onLine, in.onCircle, in.len, 0.0, a2},
          {3, in.onCircle, start4, arcBetween(c3, r3, in.onCircle, start4), r3},
          {4, start4, inflection, len4, 0.0, a4},
          {5, inflection, end5, len5, 0.0, a5},
          {6, end5, out.onCircle, arcBetween(c6, r6, end5, out.onCircle), r6},
          {7, out.onCircle, out.onLine, out.len, 0.0, a7},
          {8, out.onLine, end8, l8.along(end8.y, end8.x) - l8.along(out.onLine.y, out.onLine.x)}};
}

TEST(FeasibleDecks, CircleByItsCentreAfterAGapConnectionKeepsItsArc) {
  expectDeck("feasible_centre_after_gap", centreAfterGap, 1000.0, 1.0);
}

// Elements 1 to 5 fixed by their points; circle 7 of approximate radius
// through its point between line 5 and line 9, with clothoids 6 and 8 of
// given parameters: the radius for which the circle of the two offset lines
// passes through the point.
std::vector<Expected> approximateAfterRun(const std::string& deck) {
  auto el = elementsOf(deck);
  const Line2 l5 = lineOf(el[5]), l9 = lineOf(el[9]);
  const double a6 = el[6].a, a8 = el[8].a;
  const Pose p7{el[7].ys, el[7].xs, 0.0};
  const double sgn = el[7].r0 > 0 ? 1.0 : -1.0;
  // Centre for radius r: on both offset lines.
  const auto centreFor = [&](double r) {
    const double o5 = sgn * (std::fabs(r) + shiftOf(r, a6).p), o9 = sgn * (std::fabs(r) + shiftOf(r, a8).p);
    const Pose q5 = {l5.p.y + o5 * std::cos(l5.p.dir), l5.p.x - o5 * std::sin(l5.p.dir), l5.p.dir};
    const Pose q9 = {l9.p.y + o9 * std::cos(l9.p.dir), l9.p.x - o9 * std::sin(l9.p.dir), l9.p.dir};
    const double den = std::sin(q5.dir - q9.dir);
    const double t = ((q9.y - q5.y) * std::cos(q9.dir) - (q9.x - q5.x) * std::sin(q9.dir)) / den;
    return alongLine(q5, t);
  };
  const auto miss = [&](double r) {
    const Pose c = centreFor(r);
    return std::hypot(p7.y - c.y, p7.x - c.x) - std::fabs(r);
  };
  double lo = 0.5 * std::fabs(el[7].r0), hi = 1.5 * std::fabs(el[7].r0);
  const double sLo = miss(sgn * lo);
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2.0;
    ((miss(sgn * mid) < 0) == (sLo < 0) ? lo : hi) = mid;
  }
  const double r = sgn * (lo + hi) / 2.0;
  const Pose c = centreFor(r);
  const Entry in = entryFromLine(l5, c, r, a6);
  const Entry out = exitToLine(l9, c, r, a8);
  std::vector<Expected> want;
  // The run as given: each element from its first point to its second.
  for (int e = 1; e <= 4; ++e) {
    const Card2& k = el[e];
    const Pose s{k.ys, k.xs, 0.0}, t{k.ye, k.xe, 0.0};
    want.push_back({e, s, t, 0.0});
  }
  const Pose end9{el[9].ye, el[9].xe, l9.p.dir};
  want.push_back({5, l5.p, in.onLine, l5.along(in.onLine.y, in.onLine.x)});
  want.push_back({6, in.onLine, in.onCircle, in.len, 0.0, a6});
  want.push_back({7, in.onCircle, out.onCircle, arcBetween(c, r, in.onCircle, out.onCircle), r});
  want.push_back({8, out.onCircle, out.onLine, out.len, 0.0, a8});
  want.push_back({9, out.onLine, end9, l9.along(end9.y, end9.x) - l9.along(out.onLine.y, out.onLine.x)});
  return want;
}

// Elements 1 to 4 are checked for their points only: their lengths and
// directions come from the program's own two-point construction.
void expectApproximateAfterRun(const std::string& deck) {
  const auto want = approximateAfterRun(deck);
  const DeckResult run = runDeck(deck);
  const auto printed = result::readResult(run.listingUtf8());
  ASSERT_EQ(printed.size(), want.size()) << run.listingUtf8();
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(printed[i].x0, want[i].start.x, 0.0006);
    EXPECT_NEAR(printed[i].y0, want[i].start.y, 0.0006);
    EXPECT_NEAR(printed[i].x1, want[i].end.x, 0.0006);
    EXPECT_NEAR(printed[i].y1, want[i].end.y, 0.0006);
  }
  std::vector<Expected> rest(want.begin() + 4, want.end());
  std::vector<result::Element> tail(printed.begin() + 4, printed.end());
  const double angTol = 0.0011 * kGon;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(rest[i].nr));
    EXPECT_EQ(tail[i].nr, rest[i].nr);
    EXPECT_NEAR(tail[i].length, rest[i].length, 0.002);
    EXPECT_NEAR(tail[i].x0, rest[i].start.x, 0.002);
    EXPECT_NEAR(tail[i].y0, rest[i].start.y, 0.002);
    EXPECT_NEAR(tail[i].x1, rest[i].end.x, 0.002);
    EXPECT_NEAR(tail[i].y1, rest[i].end.y, 0.002);
    EXPECT_NEAR(turnDiff(tail[i].start().dir, rest[i].start.dir), 0.0, angTol);
    EXPECT_NEAR(turnDiff(tail[i].end().dir, rest[i].end.dir), 0.0, angTol);
    if (rest[i].radius != 0.0) {
      EXPECT_NEAR(tail[i].rBeg, rest[i].radius, 0.002);
    }
  }
  // Stations run on (RETNING -1) and table 10 holds every element.
  double station = 5000.0;
  for (const auto& p : printed) {
    EXPECT_NEAR(p.station, station, 0.0011);
    station = p.station - p.length;
  }
  EXPECT_EQ(decks::readTable10(run.table10).size(), printed.size());
}

TEST(FeasibleDecks, ApproximateRadiusRightAfterAFixedRunIsFound) {
  const std::string deck = readDeck("feasible_approximate_after_run");
  expectApproximateAfterRun(deck);
  {
    SCOPED_TRACE("turned and moved");
    expectApproximateAfterRun(invariance::rotatedDeck(deck));
  }
  EXPECT_NEAR(std::fabs(approximateAfterRun(deck)[6].radius), 615.0, 0.002);
  const auto base = invariance::readJobs(runDeck(deck).listingUtf8());
  for (double sw : {1.0, -1.0}) {
    const auto other = invariance::readJobs(runDeck(invariance::withPrintSwitch(deck, sw)).listingUtf8());
    ASSERT_EQ(other.size(), base.size());
    EXPECT_EQ(base[0].results, other[0].results) << "print switch " << sw;
    EXPECT_EQ(base[0].messages, other[0].messages) << "print switch " << sw;
  }
}

// Circle 10 and line 20 fixed by their points; circle 30 (radius -210,
// length 122.3) leaves line 20 where line 40 (length 225.1) after it passes
// through the given point.
std::vector<Expected> fixedHead(const std::string& deck) {
  auto el = elementsOf(deck);
  const Card2& k10 = el[10];
  const Pose a{k10.ys, k10.xs, 0.0}, b{k10.ye, k10.xe, 0.0};
  const double r10 = k10.r0;
  // Centre of circle 10 on the short arc from a to b, turning right.
  const double chord = std::hypot(b.y - a.y, b.x - a.x), half = chord / 2.0;
  const double t = std::atan2(b.y - a.y, b.x - a.x);
  const double w = 2.0 * std::asin(half / std::fabs(r10));
  const Pose s10{a.y, a.x, t - w / 2.0}, e10{b.y, b.x, t + w / 2.0};
  const Line2 l20 = lineOf(el[20]);
  const double r30 = el[30].r0, len30 = el[30].len, len40 = el[40].len;
  const Pose p40{el[40].ys, el[40].xs, 0.0};
  // Circle 30 from the point s along line 20; line 40 after it.
  const Pose arc0 = alongArc(l20.p, r30, len30);  // with s = 0
  const double u = arc0.dir;
  const double cross0 = (p40.y - arc0.y) * std::cos(u) - (p40.x - arc0.x) * std::sin(u);
  const double crossS = std::sin(l20.p.dir) * std::cos(u) - std::cos(l20.p.dir) * std::sin(u);
  const double s = cross0 / crossS;
  const Pose start30 = l20.through(s), end30 = alongArc(start30, r30, len30);
  return {{10, s10, e10, std::fabs(r10) * w, r10},
          {20, l20.p, start30, s},
          {30, start30, end30, len30, r30},
          {40, end30, alongLine(end30, len40), len40}};
}

TEST(FeasibleDecks, EachDeckIsTheSameTurnedMovedTracedAndTwice) {
  for (const char* name : {"feasible_centre_between_searches", "feasible_centre_after_gap",
                           "feasible_approximate_after_run", "feasible_fixed_head"}) {
    SCOPED_TRACE(name);
    invariance::expectInvariant(readDeck(name));
  }
}

TEST(FeasibleDecks, ElementFixedByItsOwnPointsAtTheHeadOfARunIsKept) {
  expectDeck("feasible_fixed_head", fixedHead, 5000.0, 1.0);
  // The stations of the elements after it are those the lost element had.
  const auto printed = result::readResult(runDeck(readDeck("feasible_fixed_head")).listingUtf8());
  ASSERT_EQ(printed.size(), 4u);
  EXPECT_NEAR(printed[0].station, 5000.0, 0.0005);
  EXPECT_NEAR(printed[1].station, 5123.2, 0.0005);
}

}  // namespace
}  // namespace liro::testing
