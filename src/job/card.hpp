// An 80-column card image.  Columns are numbered 1 to 80; a column outside
// that range reads as a blank, so scanners may look one column too far.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace liro::job {

inline constexpr int kCardColumns = 80;

struct Card {
  std::array<char, kCardColumns> columns{};

  Card() { columns.fill(' '); }

  // A deck line taken as a card: shorter lines padded with blanks, longer cut.
  static Card fromLine(std::string_view line) {
    Card c;
    for (std::size_t i = 0; i < line.size() && i < columns_size(); ++i) c.columns[i] = line[i];
    return c;
  }

  // Character at a 1-based column; a blank outside 1..80.
  char at(int column) const {
    return (column >= 1 && column <= kCardColumns) ? columns[static_cast<std::size_t>(column - 1)] : ' ';
  }

  std::string_view text() const { return std::string_view(columns.data(), columns.size()); }

 private:
  static constexpr std::size_t columns_size() { return static_cast<std::size_t>(kCardColumns); }
};

}  // namespace liro::job
