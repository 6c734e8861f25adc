#include "job/job_loop.hpp"

#include <optional>

#include "job/scanner.hpp"

namespace liro::job {

namespace {

constexpr const char* kProgramTable[5] = {"2101  ", "2102  ", "2103  ", "2104  ", "SLUT  "};

void message(Run& run, const char* text) {
  run.listing.pageEject();
  run.listing.empty();
  run.listing.empty();
  run.listing.empty();
  run.listing.put(text);
  run.listing.empty();
}

int cardType(Run& run, const Card& card) {
  int column = 1;
  return LESI(run.listing, card, column, 0);
}

// Skips to the next program card; nothing at the end of the deck.
std::optional<Card> skipToProgramCard(Run& run) {
  while (auto card = run.deck.next()) {
    run.tick();
    if (cardType(run, *card) == 90) return card;
  }
  return std::nullopt;
}

}  // namespace

void skipJobDriver(Run& run) {
  while (auto card = run.deck.next()) {
    run.tick();
    const int type = cardType(run, *card);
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
  std::optional<Card> card;
  bool newCycle = true;
  for (;;) {
    if (newCycle) {
      run.id.blank();
      run.id.word(1) = common::makeWord("LIRO- ");
      card = run.deck.next();
      if (!card) break;
      run.tick();
      int column = 1;
      const int type = LESI(run.listing, *card, column, 0);
      if (type != 90) {
        message(run, " 90-KORT MANGLER , BEREGNING FORTSETTER MED NESTE JOBB");
        card = skipToProgramCard(run);
        if (!card) break;
      }
    }
    newCycle = true;
    // A program card: its fields.  Words 2..15 are blanked each time, so a
    // rejected card leaves nothing behind for the next job's headings.
    for (int k = 2; k <= 15; ++k) run.id.word(k) = common::makeWord("");
    int column = 1;
    LESI(run.listing, *card, column, 0);
    while (column <= kCardColumns && card->at(column) != '2' && card->at(column) != 'S') ++column;
    if (column > kCardColumns) {
      card = skipToProgramCard(run);
      if (!card) break;
      newCycle = false;
      continue;
    }
    LESORD(run.id.word(2), *card, column);
    if (common::wordText(run.id.word(2)) == "SLUT  ") break;
    LESORD(run.id.word(3), *card, column);
    LESORD(run.id.word(5), *card, column);
    if (card->at(column) != ' ') LESORD(run.id.word(6), *card, column);
    LESORD(run.id.word(8), *card, column);
    LESORD(run.id.word(11), *card, column);
    if (card->at(column) != ' ') LESORD(run.id.word(12), *card, column);
    LESORD(run.id.word(14), *card, column);
    LESORD(run.id.word(15), *card, column);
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
      newCycle = false;
      continue;
    }
    const Driver& driver = programs.drivers[static_cast<std::size_t>(entry - 1)];
    if (driver) {
      driver(run);
    } else {
      skipJobDriver(run);
    }
    run.lastProgramRun = entry;
  }
  run.listing.pageEject();
}

}  // namespace liro::job
