// Start-up: the console dialogue that names the three files, the opening of
// the files, and the top of the run, where every way a run can end is turned
// into a console text and an exit status (run.hpp lists the statuses).
//
// Everything takes its console streams as arguments, so that the dialogue and
// the run can be driven from string streams.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "common/date.hpp"
#include "job/job_loop.hpp"
#include "job/run.hpp"
#include "listing/listing.hpp"

namespace liro::job {

// The console: answers are read from `in`; the dialogue, "Return code " and
// a listing sent to the console go to `out`; error lines go to `err`.
struct Console {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// The files of a run and the options that shape it.
struct RunSetup {
  std::string deckPath;
  std::string listingPath;                 // empty: the listing goes to the console
  std::string table10Path = "TITAB.LRO";   // the default table-10 file
  int table10FileNamed = 0;                // 1 when the table-10 file was named
  std::optional<common::Date> date;        // fixed computation date, else the calendar
  listing::Encoding encoding = listing::Encoding::Cp865;
  std::string exportFolder;                // --export DIR; empty: no exports
};

// Longest file name the dialogue takes (command-line paths have no limit).
inline constexpr std::size_t kMaxAnswer = 30;
// The default table-10 file, used for a blank answer.
inline constexpr const char* kDefaultTable10 = "TITAB.LRO";

// The start-up dialogue: banner and three prompts (written without ending the
// line), answers read from console.in.  An input file that does not exist, an
// answer longer than 30 characters, an output named like the deck, or a
// table-10 file named like the listing are refused with a line on the console
// and asked for again.  A blank listing answer (or "CON") means the console;
// a blank table-10 answer means "TITAB.LRO" with table10FileNamed 0.
// Returns kExitOk with `setup` filled, or kExitConsoleClosed when console.in
// ends before the three answers are given.
int startupDialogue(Console& console, RunSetup& setup);

// Why `setup` cannot run, or nothing: a deck that is missing, not a file or
// not readable, or an output that names the deck or names the other output.
std::optional<std::string> checkSetup(const RunSetup& setup);

// True when the two paths name one file (existing or not).
bool sameFile(const std::string& a, const std::string& b);

// Opens the files of `setup`, runs every job with `programs`, and returns the
// exit status.  A file that cannot be opened or created: one line on
// console.err naming it and the system's reason, kExitUsage.
int runSetup(const RunSetup& setup, Console& console, const ProgramTable& programs);

// How the two outputs are named in an error line.
struct OutputNames {
  std::string deck = "the deck";
  std::string listing = "the listing";
  std::string table10 = "the table-10 file";
};

// The top of a run: the job loop, then the listing and the table-10 file
// flushed, whatever ended the run.  A RunStop with code 1 to 3 writes
// "Return code " and the code on console.out; another code writes the stop's
// message on console.err.  A write error of the listing or the table-10 file
// ends with kExitWriteError, an exceeded work budget with kExitWorkBudget,
// any other exception with kExitInternalError, each with a line on
// console.err.
int runJobs(Run& run, const ProgramTable& programs, Console& console, const OutputNames& names = OutputNames());

}  // namespace liro::job
