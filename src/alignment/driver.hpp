// Program 2101, the alignment computation: one job from its deck to the
// result listing and table 10.
#pragma once

#include "job/run.hpp"

namespace liro::alignment {

void HPHP(job::Run& run);

}  // namespace liro::alignment
