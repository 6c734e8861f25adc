// Storing the result of a 2101 job as table 10, and the table-10 cards.
#pragma once

#include "job/run.hpp"

namespace liro::alignment {

void STANZ(job::Run& run);

}  // namespace liro::alignment
