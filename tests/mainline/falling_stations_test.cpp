// Seeded roads whose stations fall along the direction of travel (line -
// clothoid - arc - clothoid - line), set out with a negative interval: every
// printed pair and single point against the road drawn in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::testing::Pose;
using liro::testing::alongArc;
using liro::testing::alongClothoid;
using liro::testing::alongLine;
using liro::testing::curvature;
using liro::testing::toGrads;

// Distances run forward along the road while stations run down, so a point s metres past the begin
// has station beginStation - s. A radius of 0 marks a straight end, and a nonzero a marks a
// clothoid. The offsets d1 and d2 belong to the begin and the end of the element.
struct Element {
  double rBeg = 0.0, rEnd = 0.0, a = 0.0, length = 0.0;
  double beginStation = 0.0;  // falls along the road
  double d1 = 0.0, d2 = 0.0;
  Pose begin;
};

// s is the distance travelled from the element's begin, not a station. The clothoid test must come
// first: a clothoid leaving a line has rBeg 0 and would pass for a line, and one leaving an arc
// would pass for an arc.
Pose poseAt(const Element& e, double s) {
  if (e.a != 0.0) return alongClothoid(e.begin, curvature(e.rBeg), curvature(e.rBeg) + (curvature(e.rEnd) - curvature(e.rBeg)) * s / e.length, s);
  if (e.rBeg != 0.0) return alongArc(e.begin, e.rBeg, s);
  return alongLine(e.begin, s);
}

// The deck holds millimetres while the drawn road keeps full precision, which is why the checks
// below allow 3e-3.
std::string mm(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// A short line or text without a number gives NAN, which fails any EXPECT_NEAR, so a shifted
// column shows up as a failed check and not as an exception.
double field(const std::string& line, std::size_t from, std::size_t width) {
  if (line.size() < from + width) return NAN;
  try {
    return std::stod(line.substr(from, width));
  } catch (...) {
    return NAN;
  }
}

// The result lies above -200 and up to 200, so directions on either side of zero compare as close:
// 399.999 against 0.001 gives 399.998, then -0.002.
double gradDiff(double a, double b) {
  double d = std::fmod(a - b, 400.0);
  if (d <= -200.0) d += 400.0;
  if (d > 200.0) d -= 400.0;
  return d;
}

TEST(MainLineFallingStations, PairsAndSinglePointsOnTheDrawnRoad) {
  std::mt19937 rng(2103);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int pairs = 0, points = 0;
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE("road " + std::to_string(trial));
    const double r = (u(rng) < 0.5 ? -1.0 : 1.0) * (200.0 + 1200.0 * u(rng));
    // A squared is radius times length, so the curvature reaches exactly 1/r after lc metres: r =
    // 400 and lc = 100 give a = 200.
    const double lc = 40.0 + 100.0 * u(rng), a = std::sqrt(std::fabs(r) * lc);
    auto element = [](double rb, double re, double pa, double len) {
      Element e;
      e.rBeg = rb;
      e.rEnd = re;
      e.a = pa;
      e.length = len;
      return e;
    };
    std::vector<Element> es{element(0, 0, 0, 50.0 + 150.0 * u(rng)), element(0, r, a, lc),
                            element(r, r, 0, 30.0 + std::min(500.0, std::fabs(r)) * u(rng)), element(r, 0, a, lc),
                            element(0, 0, 0, 50.0 + 150.0 * u(rng))};
    Pose p{300000.0 + 100000.0 * u(rng), 6600000.0 + 100000.0 * u(rng), 6.2831 * u(rng)};
    // The road is at most 200 + 140 + 530 + 140 + 200 = 1210 m long, so its stations stay positive
    // to the end.
    double station = 4000.0 + 2000.0 * u(rng);
    double offset = -3.0 - 2.0 * u(rng);  // to the left
    // Each element starts in the pose and at the offset where the one before ended. The offset
    // changes on clothoids only, so lines and arcs get equal d1 and d2.
    for (Element& e : es) {
      e.begin = p;
      e.beginStation = station;
      p = poseAt(e, e.length);
      station -= e.length;
      e.d1 = offset;
      if (e.a != 0.0) offset = -3.0 - 3.0 * u(rng);
      e.d2 = offset;
    }
    const double interval = u(rng) < 0.5 ? 20.0 : 25.0;

    std::ostringstream d;
    d << "90 LIRO-2103 A FALLENDE 1 VEGKONTOR 22.12. 2026\n91 FALLENDE PROFILNUMMER\n92\n93\n";
    for (std::size_t k = 0; k < es.size(); ++k) {
      const Element& e = es[k];
      const Pose end = poseAt(e, e.length);
      d << "10 " << k + 1 << " " << mm(e.beginStation) << " " << mm(e.rBeg) << " " << mm(e.rEnd) << " " << mm(e.a)
        << "\n10 " << mm(e.begin.x) << " " << mm(e.begin.y) << " " << mm(end.x) << " " << mm(end.y) << " "
        << mm(e.beginStation - e.length) << "\n";
    }
    // The adjusted line uses the main line's own element numbers, and the interval is written
    // negative because the stations fall.
    for (std::size_t k = 0; k < es.size(); ++k) d << "1 " << k + 1 << " " << mm(es[k].d1) << " " << mm(es[k].d2) << "\n";
    for (std::size_t k = 0; k < es.size(); ++k) d << "3 " << k + 1 << "\n";
    d << "4 0 1 " << -interval << " 0\n";
    struct Point {
      int element;
      double s, offset, x, y;
    };
    std::vector<Point> singles;
    for (std::size_t k = 0; k < es.size(); ++k) {
      const Element& e = es[k];
      // The foot stays between 10 and 90 per cent of the element, clear of its ends, and 15 m is
      // far less than the smallest radius of 200 m.
      const double s = e.length * (0.1 + 0.8 * u(rng)), o = -15.0 + 30.0 * u(rng);
      const Pose f = poseAt(e, s);
      singles.push_back({static_cast<int>(k + 1), s, o, f.x + o * std::cos(f.dir + M_PI / 2),
                         f.y + o * std::sin(f.dir + M_PI / 2)});
      d << "2 " << k + 1 << " " << 700 + k << " " << mm(singles.back().x) << " " << mm(singles.back().y) << "\n";
    }
    d << "99\n";

    const std::string text = liro::testing::runDeck(d.str()).listingUtf8();
    // An aborted run would leave few lines to compare, so these texts end the test at once with
    // the whole listing shown.
    ASSERT_EQ(text.find("BEREGNING AVBRUTT"), std::string::npos) << text;
    ASSERT_EQ(text.find("KONVERGERER IKKE"), std::string::npos) << text;
    ASSERT_EQ(text.find("IKKE MULIG"), std::string::npos) << text;

    std::istringstream in(text);
    std::string line, hl, pointLine;
    bool inPoints = false;
    int roadPairs = 0;
    while (std::getline(in, line)) {
      if (line.find("ENKELTPUNKT FRA HOVEDLINJE") != std::string::npos) inPoints = true;
      if (inPoints) {
        // Once the single-point heading is seen, the rest of the listing is read as points. Lines
        // of exactly 63 characters come in twos, the point first and its foot second; pointLine
        // tells which is due.
        if (line.size() != 63 || line.find("RETN") != std::string::npos) continue;
        if (pointLine.empty()) {
          pointLine = line;
          continue;
        }
        // The point numbers start at 700, so number 703 is singles[3].
        const Point& sp = singles.at(static_cast<std::size_t>(field(pointLine, 1, 5)) - 700);
        const Element& e = es[static_cast<std::size_t>(sp.element - 1)];
        const Pose f = poseAt(e, sp.s);
        EXPECT_NEAR(field(line, 6, 11), e.beginStation - sp.s, 3e-3) << line;
        EXPECT_NEAR(gradDiff(field(line, 17, 12), toGrads(f.dir)), 0.0, 3e-3) << line;
        EXPECT_NEAR(field(line, 29, 10), sp.offset, 3e-3) << line;
        EXPECT_NEAR(field(line, 39, 13), f.x, 3e-3) << line;
        EXPECT_NEAR(field(line, 52, 11), f.y, 3e-3) << line;
        ++points;
        pointLine.clear();
        continue;
      }
      // The column headings also begin with HL and JL. The first is too short to pass and the
      // second is caught by SIDEAVST.
      if (line.size() < 70 || line.find("SIDEAVST") != std::string::npos) continue;
      if (line.compare(0, 3, " HL") == 0) {
        hl = line;
        continue;
      }
      if (line.compare(0, 3, " JL") != 0 || hl.empty()) continue;
      const double st = field(hl, 9, 11);
      // The element holding the station (at a begin: the one starting there).
      const Element* on = nullptr;
      // The bounds make neighbours meet without gap or overlap: an element from 5000 to 4900 takes
      // 5000.000 but leaves 4900.000 to the next one. The 1e-3 absorbs the rounding of the printed
      // station.
      for (const Element& e : es) {
        if (on == nullptr && st <= e.beginStation + 1e-3 && st > e.beginStation - e.length + 1e-3) on = &e;
      }
      // No element starts at the road's last station, so the loop leaves it unclaimed and the last
      // element takes it.
      if (on == nullptr && std::fabs(st - (es.back().beginStation - es.back().length)) < 1e-3) on = &es.back();
      ASSERT_NE(on, nullptr) << hl;
      const double s = on->beginStation - st;
      const Pose f = poseAt(*on, s);
      // The offset runs linearly between the ends: -3 to -5 gives -4 halfway.
      const double off = on->d1 + (on->d2 - on->d1) * s / on->length;
      EXPECT_NEAR(field(hl, 45, 13), f.x, 3e-3) << hl;
      EXPECT_NEAR(field(hl, 58, 12), f.y, 3e-3) << hl;
      EXPECT_NEAR(gradDiff(field(hl, 29, 16), toGrads(f.dir)), 0.0, 3e-3) << hl;
      EXPECT_NEAR(field(hl, 20, 9), off, 3e-3) << hl;
      EXPECT_NEAR(field(line, 9, 11), st, 3e-3) << line;
      EXPECT_NEAR(field(line, 20, 9), off, 3e-3) << line;
      // The expected direction is the main line's, also where the offset changes along a clothoid.
      EXPECT_NEAR(gradDiff(field(line, 29, 16), toGrads(f.dir)), 0.0, 3e-3) << line;
      EXPECT_NEAR(field(line, 45, 13), f.x + off * std::cos(f.dir + M_PI / 2), 3e-3) << line;
      EXPECT_NEAR(field(line, 58, 12), f.y + off * std::sin(f.dir + M_PI / 2), 3e-3) << line;
      ++roadPairs;
      // Clearing the stored line keeps a later JL line from being paired with this station again.
      hl.clear();
    }
    double total = 0.0;
    for (const Element& e : es) total += e.length;
    // This keeps the test from passing on a listing where few lines were recognised: 800 m at 20 m
    // must give at least 32 pairs.
    EXPECT_GE(roadPairs, static_cast<int>(total / interval * 0.8)) << text;
    pairs += roadPairs;
  }
  EXPECT_GT(pairs, 600);
  // 40 roads with one point on each of their five elements.
  EXPECT_EQ(points, 200);
}

}  // namespace
