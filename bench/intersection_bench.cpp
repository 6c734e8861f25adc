// Whole runs of generated decks of 2104 jobs: seeded roads of line -
// clothoid - arc - clothoid - line (one to three curves) as table-10 cards,
// each element crossed by a side road (a straight element) at 40 to 160
// grads, and two intersections per crossing: the elements themselves and
// their offset lines 3.5 m to the right and to the left.
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "road_generator.hpp"

namespace {

using namespace liro::bench;

std::string intersectionDeck(int jobs, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::ostringstream d;
  char buf[200];
  for (int j = 0; j < jobs; ++j) {
    d << "90 LIRO-2104 A BENK " << j + 1 << "\n91 GENERERT VEG MED SIDEVEGER\n92\n93\n";
    const Road road = drawRoad(rng);
    Pose p = road.start;
    const std::vector<RoadElement>& els = road.elements;
    double station = 0.0;
    int k = 0;
    std::ostringstream sides, pairs;
    int point = 0;
    for (const RoadElement& e : els) {
      const double k0 = e.curvatureBegin(), k1 = e.curvatureEnd();
      const Pose q = along(p, k0, k1, e.len);
      std::snprintf(buf, sizeof buf, "10 %d %.3f %.3f %.3f %.3f\n", ++k, station, e.rb, e.re, e.a);
      d << buf;
      std::snprintf(buf, sizeof buf, "10 %.3f %.3f %.3f %.3f %.3f\n", p.x, p.y, q.x, q.y, station + e.len);
      d << buf;
      // A side road across the middle of the element.
      const double t = e.len * (0.3 + 0.4 * u(rng));
      const Pose m = along(p, k0, k0 + (k1 - k0) * t / e.len, t);
      const double angle = m.dir + (40.0 + 120.0 * u(rng)) * 3.14159265 / 200.0;
      const int side = 100 + k;
      std::snprintf(buf, sizeof buf, "10 %d 0 0 0 0\n10 %.3f %.3f %.3f %.3f 80.000\n", side,
                    m.x - 40.0 * std::cos(angle), m.y - 40.0 * std::sin(angle), m.x + 40.0 * std::cos(angle),
                    m.y + 40.0 * std::sin(angle));
      sides << buf;
      std::snprintf(buf, sizeof buf, "1 %d %d 0 0\n1 %d 0 0 %.3f %.3f\n", ++point, k, side, m.x + 2.0, m.y - 1.5);
      pairs << buf;
      std::snprintf(buf, sizeof buf, "1 %d %d 3.5 3.5\n1 %d -3.5 -3.5 %.3f %.3f\n", ++point, k, side, m.x - 1.0,
                    m.y + 2.0);
      pairs << buf;
      p = q;
      station += e.len;
    }
    d << sides.str() << pairs.str() << "99\n";
  }
  d << "90 SLUT\n";
  return d.str();
}

void BM_IntersectionRun(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const std::string deck = intersectionDeck(jobs, 2104);
  runDeck(state, deck, jobs, "intersection");
}
BENCHMARK(BM_IntersectionRun)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
