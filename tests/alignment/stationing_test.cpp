// Constraint flags, the open end and the stationing, on prepared tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alignment/stationing.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::gradsInTurn;
using liro::alignment::flagRestartElements;
using liro::alignment::computeStations;
using liro::alignment::Storage;
namespace col = liro::alignment::col;
using liro::testing::TestRun;

TEST(FlagRestartElements, FlagsElementsWithConstraintDataAtBothEndsOrAGivenCentre) {
  struct Case {
    double start, end;
    int flag;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, {1, 3, 0}, {2, 0, 1},
                        {2, 2, 0 + 0}, {1, 4, 1}, {3, 2, 1}, {5, 0, 1}, {2.5, 2.5, 1}};
  TestRun t;
  Storage& s = t.run.alignment;
  int i = 0;
  for (const Case& c : cases) {
    ++i;
    s.R(i, col::kStartCode) = c.start;
    s.R(i, col::kEndCode) = c.end;
    s.flag(i) = 7;
  }
  s.flag(i + 1) = 7;  // a row beyond N keeps what it held
  s.n = i;
  flagRestartElements(t.run);
  i = 0;
  for (const Case& c : cases) {
    ++i;
    // start code exactly 2 flags whatever the end code
    const int expected = (c.start == 2.0) ? 1 : c.flag;
    EXPECT_EQ(s.flag(i), expected) << "codes " << c.start << " " << c.end;
  }
  EXPECT_EQ(s.flag(i + 1), 7);
}

TEST(FlagRestartElements, TraceListsTheFlagsTwentyToALine) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.printSwitch = -1.0;
  s.n = 22;
  s.R(2, col::kStartCode) = 2.0;
  s.R(21, col::kStartCode) = 1.0;
  s.R(21, col::kEndCode) = 4.0;
  flagRestartElements(t.run);
  std::string expected = "\n **NSEG ";
  for (int i = 1; i <= 20; ++i) expected += (i == 2) ? "   1" : "   0";
  expected += "\n   1   0\n";
  EXPECT_EQ(t.listingUtf8(), expected);
}

TEST(Stationing, DirectionsComeIntoOneTurnOfGrads) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {{0.0, 0.0},        {-0.5 * 63.6619772, 368.16901139999997}, {400.0, 400.0},
                        {800.0, 400.0},    {-800.0, 0.0},                             {1234.5, 34.5},
                        {-1234.5, 365.5},  {399.25, 399.25},                          {12400.0, 400.0}};
  for (const Case& c : cases) EXPECT_NEAR(gradsInTurn(c.in), c.out, 1e-9) << c.in;
  EXPECT_TRUE(std::isnan(gradsInTurn(std::nan(""))));
}

// Two elements already placed by a method (method code 1, computed lengths).
void twoElements(Storage& s, double len1, double len2) {
  s.n = 2;
  for (int e = 1; e <= 2; ++e) {
    s.R(e, col::kElNr) = e;
    s.M(e) = 1;
  }
  s.R(1, col::kCompLength) = len1;
  s.R(2, col::kCompLength) = len2;
}

TEST(ComputeStations, StationsRunFromTheChainingBasisInEitherDirection) {
  struct Case {
    double prNr, retning;
    double start1, start2, end1, end2;
  };
  const Case cases[] = {
      {1000.0, -1.0, 1000.0, 900.0, 900.0, 850.0},
      {1000.0, 1.0, 1000.0, 1100.0, 1100.0, 1150.0},
      {250.0, 0.0, 250.0, 350.0, 350.0, 400.0},  // RETNING 0 counts as +1
      {0.0, 1.0, 1e-6, 100.000001, 100.000001, 150.000001},  // PR.NR. 0 stays told apart from no station
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    twoElements(s, 100.0, 50.0);
    s.prNr = c.prNr;
    s.retning = c.retning;
    computeStations(t.run, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(s.R(1, col::kStationStart), c.start1) << c.prNr << " " << c.retning;
    EXPECT_DOUBLE_EQ(s.R(2, col::kStationStart), c.start2);
    EXPECT_DOUBLE_EQ(s.R(1, col::kStationEnd), c.end1);
    EXPECT_DOUBLE_EQ(s.R(2, col::kStationEnd), c.end2);
    EXPECT_EQ(s.fullCount, 100);
  }
}

TEST(ComputeStations, ExcludedElementIsPassedOver) {
  TestRun t;
  Storage& s = t.run.alignment;
  twoElements(s, 100.0, 50.0);
  s.n = 3;
  s.R(3, col::kElNr) = 3;
  s.M(3) = 1;
  s.R(3, col::kCompLength) = 20.0;
  s.M(2) = 100;
  s.R(2, col::kDirStart) = 1.0;  // an excluded element keeps its radians
  s.prNr = 10.0;
  computeStations(t.run, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(s.R(3, col::kStationStart), 110.0);
  EXPECT_DOUBLE_EQ(s.R(1, col::kStationEnd), 110.0);
  EXPECT_DOUBLE_EQ(s.R(3, col::kStationEnd), 130.0);
  EXPECT_DOUBLE_EQ(s.R(2, col::kDirStart), 1.0);
}

TEST(ComputeStations, ChainingBasisAfterTheFirstElements) {
  // BEG.PKT. not 0: the chaining starts at element 2, or at element 3 when
  // element 1 is fixed by its own data.
  for (int m1 : {1, 11}) {
    TestRun t;
    Storage& s = t.run.alignment;
    s.n = 4;
    for (int e = 1; e <= 4; ++e) {
      s.R(e, col::kElNr) = e;
      s.M(e) = 1;
      s.R(e, col::kCompLength) = 10.0 * e;
      s.R(e, col::kStationEnd) = 0.5;  // radians left by the solution
      s.R(e, col::kTangentX) = 1.0;
    }
    s.M(1) = m1;
    s.begPkt = 3.0;
    s.prNr = 500.0;
    computeStations(t.run, 0.0, 0.0);
    const int q = (m1 > 10) ? 2 : 1;
    for (int e = 1; e <= q; ++e) {
      EXPECT_EQ(s.R(e, col::kStationStart), 0.0) << m1 << " " << e;
      EXPECT_EQ(s.R(e, col::kStationEnd), 0.0) << m1 << " " << e;
    }
    EXPECT_DOUBLE_EQ(s.R(q + 1, col::kStationStart), 500.0);
    EXPECT_DOUBLE_EQ(s.R(4, col::kStationEnd), 500.0 + (q == 1 ? 20.0 + 30.0 + 40.0 : 30.0 + 40.0));
  }
}

// Element 1, fixed by its own given points and touched by no method, is
// listed with its own length and directions.
TEST(ComputeStations, FirstElementFixedByItsPointsIsCompletedLikeTheOthers) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.n = 2;
  for (int e = 1; e <= 2; ++e) {
    s.R(e, col::kElNr) = e;
    s.M(e) = 11;
    s.R(e, col::kLengthCopy) = 100.0 * e;
    s.R(e, col::kOffDirStart) = 0.25 * e;  // chord or curve directions of the interpretation
    s.R(e, col::kOffDirEnd) = 0.25 * e + 0.1;
  }
  s.prNr = 1.0;
  computeStations(t.run, 0.0, 0.0);
  for (int e = 1; e <= 2; ++e) {
    EXPECT_DOUBLE_EQ(s.R(e, col::kCompLength), 100.0 * e) << e;
    EXPECT_NEAR(s.R(e, col::kDirStart), 0.25 * e * 63.6619772, 1e-9) << e;
    EXPECT_NEAR(s.R(e, col::kDirEnd), (0.25 * e + 0.1) * 63.6619772, 1e-9) << e;
  }
  EXPECT_DOUBLE_EQ(s.R(2, col::kStationStart), 101.0);
  EXPECT_DOUBLE_EQ(s.R(2, col::kStationEnd), 301.0);
}

// A single element fixed by its two given points has method code 1 or 2,
// not above 10: it is completed all the same, unless it is no such element
// (a given centre: no geometry yet) or a method placed it.
TEST(ComputeStations, SingleElementFixedByItsPointsIsCompleted) {
  struct Case {
    const char* name;
    int flag;
    double compLength, lengthCopy;
    bool completed;
  };
  const Case cases[] = {
      {"two given points", 1, 0.0, 80.0, true},
      {"given centre, nothing derived", 1, 0.0, 0.0, false},
      {"placed by a method", 1, 75.0, 80.0, false},
      {"one constraint point", 0, 0.0, 80.0, false},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    s.n = 1;
    s.R(1, col::kElNr) = 1;
    s.M(1) = 1;
    s.flag(1) = c.flag;
    s.R(1, col::kCompLength) = c.compLength;
    s.R(1, col::kLengthCopy) = c.lengthCopy;
    s.R(1, col::kOffDirStart) = 0.5;
    s.R(1, col::kOffDirEnd) = 0.5;
    s.R(1, col::kDirStart) = 0.25;
    s.R(1, col::kDirEnd) = 0.25;
    computeStations(t.run, 0.0, 0.0);
    EXPECT_NEAR(s.R(1, col::kDirStart), (c.completed ? 0.5 : 0.25) * 63.6619772, 1e-9) << c.name;
  }
}

TEST(ComputeStations, CoordinatesGoBackToTheGlobalSystem) {
  TestRun t;
  Storage& s = t.run.alignment;
  twoElements(s, 10.0, 10.0);
  for (int c : {col::kYStart, col::kXStart, col::kYEnd, col::kXEnd, col::kCentreY, col::kCentreX}) {
    s.R(1, c) = 1.0;
    s.R(2, c) = 1.0;
  }
  s.R(1, col::kTangentY) = 3.0;
  s.R(1, col::kTangentX) = -1.0;
  // element 2 has no tangent intersection point (0, 0): it stays 0
  computeStations(t.run, 1000.0, 2000.0);
  for (int e = 1; e <= 2; ++e) {
    EXPECT_EQ(s.R(e, col::kYStart), 1001.0);
    EXPECT_EQ(s.R(e, col::kYEnd), 1001.0);
    EXPECT_EQ(s.R(e, col::kCentreY), 1001.0);
    EXPECT_EQ(s.R(e, col::kXStart), 2001.0);
    EXPECT_EQ(s.R(e, col::kXEnd), 2001.0);
    EXPECT_EQ(s.R(e, col::kCentreX), 2001.0);
  }
  EXPECT_EQ(s.R(1, col::kTangentY), 1003.0);
  EXPECT_EQ(s.R(1, col::kTangentX), 1999.0);
  EXPECT_EQ(s.R(2, col::kTangentY), 0.0);
  EXPECT_EQ(s.R(2, col::kTangentX), 0.0);
}

// Side offsets: method code 50 and message 15 with the length of the offset
// line.  The clothoid with a constant offset has a zero slant term and no
// division by zero when the two lengths from the origin are equal.
TEST(ComputeStations, SideOffsetsReportTheOffsetLineLength) {
  struct Case {
    const char* name;
    double rb, re, a, len, sb, se;
    const char* message;
  };
  const Case cases[] = {
      {"circle", 200.0, 200.0, 0.0, 100.0, 2.0, 2.0, "    99.00"},
      {"line", 0.0, 0.0, 0.0, 40.0, 1.0, 4.0, "    40.11"},
      {"line constant", 0.0, 0.0, 0.0, 40.0, -2.0, -2.0, "    40.00"},
      {"clothoid", 15999999934464.0, 200.0, 100.0, 50.0, 1.0, 1.0, "    49.87"},
      {"clothoid, varying offset", 300.0, -300.0, 100.0, 66.667, 1.0, 2.0, "    66.67"},
      // both radii at the same length from the origin on the offset curve:
      // the slant correction would divide by 0
      {"clothoid, no length", 1.0, -0.5, 1.0, 3.0, -2.0, 0.0, "     0.00"},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    s.n = 1;
    s.R(1, col::kElNr) = 7;
    s.M(1) = 1;
    s.R(1, col::kRBeg) = c.rb;
    s.R(1, col::kREnd) = c.re;
    s.R(1, col::kParam) = c.a;
    s.R(1, col::kCompLength) = c.len;
    s.R(1, col::kSBeg) = c.sb;
    s.R(1, col::kSEnd) = c.se;
    computeStations(t.run, 0.0, 0.0);
    EXPECT_EQ(s.M(1), 50) << c.name;
    const std::string out = t.listingUtf8();
    EXPECT_NE(out.find(" SIDEB.=" + std::string(c.message)), std::string::npos) << c.name << "\n" << out;
  }
}

// The chaining basis writes stations into rows 1..N only (not the row after a
// one-element alignment, nor row 0 of an empty one).
TEST(ComputeStations, StationsStayWithinTheAlignment) {
  struct Case {
    int n, m1;
    double begPkt;
  };
  const Case cases[] = {{0, 0, 0.0}, {0, 0, 1.0}, {1, 11, 1.0}, {1, 11, 0.0}, {1, 100, 0.0}, {2, 11, 1.0}};
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    s.n = c.n;
    for (int e = 1; e <= c.n; ++e) {
      s.R(e, col::kElNr) = e;
      s.R(e, col::kCompLength) = 10.0;
    }
    s.M(1) = c.m1;
    s.R(1, col::kLengthCopy) = 10.0;
    s.begPkt = c.begPkt;
    s.prNr = 100.0;
    computeStations(t.run, 5.0, 5.0);  // a write outside the table aborts a checked build
    for (int e = c.n + 1; e <= c.n + 2; ++e) {
      EXPECT_EQ(s.R(e, col::kStationStart), 0.0) << c.n << " " << c.m1 << " " << c.begPkt;
      EXPECT_EQ(s.R(e, col::kStationEnd), 0.0) << c.n << " " << c.m1 << " " << c.begPkt;
    }
  }
}

// Closing the open end of an element without length interpolates the side
// offset at the new end without a division by zero.
TEST(FinishLastElement, OpenEndWithoutLengthKeepsItsSideOffset) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.n = 1;
  s.R(1, col::kElNr) = 1;
  s.R(1, col::kSBeg) = 1.0;
  s.R(1, col::kSEnd) = 3.0;
  liro::alignment::finishLastElement(t.run);
  EXPECT_EQ(s.R(1, col::kSEnd), 3.0);
  EXPECT_EQ(s.R(1, col::kCompLength), 0.0);
}

}  // namespace
