// PLACEHOLDER until the approximate-radius iterations are built.
#include "alignment/solvers/approximate_radius.hpp"

namespace liro::alignment::solvers {

void MET5(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void MET6(job::Run& run, int&, int, int) { run.alignment.status = kNoSolution; }

}  // namespace liro::alignment::solvers
