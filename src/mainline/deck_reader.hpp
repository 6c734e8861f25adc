// Deck reader of program 2103: title cards, adjusted-line (1), single-point
// (2), main-line (3), station (4), control (7) and table-10 cards (10), up to
// the end card (99); reduction to the local origin and the table check.
#pragma once

#include "mainline/context.hpp"

namespace liro::mainline {

// Reads the job's cards into the working storage and the element rows.
// status: 0 on entry; -1 on any error (the messages are printed).  A program
// card met in the deck (or the end of the deck) ends the job as a deck
// without its end card: message 3, status -1, the card given back.
void readDeck(Context& c, int& status);

// The local origin from element row r (X-BEG + 1.0, Y-BEG + 1.0).
void setOrigin(Context& c, int r);
// Subtracts the origin from the coordinates of element row r, once.
void reduceRow(Context& c, int r);
// Adds the origin back to every row reduced in this job.
void restoreRows(Context& c);

}  // namespace liro::mainline
