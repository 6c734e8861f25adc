// Constraint flags, the open end, and the stationing (back to true
// coordinates and grads).
#pragma once

#include "job/run.hpp"

namespace liro::alignment {

void NSEG(job::Run& run);
void M4GR(job::Run& run);
void STAT(job::Run& run, double y0, double x0);

}  // namespace liro::alignment
