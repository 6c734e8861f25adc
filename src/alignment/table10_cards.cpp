#include "alignment/table10_cards.hpp"

#include <cmath>

#include "alignment/messages.hpp"
#include "listing/format.hpp"

namespace liro::alignment {

namespace {

constexpr int kStoreRecords = common::Table10Store::kRecords;
// Radii of this magnitude or more are the infinite radius (straight end).
constexpr double kInfiniteRadiusOnCard = 15900000387072.0;
// Method codes above this are never stored (excluded elements among them).
constexpr int kLastStoredMethod = 60;

std::string trimmedLeft(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

void putTable10Record(Context& run, const Table10Values& values) {
  common::Table10Store& store = run.table10;
  bool wrapped = store.p > kStoreRecords;
  int record = wrapped ? store.p - kStoreRecords : store.p;
  if (record < 1 || record > kStoreRecords) record = 1;
  for (int v = 1; v <= 10; ++v) store.V(record, v) = values[static_cast<std::size_t>(v - 1)];
  ++record;
  if (record > kStoreRecords) {
    wrapped = true;
    record = 1;
    FEILEL(run, 10);
  }
  store.p = wrapped ? record + kStoreRecords : record;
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

std::array<std::string, 2> table10Cards(const Table10Values& v, double sBeg, double sEnd) {
  std::array<std::string, 2> cards{"10", "10"};
  for (std::size_t k = 0; k < 5; ++k) {
    cards[0] += table10Field(v[k], k == 2 || k == 3);
    cards[1] += table10Field(v[k + 5], false);
  }
  cards[0] += table10Field(sBeg, false);
  cards[1] += table10Field(sEnd, false);
  return cards;
}

void STANZ(Context& run) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" ***STANZ");
  }
  const bool writeCards = run.table10FileNamed == 1 || s.t10Switch == 0.0;
  for (s.cur = 1; s.cur <= s.n && s.cur <= kRows; ++s.cur) {
    const int i = s.cur;
    if (s.M(i) > kLastStoredMethod) continue;
    Table10Values v{s.R(i, col::kElNr),  s.R(i, col::kStationStart), s.R(i, col::kRBeg),  s.R(i, col::kREnd),
                    s.R(i, col::kParam), s.R(i, col::kXStart),       s.R(i, col::kYStart), s.R(i, col::kXEnd),
                    s.R(i, col::kYEnd),  s.R(i, col::kStationEnd)};
    if (v[2] == v[3]) v[4] = 0.0;  // a line or a circle has no clothoid parameter
    putTable10Record(run, v);
    if (writeCards) {
      const auto cards = table10Cards(v, s.R(i, col::kSBeg), s.R(i, col::kSEnd));
      run.table10File << cards[0] << '\n' << cards[1] << '\n';
      if (!run.table10File) throw listing::WriteError("the table-10 file could not be written");
    }
  }
}

}  // namespace liro::alignment
