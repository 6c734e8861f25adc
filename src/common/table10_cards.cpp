#include "common/table10_cards.hpp"

#include <cmath>
#include <cstring>

#include "job/scanner.hpp"
#include "listing/format.hpp"
#include "listing/listing.hpp"

namespace liro::common {

namespace {

// Radii of this magnitude or more are the infinite radius (straight end).
constexpr double kInfiniteRadiusOnCard = 15900000387072.0;

// Columns of a card image at most: "10" and six fields of up to 321.
constexpr std::size_t kCardBytes = 2 + 6 * 321;

// Writes one field at `p` (room for 321 columns); returns the end.
char* putField(char* p, double value, bool radius) {
  if (radius && std::fabs(value) >= kInfiniteRadiusOnCard) value = 0.0;
  listing::writeF(p, value, 11, 3);
  if (p[0] == ' ' || !std::isfinite(value)) return p + 11;
  // It fills (or overflows) all 11 columns: one blank and its natural width.
  char wide[320];
  listing::writeF(wide, value, 320, 3);
  std::size_t first = 0;
  while (first < sizeof wide && wide[first] == ' ') ++first;
  *p++ = ' ';
  std::memcpy(p, wide + first, sizeof wide - first);
  return p + (sizeof wide - first);
}

// The card image "10" + five values + the side offset into `card`; returns
// its length.
std::size_t putCard(char* card, const double* values, double side, bool radii) {
  char* p = card;
  *p++ = '1';
  *p++ = '0';
  for (std::size_t k = 0; k < 5; ++k) p = putField(p, values[k], radii && (k == 2 || k == 3));
  p = putField(p, side, false);
  return static_cast<std::size_t>(p - card);
}

}  // namespace

Table10Pair readTable10Pair(job::Run& run, const job::Card& first, int column) {
  Table10Pair pair;
  std::array<double, 10> v{};
  for (std::size_t k = 0; k < 5; ++k) job::LESR(run.listing, v[k], first, column, 0.0);
  pair.record = Table10Record::fromValues(v);
  auto next = run.deck.next();
  if (!next) {
    pair.second = SecondCard::Missing;
    return pair;
  }
  run.tick();
  int secondColumn = 1;
  const int type = job::LESI(run.listing, *next, secondColumn, 0);
  if (type != 10) {
    pair.second = SecondCard::OtherType;
    pair.other = *next;
    pair.otherType = type;
    pair.otherColumn = secondColumn;
    return pair;
  }
  for (std::size_t k = 5; k < 10; ++k) job::LESR(run.listing, v[k], *next, secondColumn, 0.0);
  pair.record = Table10Record::fromValues(v);
  return pair;
}

std::string table10Field(double value, bool radius) {
  char field[321];
  return std::string(field, static_cast<std::size_t>(putField(field, value, radius) - field));
}

std::array<std::string, 2> table10Cards(const Table10Record& record, double sideStart, double sideEnd) {
  const auto v = record.values();
  char card[kCardBytes];
  std::array<std::string, 2> cards;
  cards[0].assign(card, putCard(card, v.data(), sideStart, true));
  cards[1].assign(card, putCard(card, v.data() + 5, sideEnd, false));
  return cards;
}

void writeTable10Cards(std::ostream& file, const Table10Record& record, double sideStart, double sideEnd) {
  const auto v = record.values();
  char card[kCardBytes + 1];
  for (int k = 0; k < 2; ++k) {
    std::size_t n = putCard(card, v.data() + 5 * k, k == 0 ? sideStart : sideEnd, k == 0);
    card[n++] = '\n';
    file.write(card, static_cast<std::streamsize>(n));
  }
  if (!file) throw listing::WriteError("the table-10 file could not be written");
}

}  // namespace liro::common
