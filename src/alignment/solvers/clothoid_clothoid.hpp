// Connection solver for a gap closed by two clothoids.
#pragma once

#include "job/run.hpp"

namespace liro::alignment::solvers {

void KLKL(job::Run& run, int e1, int e2, int k);

}  // namespace liro::alignment::solvers
