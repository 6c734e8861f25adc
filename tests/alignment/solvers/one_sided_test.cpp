// The one-sided method and its solvers, at call level on element tables set
// up here, checked against independent geometry.
#include "alignment/solvers/one_sided.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alignment/interpretation.hpp"
#include "alignment/storage.hpp"
#include "job/job_loop.hpp"
#include "support/independent_geometry.hpp"
#include "support/invariance.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::kInfiniteRadius;
using liro::alignment::kNoSolution;
using liro::alignment::Storage;
using liro::testing::Pose;
using liro::testing::TestRun;
namespace ig = liro::testing;
namespace inv = liro::testing::invariance;
namespace sv = liro::alignment::solvers;

// ---------------------------------------------------------------------------
// Independent helpers

// A chain element of known shape: radius 0 is a line.
struct Piece {
  double r = 0.0;
  double len = 0.0;
};

Pose along(Pose p, const Piece& e) { return e.r == 0.0 ? ig::alongLine(p, e.len) : ig::alongArc(p, e.r, e.len); }

// Pose after the chain run forward from p, or (backward) the pose of the
// chain's first element start when p is the end of its last element.
Pose chainForward(Pose p, const std::vector<Piece>& chain) {
  for (const Piece& e : chain) p = along(p, e);
  return p;
}
Pose chainBackward(Pose p, const std::vector<Piece>& chain) {
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = along(p, Piece{it->r, -it->len});
  return p;
}

// The chain offsets (row 94) of a chain: its end relative to its start in
// the frame of the start direction (forward), or its start relative to its
// end (backward).
void setOffsets(Storage& s, const std::vector<Piece>& chain, int d) {
  const Pose o = d > 0 ? chainForward({0, 0, 0}, chain) : chainBackward({0, 0, 0}, chain);
  s.R(94, 22) = o.x;
  s.R(94, 23) = o.y;
  s.R(94, 24) = o.dir;
}

// Clothoid from pose p with curvature k0 to k1 over len; the foot of the
// perpendicular from (gy, gx): arc length and signed distance (right +).
struct Foot {
  double l = 0.0, dist = 0.0;
};
Foot footOnClothoid(Pose p, double k0, double k1, double len, double gy, double gx) {
  auto along = [&](double l) {
    const Pose q = l == 0.0 ? p : ig::alongClothoid(p, k0, k0 + (k1 - k0) * l / len, l);
    return (gy - q.y) * std::sin(q.dir) + (gx - q.x) * std::cos(q.dir);
  };
  double lo = 0.0, hi = len;
  double flo = along(lo);
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2, fm = along(mid);
    if ((fm > 0) == (flo > 0)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
    }
  }
  const double l = (lo + hi) / 2;
  const Pose q = ig::alongClothoid(p, k0, k0 + (k1 - k0) * l / len, l);
  return {l, (gy - q.y) * std::cos(q.dir) - (gx - q.x) * std::sin(q.dir)};
}

// Smallest distance from (gy, gx) to the clothoid: a scan, then the foot of
// the perpendicular by bisection in the best interval.
double distanceToClothoid(Pose p, double k0, double k1, double len, double gy, double gx) {
  auto at = [&](double l) { return l == 0.0 ? p : ig::alongClothoid(p, k0, k0 + (k1 - k0) * l / len, l); };
  auto along = [&](double l) {
    const Pose q = at(l);
    return (gy - q.y) * std::sin(q.dir) + (gx - q.x) * std::cos(q.dir);
  };
  const int n = 100;
  double best = 1e300;
  for (int i = 0; i <= n; ++i) {
    const Pose q = at(len * i / n);
    best = std::min(best, std::hypot(gy - q.y, gx - q.x));
  }
  for (int i = 0; i < n; ++i) {
    double lo = len * i / n, hi = len * (i + 1) / n;
    double flo = along(lo);
    if ((flo > 0) == (along(hi) > 0)) continue;
    for (int k = 0; k < 50; ++k) {
      const double mid = (lo + hi) / 2, fm = along(mid);
      if ((fm > 0) == (flo > 0)) {
        lo = mid;
        flo = fm;
      } else {
        hi = mid;
      }
    }
    const Pose q = at((lo + hi) / 2);
    best = std::min(best, std::hypot(gy - q.y, gx - q.x));
  }
  return best;
}

double curv(double r) { return ig::curvature(r); }

}  // namespace
namespace liro::testing {
// A direction difference brought into (-pi, pi].
inline double angleDiffForTest(double a) { return std::remainder(a, 2.0 * M_PI); }
}  // namespace liro::testing
namespace {

// ---------------------------------------------------------------------------
// Table set-up

// A fixed straight line: start point, direction, length.
void fixedLine(Storage& s, int e, Pose start, double len) {
  const Pose end = ig::alongLine(start, len);
  s.R(e, 1) = e;
  s.R(e, 4) = len;
  s.R(e, 5) = start.y;
  s.R(e, 6) = start.x;
  s.R(e, 9) = end.y;
  s.R(e, 10) = end.x;
  for (int c : {17, 18, 19, 20}) s.R(e, c) = start.dir;
  s.R(e, 22) = len;
  s.M(e) = 1;
}

// A fixed circle: start pose, radius, arc length; centre in 15, 16.
void fixedCircle(Storage& s, int e, Pose start, double r, double len) {
  const Pose end = ig::alongArc(start, r, len);
  s.R(e, 1) = e;
  s.R(e, 2) = r;
  s.R(e, 3) = r;
  s.R(e, 4) = len;
  s.R(e, 5) = start.y;
  s.R(e, 6) = start.x;
  s.R(e, 9) = end.y;
  s.R(e, 10) = end.x;
  s.R(e, 15) = start.y + r * std::cos(start.dir);
  s.R(e, 16) = start.x - r * std::sin(start.dir);
  s.R(e, 17) = s.R(e, 19) = start.dir;
  s.R(e, 18) = s.R(e, 20) = end.dir;
  s.R(e, 22) = len;
  s.M(e) = 1;
}

// An element of given shape that carries the constraint point G; column 10
// as a direction constraint leaves it (-1.0), which takes the first solution.
void shapeWithPoint(Storage& s, int e, double r1, double r2, double a, double gy, double gx, double col10 = -1.0) {
  s.R(e, 1) = e;
  s.R(e, 2) = r1;
  s.R(e, 3) = r2;
  s.R(e, 4) = a;
  s.R(e, 5) = gy;
  s.R(e, 6) = gx;
  s.R(e, 10) = col10;
  s.R(99, 22) = gy;
  s.R(99, 23) = gx;
  s.R(99, 24) = col10;
}

// ---------------------------------------------------------------------------
// The choice between roots

TEST(OneSidedChoice, LaterRootReplacesByTheSignOfColumnTen) {
  struct Case {
    double s, kept, later;
    bool replaces;
  } cases[] = {
      {-1.0, 10.0, 5.0, true},   // s negative: the nearer one
      {-1.0, 5.0, 10.0, false},
      {-1.0, 7.0, 7.0, true},    // equally near: the later one
      {0.0, 10.0, 5.0, false},   // s zero: the farther one
      {0.0, 5.0, 10.0, true},
      {0.0, 7.0, 7.0, true},
      {2.5, 5.0, 10.0, true},    // s positive as s zero
      {2.5, 10.0, 5.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sv::laterRootReplaces(c.s, c.kept, c.later), c.replaces) << c.s << " " << c.kept << " " << c.later;
  }
}

TEST(OneSidedChoice, PointOfAStraightElementOnTheCircleLocus) {
  struct Case {
    double p96, p97, s;
    int row;
  } cases[] = {
      {-1.0, 5.0, 0.0, 97},  // a point behind the chain end is never taken
      {-1.0, -2.0, 0.0, 97},
      {5.0, -1.0, -1.0, 96},
      {3.0, 8.0, -1.0, 96},  // both ahead: s negative the nearer
      {3.0, 8.0, 0.0, 97},   // s zero the farther
      {8.0, 3.0, 0.0, 96},
      {8.0, 3.0, -1.0, 97},
      {8.0, 3.0, 1.0, 97},
      {4.0, 4.0, 0.0, 97},   // a tangent point given twice
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sv::lineCandidateRow(c.p96, c.p97, c.s), c.row) << c.p96 << " " << c.p97 << " " << c.s;
  }
}

// ---------------------------------------------------------------------------
// oneSidedFromLine: F a straight line

struct StepCase {
  const char* name;
  int d;
  std::vector<Piece> chain;
};

// Element rows of a step: forward F = 1, chain 2.., K last; backward K = 1,
// chain, F last.
struct Rows {
  int f, k;
};
Rows rowsFor(Storage& s, int d, std::size_t chainLen) {
  const int n = static_cast<int>(chainLen) + 2;
  s.n = n;
  return d > 0 ? Rows{1, n} : Rows{n, 1};
}

// Connection pose on a line F at the length found.
Pose onLine(const Storage& s, int f, int d, double w) {
  if (d > 0) return ig::alongLine({s.R(f, 5), s.R(f, 6), s.R(f, 19)}, w);
  return ig::alongLine({s.R(f, 9), s.R(f, 10), s.R(f, 20)}, -w);
}
Pose onCircle(const Storage& s, int f, int d, double w) {
  if (d > 0) return ig::alongArc({s.R(f, 5), s.R(f, 6), s.R(f, 19)}, s.R(f, 2), w);
  return ig::alongArc({s.R(f, 9), s.R(f, 10), s.R(f, 20)}, s.R(f, 2), -w);
}
// K's joining pose: its start forward, its end backward.
Pose joining(Pose connection, const std::vector<Piece>& chain, int d) {
  return d > 0 ? chainForward(connection, chain) : chainBackward(connection, chain);
}

const std::vector<StepCase> kSteps = {
    {"forward, neighbours", 1, {}},
    {"forward, through an arc", 1, {{-250.0, 60.0}}},
    {"backward, neighbours", -1, {}},
    {"backward, through a line and an arc", -1, {{0.0, 20.0}, {300.0, 45.0}}},
};

// G on K at mu from K's joining end (forward: ahead of its start; backward:
// behind its end), for the connection at lambda on F.
struct Target {
  double gy = 0.0, gx = 0.0;
};
Target pointOnK(Pose q, double rk, double mu, int d) {
  const Pose g = rk == 0.0 ? ig::alongLine(q, d * mu) : ig::alongArc(q, rk, d * mu);
  return {g.y, g.x};
}

// Start pose of a clothoid of length len whose end pose is e.
Pose clothoidStartFromEnd(Pose e, double k0, double k1, double len) {
  const Pose back = ig::alongClothoid({e.y, e.x, e.dir + M_PI}, -k1, -k0, len);
  return {back.y, back.x, back.dir - M_PI};
}

TEST(OneSidedGra, StraightElementThroughItsPointFromALine) {
  for (const StepCase& c : kSteps) {
    TestRun t;
    Storage& s = t.run.alignment;
    const Rows r = rowsFor(s, c.d, c.chain.size());
    fixedLine(s, r.f, {1000.0, 2000.0, 0.4}, 500.0);
    setOffsets(s, c.chain, c.d);
    s.R(94, 24) += 0.5;  // K leaves the chain turned by 0.5 rad
    const double lambda = 180.0;
    Pose q0 = joining(onLine(s, r.f, c.d, lambda), c.chain, c.d);
    q0.dir += 0.5;
    const Target g = pointOnK(q0, 0.0, 140.0, c.d);
    shapeWithPoint(s, r.k, 0.0, 0.0, 0.0, g.gy, g.gx);
    sv::oneSidedFromLine(t.run, r.f, r.k, c.d);
    ASSERT_EQ(s.status, 0) << c.name;
    EXPECT_NEAR(s.R(96, 22), lambda, 1e-6) << c.name;
  }
}

// A straight K parallel to F has no intersection: no solution.
TEST(OneSidedGra, StraightElementParallelToTheLineHasNoSolution) {
  for (int d : {1, -1}) {
    TestRun t;
    Storage& s = t.run.alignment;
    const Rows r = rowsFor(s, d, 0);
    fixedLine(s, r.f, {0.0, 0.0, 1.0}, 300.0);
    shapeWithPoint(s, r.k, 0.0, 0.0, 0.0, 50.0, 10.0);
    sv::oneSidedFromLine(t.run, r.f, r.k, d);
    EXPECT_EQ(s.status, kNoSolution) << d;
  }
}

// F a line or a circle, K a line or a circle: K from the connection found
// passes through G.
TEST(OneSidedLineCircle, ElementThroughItsPointFromALineOrACircle) {
  struct Case {
    bool circleF;
    StepCase step;
    double rk, lambda, mu;
  };
  const std::vector<Case> cases = {
      {false, kSteps[0], 400.0, 120.0, 90.0},   {false, kSteps[1], -300.0, 200.0, 150.0},
      {false, kSteps[2], 350.0, 60.0, 200.0},   {false, kSteps[3], -500.0, 250.0, 100.0},
      {true, kSteps[0], 0.0, 40.0, 120.0},      {true, kSteps[1], 0.0, 90.0, 60.0},
      {true, kSteps[2], 0.0, 30.0, 150.0},      {true, kSteps[0], -350.0, 70.0, 110.0},
      {true, kSteps[3], 400.0, 100.0, 80.0},    {true, kSteps[2], 900.0, 20.0, 140.0},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    const int d = c.step.d;
    const Rows r = rowsFor(s, d, c.step.chain.size());
    if (c.circleF) {
      fixedCircle(s, r.f, {1000.0, 2000.0, 0.4}, 600.0, 150.0);
    } else {
      fixedLine(s, r.f, {1000.0, 2000.0, 0.4}, 500.0);
    }
    setOffsets(s, c.step.chain, d);
    if (c.rk == 0.0) s.R(94, 24) += 0.3;
    auto conn = [&](double w) { return c.circleF ? onCircle(s, r.f, d, w) : onLine(s, r.f, d, w); };
    auto joinPose = [&](double w) {
      Pose q = joining(conn(w), c.step.chain, d);
      if (c.rk == 0.0) q.dir += 0.3;
      return q;
    };
    const Target g = pointOnK(joinPose(c.lambda), c.rk, c.mu, d);
    shapeWithPoint(s, r.k, c.rk, c.rk, 0.0, g.gy, g.gx);
    if (c.circleF) {
      sv::oneSidedFromCircle(t.run, r.f, r.k, d);
    } else {
      sv::oneSidedFromLine(t.run, r.f, r.k, d);
    }
    const std::string name = std::string(c.circleF ? "circle F, " : "line F, ") + c.step.name + ", K r " +
                             std::to_string(c.rk);
    ASSERT_EQ(s.status, 0) << name;
    const Pose q = joinPose(s.R(96, 22));
    if (c.rk == 0.0) {
      EXPECT_NEAR((g.gy - q.y) * std::cos(q.dir) - (g.gx - q.x) * std::sin(q.dir), 0.0, 1e-6) << name;
      EXPECT_GE(d * ((g.gy - q.y) * std::sin(q.dir) + (g.gx - q.x) * std::cos(q.dir)), 0.0) << name;
    } else {
      const double cy = q.y + c.rk * std::cos(q.dir), cx = q.x - c.rk * std::sin(q.dir);
      EXPECT_NEAR(std::hypot(g.gy - cy, g.gx - cx), std::fabs(c.rk), 1e-6) << name;
    }
  }
}

// ---------------------------------------------------------------------------
// oneSidedFromLine and oneSidedFromCircle with a clothoid K

TEST(OneSidedClothoidK, ClothoidOfGivenParameterThroughItsPoint) {
  struct Case {
    const char* name;
    bool circleF;
    int d;
    double r1, r2, a;
    double lambda, at;  // connection on F; G at this fraction of K
  };
  const Case cases[] = {
      {"line F, forward", false, 1, kInfiniteRadius, 300.0, 200.0, 150.0, 0.6},
      {"line F, backward", false, -1, 300.0, kInfiniteRadius, 200.0, 80.0, 0.3},
      {"circle F, forward", true, 1, 600.0, 250.0, 180.0, 50.0, 0.7},
      {"circle F, backward", true, -1, 250.0, 600.0, 180.0, 90.0, 0.4},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    const Rows r = rowsFor(s, c.d, 0);
    if (c.circleF) {
      fixedCircle(s, r.f, {1000.0, 2000.0, 0.4}, 600.0, 150.0);
    } else {
      fixedLine(s, r.f, {1000.0, 2000.0, 0.4}, 500.0);
    }
    const double k0 = curv(c.r1), k1 = curv(c.r2);
    const double len = std::fabs(c.a * c.a * (k1 - k0));
    auto startOfK = [&](double w) {
      const Pose conn = c.circleF ? onCircle(s, r.f, c.d, w) : onLine(s, r.f, c.d, w);
      return c.d > 0 ? conn : clothoidStartFromEnd(conn, k0, k1, len);
    };
    const Pose g = ig::alongClothoid(startOfK(c.lambda), k0, k0 + (k1 - k0) * c.at, len * c.at);
    shapeWithPoint(s, r.k, c.r1, c.r2, c.a, g.y, g.x);
    if (c.circleF) {
      sv::oneSidedFromCircle(t.run, r.f, r.k, c.d);
    } else {
      sv::oneSidedFromLine(t.run, r.f, r.k, c.d);
    }
    ASSERT_EQ(s.status, 0) << c.name;
    EXPECT_NEAR(distanceToClothoid(startOfK(s.R(96, 22)), k0, k1, len, g.y, g.x), 0.0, 0.002) << c.name;
  }
}

// ---------------------------------------------------------------------------
// oneSidedMethod

// A chain element of known shape and length (method code 10).
void chainElement(Storage& s, int e, const Piece& p) {
  s.R(e, 1) = e;
  s.R(e, 2) = p.r;
  s.R(e, 3) = p.r;
  s.R(e, 4) = p.len;
  s.M(e) = 10;
}

// Checks a fixed step: the connection point lies on F, the chain from there
// reaches K's joining end in the table, and K runs tangentially from there
// through G, which is its far end.
void expectStep(const Storage& s, int f, int k, int d, bool circleF, const std::vector<Piece>& chain, double rk,
                double gy, double gx, const std::string& name) {
  // Connection point and F's direction there, from the table.
  const double cy = s.R(f, d > 0 ? 9 : 5), cx = s.R(f, d > 0 ? 10 : 6);
  Pose conn{cy, cx, 0.0};
  if (circleF) {
    const double zy = s.R(f, 15), zx = s.R(f, 16), rf = s.R(f, 2);
    EXPECT_NEAR(std::hypot(cy - zy, cx - zx), std::fabs(rf), 1e-6) << name;
    conn.dir = std::atan2(cy - zy, cx - zx) + (rf > 0 ? M_PI / 2 : -M_PI / 2);
  } else {
    const Pose ref{s.R(f, d > 0 ? 5 : 9), s.R(f, d > 0 ? 6 : 10), s.R(f, d > 0 ? 19 : 20)};
    EXPECT_NEAR((cy - ref.y) * std::cos(ref.dir) - (cx - ref.x) * std::sin(ref.dir), 0.0, 1e-6) << name;
    conn.dir = ref.dir;
  }
  const Pose q = joining(conn, chain, d);
  const int jy = d > 0 ? 5 : 9, jx = d > 0 ? 6 : 10, jd = d > 0 ? 17 : 18;
  EXPECT_NEAR(s.R(k, jy), q.y, 1e-6) << name;
  EXPECT_NEAR(s.R(k, jx), q.x, 1e-6) << name;
  EXPECT_NEAR(ig::angleDiffForTest(s.R(k, jd) - q.dir), 0.0, 1e-9) << name;
  EXPECT_NEAR(s.R(k, d > 0 ? 9 : 5), gy, 1e-9) << name;
  EXPECT_NEAR(s.R(k, d > 0 ? 10 : 6), gx, 1e-9) << name;
  if (rk == 0.0) {
    EXPECT_NEAR((gy - q.y) * std::cos(q.dir) - (gx - q.x) * std::sin(q.dir), 0.0, 1e-6) << name;
    EXPECT_NEAR(s.R(k, 21), std::hypot(gy - q.y, gx - q.x), 1e-6) << name;
  } else {
    const double zy = q.y + rk * std::cos(q.dir), zx = q.x - rk * std::sin(q.dir);
    EXPECT_NEAR(std::hypot(gy - zy, gx - zx), std::fabs(rk), 1e-6) << name;
    EXPECT_NEAR(s.R(k, 15), zy, 1e-6) << name;
    EXPECT_NEAR(s.R(k, 16), zx, 1e-6) << name;
    // The arc from the joining end to G, in the running sense.
    const Pose start = d > 0 ? q : ig::alongArc(q, rk, -s.R(k, 21));
    const Pose end = ig::alongArc(start, rk, s.R(k, 21));
    const Pose other = d > 0 ? end : start;
    EXPECT_NEAR(other.y, gy, 1e-6) << name;
    EXPECT_NEAR(other.x, gx, 1e-6) << name;
    EXPECT_NEAR(ig::angleDiffForTest(s.R(k, 18) - end.dir), 0.0, 1e-9) << name;
    EXPECT_NEAR(ig::angleDiffForTest(s.R(k, 17) - start.dir), 0.0, 1e-9) << name;
  }
}

TEST(OneSidedMet2, FixesTheConnectionAndTheElementThroughItsPoint) {
  struct Case {
    bool circleF;
    StepCase step;
    double rk, lambda, mu;
  };
  const std::vector<Case> cases = {
      {false, kSteps[0], 300.0, 120.0, 90.0},  {false, kSteps[1], 400.0, 200.0, 150.0},
      {false, kSteps[2], -350.0, 60.0, 200.0}, {false, kSteps[3], 0.0, 250.0, 100.0},
      {false, kSteps[1], 0.0, 90.0, 60.0},     {true, kSteps[1], 0.0, 90.0, 60.0},
      {true, kSteps[0], -350.0, 70.0, 110.0},
      {true, kSteps[3], 400.0, 100.0, 80.0},  {true, kSteps[2], 0.0, 30.0, 150.0},
      // A backward arc of more than a quarter circle keeps a positive central
      // angle and is accepted.
      {false, kSteps[2], -300.0, 60.0, 600.0}, {true, kSteps[2], 250.0, 60.0, 500.0},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    const int d = c.step.d;
    const Rows r = rowsFor(s, d, c.step.chain.size());
    if (c.circleF) {
      fixedCircle(s, r.f, {1000.0, 2000.0, 0.4}, 600.0, 150.0);
    } else {
      fixedLine(s, r.f, {1000.0, 2000.0, 0.4}, 500.0);
    }
    for (std::size_t i = 0; i < c.step.chain.size(); ++i) {
      chainElement(s, d > 0 ? 2 + static_cast<int>(i) : 2 + static_cast<int>(i), c.step.chain[i]);
    }
    // G from a known connection (the chain run independently).
    const Pose conn = c.circleF ? onCircle(s, r.f, d, c.lambda) : onLine(s, r.f, d, c.lambda);
    const Target g = pointOnK(joining(conn, c.step.chain, d), c.rk, c.mu, d);
    shapeWithPoint(s, r.k, c.rk, c.rk, 0.0, g.gy, g.gx);
    s.M(r.k) = 1;
    const std::string name = std::string(c.circleF ? "circle F, " : "line F, ") + c.step.name + ", K r " +
                             std::to_string(c.rk);
    const Storage before = s;
    if (d > 0) {
      sv::oneSidedMethod(t.run, r.f, r.k, 1);
    } else {
      sv::oneSidedMethod(t.run, r.k, r.f, -1);
    }
    ASSERT_EQ(s.status, 0) << name << "\n" << t.listingUtf8();
    expectStep(s, r.f, r.k, d, c.circleF, c.step.chain, c.rk, g.gy, g.gx, name);
    if (d < 0) {
      EXPECT_EQ(s.M(r.k), 1) << name;
      // A direction of 0 is a backward step too.
      TestRun t0;
      Storage& s0 = t0.run.alignment;
      s0 = before;
      sv::oneSidedMethod(t0.run, r.k, r.f, 0);
      for (int e = 1; e <= s.n; ++e) {
        for (int col = 1; col <= 24; ++col) EXPECT_EQ(s0.R(e, col), s.R(e, col)) << name << " D = 0";
      }
    }
  }
}

// When the fixed element before the gap is the last of a fixed group, the
// first candidate is no element (kind 0): it is passed over and the
// connection is made on the last element of the group.
TEST(OneSidedMet2, PassesOverACandidateThatIsNoElement) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.n = 4;
  fixedLine(s, 1, {1000.0, 2000.0, 0.4}, 100.0);
  fixedCircle(s, 2, ig::alongLine({1000.0, 2000.0, 0.4}, 100.0), 600.0, 200.0);
  s.M(1) = 11;
  s.M(2) = 11;
  const std::vector<Piece> chain = {{0.0, 30.0}};
  chainElement(s, 3, chain[0]);
  const Pose conn = onCircle(s, 2, 1, 120.0);
  const Target g = pointOnK(joining(conn, chain, 1), 250.0, 90.0, 1);
  shapeWithPoint(s, 4, 250.0, 250.0, 0.0, g.gy, g.gx);
  s.M(4) = 1;
  sv::oneSidedMethod(t.run, 2, 4, 1);
  ASSERT_EQ(s.status, 0) << t.listingUtf8() << s.R(96, 22);
  expectStep(s, 2, 4, 1, true, chain, 250.0, g.gy, g.gx, "group end");
  EXPECT_EQ(t.listingUtf8().find("INGEN LØSNING"), std::string::npos);
}

TEST(OneSidedMet2, ReportsAnElementThatCannotReachItsPoint) {
  struct Case {
    const char* name;
    double rk;
    double gy, gx;  // relative to F's start, F running along +X
    const char* message;
  } cases[] = {
      // A circle of radius 50 cannot reach a point 200 m off F's line.
      {"circle too small", 50.0, 200.0, 100.0, "AVSTAND RETTLINJE-SIRKELSENTRUM"},
      // A line leaving F turned by the chain cannot bend back to a point
      // behind its start.
      {"point behind the start", 0.0, -20.0, -300.0, "TVANGSPUNKTET LIGGER I TILSTØTENDE ELEMENTS OMRÅDE"},
  };
  // Tracing never changes the outcome (the old routines went on after a
  // failed intersection when the print switch was negative).
  for (const Case& c : cases)
  for (double printSwitch : {0.0, -1.0}) {
    TestRun t;
    Storage& s = t.run.alignment;
    s.printSwitch = printSwitch;
    s.n = 3;
    fixedLine(s, 1, {0.0, 0.0, 0.0}, 500.0);
    chainElement(s, 2, {200.0, 100.0});
    shapeWithPoint(s, 3, c.rk, c.rk, 0.0, c.gy, c.gx);
    s.M(3) = 1;
    sv::oneSidedMethod(t.run, 1, 3, 1);
    EXPECT_EQ(s.status, kNoSolution) << c.name << " " << printSwitch;
    const std::string lst = t.listingUtf8();
    EXPECT_NE(lst.find(c.message), std::string::npos) << c.name << "\n" << lst;
    EXPECT_NE(lst.find("ELEMENT    3. INGEN LØSNING INNENFOR TILSLUTNINGSELEMENTET"), std::string::npos)
        << c.name << "\n" << lst;
  }
}

TEST(OneSidedClothoidK, NoPositionOnTheClothoidReachesThePoint) {
  for (bool circleF : {false, true}) {
    TestRun t;
    Storage& s = t.run.alignment;
    t.shared.workBudget = 100000;  // the search ends by itself, well within this
    const Rows r = rowsFor(s, 1, 0);
    if (circleF) {
      fixedCircle(s, r.f, {1000.0, 2000.0, 0.4}, 600.0, 150.0);
    } else {
      fixedLine(s, r.f, {1000.0, 2000.0, 0.4}, 500.0);
    }
    // 400 m to the left: a clothoid turning right to radius 300 over 133 m
    // never gets there.
    shapeWithPoint(s, r.k, kInfiniteRadius, 300.0, 200.0, 1000.0 - 400.0 * std::cos(0.4),
                   2000.0 + 400.0 * std::sin(0.4));
    if (circleF) {
      sv::oneSidedFromCircle(t.run, r.f, r.k, 1);
    } else {
      sv::oneSidedFromLine(t.run, r.f, r.k, 1);
    }
    EXPECT_EQ(s.status, kNoSolution) << circleF;
    EXPECT_NE(t.listingUtf8().find("MINSTE AVSTAND MELLOM DE GEOMETRISKE STEDER"), std::string::npos)
        << circleF << "\n" << t.listingUtf8();
  }
}

// ---------------------------------------------------------------------------
// perpendicularFootOnClothoid

// A clothoid row placed from its start pose, computed as a fixed element.
void placedClothoid(TestRun& t, int e, Pose start, double r1, double r2, double a) {
  Storage& s = t.run.alignment;
  const double len = std::fabs(a * a * (curv(r2) - curv(r1)));
  const Pose end = ig::alongClothoid(start, curv(r1), curv(r2), len);
  s.R(e, 1) = e;
  s.R(e, 2) = r1;
  s.R(e, 3) = r2;
  s.R(e, 4) = a;
  s.R(e, 5) = start.y;
  s.R(e, 6) = start.x;
  s.R(e, 9) = end.y;
  s.R(e, 10) = end.x;
  s.R(e, 17) = start.dir;
  s.R(e, 18) = end.dir;
}

TEST(OneSidedAbst, DistanceFromTheFootOfThePerpendicular) {
  struct Case {
    double r1, r2, a;
    double off, at;  // G: off metres right of the clothoid at the fraction at of its length
  };
  const Case cases[] = {
      {kInfiniteRadius, 200.0, 150.0, 3.0, 0.5},
      {-kInfiniteRadius, -200.0, 150.0, -7.5, 0.3},
      {400.0, 120.0, 180.0, 12.0, 0.8},
      {-150.0, -900.0, 120.0, 0.8, 0.15},
      {250.0, kInfiniteRadius, 160.0, -2.0, 0.95},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    s.n = 1;
    const Pose start{500.0, 800.0, 1.1};
    placedClothoid(t, 1, start, c.r1, c.r2, c.a);
    const double k0 = curv(c.r1), k1 = curv(c.r2);
    const double len = std::fabs(c.a * c.a * (k1 - k0));
    const Pose p = ig::alongClothoid(start, k0, k0 + (k1 - k0) * c.at, len * c.at);
    const double gy = p.y + c.off * std::cos(p.dir), gx = p.x - c.off * std::sin(p.dir);
    s.R(99, 22) = gy;
    s.R(99, 23) = gx;
    const Pose end = ig::alongClothoid(start, k0, k1, len);
    double z1 = (gy - start.y) * std::sin(start.dir) + (gx - start.x) * std::cos(start.dir);
    const double z2 = (gy - end.y) * std::sin(end.dir) + (gx - end.x) * std::cos(end.dir);
    ASSERT_LT(z1 * z2, 0.0);
    const double as = z1;
    sv::perpendicularFootOnClothoid(t.run, z1, z2, 1);
    const Foot foot = footOnClothoid(start, k0, k1, len, gy, gx);
    EXPECT_NEAR(z1, foot.dist, 0.0005) << c.r1 << " " << c.r2;
    EXPECT_NEAR(foot.dist, c.off, 1e-6);
    // With G abreast the offset at the end is negative: the search still
    // steps to the foot instead of returning the start offset.
    EXPECT_GT(std::fabs(as - foot.dist), 1.0);
  }
}

// A step that lands past the foot does not end the search: here the first
// secant step overshoots (its distance biased by more than a centimetre) and
// the search goes on to the foot.
TEST(OneSidedAbst, GoesOnPastAnOvershootingStep) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.n = 1;
  const Pose start{0.0, 0.0, 0.0};
  const double a = 60.0, r2 = 40.0;  // a sharp clothoid: the secant is poor
  placedClothoid(t, 1, start, kInfiniteRadius, r2, a);
  const double k1 = 1.0 / r2, len = a * a / r2;
  const Pose p = ig::alongClothoid(start, 0.0, k1 * 0.9, len * 0.9);
  const double gy = p.y + 25.0 * std::cos(p.dir), gx = p.x - 25.0 * std::sin(p.dir);
  s.R(99, 22) = gy;
  s.R(99, 23) = gx;
  const Pose end = ig::alongClothoid(start, 0.0, k1, len);
  double z1 = gy * std::sin(start.dir) + gx * std::cos(start.dir);
  const double z2 = (gy - end.y) * std::sin(end.dir) + (gx - end.x) * std::cos(end.dir);
  // The first secant step, independently: where it lands and what it gives.
  const double l1 = len * z1 / (z1 - z2);
  const Pose q1 = ig::alongClothoid(start, 0.0, k1 * l1 / len, l1);
  const double along1 = (gy - q1.y) * std::sin(q1.dir) + (gx - q1.x) * std::cos(q1.dir);
  const double dist1 = (gy - q1.y) * std::cos(q1.dir) - (gx - q1.x) * std::sin(q1.dir);
  const Foot foot = footOnClothoid(start, 0.0, k1, len, gy, gx);
  ASSERT_LT(along1, -0.0005);                       // the step overshoots
  ASSERT_GT(std::fabs(dist1 - foot.dist), 0.01);    // and its distance is biased
  sv::perpendicularFootOnClothoid(t.run, z1, z2, 1);
  EXPECT_NEAR(z1, foot.dist, 0.0005);
}

// With column 10 at 0 (no direction sign) the other centre is taken, from
// which G lies behind the circle's start: the central angle is negative and
// the step fails.  The old routine finished the circle all the same when the
// print switch was negative; tracing never changes the table.
TEST(OneSidedMet2, CircleWithItsPointBehindItsStartIsRefused) {
  std::vector<std::vector<double>> rowK;
  for (double printSwitch : {0.0, -1.0}) {
    TestRun t;
    Storage& s = t.run.alignment;
    s.printSwitch = printSwitch;
    s.n = 2;
    fixedLine(s, 1, {1000.0, 2000.0, 0.4}, 500.0);
    const Target g = pointOnK(onLine(s, 1, 1, 120.0), 300.0, 90.0, 1);
    shapeWithPoint(s, 2, 300.0, 300.0, 0.0, g.gy, g.gx, 0.0);
    s.M(2) = 1;
    sv::oneSidedMethod(t.run, 1, 2, 1);
    EXPECT_EQ(s.status, kNoSolution) << printSwitch;
    EXPECT_NE(t.listingUtf8().find("ELEMENT    2. TVANGSPUNKTET LIGGER I TILSTØTENDE ELEMENTS OMRÅDE   -90.00"),
              std::string::npos)
        << t.listingUtf8();
    std::vector<double> row;
    for (int col = 1; col <= 24; ++col) row.push_back(s.R(2, col));
    rowK.push_back(row);
  }
  EXPECT_EQ(rowK[0], rowK[1]);
}

// ---------------------------------------------------------------------------
// oneSidedFromClothoid: F a clothoid

TEST(OneSidedKlo, ElementThroughItsPointFromAClothoid) {
  struct Case {
    const char* name;
    int d;
    std::vector<Piece> chain;
    double r1, r2, a;  // K (radius 0 both: a line)
    double lambda, mu;  // connection on F from its start; G on K (fraction for a clothoid)
  };
  const std::vector<Case> cases = {
      {"line, forward", 1, {}, 0.0, 0.0, 0.0, 60.0, 150.0},
      {"line, backward through an arc", -1, {{400.0, 40.0}}, 0.0, 0.0, 0.0, 100.0, 120.0},
      {"circle, forward through a line", 1, {{0.0, 30.0}}, 500.0, 500.0, 0.0, 80.0, 90.0},
      {"circle, backward", -1, {}, -350.0, -350.0, 0.0, 40.0, 70.0},
      {"clothoid, forward", 1, {}, 300.0, kInfiniteRadius, 150.0, 70.0, 0.5},
      {"clothoid, backward", -1, {}, -kInfiniteRadius, -250.0, 160.0, 90.0, 0.6},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    const Rows r = rowsFor(s, c.d, c.chain.size());
    // F: from the straight end to radius 300 over 120 m (A = 189.7).
    const double fa = std::sqrt(300.0 * 120.0), fr2 = 300.0;
    const Pose fStart{1000.0, 2000.0, 0.4};
    placedClothoid(t, r.f, fStart, kInfiniteRadius, fr2, fa);
    s.M(r.f) = 1;
    liro::alignment::clothoidBetweenEnds(t.run, r.f);
    const double fk1 = 1.0 / fr2, flen = 120.0;
    setOffsets(s, c.chain, c.d);
    auto connection = [&](double fromStart) {
      return fromStart == 0.0 ? fStart : ig::alongClothoid(fStart, 0.0, fk1 * fromStart / flen, fromStart);
    };
    const Pose q0 = joining(connection(c.lambda), c.chain, c.d);
    const bool clothoidK = c.r1 != c.r2;
    const double k0 = curv(c.r1), k1 = curv(c.r2), klen = std::fabs(c.a * c.a * (k1 - k0));
    auto kStart = [&](Pose q) { return c.d > 0 ? q : clothoidStartFromEnd(q, k0, k1, klen); };
    Target g;
    if (clothoidK) {
      const Pose p = ig::alongClothoid(kStart(q0), k0, k0 + (k1 - k0) * c.mu, klen * c.mu);
      g = {p.y, p.x};
    } else {
      g = pointOnK(q0, c.r1, c.mu, c.d);
    }
    shapeWithPoint(s, r.k, c.r1, c.r2, c.a, g.gy, g.gx);
    sv::oneSidedFromClothoid(t.run, r.f, r.k, c.d);
    ASSERT_EQ(s.status, 0) << c.name << "\n" << t.listingUtf8();
    const double w = s.R(96, 22);
    const Pose q = joining(connection(c.d > 0 ? w : flen - w), c.chain, c.d);
    if (clothoidK) {
      EXPECT_LT(distanceToClothoid(kStart(q), k0, k1, klen, g.gy, g.gx), 0.002) << c.name;
    } else if (c.r1 == 0.0) {
      EXPECT_NEAR((g.gy - q.y) * std::cos(q.dir) - (g.gx - q.x) * std::sin(q.dir), 0.0, 0.001) << c.name;
    } else {
      const double cy = q.y + c.r1 * std::cos(q.dir), cx = q.x - c.r1 * std::sin(q.dir);
      EXPECT_NEAR(std::hypot(g.gy - cy, g.gx - cx), std::fabs(c.r1), 0.001) << c.name;
    }
  }
}

TEST(OneSidedKlo, NoPositionOnTheClothoidReachesThePoint) {
  struct Case {
    const char* name;
    double r1, r2, a;
  } cases[] = {
      {"line", 0.0, 0.0, 0.0},
      {"clothoid", 300.0, kInfiniteRadius, 150.0},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    t.shared.workBudget = 100000;  // the search ends by itself, well within this
    s.n = 2;
    placedClothoid(t, 1, {0.0, 0.0, 0.0}, kInfiniteRadius, 300.0, std::sqrt(300.0 * 120.0));
    s.M(1) = 1;
    liro::alignment::clothoidBetweenEnds(t.run, 1);
    // A point far behind and to the left of F: no element leaving F forward reaches it.
    shapeWithPoint(s, 2, c.r1, c.r2, c.a, -400.0, -900.0);
    sv::oneSidedFromClothoid(t.run, 1, 2, 1);
    EXPECT_EQ(s.status, kNoSolution) << c.name;
    EXPECT_NE(t.listingUtf8().find("SIST PRØVDE LENGDE"), std::string::npos) << c.name << "\n" << t.listingUtf8();
  }
}

// A failed search for a clothoid K leaves the element after K (before it,
// backward) as it was: no trial direction of K stays there.
TEST(OneSidedClothoidK, AFailedSearchLeavesTheNextElementAsItWas) {
  struct Case {
    const char* name;
    char fKind;  // 'l' line, 'c' circle, 'k' clothoid
    int d;
  } cases[] = {
      {"line F, forward", 'l', 1},     {"line F, backward", 'l', -1},     {"circle F, forward", 'c', 1},
      {"circle F, backward", 'c', -1}, {"clothoid F, forward", 'k', 1}, {"clothoid F, backward", 'k', -1},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    t.shared.workBudget = 1000000;
    s.n = 3;
    const int f = c.d > 0 ? 1 : 3, next = c.d > 0 ? 3 : 1;
    const Pose p0{1000.0, 2000.0, 0.4};
    if (c.fKind == 'l') fixedLine(s, f, p0, 500.0);
    if (c.fKind == 'c') fixedCircle(s, f, p0, 600.0, 150.0);
    if (c.fKind == 'k') {
      placedClothoid(t, f, p0, kInfiniteRadius, 300.0, std::sqrt(300.0 * 120.0));
      s.M(f) = 1;
      liro::alignment::clothoidBetweenEnds(t.run, f);
    }
    fixedLine(s, next, {1500.0, 2500.0, 1.3}, 80.0);
    // 400 m to the left of F and 300 m behind its start: out of K's reach.
    const double gy = p0.y - 400.0 * std::cos(p0.dir) - 300.0 * std::sin(p0.dir);
    const double gx = p0.x + 400.0 * std::sin(p0.dir) - 300.0 * std::cos(p0.dir);
    if (c.d > 0) {
      shapeWithPoint(s, 2, kInfiniteRadius, 300.0, 200.0, gy, gx);
    } else {
      shapeWithPoint(s, 2, 300.0, kInfiniteRadius, 200.0, gy, gx);
    }
    const Storage before = s;
    if (c.fKind == 'l') sv::oneSidedFromLine(t.run, f, 2, c.d);
    if (c.fKind == 'c') sv::oneSidedFromCircle(t.run, f, 2, c.d);
    if (c.fKind == 'k') sv::oneSidedFromClothoid(t.run, f, 2, c.d);
    EXPECT_EQ(s.status, kNoSolution) << c.name;
    for (int col = 1; col <= 24; ++col) EXPECT_EQ(s.R(next, col), before.R(next, col)) << c.name << " column " << col;
  }
}

// ---------------------------------------------------------------------------
// Whole jobs: the decks tests/decks/onesided_*.deck, solved by the program,
// checked against independent geometry and for invariance.

using ig::readDeck;

// An element of the deck: its shape and its constraint points (Y, X).
struct DeckElement {
  double r1 = 0.0, r2 = 0.0, a = 0.0, len = 0.0;
  double y1 = 0.0, x1 = 0.0, y2 = 0.0, x2 = 0.0;
  int c1 = 0, c2 = 0;
};

std::vector<DeckElement> deckElements(const std::string& deck) {
  std::vector<DeckElement> els;
  for (const std::string& card : inv::splitLines(deck)) {
    const auto f = inv::fieldsOf(card);
    if (f.size() < 11 || inv::cardType(card) != 2) continue;
    std::vector<double> v;
    for (std::size_t i = 1; i < f.size(); ++i) v.push_back(inv::numberOf(f[i]));
    if (v[8] == 0.0) {
      els.push_back({v[1], v[2], v[3], v[4]});
    } else if (!els.empty()) {
      DeckElement& e = els.back();
      e.x1 = v[0];
      e.x2 = v[1];
      e.y1 = v[2];
      e.y2 = v[3];
      e.c1 = static_cast<int>(v[8]);
      e.c2 = static_cast<int>(v[9]);
    }
  }
  return els;
}

// The solved table after the job (result phase: true coordinates, grads).
Storage solveDeck(const std::string& deck, std::string& listingUtf8) {
  TestRun t(deck);
  liro::job::jobLoop(t.shared, liro::programTable(t.programs));
  listingUtf8 = t.listingUtf8();
  return t.run.alignment;
}

double radians(double gon) { return ig::toRadians(gon); }

Pose startOf(const Storage& s, int e) { return {s.R(e, 5), s.R(e, 6), radians(s.R(e, 17))}; }
Pose endOf(const Storage& s, int e) { return {s.R(e, 9), s.R(e, 10), radians(s.R(e, 18))}; }

// The end of element e run independently from its start over its length.
Pose runElement(const Storage& s, int e) {
  const double r1 = s.R(e, 2), r2 = s.R(e, 3), len = s.R(e, 21);
  const Pose p = startOf(s, e);
  if (r1 == 0.0 && r2 == 0.0) return ig::alongLine(p, len);
  if (r1 == r2) return ig::alongArc(p, r1, len);
  // A clothoid cut short at a connection keeps its radii in the table: its
  // curvature runs from the start radius at the rate 1 / A^2.
  const double k0 = curv(r1), rate = (curv(r2) > k0 ? 1.0 : -1.0) / (s.R(e, 4) * s.R(e, 4));
  return ig::alongClothoid(p, k0, k0 + rate * len, len);
}

// Smallest distance from (y, x) to element e (within its length).
double distanceToElement(const Storage& s, int e, double y, double x) {
  const double r1 = s.R(e, 2), r2 = s.R(e, 3), len = s.R(e, 21);
  const Pose p = startOf(s, e);
  if (r1 == r2 && r1 != 0.0) {
    const double cy = p.y + r1 * std::cos(p.dir), cx = p.x - r1 * std::sin(p.dir);
    const double from = std::atan2(p.y - cy, p.x - cx), to = std::atan2(y - cy, x - cx);
    const double swept = std::remainder((to - from) * (r1 > 0 ? 1 : -1), 2 * M_PI) * std::fabs(r1);
    if (swept >= -1e-6 && swept <= len + 1e-6) return std::fabs(std::hypot(y - cy, x - cx) - std::fabs(r1));
    return std::min(std::hypot(y - p.y, x - p.x), std::hypot(y - s.R(e, 9), x - s.R(e, 10)));
  }
  if (r1 == 0.0 && r2 == 0.0) {
    const double along = (y - p.y) * std::sin(p.dir) + (x - p.x) * std::cos(p.dir);
    const double across = (y - p.y) * std::cos(p.dir) - (x - p.x) * std::sin(p.dir);
    if (along >= -1e-6 && along <= len + 1e-6) return std::fabs(across);
    return std::min(std::hypot(y - p.y, x - p.x), std::hypot(y - s.R(e, 9), x - s.R(e, 10)));
  }
  return distanceToClothoid(p, curv(r1), curv(r2), len, y, x);
}

// Distance of (y, x) from the whole line or circle that element e lies on.
double distanceToCurve(const Storage& s, int e, double y, double x) {
  const Pose p = startOf(s, e);
  const double r = s.R(e, 2);
  if (r == 0.0) return std::fabs((y - p.y) * std::cos(p.dir) - (x - p.x) * std::sin(p.dir));
  const double cy = p.y + r * std::cos(p.dir), cx = p.x - r * std::sin(p.dir);
  return std::fabs(std::hypot(y - cy, x - cx) - std::fabs(r));
}

struct DeckCase {
  const char* name;
  int f, k;          // the fixed element and the element through its point
  double kLength;    // K's length when its own data give it (0: to G)
};

const DeckCase kDeckCases[] = {
    {"onesided_line_from_circle", 1, 2, 0.0},     {"onesided_circle_from_line", 1, 2, 0.0},
    {"onesided_clothoid_from_line", 1, 2, 0.0},   {"onesided_clothoid_from_circle", 1, 2, 0.0},
    {"onesided_line_through_chain", 1, 3, 0.0},   {"onesided_line_from_clothoid", 1, 2, 0.0},
    {"onesided_back_line", 2, 1, 0.0},            {"onesided_back_circle", 2, 1, 0.0},
    {"onesided_back_clothoid", 2, 1, 0.0},        {"onesided_open_end", 1, 2, 200.0},
};

TEST(OneSidedDecks, SolvedAgainstIndependentGeometry) {
  for (const DeckCase& c : kDeckCases) {
    const std::string deck = readDeck(c.name);
    ASSERT_FALSE(deck.empty()) << c.name;
    const auto els = deckElements(deck);
    const int n = static_cast<int>(els.size());
    std::string lst;
    const Storage s = solveDeck(deck, lst);
    const std::string name = c.name;
    ASSERT_EQ(s.n, n) << name;
    EXPECT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << name << "\n" << lst;
    for (int e = 1; e <= n; ++e) {
      EXPECT_GT(s.R(e, 1), 0.0) << name << " element " << e << " not computed";
      const Pose run = runElement(s, e), end = endOf(s, e);
      EXPECT_NEAR(run.y, end.y, 0.001) << name << " element " << e;
      EXPECT_NEAR(run.x, end.x, 0.001) << name << " element " << e;
      EXPECT_NEAR(std::remainder(run.dir - end.dir, 2 * M_PI), 0.0, 1e-6) << name << " element " << e;
    }
    // The chain runs on tangentially, and its elements keep their lengths.
    for (int e = 1; e < n; ++e) {
      EXPECT_NEAR(s.R(e, 9), s.R(e + 1, 5), 1e-6) << name << " after " << e;
      EXPECT_NEAR(s.R(e, 10), s.R(e + 1, 6), 1e-6) << name << " after " << e;
      EXPECT_NEAR(std::remainder(radians(s.R(e, 18) - s.R(e + 1, 17)), 2 * M_PI), 0.0, 1e-7) << name << " after " << e;
    }
    for (int e = std::min(c.f, c.k) + 1; e < std::max(c.f, c.k); ++e) {
      EXPECT_NEAR(s.R(e, 21), els[static_cast<std::size_t>(e - 1)].len, 1e-6) << name << " chain " << e;
    }
    // F keeps its given points (on its line, circle or whole clothoid) and
    // its far end.
    const DeckElement& fe = els[static_cast<std::size_t>(c.f - 1)];
    const DeckElement& ke = els[static_cast<std::size_t>(c.k - 1)];
    const bool forward = c.f < c.k;
    EXPECT_NEAR(s.R(c.f, forward ? 5 : 9), forward ? fe.y1 : fe.y2, 1e-6) << name;
    EXPECT_NEAR(s.R(c.f, forward ? 6 : 10), forward ? fe.x1 : fe.x2, 1e-6) << name;
    if (fe.r1 != fe.r2) {
      const Pose whole = ig::alongClothoid(startOf(s, c.f), curv(fe.r1), curv(fe.r2),
                                           fe.a * fe.a * std::fabs(curv(fe.r2) - curv(fe.r1)));
      EXPECT_NEAR(whole.y, fe.y2, 0.001) << name;
      EXPECT_NEAR(whole.x, fe.x2, 0.001) << name;
    } else {
      EXPECT_LT(distanceToCurve(s, c.f, fe.y1, fe.x1), 1e-6) << name;
      EXPECT_LT(distanceToCurve(s, c.f, fe.y2, fe.x2), 1e-6) << name;
    }
    // K passes through its point: at its far end when its length is open.
    EXPECT_LT(distanceToElement(s, c.k, ke.y1, ke.x1), 0.0005) << name;
    if (ke.r1 != ke.r2) {
      EXPECT_NEAR(s.R(c.k, 21), ke.a * ke.a * std::fabs(curv(ke.r2) - curv(ke.r1)), 0.001) << name;
    } else if (c.kLength != 0.0) {
      EXPECT_NEAR(s.R(c.k, 21), c.kLength, 0.001) << name;
    } else {
      EXPECT_NEAR(s.R(c.k, forward ? 9 : 5), ke.y1, 1e-6) << name;
      EXPECT_NEAR(s.R(c.k, forward ? 10 : 6), ke.x1, 1e-6) << name;
    }
  }
}

TEST(OneSidedDecks, InvariantUnderMovePrintSwitchAndRepetition) {
  for (const DeckCase& c : kDeckCases) {
    SCOPED_TRACE(c.name);
    inv::expectInvariant(readDeck(c.name));
  }
}

}  // namespace
