// PLACEHOLDER until the clothoid-to-clothoid solver is built.
#include "alignment/solvers/clothoid_clothoid.hpp"

namespace liro::alignment::solvers {

void KLKL(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }

}  // namespace liro::alignment::solvers
