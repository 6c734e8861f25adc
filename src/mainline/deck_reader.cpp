/*
 * Takes a job's cards one by one from the deck, cuts off the type number and files the other
 * fields by type, into small tables in the working storage or into the element rows of the run's
 * table-10 store. Coordinates are held relative to a local origin taken from an element row, so
 * the origin has to be set before a row or single point is reduced; restoreRows undoes the shift
 * in the rows. After many errors reading goes on with status -1, so that one run can report
 * several. Wrong title cards or an unknown type lead to the skip instead.
 */
#include "mainline/deck_reader.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

#include "common/table10_cards.hpp"
#include "job/scanner.hpp"
#include "listing/listing.hpp"
#include "mainline/messages.hpp"

namespace liro::mainline {

namespace {

using job::Card;
using listing::Line;

// A card with its type already read. The column is the reading position, so successive reads on
// the same object walk through the fields.
struct CutCard {
  Card card;
  int type = 0;
  int column = 1;
};

// Cards after which the error skip starts over with the title cards.
constexpr int kSkipLimit = 2000;

// Empty only when the deck has run out. The tick is counted for each card read, also for those the
// skip passes over.
std::optional<CutCard> nextCard(Context& c) {
  auto card = c.run.deck.next();
  if (!card) return std::nullopt;
  c.tick();
  CutCard k;
  k.card = *card;
  job::LESI(c.out(), k.type, k.card, k.column, 0);
  return k;
}

double real(Context& c, CutCard& k) { return job::LESR(c.out(), k.card, k.column, 0.0); }

// The job's deck has no end card (a program card or the end of the deck).
void missingEndCard(Context& c, int& status, const std::optional<CutCard>& card) {
  // The returned program card is there for the next reader of the deck; at the end of the deck
  // there is none to return.
  if (card) c.run.deck.giveBack(card->card);
  status = -1;
  printMessage(c, 3);
}

// Element row check: A made positive; A = 0 needs equal radii, a clothoid
// radii of one sign and not equal.  A failing row is struck out.
void checkRow(Context& c, int r) {
  // A reference into the row, so the change of sign is stored. With A = 0, radii 300 and 300 pass,
  // 300 and 400 fail. With A = 200, radii 0 and 300 pass (product 0, not equal), while 300 and
  // -300 fail on the negative product.
  double& a = c.el(r, row::kParam);
  if (a < 0.0) a = -a;
  const double rb = c.el(r, row::kRBeg), re = c.el(r, row::kREnd);
  const bool good = a == 0.0 ? rb == re : (rb * re >= 0.0 && rb != re);
  if (good) return;
  // Printed before the number becomes 0, since the message shows it. The status is not touched:
  // the row keeps its place but can no longer be found by its number.
  printMessage(c, 11, 0, 0, c.el(r, row::kNumber));
  c.el(r, row::kNumber) = 0.0;
}

}  // namespace

// Needs the row's true coordinates, so it has to run before reduceRow on that row. An X-BEG of
// 5000.0 gives x0 = 5001.0 and a reduced begin of -1.0.
void setOrigin(Context& c, int r) {
  c.s.x0 = c.el(r, row::kXBeg) + 1.0;
  c.s.y0 = c.el(r, row::kYBeg) + 1.0;
  c.s.originSet = true;
}

// The mark turns a second call into a no-op, so the end card can run over all rows although those
// read from this deck are reduced already.
void reduceRow(Context& c, int r) {
  if (r < 1 || r > kElementRows || c.s.reduced(r)) return;
  c.el(r, row::kXBeg) -= c.s.x0;
  c.el(r, row::kXEnd) -= c.s.x0;
  c.el(r, row::kYBeg) -= c.s.y0;
  c.el(r, row::kYEnd) -= c.s.y0;
  c.s.markReduced(r, true);
}

// Adds the x0 and y0 in force now, so the origin must not change between reduceRow and this call.
void restoreRows(Context& c) {
  for (int r = 1; r <= kElementRows; ++r) {
    if (!c.s.reduced(r)) continue;
    c.el(r, row::kXBeg) += c.s.x0;
    c.el(r, row::kXEnd) += c.s.x0;
    c.el(r, row::kYBeg) += c.s.y0;
    c.el(r, row::kYEnd) += c.s.y0;
    c.s.markReduced(r, false);
  }
}

void readDeck(Context& c, int& status) {
  Storage& s = c.s;
  s.adjustedCount = s.pointCount = s.mainLineCount = s.stationRowCount = s.elementCardRows = 0;
  s.trace = 0;
  s.errorOverride = 0.0;
  s.transfer = 0;
  s.transferAdjustedStations = false;
  bool full[5] = {false, false, false, false, false};  // a capacity message printed (tables 1-4, element rows)

  for (;;) {
    // Title cards.
    std::int64_t sum = 0;  // card types of any size
    for (int t = 1; t <= 3; ++t) {
      // Any card is a title card here (its type only counts in the sum).
      std::optional<CutCard> k = nextCard(c);
      if (!k) {
        // The heading is printed here too, so that message 3 comes under it.
        printMessage(c, 10);
        missingEndCard(c, status, k);
        return;
      }
      job::LESTEKST(&c.run.id.word(16 + 10 * (t - 1)), 10, k->card, k->column);
      sum += k->type;
    }
    printMessage(c, 10);
    bool skip = false;
    // 91 + 92 + 93 = 276.
    if (sum != 276) {
      printMessage(c, 22);
      status = -1;
      skip = true;
    }

    // A card read as the second of a table-10 pair that had another type. It is handled before a
    // new one is taken from the deck.
    std::optional<CutCard> pending;
    while (!skip) {
      std::optional<CutCard> k = pending ? pending : nextCard(c);
      pending.reset();
      if (!k || k->type == 90) {
        missingEndCard(c, status, k);
        return;
      }
      CutCard& card = *k;
      switch (card.type) {
        case 1: {
          // Declarators are evaluated in order, which ties v1, v2 and v3 to the fields from left
          // to right.
          const double v1 = real(c, card), v2 = real(c, card), v3 = real(c, card);
          // A full table drops the card but reading goes on; the flag keeps the message to one per
          // call.
          if (s.adjustedCount >= kAdjustedCards) {
            if (!full[0]) printMessage(c, 13);
            full[0] = true;
            status = -1;
            break;
          }
          ++s.adjustedCount;
          s.adjustedCards.at(s.adjustedCount, 1) = v1;
          s.adjustedCards.at(s.adjustedCount, 2) = v2;
          s.adjustedCards.at(s.adjustedCount, 3) = v3;
          break;
        }
        case 2: {
          double v[4];
          for (double& x : v) x = real(c, card);
          if (s.pointCount >= kSinglePoints) {
            if (!full[1]) printMessage(c, 14);
            full[1] = true;
            status = -1;
            break;
          }
          ++s.pointCount;
          for (int i = 0; i < 4; ++i) s.singlePoints.at(s.pointCount, i + 1) = v[i];
          break;
        }
        case 3: {
          const double v1 = real(c, card), v2 = real(c, card);
          if (s.mainLineCount >= kMainLineCards) {
            if (!full[2]) printMessage(c, 15);
            full[2] = true;
            status = -1;
            break;
          }
          ++s.mainLineCount;
          s.mainLineCards.at(s.mainLineCount, 1) = v1;
          s.mainLineCards.at(s.mainLineCount, 2) = v2;
          break;
        }
        case 4: {
          double v[4];
          for (double& x : v) x = real(c, card);
          if (s.stationRowCount >= kStationRows) {
            if (!full[3]) printMessage(c, 16);
            full[3] = true;
            status = -1;
            break;
          }
          ++s.stationRowCount;
          for (int i = 0; i < 4; ++i) s.stationRows.at(s.stationRowCount, i + 1) = v[i];
          break;
        }
        case 7: {
          const double p = real(c, card), q = real(c, card), u = real(c, card);
          // Other values leave a setting as it is. In the third field 1 turns on the transfer
          // alone, 2 also the adjusted stations.
          if (p == 1.0) s.trace = 1;
          if (p == -1.0) s.trace = -1;
          if (q == 1.0) s.errorOverride = 1.0;
          if (u >= 1.0) s.transfer = 1;
          if (u == 2.0) s.transferAdjustedStations = true;
          break;
        }
        case 10: {
          const common::Table10Pair pair = common::readTable10Pair(c.run, card.card, card.column);
          const bool complete = pair.second == common::SecondCard::Read;
          // Done before the capacity test, so the other card is kept even when the pair is
          // dropped.
          if (pair.second == common::SecondCard::OtherType) {
            CutCard other;
            other.card = pair.other;
            other.type = pair.otherType;
            other.column = pair.otherColumn;
            pending = other;
          }
          const bool deckEnded = pair.second == common::SecondCard::Missing;
          if (s.elementCardRows >= kElementRows) {
            if (!full[4]) printMessage(c, 12);
            full[4] = true;
            status = -1;
          } else {
            const int r = ++s.elementCardRows;
            c.run.table10.p = r + 1;
            // The job's first pair calls for a new origin, which the first complete pair then
            // sets, even one that checkRow struck out.
            if (r == 1) s.originSet = false;
            c.run.table10.setRecord(r, pair.record);
            if (!complete) {
              // Half a pair: struck out, its points never used.
              for (int v = row::kXBeg; v <= row::kEndStation; ++v) c.el(r, v) = 0.0;
              printMessage(c, 11, 0, 0, c.el(r, row::kNumber));
              c.el(r, row::kNumber) = 0.0;
            } else {
              checkRow(c, r);
              if (!s.originSet) setOrigin(c, r);
              reduceRow(c, r);
            }
          }
          if (deckEnded) {
            missingEndCard(c, status, std::nullopt);
            return;
          }
          break;
        }
        case 98:
          break;
        case 99: {
          // End of the deck.
          // The element rows: this deck's, or those an earlier job left.
          const int inUse = c.run.table10.recordsInUse();
          s.elementCount = inUse < 0 ? 0 : inUse;
          // When no origin is set yet, row 1 gives it, before the rows and single points below are
          // reduced.
          if (!s.originSet) setOrigin(c, 1);
          for (int r = 1; r <= s.elementCount; ++r) reduceRow(c, r);
          for (int i = 1; i <= s.pointCount; ++i) {
            s.singlePoints.at(i, 3) -= s.x0;
            s.singlePoints.at(i, 4) -= s.y0;
          }
          const bool t1 = s.adjustedCount > 0, t2 = s.pointCount > 0, t3 = s.mainLineCount > 0,
                     t4 = s.stationRowCount > 0;
          // Accepted are all four tables, single points alone, or everything but single points.
          // Tables 3 and 4 alone, for example, give message 24.
          const bool accepted = (t1 && t2 && t3 && t4) || (t2 && !t1 && !t3 && !t4) || (t1 && t3 && t4 && !t2);
          if (!accepted) {
            printMessage(c, 24);
            status = -1;
          }
          if (status < 0) printMessage(c, 3);
          return;
        }
        default:
          c.out().empty();
          c.out().empty();
          c.out().put(Line().x(1).t("UKJENT TABELL-NUMMER FORSØKT INNLEST. INNLESTE VERDI ER").i(card.type, 4));
          c.run.noteJobError("UKJENT TABELL-NUMMER FORSØKT INNLEST");
          status = -1;
          skip = true;
          break;
      }
    }

    // Error skip: up to the end card; after 2000 cards without one the title
    // cards are read again.
    for (int n = 0; n < kSkipLimit; ++n) {
      std::optional<CutCard> k = nextCard(c);
      if (!k || k->type == 90) {
        missingEndCard(c, status, k);
        return;
      }
      // The status is -1 already, as both ways into the skip set it.
      if (k->type == 99) return;
    }
  }
}

}  // namespace liro::mainline
