// PLACEHOLDER until the element geometry utilities are built.
#include "alignment/geometry.hpp"

namespace liro::alignment {

void EFO(job::Run&, int, int, int) {}
void FIXP(job::Run&, int, int) {}
void KWE(job::Run&, double, int) {}
void LINSKJ(job::Run&, double&, double&, double, double, double, double, double, double) {}
void RADUT(job::Run&, int) {}

}  // namespace liro::alignment
