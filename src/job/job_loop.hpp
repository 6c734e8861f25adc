// The job loop: finds program cards (type 90), fills the job identification
// block and calls the driver of the program named, until SLUT or the end of
// the deck.
#pragma once

#include <array>
#include <functional>

#include "job/run.hpp"

namespace liro::job {

using Driver = std::function<void(Run&)>;

// Drivers of programs 2101, 2102, 2103, 2104 (entries 1 to 4); an empty entry
// skips the job (skipJobDriver).  The table of this build: src/programs.hpp.
struct ProgramTable {
  std::array<Driver, 4> drivers;
};

// Runs every job of the deck.  Ends with the page-eject line.  A RunStop
// thrown by a driver passes through (the caller reports it), as does a
// listing::WriteError of the listing or, checked after every job, of the
// table-10 file.
void jobLoop(Run& run, const ProgramTable& programs);

// Stand-in driver for a program not built yet: skips the job's cards up to and
// including its end card (type 99), printing nothing.  A program card met on
// the way is given back to the job loop.
void skipJobDriver(Run& run);

}  // namespace liro::job
