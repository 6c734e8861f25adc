// Storing the result of a 2101 job as table 10 (the store and its cards:
// src/common/table10_store.hpp, src/common/table10_cards.hpp).
#pragma once

#include "alignment/context.hpp"
#include "common/table10_store.hpp"

namespace liro::alignment {

// Appends a record to the store (Table10Store::append); the wrap to record 1
// is reported with message 10 of reportComputationError (once per wrap).
void putTable10Record(Context& run, const common::Table10Record& record);

// STANZ: stores elements 1..N with a method code of 60 or less as table-10 records
// from P on, and writes their cards to the table-10 file when the file was
// named at start-up or card 7 asked for them (table-10 output switch 0.0).
// Throws listing::WriteError when the table-10 file cannot be written.
void storeTable10(Context& run);

}  // namespace liro::alignment
