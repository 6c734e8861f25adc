// Interpretation of element and constraint data: circleThroughEnds and clothoidBetweenEnds against
// known circles and clothoids, takeOverFromTable10, pointOnAuxiliaryElement, matchRadiusSigns, and interpretElements on small decks filled
// into the element table as the input reader leaves them.
#include "alignment/interpretation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "alignment/geometry.hpp"
#include "alignment/storage.hpp"
#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"

namespace {

using namespace liro::alignment;
using liro::testing::Pose;
using liro::testing::TestRun;
using liro::testing::alongArc;
using liro::testing::alongClothoid;
using liro::testing::alongLine;
using liro::testing::curvature;

constexpr double kInf = kInfiniteRadius;

double angleBetween(double a, double b) { return std::remainder(a - b, 2.0 * M_PI); }

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A card pair as the deck gives it: element card and optional constraint card.
struct Constraint {
  double xs = 0, xe = 0, ys = 0, ye = 0, lBeg = 0, lEnd = 0, sBeg = 0, sEnd = 0, c15 = 0, c16 = 0;
};
struct Elem {
  double nr, rBeg, rEnd, a, lengde, code;
  std::optional<Constraint> k;
};

// Fills rows 1.. as the input reader and its listing leave them (L-SLUTT
// negated, a straight clothoid end as the infinite radius) and flags the
// rows with constraint data at both ends.  n: element count (rows after it
// are auxiliary elements or stale rows).
void fill(Storage& s, const std::vector<Elem>& els, int n) {
  s.n = n;
  s.fullCount = static_cast<int>(els.size()) > n ? static_cast<int>(els.size()) : 0;
  for (std::size_t i = 0; i < els.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    const Elem& e = els[i];
    s.clearRow(r);
    s.R(r, 1) = e.nr, s.R(r, 2) = e.rBeg, s.R(r, 3) = e.rEnd, s.R(r, 4) = e.a, s.R(r, 13) = e.lengde;
    s.R(r, 14) = e.code;
    if (e.rBeg != e.rEnd) {
      if (s.R(r, 2) == 0.0) s.R(r, 2) = std::copysign(kInf, e.rEnd);
      if (s.R(r, 3) == 0.0) s.R(r, 3) = std::copysign(kInf, e.rBeg);
    }
    if (e.k) {
      const Constraint& k = *e.k;
      s.R(r, 6) = k.xs, s.R(r, 10) = k.xe, s.R(r, 5) = k.ys, s.R(r, 9) = k.ye;
      s.R(r, 7) = k.lBeg, s.R(r, 11) = -k.lEnd, s.R(r, 8) = k.sBeg, s.R(r, 12) = k.sEnd;
      s.R(r, 15) = k.c15, s.R(r, 16) = k.c16;
    }
    s.flag(r) = (s.R(r, 15) + s.R(r, 16) > 4.0 || s.R(r, 15) == 2.0) ? 1 : 0;
  }
}

Constraint twoPoints(const Pose& a, const Pose& b) {
  Constraint k;
  k.ys = a.y, k.xs = a.x, k.ye = b.y, k.xe = b.x, k.c15 = 1, k.c16 = 5;  // both ends given
  return k;
}

std::vector<int> methodCodes(const Storage& s) {
  std::vector<int> m;
  for (int r = 1; r <= s.n; ++r) m.push_back(s.M(r));
  return m;
}

// ---------------------------------------------------------------- circleThroughEnds

TEST(CircleThroughEnds, CircleThroughTwoPoints) {
  const Pose start{310.0, -45.0, 0.9};
  const struct {
    const char* name;
    double r, len;
    bool stations;  // stations of a table-10 element in columns 17, 18
  } cases[] = {
      {"right, short arc", 300.0, 200.0, false},
      {"left, short arc", -300.0, 200.0, false},
      {"right, long arc told by its stations", 100.0, 400.0, true},
      {"left, long arc told by its stations", -100.0, 500.0, true},
      {"short arc with stations", 250.0, 120.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    const Pose end = alongArc(start, c.r, c.len);
    s.R(3, 2) = s.R(3, 3) = c.r;
    s.R(3, 5) = start.y, s.R(3, 6) = start.x, s.R(3, 9) = end.y, s.R(3, 10) = end.x;
    if (c.stations) s.R(3, 17) = 1000.0, s.R(3, 18) = 1000.0 + c.len;
    circleThroughEnds(t.run, 3);
    EXPECT_NEAR(s.R(3, 15), start.y + c.r * std::cos(start.dir), 1e-8);
    EXPECT_NEAR(s.R(3, 16), start.x - c.r * std::sin(start.dir), 1e-8);
    // The long arc goes through the program's pi (3.141592654, 4e-10 off).
    EXPECT_NEAR(s.R(3, 22), c.len, 1e-7);
    EXPECT_NEAR(angleBetween(s.R(3, 19), start.dir), 0.0, 1e-9);
    EXPECT_NEAR(angleBetween(s.R(3, 20), end.dir), 0.0, 1e-9);
    EXPECT_TRUE(t.listingUtf8().empty());
  }
}

// Coincident points or a chord beyond the diameter give a message, never NaN.
TEST(CircleThroughEnds, NoCircleNoNaN) {
  {
    TestRun t;
    Storage& s = t.run.alignment;
    s.R(2, 1) = 7.0, s.R(2, 2) = s.R(2, 3) = 200.0;
    s.R(2, 5) = s.R(2, 9) = 15.0, s.R(2, 6) = s.R(2, 10) = 25.0;
    s.cur = 2;
    circleThroughEnds(t.run, 2);
    for (int c = 1; c <= 24; ++c) EXPECT_TRUE(std::isfinite(s.R(2, c))) << c;
    EXPECT_EQ(s.R(2, 15), 0.0);
    EXPECT_EQ(count(t.listingUtf8(), "    7. AVSTAND MELLOM PUNKTER STØRRE ENN 2R -400.00"), 1);
  }
  {
    TestRun t;
    Storage& s = t.run.alignment;
    s.R(2, 2) = s.R(2, 3) = -50.0;
    s.R(2, 9) = 100.0 + 1e-9;
    circleThroughEnds(t.run, 2);
    for (int c = 1; c <= 24; ++c) EXPECT_TRUE(std::isfinite(s.R(2, c))) << c;
    EXPECT_NEAR(s.R(2, 16), 0.0, 1e-12);  // centre in the middle of the chord
    EXPECT_NEAR(s.R(2, 15), 50.0, 1e-6);
  }
}

// ---------------------------------------------------------------- clothoidBetweenEnds

struct ClothoidCase {
  const char* name;
  double rBeg, rEnd, a;
};

const ClothoidCase kClothoids[] = {
    {"from a straight start, right", kInf, 300.0, 180.0},
    {"from a straight start given as 0, left", 0.0, -250.0, 150.0},
    {"toward a straight end, right", 400.0, kInf, 200.0},
    {"toward a straight end given as 0, left", -350.0, 0.0, 210.0},
    {"egg, start nearer the origin", 700.0, 250.0, 220.0},
    {"egg, end nearer the origin, left", -200.0, -500.0, 160.0},
};

double lengthOf(const ClothoidCase& c) {
  return std::fabs(c.a * c.a * (curvature(c.rBeg) - curvature(c.rEnd)));
}

// Origin of the clothoid (infinite radius) and the direction of travel there.
Pose originOf(const ClothoidCase& c, const Pose& start) {
  const double k1 = curvature(c.rBeg), k2 = curvature(c.rEnd);
  const double toOrigin = c.a * c.a * std::fabs(k1);
  if (std::fabs(k1) < std::fabs(k2) || k1 == 0.0) {  // behind the start
    if (toOrigin == 0.0) return start;
    const Pose o = alongClothoid({start.y, start.x, start.dir + M_PI}, -k1, 0.0, toOrigin);
    return {o.y, o.x, o.dir - M_PI};
  }
  return alongClothoid(start, k1, 0.0, toOrigin);
}

TEST(ClothoidBetweenEnds, ClothoidThroughTwoPoints) {
  const Pose start{-120.0, 75.0, 5.9};
  for (const auto& c : kClothoids) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    const double len = lengthOf(c);
    const Pose end = alongClothoid(start, curvature(c.rBeg), curvature(c.rEnd), len);
    s.R(4, 2) = c.rBeg, s.R(4, 3) = c.rEnd, s.R(4, 4) = c.a;
    s.R(4, 5) = start.y, s.R(4, 6) = start.x, s.R(4, 9) = end.y, s.R(4, 10) = end.x;
    s.cur = 11;
    clothoidBetweenEnds(t.run, 4);
    EXPECT_EQ(s.cur, 11);
    EXPECT_NEAR(s.R(4, 22), len, 1e-7);
    EXPECT_NEAR(s.R(4, 23), std::hypot(end.y - start.y, end.x - start.x), 1e-7);
    EXPECT_NEAR(angleBetween(s.R(4, 19), start.dir), 0.0, 1e-9);
    EXPECT_NEAR(angleBetween(s.R(4, 20), end.dir), 0.0, 1e-9);
    const Pose o = originOf(c, start);
    EXPECT_NEAR(s.R(4, 15), o.y, 1e-7);
    EXPECT_NEAR(s.R(4, 16), o.x, 1e-7);
    EXPECT_NEAR(angleBetween(s.R(4, 24), o.dir), 0.0, 1e-9);

    // FIXP places points from what clothoidBetweenEnds leaves: a third of the way along.
    s.R(4, 7) = len / 3.0;
    pointAtLength(t.run, 4, liro::alignment::LengthCheck::Report);
    const double k1 = curvature(c.rBeg), k2 = curvature(c.rEnd);
    const Pose p = alongClothoid(start, k1, k1 + (k2 - k1) / 3.0, len / 3.0);
    EXPECT_NEAR(s.R(4, 23), p.y, 1e-7);
    EXPECT_NEAR(s.R(4, 24), p.x, 1e-7);
  }
}

// ---------------------------------------------------------------- takeOverFromTable10

// Table-10 record: number, stations, radii, parameter, start and end point.
void record(liro::common::Table10Store& t, double nr, double sta1, double r1, double r2, double a, const Pose& p1,
            const Pose& p2, double sta2) {
  const int k = t.p++;
  const double v[] = {nr, sta1, r1, r2, a, p1.x, p1.y, p2.x, p2.y, sta2};
  for (int i = 0; i < 10; ++i) t.V(k, i + 1) = v[i];
}

TEST(TakeOverFromTable10, TakeOverForwardAndReversed) {
  const Pose p1{100.0, 200.0, 0.0}, p2{300.0, 250.0, 0.0};
  const struct {
    const char* name;
    double rBeg, rEnd, a, elCode, startCode;  // the deck's element
    double r1, r2, ra;                        // the record's radii and parameter
    bool reversed;
    double wantR1, wantR2, wantA;
  } cases[] = {
      {"line forward", 0, 0, 0, 0, 5, 0, 0, 0, false, 0, 0, 0},
      {"line reversed by code 6", 0, 0, 0, 0, 6, 0, 0, 0, true, 0, 0, 0},
      {"circle forward", 300, 300, 0, 0, 5, 300, 300, 0, false, 300, 300, 0},
      {"circle reversed: opposite sign", -300, -300, 0, 0, 5, 300, 300, 0, true, -300, -300, 0},
      {"clothoid same parameter, forward", kInf, 300, 150, 0, 5, 0, 300, 150, false, kInf, 300, 150},
      {"clothoid same parameter, reversed", -300, -kInf, 150, 0, 5, 0, 300, 150, true, -300, -kInf, 150},
      {"clothoid without parameter, forward", kInf, 300, 0, 0, 5, 0, 300, 150, false, 0, 300, 150},
      {"clothoid without parameter, reversed", -300, -kInf, 0, 0, 5, 0, 300, 150, true, -300, 0, 150},
      {"approximate radius, same sign", 200, 200, 0, 3, 5, 280, 280, 0, false, 280, 280, 0},
      {"approximate radius, other sign", -200, -200, 0, 3, 5, 280, 280, 0, true, -280, -280, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    record(t.run.table10, 12.0, 500.0, c.r1, c.r2, c.ra, p1, p2, 640.0);
    s.R(1, 2) = c.rBeg, s.R(1, 3) = c.rEnd, s.R(1, 4) = c.a, s.R(1, 14) = c.elCode;
    s.R(1, 5) = 12.0, s.R(1, 15) = c.startCode;
    takeOverFromTable10(t.run, 1);
    EXPECT_TRUE(t.listingUtf8().empty());
    EXPECT_EQ(s.R(1, 2), c.wantR1);
    EXPECT_EQ(s.R(1, 3), c.wantR2);
    EXPECT_EQ(s.R(1, 4), c.wantA);
    const Pose& from = c.reversed ? p2 : p1;
    const Pose& to = c.reversed ? p1 : p2;
    EXPECT_EQ(s.R(1, 5), from.y);
    EXPECT_EQ(s.R(1, 6), from.x);
    EXPECT_EQ(s.R(1, 9), to.y);
    EXPECT_EQ(s.R(1, 10), to.x);
    EXPECT_EQ(s.R(1, 17), c.reversed ? 640.0 : 500.0);
    EXPECT_EQ(s.R(1, 18), c.reversed ? 500.0 : 640.0);
  }
}

// Records that do not fit leave the element as it was; the first one that
// fits is taken over.
TEST(TakeOverFromTable10, RecordsThatDoNotFitLeaveTheElement) {
  const Pose p1{1.0, 2.0, 0.0}, p2{3.0, 4.0, 0.0}, q1{10.0, 20.0, 0.0}, q2{30.0, 40.0, 0.0};
  TestRun t;
  Storage& s = t.run.alignment;
  auto& store = t.run.table10;
  record(store, 9.0, 0.0, 100.0, 400.0, 120.0, p1, p2, 50.0);  // element 9, other radii
  record(store, 8.0, 0.0, 0.0, 500.0, 170.0, p1, p2, 50.0);    // another element
  record(store, 9.0, 0.0, 0.0, 500.0, 170.0, q1, q2, 60.0);    // fits
  s.R(1, 1) = 4.0, s.R(1, 2) = kInf, s.R(1, 3) = 500.0, s.R(1, 5) = 9.0, s.R(1, 15) = 5.0;
  s.cur = 1;
  takeOverFromTable10(t.run, 1);
  EXPECT_EQ(s.R(1, 4), 170.0);
  EXPECT_EQ(s.R(1, 2), 0.0);
  EXPECT_EQ(s.R(1, 5), q1.y);
  EXPECT_EQ(s.R(1, 18), 60.0);
  EXPECT_TRUE(t.listingUtf8().empty());

  // None fits: code 3, and the element keeps its own description.
  TestRun u;
  Storage& s2 = u.run.alignment;
  record(u.run.table10, 9.0, 0.0, 100.0, 400.0, 120.0, p1, p2, 50.0);
  record(u.run.table10, 9.0, 0.0, -100.0, -400.0, 130.0, p1, p2, 50.0);
  s2.R(1, 1) = 4.0, s2.R(1, 2) = kInf, s2.R(1, 3) = 500.0, s2.R(1, 5) = 9.0, s2.R(1, 15) = 5.0;
  s2.cur = 1;
  takeOverFromTable10(u.run, 1);
  EXPECT_EQ(s2.R(1, 4), 0.0);
  EXPECT_EQ(s2.R(1, 2), kInf);
  EXPECT_EQ(s2.R(1, 5), 9.0);
  EXPECT_EQ(count(u.listingUtf8(), "    4. EL.BESKR. ULIKE I TABELL 2 OG 10"), 1);
  EXPECT_EQ(s2.firstError, 1);

  // No record of the number: code 1.
  TestRun v;
  record(v.run.table10, 9.0, 0.0, 0.0, 0.0, 0.0, p1, p2, 50.0);
  v.run.alignment.R(1, 1) = 4.0, v.run.alignment.R(1, 5) = 10.0, v.run.alignment.cur = 1;
  takeOverFromTable10(v.run, 1);
  EXPECT_EQ(count(v.listingUtf8(), "    4. ELEMENT MANGLER I TABELL 2 ELLER 10"), 1);
}

// A clothoid given without its parameter does not take over a line or circle
// record (whose value 5 is 0): it stays a clothoid, or is reported.
TEST(TakeOverFromTable10, ClothoidWithoutParameterDoesNotTakeALineOrCircle) {
  const Pose p1{1.0, 2.0, 0.0}, p2{3.0, 4.0, 0.0};
  const struct {
    const char* name;
    double r1, r2;  // the record's radii (value 5 is 0)
  } cases[] = {{"line record", 0.0, 0.0}, {"circle record", 300.0, 300.0}, {"left circle record", -300.0, -300.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    record(t.run.table10, 9.0, 0.0, c.r1, c.r2, 0.0, p1, p2, 50.0);
    s.R(1, 1) = 4.0, s.R(1, 2) = kInf, s.R(1, 3) = 300.0, s.R(1, 5) = 9.0, s.R(1, 15) = 5.0;
    s.cur = 1;
    takeOverFromTable10(t.run, 1);
    EXPECT_EQ(s.R(1, 2), kInf);
    EXPECT_EQ(s.R(1, 3), 300.0);
    EXPECT_EQ(s.R(1, 4), 0.0);
    EXPECT_EQ(s.R(1, 5), 9.0);
    EXPECT_EQ(count(t.listingUtf8(), "    4. EL.BESKR. ULIKE I TABELL 2 OG 10"), 1) << t.listingUtf8();
  }
}

// ---------------------------------------------------------------- interpretElements

constexpr double kY0 = 6500.0, kX0 = 1200.0;

TEST(InterpretElements, SingleElementFixedByTwoPoints) {
  // A line from two points, then a circle with its length: M = 1 and 10.
  TestRun t;
  Storage& s = t.run.alignment;
  const Pose a{6510.0, 1230.0, 0.0}, b{6580.0, 1290.0, 0.0};
  fill(s, {{1, 0, 0, 0, 0, 0, twoPoints(a, b)}, {2, 300, 300, 0, 80.0, 0, std::nullopt}}, 2);
  interpretElements(t.run, kY0, kX0);
  EXPECT_EQ(methodCodes(s), (std::vector<int>{1, 10}));
  EXPECT_EQ(s.R(1, 5), a.y - kY0);
  EXPECT_EQ(s.R(1, 6), a.x - kX0);
  EXPECT_EQ(s.R(1, 9), b.y - kY0);
  EXPECT_EQ(s.R(1, 10), b.x - kX0);
  EXPECT_DOUBLE_EQ(s.R(1, 19), std::atan2(70.0, 60.0));
  EXPECT_DOUBLE_EQ(s.R(1, 20), s.R(1, 19));
  EXPECT_DOUBLE_EQ(s.R(1, 22), std::hypot(70.0, 60.0));
  EXPECT_EQ(s.R(2, 4), 80.0);
  EXPECT_TRUE(t.listingUtf8().empty());
}

// Two consecutive elements fixed by two points each (a line and the circle
// running on from it): one group, both M = S + 10 = 11.
TEST(InterpretElements, TwoConsecutiveFixedElements) {
  TestRun t;
  Storage& s = t.run.alignment;
  const Pose p0{6600.0, 1300.0, 0.4};
  const Pose p1 = alongLine(p0, 120.0), p2 = alongArc(p1, -450.0, 160.0);
  fill(s,
       {{1, 0, 0, 0, 0, 0, twoPoints(p0, p1)},
        {2, -450, -450, 0, 0, 0, twoPoints(p1, p2)},
        {3, 0, 0, 0, 90.0, 0, std::nullopt}},
       3);
  interpretElements(t.run, kY0, kX0);
  EXPECT_EQ(methodCodes(s), (std::vector<int>{11, 11, 10}));
  EXPECT_TRUE(t.listingUtf8().empty()) << t.listingUtf8();
  // The circle is the one the points were taken from.
  EXPECT_NEAR(s.R(2, 15), p1.y - kY0 - 450.0 * std::cos(p1.dir), 1e-6);
  EXPECT_NEAR(s.R(2, 16), p1.x - kX0 + 450.0 * std::sin(p1.dir), 1e-6);
  EXPECT_NEAR(s.R(2, 22), 160.0, 1e-8);
}

// A line of a group given backwards is turned round; its direction still
// runs from the given start to the given end, so the direction check reports.
TEST(InterpretElements, LineGivenBackwardsInAGroup) {
  const Pose p0{6600.0, 1300.0, 1.2};
  const Pose p1 = alongArc(p0, 500.0, 140.0), p2 = alongLine(p1, 75.0);
  const Pose q0{6580.0, 1250.0, 0.3};
  const Pose q1 = alongLine(q0, 75.0), q2 = alongArc(q1, 500.0, 140.0);
  const struct {
    const char* name;
    std::vector<Elem> els;
    int reversedRow;
    bool directionMessage;
  } cases[] = {
      {"second element, a line, given from its end",
       {{1, 500, 500, 0, 0, 0, twoPoints(p0, p1)}, {2, 0, 0, 0, 0, 0, twoPoints(p2, p1)}}, 2, true},
      {"first element, a line, given from its end",
       {{1, 0, 0, 0, 0, 0, twoPoints(q1, q0)}, {2, 500, 500, 0, 0, 0, twoPoints(q1, q2)}}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    fill(s, c.els, 2);
    const double givenDir = std::atan2(s.R(c.reversedRow, 9) - s.R(c.reversedRow, 5),
                                       s.R(c.reversedRow, 10) - s.R(c.reversedRow, 6));
    interpretElements(t.run, kY0, kX0);
    const int r = c.reversedRow;
    const Pose& start = r == 2 ? p1 : q0;
    EXPECT_EQ(s.R(r, 5), start.y - kY0);
    EXPECT_EQ(s.R(r, 6), start.x - kX0);
    EXPECT_DOUBLE_EQ(s.R(r, 19), givenDir);
    EXPECT_DOUBLE_EQ(s.R(r, 20), givenDir);
    const std::string lst = t.listingUtf8();
    EXPECT_EQ(count(lst, "ULIKE KOORDINATER"), 0);
    EXPECT_EQ(count(lst, "    2. VINKELDIFFERENS VED ELEMENTFØLGER"), c.directionMessage ? 1 : 0) << lst;
    EXPECT_EQ(methodCodes(s), (std::vector<int>{11, 11}));
  }
}

// Points that do not meet, and directions that do not agree.
TEST(InterpretElements, JoinChecks) {
  const Pose p0{6600.0, 1300.0, 0.3};
  const Pose p1 = alongLine(p0, 100.0);
  Pose kinked = p1;
  kinked.dir += 0.0002;  // 0.013 grads
  const Pose p2 = alongLine(kinked, 100.0);
  const Pose off{p1.y + 0.01, p1.x, 0.0};
  const struct {
    const char* name;
    Pose secondStart, secondEnd;
    const char* message;
  } cases[] = {
      {"kink of 0.0002 radians", p1, p2, "    2. VINKELDIFFERENS VED ELEMENTFØLGER     0.01"},
      {"points 1 cm apart", off, alongLine(off, 50.0), "    2. ULIKE KOORDINATER VED ELEMENTFØLGER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    fill(s, {{1, 0, 0, 0, 0, 0, twoPoints(p0, p1)}, {2, 0, 0, 0, 0, 0, twoPoints(c.secondStart, c.secondEnd)}},
         2);
    interpretElements(t.run, kY0, kX0);
    EXPECT_EQ(count(t.listingUtf8(), c.message), 1) << t.listingUtf8();
  }
}

// A clothoid whose start radius is given as the negative of the circle before
// it (or whose end radius opposes the circle after it) gets the circle's sign.
TEST(InterpretElements, ClothoidWithTheWrongRadiusSign) {
  const struct {
    const char* name;
    std::vector<Elem> els;
    int row;
    double r1, r2;
  } cases[] = {
      {"start radius opposes the circle before",
       {{1, 300, 300, 0, 50, 0, std::nullopt}, {2, -300, 0, 150, 0, 0, std::nullopt}}, 2, 300.0, kInf},
      {"end radius opposes the circle after",
       {{1, 0, -250, 120, 0, 0, std::nullopt}, {2, 250, 250, 0, 40, 0, std::nullopt}}, 1, kInf, 250.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    fill(s, c.els, 2);
    interpretElements(t.run, kY0, kX0);
    EXPECT_EQ(s.R(c.row, 2), c.r1);
    EXPECT_EQ(s.R(c.row, 3), c.r2);
    EXPECT_EQ(count(t.listingUtf8(), ". FORTEGN FOR SIRKEL OG KLOTOIDE ULIKE"), 1);
    EXPECT_EQ(methodCodes(s), (std::vector<int>{10, 10}));  // a correction, not a restart
  }
}

// The last element has no neighbour after it, whatever row N + 1 holds.
TEST(InterpretElements, NoNeighbourBeyondTheLastElement) {
  TestRun t;
  Storage& s = t.run.alignment;
  fill(s,
       {{1, 0, 0, 0, 40, 0, std::nullopt},
        {2, 0, -300, 150, 0, 0, std::nullopt},
        {3, 300, 300, 0, 60, 0, std::nullopt}},  // stale row
       2);
  s.fullCount = 0;
  interpretElements(t.run, kY0, kX0);
  EXPECT_EQ(s.R(2, 3), -300.0);
  EXPECT_TRUE(t.listingUtf8().empty());
}

// Elements taken over from table 10: the stations tell the long arc.
TEST(InterpretElements, TableTenTakeOver) {
  const Pose a{6620.0, 1310.0, 2.0};
  const Pose b = alongArc(a, 120.0, 500.0);  // more than half the circle
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "forward");
    TestRun t;
    Storage& s = t.run.alignment;
    record(t.run.table10, 31.0, 1000.0, 120.0, 120.0, 0.0, a, b, 1500.0);
    Constraint k;
    k.ys = 31.0, k.c15 = 5.0;
    const double r = reversed ? -120.0 : 120.0;
    fill(s, {{1, r, r, 0, 0, 0, k}, {2, 0, 0, 0, 50, 0, std::nullopt}}, 2);
    interpretElements(t.run, kY0, kX0);
    EXPECT_TRUE(t.listingUtf8().empty()) << t.listingUtf8();
    EXPECT_EQ(methodCodes(s), (std::vector<int>{1, 10}));
    const Pose& from = reversed ? b : a;
    EXPECT_EQ(s.R(1, 5), from.y - kY0);
    EXPECT_EQ(s.R(1, 6), from.x - kX0);
    EXPECT_NEAR(s.R(1, 15), a.y - kY0 + 120.0 * std::cos(a.dir), 1e-7);
    EXPECT_NEAR(s.R(1, 16), a.x - kX0 - 120.0 * std::sin(a.dir), 1e-7);
    EXPECT_NEAR(s.R(1, 22), 500.0, 1e-7);
    const double dirStart = reversed ? b.dir + M_PI : a.dir;
    EXPECT_NEAR(angleBetween(s.R(1, 19), dirStart), 0.0, 1e-9);
  }
}

// A point on an auxiliary element: the offset point at its L-BEG.; a number
// not among the auxiliary rows is reported and the point left as it was.
TEST(InterpretElements, PointOnAnAuxiliaryElement) {
  const Pose a{6700.0, 1400.0, 0.5};
  const Pose aEnd = alongLine(a, 200.0);
  Constraint aux = twoPoints(a, aEnd);
  aux.lBeg = 60.0, aux.sBeg = aux.sEnd = 2.5;
  const Pose q{6650.0, 1500.0, 0.0};
  for (double wanted : {77.0, 78.0}) {
    SCOPED_TRACE(wanted == 77.0 ? "found" : "not found");
    TestRun t;
    Storage& s = t.run.alignment;
    Constraint k;
    k.ys = wanted, k.xs = 0.0, k.ye = q.y, k.xe = q.x, k.c15 = 4.0, k.c16 = 1.0;
    fill(s, {{1, 0, 0, 0, 0, 0, k}, {2, 0, 0, 0, 30, 0, std::nullopt}, {77, 0, 0, 0, 0, 4, aux}}, 2);
    interpretElements(t.run, kY0, kX0);
    const std::string lst = t.listingUtf8();
    if (wanted == 77.0) {
      const Pose p = alongLine(a, 60.0);
      EXPECT_NEAR(s.R(1, 5), p.y + 2.5 * std::cos(a.dir) - kY0, 1e-9);
      EXPECT_NEAR(s.R(1, 6), p.x - 2.5 * std::sin(a.dir) - kX0, 1e-9);
      EXPECT_TRUE(lst.empty()) << lst;
      EXPECT_EQ(methodCodes(s), (std::vector<int>{1, 10}));
    } else {
      EXPECT_EQ(s.R(1, 5), 78.0 - kY0);  // left as it was, then moved like any point
      EXPECT_EQ(count(lst, "    1. ELEMENT MANGLER I TABELL 2 ELLER 10"), 1) << lst;
      EXPECT_EQ(s.firstError, 1);
    }
  }
}

// Method codes and markers of elements with one constraint or none.
TEST(InterpretElements, OneConstraintAndNone) {
  Constraint point;
  point.ys = 6510.0, point.xs = 1210.0, point.c15 = 1.0;
  Constraint centre = point;
  centre.c15 = 2.0;
  Constraint direction = point;
  direction.c15 = 3.0;
  const struct {
    const char* name;
    std::vector<Elem> els;
    std::vector<int> m;
    const char* message;  // "" none
  } cases[] = {
      {"point on a line, element without length before",
       {{1, 0, 0, 0, 0, 0, std::nullopt}, {2, 0, 0, 0, 0, 0, point}}, {-1, -2}, "S 0/I-2"},
      {"point on a circle with its length: code 5",
       {{1, 400, 400, 0, 70, 0, point}}, {-1}, "R1 OG R2 ULIKE"},
      {"centre with the length", {{1, 400, 400, 0, 70, 0, centre}}, {2}, ""},
      {"centre of a clothoid: code 8", {{1, 0, 400, 100, 0, 0, centre}}, {1}, "R1 OG R2 ULIKE TROSS"},
      {"direction on a line with its length", {{1, 0, 0, 0, 30, 0, std::nullopt}, {2, 0, 0, 0, 50, 0, direction}},
       {10, 1}, "S 2, 0/I 1"},
      {"approximate radius without length: code 12",
       {{1, 300, 300, 0, 0, 3, std::nullopt}}, {-1}, "MÅ L. ANGIS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    fill(s, c.els, static_cast<int>(c.els.size()));
    interpretElements(t.run, kY0, kX0);
    EXPECT_EQ(methodCodes(s), c.m);
    const std::string lst = t.listingUtf8();
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(lst.empty()) << lst;
    } else {
      EXPECT_EQ(count(lst, c.message), 1) << lst;
    }
  }
}

TEST(InterpretElements, Markers) {
  Constraint point;
  point.ys = 6510.0, point.xs = 1210.0, point.c15 = 1.0;
  Constraint direction = point;
  direction.c15 = 3.0;
  TestRun t;
  Storage& s = t.run.alignment;
  fill(s,
       {{1, 500, 500, 0, 0, 0, point},
        {2, 0, 0, 0, 0, 2, direction},
        {3, 0, 0, 0, 0, 0, direction},
        {4, 300, 300, 0, 0, 3, std::nullopt}},
       4);
  interpretElements(t.run, kY0, kX0);
  EXPECT_EQ(s.R(1, 9), 1.0);
  EXPECT_EQ(s.R(2, 9), -1.0);
  EXPECT_EQ(s.R(2, 10), 0.0);  // element code 2: column 10 not marked
  EXPECT_EQ(s.R(3, 9), -1.0);
  EXPECT_EQ(s.R(3, 10), -1.0);
  EXPECT_EQ(s.R(4, 3), kMarker011);
  EXPECT_EQ(s.R(1, 5), 10.0);
  EXPECT_EQ(s.R(1, 6), 10.0);
}

// Lengths of a two-point element: given in the constraint data (L-BEG. and
// L-SLUTT both given count even when the input listing makes their sum 0),
// or taken from LENGDE with the marker 0.11 in column 11.
TEST(InterpretElements, LengthsOfFixedElements) {
  const Pose a{6520.0, 1220.0, 0.0}, b{6600.0, 1280.0, 0.0};
  Constraint both = twoPoints(a, b);
  both.lBeg = 30.0, both.lEnd = 30.0;  // column 11 holds -30
  Constraint fromEnd = twoPoints(a, b);
  fromEnd.lEnd = 25.0;
  const struct {
    const char* name;
    Elem el;
    int m;
    double col7, col11;
  } cases[] = {
      {"L-BEG. and L-SLUTT equal", {1, 0, 0, 0, 0, 0, both}, 2, 0.0, 100.0 - 30.0},
      {"L-SLUTT only", {1, 0, 0, 0, 0, 0, fromEnd}, 2, 0.0, -25.0},
      {"LENGDE", {1, 0, 0, 0, 90.0, 0, twoPoints(a, b)}, 2, 90.0, kMarker011},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    fill(s, {c.el, {2, 0, 0, 0, 10, 0, std::nullopt}}, 2);
    interpretElements(t.run, kY0, kX0);
    EXPECT_EQ(s.M(1), c.m);
    EXPECT_DOUBLE_EQ(s.R(1, 7), c.col7);
    EXPECT_DOUBLE_EQ(s.R(1, 11), c.col11);
    EXPECT_TRUE(t.listingUtf8().empty()) << t.listingUtf8();
  }
}

// A group closing with LENGDE while S is not 2 moves the length to the
// group's first element, and the pass goes on with the next element rather
// than jumping to the next restart element.
TEST(InterpretElements, GroupClosingWithoutConstraintLengthsGoesOn) {
  const Pose p0{6600.0, 1300.0, 0.0}, p1 = alongLine(p0, 100.0), p2 = alongLine(p1, 60.0);
  const Pose p3 = alongLine(p2, 200.0), p4 = alongLine(p3, 50.0);
  TestRun t;
  Storage& s = t.run.alignment;
  fill(s,
       {{1, 0, 0, 0, 0, 0, std::nullopt},
        {2, 0, 0, 0, 0, 0, twoPoints(p0, p1)},
        {3, 0, 0, 0, 60.0, 0, twoPoints(p1, p2)},
        {4, 0, 0, 0, 200.0, 0, std::nullopt},
        {5, 0, 0, 0, 0, 0, twoPoints(p3, p4)},
        {6, 0, 0, 0, 30.0, 0, std::nullopt}},
       6);
  interpretElements(t.run, kY0, kX0);
  EXPECT_EQ(methodCodes(s), (std::vector<int>{-1, 11, 11, 10, 2, 10}));  // element 4 not passed over
  EXPECT_TRUE(t.listingUtf8().empty()) << t.listingUtf8();
  EXPECT_EQ(s.R(2, 7), 60.0);
  EXPECT_EQ(s.R(2, 11), kMarker011);
  EXPECT_EQ(s.R(3, 7), 0.0);
  EXPECT_EQ(s.R(3, 11), 0.0);
}

// After a report the pass goes on at the next element flagged as fixed at
// both ends; the elements passed over keep method code 0 but their given
// points are in local coordinates all the same.
TEST(InterpretElements, RestartAfterAReport) {
  const Pose p0{6600.0, 1300.0, 0.0}, p1 = alongLine(p0, 100.0);
  const Pose p3{6800.0, 1500.0, 0.0}, p4 = alongLine(p3, 80.0);
  Constraint pointOnCircle;
  pointOnCircle.ys = 6700.0, pointOnCircle.xs = 1400.0, pointOnCircle.c15 = 1.0;
  Constraint passedPoint = pointOnCircle;
  passedPoint.ys = 6750.0, passedPoint.xs = 1450.0;
  TestRun t;
  Storage& s = t.run.alignment;
  fill(s,
       {{1, 0, 0, 0, 0, 0, twoPoints(p0, p1)},
        {2, 200, 200, 0, 50.0, 0, pointOnCircle},  // code 5: length without CA-radius
        {3, 0, 0, 0, 0, 0, passedPoint},
        {4, 0, 0, 0, 0, 0, twoPoints(p3, p4)},
        {5, 0, 0, 0, 30.0, 0, std::nullopt}},
       5);
  interpretElements(t.run, kY0, kX0);
  EXPECT_EQ(count(t.listingUtf8(), "    2. R1 OG R2 ULIKE"), 1) << t.listingUtf8();
  EXPECT_EQ(methodCodes(s), (std::vector<int>{1, 0, 0, 1, 10}));
  EXPECT_EQ(s.R(3, 5), 6750.0 - kY0);
  EXPECT_EQ(s.R(3, 6), 1450.0 - kX0);
  EXPECT_EQ(s.R(3, 9), 0.0);           // no marker on the element passed over
  EXPECT_EQ(s.firstError, 0);          // cleared at the restart
}

// Circles fixed by two points: offsets, neighbours' radii, chord beyond 2R.
TEST(InterpretElements, CircleFixedByTwoPoints) {
  const Pose p0{6600.0, 1300.0, 0.0};
  const Pose p1 = alongArc(p0, 200.0, 100.0);
  Constraint offsets = twoPoints(p0, p1);
  offsets.sBeg = 1.0, offsets.sEnd = 3.0;
  Constraint far = twoPoints(p0, {p0.y + 500.0, p0.x, 0.0});
  const struct {
    const char* name;
    std::vector<Elem> els;
    std::vector<const char*> messages;
    double rBefore, rAfter, sEnd;
  } cases[] = {
      {"offsets differ, neighbours meet with the circle's radius",
       {{1, 0, 200, 100, 0, 0, std::nullopt}, {2, 200, 200, 0, 0, 0, offsets}, {3, 200, 0, 100, 0, 0, std::nullopt}},
       {"    2. SIRKEL HAR ULIKE SIDEMÅL", "    1. KLOTOIDERADIUS ENDRET TIL R-S",
        "    3. KLOTOIDERADIUS ENDRET TIL R-S"},
       199.0, 199.0, 1.0},
      {"chord beyond the diameter",
       {{1, 0, 0, 0, 10, 0, std::nullopt}, {2, 200, 200, 0, 0, 0, far}, {3, 0, 0, 0, 10, 0, std::nullopt}},
       {"    2. AVSTAND MELLOM PUNKTER STØRRE ENN 2R  100.00"}, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    fill(s, c.els, 3);
    interpretElements(t.run, kY0, kX0);
    const std::string lst = t.listingUtf8();
    for (const char* m : c.messages) EXPECT_EQ(count(lst, m), 1) << m << "\n" << lst;
    if (c.rBefore != 0.0) {
      EXPECT_EQ(s.R(1, 3), c.rBefore);
      EXPECT_EQ(s.R(3, 2), c.rAfter);
      EXPECT_EQ(s.R(2, 12), c.sEnd);
    }
    for (int col = 1; col <= 24; ++col) EXPECT_TRUE(std::isfinite(s.R(2, col)));
  }
}

// A clothoid through two points: the chord of its own geometry against the
// given points; no parameter is code 10.
TEST(InterpretElements, ClothoidFixedByTwoPoints) {
  const Pose p0{6600.0, 1300.0, 0.8};
  const Pose p1 = alongClothoid(p0, 0.0, 1.0 / 300.0, 200.0 * 200.0 / 300.0);
  // An end point further along the chord than the clothoid reaches.
  const double chord = std::hypot(p1.y - p0.y, p1.x - p0.x);
  const auto beyond = [&](double metres) {
    return Pose{p0.y + (p1.y - p0.y) * (1.0 + metres / chord), p0.x + (p1.x - p0.x) * (1.0 + metres / chord), 0.0};
  };
  const struct {
    const char* name;
    double a;
    Pose end;
    const char* message;
    bool exact;  // the directions are the clothoid's own
  } cases[] = {
      {"points on the clothoid", 200.0, p1, "", true},
      // The chord tolerance is 0.015 m.
      {"end point 1.45 cm off: accepted", 200.0, beyond(0.0145), "", false},
      {"end point 1.55 cm off", 200.0, beyond(0.0155), "    1. FEIL I KLOTOIDEKOORDINATER", false},
      {"end point 2 cm off", 200.0, beyond(0.02), "    1. FEIL I KLOTOIDEKOORDINATER", false},
      {"no parameter", 0.0, p1, "    1. RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    fill(s, {{1, 0, 300, c.a, 0, 0, twoPoints(p0, c.end)}, {2, 300, 300, 0, 50, 0, std::nullopt}}, 2);
    interpretElements(t.run, kY0, kX0);
    const std::string lst = t.listingUtf8();
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(lst.empty()) << lst;
      if (c.exact) {
        EXPECT_NEAR(angleBetween(s.R(1, 19), p0.dir), 0.0, 1e-9);
        EXPECT_NEAR(angleBetween(s.R(1, 20), p1.dir), 0.0, 1e-9);
      }
      EXPECT_EQ(s.M(1), 1);
    } else {
      EXPECT_EQ(count(lst, c.message), 1) << lst;
    }
  }
}

// The trace lines of the pass.
TEST(InterpretElements, TraceLines) {
  TestRun t;
  Storage& s = t.run.alignment;
  fill(s, {{1, 0, 0, 0, 25.0, 0, std::nullopt}}, 1);
  s.printSwitch = -1.0;
  interpretElements(t.run, kY0, kX0);
  EXPECT_EQ(t.listingUtf8(), "\n ***TIN\n **TIN, I=    1    10   0     0       0.0       0.0\n");
}

}  // namespace

namespace {

// Arbitrary mixtures of codes, radii, points and table-10 records: the pass
// stays inside the table (a checked build aborts otherwise), leaves rows after
// the auxiliary elements alone, and produces no NaN from sensible numbers.
TEST(InterpretElements, ArbitraryTablesStayInsideAndFinite) {
  std::uint64_t state = 0x2101;
  const auto next = [&state](int n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
  };
  const double radii[] = {0.0, 150.0, -150.0, 400.0, -400.0, 900.0};
  for (int round = 0; round < 300; ++round) {
    TestRun t;
    Storage& s = t.run.alignment;
    auto& store = t.run.table10;
    for (int k = 0; k < 4; ++k) {
      const double r1 = radii[next(6)], r2 = next(2) ? r1 : radii[next(6)];
      record(store, 1 + next(5), 100.0 * k, r1, r2, 100.0 + next(3) * 50.0, {1.0 * next(300), 1.0 * next(300), 0},
             {1.0 * next(300), 1.0 * next(300), 0}, 100.0 * k + 80.0);
    }
    std::vector<Elem> els;
    const int n = 1 + next(8), aux = next(3);
    for (int i = 0; i < n + aux; ++i) {
      const double r1 = radii[next(6)], r2 = next(2) ? r1 : radii[next(6)];
      Elem e{static_cast<double>(i + 1), r1, r2, next(2) ? 0.0 : 120.0 + next(4) * 10.0,
             next(2) ? 0.0 : 40.0 + next(100), static_cast<double>(next(2) ? 0 : next(5)), std::nullopt};
      if (next(3) != 0) {
        Constraint k;
        k.ys = next(4) == 0 ? 1 + next(n + aux) : 1.0 * next(300);
        k.xs = 1.0 * next(300), k.ye = 1.0 * next(300), k.xe = 1.0 * next(300);
        k.lBeg = next(3) == 0 ? next(60) : 0.0, k.lEnd = next(3) == 0 ? next(60) : 0.0;
        k.sBeg = next(3) == 0 ? next(5) : 0.0, k.sEnd = next(3) == 0 ? next(5) : 0.0;
        k.c15 = 1 + next(6), k.c16 = next(6);
        e.k = k;
      }
      els.push_back(e);
    }
    fill(s, els, n);
    s.printSwitch = next(4) == 0 ? -1.0 : 0.0;
    s.R(n + aux + 1, 1) = 99.0;  // a stale row after the auxiliary elements
    interpretElements(t.run, 5.0, 7.0);
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= 24; ++c)
        ASSERT_TRUE(std::isfinite(s.R(r, c))) << "round " << round << " R(" << r << "," << c << ")";
    EXPECT_EQ(s.M(n + 1), 0);
    for (int c = 2; c <= 24; ++c) EXPECT_EQ(s.R(n + aux + 1, c), 0.0);
  }
}

}  // namespace
