// What the whole-run benchmarks share: seeded roads of line - clothoid - arc
// - clothoid - line (one to three curves), points along them, and the run of
// a generated deck through the job loop with its figures.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "job/job_loop.hpp"
#include "job/run.hpp"
#include "programs.hpp"

namespace liro::bench {

struct Pose {
  double x, y, dir;  // dir in radians from X towards Y
};

inline Pose along(Pose p, double k0, double k1, double len) {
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

// One element of a generated road: radii at begin and end (0: straight),
// clothoid parameter and length.
struct RoadElement {
  double rb, re, a, len;
  double curvatureBegin() const { return rb != 0.0 ? 1.0 / rb : 0.0; }
  double curvatureEnd() const { return re != 0.0 ? 1.0 / re : 0.0; }
};

struct Road {
  Pose start;
  std::vector<RoadElement> elements;
};

// A road drawn from `rng`: its start near (6600000, 500000) in any direction,
// then a line and one to three curves, each clothoid - arc - clothoid - line.
inline Road drawRoad(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Road road;
  road.start = Pose{6600000.0 + 1000.0 * u(rng), 500000.0 + 1000.0 * u(rng), 6.28 * u(rng)};
  std::vector<RoadElement>& els = road.elements;
  els.push_back({0, 0, 0, 60.0 + 200.0 * u(rng)});
  const int curves = 1 + static_cast<int>(3.0 * u(rng));
  for (int c = 0; c < curves; ++c) {
    const double r = (u(rng) < 0.5 ? -1.0 : 1.0) * (200.0 + 1500.0 * u(rng));
    const double lc = 40.0 + 100.0 * u(rng);
    els.push_back({0, r, std::sqrt(std::fabs(r) * lc), lc});
    els.push_back({r, r, 0, 30.0 + 300.0 * u(rng)});
    els.push_back({r, 0, std::sqrt(std::fabs(r) * lc), lc});
    els.push_back({0, 0, 0, 60.0 + 200.0 * u(rng)});
  }
  return road;
}

inline double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Runs `deck` (of `jobs` jobs) once per iteration, the listing and table-10
// file to NAME.lst and NAME.t10 in the temporary folder, and reports jobs per
// second, the jobs with errors and the peak memory.
inline void runDeck(benchmark::State& state, const std::string& deck, int jobs, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "liro_bench";
  std::filesystem::create_directories(dir);
  double errors = 0.0;
  for (auto _ : state) {
    std::istringstream in(deck);
    std::ofstream listingText(dir / (name + ".lst"), std::ios::binary);
    std::ofstream table10(dir / (name + ".t10"), std::ios::binary);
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

}  // namespace liro::bench
