// What a 2101 routine works on: the run's shared stores and the program's own
// working storage, side by side under one name.
//
// The members are references into the run (deck, listing, table-10 file and
// store, job identification block) and into the program's storage, so a
// routine reads run.listing, run.table10 and run.alignment alike.  A Context
// passes as a job::Run& to the job-level helpers (headings, scanner).
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "alignment/storage.hpp"
#include "job/run.hpp"

namespace liro::alignment {

struct Context {
  Context(job::Run& run, Storage& storage)
      : shared(run),
        alignment(storage),
        deck(run.deck),
        listing(run.listing),
        table10File(run.table10File),
        table10(run.table10),
        id(run.id),
        lastProgramRun(run.lastProgramRun),
        table10FileNamed(run.table10FileNamed) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  job::Run& shared;
  Storage& alignment;  // working storage of program 2101

  job::CardReader& deck;
  listing::Listing& listing;
  std::ostream& table10File;
  common::Table10Store& table10;
  common::JobId& id;
  int& lastProgramRun;
  int& table10FileNamed;

  void tick(std::uint64_t units = 1) { shared.tick(units); }
  void noteJobError(std::string_view messageUtf8) { shared.noteJobError(messageUtf8); }

  operator job::Run&() const { return shared; }
};

}  // namespace liro::alignment
