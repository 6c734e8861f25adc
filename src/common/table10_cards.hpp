// Table-10 card pairs: one record on two cards of type 10.
//
//   first card:  10  element number, start station, start radius, end radius,
//                    clothoid parameter [, side offset at the start]
//   second card: 10  start X, start Y, end X, end Y, end station
//                    [, side offset at the end]
//
// Fields are free format (the card scanner's); on the cards written, each
// field is F11.3.
#pragma once

#include <array>
#include <ostream>
#include <string>

#include "common/table10_store.hpp"
#include "job/card.hpp"
#include "job/run.hpp"

namespace liro::common {

// What followed the first card of a pair.
enum class SecondCard {
  Read,       // a type-10 card: the record is complete
  Missing,    // the deck ended
  OtherType,  // a card of another type (see Table10Pair::other)
};

struct Table10Pair {
  SecondCard second = SecondCard::Read;
  // Values 1-5 are the first card's; values 6-10 only when second is Read.
  Table10Record record;
  // The card read in place of the second card (OtherType): the card, its
  // type and the column after its type field.  It is the caller's to handle.
  job::Card other;
  int otherType = 0;
  int otherColumn = 1;
};

// Reads a table-10 card pair.  `first` is a type-10 card whose type field
// ends before `column`; the second card is taken from the deck (one tick of
// work), its type cut, and its fields read when it is of type 10.  Bad
// characters are reported in the listing by the scanner.
Table10Pair readTable10Pair(job::Run& run, const job::Card& first, int column);

// One F11.3 field of a table-10 card.  A value that would fill all 11 columns
// (or overflow them) is written with one leading blank at its natural width,
// so that it still reads back as a field of its own.  With `radius`, an
// infinite radius (magnitude 15900000387072.0 or more) is written as 0.000.
std::string table10Field(double value, bool radius);

// The two card images of a record: "10" and six fields each; the sixth field
// is the side offset at the start on the first card and at the end on the
// second.  No line end.
std::array<std::string, 2> table10Cards(const Table10Record& record, double sideStart, double sideEnd);

// Writes the two cards of a record, each ending its line.  Throws
// listing::WriteError when the file cannot be written.
void writeTable10Cards(std::ostream& file, const Table10Record& record, double sideStart, double sideEnd);

}  // namespace liro::common
