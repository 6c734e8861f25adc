// Element geometry utilities against independently computed geometry.
#include "alignment/geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "alignment/storage.hpp"
#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::chainElements;
using liro::alignment::pointAtLength;
using liro::alignment::LengthCheck;
using liro::alignment::clothoidPointAtRadius;
using liro::alignment::intersectTwoLines;
using liro::alignment::Storage;
namespace col = liro::alignment::col;
using liro::alignment::kInfiniteRadius;
using liro::testing::Pose;
using liro::testing::TestRun;
using liro::testing::alongArc;
using liro::testing::alongClothoid;
using liro::testing::alongLine;
using liro::testing::curvature;

// An element of a test chain: radii as the table holds them (infinite radius
// for a straight clothoid end) and column 4 (length, or parameter A).
struct El {
  double rBeg, rEnd, col4;
};

double elementLength(const El& e) {
  if (e.rBeg != e.rEnd) {
    const double a2 = e.col4 * e.col4;
    return std::fabs(a2 * curvature(e.rBeg) - a2 * curvature(e.rEnd));
  }
  return e.col4;
}

Pose along(const Pose& p, const El& e) {
  if (e.rBeg == 0.0 && e.rEnd == 0.0) return alongLine(p, e.col4);
  if (e.rBeg == e.rEnd) return alongArc(p, e.rBeg, e.col4);
  return alongClothoid(p, curvature(e.rBeg), curvature(e.rEnd), elementLength(e));
}

void load(Storage& s, const std::vector<El>& els) {
  for (std::size_t i = 0; i < els.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    s.clearRow(row);
    s.R(row, 1) = row;
    s.R(row, 2) = els[i].rBeg;
    s.R(row, 3) = els[i].rEnd;
    s.R(row, 4) = els[i].col4;
  }
}

constexpr double R = kInfiniteRadius;

struct ChainCase {
  const char* name;
  std::vector<El> els;
};

const std::vector<ChainCase> kChains = {
    {"right turn: line, clothoid in, arc, clothoid out, line",
     {{0, 0, 120.0}, {R, 400.0, 200.0}, {400.0, 400.0, 150.0}, {400.0, R, 200.0}, {0, 0, 80.0}}},
    {"left turn with an egg clothoid between two arcs",
     {{0, 0, 50.0}, {-R, -300.0, 150.0}, {-300.0, -300.0, 90.0}, {-300.0, -600.0, 150.0},
      {-600.0, -600.0, 200.0}, {-600.0, -R, 150.0}}},
    {"reverse curve through a straight clothoid end",
     {{250.0, 250.0, 60.0}, {250.0, R, 120.0}, {-R, -180.0, 120.0}, {-180.0, -180.0, 100.0}}},
};

// The chain forward from the start of row 1, and backward from the end of the
// last row, meets every element end where the independent computation puts it.
TEST(ChainElements, ChainsMatchIndependentGeometry) {
  const Pose start{512.25, -130.5, 0.7};
  for (const auto& chain : kChains) {
    SCOPED_TRACE(chain.name);
    const int n = static_cast<int>(chain.els.size());
    std::vector<Pose> ends;
    Pose p = start;
    for (const auto& e : chain.els) ends.push_back(p = along(p, e));

    for (int d : {+1, -1}) {
      SCOPED_TRACE(d > 0 ? "forward" : "backward");
      TestRun t;
      Storage& s = t.run.alignment;
      load(s, chain.els);
      s.cur = 77;
      if (d > 0) {
        s.R(1, 5) = start.y, s.R(1, 6) = start.x, s.R(1, 17) = start.dir;
        chainElements(t.run, 1, n, +1);
      } else {
        s.R(n, 9) = ends.back().y, s.R(n, 10) = ends.back().x, s.R(n, 18) = ends.back().dir;
        chainElements(t.run, n, 1, -1);
      }
      EXPECT_EQ(s.cur, 77);
      for (int row = 1; row <= n; ++row) {
        const Pose b = row == 1 ? start : ends[static_cast<std::size_t>(row - 2)];
        const Pose e = ends[static_cast<std::size_t>(row - 1)];
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_NEAR(s.R(row, 5), b.y, 1e-7);
        EXPECT_NEAR(s.R(row, 6), b.x, 1e-7);
        EXPECT_NEAR(s.R(row, 17), b.dir, 1e-10);
        EXPECT_NEAR(s.R(row, 9), e.y, 1e-7);
        EXPECT_NEAR(s.R(row, 10), e.x, 1e-7);
        EXPECT_NEAR(s.R(row, 18), e.dir, 1e-10);
        EXPECT_NEAR(s.R(row, 21), elementLength(chain.els[static_cast<std::size_t>(row - 1)]), 1e-7);
        const El& el = chain.els[static_cast<std::size_t>(row - 1)];
        if (el.rBeg == el.rEnd && el.rBeg != 0.0) {
          // Centre to the right for a positive radius; tangent point V.
          EXPECT_NEAR(s.R(row, 15), b.y + el.rBeg * std::cos(b.dir), 1e-7);
          EXPECT_NEAR(s.R(row, 16), b.x - el.rBeg * std::sin(b.dir), 1e-7);
        }
        if (el.rBeg != 0.0 || el.rEnd != 0.0) {
          // The tangent intersection V lies on both end tangents.
          const double vy = s.R(row, 13), vx = s.R(row, 14);
          EXPECT_NEAR((vy - b.y) * std::cos(b.dir) - (vx - b.x) * std::sin(b.dir), 0.0, 1e-7);
          EXPECT_NEAR((vy - e.y) * std::cos(e.dir) - (vx - e.x) * std::sin(e.dir), 0.0, 1e-7);
        }
      }
    }
  }
}

// Circles of every size of central angle, including the semicircle, whose
// tangents are parallel: its end comes from the chord.
TEST(ChainElements, CircleOfAnyCentralAngle) {
  const Pose start{10.0, 20.0, 1.1};
  const struct {
    double r, grads;
  } cases[] = {{300.0, 50.0}, {300.0, 200.0}, {-300.0, 200.0}, {300.0, 300.0}, {-150.0, 390.0}, {80.0, 199.9999}};
  for (const auto& c : cases) {
    SCOPED_TRACE("R " + std::to_string(c.r) + " angle " + std::to_string(c.grads));
    const double len = std::fabs(c.r) * c.grads * M_PI / 200.0;
    const Pose end = alongArc(start, c.r, len);
    for (int d : {+1, -1}) {
      TestRun t;
      Storage& s = t.run.alignment;
      load(s, {{c.r, c.r, len}});
      if (d > 0) {
        s.R(1, 5) = start.y, s.R(1, 6) = start.x, s.R(1, 17) = start.dir;
      } else {
        s.R(1, 9) = end.y, s.R(1, 10) = end.x, s.R(1, 18) = end.dir;
      }
      chainElements(t.run, 1, 1, d);
      EXPECT_NEAR(s.R(1, 5), start.y, 1e-7);
      EXPECT_NEAR(s.R(1, 6), start.x, 1e-7);
      EXPECT_NEAR(s.R(1, 9), end.y, 1e-7);
      EXPECT_NEAR(s.R(1, 10), end.x, 1e-7);
      EXPECT_NEAR(s.R(1, 18) - s.R(1, 17), len / c.r, 1e-12);
    }
  }
}

// Which rows a call touches: a, a+d, ..., b with the old loop's trip count.
TEST(ChainElements, RowsProcessedAndHandOver) {
  const struct {
    const char* name;
    int a, b, d;
    std::vector<int> touched;  // rows whose computed length gets written
  } cases[] = {
      {"b == a - d forward: nothing", 3, 2, 1, {}},
      {"b == a - d backward: nothing", 3, 4, -1, {}},
      {"b behind a forward: zero trips", 5, 3, 1, {}},
      {"b behind a backward: zero trips", 3, 5, -1, {}},
      {"a == b: one row", 4, 4, 1, {4}},
      {"d = 0 counts as forward", 2, 4, 0, {2, 3, 4}},
      {"backward run", 5, 3, -1, {3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    load(s, {{0, 0, 10}, {0, 0, 11}, {0, 0, 12}, {0, 0, 13}, {0, 0, 14}, {0, 0, 15}});
    chainElements(t.run, c.a, c.b, c.d);
    for (int row = 1; row <= 6; ++row) {
      const bool expected = std::find(c.touched.begin(), c.touched.end(), row) != c.touched.end();
      EXPECT_EQ(s.R(row, 21) != 0.0, expected) << "row " << row;
    }
  }
}

// The hand-over stays inside the table: chaining the first row backward or
// the last row forward writes no row 0 or 101 (a checked build aborts on it).
TEST(ChainElements, HandOverStaysInTable) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.R(1, 4) = 10.0, s.R(1, 9) = 5.0, s.R(1, 10) = 7.0, s.R(1, 18) = 0.4;
  chainElements(t.run, 1, 1, -1);
  EXPECT_NEAR(s.R(1, 5), 5.0 - 10.0 * std::sin(0.4), 1e-12);
  s.R(100, 4) = 10.0, s.R(100, 5) = 1.0, s.R(100, 6) = 2.0, s.R(100, 17) = 0.3;
  chainElements(t.run, 100, 100, 1);
  EXPECT_NEAR(s.R(100, 10), 2.0 + 10.0 * std::cos(0.3), 1e-12);
  // The forward hand-over fills the next row's start.
  s.R(2, 4) = 3.0, s.R(2, 5) = 1.0, s.R(2, 6) = 1.0, s.R(2, 17) = 0.0;
  chainElements(t.run, 2, 2, 1);
  EXPECT_EQ(s.R(3, 5), s.R(2, 9));
  EXPECT_EQ(s.R(3, 6), s.R(2, 10));
  EXPECT_EQ(s.R(3, 17), s.R(2, 18));
}

// KWE against the numerically integrated clothoid from its origin.
TEST(ClothoidPointAtRadius, CoordinatesFromTheOrigin) {
  const struct {
    double a, r;
  } cases[] = {{200.0, 400.0}, {200.0, -400.0}, {150.0, 120.0}, {300.0, 200.0}, {90.0, 60.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("A " + std::to_string(c.a) + " R " + std::to_string(c.r));
    TestRun t;
    Storage& s = t.run.alignment;
    s.R(5, 4) = c.a;
    s.cur = 9;
    clothoidPointAtRadius(t.run, c.r, 5);
    EXPECT_EQ(s.cur, 9);
    const double len = c.a * c.a / std::fabs(c.r);
    const Pose p = alongClothoid({0, 0, 0}, 0.0, 1.0 / std::fabs(c.r), len);
    EXPECT_NEAR(s.R(5, 20), p.x, 1e-8);
    EXPECT_NEAR(s.R(5, 19), p.y, 1e-8);
    EXPECT_NEAR(s.R(5, 24), p.dir, 1e-14);
    EXPECT_DOUBLE_EQ(s.R(5, 22), c.a * c.a / c.r);
  }
}

TEST(ClothoidPointAtRadius, ZeroAndInfiniteRadius) {
  TestRun t;
  Storage& s = t.run.alignment;
  for (int c : {19, 20, 22, 24}) s.R(5, c) = 9.0;
  s.R(5, 4) = 200.0;
  clothoidPointAtRadius(t.run, 0.0, 5);
  for (int c : {19, 20, 22, 24}) EXPECT_EQ(s.R(5, c), 0.0);
  clothoidPointAtRadius(t.run, -kInfiniteRadius, 5);
  for (int c : {19, 20, 22, 24}) EXPECT_NEAR(s.R(5, c), 0.0, 1e-8);
  s.R(5, 4) = 0.0;
  s.R(5, 19) = 9.0;
  clothoidPointAtRadius(t.run, 300.0, 5);
  EXPECT_EQ(s.R(5, 19), 0.0);
}

TEST(IntersectTwoLines, Intersections) {
  const struct {
    const char* name;
    double y1, x1, dy1, dx1, y2, x2, dy2, dx2, y, x;
  } cases[] = {
      {"crossing", 0, 0, 1, 1, 10, 0, -1, 1, 5, 5},
      {"first line along Y (slope 1e8)", 3, 2, 1, 0, 0, 0, 1, 1, 2, 2},
      {"second line along Y", 0, 0, 1, 2, 7, 4, -1, 0, 2, 4},
      // Parallel: X of the second point, Y from the line with the smaller slope.
      {"parallel, second slope not larger", 0, 0, 1, 2, 5, 3, 1, 2, 5, 3},
      {"parallel, both along X", 1, 0, 0, 1, 4, 6, 0, -1, 4, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    double y = c.y1, x = c.x1;
    intersectTwoLines(t.run, y, x, c.dy1, c.dx1, c.y2, c.x2, c.dy2, c.dx2);
    EXPECT_NEAR(y, c.y, 1e-6);
    EXPECT_NEAR(x, c.x, 1e-6);
  }
}

// Callers pass table cells: the result cells may be the second line's point.
TEST(IntersectTwoLines, ResultCellsMayAliasTheInputs) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.R(1, 19) = 0.0, s.R(1, 20) = 0.0;  // first point
  double& y = s.R(1, 19);
  double& x = s.R(1, 20);
  intersectTwoLines(t.run, y, x, 1.0, 1.0, 10.0, y, -1.0, 1.0);  // second point (10, first Y = 0)
  EXPECT_NEAR(s.R(1, 19), 5.0, 1e-9);
  EXPECT_NEAR(s.R(1, 20), 5.0, 1e-9);
}

// FIXP on each kind: the point at column 7 and its offset point.
struct FixCase {
  const char* name;
  El el;
  double at, sBeg, sEnd;
};

TEST(PointAtLength, PointAndOffsetPointOnEachKind) {
  const FixCase cases[] = {
      {"line, offsets 1 and 3 at half length", {0, 0, 100.0}, 50.0, 1.0, 3.0},
      {"line, left offset", {0, 0, 80.0}, 30.0, -4.0, -4.0},
      {"right circle, offset toward the centre", {250.0, 250.0, 120.0}, 70.0, 5.0, 5.0},
      {"left circle, offsets growing", {-250.0, -250.0, 120.0}, 70.0, 2.0, 6.0},
      {"clothoid from a straight start", {R, 300.0, 180.0}, 60.0, 1.5, 1.5},
      {"clothoid toward a straight end, left", {-300.0, -R, 180.0}, 60.0, 0.0, 3.0},
      {"egg clothoid, start nearer the origin", {600.0, 300.0, 200.0}, 40.0, 1.0, 1.0},
      {"egg clothoid, end nearer the origin", {-300.0, -600.0, 200.0}, 40.0, -1.0, 2.0},
  };
  const Pose start{40.0, -25.0, 2.2};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    load(s, {c.el});
    const double len = elementLength(c.el);
    s.R(1, 5) = start.y, s.R(1, 6) = start.x;
    s.R(1, 7) = c.at, s.R(1, 8) = c.sBeg, s.R(1, 12) = c.sEnd;
    s.R(1, 22) = len;
    const bool line = c.el.rBeg == 0.0, circle = c.el.rBeg == c.el.rEnd;
    if (line) {
      s.R(1, 19) = start.dir;
    } else if (circle) {
      s.R(1, 15) = start.y + c.el.rBeg * std::cos(start.dir);
      s.R(1, 16) = start.x - c.el.rBeg * std::sin(start.dir);
    } else {
      // Origin of the clothoid and the direction of travel there.
      const double k1 = curvature(c.el.rBeg), k2 = curvature(c.el.rEnd);
      const double a2 = c.el.col4 * c.el.col4;
      Pose origin;
      if (std::fabs(k1) < std::fabs(k2)) {  // the start lies nearer the origin
        const double back = a2 * std::fabs(k1);
        // Run from the start back to the origin: reverse direction, curvature mirrored.
        origin = start;
        if (back > 0.0) {
          const Pose o = alongClothoid({start.y, start.x, start.dir + M_PI}, -k1, 0.0, back);
          origin = {o.y, o.x, o.dir - M_PI};
        }
      } else {
        origin = alongClothoid(start, k1, 0.0, a2 * std::fabs(k1));
      }
      s.R(1, 15) = origin.y, s.R(1, 16) = origin.x, s.R(1, 24) = origin.dir;
    }
    pointAtLength(t.run, 1, LengthCheck::Accept);

    const double k1 = curvature(c.el.rBeg), k2 = curvature(c.el.rEnd);
    const Pose p = line     ? alongLine(start, c.at)
                   : circle ? alongArc(start, c.el.rBeg, c.at)
                            : alongClothoid(start, k1, k1 + (k2 - k1) * c.at / len, c.at);
    const double off = c.sBeg + (c.sEnd - c.sBeg) * c.at / len;
    EXPECT_NEAR(s.R(1, 11), len - c.at, 1e-9);
    EXPECT_NEAR(s.R(1, 23), p.y, 1e-7);
    EXPECT_NEAR(s.R(1, 24), p.x, 1e-7);
    EXPECT_NEAR(s.R(1, 19), p.y + off * std::cos(p.dir), 1e-7);
    EXPECT_NEAR(s.R(1, 20), p.x - off * std::sin(p.dir), 1e-7);
    const double w = c.sBeg != c.sEnd ? std::atan2(c.sEnd - c.sBeg, len) : 0.0;
    EXPECT_NEAR(std::remainder(s.R(1, 22) - (p.dir + w), 2 * M_PI), 0.0, 1e-9);
  }
}

// Column 7 left 0 is taken from the rest in column 11.
TEST(PointAtLength, LengthTakenFromTheEndSide) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.R(1, 4) = 100.0, s.R(1, 22) = 100.0, s.R(1, 11) = 30.0, s.R(1, 19) = 0.0;
  pointAtLength(t.run, 1, LengthCheck::Report);
  EXPECT_DOUBLE_EQ(s.R(1, 7), 70.0);
  EXPECT_DOUBLE_EQ(s.R(1, 24), 70.0);
}

// An element of length 0 (column 22) gets the start offset, no division by zero.
TEST(PointAtLength, ZeroLengthGivesTheStartOffset) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.R(1, 5) = 3.0, s.R(1, 6) = 4.0, s.R(1, 8) = 1.5, s.R(1, 12) = 3.0, s.R(1, 19) = 0.0;
  pointAtLength(t.run, 1, LengthCheck::Accept);
  EXPECT_DOUBLE_EQ(s.R(1, 19), 4.5);  // 1.5 to the right of direction 0
  EXPECT_DOUBLE_EQ(s.R(1, 20), 4.0);
  EXPECT_DOUBLE_EQ(s.R(1, 22), 0.0);  // offset-line angle 0
}

// An improbable offset is reported but keeps its side.
TEST(PointAtLength, LargeOffsetKeepsItsSide) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.R(4, 1) = 4.0, s.R(4, 22) = 100.0, s.R(4, 7) = 50.0, s.R(4, 8) = -120.0, s.R(4, 12) = -120.0;
  s.R(4, 19) = 0.0;
  s.cur = 2;
  pointAtLength(t.run, 4, LengthCheck::Report);
  EXPECT_DOUBLE_EQ(s.R(4, 19), -120.0);  // left of direction 0
  EXPECT_EQ(s.cur, 2);
  EXPECT_NE(t.listingUtf8().find("\n ELEMENT    4. USANNSYNLIG SIDEMÅL  120.00\n"), std::string::npos)
      << t.listingUtf8();
}

// The offset message starts at 99 m, on either side.
TEST(PointAtLength, OffsetMessageFrom99Metres) {
  const struct {
    double offset;
    const char* message;  // "" none
  } cases[] = {
      {98.99, ""},
      {99.0, "\n ELEMENT    4. USANNSYNLIG SIDEMÅL   99.00\n"},
      {-98.99, ""},
      {-99.0, "\n ELEMENT    4. USANNSYNLIG SIDEMÅL   99.00\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    TestRun t;
    Storage& s = t.run.alignment;
    s.R(4, col::kElNr) = 4.0, s.R(4, col::kLengthCopy) = 100.0, s.R(4, col::kLBeg) = 50.0;
    s.R(4, col::kSBeg) = c.offset, s.R(4, col::kSEnd) = c.offset;
    pointAtLength(t.run, 4, LengthCheck::Report);
    EXPECT_DOUBLE_EQ(s.R(4, col::kPointOffY), c.offset);
    if (std::string(c.message).empty()) {
      EXPECT_EQ(t.listingUtf8(), "");
    } else {
      EXPECT_NE(t.listingUtf8().find(c.message), std::string::npos) << t.listingUtf8();
    }
  }
}

// LengthCheck::Report reports a point outside the element; Accept takes it as
// it is.
TEST(PointAtLength, LengthCheck) {
  const struct {
    double at;
    LengthCheck check;
    bool reported;
  } cases[] = {{50.0, LengthCheck::Report, false},
               {120.0, LengthCheck::Report, true},
               {-5.0, LengthCheck::Report, true},
               {120.0, LengthCheck::Accept, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at) + (c.check == LengthCheck::Report ? " report" : " accept"));
    TestRun t;
    Storage& s = t.run.alignment;
    s.R(3, 1) = 3.0, s.R(3, 22) = 100.0, s.R(3, 7) = c.at, s.R(3, 19) = 0.0;
    pointAtLength(t.run, 3, c.check);
    const bool found = t.listingUtf8().find(" EL    3. LENGDE ANGITT") != std::string::npos;
    EXPECT_EQ(found, c.reported) << t.listingUtf8();
    EXPECT_DOUBLE_EQ(s.R(3, 24), c.at);  // placed all the same
  }
}

}  // namespace

namespace {

// With the print switch negative: the routine's trace line, then traceRow's
// three lines of 8F14.3 for the row.
TEST(ChainElements, TraceLines) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.printSwitch = -1.0;
  s.R(2, 1) = 2.0, s.R(2, 4) = 12.5;
  chainElements(t.run, 2, 2, 1);
  const std::string expected =
      "\n"
      " *** EFO          2         2         1\n"
      "         2.000         0.000         0.000        12.500         0.000         0.000         0.000"
      "         0.000\n"
      "         0.000        12.500         0.000         0.000         0.000         0.000         0.000"
      "         0.000\n"
      "         0.000         0.000         0.000         0.000        12.500         0.000         0.000"
      "         0.000\n";
  std::string got = t.listingUtf8();
  got.erase(std::remove(got.begin(), got.end(), '\r'), got.end());
  EXPECT_EQ(got, expected);
}

}  // namespace

namespace {

// FIXP on a clothoid with tracing: its own line, clothoidPointAtRadius's (radius F15.5, the
// row and the current element), then the row.
TEST(PointAtLength, TraceLines) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.printSwitch = -0.5;
  s.cur = 6;
  s.R(2, 2) = kInfiniteRadius, s.R(2, 3) = 250.0, s.R(2, 4) = 100.0, s.R(2, 22) = 40.0, s.R(2, 7) = 20.0;
  pointAtLength(t.run, 2, LengthCheck::Accept);
  const std::string got = t.listingUtf8();
  EXPECT_EQ(got.rfind("\n ***FIXP       2       1\n\n ***KWE      500.00000       2       6\n", 0), 0u) << got;
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 2 + 2 + 3);
}

}  // namespace
