// Input deck of program 2101: title cards, card 1, element and constraint
// cards, card 7, table-10 cards, up to the end card; and the input listing.
//
// readAlignmentDeck reads the cards after the program card up to and including the end
// card (type 99) into the element table (rows 1..N, N at most 93 afterwards),
// the working storage and the table-10 store.  On return
// Storage::deckUsable says whether the job can be computed: it is false when
// the third title card is wrong, when no card 1 was read, or when the next
// job's program card (type 90) came before the end card; the messages have
// been printed then.  A program card met inside the deck is given back to the
// card reader, so the next job is read as usual.
//
// Stops the whole run (job::RunStop):
//  - a card type outside 1, 2, 7, 10, 94, 98, 99, 90 (a blank card among
//    them): message, stop code 1;
//  - the end of the deck file before the end card: a line in the listing and
//    job::kExitEndOfDeck with a console message.
//
// The input adjustments (RETNING +-1, L-SLUTT measured back from the end,
// the infinite radius of a clothoid's straight end) are made whether or not
// the input listing is printed.
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment {

// LES2: reads one job's cards, as described at the top of this file.
void readAlignmentDeck(Context& run);

// DREI: the input listing of the main points (17 elements to a page), with the
// input adjustments.  Lists rows 1 to the full count, or 1 to N when the
// full count is 0.
void printInputListing(Context& run);

}  // namespace liro::alignment
