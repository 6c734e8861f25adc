// The card reader: tabs, over-long lines in constant memory, read errors and
// the warnings it gives on the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "job/card_reader.hpp"
#include "job/scanner.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::job::Card;
using liro::job::CardReader;

std::string pad(std::string s) { return s + std::string(80 - s.size(), ' '); }

// A stream of `length` bytes of `fill`, then a line end and "NEXT", made up
// as it is read: the test holds no copy of the long line.
class LongLine : public std::streambuf {
 public:
  LongLine(std::uint64_t length, char fill) : left_(length), fill_(fill) {}

 protected:
  int_type underflow() override {
    if (left_ > 0) {
      const std::size_t n = left_ < buf_.size() ? static_cast<std::size_t>(left_) : buf_.size();
      std::fill(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(n), fill_);
      left_ -= n;
      setg(buf_.data(), buf_.data(), buf_.data() + n);
      return traits_type::to_int_type(buf_[0]);
    }
    if (tailServed_) return traits_type::eof();
    tailServed_ = true;
    setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
    return traits_type::to_int_type(tail_[0]);
  }

 private:
  std::uint64_t left_;
  char fill_;
  std::array<char, 4096> buf_{};
  std::string tail_ = "\nNEXT\n";
  bool tailServed_ = false;
};

// A stream whose first read fails as a failing device does.
class FailingDevice : public std::streambuf {
 protected:
  int_type underflow() override {
    if (served_) throw std::ios_base::failure("read", std::error_code(EIO, std::generic_category()));
    served_ = true;
    setg(text_, text_, text_ + 3);
    return traits_type::to_int_type(text_[0]);
  }

 private:
  char text_[4] = "A\nB";
  bool served_ = false;
};

TEST(CardReader, TabsAreBlanks) {
  std::istringstream in("2\t1\t\t0 5\n91\tTITLE\n");
  CardReader reader(in);
  EXPECT_EQ(std::string(reader.next()->text()), pad("2 1  0 5"));
  EXPECT_EQ(std::string(reader.next()->text()), pad("91 TITLE"));
}

TEST(CardReader, AnOverLongLineIsCutWhileItIsRead) {
  // 20 MB without a line end: the card is its first 80 columns, the next
  // line is the next card.
  for (const char fill : {'7', ' '}) {
    LongLine source(20'000'000, fill);
    std::istream in(&source);
    std::ostringstream warnings;
    CardReader reader(in, &warnings);
    const auto first = reader.next();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(std::string(first->text()), std::string(80, fill));
    EXPECT_EQ(std::string(reader.next()->text()), pad("NEXT"));
    EXPECT_FALSE(reader.next().has_value());
    // Blanks beyond column 80 are no text; digits are.
    EXPECT_EQ(warnings.str(), fill == ' ' ? "" : "liro: deck line 1: text beyond column 80 is ignored: '" +
                                                    std::string(40, '7') + "...'\n");
  }
}

TEST(CardReader, AReadErrorIsNotTheEndOfTheDeck) {
  FailingDevice source;
  std::istream in(&source);
  CardReader reader(in);
  EXPECT_EQ(reader.next()->at(1), 'A');
  try {
    reader.next();
    FAIL() << "no read error";
  } catch (const liro::job::DeckReadError& e) {
    EXPECT_EQ(std::string(e.what()), std::error_code(EIO, std::generic_category()).message());
  }
}

TEST(CardReader, WarningsNameTheDeckLine) {
  struct Case {
    const char* what;
    std::string line;
    std::string warning;  // "" for none
  };
  const std::vector<Case> cases = {
      {"text beyond column 80", std::string(80, '1') + "  REST OF IT  ",
       "liro: deck line 2: text beyond column 80 is ignored: 'REST OF IT'\n"},
      {"UTF-8 letters count as one column", std::string(79, '1') + "\xc3\x98" + "X",
       "liro: deck line 2: text beyond column 80 is ignored: 'X'\n"},
      {"blanks and a carriage return beyond column 80", std::string(80, '1') + "    \r", ""},
      {"a line of exactly 80 columns", std::string(80, '1'), ""},
  };
  for (const auto& c : cases) {
    std::istringstream in("FIRST\n" + c.line + "\n");
    std::ostringstream warnings;
    CardReader reader(in, &warnings);
    reader.next();
    const auto card = reader.next();
    ASSERT_TRUE(card.has_value()) << c.what;
    EXPECT_EQ(card->line, 2u) << c.what;
    EXPECT_EQ(std::string(card->text()), c.line.substr(0, 79) + (c.what[0] == 'U' ? "\x9d" : c.line.substr(79, 1)))
        << c.what;
    EXPECT_EQ(warnings.str(), c.warning) << c.what;
  }
}

TEST(CardReader, TextAfterTwelveBlanksIsNamedOnceALine) {
  // The number fields end at twelve blanks; what follows is named once.
  std::istringstream in("2 1 0            7 8\n2 1 0           7 8\n");
  std::ostringstream warnings, lst;
  CardReader reader(in, &warnings);
  liro::listing::Listing out(lst);
  for (int line = 1; line <= 2; ++line) {
    const auto card = reader.next();
    int column = 1;
    std::vector<double> f;
    for (int k = 0; k < 5; ++k) f.push_back(liro::job::LESR(out, *card, column, -1.0));
    // Line 1: twelve blanks before 7, the rest read as defaults.  Line 2:
    // eleven blanks, 7 and 8 are read.
    const std::vector<double> want =
        line == 1 ? std::vector<double>{2, 1, -1, -1, -1} : std::vector<double>{2, 1, -1, 7, 8};
    EXPECT_EQ(f, want);
  }
  EXPECT_EQ(warnings.str(), "liro: deck line 1: text after twelve blanks in a row is ignored: '7 8'\n");
  EXPECT_EQ(lst.str(), "");  // the listing stays as it is
}

TEST(CardReader, WarningsAreCapped) {
  std::string deck;
  for (int k = 0; k < 150; ++k) deck += std::string(81, 'X') + "\n";
  std::istringstream in(deck);
  std::ostringstream warnings;
  CardReader reader(in, &warnings);
  while (reader.next()) {
  }
  const std::string w = warnings.str();
  EXPECT_EQ(static_cast<std::uint64_t>(std::count(w.begin(), w.end(), '\n')), CardReader::kMaxWarnings + 1);
  EXPECT_NE(w.find("liro: deck line 100: "), std::string::npos);
  EXPECT_EQ(w.find("liro: deck line 101: "), std::string::npos);
  EXPECT_NE(w.find("liro: further deck warnings are not shown\n"), std::string::npos);
}

}  // namespace
