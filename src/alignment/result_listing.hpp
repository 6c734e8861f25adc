// The result listing of program 2101: the main points of every element.
#pragma once

#include "job/run.hpp"

namespace liro::alignment {

void DRU(job::Run& run);

}  // namespace liro::alignment
