#include "job/job_loop.hpp"

#include <optional>
#include <ostream>
#include <streambuf>

#include "job/scanner.hpp"
#include "listing/page.hpp"

namespace liro::job {

namespace {

constexpr const char* kProgramTable[5] = {"2101  ", "2102  ", "2103  ", "2104  ", "SLUT  "};

// Both messages of the job loop are errors of the job they end.
void message(Run& run, const char* text) {
  listing::pageTop(run.listing, {text, ""});
  run.noteJobError(text);
}

// A card and the column after its card type.
struct TypedCard {
  Card card;
  int column = 1;
  int type = 0;
};

TypedCard cutType(listing::Listing& out, const Card& card) {
  TypedCard t{card, 1, 0};
  t.type = LESI(out, t.card, t.column, 0);
  return t;
}

// Skips to the next program card; nothing at the end of the deck.
std::optional<TypedCard> skipToProgramCard(Run& run) {
  while (auto card = run.deck.next()) {
    run.tick();
    TypedCard t = cutType(run.listing, *card);
    if (t.type == 90) return t;
  }
  return std::nullopt;
}

// Everything written to it is dropped.
class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

void skipJobDriver(Run& run) {
  // The stand-in prints nothing, not even the scanner's error lines.
  NullBuffer nothing;
  std::ostream discard(&nothing);
  listing::Listing quiet(discard);
  while (auto card = run.deck.next()) {
    run.tick();
    int column = 1;
    const int type = LESI(quiet, *card, column, 0);
    if (type == 99) return;
    if (type == 90) {
      run.deck.giveBack(*card);
      return;
    }
  }
}

void jobLoop(Run& run, const ProgramTable& programs) {
  run.lastProgramRun = 0;
  run.table10.p = 1;
  std::optional<TypedCard> card;
  bool newCycle = true;
  for (;;) {
    if (newCycle) {
      run.id.blank();
      run.id.word(1) = common::makeWord("LIRO- ");
      auto next = run.deck.next();
      if (!next) break;
      run.tick();
      ++run.jobNumber;
      card = cutType(run.listing, *next);
      if (card->type != 90) {
        // The cards without a program card count as a job of their own.
        message(run, " 90-KORT MANGLER , BEREGNING FORTSETTER MED NESTE JOBB");
        card = skipToProgramCard(run);
        if (!card) break;
        ++run.jobNumber;
      }
    }
    newCycle = true;
    // A program card: its fields.  Words 2..15 are blanked each time, so a
    // rejected card leaves nothing behind for the next job's headings.
    for (int k = 2; k <= 15; ++k) run.id.word(k) = common::makeWord("");
    const Card& pc = card->card;
    int column = card->column;
    while (column <= kCardColumns && pc.at(column) != '2' && pc.at(column) != 'S') ++column;
    if (column > kCardColumns) {
      card = skipToProgramCard(run);
      if (!card) break;
      newCycle = false;
      continue;
    }
    LESORD(run.id.word(2), pc, column);
    if (common::wordText(run.id.word(2)) == "SLUT  ") break;
    LESORD(run.id.word(3), pc, column);
    LESORD(run.id.word(5), pc, column);
    if (pc.at(column) != ' ') LESORD(run.id.word(6), pc, column);
    LESORD(run.id.word(8), pc, column);
    LESORD(run.id.word(11), pc, column);
    if (pc.at(column) != ' ') LESORD(run.id.word(12), pc, column);
    LESORD(run.id.word(14), pc, column);
    LESORD(run.id.word(15), pc, column);
    int entry = 0;
    for (int e = 1; e <= 5; ++e) {
      if (common::wordText(run.id.word(2)) == kProgramTable[e - 1]) {
        entry = e;
        break;
      }
    }
    if (entry < 1 || entry > 4) {
      message(run, " FEIL PROGRAMNUMMER , BEREGNING FORTSETTER MED NESTE JOBB");
      card = skipToProgramCard(run);
      if (!card) break;
      ++run.jobNumber;
      newCycle = false;
      continue;
    }
    const Driver& driver = programs.drivers[static_cast<std::size_t>(entry - 1)];
    if (driver) {
      driver(run);
    } else {
      skipJobDriver(run);
    }
    // A driver that met the end of the deck ended its job without an end card.
    if (run.deck.endReached()) run.deckEndedInJob = entry;
    // A table-10 card that could not be written ends the run here, not at
    // the end of the deck.
    if (!run.table10File) throw listing::WriteError("the table-10 file could not be written");
    run.lastProgramRun = entry;
  }
  run.listing.pageEject();
}

}  // namespace liro::job
