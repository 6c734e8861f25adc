// Whole runs of generated decks of 2102 jobs: seeded roads of line -
// clothoid - arc - clothoid - line (one to three curves), given as table-10
// cards, with a traverse of points 150 to 250 m apart beside the road; every
// third job sets out chord points at 25 m and the line from them, the others
// the line every 20 m with side offsets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "road_generator.hpp"

namespace {

using namespace liro::bench;

std::string traverseDeck(int jobs, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::ostringstream d;
  char buf[160];
  for (int j = 0; j < jobs; ++j) {
    d << "90 LIRO-2102 A BENK " << j + 1 << "\n91 GENERERT VEG\n92 POLYGONDRAG\n93\n";
    const Road road = drawRoad(rng);
    Pose p = road.start;
    const std::vector<RoadElement>& els = road.elements;
    std::ostringstream rows, traverse, intervals;
    double station = 0.0, nextTraverse = 0.0;
    int k = 0, pp = 0;
    const double side = u(rng) < 0.5 ? -25.0 : 25.0;
    for (const RoadElement& e : els) {
      const double k0 = e.curvatureBegin(), k1 = e.curvatureEnd();
      const Pose q = along(p, k0, k1, e.len);
      std::snprintf(buf, sizeof buf, "10 %d %.3f %.3f %.3f %.3f\n", ++k, station, e.rb, e.re, e.a);
      rows << buf;
      std::snprintf(buf, sizeof buf, "10 %.3f %.3f %.3f %.3f %.3f\n", p.x, p.y, q.x, q.y, station + e.len);
      rows << buf;
      while (nextTraverse <= station + e.len) {
        const double s = nextTraverse - station;
        const Pose m = along(p, k0, k0 + (k1 - k0) * s / e.len, std::max(s, 1e-6));
        std::snprintf(buf, sizeof buf, "3 %d %.3f %.3f\n", ++pp, m.x + side * std::cos(m.dir + 1.5708),
                      m.y + side * std::sin(m.dir + 1.5708));
        traverse << buf;
        nextTraverse += 150.0 + 100.0 * u(rng);
      }
      std::snprintf(buf, sizeof buf, "1 %d 20 %.2f %.2f\n", k, j % 3 == 0 ? 0.0 : 1.5, j % 3 == 0 ? 0.0 : 1.5);
      intervals << buf;
      p = q;
      station += e.len;
    }
    std::snprintf(buf, sizeof buf, "3 %d %.3f %.3f\n", ++pp, p.x + side * std::cos(p.dir + 1.5708),
                  p.y + side * std::sin(p.dir + 1.5708));
    traverse << buf;
    d << traverse.str() << (j % 3 == 0 ? "4 25\n" : "") << intervals.str() << rows.str() << "99\n";
  }
  d << "90 SLUT\n";
  return d.str();
}

void BM_TraverseRun(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const std::string deck = traverseDeck(jobs, 2102);
  runDeck(state, deck, jobs, "traverse");
}
BENCHMARK(BM_TraverseRun)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
