// Whole runs of a generated deck of 2101 jobs (lines, circles and clothoids
// solved by the gap and clothoid methods), streamed from a file to a file as
// the program runs them.
//
//   liro_bench [benchmark flags]           runs the benchmarks
//   liro_bench --write-deck FILE [JOBS]    writes the generated deck (default
//                                          10000 jobs) and exits
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "deck_generator.hpp"
#include "job/job_loop.hpp"
#include "job/run.hpp"
#include "programs.hpp"

namespace {

namespace fs = std::filesystem;

// The template decks named in bench/templates.txt.
std::vector<std::string> templates() {
  // Paths in the list are relative to the source root. If the list cannot be opened the result is
  // empty, and writeDeck then writes nothing and returns 0.
  std::vector<std::string> texts;
  const fs::path root(LIRO_SOURCE_DIR);
  std::ifstream list(root / "bench" / "templates.txt");
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    texts.push_back(liro::bench::readText((root / line).string()));
  }
  return texts;
}

// On Linux ru_maxrss is in kilobytes. It is the high-water mark of the whole process, so the
// 10000-job figure also covers deck generation and the smaller benchmark run before it.
double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_WholeRun(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / "liro_bench";
  fs::create_directories(dir);
  const fs::path deckPath = dir / ("deck_" + std::to_string(jobs) + ".deck");
  std::uint64_t cardsPerRun = 0;
  {
    std::ofstream out(deckPath, std::ios::binary);
    cardsPerRun = liro::bench::writeDeck(out, templates(), jobs);
  }
  std::uint64_t cards = 0, runs = 0, errorJobs = 0;
  for (auto _ : state) {
    std::ifstream deck(deckPath, std::ios::binary);
    std::ofstream listingFile(dir / "listing.lst", std::ios::binary);
    std::ofstream table10File(dir / "table10.t10", std::ios::binary);
    std::ostringstream console;
    liro::job::CardReader reader(deck);
    liro::listing::Listing listing(listingFile);
    liro::job::Run run(reader, listing, table10File, console);
    run.fixedDate = liro::common::Date{22, 12, 2026};
    run.table10FileNamed = 1;
    try {
      liro::Programs programs;
      liro::job::jobLoop(run, liro::programTable(programs));
    } catch (const liro::job::RunStop&) {
    }
    listing.flush();
    errorJobs += run.jobErrors.size();
    cards += cardsPerRun;
    ++runs;
  }
  state.counters["jobs/s"] =
      benchmark::Counter(static_cast<double>(runs) * jobs, benchmark::Counter::kIsRate);
  state.counters["cards/s"] = benchmark::Counter(static_cast<double>(cards), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB"] = peakRssMb();
  // Jobs whose listing holds an error message, per run: 0 expected.
  state.counters["jobs_with_errors"] = static_cast<double>(errorJobs) / static_cast<double>(std::max<std::uint64_t>(runs, 1));
}
BENCHMARK(BM_WholeRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  // Handled before the benchmark library parses its flags. A JOBS text that is not a number
  // becomes 0, which gives a deck of just the SLUT card when the templates hold jobs.
  if (argc >= 3 && std::strcmp(argv[1], "--write-deck") == 0) {
    const int jobs = argc >= 4 ? std::atoi(argv[3]) : 10000;
    std::ofstream out(argv[2], std::ios::binary);
    const auto cards = liro::bench::writeDeck(out, templates(), jobs);
    std::cerr << "wrote " << jobs << " jobs, " << cards << " cards to " << argv[2] << "\n";
    return out ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
