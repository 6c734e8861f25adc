// PLACEHOLDER until the gap method is built: every gap answers "no solution".
#include "alignment/solvers/gap_method.hpp"

namespace liro::alignment::solvers {

void MET1(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void EIN(job::Run&, int&, int, int&, int&) {}
void UEB(job::Run&, int, int) {}
int OVERLAPP(job::Run&, int, double) { return -3; }
double VINKNORM(double a) { return a; }
void LAG(job::Run&, int, int) {}

}  // namespace liro::alignment::solvers
