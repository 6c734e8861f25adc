// PLACEHOLDER until the interpretation of the input is built.
#include "alignment/interpretation.hpp"

namespace liro::alignment {

void TIN(job::Run&, double, double) {}
void BOS(job::Run&, int) {}
void ZUTE(job::Run&, int, int) {}
void VOR(job::Run&) {}
void KREKO(job::Run&, int) {}
void KLOTKO(job::Run&, int) {}

}  // namespace liro::alignment
