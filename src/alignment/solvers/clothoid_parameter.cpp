// PLACEHOLDER until the clothoid-parameter method and direct placement are built.
#include "alignment/solvers/clothoid_parameter.hpp"

namespace liro::alignment::solvers {

void MET3(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void GEGE(job::Run& run, int) { run.alignment.status = kNoSolution; }
void GKK(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void MET4(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }

}  // namespace liro::alignment::solvers
