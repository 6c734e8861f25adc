// The run: everything that lives from the start-up to the end of the deck.
//
// One Run object owns the stores that every program shares and that outlive
// a job, and refers to the deck, the listing and the table-10 file.  It knows
// no program: each program keeps its working storage in an object of its own
// (see src/programs.hpp).  Drivers and routines take it by reference; there
// are no globals.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.hpp"
#include "common/job_id.hpp"
#include "common/profiles.hpp"
#include "common/table10_store.hpp"
#include "job/card_reader.hpp"
#include "listing/listing.hpp"

namespace liro::job {

// Exit statuses of the program; each means one thing.
inline constexpr int kExitOk = 0;              // a clean run
inline constexpr int kExitStop1 = 1;           // stop code 1: a card type a 2101 deck does not know
inline constexpr int kExitStop2 = 2;           // stop code 2
inline constexpr int kExitStop3 = 3;           // stop code 3
inline constexpr int kExitEndOfDeck = 4;       // the deck ended inside a job
inline constexpr int kExitConsoleClosed = 5;   // the console input ended during the dialogue
inline constexpr int kExitWorkBudget = 8;      // the run exceeded its work budget (fuzzing only)
inline constexpr int kExitJobErrors = 9;       // the run ended, but at least one job reported errors
inline constexpr int kExitUsage = 64;          // a bad command line
inline constexpr int kExitNoDeck = 66;         // the deck is missing or cannot be read
inline constexpr int kExitInternalError = 70;  // an unexpected failure inside the program
inline constexpr int kExitCannotCreate = 73;   // an output cannot be created, or names the deck or the other output
inline constexpr int kExitReadError = 74;      // a read error of the deck
inline constexpr int kExitWriteError = 74;     // a write error of the listing or the table-10 file

// Stops the whole run.  Thrown by a routine, caught once at the top, where the
// listing is flushed, "Return code " and the code go to the console (for the
// stop codes 1 to 3) and the process exits with the code.
class RunStop : public std::runtime_error {
 public:
  explicit RunStop(int code, const std::string& message = std::string())
      : std::runtime_error(message.empty() ? "run stopped" : message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Thrown when a run exceeds its work budget (the fuzzing harness sets one, so
// that a loop without end is found as a failure).
class WorkBudgetExceeded : public std::runtime_error {
 public:
  WorkBudgetExceeded() : std::runtime_error("work budget exceeded") {}
};

struct Run {
  Run(CardReader& deck_, listing::Listing& listing_, std::ostream& table10File_, std::ostream& console_)
      : deck(deck_), listing(listing_), table10File(table10File_), console(console_) {
    // Error lines of the shared routines (the card scanner) count for the
    // job in which they are printed.
    listing.setErrorObserver([this](std::string_view message) { noteJobError(message); });
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  CardReader& deck;
  listing::Listing& listing;   // unit 6
  std::ostream& table10File;   // unit 7
  std::ostream& console;       // the console (standard output of the dialogue)

  // Computation date: fixed for reproducible listings, else the calendar.
  std::optional<common::Date> fixedDate;

  // Stores that outlive a job.
  common::JobId id;
  common::Table10Store table10;
  common::TransferredProfiles profiles;
  int lastProgramRun = 0;     // 0, or 1..4 for 2101..2104
  int table10FileNamed = 0;   // 1 when the user named the table-10 file
  int deckEndedInJob = 0;     // 1..4 when the deck ended inside a job of 2101..2104

  // Exports (--export DIR): the folder the programs write their export
  // files into (empty: no exports), and the first export file that could
  // not be written (reported at the end of the run).
  std::string exportFolder;
  std::string exportFailure;

  // Jobs whose listing holds an error message, each with the first message it
  // printed (UTF-8, surrounding blanks trimmed), for the summary at the end of
  // the run.  The job loop numbers the jobs; every program's message routine
  // calls noteJobError for each error message it prints.
  struct JobError {
    int job = 0;
    std::string program;
    std::string computation;
    std::string message;
  };
  int jobNumber = 0;
  std::vector<JobError> jobErrors;
  void noteJobError(std::string_view messageUtf8) {
    if (!jobErrors.empty() && jobErrors.back().job == jobNumber) return;
    const auto first = messageUtf8.find_first_not_of(' ');
    const auto last = messageUtf8.find_last_not_of(' ');
    const std::string_view trimmed =
        first == std::string_view::npos ? std::string_view() : messageUtf8.substr(first, last - first + 1);
    auto wordTrimmed = [](common::Word w) {
      std::string t(common::wordText(w));
      while (!t.empty() && t.back() == ' ') t.pop_back();
      return t;
    };
    jobErrors.push_back({jobNumber, wordTrimmed(id.word(2)), wordTrimmed(id.word(8)), std::string(trimmed)});
  }

  // Work budget: 0 is unlimited.  Loops that iterate call tick().
  std::uint64_t workBudget = 0;
  std::uint64_t workDone = 0;
  void tick(std::uint64_t units = 1) {
    workDone += units;
    if (workBudget != 0 && workDone > workBudget) throw WorkBudgetExceeded();
  }
};

}  // namespace liro::job
