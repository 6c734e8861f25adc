// The gap method and its helpers at call level, on rows filled in the test.
#include "alignment/solvers/gap_method.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "alignment/solvers/common.hpp"
#include "alignment/solvers/line_circle.hpp"
#include "alignment/solvers/solver_rows.hpp"
#include "support/run_deck.hpp"

namespace liro::alignment::solvers {
namespace {

using testing::putFixedCircle;
using testing::putFixedLine;
using testing::putOpen;

// ---------------------------------------------------------------------------

TEST(NormalisedAngle, BringsAnyAngleIntoMinusAQuarterToThreeQuartersOfATurn) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {
      {7.0, 0.716814692},   {-2.0, 4.283185308}, {4.8, -1.483185308}, {0.0, 0.0},
      {4.712388981, 4.712388981}, {-1.570796327, -1.570796327}, {kTwoPi, kTwoPi - kTwoPi},
      // Several full turns, either sign.
      {20.0, 20.0 - 3 * kTwoPi}, {-20.0, -20.0 + 3 * kTwoPi}, {100.0, 100.0 - 16 * kTwoPi},
      {-1000.0, -1000.0 + 159 * kTwoPi},
  };
  for (const auto& c : cases) EXPECT_NEAR(normalisedAngle(c.in), c.out, 1e-9) << c.in;
  for (double a = -60.0; a <= 60.0; a += 0.37) {
    const double v = normalisedAngle(a);
    EXPECT_GE(v, -1.570796327) << a;
    EXPECT_LE(v, 4.712388981) << a;
    const double turns = (a - v) / kTwoPi;
    EXPECT_NEAR(turns, std::round(turns), 1e-9) << a;
  }
  EXPECT_EQ(normalisedAngle(std::nan("")), 0.0);
}

// ---------------------------------------------------------------------------

// A line between two clothoids of parameters 200 and 120 (rows 2 to 4), and a
// circle as row 6.
void overlapRows(Storage& s) {
  s.n = 6;
  for (int e = 1; e <= 6; ++e) putOpen(s, e, 0.0);
  s.R(2, 2) = kInfiniteRadius;
  s.R(2, 3) = 400.0;
  s.R(2, 4) = 200.0;
  s.R(4, 2) = 300.0;
  s.R(4, 3) = kInfiniteRadius;
  s.R(4, 4) = 120.0;
  s.R(6, 2) = s.R(6, 3) = 500.0;
}

TEST(ReportOverlap, ToleranceIsAFortiethOfTheNeighbouringClothoidParameters) {
  struct Case {
    int e;
    double w;
    Overlap result;
  };
  const Case cases[] = {
      {3, 8.0, Overlap::Tolerated},  {3, -8.0, Overlap::Tolerated}, {3, 8.01, Overlap::Refused}, {3, 0.0, Overlap::Tolerated},
      {6, 0.001, Overlap::Refused}, {6, 0.0, Overlap::Tolerated},  // a circle has no tolerance
      {5, 3.0, Overlap::Tolerated},  {5, 3.01, Overlap::Refused},  // after the clothoid of 120 only
      {1, 5.0, Overlap::Tolerated},  {1, 5.01, Overlap::Refused},  // element 1: the one after it only
  };
  for (const auto& c : cases) {
    testing::TestRun tr;
    overlapRows(tr.run.alignment);
    EXPECT_EQ(reportOverlap(tr.run, c.e, c.w), c.result) << c.e << " " << c.w;
  }
}

// ---------------------------------------------------------------------------

TEST(AcceptConnectionLengths, AcceptanceOfTheConnectionLengths) {
  struct Case {
    const char* name;
    double r;     // radius of element 3 (0 line; kInfiniteRadius: a clothoid)
    int m;        // method code of element 3
    double r21;   // its computed length
    double w;     // the length on it
    bool accepted;
  };
  const Case cases[] = {
      {"inside the element", 0.0, 1, 0.0, 50.0, true},
      {"zero", 0.0, 1, 0.0, 0.0, true},
      {"lengthens a single fixed line", 0.0, 1, 0.0, 150.0, true},
      {"beyond the end of a group element", 0.0, 11, 0.0, 150.0, false},
      {"clothoid: zero accepted", kInfiniteRadius, 1, 0.0, 0.0, true},
      {"clothoid: its whole length refused", kInfiniteRadius, 1, 0.0, 100.0, false},
      {"clothoid: backwards refused", kInfiniteRadius, 1, 0.0, -1.0, false},
      {"backwards over an element not yet computed", 0.0, 1, 0.0, -20.0, true},
      {"backwards over a computed line, no tolerance", 0.0, 1, 80.0, -20.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 5;
    for (int e = 1; e <= 5; ++e) putFixedLine(s, e, 0.0, 100.0 * (e - 1), 0.0, 100.0);
    if (c.r != 0.0) {
      s.R(3, 2) = c.r;
      s.R(3, 3) = 300.0;
      s.R(3, 4) = 150.0;
    }
    s.M(3) = c.m;
    s.R(3, 21) = c.r21;
    // Element 3 as the first side, and as the second side.
    for (int side = 0; side < 2; ++side) {
      s.status = 0;
      lengthOnFirst(s) = side == 0 ? c.w : 10.0;
      lengthOnSecond(s) = side == 1 ? c.w : 10.0;
      if (side == 0) acceptConnectionLengths(tr.run, 3, 5);
      else acceptConnectionLengths(tr.run, 1, 3);
      EXPECT_EQ(s.status == 0, c.accepted) << "side " << side;
    }
    // Running back over a middle element is accepted, never silently.
    if (c.w < 0.0 && c.r == 0.0) { EXPECT_NE(tr.listingUtf8().find(" ELEMENT    3. OVERLAPPING"), std::string::npos); }
  }
}

TEST(AcceptConnectionLengths, ExcludesTheGroupElementPassedOver) {
  struct Case {
    const char* name;
    int e1, e2;       // e2 = 0: e1 alone, on `side` of its gap
    GapSide side;
    int excluded[3];  // rows that get method code 100 (0: none)
  };
  // Rows 1..6 all in fixed groups (method code 11).
  const Case cases[] = {
      {"the element after E1 and the one before E2", 3, 6, GapSide::Before, {4, 5, 0}},
      // The elements before E1 and after E2 are the engineer's and stay.
      {"first side is element 2: element 1 stays", 2, 4, GapSide::Before, {3, 0, 0}},
      {"second side is N - 1: element N stays", 1, 5, GapSide::Before, {4, 2, 0}},
      {"one element before its gap", 3, 0, GapSide::Before, {4, 0, 0}},
      {"one element after its gap", 3, 0, GapSide::After, {2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 6;
    for (int e = 1; e <= 6; ++e) {
      putFixedLine(s, e, 0.0, 100.0 * (e - 1), 0.0, 100.0);
      s.M(e) = 11;
    }
    lengthOnFirst(s) = 10.0;
    lengthOnSecond(s) = c.e2 == 0 ? -1e9 : 10.0;  // never read as a length
    if (c.e2 == 0) {
      acceptLengthOnOne(tr.run, c.e1, c.side);
    } else {
      acceptConnectionLengths(tr.run, c.e1, c.e2);
    }
    ASSERT_EQ(s.status, 0);
    for (int e = 1; e <= 6; ++e) {
      const bool want = e == c.excluded[0] || e == c.excluded[1] || e == c.excluded[2];
      EXPECT_EQ(s.M(e) == 100, want) << "row " << e;
      if (want && e != 1) { EXPECT_EQ(s.R(e, 21), s.R(e, 22)) << "row " << e; }
    }
  }
}

// ---------------------------------------------------------------------------

TEST(ConnectionElementBeside, KindsOfTheCandidateConnectionElements) {
  struct Case {
    const char* name;
    int m[6];       // method codes of rows 1..6
    int i, d;       // argument
    int iOut, c1, c2;
  };
  // Rows: 1 line, 2 circle, 3 line, 4 circle, 5 clothoid, 6 line.
  const Case cases[] = {
      {"single fixed element before the gap", {1, 0, 0, 0, 1, 0}, 1, 1, 1, 1, 0},
      {"single fixed element after the gap", {1, 0, 0, 0, 1, 0}, 5, -1, 5, 3, 0},
      {"group before the gap: its last two", {11, 11, 11, 0, 1, 0}, 1, 1, 2, 2, 1},
      {"group after the gap: its first two", {1, 0, 11, 11, 11, 0}, 3, -1, 3, 1, 2},
      {"last of a group: the element itself as second", {0, 11, 0, 0, 1, 0}, 2, -1, 1, 0, 2},
      {"codes beyond N read as 0", {1, 0, 0, 0, 11, 11}, 5, -1, 4, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 5;
    putFixedLine(s, 1, 0.0, 0.0, 0.0, 100.0);
    putFixedCircle(s, 2, 0.0, 100.0, 0.0, 300.0, 50.0);
    putFixedLine(s, 3, 0.0, 200.0, 0.0, 100.0);
    putFixedCircle(s, 4, 0.0, 300.0, 0.0, 300.0, 50.0);
    putFixedLine(s, 5, 0.0, 400.0, 0.0, 100.0);
    s.R(5, 2) = kInfiniteRadius;
    s.R(5, 3) = 400.0;
    putFixedLine(s, 6, 0.0, 500.0, 0.0, 100.0);  // beyond N
    for (int e = 1; e <= 6; ++e) s.M(e) = c.m[e - 1];
    int i = c.i, c1 = -1, c2 = -1;
    connectionElementBeside(tr.run, i, c.d, c1, c2);
    EXPECT_EQ(i, c.iOut);
    EXPECT_EQ(c1, c.c1);
    EXPECT_EQ(c2, c.c2);
  }
}

TEST(ConnectionElementBeside, CircleKnownByItsCentreGetsAPointOnTheSideOfTheGap) {
  for (int d : {1, -1}) {
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 3;
    putOpen(s, 2, 250.0);
    s.R(2, 15) = 40.0;
    s.R(2, 16) = 70.0;
    s.M(2) = 1;
    int i = 2, c1 = 0, c2 = 0;
    connectionElementBeside(tr.run, i, d, c1, c2);
    EXPECT_EQ(c1, 2);
    const int k = d == 1 ? 5 : 9;
    EXPECT_EQ(s.R(2, k), 40.0 - 250.0);
    EXPECT_EQ(s.R(2, k + 1), 70.0);
    EXPECT_EQ(s.R(2, 22), kCentreOnlyLength);
  }
  // A local point with Y = -X is a point: the circle keeps it.
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  s.n = 3;
  putOpen(s, 2, 250.0);
  s.R(2, 5) = -12.0;
  s.R(2, 6) = 12.0;
  s.M(2) = 1;
  int i = 2, c1 = 0, c2 = 0;
  connectionElementBeside(tr.run, i, 1, c1, c2);
  EXPECT_EQ(s.R(2, 5), -12.0);
  EXPECT_EQ(s.R(2, 22), 0.0);
}

TEST(ConnectionElementBeside, SavesTheLengthsThatLagWritesBack) {
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  s.n = 3;
  putFixedLine(s, 1, 0.0, 0.0, 0.0, 100.0);
  putFixedLine(s, 3, 0.0, 300.0, 0.0, 100.0);
  s.R(1, 7) = 11.0;
  s.R(1, 11) = 12.0;
  s.R(3, 7) = 31.0;
  s.R(3, 11) = 32.0;
  int f = 1, g = 3, a = 0, b = 0;
  connectionElementBeside(tr.run, f, 1, a, b);
  connectionElementBeside(tr.run, g, -1, a, b);
  EXPECT_EQ(s.savedBefore, 1);
  EXPECT_EQ(s.savedAfter, 3);
  EXPECT_EQ(savedBeforeLBeg(s), 11.0);
  EXPECT_EQ(savedBeforeLEnd(s), 12.0);
  EXPECT_EQ(savedAfterLBeg(s), 31.0);
  EXPECT_EQ(savedAfterLEnd(s), 32.0);
  EXPECT_EQ(s.R(1, 7), 11.0);
  EXPECT_EQ(s.R(3, 7), 0.0) << "the side after the gap is measured from its end";
}

// ---------------------------------------------------------------------------

TEST(StoreFixedElement, HandsTheFixedPointToTheNeighbour) {
  // Row 1 as pointAtLength leaves it: fixed point (23, 24), offset point (19, 20),
  // direction there (22); 40 m from the start, 60 m to the end.
  struct Case {
    const char* name;
    double sBeg, sEnd, lBeg, lEnd;
    double phi, offset;
  };
  const Case cases[] = {
      {"no offsets", 0.0, 0.0, 40.0, 60.0, 0.0, 0.0},
      {"offsets 1 to 3", 1.0, 3.0, 40.0, 60.0, std::atan2(2.0, 100.0), 1.8},
      // A total length of 0: the offset keeps S-BEG., the offset angle is 0.
      {"total length 0", 1.0, 3.0, 0.0, 0.0, 0.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 2;
    putFixedLine(s, 1, 0.0, 0.0, 0.5, 100.0);
    putOpen(s, 2, 300.0);
    s.R(1, 7) = c.lBeg;
    s.R(1, 11) = c.lEnd;
    s.R(1, 8) = c.sBeg;
    s.R(1, 12) = c.sEnd;
    s.R(1, 23) = 10.0;
    s.R(1, 24) = 20.0;
    s.R(1, 19) = 11.0;
    s.R(1, 20) = 19.0;
    s.R(1, 22) = 0.6;
    s.savedBefore = 0;
    storeFixedElement(tr.run, 1, 2);
    EXPECT_EQ(s.R(1, 9), 10.0);
    EXPECT_EQ(s.R(1, 10), 20.0);
    EXPECT_NEAR(s.R(1, 18), 0.6 - c.phi, 1e-15);
    EXPECT_EQ(s.R(1, 21), c.lBeg);
    EXPECT_EQ(s.R(1, 22), c.lBeg);
    EXPECT_EQ(s.R(2, 5), 11.0);
    EXPECT_EQ(s.R(2, 6), 19.0);
    EXPECT_EQ(s.R(2, 17), 0.6);
    EXPECT_NEAR(s.R(1, 12), c.offset, 1e-12);
    EXPECT_TRUE(std::isfinite(s.R(1, 12)));
    // Offsets at both ends of the element: the station of its end is reported.
    const bool reported = tr.listingUtf8().find(" EL    1. OG    2. IDENTISKE PROFILNR. = SLUTTPR.NR. -") != std::string::npos;
    EXPECT_EQ(reported, c.sBeg != 0.0) << tr.listingUtf8();
  }
}

// A clothoid shorter than 0.03 m (single precision) gets no tangent
// intersection point; from 0.03 m on it gets one.
TEST(StoreFixedElement, ShortClothoidHasNoTangentPoint) {
  const struct {
    double length;
    bool tangentPoint;
  } cases[] = {{0.0299, false}, {0.03, true}, {1.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 2;
    putFixedLine(s, 1, 1000.0, 2000.0, 0.5, 100.0);
    s.R(1, col::kDirEnd) = 0.6;
    s.R(1, col::kRBeg) = kInfiniteRadius;
    s.R(1, col::kREnd) = 300.0;
    s.R(1, col::kParam) = 150.0;
    putOpen(s, 2, 300.0);
    s.R(1, col::kLBeg) = c.length;
    s.R(1, col::kLEnd) = 0.0;
    s.R(1, col::kTangentY) = 7.0;
    s.R(1, col::kTangentX) = 7.0;
    s.savedBefore = 0;
    storeFixedElement(tr.run, 1, 2);
    ASSERT_EQ(s.R(1, col::kCompLength), c.length);
    const bool written = s.R(1, col::kTangentY) != 0.0 || s.R(1, col::kTangentX) != 0.0;
    EXPECT_EQ(written, c.tangentPoint);
  }
}

TEST(StoreFixedElement, AnEndPointWithYEqualToMinusXIsAPoint) {
  // Local coordinates (50, -50) add up to 0 but are a point: the element
  // keeps its own start.
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  s.n = 2;
  putFixedLine(s, 1, 10.0, 20.0, 0.5, 100.0);
  s.R(1, 9) = 50.0;
  s.R(1, 10) = -50.0;
  putOpen(s, 2, 300.0);
  s.R(1, 7) = 40.0;
  s.R(1, 11) = 60.0;
  s.R(1, 23) = 30.0;
  s.R(1, 24) = 40.0;
  s.R(1, 22) = 0.5;
  s.savedBefore = 0;
  storeFixedElement(tr.run, 1, 2);
  EXPECT_EQ(s.R(1, 5), 10.0);
  EXPECT_EQ(s.R(1, 6), 20.0);
  EXPECT_EQ(s.R(1, 21), 40.0);
}

// ---------------------------------------------------------------------------
// gapMethod on three rows: fixed element 1, K = 2, fixed element 3.

namespace met1 {

using testing::Pose;

struct Gap {
  const char* name;
  double r1;        // element 1: 0 a line, else a circle
  double rk;        // K: 0 a line, else a circle
  double r3;        // element 3
  double y3, x3, t3;  // start pose of element 3
};

void fill(Storage& s, const Gap& g) {
  s.n = 3;
  if (g.r1 == 0.0) putFixedLine(s, 1, 0.0, 0.0, 0.0, 600.0);
  else putFixedCircle(s, 1, 0.0, 0.0, 0.0, g.r1, 200.0);
  if (g.r3 == 0.0) putFixedLine(s, 3, g.y3, g.x3, g.t3, 600.0);
  else putFixedCircle(s, 3, g.y3, g.x3, g.t3, g.r3, 300.0);
  putOpen(s, 2, g.rk);
  s.R(2, 9) = 1.0;  // code-1 marker
}

double wrap(double a) { return angleDiff(a); }

// Every row follows from its start by its own shape and length, the joints
// meet and the direction runs on.
void expectChain(const Storage& s) {
  for (int e = 1; e <= 3; ++e) {
    SCOPED_TRACE(e);
    const Pose start{s.R(e, 5), s.R(e, 6), s.R(e, 17)};
    const double len = s.R(e, 21), r = s.R(e, 2);
    const Pose end = r == 0.0 ? testing::alongLine(start, len) : testing::alongArc(start, r, len);
    EXPECT_NEAR(end.y, s.R(e, 9), 1e-6);
    EXPECT_NEAR(end.x, s.R(e, 10), 1e-6);
    EXPECT_NEAR(wrap(end.dir - s.R(e, 18)), 0.0, 1e-9);
    EXPECT_GT(len, 0.0);
    if (e < 3) {
      EXPECT_NEAR(s.R(e, 9), s.R(e + 1, 5), 1e-6);
      EXPECT_NEAR(s.R(e, 10), s.R(e + 1, 6), 1e-6);
      EXPECT_NEAR(wrap(s.R(e, 18) - s.R(e + 1, 17)), 0.0, 1e-9);
    }
    if (r != 0.0) {
      EXPECT_NEAR(std::hypot(s.R(e, 5) - s.R(e, 15), s.R(e, 6) - s.R(e, 16)), std::fabs(r), 1e-6);
    }
  }
}

void snapshotRows(const Storage& s, double rows[4][25], int m[4]) {
  for (int e = 1; e <= 3; ++e) {
    for (int c = 1; c <= 24; ++c) rows[e][c] = s.R(e, c);
    m[e] = s.M(e);
  }
}

const Gap kGaps[] = {
    {"line, circle, line", 0.0, 300.0, 0.0, 100.0, 900.0, 0.9},
    {"line, circle, circle", 0.0, 150.0, 400.0, 100.0, 900.0, 0.9},
    {"circle, line, circle", 300.0, 0.0, -250.0, 300.0, 1500.0, 0.3},
    {"circle, circle, circle", 300.0, -200.0, 250.0, 700.0, 600.0, 2.0},
};

TEST(GapMethod, ClosesTheGapWithEveryPairOfLinesAndCircles) {
  for (const auto& g : kGaps) {
    SCOPED_TRACE(g.name);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    fill(s, g);
    gapMethod(tr.run, 1, 3, 2);
    ASSERT_EQ(s.status, 0) << tr.listingUtf8();
    expectChain(s);
    EXPECT_EQ(s.R(2, 22), s.R(2, 21));
    if (g.rk != 0.0) {
      // The tangent intersection point of K: on both end tangents.
      const Pose a{s.R(2, 5), s.R(2, 6), s.R(2, 17)}, b{s.R(2, 9), s.R(2, 10), s.R(2, 18)};
      EXPECT_NEAR(testing::rightDistanceOf(s.R(2, 13), s.R(2, 14), a), 0.0, 1e-4);
      EXPECT_NEAR(testing::rightDistanceOf(s.R(2, 13), s.R(2, 14), b), 0.0, 1e-4);
    }
  }
}

TEST(GapMethod, TracingAddsLinesAndChangesNothing) {
  for (const auto& g : kGaps) {
    SCOPED_TRACE(g.name);
    double plain[4][25], traced[4][25];
    int mPlain[4], mTraced[4];
    int status[2];
    for (int pass = 0; pass < 2; ++pass) {
      testing::TestRun tr;
      Storage& s = tr.run.alignment;
      fill(s, g);
      s.printSwitch = pass == 0 ? 0.0 : -1.0;
      gapMethod(tr.run, 1, 3, 2);
      status[pass] = s.status;
      snapshotRows(s, pass == 0 ? plain : traced, pass == 0 ? mPlain : mTraced);
      if (pass == 1) { EXPECT_NE(tr.listingUtf8().find(" *** MET1       1       3       2"), std::string::npos); }
    }
    EXPECT_EQ(status[0], status[1]);
    for (int e = 1; e <= 3; ++e) {
      EXPECT_EQ(mPlain[e], mTraced[e]);
      for (int c = 1; c <= 24; ++c) EXPECT_EQ(plain[e][c], traced[e][c]) << "R(" << e << "," << c << ")";
    }
  }
  // A refused connection is refused with the trace on as well.
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  fill(s, {"line between lines", 0.0, 0.0, 0.0, 100.0, 900.0, 0.9});
  s.printSwitch = -1.0;
  gapMethod(tr.run, 1, 3, 2);
  EXPECT_EQ(s.status, kNoSolution);
}

TEST(GapMethod, TraceShowsEveryChainingAlsoOfAnEmptyChain) {
  // Every chaining is run and traced, an empty chain too.
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  fill(s, kGaps[0]);
  s.printSwitch = -1.0;
  gapMethod(tr.run, 1, 3, 2);
  ASSERT_EQ(s.status, 0);
  std::vector<std::string> trace;
  std::istringstream lines(tr.listingUtf8());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(" ***", 0) == 0) trace.push_back(line);
  const std::vector<std::string> expected = {
      " *** MET1       1       3       2",
      " *** EFO          2         1         1",  // chain offsets, first side
      " *** EFO          2         3        -1",  // second side
      " ***GRGR       1       3       2",
      " ***FIXP       1       1",
      " *** EFO          2         1         1",  // from the joint on element 1 to K
      " ***FIXP       3       1",
      " *** EFO          2         3        -1",  // from the joint on element 3 back to K
  };
  EXPECT_EQ(trace, expected);
}

TEST(GapMethod, StraightLineBetweenTwoLinesIsNoConnection) {
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  fill(s, {"line between lines", 0.0, 0.0, 0.0, 100.0, 900.0, 0.9});
  gapMethod(tr.run, 1, 3, 2);
  EXPECT_EQ(s.status, kNoSolution);
  const std::string lst = tr.listingUtf8();
  EXPECT_NE(lst.find(" EL    2. MELLOM RETTLINJER MÅ IKKE RETTLINJE VÆRE MELLOMELEMENT"), std::string::npos) << lst;
  EXPECT_NE(lst.find(" INGEN FORBINDELSE MELLOM ELEMENTENE    1. -    3."), std::string::npos) << lst;
}

TEST(GapMethod, GivenPointChoosesAndABackwardArcRetriesFromTheTableAsItWas) {
  // Line, circle K of 150, circle of 400: the two centres of K.  A given
  // point on the circle about the first gives an arc of K running backwards;
  // the retry must end exactly where a run aimed at the second one ends.
  const Gap g = kGaps[1];
  double centres[2][2];
  {
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    fill(s, g);
    for (int pass = 0; pass < 2; ++pass) {
      s.status = pass == 0 ? 0 : kOtherSolution;
      connectLineCircle(tr.run, 1, 3, 2);
      centres[pass][0] = candidateY(s, kCandidateRowB);
      centres[pass][1] = candidateX(s, kCandidateRowB);
    }
  }
  double rows[2][4][25];
  int m[2][4];
  std::string listing[2];
  for (int pick = 0; pick < 2; ++pick) {
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    fill(s, g);
    s.R(2, 5) = centres[pick][0] + g.rk;  // a point of the circle of K about that centre
    s.R(2, 6) = centres[pick][1];
    gapMethod(tr.run, 1, 3, 2);
    ASSERT_EQ(s.status, 0);
    expectChain(s);
    snapshotRows(s, rows[pick], m[pick]);
    listing[pick] = tr.listingUtf8();
  }
  const int retried = listing[0].find("FEIL- OG KONTROLLUTSKR.") != std::string::npos ? 0 : 1;
  ASSERT_NE(listing[retried].find(" EL    1. -    3. FEIL- OG KONTROLLUTSKR. GJ. IKKE EL BARE DELVIS"),
            std::string::npos);
  EXPECT_NE(listing[retried].find(" ELEMENT    2. OVERLAPPING"), std::string::npos);
  EXPECT_EQ(listing[1 - retried].find("FEIL- OG"), std::string::npos);
  for (int e = 1; e <= 3; ++e) {
    EXPECT_EQ(m[0][e], m[1][e]);
    for (int c = 1; c <= 24; ++c) EXPECT_EQ(rows[0][e][c], rows[1][e][c]) << "R(" << e << "," << c << ")";
  }
}

TEST(GapMethod, ArcOfMoreThanAHalfTurnHasNoTangentIntersectionPoint) {
  // Two lines turning by 250 grads to the right: the arc of K is longer
  // than a half circle and its end tangents meet behind it.
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  s.n = 3;
  const double turn = 250.0 * kPi / 200.0, r = 100.0;
  putFixedLine(s, 1, 0.0, 0.0, 0.0, 600.0);
  // Line 3 leaves the circle of radius 100 about (100, 500) after the turn.
  const Pose tangentPoint = testing::alongArc({0.0, 500.0, 0.0}, r, r * turn);
  putFixedLine(s, 3, tangentPoint.y, tangentPoint.x, tangentPoint.dir, 500.0);
  const Pose back = testing::alongLine({s.R(3, 5), s.R(3, 6), s.R(3, 19)}, -50.0);
  putFixedLine(s, 3, back.y, back.x, tangentPoint.dir, 550.0);
  putOpen(s, 2, r);
  s.R(2, 13) = 777.0;  // leftovers of the input
  s.R(2, 14) = 888.0;
  gapMethod(tr.run, 1, 3, 2);
  ASSERT_EQ(s.status, 0) << tr.listingUtf8();
  expectChain(s);
  EXPECT_NEAR(s.R(2, 21), r * turn, 1e-6);
  EXPECT_NEAR(s.R(1, 21), 500.0, 1e-6);
  EXPECT_EQ(s.R(2, 13), 0.0);
  EXPECT_EQ(s.R(2, 14), 0.0);
}

TEST(GapMethod, DirectionsSeveralTurnsOffGiveTheSameAlignment) {
  // The same gaps with every given direction two full turns further on.
  for (const auto& g : kGaps) {
    SCOPED_TRACE(g.name);
    double rows[2][4][25];
    int m[2][4];
    for (int pass = 0; pass < 2; ++pass) {
      testing::TestRun tr;
      Storage& s = tr.run.alignment;
      fill(s, g);
      if (pass == 1)
        for (int e : {1, 3})
          for (int c : {19, 20}) s.R(e, c) += 2 * kTwoPi;
      gapMethod(tr.run, 1, 3, 2);
      ASSERT_EQ(s.status, 0) << tr.listingUtf8();
      snapshotRows(s, rows[pass], m[pass]);
    }
    for (int e = 1; e <= 3; ++e)
      for (int c : {5, 6, 9, 10, 21}) EXPECT_NEAR(rows[0][e][c], rows[1][e][c], 1e-5) << "R(" << e << "," << c << ")";
  }
}

TEST(GapMethod, LeftoversInTheChainStartAndExtraTurnsChangeNothing) {
  // Line 1, an arc of 120 on radius 200 (known), K a line, circle 4: the
  // chain's start cells hold what an earlier attempt left there.
  // A third run has line 1's direction two full turns further on.
  double rows[3][5][25];
  for (int pass = 0; pass < 3; ++pass) {
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 4;
    putFixedLine(s, 1, 0.0, 0.0, 0.0, 400.0);
    putOpen(s, 2, 200.0);
    s.R(2, 4) = 120.0;
    s.M(2) = 10;
    putOpen(s, 3, 0.0);
    s.R(3, 9) = 1.0;
    const Pose k = testing::alongLine(testing::alongArc({0.0, 250.0, 0.0}, 200.0, 120.0), 300.0);
    putFixedCircle(s, 4, k.y, k.x, k.dir, -400.0, 250.0);
    if (pass == 1) {
      s.R(2, 5) = 123.0;
      s.R(2, 6) = -45.0;
      s.R(2, 17) = 0.7;
    }
    if (pass == 2) {
      s.R(1, 19) += 2 * kTwoPi;
      s.R(1, 20) += 2 * kTwoPi;
    }
    gapMethod(tr.run, 1, 4, 3);
    ASSERT_EQ(s.status, 0) << tr.listingUtf8();
    for (int e = 1; e <= 4; ++e)
      for (int c = 1; c <= 24; ++c) rows[pass][e][c] = s.R(e, c);
    EXPECT_NEAR(s.R(1, 21), 250.0, 1e-5);
    EXPECT_NEAR(s.R(3, 21), 300.0, 1e-5);
  }
  for (int e = 1; e <= 4; ++e) {
    for (int c = 1; c <= 24; ++c) EXPECT_EQ(rows[0][e][c], rows[1][e][c]) << "R(" << e << "," << c << ")";
    for (int c : {5, 6, 9, 10, 21}) EXPECT_NEAR(rows[0][e][c], rows[2][e][c], 1e-5) << "turns, R(" << e << "," << c << ")";
  }
}

TEST(GapMethod, UnlikelySideOffsetNamesTheElementBeingFixed) {
  // The side after the gap has an offset of 150 m at its end: the message
  // raised while its point is fixed names element 3, whatever the status.
  testing::TestRun tr;
  Storage& s = tr.run.alignment;
  fill(s, kGaps[0]);
  s.R(3, 12) = 150.0;
  s.R(3, 8) = 150.0;
  s.cur = 0;
  gapMethod(tr.run, 1, 3, 2);
  EXPECT_NE(tr.listingUtf8().find(" ELEMENT    3. USANNSYNLIG SIDEMÅL  150.00"), std::string::npos) << tr.listingUtf8();
}


// Chains of known elements on both sides of K, designed forward from the
// start of element 1 with the independent formulas: 250 m on element 1, an
// element of 80 m, K, an element of 70 m, and element 5 joined 100 m after
// its start (on a circle: its start pose is the joint's, 100 m back).
Pose ahead(const Pose& p, double r, double len) { return r == 0.0 ? testing::alongLine(p, len) : testing::alongArc(p, r, len); }

void expectRun(const Storage& s, int n) {
  for (int e = 1; e <= n; ++e) {
    SCOPED_TRACE(e);
    const Pose end = ahead({s.R(e, 5), s.R(e, 6), s.R(e, 17)}, s.R(e, 2), s.R(e, 21));
    EXPECT_NEAR(end.y, s.R(e, 9), 1e-6);
    EXPECT_NEAR(end.x, s.R(e, 10), 1e-6);
    EXPECT_NEAR(wrap(end.dir - s.R(e, 18)), 0.0, 1e-9);
    if (e < n && s.R(e, 8) == 0.0 && s.R(e, 12) == 0.0) {
      EXPECT_NEAR(s.R(e, 9), s.R(e + 1, 5), 1e-6);
      EXPECT_NEAR(s.R(e, 10), s.R(e + 1, 6), 1e-6);
      EXPECT_NEAR(wrap(s.R(e, 18) - s.R(e + 1, 17)), 0.0, 1e-9);
    }
  }
}

TEST(GapMethod, ChainsOnBothSidesOfK) {
  struct Case {
    double r1, r2, rk, lk, r4, r5;  // radii (0 a line), K's arc or length lk
  };
  const Case cases[] = {
      {0, 200, 150, 120, 0, 400},  {300, -200, 150, 100, 0, 400}, {0, 200, 0, 200, -150, 400},
      {300, 0, 0, 100, 100, -400}, {0, 200, 300, 200, -100, 0},  {-300, 100, -150, 90, 200, 500},
      {0, 0, 200, 150, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r1 << " " << c.r2 << " " << c.rk << " " << c.r4 << " " << c.r5);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 5;
    const Pose p0{10.0, 20.0, 0.3};
    const Pose p1 = ahead(p0, c.r1, 250.0), p2 = ahead(p1, c.r2, 80.0), p3 = ahead(p2, c.rk, c.lk),
               p4 = ahead(p3, c.r4, 70.0), p5 = ahead(p4, c.r5, -100.0);
    if (c.r1 == 0) putFixedLine(s, 1, p0.y, p0.x, p0.dir, 600.0);
    else putFixedCircle(s, 1, p0.y, p0.x, p0.dir, c.r1, 400.0);
    putOpen(s, 2, c.r2);
    s.R(2, 4) = 80.0;
    s.M(2) = 10;
    putOpen(s, 3, c.rk);
    s.R(3, 9) = 1.0;
    if (c.rk != 0) {  // K's given point on the designed circle
      double cy, cx;
      testing::centreAt(p2, c.rk, cy, cx);
      s.R(3, 5) = cy - c.rk;
      s.R(3, 6) = cx;
    }
    putOpen(s, 4, c.r4);
    s.R(4, 4) = 70.0;
    s.M(4) = 10;
    if (c.r5 == 0) putFixedLine(s, 5, p5.y, p5.x, p5.dir, 600.0);
    else putFixedCircle(s, 5, p5.y, p5.x, p5.dir, c.r5, 300.0);
    gapMethod(tr.run, 1, 5, 3);
    ASSERT_EQ(s.status, 0) << tr.listingUtf8();
    expectRun(s, 5);
    EXPECT_NEAR(s.R(1, 21), 250.0, 1e-6);
    EXPECT_NEAR(s.R(3, 21), c.lk, 1e-6);
    EXPECT_NEAR(s.R(5, 21), c.r5 == 0 ? 500.0 : 200.0, 1e-6);
  }
}

TEST(GapMethod, ChainsLeaveAndReachTheOffsetLinesOfTheFixedLines) {
  // Side offsets on lines 1 and 5, constant or running linearly over their
  // 600 m: the chain leaves line 1's offset line 250 m from its start, in the
  // offset line's direction, and reaches line 5's 100 m after its start.
  struct Case {
    double rk, lk, r4;
    double s1Beg, s1End, s5Beg, s5End;
  };
  const Case cases[] = {
      {150, 120, 0, 1, 5, -1, -4}, {150, 120, 0, 3, 3, -2, -2}, {-250, 100, 150, 1, 5, -1, -4}, {200, 150, 0, 2, -2, 0, 3}};
  const auto offsetPose = [](const Pose& centre, double s, double psi) {
    return Pose{centre.y + s * std::cos(centre.dir), centre.x - s * std::sin(centre.dir), centre.dir + psi};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rk << " " << c.s1Beg << " " << c.s1End << " " << c.s5Beg << " " << c.s5End);
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 5;
    const Pose p0{10.0, 20.0, 0.3};
    const double psi1 = std::atan2(c.s1End - c.s1Beg, 600.0), psi5 = std::atan2(c.s5End - c.s5Beg, 600.0);
    const Pose c1 = testing::alongLine(p0, 250.0);
    const Pose p1 = offsetPose(c1, c.s1Beg + (c.s1End - c.s1Beg) * 250.0 / 600.0, psi1);
    const Pose p2 = ahead(p1, 200.0, 80.0), p3 = ahead(p2, c.rk, c.lk), p4 = ahead(p3, c.r4, 70.0);
    // Line 5's centre line, from the joint on its offset line.
    const double t5 = p4.dir - psi5, s5 = c.s5Beg + (c.s5End - c.s5Beg) * 100.0 / 600.0;
    const Pose c5{p4.y - s5 * std::cos(t5), p4.x + s5 * std::sin(t5), t5};
    const Pose start5 = testing::alongLine(c5, -100.0);
    putFixedLine(s, 1, p0.y, p0.x, p0.dir, 600.0);
    s.R(1, 8) = c.s1Beg;
    s.R(1, 12) = c.s1End;
    putOpen(s, 2, 200.0);
    s.R(2, 4) = 80.0;
    s.M(2) = 10;
    putOpen(s, 3, c.rk);
    s.R(3, 9) = 1.0;
    if (c.rk != 0) {
      double cy, cx;
      testing::centreAt(p2, c.rk, cy, cx);
      s.R(3, 5) = cy - c.rk;
      s.R(3, 6) = cx;
    }
    putOpen(s, 4, c.r4);
    s.R(4, 4) = 70.0;
    s.M(4) = 10;
    putFixedLine(s, 5, start5.y, start5.x, start5.dir, 600.0);
    s.R(5, 8) = c.s5Beg;
    s.R(5, 12) = c.s5End;
    gapMethod(tr.run, 1, 5, 3);
    ASSERT_EQ(s.status, 0) << tr.listingUtf8();
    EXPECT_NEAR(s.R(1, 21), 250.0, 1e-6);
    EXPECT_NEAR(s.R(1, 9), c1.y, 1e-6);
    EXPECT_NEAR(s.R(1, 10), c1.x, 1e-6);
    EXPECT_NEAR(s.R(2, 5), p1.y, 1e-6);
    EXPECT_NEAR(s.R(2, 6), p1.x, 1e-6);
    EXPECT_NEAR(wrap(s.R(2, 17) - p1.dir), 0.0, 1e-9);
    EXPECT_NEAR(s.R(3, 21), c.lk, 1e-6);
    EXPECT_NEAR(s.R(4, 9), p4.y, 1e-6);
    EXPECT_NEAR(s.R(4, 10), p4.x, 1e-6);
    EXPECT_NEAR(s.R(5, 5), c5.y, 1e-6);
    EXPECT_NEAR(s.R(5, 6), c5.x, 1e-6);
    EXPECT_NEAR(s.R(5, 21), 500.0, 1e-6);
    expectRun(s, 4);
  }
}

}  // namespace met1
}  // namespace
}  // namespace liro::alignment::solvers

namespace liro::alignment::solvers {
namespace {

TEST(GapMethod, TablesOfNonsenseEndInAnAnswerAndStayInsideTheTable) {
  // Rows of arbitrary numbers (and many zeros): every run ends with a status
  // of 0 or 1000 and writes nothing outside the table (checked builds abort).
  std::uint64_t seed = 12345;
  const auto next = [&seed]() {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>((seed >> 11) & 0xFFFFF) / static_cast<double>(0xFFFFF);
  };
  for (int round = 0; round < 400; ++round) {
    testing::TestRun tr;
    Storage& s = tr.run.alignment;
    s.n = 6;
    for (int e = 1; e <= 6; ++e) {
      for (int c = 1; c <= 24; ++c) s.R(e, c) = next() < 0.4 ? 0.0 : (next() - 0.5) * 2000.0;
      if (next() < 0.5) s.R(e, 3) = s.R(e, 2);  // lines and circles
      if (next() < 0.3) s.R(e, 2) = s.R(e, 3) = 0.0;
      const int codes[] = {0, 1, 10, 11, 12, 100};
      s.M(e) = codes[static_cast<int>(next() * 5.999)];
    }
    s.printSwitch = next() < 0.1 ? -1.0 : 0.0;
    const int f = 1 + static_cast<int>(next() * 2.0), k = f + 1 + static_cast<int>(next() * 1.5),
              g = k + 1 + static_cast<int>(next() * 1.5);
    gapMethod(tr.run, f, g, k);
    EXPECT_TRUE(s.status == 0 || s.status == kNoSolution) << "round " << round << ": " << s.status;
  }
}

}  // namespace
}  // namespace liro::alignment::solvers
