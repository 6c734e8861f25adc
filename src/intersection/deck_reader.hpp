// Deck reader of the element intersection (program 2104).
//
// Cards after the program card, up to the end card (type 99):
//   91, 92, 93  title cards (their types must add up to 276)
//   1  intersection pair: point number, base element, base offsets at begin
//      and end; second card: side element, side offsets at begin and end,
//      X and Y of the approximate point
//   7  control card: print option P (1 no element lines, -1 trace), a value
//      not used, transfer option U (1: store the points as transferred
//      profiles)
//   10 element pair as table-10 cards (element number, begin station, radii,
//      parameter; begin X, Y, end X, Y, end station)
//   98 comment, 99 end card
// Without table-10 cards the job takes the rows the table-10 store holds.
// Element rows and approximate points are reduced by the local origin (begin
// point of the first complete element row plus 1.0 in each coordinate); each
// row this job reduces is marked, so that the driver restores exactly those.
#pragma once

#include "intersection/storage.hpp"
#include "job/run.hpp"

namespace liro::intersection {

// INPUT2: reads the job's cards.  `status` becomes -1 on an error that stops
// the job: wrong title cards or an unknown card type (the cards are skipped
// to the end card), more intersections or element rows than there is room
// for, and a deck that ends, or meets the next job's program card, before the
// end card (the program card is given back to the job loop).
void readDeck(job::Run& run, Storage& s, int& status);

}  // namespace liro::intersection
