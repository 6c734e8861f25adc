// Whole runs of generated decks of 2103 jobs: seeded roads of line -
// clothoid - arc - clothoid - line (one to three curves), given as table-10
// cards, with an adjusted line widening along the clothoids set out every
// 20 m and six single points per job.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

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

std::string mainLineDeck(int jobs, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::ostringstream d;
  char buf[160];
  for (int j = 0; j < jobs; ++j) {
    d << "90 LIRO-2103 A BENK " << j + 1 << "\n91 GENERERT VEG\n92\n93\n";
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
    double station = 0.0;
    int k = 0;
    for (const El& e : els) {
      const double k0 = e.rb != 0.0 ? 1.0 / e.rb : 0.0, k1 = e.re != 0.0 ? 1.0 / e.re : 0.0;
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

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_MainLineRun(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const std::string deck = mainLineDeck(jobs, 2103);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "liro_bench";
  std::filesystem::create_directories(dir);
  double errors = 0.0;
  for (auto _ : state) {
    std::istringstream in(deck);
    std::ofstream listingText(dir / "mainline.lst", std::ios::binary);
    std::ofstream table10(dir / "mainline.t10", std::ios::binary);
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
BENCHMARK(BM_MainLineRun)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
