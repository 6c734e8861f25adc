// Whole runs of generated decks of 2102 jobs: seeded roads of line -
// clothoid - arc - clothoid - line (one to three curves), given as table-10
// cards, with a traverse of points 150 to 250 m apart beside the road; every
// third job sets out chord points at 25 m and the line from them, the others
// the line every 20 m with side offsets.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "job/job_loop.hpp"
#include "job/run.hpp"
#include "programs.hpp"

namespace {

struct Pose {
  double x, y, dir;  // dir in radians from X towards Y
};

Pose along(Pose p, double k0, double k1, double len) {
  // Simpson's rule over the tangent direction of linearly varying curvature.
  const int n = 64;
  const double h = len / n;
  double sx = 0.0, sy = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double s = i * h;
    const double d = p.dir + k0 * s + (k1 - k0) * s * s / (2.0 * len);
    const double w = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
    sx += w * std::cos(d);
    sy += w * std::sin(d);
  }
  return {p.x + sx * h / 3.0, p.y + sy * h / 3.0, p.dir + (k0 + k1) * len / 2.0};
}

std::string traverseDeck(int jobs, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::ostringstream d;
  char buf[160];
  for (int j = 0; j < jobs; ++j) {
    d << "90 LIRO-2102 A BENK " << j + 1 << "\n91 GENERERT VEG\n92 POLYGONDRAG\n93\n";
    Pose p{6600000.0 + 1000.0 * u(rng), 500000.0 + 1000.0 * u(rng), 6.28 * u(rng)};
    struct El {
      double rb, re, a, len;
    };
    std::vector<El> els{{0, 0, 0, 60.0 + 200.0 * u(rng)}};
    const int curves = 1 + static_cast<int>(3.0 * u(rng));
    for (int c = 0; c < curves; ++c) {
      const double r = (u(rng) < 0.5 ? -1.0 : 1.0) * (200.0 + 1500.0 * u(rng));
      const double lc = 40.0 + 100.0 * u(rng);
      els.push_back({0, r, std::sqrt(std::fabs(r) * lc), lc});
      els.push_back({r, r, 0, 30.0 + 300.0 * u(rng)});
      els.push_back({r, 0, std::sqrt(std::fabs(r) * lc), lc});
      els.push_back({0, 0, 0, 60.0 + 200.0 * u(rng)});
    }
    std::ostringstream rows, traverse, intervals;
    double station = 0.0, nextTraverse = 0.0;
    int k = 0, pp = 0;
    const double side = u(rng) < 0.5 ? -25.0 : 25.0;
    for (const El& e : els) {
      const double k0 = e.rb != 0.0 ? 1.0 / e.rb : 0.0, k1 = e.re != 0.0 ? 1.0 / e.re : 0.0;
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

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_TraverseRun(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const std::string deck = traverseDeck(jobs, 2102);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "liro_bench";
  std::filesystem::create_directories(dir);
  double errors = 0.0;
  for (auto _ : state) {
    std::istringstream in(deck);
    std::ofstream listingText(dir / "traverse.lst", std::ios::binary);
    std::ofstream table10(dir / "traverse.t10", std::ios::binary);
    std::ostringstream console;
    liro::job::CardReader reader(in);
    liro::listing::Listing listing(listingText);
    liro::job::Run run(reader, listing, table10, console);
    run.fixedDate = liro::common::Date{22, 12, 2026};
    liro::Programs programs;
    liro::job::jobLoop(run, liro::programTable(programs));
    listing.flush();
    errors = static_cast<double>(run.jobErrors.size());
  }
  state.counters["jobs_with_errors"] = errors;
  state.counters["jobs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * jobs, benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_TraverseRun)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
