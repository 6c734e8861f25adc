// The final results of a 2101 job as the exports take them (export/plan.hpp).
#pragma once

#include <optional>

#include "alignment/storage.hpp"
#include "export/plan.hpp"
#include "job/run.hpp"

namespace liro::alignment {

// The elements the job's result listing went through, as it lists them: in
// order, those with a method code of 50 or less; an element with a negative
// number as not computed; after the first of those, stations unknown (the
// listing's dash).  Kinds by the radii as the listing leaves them (a
// clothoid's infinite radius is 0 by then).  The given points: the start
// point of every element with constraint code 1 to 3 at the start, and the
// end point of every element fixed by two points (codes adding up to more
// than 4, the end code neither 0 nor 4), as the deck gave them.  Nothing
// when the job printed no result listing.
std::optional<exports::JobPlan> resultPlan(const job::Run& run, const Storage& s);

}  // namespace liro::alignment
