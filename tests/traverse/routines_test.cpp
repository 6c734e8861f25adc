// Routines of program 2102 one at a time: the setting-out from a traverse
// side, the circle and clothoid set-ups and the points along them, against
// geometry computed in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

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

struct Fixture {
  JobTestRun t;
  Storage s;
  Context c{t.run, s};

  void traverse(std::initializer_list<std::array<double, 3>> points) {
    s.traversePointCount = 0;
    for (const auto& p : points) {
      ++s.traversePointCount;
      for (int v = 1; v <= 3; ++v) s.traversePoints.at(s.traversePointCount, v) = p[static_cast<std::size_t>(v - 1)];
    }
    double longest = 0.0;
    for (int i = 1; i < s.traversePointCount; ++i) {
      longest = std::max(longest, std::hypot(s.traversePoints.at(i + 1, 2) - s.traversePoints.at(i, 2),
                                             s.traversePoints.at(i + 1, 3) - s.traversePoints.at(i, 3)));
    }
    s.searchHalfWidth = 2.0 * longest;
  }
};

TEST(SetOutFromTraverse, PointBesideASideOfTheTraverse) {
  Fixture f;
  f.traverse({{{1, 0, 0}}, {{2, 0, 100}}});
  setOutFromTraverse(f.c, 0.0, 10.0, 50.0);
  const SettingOut& o = f.s.out;
  ASSERT_FALSE(o.notSetOut);
  EXPECT_EQ(o.pp1, 1.0);
  EXPECT_EQ(o.pp2, 2.0);
  EXPECT_NEAR(o.direction, 99.999998, 1e-6);
  EXPECT_NEAR(o.l1, 50.0, 1e-9);
  EXPECT_NEAR(o.l2, -50.0, 1e-9);
  EXPECT_NEAR(o.s, -10.0, 1e-9);
  EXPECT_NEAR(o.v1, std::atan2(50.0, 10.0) * 63.661976, 1e-9);
  EXPECT_NEAR(o.r1, std::hypot(10.0, 50.0), 1e-9);
  // Angles from the reference side: V1 - D and V2 - (D + 200), into [0, 400).
  f.s.anglesFromSide = true;
  setOutFromTraverse(f.c, 0.0, 10.0, 50.0);
  EXPECT_NEAR(o.v1, std::atan2(50.0, 10.0) * 63.661976 - o.direction + 400.0, 1e-9);
  EXPECT_NEAR(o.v2, std::atan2(-50.0, 10.0) * 63.661976 + 400.0 - (o.direction + 200.0), 1e-9);
}

// The signs of L1, L2 and S against the side (0,0)-(100,0) for points on
// both sides, before, along and beyond it, with the values computed here.
TEST(SetOutFromTraverse, SignsOfTheOrthogonalValues) {
  struct Case {
    double x, y;
  } cases[] = {{30, 5}, {30, -5}, {70, 12}, {70, -12}, {-8, 3}, {50, 0}, {0, 7}, {100, -7}, {99, 40}};
  for (const auto& k : cases) {
    Fixture f;
    f.traverse({{{7, 0, 0}}, {{8, 100, 0}}});
    setOutFromTraverse(f.c, 0.0, k.x, k.y);
    const SettingOut& o = f.s.out;
    ASSERT_FALSE(o.notSetOut) << k.x << " " << k.y;
    const geo::Polar e = geo::setOutFrom(0, 0, 100, 0, k.x, k.y);
    EXPECT_NEAR(o.l1, e.l1, 1e-9) << k.x << " " << k.y;
    EXPECT_NEAR(o.l2, e.l2, 1e-9) << k.x << " " << k.y;
    EXPECT_NEAR(o.s, e.s, 1e-9) << k.x << " " << k.y;
    EXPECT_NEAR(o.r1, e.r1, 1e-9);
    EXPECT_NEAR(o.r2, e.r2, 1e-9);
    if (e.r1 > 0.0) {
      EXPECT_LT(geo::angleGap(o.v1, e.v1), 1e-4);
    }
    if (e.r2 > 0.0) {
      EXPECT_LT(geo::angleGap(o.v2, e.v2), 1e-4);
    }
    EXPECT_EQ(o.s > 0.0, k.y > 0.0) << "the right of the side (towards Y) is positive";
  }
}

TEST(SetOutFromTraverse, SideChoiceRangesForcedPassAndTheMark) {
  Fixture f;
  f.traverse({{{1, 0, 0}}, {{2, 0, 100}}, {{3, 0, 200}}, {{4, 100, 200}}});
  // The nearer side wins.
  setOutFromTraverse(f.c, 0.0, 10.0, 150.0);
  EXPECT_EQ(f.s.out.pp1, 2.0);
  // Far outside every search square: the forced pass still sets it out.
  setOutFromTraverse(f.c, 0.0, -700.0, 150.0);
  EXPECT_FALSE(f.s.out.notSetOut);
  EXPECT_EQ(f.s.out.pp1, 2.0);
  // R1 above 1000 m: the no-setting-out mark.
  setOutFromTraverse(f.c, 0.0, -1200.0, 150.0);
  EXPECT_TRUE(f.s.out.notSetOut);
  EXPECT_EQ(f.s.out.v1, -1.0);
  // A station range sets out from its own two points only.
  f.s.rangeCount = 1;
  f.s.ranges.at(1, range::kFrom) = 100.0;
  f.s.ranges.at(1, range::kTo) = 200.0;
  f.s.ranges.at(1, range::kPointA) = 3.0;
  f.s.ranges.at(1, range::kPointB) = 4.0;
  setOutFromTraverse(f.c, 150.0, 10.0, 150.0);
  EXPECT_EQ(f.s.out.pp1, 3.0);
  EXPECT_EQ(f.s.out.pp2, 4.0);
  EXPECT_EQ(f.s.traversePointCount, 4) << "the traverse list is put back";
  // A range naming a point the traverse does not have: the mark and a line.
  f.s.ranges.at(1, range::kPointB) = 9.0;
  setOutFromTraverse(f.c, 150.0, 10.0, 150.0);
  EXPECT_TRUE(f.s.out.notSetOut);
  EXPECT_NE(f.t.listingUtf8().find(" PUNKT     3. ELLER PUNKT     9. SAVNES. UTSETTING SLØYFES"), std::string::npos);
}

// With the trace switch the traverse list is listed value by value whenever
// a station range's two points stood in for it, also when the range names a
// point the traverse does not have.
TEST(SetOutFromTraverse, TraceOfTheListPutBackAfterARange) {
  for (double b : {2.0, 9.0}) {
    Fixture f;
    f.traverse({{{1, 0, 0}}, {{2, 0, 100}}});
    f.s.trace = -1;
    f.s.rangeCount = 1;
    f.s.ranges.at(1, range::kFrom) = 0.0;
    f.s.ranges.at(1, range::kTo) = 50.0;
    f.s.ranges.at(1, range::kPointA) = 1.0;
    f.s.ranges.at(1, range::kPointB) = b;
    setOutFromTraverse(f.c, 20.0, 10.0, 50.0);
    EXPECT_EQ(f.s.out.notSetOut, b == 9.0);
    const std::string l = f.t.listingUtf8();
    EXPECT_NE(l.find(" *ST6*       1.00    1\n *ST6*       0.00    2\n"), std::string::npos) << b;
    EXPECT_NE(l.find(" *ST6*     100.00    6\n"), std::string::npos) << b;
  }
}

TEST(SetOutFromTraverse, ShortSidesAndNoTraverse) {
  Fixture f;
  f.traverse({{{1, 0, 0}}, {{2, 0, 0}}, {{3, 0.0005, 0}}});
  setOutFromTraverse(f.c, 0.0, 5.0, 5.0);
  EXPECT_TRUE(f.s.out.notSetOut);
  EXPECT_TRUE(std::isfinite(f.s.out.l1));
  Fixture g;
  g.s.searchHalfWidth = -1.0;
  setOutFromTraverse(g.c, 0.0, 5.0, 5.0);
  EXPECT_TRUE(g.s.out.notSetOut);
}

TEST(ClothoidSeries, SevenTermsAtTheParameterLength) {
  Fixture f;
  f.s.el.param = 150.0;
  double x, y, tau;
  clothoidSeries(f.c, 150.0, x, y, tau);
  EXPECT_NEAR(tau, 0.5 * 63.661976, 1e-9);
  EXPECT_NEAR(x / 150.0, 0.975288, 1e-6);
  EXPECT_NEAR(y / 150.0, 0.163714, 1e-6);
}

// One element row set up as the line's only element.
struct OneElement : Fixture {
  void row(double rBeg, double rEnd, double a, const geo::Pose& b, const geo::Pose& e, double length,
           double interval = 10.0, double offsetBegin = 0.0, double offsetEnd = 0.0) {
    s.rowCount = 1;
    s.rows.at(1, row::kElement) = 5.0;
    s.rows.at(1, row::kBeginStation) = 100.0;
    s.rows.at(1, row::kRBeg) = rBeg;
    s.rows.at(1, row::kREnd) = rEnd;
    s.rows.at(1, row::kParam) = a;
    s.rows.at(1, row::kXBeg) = b.x;
    s.rows.at(1, row::kYBeg) = b.y;
    s.rows.at(1, row::kXEnd) = e.x;
    s.rows.at(1, row::kYEnd) = e.y;
    s.rows.at(1, row::kEndStation) = 100.0 + length;
    s.intervalCount = 1;
    s.intervals.at(1, interval::kElement) = 5.0;
    s.intervals.at(1, interval::kInterval) = interval;
    s.intervals.at(1, interval::kOffsetBegin) = offsetBegin;
    s.intervals.at(1, interval::kOffsetEnd) = offsetEnd;
    s.card = 1;
    s.trace = 1;
    s.angleTolerance = 0.20000000298023224;
    int status = 0;
    setUpNextElement(c, status);
    ASSERT_EQ(status, 0);
  }
};

// Arcs of both turns, minor and major, against the closed form.  The
// program's own pi/200 and 200/pi (0.01570796, 63.661976) move a point by
// up to a few tenths of a millimetre.
TEST(CircleSetUp, ArcsOfBothTurnsMinorAndMajor) {
  struct Case {
    double r, length;
  } cases[] = {{300, 80}, {-300, 80}, {150, 400}, {-150, 400}, {500, 780}, {1000, 30}, {150, 600}, {-200, 1000}};
  for (const auto& k : cases) {
    OneElement f;
    const geo::Pose b{2000.0, 1000.0, 0.7};
    const geo::Pose e = geo::alongArc(b, k.r, k.length);
    f.row(k.r, k.r, 0.0, b, e, k.length);
    const CurrentElement& el = f.s.el;
    EXPECT_EQ(el.type, kCircle);
    EXPECT_NEAR(el.endStation - el.beginStation, k.length, 1e-3) << k.r << " " << k.length;
    EXPECT_LT(geo::angleGap(el.t1, geo::toGrads(b.dir)), 1e-4) << k.r << " " << k.length;
    EXPECT_LT(geo::angleGap(el.t2, std::fmod(geo::toGrads(e.dir) + 4000.0, 400.0)), 1e-4);
    for (double d = 0.0; d <= k.length; d += k.length / 7.0) {
      ASSERT_TRUE(pointAtStation(f.c, 100.0 + d));
      const geo::Pose p = geo::alongArc(b, k.r, d);
      EXPECT_NEAR(f.s.pointX, p.x, 2e-3) << k.r << " " << k.length << " at " << d;
      EXPECT_NEAR(f.s.pointY, p.y, 2e-3) << k.r << " " << k.length << " at " << d;
    }
  }
}

TEST(CircleSetUp, ChordLongerThanTheDiameterIsAChordError) {
  OneElement f;
  f.row(100, 100, 0, geo::Pose{0, 0, 0}, geo::Pose{0, 250, 0}, 300);
  EXPECT_EQ(f.s.chordErrorCount, 1);
  EXPECT_EQ(f.s.chordErrors.at(1, check::kFlag), 1.0);
  EXPECT_NEAR(f.s.chordErrors.at(1, check::kValue), 50.0, 1e-9);
  EXPECT_TRUE(std::isfinite(f.s.el.arcLength));
}

TEST(CircleSetUp, InnerOffsetBeyondTheRadiusIsSkipped) {
  OneElement f;
  const geo::Pose b{0, 0, 0};
  f.row(50, 50, 0, b, geo::alongArc(b, 50, 40), 40, 10.0, 60.0, 60.0);
  EXPECT_FALSE(pointAtStation(f.c, 120.0));
  EXPECT_NE(f.t.listingUtf8().find("STØRRE ENN RADIUS I ELEMENT NR    5. PUNKTET SLØYFES"), std::string::npos);
}

// Clothoids running away from and towards their origin, turning either way,
// against numerical Fresnel integration, with a side offset.  A row taken
// from the table-10 store may carry a negative parameter: the same clothoid.
TEST(ClothoidSetUp, PointsAlongBothSensesAndTurns) {
  struct Case {
    double rBeg, rEnd, a;
  } cases[] = {{0, 400, 200},    {0, -400, 200},    {400, 0, 200},  {-400, 0, 200},
               {800, 300, 250},  {-300, -800, 250}, {0, 400, -200}, {-800, -300, -250}};
  for (const auto& k : cases) {
    OneElement f;
    const double a2 = k.a * k.a;
    const double length = std::fabs(a2 * geo::curvature(k.rBeg) * (k.rBeg < 0 ? -1 : 1) -
                                    a2 * geo::curvature(k.rEnd) * (k.rEnd < 0 ? -1 : 1));
    const geo::Pose b{3000.0, -2000.0, 2.1};
    const double k0 = geo::curvature(k.rBeg), k1 = geo::curvature(k.rEnd);
    const geo::Pose e = geo::alongClothoid(b, k0, k1, length);
    f.row(k.rBeg, k.rEnd, k.a, b, e, length, 10.0, 2.0, -3.0);
    EXPECT_EQ(f.s.el.type, kClothoid);
    EXPECT_EQ(f.s.chordErrorCount, 0) << k.rBeg << " " << k.rEnd;
    EXPECT_NEAR(f.s.el.endStation - f.s.el.beginStation, length, 1e-9);
    EXPECT_LT(geo::angleGap(f.s.el.t1, std::fmod(geo::toGrads(b.dir) + 4000.0, 400.0)), 2e-4);
    EXPECT_LT(geo::angleGap(f.s.el.t2, std::fmod(geo::toGrads(e.dir) + 4000.0, 400.0)), 2e-4);
    for (int n = 0; n <= 6; ++n) {
      const double d = length * n / 6.0;
      ASSERT_TRUE(pointAtStation(f.c, 100.0 + d));
      const geo::Pose p = n == 0 ? b : geo::alongClothoid(b, k0, k0 + (k1 - k0) * d / length, d);
      const double o = 2.0 + (-3.0 - 2.0) * d / length;
      EXPECT_NEAR(f.s.pointX, p.x + o * std::cos(p.dir + M_PI / 2), 1e-3) << k.rBeg << " " << k.rEnd << " at " << d;
      EXPECT_NEAR(f.s.pointY, p.y + o * std::sin(p.dir + M_PI / 2), 1e-3) << k.rBeg << " " << k.rEnd << " at " << d;
    }
  }
}

TEST(RangeAt, FirstRangeWinsAndPointAZeroExcludes) {
  Fixture f;
  f.s.rangeCount = 2;
  const double r[2][4] = {{100, 200, 5, 6}, {200, 300, 0, 7}};
  for (int j = 1; j <= 2; ++j)
    for (int v = 1; v <= 4; ++v) f.s.ranges.at(j, v) = r[j - 1][v - 1];
  EXPECT_EQ(rangeAt(f.c, 200.0), 1);
  EXPECT_EQ(rangeAt(f.c, 250.0), -2);
  EXPECT_EQ(rangeAt(f.c, 350.0), 100);
  EXPECT_EQ(rangeAt(f.c, 150.0), 1);
}

}  // namespace

namespace {

// A major arc after a line: the chord leaves the line's end tangent by more
// than 100 grads.
TEST(CircleSetUp, MajorArcAfterALine) {
  for (double r : {120.0, -120.0}) {
    Fixture f;
    const geo::Pose a{500.0, 300.0, 1.2};
    const geo::Pose b = geo::alongLine(a, 50.0);
    const geo::Pose e = geo::alongArc(b, r, 520.0);
    const geo::Pose ends[3] = {a, b, e};
    f.s.rowCount = 2;
    f.s.intervalCount = 2;
    for (int n = 1; n <= 2; ++n) {
      f.s.rows.at(n, row::kElement) = n;
      f.s.rows.at(n, row::kRBeg) = n == 2 ? r : 0.0;
      f.s.rows.at(n, row::kREnd) = n == 2 ? r : 0.0;
      f.s.rows.at(n, row::kXBeg) = ends[n - 1].x;
      f.s.rows.at(n, row::kYBeg) = ends[n - 1].y;
      f.s.rows.at(n, row::kXEnd) = ends[n].x;
      f.s.rows.at(n, row::kYEnd) = ends[n].y;
      f.s.intervals.at(n, interval::kElement) = n;
      f.s.intervals.at(n, interval::kInterval) = 10.0;
    }
    f.s.card = 1;
    f.s.trace = 1;
    int status = 0;
    setUpNextElement(f.c, status);
    setUpNextElement(f.c, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(f.s.angleErrorCount, 0) << r;
    EXPECT_NEAR(f.s.el.endStation - f.s.el.beginStation, 520.0, 2e-3) << r;
    ASSERT_TRUE(pointAtStation(f.c, 50.0 + 300.0));
    const geo::Pose p = geo::alongArc(b, r, 300.0);
    EXPECT_NEAR(f.s.pointX, p.x, 2e-3) << r;
    EXPECT_NEAR(f.s.pointY, p.y, 2e-3) << r;
  }
}

}  // namespace
