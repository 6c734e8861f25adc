// Input deck of the traverse setting-out.
#pragma once

#include "traverse/context.hpp"

namespace liro::traverse {

// The traverse deck reader: reads the job's cards after the program card up
// to its end card (type 99) into the working storage, reduces every
// coordinate to the local origin, checks the combination of tables, and sets
// `status` to -1 when the job's input is wrong (it is otherwise left as the
// caller set it).  The control listing heading (message 17) is printed for
// every job.
//
// Element rows: table-10 card pairs of the deck replace the table-10 store's
// records from record 1 (as the cards stand) and become the job's element
// rows; without table-10 cards the job's rows are a copy of the store's valid
// records.  Either way the rows the job works on (checked, reduced, later
// re-chained) are its own copy: the store keeps true coordinates.
//
// A card beyond a table's room is rejected and kept out of the stores with
// the message naming the table (11 interval cards, 12 single points,
// 13 traverse points, 16 chord profiles, 21 ranges, 19 element rows).  A
// program card (type 90) met inside the deck is given back to the job loop
// (message 22); the end of the deck file inside the job counts as a missing
// end card.  Both set the status to -1.
void readDeck(Context& c, int& status);

}  // namespace liro::traverse
