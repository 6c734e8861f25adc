// Whole runs of generated decks of 2104 jobs: seeded roads of line -
// clothoid - arc - clothoid - line (one to three curves) as table-10 cards,
// each element crossed by a side road (a straight element) at 40 to 160
// grads, and two intersections per crossing: the elements themselves and
// their offset lines 3.5 m to the right and to the left.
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

std::string intersectionDeck(int jobs, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::ostringstream d;
  char buf[200];
  for (int j = 0; j < jobs; ++j) {
    d << "90 LIRO-2104 A BENK " << j + 1 << "\n91 GENERERT VEG MED SIDEVEGER\n92\n93\n";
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
    std::ostringstream sides, pairs;
    int point = 0;
    for (const El& e : els) {
      const double k0 = e.rb != 0.0 ? 1.0 / e.rb : 0.0, k1 = e.re != 0.0 ? 1.0 / e.re : 0.0;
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

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_IntersectionRun(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const std::string deck = intersectionDeck(jobs, 2104);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "liro_bench";
  std::filesystem::create_directories(dir);
  double errors = 0.0;
  for (auto _ : state) {
    std::istringstream in(deck);
    std::ofstream listingText(dir / "intersection.lst", std::ios::binary);
    std::ofstream table10(dir / "intersection.t10", std::ios::binary);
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
BENCHMARK(BM_IntersectionRun)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
