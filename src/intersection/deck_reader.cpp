#include "intersection/deck_reader.hpp"

#include <algorithm>
#include <optional>

#include "common/table10_cards.hpp"
#include "intersection/messages.hpp"
#include "job/scanner.hpp"

namespace liro::intersection {

namespace {

using job::Card;

// Cards without an end card that restart the error skip at the title cards.
constexpr int kErrorSkipRestart = 2000;

// Element row columns (the table-10 record values).
constexpr int kRowElement = 1;
constexpr int kRowRBegin = 3;
constexpr int kRowREnd = 4;
constexpr int kRowParameter = 5;
constexpr int kRowXBegin = 6;
constexpr int kRowYBegin = 7;
constexpr int kRowXEnd = 8;
constexpr int kRowYEnd = 9;

struct CutCard {
  Card card;
  int type = 0;
  int column = 1;
};

class Reader {
 public:
  Reader(job::Run& run, Storage& s, int& status) : run_(run), s_(s), status_(status) {}

  void read();

 private:
  std::optional<CutCard> next() {
    auto card = run_.deck.next();
    if (!card) return std::nullopt;
    run_.tick();
    CutCard c;
    c.card = *card;
    job::LESI(run_.listing, c.type, c.card, c.column, 0);
    return c;
  }
  double real(CutCard& c) { return job::LESR(run_.listing, c.card, c.column, 0.0); }

  void message(int k, double x = 0.0, int i = 0, int j = 0) {
    readerHeadingOnce(run_, s_);
    printMessage(run_, s_, k, x, i, j);
  }
  // The deck ends, or the next job begins, before the end card.
  void missingEndCard() {
    status_ = -1;
    message(7);
  }

  enum class Titles { Good, Done, Restart };
  Titles readTitles();
  bool errorSkip();
  bool intersectionPair(CutCard& first, std::optional<CutCard>& pending);
  bool elementPair(CutCard& first, std::optional<CutCard>& pending);
  void checkRow(int row);
  void reduceRow(int row);
  void endOfDeck();
  bool readCards();

  job::Run& run_;
  Storage& s_;
  int& status_;
  bool fromCards_ = false;
  bool originSet_ = false;
  bool intersectionsFull_ = false;
  bool rowsFull_ = false;
};

// The three title cards.  Done when the job's cards have been passed over,
// Restart when the error skip starts again at the title cards.
Reader::Titles Reader::readTitles() {
  long long sum = 0;  // card types may be any 32-bit values
  for (int t = 1; t <= 3; ++t) {
    auto c = next();
    if (!c) {
      missingEndCard();
      return Titles::Done;
    }
    job::LESTEKST(&run_.id.word(16 + 10 * (t - 1)), 10, c->card, c->column);
    sum += c->type;
  }
  if (sum != 276) {
    status_ = -1;
    message(3);
    return errorSkip() ? Titles::Restart : Titles::Done;
  }
  return Titles::Good;
}

// Cards up to the end card are passed over; after 2000 of them the reading
// starts again with three title cards.  The next job's program card ends the
// skip and goes back to the job loop.  True when the reading is to start
// again at the title cards.
bool Reader::errorSkip() {
  for (int count = 0; count < kErrorSkipRestart; ++count) {
    auto c = next();
    if (!c) {
      missingEndCard();
      return false;
    }
    if (c->type == 99) return false;
    if (c->type == 90) {
      run_.deck.giveBack(c->card);
      missingEndCard();
      return false;
    }
  }
  return true;
}

// A pair of type-1 cards.  A first card not followed by a second one is
// reported and its intersection dropped; the card that came instead is
// looked at next.  False when the deck ended.
bool Reader::intersectionPair(CutCard& first, std::optional<CutCard>& pending) {
  const bool stored = s_.intersections < kMaxIntersections;
  if (!stored) {
    if (!intersectionsFull_) {
      intersectionsFull_ = true;
      status_ = -1;
      message(8);
    }
    return true;  // this card and the ones after it are ignored
  }
  const int i = ++s_.intersections;
  s_.I.clearRow(i);
  for (int v = rec::kPoint; v <= rec::kBaseOffsetEnd; ++v) s_.I(i, v) = real(first);
  auto second = next();
  if (!second) {
    --s_.intersections;
    missingEndCard();
    return false;
  }
  if (second->type != 1) {
    message(4, 0.0, second->type);
    s_.I.clearRow(i);
    --s_.intersections;
    pending = second;
    return true;
  }
  for (int v = rec::kSideElement; v <= rec::kEstimateY; ++v) s_.I(i, v) = real(*second);
  return true;
}

// A table-10 card pair into the next element row.  A first card without its
// second card strikes the row (element number 0, coordinates cleared); the
// card that came instead is looked at next.  False when the deck ended.
bool Reader::elementPair(CutCard& first, std::optional<CutCard>& pending) {
  if (s_.cardRows >= kMaxElementRows) {
    if (!rowsFull_) {
      rowsFull_ = true;
      status_ = -1;
      message(5);
    }
    return true;
  }
  const int k = ++s_.cardRows;
  run_.table10.p = k + 1;
  fromCards_ = true;
  for (int v = 1; v <= common::Table10Store::kValues; ++v) run_.table10.V(k, v) = 0.0;
  const common::Table10Pair pair = common::readTable10Pair(run_, first.card, first.column);
  common::Table10Record record = pair.record;
  if (pair.second != common::SecondCard::Read) {
    // Half a pair: the row is struck (number 0, columns 6-10 stay 0).
    message(6, record.elementNumber);
    record.elementNumber = 0.0;
    run_.table10.setRecord(k, record);
    if (pair.second == common::SecondCard::Missing) {
      missingEndCard();
      return false;
    }
    pending = CutCard{pair.other, pair.otherType, pair.otherColumn};
    return true;
  }
  run_.table10.setRecord(k, record);
  checkRow(k);
  reduceRow(k);
  return true;
}

// Radii and parameter must agree: a line or arc (A = 0) has equal radii, a
// clothoid radii of one sign.  A negative parameter is taken as positive.
void Reader::checkRow(int row) {
  auto& t = run_.table10;
  if (t.V(row, kRowParameter) < 0.0) t.V(row, kRowParameter) = -t.V(row, kRowParameter);
  const double a = t.V(row, kRowParameter);
  const double r1 = t.V(row, kRowRBegin), r2 = t.V(row, kRowREnd);
  const bool good = a == 0.0 ? r1 == r2 : r1 * r2 >= 0.0;
  if (!good) {
    message(6, t.V(row, kRowElement));
    t.V(row, kRowElement) = 0.0;
  }
}

void Reader::reduceRow(int row) {
  auto& t = run_.table10;
  if (s_.reduced(row)) return;
  if (!originSet_) {
    originSet_ = true;
    s_.originX = t.V(row, kRowXBegin) + 1.0;
    s_.originY = t.V(row, kRowYBegin) + 1.0;
  }
  t.V(row, kRowXBegin) -= s_.originX;
  t.V(row, kRowXEnd) -= s_.originX;
  t.V(row, kRowYBegin) -= s_.originY;
  t.V(row, kRowYEnd) -= s_.originY;
  s_.setReduced(row, true);
}

void Reader::endOfDeck() {
  s_.elementRows = std::clamp(run_.table10.p - 1, 0, kMaxElementRows);
  if (!fromCards_) {
    // The alignment an earlier job left in the store.
    for (int row = 1; row <= s_.elementRows; ++row) {
      run_.tick();
      reduceRow(row);
    }
  }
  if (!originSet_) {
    originSet_ = true;
    s_.originX = run_.table10.V(1, kRowXBegin) + 1.0;
    s_.originY = run_.table10.V(1, kRowYBegin) + 1.0;
  }
  for (int i = 1; i <= s_.intersections; ++i) {
    s_.I(i, rec::kEstimateX) -= s_.originX;
    s_.I(i, rec::kEstimateY) -= s_.originY;
  }
  if (status_ < 0) message(7);
}

void Reader::read() {
  for (;;) {
    const Titles titles = readTitles();
    if (titles == Titles::Done) return;
    if (titles == Titles::Good && !readCards()) return;
  }
}

// The cards after the titles.  True when the error skip starts again at the
// title cards.
bool Reader::readCards() {
  std::optional<CutCard> pending;
  for (;;) {
    run_.tick();
    std::optional<CutCard> c = pending ? pending : next();
    pending.reset();
    if (!c) {
      missingEndCard();
      return false;
    }
    switch (c->type) {
      case 1:
        if (!intersectionPair(*c, pending)) return false;
        break;
      case 7: {
        const double print = real(*c);
        real(*c);
        const double transfer = real(*c);
        s_.traceSwitch = print == 1.0 ? 1 : (print == -1.0 ? -1 : 0);
        if (transfer == 1.0) run_.profiles.next = 1;
        break;
      }
      case 10:
        if (!elementPair(*c, pending)) return false;
        break;
      case 98: break;
      case 99: endOfDeck(); return false;
      case 90:
        run_.deck.giveBack(c->card);
        missingEndCard();
        return false;
      default:
        status_ = -1;
        unknownCardMessage(run_, s_, c->type);
        return errorSkip();
    }
  }
}

}  // namespace

// INPUT2
void readDeck(job::Run& run, Storage& s, int& status) {
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" ***INPUT2 ");
  }
  s.intersections = 0;
  s.cardRows = 0;
  s.elementRows = 0;
  s.traceSwitch = 0;
  run.profiles.next = 0;
  Reader(run, s, status).read();
}

}  // namespace liro::intersection
