// Messages and headings of the traverse setting-out.
#pragma once

#include "traverse/context.hpp"

namespace liro::traverse {

// TEXT1: prints message `number` (1..25) with its values: a and b (integers:
// a traverse list index, a table number, a card type) and r (an element
// number, a tolerance).  Message 1 is the result page heading of the kind of
// output in Storage::kind, 17 the control listing heading, 10 and 25 the
// element listing headings, 7 prints nothing.  Message 12 prints its two
// lines and stops the run (stop code 2).  Every error message is noted for
// the run's error summary.
void printMessage(Context& c, int number, int a = 0, int b = 0, double r = 0.0);

// A line of the control listing that is no numbered message (an empty line
// before it); noted as the job's error when `error`.
void printNote(Context& c, const listing::Line& line, bool error);

// Element type letter of the listing: "-" straight, "A" clothoid, "R" circle.
char typeLetter(int type);

}  // namespace liro::traverse
