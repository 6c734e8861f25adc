// Reads the deck (unit 5) one card image at a time.
//
// Lines become cards (padded or cut to 80 columns, a carriage return before
// the line end dropped).  End of file is its own result, never a blank card.
// One card can be given back: a program that meets the next job's program
// card inside its own deck returns it, and the job loop reads it next.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>

#include "job/card.hpp"

namespace liro::job {

class CardReader {
 public:
  explicit CardReader(std::istream& in) : in_(&in) {}

  // The next card, or nothing at the end of the deck.
  std::optional<Card> next();
  // Gives a card back; the next call of next() returns it.  One card at most.
  void giveBack(const Card& card);

  std::uint64_t cardsRead() const { return cardsRead_; }

 private:
  std::istream* in_;
  std::optional<Card> pending_;
  std::uint64_t cardsRead_ = 0;
};

}  // namespace liro::job
