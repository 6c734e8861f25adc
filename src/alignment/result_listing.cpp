// PLACEHOLDER until the result listing is built.
#include "alignment/result_listing.hpp"

namespace liro::alignment {

void DRU(job::Run&) {}

}  // namespace liro::alignment
