// PLACEHOLDER until the deck reader is built: skips the job's cards.
#include "alignment/deck_reader.hpp"

#include "job/job_loop.hpp"

namespace liro::alignment {

void LES2(job::Run& run) { job::skipJobDriver(run); }
void DREI(job::Run&) {}

}  // namespace liro::alignment
