// The table-10 store: computed alignments as records of 10 values, kept for
// the whole run.  Record r (1..100), value v (1..10; 11 is spare):
//   1 element number  2 start station  3 start radius  4 end radius
//   5 clothoid parameter  6 start X  7 start Y  8 end X  9 end Y  10 end station
// P is the next-record number; 101 and above encode a store that has wrapped.
#pragma once

#include <array>

namespace liro::common {

// One record's ten values by name.
struct Table10Record {
  double elementNumber = 0.0;
  double startStation = 0.0;
  double startRadius = 0.0;
  double endRadius = 0.0;
  double clothoidParameter = 0.0;
  double startX = 0.0;
  double startY = 0.0;
  double endX = 0.0;
  double endY = 0.0;
  double endStation = 0.0;

  // Values 1..10 in record order.
  std::array<double, 10> values() const {
    return {elementNumber, startStation, startRadius, endRadius, clothoidParameter,
            startX,        startY,       endX,        endY,      endStation};
  }
  static Table10Record fromValues(const std::array<double, 10>& v) {
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
  }
};

struct Table10Store {
  static constexpr int kRecords = 100;
  static constexpr int kValues = 11;

  std::array<std::array<double, kValues>, kRecords> records{};
  int p = 1;  // next-record number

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

  // Record r (1-based; outside the store: all zero).
  Table10Record record(int r) const {
    std::array<double, 10> v{};
    for (int k = 1; k <= 10; ++k) v[static_cast<std::size_t>(k - 1)] = V(r, k);
    return Table10Record::fromValues(v);
  }
  void setRecord(int r, const Table10Record& record) {
    const auto v = record.values();
    for (int k = 1; k <= 10; ++k) V(r, k) = v[static_cast<std::size_t>(k - 1)];
  }

  // Number of records filled since the store was last cleared (P - 1, or all
  // of them once the store has wrapped).
  int recordsInUse() const { return p - 1 < kRecords ? p - 1 : kRecords; }

  // Writes `record` into the record P names and moves P on.  Passing record
  // 100 starts again at record 1 and keeps P in its wrapped form from then
  // on; returns true at that moment (the caller reports the full store).
  bool append(const Table10Record& record) {
    bool wrapped = p > kRecords;
    int r = wrapped ? p - kRecords : p;
    if (r < 1 || r > kRecords) r = 1;
    setRecord(r, record);
    ++r;
    bool wrappedNow = false;
    if (r > kRecords) {
      wrapped = wrappedNow = true;
      r = 1;
    }
    p = wrapped ? r + kRecords : r;
    return wrappedNow;
  }

 private:
  double scratch_ = 0.0;
};

}  // namespace liro::common
