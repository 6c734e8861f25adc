/*
 * Prints the job's result rows in order, each as a blank line, a point line and two element lines.
 * One formatter serves both elements, told where that element's eight values start.
 */
#include "intersection/result_listing.hpp"

#include "intersection/messages.hpp"
#include "listing/format.hpp"

namespace liro::intersection {

namespace {

using listing::Line;
using listing::truncated;

constexpr int kResultsPerPage = 12;

// With first 12, the side element, the number is read from value 15 and the station from value 16.
Line elementLine(const Storage& s, int r, int first) {
  const auto& Q = s.Q;
  return Line()
      .x(1)
      .i(truncated(Q(r, first + res::kElement)), 5)
      .f(Q(r, first + res::kStation), 11, 3)
      .f(Q(r, first + res::kFootX), 13, 3)
      .f(Q(r, first + res::kFootY), 11, 3)
      .f(Q(r, first + res::kOffset), 8, 2)
      .f(Q(r, first + res::kElementDirection), 10, 3)
      .f(Q(r, first + res::kOffsetLineDirection), 9, 3);
}

}  // namespace

// OUTPUS
void printResults(job::Run& run, Storage& s) {
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" OUTPUS");
  }
  for (int r = 1; r <= s.results; ++r) {
    run.tick();
    // True for rows 1, 13, 25 and so on; without results only message 12 follows.
    if (r % kResultsPerPage == 1) printMessage(run, s, 1);
    run.listing.empty();
    run.listing.put(Line().x(1).i(truncated(s.Q(r, res::kPoint)), 5).f(s.Q(r, res::kX), 24, 3).f(s.Q(r, res::kY), 11, 3));
    run.listing.put(elementLine(s, r, res::kBase));
    run.listing.put(elementLine(s, r, res::kSide));
  }
  printMessage(run, s, 12);
}

}  // namespace liro::intersection
