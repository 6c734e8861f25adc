// Line and circle connection solvers and their intersections, at call level
// on rows filled in the test; every result is checked against geometry
// computed here, not against the solver's own formulas.
#include "alignment/solvers/line_circle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alignment/geometry.hpp"
#include "alignment/solvers/common.hpp"
#include "alignment/solvers/gap_method.hpp"
#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"
#include "alignment/solvers/solver_rows.hpp"

namespace liro::alignment::solvers {
namespace {

using testing::centreAt;
using testing::Pose;
using testing::poseFromEnd;
using testing::poseFromStart;
using testing::putFixedCircle;
using testing::putFixedLine;
using testing::putOpen;

double dist(double y1, double x1, double y2, double x2) { return std::hypot(y2 - y1, x2 - x1); }

// ---------------------------------------------------------------------------
// intersectLineCircle: straight line with circle.

struct Sn2Case {
  const char* name;
  double y0, x0, t, r, yc, xc;
  bool solvable;
  const char* message = "";  // the distance as message 4 prints it
};

TEST(IntersectLineCircle, CandidatesLieOnTheLineAndTheCircleInOrderAlongTheLine) {
  const Sn2Case cases[] = {
      {"secant along X", 0.0, 0.0, 0.0, 5.0, 3.0, 10.0, true},
      {"secant oblique", 12.5, -40.0, 1.234, 30.0, 20.0, -10.0, true},
      {"negative radius counts by its size", 0.0, 0.0, 2.5, -8.0, 1.0, -3.0, true},
      {"tangent: one point twice", 0.0, 0.0, 0.0, 5.0, 5.0, 10.0, true},
      {"1 mm too far", 0.0, 0.0, 0.0, 5.0, 5.001, 10.0, false, "     5.00"},
      {"centre left of the line, too far", 0.0, 0.0, 0.0, 5.0, -7.0, 10.0, false, "     7.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    intersectLineCircle(tr.run, c.y0, c.x0, std::sin(c.t), std::cos(c.t), c.r, c.yc, c.xc);
    if (!c.solvable) {
      EXPECT_EQ(s.status, kNoSolution);
      // The message shows the distance of the centre from the line.
      EXPECT_NE(tr.listingUtf8().find(std::string(" AVSTAND RETTLINJE-SIRKELSENTRUM FOR STOR ELLER FOR LITEN") + c.message),
                std::string::npos)
          << tr.listingUtf8();
      continue;
    }
    EXPECT_EQ(s.status, 0);
    double along[2];
    int n = 0;
    for (int row : {kCandidateRowB, kCandidateRowA}) {
      const double y = candidateY(s, row), x = candidateX(s, row);
      EXPECT_NEAR(testing::rightDistanceOf(y, x, {c.y0, c.x0, c.t}), 0.0, 1e-9);
      EXPECT_NEAR(dist(y, x, c.yc, c.xc), std::fabs(c.r), 1e-9);
      along[n++] = (y - c.y0) * std::sin(c.t) + (x - c.x0) * std::cos(c.t);
    }
    EXPECT_LE(along[0], along[1] + 1e-12) << "row 97 holds the point nearer the line's start";
  }
}

// ---------------------------------------------------------------------------
// intersectCircles: circle with circle.

struct Sn3Case {
  const char* name;
  double r1, y1, x1, r2, y2, x2;
  bool solvable;
  bool onePoint;
  const char* message = "";  // the distance of the centres as message 5 prints it
};

TEST(IntersectCircles, CandidatesLieOnBothCirclesRowNinetySixToTheRight) {
  const Sn3Case cases[] = {
      {"crossing circles", 6.0, 0.0, 0.0, 8.0, 0.0, 10.0, true, false},
      {"crossing, oblique", 50.0, 100.0, -20.0, 35.0, 130.0, 10.0, true, false},
      {"signs of the radii do not matter", -6.0, 0.0, 0.0, -8.0, 0.0, 10.0, true, false},
      {"touching from outside: d = r1 + r2", 4.0, 0.0, 0.0, 6.0, 0.0, 10.0, true, true},
      {"first radius inside, touching: d = r2 - r1 fails", 4.0, 0.0, 0.0, 14.0, 0.0, 10.0, false, false, "     10.00"},
      {"too far apart", 4.0, 0.0, 0.0, 5.9, 0.0, 10.0, false, false, "     10.00"},
      {"second inside the first", 20.0, 0.0, 0.0, 5.0, 0.0, 10.0, false, false, "     10.00"},
      {"same centre", 5.0, 3.0, 3.0, 5.0, 3.0, 3.0, false, false, "      0.00"},
      // Tangent in exact arithmetic; r1^2 - a^2 rounds below zero.
      {"tangency with rounding below zero", 0.1, 0.0, 0.0, 0.2, 0.0, 0.3, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    intersectCircles(tr.run, c.r1, c.y1, c.x1, c.r2, c.y2, c.x2);
    if (!c.solvable) {
      EXPECT_EQ(s.status, kNoSolution);
      EXPECT_NE(tr.listingUtf8().find(std::string(" AVSTAND MELLOM SIRKELSENTRA ER FOR STOR ELLER FOR LITEN") + c.message),
                std::string::npos)
          << tr.listingUtf8();
      continue;
    }
    ASSERT_EQ(s.status, 0);
    const double dir = std::atan2(c.y2 - c.y1, c.x2 - c.x1);
    for (int row : {kCandidateRowA, kCandidateRowB}) {
      const double y = candidateY(s, row), x = candidateX(s, row);
      ASSERT_TRUE(std::isfinite(y) && std::isfinite(x));
      EXPECT_NEAR(dist(y, x, c.y1, c.x1), std::fabs(c.r1), 1e-7);
      EXPECT_NEAR(dist(y, x, c.y2, c.x2), std::fabs(c.r2), 1e-7);
    }
    const double side96 = testing::rightDistanceOf(candidateY(s, 96), candidateX(s, 96), {c.y1, c.x1, dir});
    const double side97 = testing::rightDistanceOf(candidateY(s, 97), candidateX(s, 97), {c.y1, c.x1, dir});
    if (c.onePoint) {
      EXPECT_NEAR(side96, 0.0, 1e-7);
      EXPECT_NEAR(side97, 0.0, 1e-7);
    } else {
      EXPECT_GT(side96, 0.0);
      EXPECT_LT(side97, 0.0);
    }
  }
}

TEST(IntersectCircles, TinyFirstRadiusIsTakenAsEightTenthsOfAMillimetre) {
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  intersectCircles(tr.run, 0.00005, 0.0, 0.0, 10.0, 0.0, 10.0);
  ASSERT_EQ(s.status, 0);
  EXPECT_NEAR(dist(candidateY(s, 96), candidateX(s, 96), 0.0, 0.0), 0.0008, 1e-9);
  EXPECT_NEAR(dist(candidateY(s, 96), candidateX(s, 96), 0.0, 10.0), 10.0, 1e-9);
}

// ---------------------------------------------------------------------------
// The joining point of a fixed element.

TEST(JoiningPoint, OffsetSlopeAndChainOffsetsMoveTheChainEnd) {
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  const double t = 0.7;
  putFixedLine(s, 3, 10.0, 20.0, t, 100.0);
  s.R(3, 8) = 2.0;   // S-BEG.
  s.R(3, 12) = 6.0;  // S-SLUTT
  chainAlong(s, kChainFirstRow) = 30.0;
  chainAcross(s, kChainFirstRow) = -4.0;
  chainTurn(s, kChainFirstRow) = 0.25;
  const JoiningPoint j = joiningPoint(s, 3, kFirstSide);
  const double psi = std::atan2(4.0, 100.0);
  // The offset point 2 m to the right of the start.
  EXPECT_NEAR(testing::rightDistanceOf(j.py, j.px, {10.0, 20.0, t}), 2.0, 1e-12);
  EXPECT_NEAR(j.psi, psi, 1e-15);
  // The chain end: 30 along and 4 to the left of the offset line.
  const Pose along = testing::alongLine({j.py, j.px, t + psi}, 30.0);
  EXPECT_NEAR(testing::rightDistanceOf(j.qy, j.qx, along), -4.0, 1e-12);
  EXPECT_NEAR((j.qy - along.y) * std::sin(along.dir) + (j.qx - along.x) * std::cos(along.dir), 0.0, 1e-12);
  EXPECT_NEAR(j.u, t + psi + 0.25, 1e-15);
}

TEST(JoiningPoint, NoSlopeWithoutARealLength) {
  // Column 22 at 0, or at the placeholder of a circle known by its centre:
  // a slope from it would be a quarter turn.
  for (double len : {0.0, kCentreOnlyLength}) {
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    putFixedLine(s, 2, 0.0, 0.0, 0.3, 50.0);
    s.R(2, 8) = 1.0;
    s.R(2, 12) = 3.0;
    s.R(2, 22) = len;
    EXPECT_EQ(joiningPoint(s, 2, kSecondSide).psi, 0.0) << len;
  }
}

// ---------------------------------------------------------------------------
// connectLineLine: a circle between two straight lines.

struct GrgrCase {
  const char* name;
  double t1, t2, r;
};

TEST(ConnectLineLine, CircleTangentToBothLines) {
  const GrgrCase cases[] = {
      {"right angle, right turn", 0.0, kPi / 2, 100.0},
      {"left turn", 0.4, -0.5, -300.0},
      {"gentle right turn", 1.0, 1.3, 500.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 3;
    // Line 1 ends at the intersection point (1000, 2000) exactly; line 3 starts there.
    const Pose v{1000.0, 2000.0, c.t1};
    putFixedLine(s, 1, v.y - 800.0 * std::sin(c.t1), v.x - 800.0 * std::cos(c.t1), c.t1, 800.0);
    putFixedLine(s, 3, v.y, v.x, c.t2, 900.0);
    putOpen(s, 2, c.r);
    connectLineLine(tr.run, 1, 3, 2);
    ASSERT_EQ(s.status, 0);
    const double l1 = lengthOnFirst(s), l2 = lengthOnSecond(s);
    // The tangent length of the arc: r tan(turn / 2).
    const double tangent = std::fabs(c.r * std::tan((c.t2 - c.t1) / 2.0));
    EXPECT_NEAR(l1, 800.0 - tangent, 1e-6);
    EXPECT_NEAR(l2, 900.0 - tangent, 1e-6);
    double ay, ax, by, bx;
    centreAt(poseFromStart(s, 1, l1), c.r, ay, ax);
    centreAt(poseFromEnd(s, 3, l2), c.r, by, bx);
    EXPECT_NEAR(dist(ay, ax, by, bx), 0.0, 1e-6) << "both tangent points give the same centre";
  }
}

TEST(ConnectLineLine, RefusesAStraightLineBetweenLinesAndParallelLines) {
  {
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 3;
    putFixedLine(s, 1, 0.0, 0.0, 0.0, 100.0);
    putFixedLine(s, 3, 50.0, 200.0, 1.0, 100.0);
    putOpen(s, 2, 0.0);
    connectLineLine(tr.run, 1, 3, 2);
    EXPECT_EQ(s.status, kNoSolution);
  }
  // Parallel and antiparallel centre lines: no circle, not a wrong one.
  for (double t2 : {0.0, kPi}) {
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 3;
    putFixedLine(s, 1, 0.0, 0.0, 0.0, 100.0);
    putFixedLine(s, 3, 200.0, 300.0, t2, 100.0);
    putOpen(s, 2, 100.0);
    connectLineLine(tr.run, 1, 3, 2);
    EXPECT_EQ(s.status, kNoSolution) << t2;
  }
}

// ---------------------------------------------------------------------------
// connectLineCircle: a straight line and a circle, joined by a circle or a line.

// Line 1 along X from the origin, circle 3 of radius 400 (right turn) ahead
// and to the right; K of radius 150 between them.
void lineThenCircle(Storage& s, double rk) {
  s.n = 3;
  putFixedLine(s, 1, 0.0, 0.0, 0.0, 600.0);
  putFixedCircle(s, 3, 100.0, 900.0, 0.9, 400.0, 300.0);
  putOpen(s, 2, rk);
}

// K's centre as each side places it, from the lengths the solver left.
void centresFromLengths(const Storage& s, int lineEl, int circEl, bool lineFirst, double rk, double c[4]) {
  const double l1 = lengthOnFirst(s), l2 = lengthOnSecond(s);
  const Pose onLine = lineFirst ? poseFromStart(s, lineEl, l1) : poseFromEnd(s, lineEl, l2);
  const Pose onCircle = lineFirst ? poseFromEnd(s, circEl, l2) : poseFromStart(s, circEl, l1);
  centreAt(onLine, rk, c[0], c[1]);
  centreAt(onCircle, rk, c[2], c[3]);
}

TEST(ConnectLineCircle, TheGivenPointChoosesAndTheOtherSolutionIsTheRejectedOne) {
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  const double rk = 150.0;
  lineThenCircle(s, rk);
  double c[2][4];
  for (int pass = 0; pass < 2; ++pass) {
    givenPointY(s) = 0.0;
    givenPointX(s) = 0.0;
    s.status = pass == 0 ? 0 : kOtherSolution;
    connectLineCircle(tr.run, 1, 3, 2);
    ASSERT_NE(s.status, kNoSolution);
    centresFromLengths(s, 1, 3, true, rk, c[pass]);
    EXPECT_NEAR(dist(c[pass][0], c[pass][1], c[pass][2], c[pass][3]), 0.0, 1e-6) << "pass " << pass;
  }
  EXPECT_GT(dist(c[0][0], c[0][1], c[1][0], c[1][1]), 1.0) << "5555 gives the other centre";

  // A given point on the circle of the second solution chooses it at once.
  const double gy = c[1][0] + rk * std::cos(0.3), gx = c[1][1] + rk * std::sin(0.3);
  givenPointY(s) = gy;
  givenPointX(s) = gx;
  s.status = 0;
  connectLineCircle(tr.run, 1, 3, 2);
  double chosen[4];
  centresFromLengths(s, 1, 3, true, rk, chosen);
  EXPECT_NEAR(dist(chosen[0], chosen[1], c[1][0], c[1][1]), 0.0, 1e-6);
  EXPECT_NEAR(dist(gy, gx, chosen[0], chosen[1]), rk, 1e-6);
}

TEST(ConnectLineCircle, CircleBeforeLineGivesTheSameJoint) {
  // The same geometry run the other way round: circle first, line second.
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  const double rk = -120.0;
  s.n = 3;
  putFixedCircle(s, 1, 0.0, 0.0, 0.2, -500.0, 200.0);
  putFixedLine(s, 3, -400.0, 700.0, -0.6, 500.0);
  putOpen(s, 2, rk);
  connectLineCircle(tr.run, 1, 3, 2);
  ASSERT_EQ(s.status, 0);
  double c[4];
  centresFromLengths(s, 3, 1, false, rk, c);
  EXPECT_NEAR(dist(c[0], c[1], c[2], c[3]), 0.0, 1e-6);
}

TEST(ConnectLineCircle, StraightLineKTangentToTheCircle) {
  // Line 1, a chain turning by 0.5 (a circle of known length, left in the
  // chain offsets), then K a line, then circle 5.
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  s.n = 5;
  putFixedLine(s, 1, 0.0, 0.0, 0.0, 400.0);
  putFixedCircle(s, 5, 500.0, 900.0, 1.2, 300.0, 400.0);
  putOpen(s, 3, 0.0);
  const double rc = 200.0, turn = 0.5;
  const Pose chainEnd = testing::alongArc({0.0, 0.0, 0.0}, rc, rc * turn);
  chainAlong(s, kChainFirstRow) = chainEnd.x;
  chainAcross(s, kChainFirstRow) = chainEnd.y;
  chainTurn(s, kChainFirstRow) = chainEnd.dir;
  connectLineCircle(tr.run, 1, 5, 3);
  ASSERT_EQ(s.status, 0);
  // Joint on line 1, the chain, then K's line must touch circle 5 at the
  // joint the arc length back from its end gives.
  const Pose j1 = poseFromStart(s, 1, lengthOnFirst(s));
  const Pose kStart = testing::alongArc(j1, rc, rc * turn);
  const Pose j5 = poseFromEnd(s, 5, lengthOnSecond(s));
  EXPECT_NEAR(testing::rightDistanceOf(j5.y, j5.x, kStart), 0.0, 1e-6);
  EXPECT_NEAR(angleDiff(j5.dir - kStart.dir), 0.0, 1e-9);
}

TEST(ConnectLineCircle, StraightLineKWithoutAChainTurnHasNoSolution) {
  // K would run on line 1 itself: a division by the sine of a zero turn.
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  s.n = 3;
  putFixedLine(s, 1, 0.0, 0.0, 0.0, 400.0);
  putFixedCircle(s, 3, 500.0, 900.0, 1.2, 300.0, 400.0);
  putOpen(s, 2, 0.0);
  connectLineCircle(tr.run, 1, 3, 2);
  EXPECT_EQ(s.status, kNoSolution);
  EXPECT_NE(tr.listingUtf8().find(" EL    2. MELLOM RETTLINJER MÅ IKKE RETTLINJE VÆRE MELLOMELEMENT"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The choice between the two centres of K, on tables whose candidates are
// exact: connectLineCircle's centres at (Y 3, X 6) and (Y 3, X 14), connectCircleCircle's at (Y 3, X 4)
// and (Y -3, X 4); K of radius 3.

struct ChoiceCase {
  const char* name;
  double gy, gx;  // K's given point
  int status;     // status word on entry
  double cy, cx;  // the centre taken
};

TEST(Choice, LineAndCircleTheGivenPointNearerToTheCircleOfKTiesToRowNinetySix) {
  const ChoiceCase cases[] = {
      {"on the circle about the first", 6.0, 6.0, 0, 3.0, 6.0},
      {"on the circle about the second", 0.0, 14.0, 0, 3.0, 14.0},
      {"other solution asked for", 6.0, 6.0, kOtherSolution, 3.0, 14.0},
      {"equally far: row 96", 3.0, 10.0, 0, 3.0, 14.0},
      {"equally far, other solution: still row 96", 3.0, 10.0, kOtherSolution, 3.0, 14.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 3;
    putFixedLine(s, 1, 0.0, 0.0, 0.0, 100.0);
    // Circle 3 of radius 8 about (6, 10), ending at (-2, 10) in direction 0.
    putOpen(s, 3, 8.0);
    s.R(3, 9) = -2.0;
    s.R(3, 10) = 10.0;
    s.R(3, 15) = 6.0;
    s.R(3, 16) = 10.0;
    s.R(3, 22) = 10.0;
    putOpen(s, 2, 3.0);
    givenPointY(s) = c.gy;
    givenPointX(s) = c.gx;
    s.status = c.status;
    connectLineCircle(tr.run, 1, 3, 2);
    EXPECT_EQ(candidateY(s, kCandidateRowB), c.cy);
    EXPECT_EQ(candidateX(s, kCandidateRowB), c.cx);
    // The length on the line leads to that centre.
    EXPECT_NEAR(lengthOnFirst(s), c.cx, 1e-12);
  }
}

TEST(Choice, TwoCirclesTheGivenPointNearerToTheCircleOfKTiesToRowNinetySeven) {
  const ChoiceCase cases[] = {
      {"on the circle about the first", 6.0, 4.0, 0, 3.0, 4.0},
      {"on the circle about the second", -6.0, 4.0, 0, -3.0, 4.0},
      {"other solution asked for", 6.0, 4.0, kOtherSolution, -3.0, 4.0},
      {"equally far: row 97", 0.0, 4.0, 0, -3.0, 4.0},
      {"equally far, other solution: still row 97", 0.0, 4.0, kOtherSolution, -3.0, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 3;
    // Circles of radius -2 about (0, 0) and (0, 8), starting and ending in
    // direction 0 at (2, 0) and (2, 8).
    putOpen(s, 1, -2.0);
    s.R(1, 5) = 2.0;
    s.R(1, 6) = 0.0;
    s.R(1, 22) = 3.0;
    putOpen(s, 3, -2.0);
    s.R(3, 9) = 2.0;
    s.R(3, 10) = 8.0;
    s.R(3, 16) = 8.0;
    s.R(3, 22) = 3.0;
    putOpen(s, 2, 3.0);
    givenPointY(s) = c.gy;
    givenPointX(s) = c.gx;
    s.status = c.status;
    connectCircleCircle(tr.run, 1, 3, 2);
    double ky, kx;
    centreAt(poseFromStart(s, 1, lengthOnFirst(s)), 3.0, ky, kx);
    EXPECT_NEAR(ky, c.cy, 1e-9);
    EXPECT_NEAR(kx, c.cx, 1e-9);
  }
}

// ---------------------------------------------------------------------------
// connectCircleCircle: two circles, joined by a circle or a common tangent.

TEST(ConnectCircleCircle, CircleKTangentToBothAndFiftyFiveFiftyFiveSwaps) {
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  s.n = 3;
  putFixedCircle(s, 1, 0.0, 0.0, 0.0, 300.0, 200.0);
  putFixedCircle(s, 3, 700.0, 600.0, 2.0, 250.0, 300.0);
  const double rk = -200.0;
  putOpen(s, 2, rk);
  double c[2][4];
  for (int pass = 0; pass < 2; ++pass) {
    s.status = pass == 0 ? 0 : kOtherSolution;
    connectCircleCircle(tr.run, 1, 3, 2);
    ASSERT_NE(s.status, kNoSolution);
    centreAt(poseFromStart(s, 1, lengthOnFirst(s)), rk, c[pass][0], c[pass][1]);
    centreAt(poseFromEnd(s, 3, lengthOnSecond(s)), rk, c[pass][2], c[pass][3]);
    EXPECT_NEAR(dist(c[pass][0], c[pass][1], c[pass][2], c[pass][3]), 0.0, 1e-6) << "pass " << pass;
  }
  EXPECT_GT(dist(c[0][0], c[0][1], c[1][0], c[1][1]), 1.0);
}

TEST(ConnectCircleCircle, CommonTangentTouchesBothCircles) {
  struct Case {
    const char* name;
    double r1, r3;
  };
  const Case cases[] = {{"same turn", 300.0, 250.0}, {"reverse turn", 300.0, -250.0}, {"left then right", -200.0, 400.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 3;
    putFixedCircle(s, 1, 0.0, 0.0, 0.0, c.r1, 100.0);
    // Circle 3 well ahead, its start direction roughly along the way.
    putFixedCircle(s, 3, 300.0, 1500.0, 0.3, c.r3, 200.0);
    putOpen(s, 2, 0.0);
    connectCircleCircle(tr.run, 1, 3, 2);
    ASSERT_EQ(s.status, 0);
    const Pose a = poseFromStart(s, 1, lengthOnFirst(s));
    const Pose b = poseFromEnd(s, 3, lengthOnSecond(s));
    EXPECT_NEAR(angleDiff(b.dir - a.dir), 0.0, 1e-9) << "one direction along K";
    EXPECT_NEAR(testing::rightDistanceOf(b.y, b.x, a), 0.0, 1e-6) << "both joints on K's line";
    EXPECT_GT((b.y - a.y) * std::sin(a.dir) + (b.x - a.x) * std::cos(a.dir), 0.0) << "K runs forward";
  }
}

}  // namespace
}  // namespace liro::alignment::solvers
