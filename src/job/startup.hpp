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
  bool outIsTerminal = false;  // `out` is a terminal (a listing there is UTF-8 by default)
};

// The files of a run and the options that shape it.
struct RunSetup {
  std::string deckPath;
  std::string listingPath;                 // empty: the listing goes to the console
  std::string table10Path = "TITAB.LRO";   // the default table-10 file
  int table10FileNamed = 0;                // 1 when the table-10 file was named
  std::optional<common::Date> date;        // fixed computation date, else the calendar
  // The listing's encoding; not given: UTF-8 for a listing on a terminal,
  // else code page 865.
  std::optional<listing::Encoding> encoding;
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

// Why `setup` cannot run, with its exit status, or nothing: a deck that is
// missing, not a file or not readable (kExitNoDeck), an output that names
// the deck or names the other output (kExitCannotCreate).
struct SetupProblem {
  int status = 0;
  std::string message;
};
std::optional<SetupProblem> checkSetup(const RunSetup& setup);

// True when the two paths name one file (existing or not).
bool sameFile(const std::string& a, const std::string& b);

// Opens the files of `setup`, runs every job with `programs`, and returns the
// exit status.  The two outputs are opened as they stand and emptied only
// when both are open, so a refused run leaves every file as it was (an
// output it created is removed again).  A file that cannot be opened or
// created: one line on console.err naming it and the system's reason,
// kExitNoDeck for the deck, kExitCannotCreate for an output.  With the
// listing on console.out the console lines ("Return code") go to
// console.err.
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
// message on console.err.  A read error of the deck ends with kExitReadError,
// a write error of the listing or the table-10 file with kExitWriteError, an
// exceeded work budget with kExitWorkBudget, any other exception with
// kExitInternalError, each with a line on console.err.  Then one line on
// console.err for each job that reported an error,
//   liro: job N (PROGRAM COMPUTATION-NUMBER): FIRST MESSAGE
// and, when the run itself ended well, kExitJobErrors if there was any.
int runJobs(Run& run, const ProgramTable& programs, Console& console, const OutputNames& names = OutputNames());

}  // namespace liro::job
