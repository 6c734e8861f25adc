// PLACEHOLDER until the one-sided method is built: answers "no solution".
#include "alignment/solvers/one_sided.hpp"

namespace liro::alignment::solvers {

void MET2(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void GRA(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void KREI(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void KLO(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void ABST(job::Run&, double&, double, int) {}

}  // namespace liro::alignment::solvers
