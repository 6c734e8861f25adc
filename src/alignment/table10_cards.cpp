// PLACEHOLDER until the table-10 store routines are built.
#include "alignment/table10_cards.hpp"

namespace liro::alignment {

void STANZ(job::Run&) {}

}  // namespace liro::alignment
