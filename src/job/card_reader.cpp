/*
 * Turns the bytes of the deck into cards. A card given back is handed out first; otherwise one
 * line is collected from the stream buffer, brought to code page 865, cut to a card, and any text
 * lost on the way is reported. Each card carries its line number and a pointer to the reader, so
 * remarks made later through the card arrive at the same warning counter. The reader must
 * therefore outlive the cards that use it.
 */
#include "job/card_reader.hpp"

#include <exception>
#include <ios>
#include <streambuf>
#include <string>

#include "listing/cp865.hpp"

namespace liro::job {

namespace {

// Bytes of a line kept for its card: 80 columns of UTF-8 take at most 240.
constexpr std::size_t kKeptBytes = 320;

bool blankByte(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// The error code's message is the bare system reason; what() serves when that is empty or the
// exception is of another kind.
std::string reasonOf(const std::exception& e) {
  if (const auto* f = dynamic_cast<const std::ios_base::failure*>(&e)) {
    const std::string m = f->code().message();
    if (!m.empty()) return m;
  }
  return e.what();
}

}  // namespace

std::string consoleEcho(std::string_view cp865, std::size_t limit) {
  const auto first = cp865.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const auto last = cp865.find_last_not_of(' ');
  std::string_view t = cp865.substr(first, last - first + 1);
  // The limit is applied before conversion, while one byte is one character, so the cut cannot
  // split a UTF-8 sequence.
  const bool cut = t.size() > limit;
  if (cut) t = t.substr(0, limit);
  std::string out = listing::cp865ToUtf8(t);
  if (cut) out += "...";
  return out;
}

std::optional<Card> CardReader::next() {
  // A returned card keeps its line number and is not counted again.
  if (pending_) {
    Card c = *pending_;
    pending_.reset();
    return c;
  }
  std::streambuf* buf = in_->rdbuf();
  if (buf == nullptr) {
    endReached_ = true;
    return std::nullopt;
  }
  raw_.clear();
  raw_.reserve(kKeptBytes);
  bool any = false;
  bool cut = false;         // bytes beyond the kept ones were skipped
  bool skippedText = false; // ... and some of them were not blank
  std::string skippedSample;
  try {
    // Reading the buffer directly lets its exceptions reach the catch below; the stream's own read
    // functions would normally turn them into a state flag.
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
      any = true;
      if (c == '\n') break;
      if (raw_.size() < kKeptBytes) {
        raw_.push_back(static_cast<char>(c));
        continue;
      }
      cut = true;
      if (!blankByte(c)) {
        skippedText = true;
        if (skippedSample.size() < 40) skippedSample.push_back(static_cast<char>(c));
      }
    }
  } catch (const std::exception& e) {
    throw DeckReadError(reasonOf(e));
  }
  // An empty line has set the flag through its line end and gives a blank card; a last line
  // without a line end also counts.
  if (!any) {
    endReached_ = true;
    return std::nullopt;
  }
  ++cardsRead_;
  if (cut) {
    // A multi-byte character cut at the end of the kept bytes is not kept.
    while (!raw_.empty() && (static_cast<unsigned char>(raw_.back()) & 0xC0) == 0x80) {
      raw_.pop_back();
      skippedText = true;
    }
    if (!raw_.empty() && static_cast<unsigned char>(raw_.back()) >= 0xC0) {
      raw_.pop_back();
      skippedText = true;
    }
  } else if (!raw_.empty() && raw_.back() == '\r') {
    raw_.pop_back();
  }
  for (char& ch : raw_) {
    if (ch == '\t') ch = ' ';  // the fields are free format: a tab is a blank
  }
  // A deck saved as UTF-8 is taken as code page 865, so titles keep their
  // columns and letters.
  std::string converted;
  const std::string* line = &raw_;
  if (listing::looksLikeUtf8(raw_)) {
    converted = listing::toCp865(raw_);
    line = &converted;
  }
  Card card = Card::fromLine(*line);
  card.line = cardsRead_;
  card.notes = this;
  std::string_view beyond;
  // The length is measured after conversion: 80 two-byte letters are 160 bytes in UTF-8 but fit
  // the card exactly.
  if (line->size() > static_cast<std::size_t>(kCardColumns)) {
    beyond = std::string_view(*line).substr(static_cast<std::size_t>(kCardColumns));
    while (!beyond.empty() && blankByte(static_cast<unsigned char>(beyond.front()))) beyond.remove_prefix(1);
  }
  if (!beyond.empty()) {
    warn(card.line, "text beyond column 80 is ignored: '" + consoleEcho(beyond) + "'");
  } else if (skippedText) {
    // The skipped bytes never went through the conversion above, so their encoding is decided
    // here.
    const std::string echo = listing::looksLikeUtf8(skippedSample) ? skippedSample : consoleEcho(skippedSample);
    warn(card.line, "text beyond column 80 is ignored: '" + echo + "'");
  }
  return card;
}

void CardReader::giveBack(const Card& card) { pending_ = card; }

void CardReader::warn(std::uint64_t line, std::string_view utf8) {
  if (warnings_ == nullptr) return;
  ++warnings_given_;
  // Warnings 1 to 100 are printed and number 101 becomes the closing notice; later ones are only
  // counted.
  if (warnings_given_ > kMaxWarnings + 1) return;
  if (warnings_given_ == kMaxWarnings + 1) {
    *warnings_ << "liro: further deck warnings are not shown\n";
    return;
  }
  *warnings_ << "liro: deck line " << line << ": " << utf8 << "\n";
}

void CardReader::textIgnored(std::uint64_t line, std::string_view why, std::string_view cp865) {
  if (line == lastIgnoredLine_) return;  // one warning a line
  lastIgnoredLine_ = line;
  warn(line, std::string(why) + " is ignored: '" + consoleEcho(cp865) + "'");
}

}  // namespace liro::job
