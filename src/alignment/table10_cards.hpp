// Storing the result of a 2101 job as table 10, and the table-10 cards.
//
// A record holds 10 values (element number, start station, start and end
// radius, clothoid parameter, start X, start Y, end X, end Y, end station).
// The store's next-record number P is 1..100 before the store has filled up;
// once it has wrapped, P is 100 above the next record (101..200).
#pragma once

#include <array>
#include <string>

#include "alignment/context.hpp"

namespace liro::alignment {

using Table10Values = std::array<double, 10>;

// Writes values 1..10 into the record P names and moves P on.  Passing record
// 100 starts again at record 1 with message 10 of FEILEL (once per wrap) and
// keeps P in its wrapped form from then on.
void putTable10Record(Context& run, const Table10Values& values);

// One F11.3 field of a table-10 card.  A value that would fill all 11 columns
// (or overflow them) is written with one leading blank at its natural width,
// so that it still reads back as a field of its own.  With `radius`, an
// infinite radius (magnitude 15900000387072.0 or more) is written as 0.000.
std::string table10Field(double value, bool radius);

// The two card images of a record: "10" and six fields each; the sixth field
// is S-BEG. on the first card and S-SLUTT on the second.  No line end.
std::array<std::string, 2> table10Cards(const Table10Values& values, double sBeg, double sEnd);

// Stores elements 1..N with a method code of 60 or less as table-10 records
// from P on, and writes their cards to the table-10 file when the file was
// named at start-up or card 7 asked for them (table-10 output switch 0.0).
// Throws listing::WriteError when the table-10 file cannot be written.
void STANZ(Context& run);

}  // namespace liro::alignment
