/*
 * Copies the computed elements of the working table into the table-10 store, in row order, and can
 * also write each record as a pair of cards. storeTable10 builds the records and passes them to
 * putTable10Record, which turns a wrap of the store into a message.
 */
#include "alignment/table10_cards.hpp"

#include "alignment/messages.hpp"
#include "common/table10_cards.hpp"

namespace liro::alignment {

namespace {

// Method codes above this are never stored (excluded elements among them).
constexpr int kLastStoredMethod = 60;

}  // namespace

void putTable10Record(Context& run, const common::Table10Record& record) {
  // The record is already stored when append returns true, which happens as record 100 is filled.
  if (run.table10.append(record)) reportComputationError(run, 10);
}

void storeTable10(Context& run) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" ***STANZ");
  }
  const bool writeCards = run.table10FileNamed == 1 || s.t10Switch == 0.0;
  for (s.cur = 1; s.cur <= s.n && s.cur <= kRows; ++s.cur) {
    const int i = s.cur;
    if (s.M(i) > kLastStoredMethod) continue;
    common::Table10Record record;
    record.elementNumber = s.R(i, col::kElNr);
    record.startStation = s.R(i, col::kStationStart);
    record.startRadius = s.R(i, col::kRBeg);
    record.endRadius = s.R(i, col::kREnd);
    // A line or a circle has no clothoid parameter.
    record.clothoidParameter = record.startRadius == record.endRadius ? 0.0 : s.R(i, col::kParam);
    record.startX = s.R(i, col::kXStart);
    record.startY = s.R(i, col::kYStart);
    record.endX = s.R(i, col::kXEnd);
    record.endY = s.R(i, col::kYEnd);
    record.endStation = s.R(i, col::kStationEnd);
    putTable10Record(run, record);
    // The side offsets have no place in the record, so they reach the cards only.
    if (writeCards) common::writeTable10Cards(run.table10File, record, s.R(i, col::kSBeg), s.R(i, col::kSEnd));
  }
}

}  // namespace liro::alignment
