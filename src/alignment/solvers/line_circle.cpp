// PLACEHOLDER until the line and circle connection solvers are built.
#include "alignment/solvers/line_circle.hpp"

namespace liro::alignment::solvers {

void GRGR(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void GRKR(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void KRKR(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void SN2(job::Run& run, double, double, double, double, double, double, double) { run.alignment.status = kNoSolution; }
void SN3(job::Run& run, double, double, double, double, double, double) { run.alignment.status = kNoSolution; }

}  // namespace liro::alignment::solvers
