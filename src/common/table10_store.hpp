// The table-10 store: computed alignments as records of 10 values, kept for
// the whole run.  Record r (1..100), value v (1..10; 11 is spare):
//   1 element number  2 start station  3 start radius  4 end radius
//   5 clothoid parameter  6 start X  7 start Y  8 end X  9 end Y  10 end station
// P is the next-record number; 101 and above encode a store that has wrapped.
#pragma once

#include <array>

namespace liro::common {

struct Table10Store {
  static constexpr int kRecords = 100;
  static constexpr int kValues = 11;

  std::array<std::array<double, kValues>, kRecords> records{};
  int p = 1;                  // next-record number
  double cardCounter = 0.0;   // table-10 cards read or written
  double lineCounter = 0.0;   // control-listing line counter

  // Value v of record r, 1-based.  Outside the store: reads 0.0, writes dropped.
  double& V(int r, int v) {
    if (r < 1 || r > kRecords || v < 1 || v > kValues) {
      scratch_ = 0.0;
      return scratch_;
    }
    return records[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(v - 1)];
  }
  double V(int r, int v) const {
    if (r < 1 || r > kRecords || v < 1 || v > kValues) return 0.0;
    return records[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(v - 1)];
  }

 private:
  double scratch_ = 0.0;
};

}  // namespace liro::common
