// Seeded random chains of elements set up one interval card after another:
// lines, arcs of either turn up to far beyond a half circle, clothoids
// running away from or towards their origin with one radius infinite or both
// finite, either turn, stations rising or falling, side offsets.  Every point
// and every tangent direction against geometry computed in the test; the
// setting-out values from random sides against the closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"
#include "traverse/context.hpp"
#include "traverse/elements.hpp"
#include "traverse/road.hpp"
#include "traverse/setting_out.hpp"

namespace {

using namespace liro;
namespace geo = liro::testing;
using namespace liro::traverse;
using liro::testing::JobTestRun;

struct Drawn {
  double rBeg, rEnd, a, length;
  geo::Pose begin, end;
  double offsetBegin, offsetEnd;
};

// One element drawn after the pose p: kind 0 line, 1 arc, 2 clothoid.
Drawn drawElement(std::mt19937& rng, const geo::Pose& p) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Drawn e{};
  e.begin = p;
  const double turn = u(rng) < 0.5 ? -1.0 : 1.0;
  const int kind = static_cast<int>(u(rng) * 3.0);
  if (kind == 0) {
    e.length = 20.0 + 300.0 * u(rng);
    e.end = geo::alongLine(p, e.length);
  } else if (kind == 1) {
    // A third of the arcs beyond the half circle (up to 350 grads), as loops
    // of 40 to 800 m radius.
    const bool loop = u(rng) < 0.33;
    const double r = turn * (loop ? 40.0 + 760.0 * u(rng) : 60.0 + 1500.0 * u(rng));
    const double angle = loop ? M_PI * (1.1 + 0.65 * u(rng)) : M_PI * (0.02 + 0.9 * u(rng));
    e.rBeg = e.rEnd = r;
    e.length = std::fabs(r) * angle;
    e.end = geo::alongArc(p, r, e.length);
  } else {
    // Radii: 0 at the begin, 0 at the end, or both finite (larger or smaller
    // first); the parameter gives a length of 20 to 250 m.
    const int form = static_cast<int>(u(rng) * 4.0);
    const double r1 = turn * (80.0 + 1200.0 * u(rng));
    const double r2 = r1 * (1.3 + 2.5 * u(rng));
    double rb = 0, re = 0;
    if (form == 0) re = r1;
    if (form == 1) rb = r1;
    if (form == 2) rb = r2, re = r1;  // away from the origin
    if (form == 3) rb = r1, re = r2;  // towards it
    const double wanted = 20.0 + 230.0 * u(rng);
    const double kb = geo::curvature(rb), ke = geo::curvature(re);
    const double a2 = wanted / std::fabs(ke - kb);
    e.a = std::round(std::sqrt(a2) * 1000.0) / 1000.0;
    e.rBeg = rb;
    e.rEnd = re;
    e.length = std::fabs(e.a * e.a * (std::fabs(kb) - std::fabs(ke)));
    e.end = geo::alongClothoid(p, kb, ke, e.length);
  }
  e.offsetBegin = std::round((u(rng) * 20.0 - 10.0) * 100.0) / 100.0;
  e.offsetEnd = std::round((u(rng) * 20.0 - 10.0) * 100.0) / 100.0;
  return e;
}

// The pose at arc length s of a drawn element.
geo::Pose along(const Drawn& e, double s) {
  if (e.a != 0.0) {
    const double kb = geo::curvature(e.rBeg), ke = geo::curvature(e.rEnd);
    return s == 0.0 ? e.begin : geo::alongClothoid(e.begin, kb, kb + (ke - kb) * s / e.length, s);
  }
  if (e.rBeg != 0.0) return geo::alongArc(e.begin, e.rBeg, s);
  return geo::alongLine(e.begin, s);
}

double grads(double rad) { return std::fmod(geo::toGrads(rad) + 40000.0, 400.0); }

TEST(RandomElementChains, PointsAndDirectionsAgainstTheDrawnGeometry) {
  std::mt19937 rng(21020415);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int arcsBeyondHalf[2] = {0, 0}, bothFinite[2] = {0, 0};
  for (int chain = 0; chain < 150; ++chain) {
    JobTestRun t;
    Storage s;
    Context c{t.run, s};
    const int n = 2 + static_cast<int>(u(rng) * 7.0);
    const double sign = u(rng) < 0.3 ? -1.0 : 1.0;
    const double interval = sign * (u(rng) < 0.5 ? 10.0 : 25.0);
    const double first = 1000.0 + std::floor(u(rng) * 40.0) * 50.0;
    geo::Pose p{20000.0 * u(rng) - 10000.0, 20000.0 * u(rng) - 10000.0, u(rng) * 2.0 * M_PI};
    std::vector<Drawn> drawn;
    double station = first;
    s.rowCount = n;
    s.intervalCount = n;
    for (int k = 1; k <= n; ++k) {
      const Drawn e = drawElement(rng, p);
      drawn.push_back(e);
      // The element rows as the cards give them, coordinates to the mm.
      s.rows.at(k, row::kElement) = 10 + k;
      s.rows.at(k, row::kBeginStation) = station;
      s.rows.at(k, row::kRBeg) = e.rBeg;
      s.rows.at(k, row::kREnd) = e.rEnd;
      s.rows.at(k, row::kParam) = e.a;
      s.rows.at(k, row::kXBeg) = std::round(e.begin.x * 1000.0) / 1000.0;
      s.rows.at(k, row::kYBeg) = std::round(e.begin.y * 1000.0) / 1000.0;
      s.rows.at(k, row::kXEnd) = std::round(e.end.x * 1000.0) / 1000.0;
      s.rows.at(k, row::kYEnd) = std::round(e.end.y * 1000.0) / 1000.0;
      station += sign * e.length;
      s.rows.at(k, row::kEndStation) = std::round(station * 1000.0) / 1000.0;
      s.intervals.at(k, interval::kElement) = 10 + k;
      s.intervals.at(k, interval::kInterval) = interval;
      s.intervals.at(k, interval::kOffsetBegin) = e.offsetBegin;
      s.intervals.at(k, interval::kOffsetEnd) = e.offsetEnd;
      p = e.end;
    }
    s.card = 1;
    s.trace = 1;
    int status = 0;
    double begin = first;
    for (int k = 1; k <= n; ++k) {
      const Drawn& e = drawn[static_cast<std::size_t>(k - 1)];
      setUpNextElement(c, status);
      ASSERT_EQ(status, 0);
      const CurrentElement& el = s.el;
      const bool major = e.a == 0.0 && e.rBeg != 0.0 && e.length > M_PI * std::fabs(e.rBeg);
      if (major) ++arcsBeyondHalf[e.rBeg < 0.0 ? 0 : 1];
      if (e.a != 0.0 && e.rBeg != 0.0 && e.rEnd != 0.0) ++bothFinite[e.rBeg < 0.0 ? 0 : 1];
      const auto what = [&] {
        return ::testing::Message() << "chain " << chain << " element " << k << " R " << e.rBeg << " " << e.rEnd
                                    << " A " << e.a << " length " << e.length << " interval " << interval;
      };
      EXPECT_NEAR(el.beginStation, begin, 1e-6) << what();
      // The program's 63.661976 and 0.01570796 for 200/pi and pi/200 turn an
      // arc's direction by 2.3e-7 of its angle: about 1 mm on a loop of 800 m.
      // The given ends are rounded to the mm: near the half circle the centre,
      // a distance h from the chord c, moves by c / 4h times that rounding,
      // and on a major arc the far side swings with the chord's direction.
      double tolerance = 2e-3;
      if (e.a == 0.0 && e.rBeg != 0.0) {
        const double r = std::fabs(e.rBeg), h = std::fabs(r * std::cos(e.length / r / 2.0));
        const double halfChord = std::fabs(r * std::sin(e.length / r / 2.0));
        tolerance += 2e-6 * r + 7e-4 * r / h + (major ? 1.4e-3 * r / halfChord : 0.0);
      }
      EXPECT_NEAR(el.endStation, begin + sign * e.length, tolerance) << what();
      // Directions from end points given to the mm: 0.0014 m over 20 m.
      EXPECT_LT(geo::angleGap(el.t1, grads(e.begin.dir)), 5e-3) << what();
      EXPECT_LT(geo::angleGap(el.t2, grads(e.end.dir)), 5e-3) << what();
      for (int m = 0; m <= 8; ++m) {
        const double d = e.length * m / 8.0;
        const double o = e.offsetBegin + (e.offsetEnd - e.offsetBegin) * m / 8.0;
        const geo::Pose q = along(e, d);
        // An offset inside the curve beyond its radius is not set out.
        ASSERT_TRUE(pointAtStation(c, begin + sign * d)) << what() << " at " << d;
        EXPECT_NEAR(s.pointX, q.x + o * std::cos(q.dir + M_PI / 2), tolerance) << what() << " at " << d;
        EXPECT_NEAR(s.pointY, q.y + o * std::sin(q.dir + M_PI / 2), tolerance) << what() << " at " << d;
      }
      begin = el.endStation;
    }
    EXPECT_EQ(s.angleErrorCount, 0) << "chain " << chain;
    EXPECT_EQ(s.chordErrorCount, 0) << "chain " << chain;
  }
  // Every main path drawn several times.
  for (int turn = 0; turn < 2; ++turn) {
    EXPECT_GE(arcsBeyondHalf[turn], 10);
    EXPECT_GE(bothFinite[turn], 10);
  }
}

// The polar and orthogonal values of random points from random sides, with
// and without angles from the side, against the closed forms.
TEST(RandomElementChains, SettingOutFromASideAgainstTheClosedForms) {
  std::mt19937 rng(2102045);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int k = 0; k < 400; ++k) {
    JobTestRun t;
    Storage s;
    Context c{t.run, s};
    const double x1 = 5000.0 * u(rng), y1 = 5000.0 * u(rng);
    const double dir = 2.0 * M_PI * u(rng), length = 20.0 + 400.0 * u(rng);
    const double x2 = x1 + length * std::cos(dir), y2 = y1 + length * std::sin(dir);
    s.traversePointCount = 2;
    const double pts[2][3] = {{101, x1, y1}, {102, x2, y2}};
    for (int i = 1; i <= 2; ++i)
      for (int v = 1; v <= 3; ++v) s.traversePoints.at(i, v) = pts[i - 1][v - 1];
    s.searchHalfWidth = 2.0 * length;
    s.anglesFromSide = u(rng) < 0.5;
    // A point whose foot lies on the side, within 20 m either side of it.
    const double along = length * (0.01 + 0.98 * u(rng)), off = 40.0 * u(rng) - 20.0;
    const double x = x1 + along * std::cos(dir) - off * std::sin(dir);
    const double y = y1 + along * std::sin(dir) + off * std::cos(dir);
    setOutFromTraverse(c, 0.0, x, y);
    const SettingOut& o = s.out;
    ASSERT_FALSE(o.notSetOut) << k;
    EXPECT_EQ(o.pp1, 101.0);
    EXPECT_EQ(o.pp2, 102.0);
    const geo::Polar e = geo::setOutFrom(x1, y1, x2, y2, x, y);
    EXPECT_NEAR(o.l1, along, 1e-6) << k;
    EXPECT_NEAR(o.l2, along - length, 1e-6) << k;
    EXPECT_NEAR(o.s, off, 1e-6) << k;
    EXPECT_NEAR(o.r1, e.r1, 1e-6) << k;
    EXPECT_NEAR(o.r2, e.r2, 1e-6) << k;
    const double d = grads(dir);
    const double v1 = s.anglesFromSide ? std::fmod(e.v1 - d + 800.0, 400.0) : e.v1;
    const double v2 = s.anglesFromSide ? std::fmod(e.v2 - d + 200.0 + 800.0, 400.0) : e.v2;
    // The program's 63.661976 for 200/pi: 2e-6 grads at 100 grads.
    EXPECT_LT(geo::angleGap(o.v1, v1), 1e-4) << k;
    EXPECT_LT(geo::angleGap(o.v2, v2), 1e-4) << k;
  }
}

}  // namespace
