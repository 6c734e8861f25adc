// Input deck of program 2101: title cards, card 1, element and constraint
// cards, card 7, table-10 cards, up to the end card; and the input listing.
#pragma once

#include "job/run.hpp"

namespace liro::alignment {

void LES2(job::Run& run);
void DREI(job::Run& run);

}  // namespace liro::alignment
