// Seeded random roads (line - clothoid - arc - clothoid - line, one or two
// curves) drawn forward in the test, given to program 2103 as table-10 rows
// rounded to millimetres, with a widening adjusted line on the same elements
// and single points near every element.  Every printed point is checked
// against the independent geometry of the drawn road.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "listing/cp865.hpp"
#include "support/independent_geometry.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::testing::Pose;
using liro::testing::alongArc;
using liro::testing::alongClothoid;
using liro::testing::alongLine;
using liro::testing::curvature;
using liro::testing::toGrads;

struct Element {
  double rBeg = 0.0, rEnd = 0.0, a = 0.0, length = 0.0;
  double beginStation = 0.0;
  Pose begin, end;
  double d1 = 0.0, d2 = 0.0;
};

Pose poseAt(const Element& e, double s) {
  if (e.a != 0.0) {
    const double k0 = curvature(e.rBeg), k1 = curvature(e.rEnd);
    if (s <= 0.0) return e.begin;
    return alongClothoid(e.begin, k0, k0 + (k1 - k0) * s / e.length, s);
  }
  if (e.rBeg != 0.0) return alongArc(e.begin, e.rBeg, s);
  return alongLine(e.begin, s);
}

double gradDiff(double a, double b) {
  double d = std::fmod(a - b, 400.0);
  if (d <= -200.0) d += 400.0;
  if (d > 200.0) d -= 400.0;
  return d;
}

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

double field(const std::string& line, std::size_t from, std::size_t width) {
  if (from >= line.size()) return NAN;
  try {
    return std::stod(line.substr(from, width));
  } catch (...) {
    return NAN;
  }
}

struct Road {
  std::vector<Element> elements;
  double total = 0.0;
  bool compound = false;  // holds a clothoid between two circles
};

Road drawRoad(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Road road;
  Pose p{200000.0 + 600000.0 * u(rng), 6500000.0 + 200000.0 * u(rng), 6.2831 * u(rng)};
  const int curves = u(rng) < 0.5 ? 1 : 2;
  std::vector<Element> es;
  auto add = [&](double rb, double re, double a, double len) {
    Element e;
    e.rBeg = rb;
    e.rEnd = re;
    e.a = a;
    e.length = len;
    es.push_back(e);
  };
  add(0, 0, 0, 40.0 + 200.0 * u(rng));
  for (int c = 0; c < curves; ++c) {
    const double r = (u(rng) < 0.5 ? -1.0 : 1.0) * (150.0 + 1500.0 * u(rng));
    const double lc = 30.0 + 120.0 * u(rng);
    const double a = std::sqrt(std::fabs(r) * lc);
    add(0, r, a, lc);
    add(r, r, 0, 20.0 + std::min(600.0, std::fabs(r)) * u(rng));
    if (u(rng) < 0.4) {
      // A compound curve: a clothoid between two circles of one turn (both
      // radii finite, the curvature falling or rising), then the second circle.
      const double r2 = r * (u(rng) < 0.5 ? 0.5 + 0.3 * u(rng) : 1.4 + 0.8 * u(rng));
      // A at most the smaller radius: tangent angles of half a radian or less.
      const double a2 = std::min(std::fabs(r), std::fabs(r2)) * (0.4 + 0.6 * u(rng));
      const double len = a2 * a2 * std::fabs(1.0 / r2 - 1.0 / r);
      if (len > 5.0 && len < 400.0) {
        add(r, r2, a2, len);
        add(r2, r2, 0, 20.0 + std::min(400.0, std::fabs(r2)) * u(rng));
        const double lc2 = 30.0 + 120.0 * u(rng);
        add(r2, 0, std::sqrt(std::fabs(r2) * lc2), lc2);
        add(0, 0, 0, 40.0 + 200.0 * u(rng));
        road.compound = true;
        continue;
      }
    }
    add(r, 0, a, lc);
    add(0, 0, 0, 40.0 + 200.0 * u(rng));
  }
  double station = 1000.0 * std::floor(5.0 * u(rng));
  double offset = 3.0 + 2.0 * u(rng);
  for (Element& e : es) {
    e.beginStation = station;
    e.begin = p;
    e.end = poseAt(e, e.length);
    p = e.end;
    station += e.length;
    e.d1 = offset;
    offset = e.rBeg != e.rEnd ? 3.0 + 3.0 * u(rng) : offset;  // widening along the clothoids
    e.d2 = offset;
  }
  road.elements = es;
  road.total = station - es.front().beginStation;
  return road;
}

struct SinglePoint {
  int number;
  int element;
  double s, offset;
  double x, y;
};

std::string deckOf(const Road& road, const std::vector<SinglePoint>& points, double interval) {
  std::ostringstream d;
  d << "90 LIRO-2103 A TILFELDIG 1 VEGKONTOR 22.12. 2026\n91 TILFELDIG VEG\n92\n93\n";
  int k = 0;
  for (const Element& e : road.elements) {
    ++k;
    // Rounded to millimetres: consecutive elements share their rounded points.
    d << "10 " << k << " " << fmt("%.3f", e.beginStation) << " " << fmt("%.3f", e.rBeg) << " "
      << fmt("%.3f", e.rEnd) << " " << fmt("%.3f", e.a) << "\n";
    d << "10 " << fmt("%.3f", e.begin.x) << " " << fmt("%.3f", e.begin.y) << " " << fmt("%.3f", e.end.x) << " "
      << fmt("%.3f", e.end.y) << " " << fmt("%.3f", e.beginStation + e.length) << "\n";
  }
  k = 0;
  for (const Element& e : road.elements) d << "1 " << ++k << " " << fmt("%.3f", e.d1) << " " << fmt("%.3f", e.d2) << "\n";
  for (k = 1; k <= static_cast<int>(road.elements.size()); ++k) d << "3 " << k << "\n";
  d << "4 0 1 " << interval << " 0\n";
  for (const SinglePoint& p : points) {
    d << "2 " << p.element << " " << p.number << " " << fmt("%.3f", p.x) << " " << fmt("%.3f", p.y) << "\n";
  }
  d << "99\n";
  return d.str();
}

// Checks every station pair and every single point of a 2103 listing against
// the drawn road: the main-line point, direction and AVSTAND, the adjusted
// line's station, offset, direction and point, the single points' stations,
// distances, directions and feet.  At an element's begin the element before
// and the one after are both candidates.  Returns the pairs and points checked.
struct Checked {
  int pairs = 0, points = 0;
};
Checked checkListing(const std::string& text, const Road& road, const std::vector<SinglePoint>& points, double tol) {
  Checked n;
  std::istringstream lines(text);
  std::string line, hl, pointLine;
  bool inPoints = false;
  while (std::getline(lines, line)) {
    if (line.find("ENKELTPUNKT FRA HOVEDLINJE") != std::string::npos) inPoints = true;
    if (line.find("JUSTERT LINJE FRA HOVEDLINJE") != std::string::npos) inPoints = false;
    if (inPoints) {
      // Form 6: the point line, then the foot line.
      if (line.size() >= 63 && line.find("RETN") == std::string::npos && line.find("PKT") == std::string::npos) {
        if (!pointLine.empty() && !std::isnan(field(line, 6, 11))) {
          const int number = static_cast<int>(field(pointLine, 1, 5));
          const SinglePoint* sp = nullptr;
          for (const SinglePoint& p : points) {
            if (p.number == number) sp = &p;
          }
          EXPECT_NE(sp, nullptr) << pointLine;
          if (sp == nullptr) return n;
          const Element& e = road.elements[static_cast<std::size_t>(sp->element - 1)];
          const Pose foot = poseAt(e, sp->s);
          EXPECT_NEAR(field(line, 6, 11), e.beginStation + sp->s, tol) << line;
          EXPECT_NEAR(field(line, 29, 10), sp->offset, tol) << line;
          EXPECT_NEAR(gradDiff(field(line, 17, 12), toGrads(foot.dir)), 0.0, 5e-3) << line;
          EXPECT_NEAR(field(line, 39, 13), foot.x, tol) << line;
          EXPECT_NEAR(field(line, 52, 11), foot.y, tol) << line;
          EXPECT_NEAR(field(pointLine, 6, 46), sp->x, 1e-3) << pointLine;
          ++n.points;
          pointLine.clear();
        } else {
          pointLine = line;
        }
      }
      continue;
    }
    if (line.size() < 70 || line.find("SIDEAVST") != std::string::npos) continue;
    if (line.compare(0, 3, " HL") == 0) {
      hl = line;
      continue;
    }
    if (line.compare(0, 3, " JL") != 0 || hl.empty()) continue;
    const double station = field(hl, 9, 11);
    const Element* best = nullptr;
    double bestS = 0.0;
    for (const Element& e : road.elements) {
      if (station < e.beginStation - 1e-6 || station > e.beginStation + e.length + 1e-6) continue;
      const double s = station - e.beginStation;
      const double d = e.d1 + (e.d2 - e.d1) * s / e.length;
      if (best == nullptr || std::fabs(field(hl, 20, 9) - d) < 1e-3) {
        best = &e;
        bestS = s;
      }
    }
    EXPECT_NE(best, nullptr) << hl;
    if (best == nullptr) return n;
    const Pose p = poseAt(*best, bestS);
    const double d = best->d1 + (best->d2 - best->d1) * bestS / best->length;
    EXPECT_NEAR(field(hl, 45, 13), p.x, tol) << hl;
    EXPECT_NEAR(field(hl, 58, 12), p.y, tol) << hl;
    EXPECT_NEAR(gradDiff(field(hl, 29, 16), toGrads(p.dir)), 0.0, 5e-3) << hl;
    EXPECT_NEAR(field(hl, 20, 9), d, tol) << hl;
    EXPECT_NEAR(field(line, 9, 11), station, tol) << line;
    EXPECT_NEAR(field(line, 20, 9), d, tol) << line;
    EXPECT_NEAR(gradDiff(field(line, 29, 16), toGrads(p.dir)), 0.0, 5e-3) << line;
    EXPECT_NEAR(field(line, 45, 13), p.x + d * std::cos(p.dir + M_PI / 2), tol) << line;
    EXPECT_NEAR(field(line, 58, 12), p.y + d * std::sin(p.dir + M_PI / 2), tol) << line;
    ++n.pairs;
    hl.clear();
  }
  return n;
}

TEST(MainLineRandomRoads, EveryPrintedPointOnTheDrawnRoad) {
  std::mt19937 rng(21031);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int pointsChecked = 0;
  for (int trial = 0; trial < 120; ++trial) {
    SCOPED_TRACE("road " + std::to_string(trial));
    const Road road = drawRoad(rng);
    std::vector<SinglePoint> points;
    for (std::size_t k = 0; k < road.elements.size(); ++k) {
      const Element& e = road.elements[k];
      SinglePoint p;
      p.number = 100 + static_cast<int>(k);
      p.element = static_cast<int>(k) + 1;
      p.s = e.length * (0.1 + 0.8 * u(rng));
      p.offset = -20.0 + 40.0 * u(rng);
      const Pose q = poseAt(e, p.s);
      p.x = q.x + p.offset * std::cos(q.dir + M_PI / 2);
      p.y = q.y + p.offset * std::sin(q.dir + M_PI / 2);
      points.push_back(p);
    }
    const double interval = u(rng) < 0.5 ? 20.0 : 12.5;
    const std::string deck = deckOf(road, points, interval);
    const liro::testing::DeckResult r = liro::testing::runDeck(deck);
    const std::string text = r.listingUtf8();
    ASSERT_EQ(text.find("BEREGNING AVBRUTT"), std::string::npos) << text;
    ASSERT_EQ(text.find("KONVERGERER IKKE"), std::string::npos) << text;
    // A clothoid between two circles lies far from its origin, which its
    // set-up finds from the rounded end points: a few millimetres more.
    const Checked n = checkListing(text, road, points, road.compound ? 5e-3 : 3e-3);
    pointsChecked += n.points;
    // Every generated station is printed, but element begins that only the
    // main line passes.
    EXPECT_GE(n.pairs, static_cast<int>(road.total / interval * 0.8)) << text;
  }
  EXPECT_GT(pointsChecked, 300);
}

// The two worked decks: every printed value against the road they were drawn from.
Road drawnFrom(Pose start, const std::vector<Element>& given) {
  Road road;
  double station = 0.0;
  for (Element e : given) {
    if (e.a != 0.0) e.length = e.a * e.a * std::fabs(curvature(e.rEnd) - curvature(e.rBeg));
    e.beginStation = station;
    e.begin = start;
    e.end = poseAt(e, e.length);
    start = e.end;
    station += e.length;
    road.elements.push_back(e);
  }
  road.total = station;
  return road;
}

SinglePoint pointOn(const Road& road, int number, int element, double s, double offset) {
  const Pose q = poseAt(road.elements[static_cast<std::size_t>(element - 1)], s);
  return {number, element, s, offset, q.x + offset * std::cos(q.dir + M_PI / 2), q.y + offset * std::sin(q.dir + M_PI / 2)};
}

TEST(MainLineDecks, StraightAndCurvedDecksAgainstTheirRoads) {
  {
    auto el = [](double len, double d) {
      Element e;
      e.length = len;
      e.d1 = e.d2 = d;
      return e;
    };
    const Road road = drawnFrom(Pose{2000.0, 1000.0, 0.0}, {el(150.0, 3.5), el(150.0, 7.0)});
    const std::vector<SinglePoint> points{pointOn(road, 101, 1, 50.0, 5.0), pointOn(road, 102, 2, 50.0, -5.0)};
    const std::string text = liro::testing::runDeck(liro::testing::readDeck("mainline/straight_two_chains")).listingUtf8();
    const Checked n = checkListing(text, road, points, 1e-3);
    EXPECT_EQ(n.pairs, 8 + 9);  // chain 1: 0 to 140; chain 2: 150 to the end point 300
    EXPECT_EQ(n.points, 2);
    EXPECT_NE(text.find(" UTSETTING AV PKT. NR.   103 IKKE MULIG PÅ EL. NR.    1."), std::string::npos);
  }
  {
    auto el = [](double rb, double re, double a, double len, double d1, double d2) {
      Element e;
      e.rBeg = rb;
      e.rEnd = re;
      e.a = a;
      e.length = len;
      e.d1 = d1;
      e.d2 = d2;
      return e;
    };
    const Road road = drawnFrom(Pose{2000.0, 1000.0, M_PI / 4},
                                {el(0, 0, 0, 100.0, 3.5, 3.5), el(0, 300, 150, 0, 3.5, 5.0),
                                 el(300, 300, 0, 120.0, 5.0, 5.0), el(300, 0, 150, 0, 5.0, 3.5),
                                 el(0, 0, 0, 100.0, 3.5, 3.5)});
    const std::vector<SinglePoint> points{
        pointOn(road, 202, 2, 40.0, 0.0), pointOn(road, 203, 3, 60.0, -4.0), pointOn(road, 204, 3, 0.0, 6.0),
        pointOn(road, 205, 4, 30.0, 2.5), pointOn(road, 206, 5, 50.0, -10.0)};
    const std::string text = liro::testing::runDeck(liro::testing::readDeck("mainline/curved_widening")).listingUtf8();
    // Single point 201 (1040, 2050) lies off element 1; the rest were drawn.
    std::vector<SinglePoint> all = points;
    all.push_back({201, 1, 63.6396, 7.0711, 1040.0, 2050.0});
    const Checked n = checkListing(text, road, all, 2e-3);
    EXPECT_GE(n.pairs, 23);
    EXPECT_EQ(n.points, 6);
  }
}

}  // namespace

namespace {

// Roads of lines and arcs only, and an adjusted line of elements of its own:
// the exact offset curve (lines moved sideways, arcs about the same centre
// with the radius less the offset), with its own stations.  The normal of
// every station meets it at the offset point; its station runs along its
// own arcs.
TEST(MainLineRandomRoads, AdjustedLineOfItsOwnElements) {
  std::mt19937 rng(21032);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int trial = 0; trial < 80; ++trial) {
    SCOPED_TRACE("road " + std::to_string(trial));
    Pose p{300000.0 + 1000.0 * u(rng), 6600000.0 + 1000.0 * u(rng), 6.2831 * u(rng)};
    const double d = (u(rng) < 0.5 ? -1.0 : 1.0) * (2.0 + 8.0 * u(rng));
    struct Piece {
      double r, len;
    };
    std::vector<Piece> pieces{{0.0, 50.0 + 150.0 * u(rng)}};
    const bool longArcs = trial % 4 == 3;
    const double firstTurn = u(rng) < 0.5 ? -1.0 : 1.0;
    for (int k = 0; k < 2; ++k) {
      // Long-arc roads turn one way and then the other (an S), so that the
      // road never comes back within reach of a normal.
      const double turn = longArcs ? (k == 0 ? firstTurn : -firstTurn) : (u(rng) < 0.5 ? -1.0 : 1.0);
      const double r = turn * (100.0 + 900.0 * u(rng));
      // Long arcs turn up to 0.85 of a half circle (nearer the half circle the
      // centre from the chord is ill-conditioned for rounded data).
      pieces.push_back({r, longArcs ? std::fabs(r) * M_PI * (0.5 + 0.35 * u(rng)) : 30.0 + std::fabs(r) * 0.8 * u(rng)});
      pieces.push_back({0.0, 50.0 + 150.0 * u(rng)});
    }
    std::ostringstream deck;
    deck << "90 LIRO-2103 A EGNE 1\n91 T\n92\n93\n";
    std::ostringstream adjusted, mainCards;
    double station = 0.0, adjStation = 0.0;
    struct Drawn {
      Pose begin;
      double r, len, station, adjStation;
    };
    std::vector<Drawn> drawn;
    int k = 0;
    for (const Piece& pc : pieces) {
      const Pose q = pc.r != 0.0 ? alongArc(p, pc.r, pc.len) : alongLine(p, pc.len);
      const double n0 = p.dir + M_PI / 2, n1 = q.dir + M_PI / 2;
      const double adjLen = pc.r != 0.0 ? pc.len * (pc.r - d) / pc.r : pc.len;
      ++k;
      deck << "10 " << k << " " << fmt("%.3f", station) << " " << pc.r << " " << pc.r << " 0\n";
      deck << "10 " << fmt("%.3f", p.x) << " " << fmt("%.3f", p.y) << " " << fmt("%.3f", q.x) << " "
           << fmt("%.3f", q.y) << " " << fmt("%.3f", station + pc.len) << "\n";
      const double ar = pc.r != 0.0 ? pc.r - d : 0.0;
      deck << "10 " << 100 + k << " " << fmt("%.3f", adjStation) << " " << ar << " " << ar << " 0\n";
      deck << "10 " << fmt("%.3f", p.x + d * std::cos(n0)) << " " << fmt("%.3f", p.y + d * std::sin(n0)) << " "
           << fmt("%.3f", q.x + d * std::cos(n1)) << " " << fmt("%.3f", q.y + d * std::sin(n1)) << " "
           << fmt("%.3f", adjStation + adjLen) << "\n";
      adjusted << "1 " << 100 + k << " 0 0\n";
      mainCards << "3 " << k << "\n";
      drawn.push_back({p, pc.r, pc.len, station, adjStation});
      station += pc.len;
      adjStation += adjLen;
      p = q;
    }
    deck << adjusted.str() << mainCards.str() << "4 0 1 10 0\n99\n";
    const liro::testing::DeckResult r = liro::testing::runDeck(deck.str());
    const std::string text = r.listingUtf8();
    ASSERT_EQ(text.find("BEREGNING AVBRUTT"), std::string::npos) << text;
    ASSERT_EQ(text.find("KONVERGERER IKKE"), std::string::npos) << text;
    std::istringstream lines(text);
    std::string line, hl;
    int pairs = 0;
    while (std::getline(lines, line)) {
      if (line.size() < 70 || line.find("SIDEAVST") != std::string::npos) continue;
      if (line.compare(0, 3, " HL") == 0) {
        hl = line;
        continue;
      }
      if (line.compare(0, 3, " JL") != 0 || hl.empty()) continue;
      const double s = field(hl, 9, 11);
      const Drawn* e = nullptr;
      for (const Drawn& dr : drawn) {
        if (s >= dr.station - 1e-6 && s <= dr.station + dr.len + 1e-6) e = &dr;
      }
      ASSERT_NE(e, nullptr) << hl;
      const double along = s - e->station;
      const Pose q = e->r != 0.0 ? alongArc(e->begin, e->r, along) : alongLine(e->begin, along);
      const double adjAlong = e->r != 0.0 ? along * (e->r - d) / e->r : along;
      // Long arcs from rounded end points: their lengths and centres carry
      // the rounding a little further.
      const double tol = longArcs ? 1.2e-2 : 3e-3;
      EXPECT_NEAR(field(hl, 20, 9), d, tol) << hl;
      EXPECT_NEAR(field(hl, 45, 13), q.x, tol) << hl;
      EXPECT_NEAR(field(hl, 58, 12), q.y, tol) << hl;
      EXPECT_NEAR(field(line, 9, 11), e->adjStation + adjAlong, tol) << line;
      EXPECT_NEAR(gradDiff(field(line, 29, 16), toGrads(q.dir)), 0.0, 5e-3) << line;
      EXPECT_NEAR(field(line, 45, 13), q.x + d * std::cos(q.dir + M_PI / 2), tol) << line;
      EXPECT_NEAR(field(line, 58, 12), q.y + d * std::sin(q.dir + M_PI / 2), tol) << line;
      ++pairs;
      hl.clear();
    }
    EXPECT_GE(pairs, static_cast<int>(station / 10.0 * 0.8)) << text;
  }
}

}  // namespace
