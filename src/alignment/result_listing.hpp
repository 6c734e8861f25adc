// The result listing of program 2101: the main points of every element.
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment {

// DRU: prints the main points of elements 1..N after the stationing (global
// coordinates, grads): a block of 3 to 5 lines per element with a method code
// of 50 or less, an asterisk for codes above 30, a short block for an element
// not computed (negative element number) and dashes in place of the start
// station of every later element.  Pages of at most 56 lines counted, each
// with its numbered heading.  Clothoid radii that stand for a straight end
// are set to 0 in the table (table 10 stores them so).  Afterwards N is
// lowered to the full element count when that is smaller, and the
// first-element-in-error scalar holds the number of elements printed as
// computed (0 when only one was).
void printMainPoints(Context& run);

}  // namespace liro::alignment
