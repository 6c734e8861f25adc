// PLACEHOLDER until the control and error messages are built.
#include "alignment/messages.hpp"

namespace liro::alignment {

void FEILEL(job::Run&, int, double, double, double) {}
void FEILTAB(job::Run&, int, int, double, int, int) {}
void KONTRHODE(job::Run&) {}

}  // namespace liro::alignment
