/*
 * Ends the process or throws an error naming the table and the index.
 */
#include "common/table_faults.hpp"

#include <cstdlib>

namespace liro::common {

namespace {

std::string describe(const std::string& table, int row, int column) {
  std::string index = std::to_string(row);
  // Row 7 with column 0 gives 7, with column 3 it gives (7, 3).
  if (column != 0) index = "(" + index + ", " + std::to_string(column) + ")";
  return "a value written at index " + index + " outside table " + table;
}

}  // namespace

TableIndexError::TableIndexError(const std::string& table, int row, int column)
    : std::logic_error(describe(table, row, column)) {}

void tableIndexFault(TableFaults mode, const char* table, int row, int column) {
  // Any mode but Abort throws, so CheckedTable::checkWrites filters out Drop beforehand.
  if (mode == TableFaults::Abort) std::abort();
  throw TableIndexError(table, row, column);
}

}  // namespace liro::common
