#include "common/table10_cards.hpp"

#include <cmath>

#include "job/scanner.hpp"
#include "listing/format.hpp"
#include "listing/listing.hpp"

namespace liro::common {

namespace {

// Radii of this magnitude or more are the infinite radius (straight end).
constexpr double kInfiniteRadiusOnCard = 15900000387072.0;

std::string trimmedLeft(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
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
  if (radius && std::fabs(value) >= kInfiniteRadiusOnCard) value = 0.0;
  std::string field = listing::formatF(value, 11, 3);
  if (field[0] != ' ' && std::isfinite(value)) {
    field.assign(1, ' ');
    field.append(trimmedLeft(listing::formatF(value, 320, 3)));
  }
  return field;
}

std::array<std::string, 2> table10Cards(const Table10Record& record, double sideStart, double sideEnd) {
  const auto v = record.values();
  std::array<std::string, 2> cards{"10", "10"};
  for (std::size_t k = 0; k < 5; ++k) {
    cards[0] += table10Field(v[k], k == 2 || k == 3);
    cards[1] += table10Field(v[k + 5], false);
  }
  cards[0] += table10Field(sideStart, false);
  cards[1] += table10Field(sideEnd, false);
  return cards;
}

void writeTable10Cards(std::ostream& file, const Table10Record& record, double sideStart, double sideEnd) {
  const auto cards = table10Cards(record, sideStart, sideEnd);
  file << cards[0] << '\n' << cards[1] << '\n';
  if (!file) throw listing::WriteError("the table-10 file could not be written");
}

}  // namespace liro::common
