#include "job/card_reader.hpp"

#include <string>

#include "listing/cp865.hpp"

namespace liro::job {

std::optional<Card> CardReader::next() {
  if (pending_) {
    Card c = *pending_;
    pending_.reset();
    return c;
  }
  std::string line;
  if (!std::getline(*in_, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A deck saved as UTF-8 is taken as code page 865, so titles keep their
  // columns and letters.
  if (listing::looksLikeUtf8(line)) line = listing::toCp865(line);
  ++cardsRead_;
  return Card::fromLine(line);
}

void CardReader::giveBack(const Card& card) { pending_ = card; }

}  // namespace liro::job
