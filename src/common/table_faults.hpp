// A value written outside a table: a fault of the program, never of the deck.
//
// Tables read 0 outside their rows and columns and drop what is written
// there; a non-zero value written outside is a fault.  Sanitizer and fuzzing
// builds (and the tests) abort on it at once, so that it is found; a release
// build ends the run as an internal error instead: the exception passes to the
// top of the run, which flushes the listing and the table-10 file and writes
// one console line naming the table and the index.
#pragma once

#include <stdexcept>
#include <string>

namespace liro::common {

enum class TableFaults {
  Abort,   // abort at once (sanitizer, fuzzing and test builds)
  EndRun,  // throw TableIndexError (release builds)
  Drop,    // drop it and go on (program 2103's tables in release builds)
};

class TableIndexError : public std::logic_error {
 public:
  TableIndexError(const std::string& table, int row, int column);
};

// Aborts, or throws TableIndexError, as `mode` says (never called with Drop).  `column` 0: a table of
// one column.
[[noreturn]] void tableIndexFault(TableFaults mode, const char* table, int row, int column);

}  // namespace liro::common
