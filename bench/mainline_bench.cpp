// Whole runs of generated decks of 2103 jobs: seeded roads of line -
// clothoid - arc - clothoid - line (one to three curves), given as table-10
// cards, with an adjusted line widening along the clothoids set out every
// 20 m and six single points per job.
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "road_generator.hpp"

namespace {

using namespace liro::bench;

std::string mainLineDeck(int jobs, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::ostringstream d;
  char buf[160];
  for (int j = 0; j < jobs; ++j) {
    d << "90 LIRO-2103 A BENK " << j + 1 << "\n91 GENERERT VEG\n92\n93\n";
    const Road road = drawRoad(rng);
    Pose p = road.start;
    const std::vector<RoadElement>& els = road.elements;
    double station = 0.0;
    int k = 0;
    for (const RoadElement& e : els) {
      const double k0 = e.curvatureBegin(), k1 = e.curvatureEnd();
      const Pose q = along(p, k0, k1, e.len);
      std::snprintf(buf, sizeof buf, "10 %d %.3f %.3f %.3f %.3f\n", ++k, station, e.rb, e.re, e.a);
      d << buf;
      std::snprintf(buf, sizeof buf, "10 %.3f %.3f %.3f %.3f %.3f\n", p.x, p.y, q.x, q.y, station + e.len);
      d << buf;
      if (k % 2 == 0) {
        const Pose m = along(p, k0, k0 + (k1 - k0) / 2.0, e.len / 2.0);
        std::snprintf(buf, sizeof buf, "2 %d %d %.3f %.3f\n", k, 100 + k, m.x + 7.0 * std::cos(m.dir + 1.5708),
                      m.y + 7.0 * std::sin(m.dir + 1.5708));
        d << buf;
      }
      p = q;
      station += e.len;
    }
    double offset = 3.5;
    for (int i = 1; i <= k; ++i) {
      const double next = (els[static_cast<std::size_t>(i - 1)].rb != els[static_cast<std::size_t>(i - 1)].re)
                              ? 3.5 + 1.5 * u(rng)
                              : offset;
      std::snprintf(buf, sizeof buf, "1 %d %.3f %.3f\n3 %d\n", i, offset, next, i);
      d << buf;
      offset = next;
    }
    d << "4 0 1 20 0\n99\n";
  }
  d << "90 SLUT\n";
  return d.str();
}

void BM_MainLineRun(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const std::string deck = mainLineDeck(jobs, 2103);
  runDeck(state, deck, jobs, "mainline");
}
BENCHMARK(BM_MainLineRun)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
