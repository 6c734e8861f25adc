// A table of doubles with rows and columns numbered from 1, as the programs'
// working tables are numbered on paper.
//
// Outside the table a read gives 0.0 and a write is dropped; a non-zero
// value written outside is a fault of the program, reported at the table's
// next access or check (abort or the end of the run, as table_faults.hpp
// says; TableFaults::Drop only drops it).  `name` names the table in that
// report.
#pragma once

#include <array>
#include <cstddef>

#include "common/table_faults.hpp"

namespace liro::common {

template <int Rows, int Cols>
class CheckedTable {
 public:
  explicit CheckedTable(const char* name = "table") : name_(name) {}

  double& at(int row, int column) {
    checkWrites();
    if (row < 1 || row > Rows || column < 1 || column > Cols) {
      sink_ = 0.0;
      sinkLive_ = true;
      sinkRow_ = row;
      sinkColumn_ = column;
      return sink_;
    }
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  double at(int row, int column) const {
    if (row < 1 || row > Rows || column < 1 || column > Cols) return 0.0;
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  double& operator()(int row, int column) { return at(row, column); }
  double operator()(int row, int column) const { return at(row, column); }

  void clear() {
    for (auto& r : cells_) r.fill(0.0);
  }
  void clearRow(int row) {
    if (row >= 1 && row <= Rows) cells_[static_cast<std::size_t>(row - 1)].fill(0.0);
  }
  static constexpr int rows() { return Rows; }
  static constexpr int columns() { return Cols; }

  void setTableFaults(TableFaults mode) { faults_ = mode; }
  // Reports a non-zero value written outside the table since the last access.
  void checkWrites() {
    if (sinkLive_ && sink_ != 0.0 && faults_ != TableFaults::Drop) {
      sinkLive_ = false;
      sink_ = 0.0;
      tableIndexFault(faults_, name_, sinkRow_, sinkColumn_);
    }
    sinkLive_ = false;
  }

 private:
  std::array<std::array<double, Cols>, Rows> cells_{};
  const char* name_;
  double sink_ = 0.0;
  bool sinkLive_ = false;
  int sinkRow_ = 0;
  int sinkColumn_ = 0;
  TableFaults faults_ = TableFaults::Abort;
};

}  // namespace liro::common
