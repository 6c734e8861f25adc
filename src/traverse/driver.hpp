// Program 2102, the traverse setting-out: one job from its deck to the
// result listing.
#pragma once

#include "traverse/context.hpp"

namespace liro::traverse {

// The traverse setting-out driver: reads the deck, checks the traverse and
// the chord data, decides the mode of the job, builds the lists of points to
// set out (single points, the line at its setting-out interval or its chord
// points, or the transferred profiles of an earlier job), reports the
// element checks, and hands the lists to the output stage.  Run stops
// (message 12, stop code 2; more than 100 chord points, stop code 3) pass
// through as job::RunStop.
void runTraverseJob(Context& c);

// The line processing: the elements of the interval cards set up one after
// the other and the stations of the line stepped along them into the point
// lists.  False when the job ends (an element is missing).
bool processLine(Context& c, int& status);

// The points of the transferred-profiles store as the points to set out.
// False when the job ends.
bool takeTransferredProfiles(Context& c, int& status);

// Where the output stage leaves the job.
enum class AfterOutput { LineFollows, JobEnds };

// The output stage: walks the lists, sets every point out from the traverse,
// prints the result pages, and ends with the chord-line output where the job
// has chord data.
AfterOutput outputStage(Context& c);

}  // namespace liro::traverse
