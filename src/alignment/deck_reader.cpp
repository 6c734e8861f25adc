#include "alignment/deck_reader.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "alignment/messages.hpp"
#include "alignment/table10_cards.hpp"
#include "common/table10_cards.hpp"
#include "job/headings.hpp"
#include "job/scanner.hpp"
#include "listing/format.hpp"
#include "listing/page.hpp"

namespace liro::alignment {

namespace {

using job::Card;
using listing::Line;
using listing::truncated;

constexpr const char* kEndOfDeckConsole =
    "the deck ends inside a 2101 job, before its end card (type 99); the run is stopped";

// A card with its card type cut; `column` is where the type field ended.
struct CutCard {
  Card card;
  int type = 0;
  int column = 1;
};

// Every message of the deck reader is an error of the job.
void message(Context& run, const char* text) {
  run.listing.empty();
  run.listing.empty();
  run.listing.put(text);
  run.noteJobError(text);
}

// The end of the deck file inside the job stops the run.
[[noreturn]] void endOfDeck(Context& run) {
  message(run, " FILSLUTT I INNGANGSDATA FØR 99-KORT , KJØRINGEN STOPPES");
  throw job::RunStop(job::kExitEndOfDeck, kEndOfDeckConsole);
}

// The next card of the job.
CutCard nextCard(Context& run) {
  auto card = run.deck.next();
  if (!card) endOfDeck(run);
  run.tick();
  CutCard c;
  c.card = *card;
  job::LESI(run.listing, c.type, c.card, c.column, 0);
  return c;
}

// Opens the next element row.  False when the 100th row has been filled.
bool openRow(Storage& s) {
  ++s.n;
  if (s.n > kRows) {
    s.n = kRows;
    return false;
  }
  s.clearRow(s.n);
  return true;
}

void listingHeading(Context& run) {
  const Storage& s = run.alignment;
  listing::pageTop(run.listing, {" HOVEDPUNKTER INNGANGSDATA", ""});
  job::identificationLines(run);
  run.listing.empty();
  run.listing.put(" KJEDINGSGRUNNLAG");
  run.listing.put(Line().x(1).t("BEG.PKT.").x(7).t("RETNING").x(7).t("PR.NR."));
  run.listing.put(Line().x(1).f(s.begPkt, 8, 0).x(7).f(s.retning, 7, 0).x(1).f(s.prNr, 12, 3));
  run.listing.empty();
  run.listing.put(Line().x(1).t("EL.").x(7).t("R-BEG.").x(4).t("PARAM. I").x(7).t("X").x(10).t("Y").x(6).t(
      "L-BEG.  S-BEG. I"));
  run.listing.put(Line().x(1).t("NR.").x(6).t("R-SLUTT").x(4).t("LENGDE").x(26).t("L-SLUTT S-SLUTT I"));
}

// The input listing (when `print`) and the adjustments that go with it.
void inputRows(Context& run, bool print) {
  Storage& s = run.alignment;
  if (print && s.tracing()) {
    run.listing.empty();
    run.listing.put(" *** DREI");
  }
  const int rows = std::min(s.fullCount != 0 ? s.fullCount : s.n, kRows);
  if (std::fabs(s.retning) != 1.0) s.retning = 1.0;
  int counter = 1;
  for (int i = 1; i <= rows; ++i) {
    run.tick();
    if (print && counter == 1) listingHeading(run);
    const bool constrained = s.R(i, col::kStartCode) != 0.0;
    if (print) {
      run.listing.empty();
      Line first;
      first.x(1).i(truncated(s.R(i, col::kElNr)), 4).f(s.R(i, col::kRBeg), 12, 3).f(s.R(i, col::kParam), 10, 3)
          .i(truncated(s.R(i, col::kElCode)), 2);
      Line second;
      second.x(1).f(s.R(i, col::kREnd), 16, 3).f(s.R(i, col::kLength), 10, 3);
      if (constrained) {
        first.f(s.R(i, col::kXStart), 11, 3).f(s.R(i, col::kYStart), 11, 3).f(s.R(i, col::kLBeg), 9, 3)
            .f(s.R(i, col::kSBeg), 8, 3).i(truncated(s.R(i, col::kStartCode)), 2);
        second.x(2).f(s.R(i, col::kXEnd), 11, 3).f(s.R(i, col::kYEnd), 11, 3).f(s.R(i, col::kLEnd), 9, 3)
            .f(s.R(i, col::kSEnd), 8, 3).i(truncated(s.R(i, col::kEndCode)), 2);
      }
      run.listing.put(first);
      run.listing.put(second);
    }
    // L-SLUTT is kept as a length measured back from the end of the element.
    if (constrained) s.R(i, col::kLEnd) = -s.R(i, col::kLEnd);
    if (++counter == 18) counter = 1;
    // The straight end of a clothoid gets the infinite radius.
    double& rBeg = s.R(i, col::kRBeg);
    double& rEnd = s.R(i, col::kREnd);
    if (rBeg != rEnd) {
      if (rBeg == 0.0) rBeg = std::copysign(kInfiniteRadius, rEnd);
      if (rEnd == 0.0) rEnd = std::copysign(kInfiniteRadius, rBeg);
    }
  }
}

// Card 99 (or the 100th element card): input listing and adjustments, trace
// line and the count check.
void endProcessing(Context& run) {
  Storage& s = run.alignment;
  inputRows(run, s.printSwitch < 1.0);
  if (s.tracing()) {
    run.listing.put(Line().x(1).t("**LES2, NABO= ").i(run.table10.p, 10).t(" NAR= ").i(s.n, 10).t(" J= ").i(
        s.fullCount, 10));
  }
  if (s.n > kMaxElements || s.fullCount >= kRows) {
    reportTableError(run, 13);
    s.n = std::min(s.n, kMaxElements);
  }
}

void noCard1Message(Context& run) {
  if (!run.alignment.card1Read) message(run, " 01-KORT MANGLER");
}

// Third title card wrong: the job's cards are passed over up to its end card.
void skipBadDeck(Context& run) {
  for (;;) {
    CutCard c = nextCard(run);
    if (c.type == 99) break;
    if (c.type == 90) {
      run.deck.giveBack(c.card);
      break;
    }
  }
  message(run, " UKJENT TABELL-NR. ELLER 93-KORT MANGLER");
  noCard1Message(run);
}

void readCard1(Context& run, CutCard& c) {
  Storage& s = run.alignment;
  job::LESR(run.listing, s.begPkt, c.card, c.column, 0.0);
  job::LESR(run.listing, s.retning, c.card, c.column, 0.0);
  job::LESR(run.listing, s.prNr, c.card, c.column, 0.0);
  job::LESR(run.listing, s.printSwitch, c.card, c.column, 0.0);  // field 4: overwritten by field 5
  job::LESR(run.listing, s.printSwitch, c.card, c.column, 0.0);
  s.card1Read = true;
  s.n = 0;
  s.fullCount = 0;
}

// A type-2 card: element data (field 9 is 0) or constraint data of the
// element before.  Returns false when the 100th element row has been filled.
bool readType2(Context& run, CutCard& c) {
  Storage& s = run.alignment;
  double f[10];
  for (double& v : f) job::LESR(run.listing, v, c.card, c.column, 0.0);
  if (f[8] == 0.0) {
    if (!s.card1Read) return true;  // element cards before card 1 are dropped
    for (int k = 1; k <= 10; ++k) s.R(kRows, k) = f[k - 1];  // the card reading area
    const int row = s.n;
    s.R(row, col::kElNr) = f[0];
    s.R(row, col::kRBeg) = f[1];
    s.R(row, col::kREnd) = f[2];
    s.R(row, col::kParam) = f[3];
    s.R(row, col::kLength) = f[4];
    s.R(row, col::kElCode) = f[5];
    return openRow(s);
  }
  const int row = s.n - 1;
  if (!s.card1Read || row < 1) return true;  // no element for the constraint data
  for (int k = 1; k <= 10; ++k) s.R(kRows, k) = f[k - 1];
  s.R(row, col::kXStart) = f[0];
  s.R(row, col::kXEnd) = f[1];
  s.R(row, col::kYStart) = f[2];
  s.R(row, col::kYEnd) = f[3];
  s.R(row, col::kLBeg) = f[4];
  s.R(row, col::kLEnd) = f[5];
  s.R(row, col::kSBeg) = f[6];
  s.R(row, col::kSEnd) = f[7];
  s.R(row, col::kStartCode) = f[8];
  s.R(row, col::kEndCode) = f[9];
  return true;
}

void readCard7(Context& run, CutCard& c) {
  Storage& s = run.alignment;
  double f[4];
  for (double& v : f) job::LESR(run.listing, v, c.card, c.column, 0.0);
  if (f[0] == 1.0) s.printSwitch = 1.0;
  if (f[3] == 1.0) s.t10Switch = 0.0;
}

}  // namespace

void printInputListing(Context& run) { inputRows(run, true); }

void readAlignmentDeck(Context& run) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" *** LES2");
  }
  s.printSwitch = 0.0;
  s.t10Switch = 1.0;
  s.card1Read = false;
  s.deckUsable = false;
  s.cur = 0;
  // Nothing of an earlier job is read as an element of this one.
  s.n = 0;
  s.fullCount = 0;

  // Title cards 91, 92, 93.
  bool thirdTitleRight = false;
  for (int k = 1; k <= 3; ++k) {
    CutCard c = nextCard(run);
    if (c.type != 90 + k) message(run, " 91-, 92- ELLER 93-KORT MANGLER ELLER HAR FEIL REKKEFØLGE");
    if (c.type == 90) {  // the next job's program card: this deck has ended
      run.deck.giveBack(c.card);
      message(run, " UKJENT TABELL-NR. ELLER 93-KORT MANGLER");
      noCard1Message(run);
      return;
    }
    job::LESTEKST(&run.id.word(16 + 10 * (k - 1)), 10, c.card, c.column);
    if (k == 3) thirdTitleRight = c.type == 93;
  }
  if (!thirdTitleRight) {
    skipBadDeck(run);
    return;
  }

  std::optional<CutCard> pending;
  for (;;) {
    CutCard c = pending ? *pending : nextCard(run);
    pending.reset();
    switch (c.type) {
      case 1:
        readCard1(run, c);
        openRow(s);
        break;
      case 2:
        if (!readType2(run, c)) {  // the 100th element card ends the reading
          endProcessing(run);
          noCard1Message(run);
          s.deckUsable = s.card1Read;
          return;
        }
        break;
      case 10: {
        const common::Table10Pair pair = common::readTable10Pair(run, c.card, c.column);
        if (pair.second == common::SecondCard::Missing) endOfDeck(run);
        if (pair.second == common::SecondCard::OtherType) {  // the first card stays uncommitted
          pending = CutCard{pair.other, pair.otherType, pair.otherColumn};
          break;
        }
        putTable10Record(run, pair.record);
        s.table10Pairs += 1.0;
        break;
      }
      case 7:
        readCard7(run, c);
        break;
      case 94:
      case 98:
        break;
      case 99: {
        s.n = std::max(s.n - 1, 0);  // the last opened row is empty
        const int counted = s.n;
        while (s.n >= 1 && s.R(s.n, col::kElCode) == 4.0) --s.n;
        if (s.n != counted) s.fullCount = counted;
        endProcessing(run);
        noCard1Message(run);
        s.deckUsable = s.card1Read;
        return;
      }
      case 90:  // the next job's program card: this deck has no end card
        run.deck.giveBack(c.card);
        s.n = std::max(s.n - 1, 0);  // the last opened row is empty
        message(run, " 99-KORT MANGLER , BEREGNING FORTSETTER MED NESTE JOBB");
        noCard1Message(run);
        return;
      default: {
        message(run, " UKJENT TABELL-NR. ELLER 93-KORT MANGLER");
        const std::string echo = job::consoleEcho(c.card.text());
        run.deck.warn(c.card.line, "card type " + std::to_string(c.type) +
                                       " is not a card of program 2101, the run stops: " +
                                       (echo.empty() ? std::string("a blank card") : "'" + echo + "'"));
        throw job::RunStop(job::kExitStop1);
      }
    }
  }
}

}  // namespace liro::alignment
