// PLACEHOLDER until the driver is built: reads the deck only.
#include "alignment/driver.hpp"

#include "alignment/deck_reader.hpp"

namespace liro::alignment {

void HPHP(job::Run& run) { LES2(run); }

}  // namespace liro::alignment
