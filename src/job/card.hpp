// An 80-column card image.  Columns are numbered 1 to 80; a column outside
// that range reads as a blank, so scanners may look one column too far.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace liro::job {

inline constexpr int kCardColumns = 80;

// Where a scanner reports text of a card that the card rules leave unread
// (the card reader: a warning on the console naming the deck line).
class CardNotes {
 public:
  virtual ~CardNotes() = default;
  // `cp865` is the text left unread, from its first non-blank character.
  virtual void textIgnored(std::uint64_t line, std::string_view why, std::string_view cp865) = 0;
};

struct Card {
  std::array<char, kCardColumns> columns{};
  std::uint64_t line = 0;       // deck line the card came from (0: not from a deck)
  CardNotes* notes = nullptr;   // the reader that made it, for warnings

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

  // Tells the reader that the text from `column` on is not read because of
  // `why`; nothing when those columns are blank or the card has no reader.
  void noteIgnored(int column, std::string_view why) const {
    if (notes == nullptr || column < 1 || column > kCardColumns) return;
    const std::string_view rest = text().substr(static_cast<std::size_t>(column - 1));
    const auto first = rest.find_first_not_of(' ');
    if (first == std::string_view::npos) return;
    const auto last = rest.find_last_not_of(' ');
    notes->textIgnored(line, why, rest.substr(first, last - first + 1));
  }

 private:
  static constexpr std::size_t columns_size() { return static_cast<std::size_t>(kCardColumns); }
};

}  // namespace liro::job
