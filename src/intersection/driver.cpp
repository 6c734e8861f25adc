/*
 * Runs one job from its cards to its results: storage is reset, the deck read, and each
 * intersection set up and then iterated before the results are printed and, on request,
 * transferred. The element rows are shared through the run and hold reduced coordinates meanwhile,
 * so the job ends by restoring them, also after a deck error.
 */
#include "intersection/driver.hpp"

#include "intersection/deck_reader.hpp"
#include "intersection/element_setup.hpp"
#include "intersection/iteration.hpp"
#include "intersection/messages.hpp"
#include "intersection/result_listing.hpp"
#include "listing/format.hpp"

namespace liro::intersection {

namespace {

constexpr int kIntersectionsPerSection = 9;

// The origin back on every element row this job reduced.
void restoreRows(job::Run& run, Storage& s) {
  // Goes by the marks over the whole table, because elementRows is still 0 when the deck reader
  // stopped before the end card.
  for (int row = 1; row <= kMaxElementRows; ++row) {
    if (!s.reduced(row)) continue;
    run.table10.V(row, 6) += s.originX;
    run.table10.V(row, 8) += s.originX;
    run.table10.V(row, 7) += s.originY;
    run.table10.V(row, 9) += s.originY;
    // Clearing the mark keeps the origin from being added twice.
    s.setReduced(row, false);
  }
}

// The results as transferred profiles for a later 2102 job: point number,
// X and Y reduced by this job's origin, base element number.
void transferResults(job::Run& run, const Storage& s) {
  auto& p = run.profiles;
  for (int r = 1; r <= s.results && r <= common::TransferredProfiles::kRows; ++r) {
    auto& row = p.rows[static_cast<std::size_t>(r - 1)];
    row.station = s.Q(r, res::kPoint);
    row.x = s.Q(r, res::kX) - s.originX;
    row.y = s.Q(r, res::kY) - s.originY;
    row.element = static_cast<std::int32_t>(listing::truncated(s.Q(r, res::kBase + res::kElement) + 0.05));
  }
  p.next = s.results + 1;
  p.originX = s.originX;
  p.originY = s.originY;
}

}  // namespace

void Program::runJob(job::Run& run) {
  Storage& s = storage_;
  s.block = geometry::ElementBlock{};
  s.chordErrors.clear();
  s.results = 0;
  s.pageNumber = 0;
  s.controlHeadingPrinted = false;
  s.rowReduced.fill(false);
  int status = 0;
  readDeck(run, s, status);
  if (status >= 0) {
    for (int i = 1; i <= s.intersections; ++i) {
      if (i % kIntersectionsPerSection == 1) printMessage(run, s, 2);
      setUpIntersection(run, s, status, i);
      if (status >= 0) iterateIntersection(run, s, i, status);
      // A failed intersection must not stop the ones after it.
      status = 0;
    }
    if (s.results > 0) {
      printResults(run, s);
      // The deck reader sets next to 0 and the control card to 1, so here it is still a request;
      // transferResults then overwrites it with the next row number.
      if (run.profiles.next != 0) transferResults(run, s);
    }
  } else {
    printMessage(run, s, 12);
  }
  restoreRows(run, s);
  s.checkTables();
}

}  // namespace liro::intersection
