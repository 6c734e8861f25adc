// Reads the deck (unit 5) one card image at a time.
//
// Lines become cards: a carriage return before the line end is dropped, a tab
// reads as one blank, shorter lines are padded and longer ones cut to 80
// columns.  The rest of an over-long line is skipped while it is read, so a
// line of any length takes the same memory.  End of file is its own result,
// never a blank card; a read error throws DeckReadError.  One card can be
// given back: a program that meets the next job's program card inside its
// own deck returns it, and the job loop reads it next.
//
// Warnings go to the console as  liro: deck line N: ...  (text beyond column
// 80, text after twelve blanks in a row, a card type a program does not know).
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "job/card.hpp"

namespace liro::job {

// The deck could not be read (an I/O error of the file); what() is the
// system's reason.
class DeckReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CardReader : public CardNotes {
 public:
  explicit CardReader(std::istream& in, std::ostream* warnings = nullptr) : in_(&in), warnings_(warnings) {}
  CardReader(const CardReader&) = delete;
  CardReader& operator=(const CardReader&) = delete;

  // The next card, or nothing at the end of the deck.
  std::optional<Card> next();
  // Gives a card back; the next call of next() returns it.  One card at most.
  void giveBack(const Card& card);

  std::uint64_t cardsRead() const { return cardsRead_; }
  // True once next() has met the end of the deck.
  bool endReached() const { return endReached_; }

  // The console stream for warnings (none: warnings are dropped).
  void setWarnings(std::ostream* warnings) { warnings_ = warnings; }
  // One warning line  liro: deck line N: TEXT  (TEXT in UTF-8).  After
  // kMaxWarnings lines one more says that the rest are not shown.
  void warn(std::uint64_t line, std::string_view utf8);
  std::uint64_t warningsGiven() const { return warnings_given_; }

  void textIgnored(std::uint64_t line, std::string_view why, std::string_view cp865) override;

  static constexpr std::uint64_t kMaxWarnings = 100;

 private:
  std::istream* in_;
  std::ostream* warnings_;
  std::optional<Card> pending_;
  std::uint64_t cardsRead_ = 0;
  bool endReached_ = false;
  std::uint64_t warnings_given_ = 0;
  std::uint64_t lastIgnoredLine_ = 0;
  std::string raw_;  // the kept bytes of the current line
};

// A card's text for a console line: code page 865 to UTF-8, blanks at the
// ends trimmed, at most `limit` characters (then "...").
std::string consoleEcho(std::string_view cp865, std::size_t limit = 40);

}  // namespace liro::job
