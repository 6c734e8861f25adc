#include "traverse/deck_reader.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/table10_cards.hpp"
#include "job/scanner.hpp"
#include "traverse/messages.hpp"

namespace liro::traverse {

namespace {

using job::Card;
using listing::Line;

// The sum of the title card types 91 + 92 + 93.
constexpr int kTitleTypeSum = 276;
// Cards passed over after an error before the title cards are read again.
constexpr int kSkipLimit = 2000;
// Element begin and first traverse point farther apart than 5 times the
// greatest traverse side length (in X or in Y): the deck is refused.
constexpr double kLineToTraverseLimit = 5.0 * 1000.0;
// A radius of this magnitude or more in the table-10 store is the infinite
// radius of the alignment computation (1.6E13 in single precision).
constexpr double kInfiniteRadiusFrom = 15900000387072.0;

struct CutCard {
  Card card;
  int type = 0;
  int column = 1;
};

std::optional<CutCard> nextCard(Context& c) {
  auto card = c.run.deck.next();
  if (!card) return std::nullopt;
  c.tick();
  CutCard k;
  k.card = *card;
  job::LESI(c.listing, k.type, k.card, k.column, 0);
  return k;
}

double real(Context& c, CutCard& k) { return job::LESR(c.listing, k.card, k.column, 0.0); }

enum class End { EndCard, Stop };

// A program card inside the deck: given back to the job loop.
End programCardMet(Context& c, const CutCard& k, int& status) {
  c.run.deck.giveBack(k.card);
  printMessage(c, 22, 90);
  status = -1;
  return End::Stop;
}

void resetStorage(Storage& s) {
  s.intervals.clear();
  s.intervalCount = 0;
  s.singlePoints.clear();
  s.singlePointCount = 0;
  s.traversePoints.clear();
  s.traversePointCount = 0;
  s.chordProfileValues.fill(0.0);
  s.chordProfileCount = 0;
  s.ranges.clear();
  s.rangeCount = 0;
  s.chordInterval = 0.0;
  s.control.fill(0.0);
  s.rows.clear();
  s.rowCount = 0;
  s.traverseCardSeen = false;
  s.elementCardsRead = false;
  s.x0 = 0.0;
  s.y0 = 0.0;
  s.trace = 0;
  s.checksDoNotStop = false;
  s.transferredProfiles = false;
  s.anglesFromSide = false;
}

void readInterval(Context& c, CutCard& k, int& status) {
  Storage& s = c.s;
  double v[4];
  for (double& x : v) x = real(c, k);
  if (s.intervalCount >= kMaxIntervalCards) {
    printMessage(c, 11);
    status = -1;
    return;
  }
  if (v[1] == 0.0) {  // no direction for the stations
    printMessage(c, 15);
    status = -1;
    return;
  }
  const int n = ++s.intervalCount;
  for (int j = 1; j <= 4; ++j) s.intervals.at(n, j) = v[j - 1];
  if (n >= 2 && s.intervals.at(n, interval::kInterval) * s.intervals.at(n - 1, interval::kInterval) <= 0.0) {
    printMessage(c, 15);
    status = -1;
  }
}

void readSinglePoint(Context& c, CutCard& k, int& status) {
  Storage& s = c.s;
  double v[3];
  for (double& x : v) x = real(c, k);
  if (s.singlePointCount >= kMaxSinglePoints) {
    // The first line of message 12; the run goes on.
    const Line l = Line().t(" ANTALL ANGITTE PUNKTER STØRRE ENN 1000");
    printNote(c, l, true);
    status = -1;
    return;
  }
  const int n = ++s.singlePointCount;
  for (int j = 1; j <= 3; ++j) s.singlePoints.at(n, j) = v[j - 1];
}

void readTraversePoint(Context& c, CutCard& k) {
  Storage& s = c.s;
  double v[3];
  for (double& x : v) x = real(c, k);
  s.traverseCardSeen = true;
  if (s.traversePointCount >= kMaxTraverseCards) {
    printMessage(c, 13);  // the status stays as it is
    return;
  }
  const int n = ++s.traversePointCount;
  for (int j = 1; j <= 3; ++j) s.traversePoints.at(n, j) = v[j - 1];
}

// At the end card: the chord interval runs the way of the first interval
// card (also when the table-4 card came before the interval cards).
void alignChordInterval(Context& c) {
  Storage& s = c.s;
  if (s.intervalCount == 0 || s.chordInterval == 0.0) return;
  if (s.chordInterval * s.intervals.at(1, interval::kInterval) < 0.0) {
    s.chordInterval = -s.chordInterval;
    printMessage(c, 14);
  }
}

void readChordProfiles(Context& c, CutCard& k, int& status) {
  Storage& s = c.s;
  bool reported = false;
  for (int j = 0; j < 5; ++j) {
    const double v = real(c, k);
    if (v == 0.0) break;
    if (s.chordProfileCount >= kMaxChordProfiles) {
      if (!reported) printMessage(c, 16);
      reported = true;
      status = -1;
      continue;
    }
    s.chordProfileValues[static_cast<std::size_t>(s.chordProfileCount++)] = v;
  }
}

void readRange(Context& c, CutCard& k, int& status) {
  Storage& s = c.s;
  double v[4];
  for (double& x : v) x = real(c, k);
  if (s.rangeCount >= kMaxRanges) {
    printMessage(c, 21, 6, s.rangeCount + 1);
    status = -1;
    return;
  }
  const int n = ++s.rangeCount;
  for (int j = 1; j <= 4; ++j) s.ranges.at(n, j) = v[j - 1];
}

void readControl(Context& c, CutCard& k) {
  Storage& s = c.s;
  for (double& v : s.control) v = real(c, k);
  if (s.control[0] == 1.0) s.trace = 1;
  if (s.control[0] == -1.0) s.trace = -1;
  s.checksDoNotStop = s.control[1] == 1.0;
  s.transferredProfiles = s.control[2] == 1.0;
  s.anglesFromSide = s.control[4] == 1.0;
}

void reduceRow(Storage& s, int n) {
  s.rows.at(n, row::kXBeg) -= s.x0;
  s.rows.at(n, row::kYBeg) -= s.y0;
  s.rows.at(n, row::kXEnd) -= s.x0;
  s.rows.at(n, row::kYEnd) -= s.y0;
}

void originFromRowOne(Storage& s) {
  s.x0 = s.rows.at(1, row::kXBeg) + 1.0;
  s.y0 = s.rows.at(1, row::kYBeg) + 1.0;
}

// A table-10 card pair.  Returns the card that followed the first card when
// it was not its second card (to be handled as a card of its own).
std::optional<CutCard> readElementPair(Context& c, CutCard& first, int& status, bool& endOfDeck) {
  Storage& s = c.s;
  const common::Table10Pair pair = common::readTable10Pair(c.run, first.card, first.column);
  if (pair.second == common::SecondCard::Missing) {
    endOfDeck = true;
    return std::nullopt;
  }
  if (pair.second == common::SecondCard::OtherType) {  // the pair is struck
    printMessage(c, 21, 10, pair.otherType);
    status = -1;
    CutCard other;
    other.card = pair.other;
    other.type = pair.otherType;
    other.column = pair.otherColumn;
    return other;
  }
  if (s.rowCount >= kMaxElementRows) {
    printMessage(c, 19);
    status = -1;
    return std::nullopt;
  }
  const int n = ++s.rowCount;
  // The store takes the records as the cards give them, from record 1.
  const std::array<double, 10> v = pair.record.values();
  common::Table10Store& store = c.run.table10;
  for (int j = 1; j <= 10; ++j) store.V(n, j) = v[static_cast<std::size_t>(j - 1)];
  store.p = n + 1;

  for (int j = 1; j <= 10; ++j) s.rows.at(n, j) = v[static_cast<std::size_t>(j - 1)];
  double& a = s.rows.at(n, row::kParam);
  a = std::fabs(a);
  const double rBeg = s.rows.at(n, row::kRBeg);
  const double rEnd = s.rows.at(n, row::kREnd);
  const bool wrong = a == 0.0 ? rBeg != rEnd : (rBeg * rEnd < 0.0 || std::fabs(rBeg) == std::fabs(rEnd));
  if (wrong) {
    printMessage(c, 18, 0, 0, s.rows.at(n, row::kElement));
    s.rows.at(n, row::kElement) = 0.0;
  }
  if (n == 1) {
    s.elementCardsRead = true;
    originFromRowOne(s);
  }
  reduceRow(s, n);
  return std::nullopt;
}

// The end card: the transferred alignment, the reduction, the checks.
void endOfJobDeck(Context& c, int& status) {
  Storage& s = c.s;
  if (!s.elementCardsRead) {
    const common::Table10Store& store = c.run.table10;
    s.rowCount = std::clamp(store.p - 1, 0, kMaxElementRows);
    for (int n = 1; n <= s.rowCount; ++n) {
      for (int j = 1; j <= 10; ++j) s.rows.at(n, j) = store.V(n, j);
      // The alignment computation's infinite radius is this program's 0.
      for (int j : {row::kRBeg, row::kREnd}) {
        if (std::fabs(s.rows.at(n, j)) >= kInfiniteRadiusFrom) s.rows.at(n, j) = 0.0;
      }
    }
    originFromRowOne(s);
    for (int n = 1; n <= s.rowCount; ++n) reduceRow(s, n);
  }
  for (int n = 1; n <= s.singlePointCount; ++n) {
    s.singlePoints.at(n, point::kX) -= s.x0;
    s.singlePoints.at(n, point::kY) -= s.y0;
  }
  for (int n = 1; n <= s.traversePointCount; ++n) {
    s.traversePoints.at(n, point::kX) -= s.x0;
    s.traversePoints.at(n, point::kY) -= s.y0;
  }
  alignChordInterval(c);

  if (s.intervalCount == 0 && s.singlePointCount == 0 && !s.transferredProfiles) {
    printMessage(c, 23);
    status = -1;
  } else if (s.singlePointCount > 0 && s.intervalCount == 0 && s.traversePointCount == 0) {
    printMessage(c, 23);
    status = -1;
  } else if (s.transferredProfiles && s.singlePointCount > 0) {
    printMessage(c, 23);  // transferred profiles and single points cannot share the point list
    status = -1;
  } else if (s.traversePointCount > 0 && s.intervalCount > 0) {
    if (std::fabs(s.rows.at(1, row::kXBeg) - s.traversePoints.at(1, point::kX)) > kLineToTraverseLimit ||
        std::fabs(s.rows.at(1, row::kYBeg) - s.traversePoints.at(1, point::kY)) > kLineToTraverseLimit) {
      printMessage(c, 24);
      status = -1;
    }
  }
}

// Reads the cards after the title cards.  Stop: the reading has ended
// without the end card (program card, end of the deck) or an error sends the
// reader to skip to the end card (`skip`).
End mainLoop(Context& c, int& status, bool& skip) {
  Storage& s = c.s;
  std::optional<CutCard> pending;
  for (;;) {
    std::optional<CutCard> k = pending ? pending : nextCard(c);
    pending.reset();
    if (!k) {
      status = -1;
      return End::Stop;
    }
    switch (k->type) {
      case 1: readInterval(c, *k, status); break;
      case 2: readSinglePoint(c, *k, status); break;
      case 3: readTraversePoint(c, *k); break;
      case 4: {
        s.chordInterval = real(c, *k);
        const double first = s.intervals.at(1, interval::kInterval);
        const double latest = s.intervals.at(s.intervalCount, interval::kInterval);
        if (s.intervalCount > 0 && s.chordInterval * first <= 0.0 && s.chordInterval * latest < 0.0) {
          s.chordInterval = -s.chordInterval;
          printMessage(c, 14);
        }
        break;
      }
      case 5: readChordProfiles(c, *k, status); break;
      case 6: readRange(c, *k, status); break;
      case 7: readControl(c, *k); break;
      case 10: {
        bool endOfDeck = false;
        pending = readElementPair(c, *k, status, endOfDeck);
        if (endOfDeck) {
          status = -1;
          return End::Stop;
        }
        break;
      }
      case 98: break;
      case 99:
        endOfJobDeck(c, status);
        return End::EndCard;
      case 90: return programCardMet(c, *k, status);
      default:
        c.listing.empty();
        printNote(c, Line().x(1).t("UKJENT TABELL-NUMMER FORSØKT INNLEST. INNLESTE VERDI ER").i(k->type, 4), true);
        status = -1;
        skip = true;
        return End::Stop;
    }
  }
}

}  // namespace

void readDeck(Context& c, int& status) {
  Storage& s = c.s;
  resetStorage(s);
  for (;;) {
    // Title cards.
    long long typeSum = 0;  // three 32-bit card types: no overflow
    bool stop = false;
    for (int t = 1; t <= 3 && !stop; ++t) {
      auto k = nextCard(c);
      if (!k) {
        printMessage(c, 17);
        status = -1;
        stop = true;
        break;
      }
      if (k->type == 90) {
        printMessage(c, 17);
        programCardMet(c, *k, status);
        stop = true;
        break;
      }
      job::LESTEKST(&c.run.id.word(16 + 10 * (t - 1)), 10, k->card, k->column);
      typeSum += k->type;
    }
    if (stop) break;
    printMessage(c, 17);
    bool skip = false;
    if (typeSum != kTitleTypeSum) {
      printMessage(c, 20);
      status = -1;
      skip = true;
    } else if (mainLoop(c, status, skip) == End::EndCard || !skip) {
      break;
    }
    // Skipping after an error, up to the end card.
    bool again = false;
    for (int skipped = 0;; ++skipped) {
      if (skipped == kSkipLimit) {
        again = true;
        break;
      }
      auto k = nextCard(c);
      if (!k) {
        status = -1;
        break;
      }
      if (k->type == 99) break;
      if (k->type == 90) {
        programCardMet(c, *k, status);
        break;
      }
    }
    if (!again) break;
  }
  if (!s.traverseCardSeen) {
    c.listing.empty();
    c.listing.put(" POLYGONPUNKT MANGLER");
    c.listing.empty();
    c.listing.empty();
  }
}

}  // namespace liro::traverse
