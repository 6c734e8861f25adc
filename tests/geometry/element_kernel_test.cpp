// The element kernel against geometry computed independently (closed forms
// for lines and arcs, numerical Fresnel integration for clothoids).
#include "geometry/element_kernel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "support/independent_geometry.hpp"

namespace {

using namespace liro::geometry;
using liro::testing::Pose;
using liro::testing::alongArc;
using liro::testing::alongClothoid;
using liro::testing::alongLine;
using liro::testing::curvature;
using liro::testing::toGrads;

// Difference of two directions in grads, into (-200, 200].
double gradDiff(double a, double b) {
  // fmod keeps the sign of a - b, so d starts between -400 and 400 and one shift is enough: 1
  // against 399 gives -398, then 2. A difference of -200 comes out as 200.
  double d = std::fmod(a - b, 400.0);
  if (d <= -200.0) d += 400.0;
  if (d > 200.0) d -= 400.0;
  return d;
}

// Fills in what a set-up routine needs from two independently computed poses. With chained set,
// the block claims a predecessor that ended exactly in the begin direction, so a correct set-up
// has no junction to report.
ElementBlock blockFrom(const Pose& p0, const Pose& p1, double rBeg, double rEnd, double a, double station,
                       bool chained) {
  ElementBlock b;
  b.beginStation = station;
  b.xBeg = p0.x;
  b.yBeg = p0.y;
  b.xEnd = p1.x;
  b.yEnd = p1.y;
  b.rBeg = rBeg;
  b.rEnd = rEnd;
  b.a = a;
  b.previousElement = chained;
  // Adding ten full turns makes a negative direction positive before fmod, which would otherwise
  // keep the sign: -50 becomes 3950 and then 350.
  b.previousEndDirection = std::fmod(toGrads(p0.dir) + 4000.0, 400.0);
  return b;
}

// Tolerances: the routines' own rounded constants (pi/200 as 0.01570796)
// leave errors of a few tenths of a millimetre over a few hundred metres.
constexpr double kPos = 2e-3;
// In grads, whereas kPos is in metres.
constexpr double kDir = 2e-3;

TEST(ElementKernel, StraightLine) {
  const KernelOptions opt;
  // One direction in each quadrant, as a direction found from coordinate differences can go wrong
  // in one quadrant alone.
  for (double dir : {0.3, 1.9, 3.3, 5.9}) {
    const Pose p0{2000.0, 1000.0, dir};
    const Pose p1 = alongLine(p0, 123.456);
    ElementBlock b = blockFrom(p0, p1, 0.0, 0.0, 0.0, 100.0, true);
    CheckList angles(100);
    const SetUpResult r = setUpLine(b, angles, opt);
    EXPECT_EQ(r.angleEntry, 0);
    EXPECT_NEAR(b.endStation, 223.456, 1e-9);
    EXPECT_NEAR(gradDiff(b.beginDirection, toGrads(dir)), 0.0, kDir);
    // Set-up leaves the element's end direction behind for the junction check of the next one; on
    // a line this is the begin direction.
    EXPECT_EQ(b.previousEndDirection, b.beginDirection);
    const Pose mid = alongLine(p0, 50.0);
    const StationPoint s = pointAtStation(b, 150.0, opt);
    EXPECT_NEAR(s.x, mid.x, 1e-6);
    EXPECT_NEAR(s.y, mid.y, 1e-6);
    // The normal points to the right of travel, 100 grads clockwise from the tangent.
    EXPECT_NEAR(gradDiff(s.normal, toGrads(dir) + 100.0), 0.0, kDir);
    // A station before the begin is taken forward from the begin.
    const StationPoint back = pointAtStation(b, 50.0, opt);
    // Station 50 lies 50 m before the begin at 100, yet gives the same point as station 150: only
    // the size of the distance counts.
    EXPECT_NEAR(back.x, mid.x, 1e-6);
    // Descending stationing.
    b.stationingSign = -1.0;
    // The block can be set up again as it is, because previousEndDirection already holds this
    // line's own direction.
    setUpLine(b, angles, opt);
    EXPECT_NEAR(b.endStation, 100.0 - 123.456, 1e-9);
  }
}

// Direction in radians, lengths in metres; a negative radius turns left.
struct ArcCase {
  double dir, radius, length;
};

TEST(ElementKernel, ArcShortAndLongChained) {
  const KernelOptions opt;
  // Two cases go beyond a half circle: 400 m at radius 80 (half circle 251 m) and 330 m at radius
  // 60 (188 m). 140 m at radius 45 stops just short of it.
  const ArcCase cases[] = {{0.4, 300.0, 120.0},   {2.5, -250.0, 90.0},  {4.0, 500.0, 1200.0},
                           {5.5, -80.0, 400.0},   {1.0, 60.0, 330.0},   {3.0, 1000.0, 5.0},
                           {0.1, -400.0, 1000.0}, {6.1, 45.0, 140.0}};
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.radius) + " " + std::to_string(c.length));
    const Pose p0{5000.0, -300.0, c.dir};
    const Pose p1 = alongArc(p0, c.radius, c.length);
    ElementBlock b = blockFrom(p0, p1, c.radius, c.radius, 0.0, 1000.0, true);
    CheckList angles(100), chords(200);
    const SetUpResult r = setUpArc(b, angles, chords, opt);
    EXPECT_EQ(r.angleEntry, 0);
    EXPECT_EQ(r.chordEntry, 0);
    EXPECT_EQ(b.rBeg, c.radius);
    EXPECT_NEAR(b.endStation, 1000.0 + c.length, kPos);
    EXPECT_NEAR(gradDiff(b.beginDirection, toGrads(c.dir)), 0.0, kDir);
    EXPECT_NEAR(gradDiff(b.previousEndDirection, toGrads(p1.dir)), 0.0, kDir);
    // The centre lies at the signed radius along the right-hand normal (-sin, cos). Heading along
    // +X with radius 300 it is at y + 300; a negative radius puts it on the left.
    const double cx = p0.x - c.radius * std::sin(c.dir), cy = p0.y + c.radius * std::cos(c.dir);
    EXPECT_NEAR(b.xc, cx, kPos);
    EXPECT_NEAR(b.yc, cy, kPos);
    for (double part : {0.0, 0.25, 0.5, 0.9, 1.0}) {
      const Pose q = alongArc(p0, c.radius, c.length * part);
      const StationPoint s = pointAtStation(b, 1000.0 + c.length * part, opt);
      EXPECT_NEAR(s.x, q.x, kPos);
      EXPECT_NEAR(s.y, q.y, kPos);
      EXPECT_NEAR(gradDiff(s.normal, toGrads(q.dir) + 100.0), 0.0, kDir);
    }
  }
}

TEST(ElementKernel, ArcFirstInChainIsShortAndStationRuleTakesLong) {
  // Two points and a radius fit both a short and a long arc. Without a previous element there is
  // no direction to choose by. Here the circle measures 628.3 m, so the arcs are 500 m and 128.3 m
  // long.
  const Pose p0{0.0, 0.0, 1.0};
  const Pose p1 = alongArc(p0, 100.0, 500.0);  // more than a half circle
  CheckList angles(100), chords(200);
  ElementBlock b = blockFrom(p0, p1, 100.0, 100.0, 0.0, 0.0, false);
  setUpArc(b, angles, chords, KernelOptions{});
  const double chord = std::hypot(p1.x - p0.x, p1.y - p0.y);
  const double shortLength = 2.0 * 100.0 * std::asin(chord / 200.0);
  EXPECT_NEAR(b.endStation, shortLength, kPos);

  KernelOptions byStation;
  byStation.longArc = LongArcRule::StationLength;
  ElementBlock c = blockFrom(p0, p1, 100.0, 100.0, 0.0, 0.0, false);
  // Under this rule the end station is input as well as result. It must be set before the call:
  // 500 m from station 0 exceeds the half circle of 314.2 m, so the long arc is taken.
  c.endStation = 500.0;
  setUpArc(c, angles, chords, byStation);
  EXPECT_NEAR(c.endStation, 500.0, kPos);
  EXPECT_NEAR(gradDiff(c.beginDirection, toGrads(1.0)), 0.0, kDir);
  // No end station: the short arc.
  ElementBlock d = blockFrom(p0, p1, 100.0, 100.0, 0.0, 0.0, false);
  setUpArc(d, angles, chords, byStation);
  EXPECT_NEAR(d.endStation, shortLength, kPos);
}

TEST(ElementKernel, ArcChordBeyondDiameter) {
  CheckList angles(100), chords(200);
  // A half circle given with rounded data (chord 2R + 0.001): half circle, no entry.
  ElementBlock b;
  b.xEnd = 200.001;
  b.rBeg = b.rEnd = 100.0;
  setUpArc(b, angles, chords, KernelOptions{});
  EXPECT_TRUE(chords.empty());
  // Half the chord over the radius is 1.000005 here, outside the range of the arc sine; used
  // unlimited it would spread NaN into the centre.
  EXPECT_TRUE(std::isfinite(b.xc));
  EXPECT_NEAR(b.endStation, 100.0 * 3.14159265, 1e-3);
  // 0.5 m beyond the diameter: a flagged chord-error entry.
  ElementBlock c;
  c.beginStation = 77.0;
  c.xEnd = 200.5;
  c.rBeg = c.rEnd = 100.0;
  // Entry numbers count from 1, and 0 means that nothing was listed. The half circle above left
  // the list empty, so this is entry 1.
  const SetUpResult r = setUpArc(c, angles, chords, KernelOptions{});
  ASSERT_EQ(r.chordEntry, 1);
  EXPECT_EQ(chords.at(1).flag, 1.0);
  EXPECT_EQ(chords.at(1).identifier, 77.0);
  // The excess of the chord over the diameter: 200.5 - 200.
  EXPECT_NEAR(chords.at(1).difference, 0.5, 1e-9);
  // The entry is first identified by its begin station, 77; labelling puts 12 in its place.
  labelEntry(chords, r.chordEntry, 77.0, 12.0);
  EXPECT_EQ(chords.at(1).identifier, 12.0);
}

// A radius of 0 stands for an infinite one, as on the side of a straight line.
struct ClothoidCase {
  double dir, rBeg, rEnd, a;
};

TEST(ElementKernel, ClothoidsEveryWay) {
  const KernelOptions opt;
  // Infinite to finite, finite to infinite, finite to finite both ways, both turns.
  const ClothoidCase cases[] = {
      {0.5, 0.0, 500.0, 200.0},    {2.0, 0.0, -300.0, 150.0},   {3.7, 300.0, 0.0, 150.0},
      {5.0, -450.0, 0.0, 250.0},   {1.2, 800.0, 300.0, 300.0},  {4.4, -200.0, -600.0, 180.0},
      {6.0, 250.0, 1200.0, 220.0}, {0.05, -1500.0, -350.0, 400.0}, {2.9, 0.0, 60.0, 80.0},
      {1.7, 55.0, 0.0, 70.0},
      // Tight loops: turned through more than 100 grads from the origin.
      {1.0, 106.0, 154.0, 236.0}, {3.0, -154.0, -106.0, 236.0}, {5.5, -120.0, 0.0, 200.0}};
  for (const ClothoidCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.rBeg) + " -> " + std::to_string(c.rEnd));
    const double k0 = curvature(c.rBeg), k1 = curvature(c.rEnd);
    // Curvature changes by 1 / A^2 per metre, so the radii and A fix the length: from 800 to 300
    // with A = 300 it is 300 - 112.5 = 187.5 m.
    const double len = c.a * c.a * std::fabs(k1 - k0);
    const Pose p0{-2000.0, 6000.0, c.dir};
    const Pose p1 = alongClothoid(p0, k0, k1, len);
    ElementBlock b = blockFrom(p0, p1, c.rBeg, c.rEnd, c.a, 250.0, true);
    CheckList angles(100), chords(200);
    const SetUpResult r = setUpClothoid(b, angles, chords, opt);
    EXPECT_EQ(r.angleEntry, 0);
    EXPECT_EQ(r.chordEntry, 0);
    EXPECT_NEAR(b.endStation, 250.0 + len, 1e-9);
    EXPECT_NEAR(gradDiff(b.beginDirection, toGrads(p0.dir)), 0.0, kDir);
    EXPECT_NEAR(gradDiff(b.previousEndDirection, toGrads(p1.dir)), 0.0, kDir);
    // The first part lies just past the begin, so the independent integration is not given a zero
    // length.
    for (double part : {1e-9, 0.3, 0.5, 0.8, 1.0}) {
      const double kp = k0 + (k1 - k0) * part;
      const Pose q = alongClothoid(p0, k0, kp, len * part);
      const StationPoint s = pointAtStation(b, 250.0 + len * part, opt);
      EXPECT_NEAR(s.x, q.x, kPos) << part;
      EXPECT_NEAR(s.y, q.y, kPos) << part;
      EXPECT_NEAR(gradDiff(s.normal, toGrads(q.dir) + 100.0), 0.0, kDir) << part;
    }
  }
}

TEST(ElementKernel, ClothoidChordCheck) {
  const Pose p0{0.0, 0.0, 0.0};
  const double len = 200.0 * 200.0 / 500.0;
  Pose p1 = alongClothoid(p0, 0.0, 1.0 / 500.0, len);
  CheckList angles(100), chords(200);
  // End point 2 cm off: listed, not flagged; 5 cm off: flagged.
  for (double off : {0.02, 0.05}) {
    // Moves the end along its own tangent. The chord points almost the same way here, the turn
    // being only 0.08 radians, so it grows by nearly the whole offset; the tolerance of 2e-4 below
    // takes up the rest.
    Pose moved = p1;
    moved.x += off * std::cos(p1.dir);
    moved.y += off * std::sin(p1.dir);
    ElementBlock b = blockFrom(p0, moved, 0.0, 500.0, 200.0, 10.0, false);
    const SetUpResult r = setUpClothoid(b, angles, chords, KernelOptions{});
    ASSERT_NE(r.chordEntry, 0);
    // The sign shows the order of subtraction: computed chord minus given chord, negative when the
    // end point lies too far out. The list is shared by both rounds, hence the look-up by the
    // returned number.
    EXPECT_NEAR(chords.at(r.chordEntry).difference, -off, 2e-4);
    EXPECT_EQ(chords.at(r.chordEntry).flag, off > 0.04 ? 1.0 : 0.0);
  }
}

TEST(ElementKernel, JunctionCheck) {
  CheckList angles(100);
  ElementBlock b;
  b.previousElement = true;
  b.beginStation = 5.0;
  const KernelOptions opt;
  b.previousEndDirection = 399.5;
  EXPECT_EQ(checkJunction(b, 0.5, angles, opt), 0);  // across 400
  b.previousEndDirection = 10.0;
  // A kink of 1.9 grads passes and one of 2.5 is listed and flagged, so the limit lies between the
  // two.
  EXPECT_EQ(checkJunction(b, 11.9, angles, opt), 0);
  EXPECT_EQ(checkJunction(b, 12.5, angles, opt), 1);
  EXPECT_EQ(angles.at(1).flag, 1.0);
  EXPECT_NEAR(angles.at(1).difference, 2.5, 1e-12);
  // Without a previous element the stored direction means nothing, and even 90 grads of difference
  // must not be listed.
  b.previousElement = false;
  EXPECT_EQ(checkJunction(b, 100.0, angles, opt), 0);
  KernelOptions none;
  none.junctionCheck = false;
  b.previousElement = true;
  EXPECT_EQ(checkJunction(b, 100.0, angles, none), 0);
}

TEST(ElementKernel, SeriesAgainstFresnelAndCutOff) {
  const KernelOptions opt;
  for (double ell : {1.0, 40.0, 120.0, 250.0, 300.0}) {
    const double a = 200.0;
    const Pose q = alongClothoid(Pose{0.0, 0.0, 0.0}, 0.0, ell / (a * a), ell);
    // The third argument converts the tangent angle from radians, so tau comes back in grads while
    // x and y stay in metres.
    const SeriesPoint s = clothoidSeries(ell, a, kGradsPerRadianSetOut, opt);
    EXPECT_NEAR(s.x, q.x, 1e-6);
    EXPECT_NEAR(s.y, q.y, 1e-6);
    EXPECT_NEAR(s.tau, ell * ell / (2 * a * a) * kGradsPerRadianSetOut, 1e-9);
  }
  // Below the cut-off only the first terms: x = ell, y = ell t / 3 exactly.
  const double ell = 1.0, a = 100.0;  // t = 5e-5
  // Exact comparison shows that the higher terms were really left out. The expression for y
  // divides in a fixed order, since regrouping it could change the last bit.
  const SeriesPoint s = clothoidSeries(ell, a, kGradsPerRadianSetOut, opt);
  EXPECT_EQ(s.x, ell);
  EXPECT_EQ(s.y, ell * (ell / a * (ell / a) / 2.0 / 3.0));
  KernelOptions noCut;
  // With the cut-off at zero the next term of x, ell t^2 / 10 = 2.5e-10, is included, and a double
  // near 1 can show it.
  noCut.seriesCutOff = 0.0;
  EXPECT_NE(clothoidSeries(ell, a, kGradsPerRadianSetOut, noCut).x, ell);
  // A = 0 gives a straight line, no division by zero.
  const SeriesPoint z = clothoidSeries(5.0, 0.0, kGradsPerRadianSetOut, opt);
  EXPECT_EQ(z.x, 5.0);
  EXPECT_EQ(z.y, 0.0);
}

TEST(ElementKernel, OffsetPointsOnEveryKind) {
  const KernelOptions opt;
  CheckList angles(100), chords(200);
  struct Case {
    ElementKind kind;
    double rBeg, rEnd, a, len;
  };
  // The length counts for lines and arcs only; for a clothoid it is replaced below by the one that
  // follows from A and the radii.
  const Case cases[] = {{ElementKind::Line, 0, 0, 0, 150.0},
                        {ElementKind::Arc, 300, 300, 0, 200.0},
                        {ElementKind::Arc, -200, -200, 0, 100.0},
                        {ElementKind::Clothoid, 0, 400, 200, 100.0},
                        {ElementKind::Clothoid, -250, 0, 150, 90.0},
                        {ElementKind::Clothoid, 300, 900, 300, 0.0}};
  for (const Case& c : cases) {
    const Pose p0{100.0, 200.0, 2.2};
    Pose p1;
    double len = c.len;
    if (c.kind == ElementKind::Line) p1 = alongLine(p0, len);
    if (c.kind == ElementKind::Arc) p1 = alongArc(p0, c.rBeg, len);
    if (c.kind == ElementKind::Clothoid) {
      len = c.a * c.a * std::fabs(curvature(c.rEnd) - curvature(c.rBeg));
      p1 = alongClothoid(p0, curvature(c.rBeg), curvature(c.rEnd), len);
    }
    ElementBlock b = blockFrom(p0, p1, c.rBeg, c.rEnd, c.a, 0.0, false);
    if (c.kind == ElementKind::Line) setUpLine(b, angles, opt);
    if (c.kind == ElementKind::Arc) setUpArc(b, angles, chords, opt);
    if (c.kind == ElementKind::Clothoid) setUpClothoid(b, angles, chords, opt);
    // Copied only after set-up, because directions, centre and clothoid origin are results of it.
    // A field left out here would keep its default and shift the offset points of the kinds that
    // need it.
    OffsetElement e;
    e.kind = c.kind;
    e.a = c.a;
    e.beginStation = b.beginStation;
    e.endStation = b.endStation;
    e.rBeg = b.rBeg;
    e.xBeg = b.xBeg;
    e.yBeg = b.yBeg;
    e.beginDirection = b.beginDirection;
    e.sinLine = b.sinLine;
    e.cosLine = b.cosLine;
    e.xc = b.xc;
    e.yc = b.yc;
    e.centreDirection = b.centreDirection;
    e.xo = b.xo;
    e.yo = b.yo;
    e.sinOrigin = b.sinOrigin;
    e.cosOrigin = b.cosOrigin;
    e.originTangent = b.originTangent;
    e.originLength = b.originLength;
    e.r1 = b.rBeg;
    e.r2 = b.rEnd;
    // Offset at the begin and at the end, linear in between and positive to the right: at 0.4 of
    // the length it is 3.5 - 5 * 0.4 = 1.5.
    e.d1 = 3.5;
    e.d2 = -1.5;
    for (double part : {0.0, 0.4, 1.0}) {
      // The begin station is 0, so s serves both as station and as distance along the element.
      const double s = len * part;
      const StationPoint on = pointAtStation(b, s, opt);
      const OffsetPoint o = offsetPointAlong(e, s, kGradsPerRadianSetOut, opt);
      const double d = len > 0.0 ? 3.5 - 5.0 * part : 3.5;
      const double n = on.normal / kGradsPerRadianSetOut;
      EXPECT_NEAR(o.x, on.x + d * std::cos(n), kPos);
      EXPECT_NEAR(o.y, on.y + d * std::sin(n), kPos);
      if (c.kind == ElementKind::Clothoid) {
        // The normal remains that of the axis, although the offset line runs at an angle to it.
        EXPECT_NEAR(gradDiff(o.normal, on.normal), 0.0, 1e-9);
      }
    }
  }
}

TEST(ElementKernel, Projection) {
  const KernelOptions opt;
  // Line along +X (direction 0): a point at +Y lies to the right.
  Projection p = projectOntoLine(5.0, 3.0, 0.0, 0.0, 10.0, 0.0, 0.0, kGradsPerRadianSetOut, opt);
  // The arguments are the point, the two reference points and the line's direction. The distance
  // is positive on the right of that direction and negative on the left.
  EXPECT_DOUBLE_EQ(p.distance, 3.0);
  EXPECT_DOUBLE_EQ(p.footX, 5.0);
  EXPECT_DOUBLE_EQ(p.footY, 0.0);
  EXPECT_EQ(p.indicator, -1.0);
  p = projectOntoLine(5.0, -3.0, 0.0, 0.0, 10.0, 0.0, 0.0, kGradsPerRadianSetOut, opt);
  EXPECT_DOUBLE_EQ(p.distance, -3.0);
  // Steep line, far foot.
  p = projectOntoLine(2.0, 1500.0, 0.0, 0.0, 0.0, 2000.0, 100.0, kGradsPerRadianSetOut, opt);
  // The line heads along +Y, whose right-hand side is -X; a point at x = 2 is therefore on the
  // left.
  EXPECT_DOUBLE_EQ(p.distance, -2.0);
  EXPECT_DOUBLE_EQ(p.footY, 1500.0);
  EXPECT_EQ(p.indicator, 1.0);
  // A point on the line.
  p = projectOntoLine(4.0, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, kGradsPerRadianSetOut, opt);
  EXPECT_EQ(p.distance, 0.0);
  EXPECT_EQ(p.footX, 4.0);
  // Equal reference points: the distance to that point.
  p = projectOntoLine(3.0, 4.0, 0.0, 0.0, 0.0, 0.0, 0.0, kGradsPerRadianSetOut, opt);
  // Two equal reference points give no line to drop a foot on, so the length of (3, 4) is
  // expected; its sign is left open.
  EXPECT_DOUBLE_EQ(std::fabs(p.distance), 5.0);
  // Nearer-end indicator.
  KernelOptions nearer;
  nearer.indicator = FootIndicator::NearerToFirstPoint;
  // The foot lies exactly in the middle, which counts as not nearer to the first point and gives
  // 1; the default rule gave -1 for the same point.
  EXPECT_EQ(projectOntoLine(5.0, 3.0, 0.0, 0.0, 10.0, 0.0, 0.0, kGradsPerRadianSetOut, nearer).indicator, 1.0);
  EXPECT_EQ(projectOntoLine(2.0, 3.0, 0.0, 0.0, 10.0, 0.0, 0.0, kGradsPerRadianSetOut, nearer).indicator, -1.0);
}

TEST(ElementKernel, CheckListNeverDropsAFlag) {
  CheckList l(2);
  EXPECT_EQ(l.append({0.0, 1.0, 0.1}), 1);
  EXPECT_EQ(l.append({0.0, 2.0, 0.1}), 2);
  // The list is full, so append returns 0 and the count stays at 2. The flag still survives,
  // carried over to the last stored entry.
  EXPECT_EQ(l.append({1.0, 3.0, 0.1}), 0);
  EXPECT_EQ(l.count(), 2);
  EXPECT_EQ(l.at(2).flag, 1.0);
  EXPECT_EQ(l.at(3).flag, 0.0);  // outside: scratch
  // A write through an invalid number must not reach a stored entry, as the check of entry 1
  // shows.
  l.at(0).flag = 5.0;            // dropped
  EXPECT_EQ(l.at(1).flag, 0.0);
}

// Random chains of line - clothoid - arc - clothoid - line, set up element by
// element as a main line is: no junction or chord entry, every point on the
// independent geometry.
TEST(ElementKernel, RandomChains) {
  std::mt19937 rng(2103);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const KernelOptions opt;
  for (int trial = 0; trial < 200; ++trial) {
    // Radius between 60 and 1560 m, turning either way.
    const double r = (u(rng) < 0.5 ? -1.0 : 1.0) * (60.0 + 1500.0 * u(rng));
    // A is derived from a wanted length, R times 20 to 170 m under the root, which keeps the
    // clothoids at a usual length whatever the radius.
    const double a = std::sqrt(std::fabs(r) * (20.0 + 150.0 * u(rng)));
    // Stays below a half circle: at radius 60 at most 160 m against 188 m.
    const double arc = 10.0 + std::fabs(r) * 2.5 * u(rng);
    const double l1 = 10.0 + 300.0 * u(rng);
    // Coordinates in the millions show up a loss of digits that small ones would hide.
    Pose p{-50000.0 + 100000.0 * u(rng), 6500000.0 + 100000.0 * u(rng), 6.283 * u(rng)};
    CheckList angles(100), chords(200);
    // One block serves the whole chain. Each set-up leaves its end direction in it, and the next
    // one checks its junction against that; a new block for each piece would cut this link.
    ElementBlock b;
    b.beginStation = 1000.0 * u(rng);
    double station = b.beginStation;
    struct Piece {
      double rBeg, rEnd, a, len;
    };
    const double lc = a * a / std::fabs(r);
    // Radii agree wherever two pieces meet, so tangent and curvature are continuous and an entry
    // in either list would be a false alarm.
    const Piece pieces[] = {{0, 0, 0, l1}, {0, r, a, lc}, {r, r, 0, arc}, {r, 0, a, lc}, {0, 0, 0, l1}};
    for (int k = 0; k < 5; ++k) {
      const Piece& pc = pieces[k];
      Pose next;
      // The kind follows from the numbers: a non-zero A is a clothoid, otherwise a non-zero radius
      // is an arc, and the rest is a line. The same order is used for set-up and for the reference
      // point.
      if (pc.a != 0.0) {
        next = alongClothoid(p, curvature(pc.rBeg), curvature(pc.rEnd), pc.len);
      } else if (pc.rBeg != 0.0) {
        next = alongArc(p, pc.rBeg, pc.len);
      } else {
        next = alongLine(p, pc.len);
      }
      b.beginStation = station;
      b.xBeg = p.x;
      b.yBeg = p.y;
      b.xEnd = next.x;
      b.yEnd = next.y;
      b.rBeg = pc.rBeg;
      b.rEnd = pc.rEnd;
      b.a = pc.a;
      b.previousElement = k > 0;
      if (pc.a != 0.0) {
        setUpClothoid(b, angles, chords, opt);
      } else if (pc.rBeg != 0.0) {
        setUpArc(b, angles, chords, opt);
      } else {
        setUpLine(b, angles, opt);
      }
      ASSERT_NEAR(b.endStation - station, pc.len, 2e-3) << trial << " " << k;
      const double mid = station + pc.len * 0.37;
      Pose q;
      if (pc.a != 0.0) {
        const double k0 = curvature(pc.rBeg), k1 = curvature(pc.rEnd);
        q = alongClothoid(p, k0, k0 + (k1 - k0) * 0.37, pc.len * 0.37);
      } else if (pc.rBeg != 0.0) {
        q = alongArc(p, pc.rBeg, pc.len * 0.37);
      } else {
        q = alongLine(p, pc.len * 0.37);
      }
      const StationPoint s = pointAtStation(b, mid, opt);
      ASSERT_NEAR(s.x, q.x, 5e-3) << trial << " " << k;
      ASSERT_NEAR(s.y, q.y, 5e-3) << trial << " " << k;
      ASSERT_NEAR(gradDiff(s.normal, toGrads(q.dir) + 100.0), 0.0, 2e-3) << trial << " " << k;
      // The station continues from the kernel's own result, so its errors may add up along the
      // chain, while the coordinates start afresh from the independent pose.
      station = b.endStation;
      p = next;
    }
    EXPECT_EQ(angles.count(), 0) << trial;
    EXPECT_EQ(chords.count(), 0) << trial;
  }
}

}  // namespace
