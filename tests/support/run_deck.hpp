// Runs a deck given as a string through the job loop, in memory, with the
// computation date fixed; returns what the run wrote.
#pragma once

#include <sstream>
#include <string>

#include "job/job_loop.hpp"
#include "job/run.hpp"
#include "job/startup.hpp"
#include "listing/cp865.hpp"
#include "programs.hpp"

namespace liro::testing {

struct DeckResult {
  std::string listing;   // code page 865 bytes
  std::string table10;   // table-10 file
  std::string console;   // console text and error lines, as the program ends them
  int stopCode = 0;      // the exit status: 0, or the code of a run stop (run.hpp)

  std::string listingUtf8() const { return listing::cp865ToUtf8(listing); }
};

// Lines of the deck are separated by '\n'.
inline DeckResult runDeck(const std::string& deck, const job::ProgramTable& programs, int table10FileNamed = 1) {
  std::istringstream in(deck);
  std::ostringstream lst, t10, con;
  job::CardReader reader(in);
  listing::Listing out(lst);
  job::Run run(reader, out, t10, con);
  run.fixedDate = common::Date{22, 12, 2026};
  run.table10FileNamed = table10FileNamed;
  DeckResult r;
  std::istringstream noAnswers;
  job::Console console{noAnswers, con, con};
  r.stopCode = job::runJobs(run, programs, console);
  r.listing = lst.str();
  r.table10 = t10.str();
  r.console = con.str();
  return r;
}

// With the programs of this build.
inline DeckResult runDeck(const std::string& deck) {
  Programs programs;
  return runDeck(deck, programTable(programs));
}

// The streams of a run over a deck string.
struct RunStreams {
  std::istringstream in;
  std::ostringstream lst, t10, con;
  job::CardReader reader;
  listing::Listing out;

  explicit RunStreams(const std::string& deck) : in(deck), reader(in), out(lst) {}
  std::string listingUtf8() const { return listing::cp865ToUtf8(lst.str()); }
};

// A job::Run over a deck string, for tests of the job level.
struct JobTestRun : RunStreams {
  job::Run run;

  explicit JobTestRun(const std::string& deck = std::string()) : RunStreams(deck), run(reader, out, t10, con) {
    run.fixedDate = common::Date{22, 12, 2026};
  }
};

// A 2101 run over a deck string, for call-level tests of one routine: `run`
// is the context the routines take (the shared run and the working storage
// of `programs.alignment`); `shared` goes to the job loop with
// programTable(programs).
struct TestRun : RunStreams {
  job::Run shared;
  Programs programs;
  alignment::Context run;

  explicit TestRun(const std::string& deck = std::string())
      : RunStreams(deck), shared(reader, out, t10, con), run(shared, programs.alignment.storage()) {
    shared.fixedDate = common::Date{22, 12, 2026};
  }
};

}  // namespace liro::testing
