// Driver of program 2103 and its two setting-out computations: the adjusted
// line station by station from the main line, and single points projected
// onto main-line elements.
#pragma once

#include "mainline/context.hpp"

namespace liro::mainline {

// The driver: reads the deck, builds both lines, judges the junction and
// chord checks, sets out the adjusted line chain by chain and the single
// points, and restores the element rows to true coordinates.
void runMainLineJob(Context& c);

// ELIRA: the adjusted-line row (first..last of the chain) whose offset line
// the normal at station-list row r crosses, searching from row `found` (0:
// the chain's first row); -1 when none.  The reference line of the normal
// is left in `line`.
struct ReferenceLine;
int findCrossedRow(Context& c, int r, int found, int first, int last, ReferenceLine& line);

// PUTS: sets out every single point and prints it.
void setOutSinglePoints(Context& c);

}  // namespace liro::mainline
