// Single points projected onto circular arcs, checked against the closed form
// of the drawn circle: points on either side, beyond the centre (the foot lies
// opposite the direction from the centre), on arcs of either turn, on an arc
// longer than a half circle, and beyond an arc's end (not possible).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_deck.hpp"

namespace {

constexpr double kGrads = 200.0 / M_PI;

struct Arc {
  double cx, cy;    // centre
  double radius;    // signed: + turns right
  double phi0;      // direction from the centre to the begin point, radians
  double length;
  double beginStation;
};

// Point, tangent direction (radians) and right normal at arc length s.
struct Pose {
  double x, y, dir;
};
Pose at(const Arc& a, double s) {
  const double r = std::fabs(a.radius);
  const double sign = a.radius > 0.0 ? 1.0 : -1.0;
  const double phi = a.phi0 + sign * s / r;
  return {a.cx + r * std::cos(phi), a.cy + r * std::sin(phi), phi + sign * M_PI / 2.0};
}

std::string mm(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

double field(const std::string& line, std::size_t from, std::size_t width) {
  if (line.size() < from + width) return NAN;
  return std::stod(line.substr(from, width));
}

double gradDiff(double a, double b) {
  double d = std::fmod(a - b, 400.0);
  if (d <= -200.0) d += 400.0;
  if (d > 200.0) d -= 400.0;
  return d;
}

struct Case {
  const char* what;
  double s;       // arc length of the foot from the begin
  double offset;  // signed distance of the point (+ right)
  bool possible;
};

TEST(MainLineSinglePoints, ArcPointsAgainstTheCircle) {
  const std::vector<Arc> arcs{
      {1000.0, 2000.0, 300.0, 0.0, 200.0, 100.0},       // right turn
      {5000.0, 3000.0, -250.0, 1.0, 180.0, 2000.0},     // left turn
      {7000.0, 9000.0, 100.0, 2.5, 400.0, 0.0},         // right, longer than a half circle
      {-3000.0, 4000.0, -120.0, 4.0, 420.0, 500.0},     // left, longer than a half circle
  };
  for (std::size_t k = 0; k < arcs.size(); ++k) {
    const Arc& arc = arcs[k];
    SCOPED_TRACE("arc " + std::to_string(k));
    const double r = std::fabs(arc.radius);
    const double inward = arc.radius > 0.0 ? 1.0 : -1.0;  // the centre's side
    const std::vector<Case> cases{
        {"outside", 0.3 * arc.length, -inward * 12.0, true},
        {"inside", 0.6 * arc.length, inward * 0.4 * r, true},
        {"beyond the centre", 0.5 * arc.length, inward * (r + 40.0), true},
        {"beyond the centre, near the end", 0.9 * arc.length, inward * (1.5 * r), true},
        {"on the arc", 0.75 * arc.length, 0.0, true},
    };
    const Pose b = at(arc, 0.0), e = at(arc, arc.length);
    std::ostringstream d;
    d << "90 LIRO-2103 A PROSJEKT2 8 VEGKONTOR 22.12. 2026\n91 SIRKELBUE\n92 ENKELTPUNKTER\n93 PROVE\n";
    d << "10 3 " << mm(arc.beginStation) << " " << arc.radius << " " << arc.radius << " 0\n";
    d << "10 " << mm(b.x) << " " << mm(b.y) << " " << mm(e.x) << " " << mm(e.y) << " "
      << mm(arc.beginStation + arc.length) << "\n";
    std::vector<Pose> points;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Pose f = at(arc, cases[i].s);
      const double n = f.dir + M_PI / 2.0;
      points.push_back({f.x + cases[i].offset * std::cos(n), f.y + cases[i].offset * std::sin(n), 0.0});
      d << "2 3 " << 301 + i << " " << mm(points.back().x) << " " << mm(points.back().y) << "\n";
    }
    // A point on the circle's continuation beyond the arc's end.
    const Pose past = at(arc, arc.length + 30.0);
    d << "2 3 399 " << mm(past.x) << " " << mm(past.y) << "\n99\n";

    const std::string text = liro::testing::runDeck(d.str()).listingUtf8();
    ASSERT_EQ(text.find("BEREGNING AVBRUTT"), std::string::npos) << text;
    std::vector<std::string> lines;
    {
      std::istringstream in(text);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    for (std::size_t i = 0; i <= cases.size(); ++i) {
      const bool last = i == cases.size();
      SCOPED_TRACE(last ? "past the end" : cases[i].what);
      const int number = last ? 399 : static_cast<int>(301 + i);
      const Pose p = last ? past : points[i];
      // The foot: the circle's point in the point's direction from the
      // centre when the arc holds it, else the opposite one.
      const double sign = arc.radius > 0.0 ? 1.0 : -1.0;
      const double psi = std::atan2(p.y - arc.cy, p.x - arc.cx);
      double foot = -1.0;
      for (double turn : {0.0, M_PI}) {
        double u = std::fmod(sign * (psi + turn - arc.phi0), 2.0 * M_PI);
        if (u < 0.0) u += 2.0 * M_PI;
        if (u * r <= arc.length) {
          foot = u * r;
          break;
        }
      }
      char head[16];
      std::snprintf(head, sizeof head, " %5d", number);
      std::size_t at_line = lines.size();
      for (std::size_t l = 0; l + 1 < lines.size(); ++l) {
        if (lines[l].rfind(head, 0) == 0 && lines[l].size() == 63) at_line = l;
      }
      if (foot < 0.0) {
        EXPECT_EQ(at_line, lines.size()) << text;
        char msg[96];
        std::snprintf(msg, sizeof msg, " UTSETTING AV PKT. NR.%6d IKKE MULIG PÅ EL. NR.    3.", number);
        EXPECT_NE(text.find(msg), std::string::npos) << text;
        continue;
      }
      ASSERT_LT(at_line, lines.size()) << text;
      const std::string& res = lines[at_line + 1];
      const Pose f = at(arc, foot);
      const double n = f.dir + M_PI / 2.0;
      const double offset = (p.x - f.x) * std::cos(n) + (p.y - f.y) * std::sin(n);
      double dir = std::fmod(f.dir * kGrads, 400.0);
      if (dir < 0.0) dir += 400.0;
      EXPECT_NEAR(field(res, 6, 11), arc.beginStation + foot, 3e-3) << res;
      EXPECT_NEAR(gradDiff(field(res, 17, 12), dir), 0.0, 2e-3) << res;
      EXPECT_NEAR(field(res, 29, 10), offset, 3e-3) << res;
      EXPECT_NEAR(field(res, 39, 13), f.x, 3e-3) << res;
      EXPECT_NEAR(field(res, 52, 11), f.y, 3e-3) << res;
      // The drawn foot, unless the circle's nearer point lies on the arc.
      if (!last && std::fabs(foot - cases[i].s) < 1e-6) {
        EXPECT_NEAR(offset, cases[i].offset, 1e-3);
      }
    }
  }
}
}  // namespace
