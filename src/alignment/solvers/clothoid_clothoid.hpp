// Connection solver for a gap closed by two clothoids.
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment::solvers {

// KLKL: clothoids e1 (before K) and e2 (after K), both of given parameter.  K a
// circle: the two sampled loci of K's centre are crossed chord against chord
// and both trial intervals narrowed until the centres agree within 0.0005 m.
// K straight: only e1 is sampled; e2's position follows from the turn it
// has to make, and the residual is the distance of e1's point from K's line.
// Results in R(96,22) (length on e1 from its start) and R(96,23) (on e2 from
// its end).  No solution: status 1000, with messages 22 and 23 (circle K, no
// crossing and no near miss), 25 (straight K, no usable interval), or none
// after 30 passes.  A parameter of 0: status 1000 at once.
void connectClothoidClothoid(Context& run, int e1, int e2, int k);

}  // namespace liro::alignment::solvers
