// PLACEHOLDER until the clothoid connection solvers are built.
#include "alignment/solvers/clothoid_connection.hpp"

namespace liro::alignment::solvers {

void GRKL(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void KRKL(job::Run& run, int, int, int) { run.alignment.status = kNoSolution; }
void KLIT(job::Run& run, int, int, int&, int) { run.alignment.status = kNoSolution; }
void PFEIL(job::Run&, int, int, int, int) {}
void NATE(job::Run&, int&, int) {}
void SN4(job::Run& run, int, double, int) { run.alignment.status = 1; }

}  // namespace liro::alignment::solvers
