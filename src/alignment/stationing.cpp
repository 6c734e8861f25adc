// PLACEHOLDER until the stationing is built.
#include "alignment/stationing.hpp"

namespace liro::alignment {

void NSEG(job::Run&) {}
void M4GR(job::Run&) {}
void STAT(job::Run&, double, double) {}

}  // namespace liro::alignment
