/*
 * Checks four readers of card fields on cards built in memory: LESI for integers, LESR for reals,
 * LESORD for one word and LESTEKST for running text. Each reader takes its start column by
 * reference and moves it past what it read, so successive calls walk along a card until column 81,
 * where the card is used up. LESI and LESR return a default when the field's value is zero or
 * absent, and write error blocks to a Listing, which here goes to a string stream for counting or
 * comparing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "job/scanner.hpp"

namespace {

using liro::job::Card;
using liro::job::LESI;
using liro::job::LESORD;
using liro::job::LESR;
using liro::job::LESTEKST;
using liro::listing::Listing;

// The two leading blanks belong to the printed line. The listing's observer is given the message
// without them, so the observer test spells its texts out.
constexpr const char* kIllegal = "  LINJA OVENFOR INNEHOLDER EN ELLER FLERE ULOVLIGE KARAKTERER";
constexpr const char* kPoints = "  ET AV FELTENE I LINJA OVENFOR INNEHOLDER MER ENN ET DESIMALPUNKTUM";

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A card with `text` starting in column `from`.
Card cardAt(const std::string& text, int from = 1) {
  // from must be at least 1, since 0 would turn the blank count into a huge unsigned number. From
  // 79, 78 blanks put the text in column 79 and on.
  return Card::fromLine(std::string(static_cast<std::size_t>(from - 1), ' ') + text);
}

// column is where reading starts and wantColumn where the reader must leave it: 90 in columns 1
// and 2 leaves 3, the blank behind the field, and 81 means nothing is left.
struct IntCase {
  const char* what;
  Card card;
  int column;
  std::int32_t dflt;
  std::int32_t want;
  int wantColumn;
  int illegal;  // error blocks for illegal characters
};

TEST(Lesi, Fields) {
  // An illegal character is reported and dropped while the digits around it close up, so 12X4
  // reads as 124. The default replaces a zero result however it came about: a typed 0, a blank
  // card, no legal digit, or 20 digits. Nineteen digits still count as a number and are held to
  // the 32-bit limit.
  const IntCase cases[] = {
      {"plain", cardAt("90 2101"), 1, 0, 90, 3, 0},
      {"leading blanks", cardAt("  12 34"), 1, 0, 12, 5, 0},
      {"second field", cardAt("  12 34"), 5, 0, 34, 8, 0},
      {"zero gives the default", cardAt("0"), 1, 7, 7, 2, 0},
      {"minus zero gives the default", cardAt("-0"), 1, 7, 7, 3, 0},
      {"sign behind the digits", cardAt("12-"), 1, 0, -12, 4, 0},
      {"plus sign", cardAt("+12"), 1, 0, 12, 4, 0},
      {"letter inside a field", cardAt("12X4"), 1, 0, 124, 5, 1},
      {"point is illegal in an integer", cardAt("1.5"), 1, 0, 15, 4, 1},
      {"two illegal characters", cardAt("1,,5"), 1, 0, 15, 5, 2},
      {"only illegal characters", cardAt("AB"), 1, 3, 3, 3, 2},
      {"field ends in column 80", cardAt("77", 79), 70, 0, 77, 81, 0},
      {"blank card", Card(), 1, 5, 5, 81, 0},
      {"11 blanks, then a field", cardAt("6", 12), 1, 0, 6, 13, 0},
      {"12 blanks end the card", cardAt("6", 13), 1, 4, 4, 81, 0},
      {"column beyond the card", cardAt("5"), 81, 9, 9, 81, 0},
      {"column 82 is left alone", cardAt("5"), 82, 9, 9, 82, 0},
      {"column before the card reads blanks", cardAt("5"), -3, 0, 5, 2, 0},
      // Beyond the 32-bit range: the nearest 32-bit value.
      {"largest 32-bit value", cardAt("2147483647"), 1, 0, 2147483647, 11, 0},
      {"smallest 32-bit value", cardAt("-2147483648"), 1, 0, INT32_MIN, 12, 0},
      {"10 digits, too large", cardAt("9999999999"), 1, 0, INT32_MAX, 11, 0},
      {"10 digits, too small", cardAt("-2147483649"), 1, 0, INT32_MIN, 12, 0},
      {"19 digits", cardAt("1234567890123456789"), 1, 0, INT32_MAX, 20, 0},
      // 20 digits fill the digit table: the integer part reads as 0.
      {"20 digits give the default", cardAt("12345678901234567890"), 1, 8, 8, 21, 0},
      {"25 digits give the default", cardAt("1234567890123456789012345"), 1, 8, 8, 26, 0},
  };
  for (const auto& c : cases) {
    std::ostringstream s;
    Listing out(s);
    int column = c.column;
    EXPECT_EQ(LESI(out, c.card, column, c.dflt), c.want) << c.what;
    EXPECT_EQ(column, c.wantColumn) << c.what;
    EXPECT_EQ(count(s.str(), kIllegal), c.illegal) << c.what;
  }
}

// Column 1 holds 5, column 14 holds 6: twelve blanks between them end the
// card; with the 6 in column 13 the second field is read.
TEST(Lesi, TwelveBlanksEndTheCard) {
  std::ostringstream s;
  Listing out(s);
  for (const auto& [at, want] : {std::pair{14, -1}, std::pair{13, 6}}) {
    std::string line = "5" + std::string(80, ' ');
    line[static_cast<std::size_t>(at - 1)] = '6';
    const Card card = Card::fromLine(line);
    int column = 1;
    EXPECT_EQ(LESI(out, card, column, 0), 5);
    // The default -1 shows that no field was found, since the 6 would otherwise be returned.
    EXPECT_EQ(LESI(out, card, column, -1), want) << "6 in column " << at;
    // Once the card is used up, every later field takes its default.
    if (want == -1) {
      EXPECT_EQ(column, 81);
      EXPECT_EQ(LESI(out, card, column, 3), 3);
    }
  }
}

// No column is kept here: each field starts in column 1 and is read to its end, so the column
// afterwards is its length plus one.
struct RealCase {
  const char* field;
  double dflt;
  double want;
  int illegal, points;
};

TEST(Lesr, Fields) {
  const RealCase cases[] = {
      {"-12.5", 0.0, -12.5, 0, 0},
      {"12.5-", 0.0, -12.5, 0, 0},
      {"+3.25", 0.0, 3.25, 0, 0},
      {"0.000", 1.0, 1.0, 0, 0},
      {".", 2.0, 2.0, 0, 0},
      {"-0.0", 2.0, 2.0, 0, 0},
      {".5", 0.0, 0.5, 0, 0},
      {"7.", 0.0, 7.0, 0, 0},
      {"1,5", 0.0, 15.0, 1, 0},
      {"1.2.3", 0.0, 1.3, 0, 1},
      {"1.234.5", 0.0, 1.5, 0, 1},    // digits after the last point count
      {"1.23.", 0.0, 1.23, 0, 1},     // a last point without digits changes nothing
      {"1..2", 0.0, 1.2, 0, 1},
      {"1.2.3.4", 0.0, 1.4, 0, 2},
      {"12A.5", 0.0, 12.5, 1, 0},
      {"63.6619772", 0.0, 63.6619772, 0, 0},
      {"12345678901234567890.5", 9.0, 0.5, 0, 0},  // a full integer table reads as 0
  };
  for (const auto& c : cases) {
    std::ostringstream s;
    Listing out(s);
    const Card card = cardAt(c.field);
    int column = 1;
    EXPECT_DOUBLE_EQ(LESR(out, card, column, c.dflt), c.want) << c.field;
    EXPECT_EQ(column, static_cast<int>(std::string(c.field).size()) + 1) << c.field;
    EXPECT_EQ(count(s.str(), kIllegal), c.illegal) << c.field;
    EXPECT_EQ(count(s.str(), kPoints), c.points) << c.field;
  }
}

// The error block: an empty line, a blank and the 80 columns of the card, two
// blanks and the message; once for every bad character.
TEST(Lesr, ErrorBlockEchoesTheCard) {
  std::ostringstream s;
  Listing out(s);
  // Three fields are read in turn through the same column: the 2 prints nothing, 1,5 gives the
  // first block and 1.2.3 the second.
  const Card card = cardAt(" 2 1,5 1.2.3");
  int column = 1;
  LESI(out, card, column, 0);
  LESR(out, card, column, 0.0);
  LESR(out, card, column, 0.0);
  const std::string echo = " " + std::string(card.text());
  EXPECT_EQ(s.str(), "\n" + echo + "\n" + kIllegal + "\n" + "\n" + echo + "\n" + kPoints + "\n");
}

TEST(Lesr, ColumnBeyondTheCardGivesTheDefault) {
  std::ostringstream s;
  Listing out(s);
  const Card card = cardAt("1.5");
  int column = 81;
  EXPECT_EQ(LESR(out, card, column, 4.5), 4.5);
  EXPECT_EQ(column, 81);
}

std::string word(const liro::common::Word& w) { return std::string(liro::common::wordText(w)); }

TEST(Lesord, Words) {
  struct Case {
    const char* what;
    Card card;
    int column;
    const char* want;
    int wantColumn;
  };
  // A word ends at a blank, after six characters or at column 80. The column stops right behind
  // the last character taken, so the next read of LIRO-2101 gives 101. A long run of blanks does
  // not end the card, unlike in LESI: the X in column 40 is found.
  const Case cases[] = {
      {"longer than 6: first 6", cardAt("LIRO-2101"), 1, "LIRO-2", 7},
      {"the rest of it", cardAt("LIRO-2101"), 7, "101   ", 10},
      {"exactly 6, column on the blank", cardAt("ABCDEF G"), 1, "ABCDEF", 7},
      {"any number of leading blanks", cardAt("X", 40), 1, "X     ", 41},
      {"any characters", cardAt("1,.;\x9d"), 1, "1,.;\x9d ", 6},
      {"word ending in column 80", cardAt("WXYZ", 77), 1, "WXYZ  ", 81},
      {"word cut by column 80", cardAt("ABCDEFGH", 78), 1, "ABC   ", 81},
      {"only blanks left", cardAt("A"), 2, "      ", 81},
      {"column far before the card", cardAt("AB"), INT32_MIN, "AB    ", 3},
  };
  for (const auto& c : cases) {
    // The old content tells a word set to blanks, as when only blanks remain, from one left
    // untouched, as when reading starts in column 81.
    liro::common::Word w = liro::common::makeWord("OLD");
    int column = c.column;
    LESORD(w, c.card, column);
    EXPECT_EQ(word(w), c.want) << c.what;
    EXPECT_EQ(column, c.wantColumn) << c.what;
  }
  liro::common::Word w = liro::common::makeWord("OLD");
  int column = 81;
  LESORD(w, cardAt("A"), column);
  EXPECT_EQ(word(w), "OLD   ") << "beyond the card the word is left alone";
  EXPECT_EQ(column, 81);
}

TEST(Lestekst, TextTakenVerbatim) {
  const Card card = cardAt("91 TITTEL  MED  BLANKE");
  liro::common::Word w[10];
  for (auto& x : w) x = liro::common::makeWord("OLD");
  // Two words are twelve characters, columns 3 to 14. The blank in column 3 is stored too, where
  // LESORD would have skipped it.
  int column = 3;
  LESTEKST(w, 2, card, column);
  EXPECT_EQ(word(w[0]) + word(w[1]), " TITTEL  MED");
  EXPECT_EQ(column, 15);
  EXPECT_EQ(word(w[2]), "OLD   ");
}

// From column 31, 50 characters remain: words 1 to 8 are stored, word 9 (in
// which the characters run out) is blank, word 10 is not touched.
TEST(Lestekst, CharactersRunOutInsideAWord) {
  std::string line(80, ' ');
  for (int c = 31; c <= 80; ++c) line[static_cast<std::size_t>(c - 1)] = static_cast<char>('A' + (c - 31) % 26);
  const Card card = Card::fromLine(line);
  liro::common::Word w[10];
  for (auto& x : w) x = liro::common::makeWord("OLD");
  int column = 31;
  LESTEKST(w, 10, card, column);
  EXPECT_EQ(column, 81);
  EXPECT_EQ(word(w[0]), "ABCDEF");
  // Word 8 covers columns 73 to 78, index 72 on. The characters in columns 79 and 80 do not fill
  // word 9 and are not stored.
  EXPECT_EQ(word(w[7]), line.substr(72, 6));
  EXPECT_EQ(word(w[8]), "      ");
  EXPECT_EQ(word(w[9]), "OLD   ");

  for (auto& x : w) x = liro::common::makeWord("OLD");
  LESTEKST(w, 10, card, column);  // column 81: nothing happens
  EXPECT_EQ(word(w[0]), "OLD   ");
}

// Each error block is also told to the listing's observer (the run keeps the
// first error of the job for its summary).
TEST(Scanner, ErrorBlocksAreNotedAsErrors) {
  std::ostringstream lst;
  Listing out(lst);
  std::vector<std::string> noted;
  out.setErrorObserver([&](std::string_view m) { noted.emplace_back(m); });
  const Card card = cardAt("1,5 1.2.3 7");
  int column = 1;
  LESR(out, card, column, 0.0);
  LESR(out, card, column, 0.0);
  LESR(out, card, column, 0.0);
  // The third field, 7, is good and adds nothing, so two messages remain, in field order.
  EXPECT_EQ(noted, (std::vector<std::string>{"LINJA OVENFOR INNEHOLDER EN ELLER FLERE ULOVLIGE KARAKTERER",
                                             "ET AV FELTENE I LINJA OVENFOR INNEHOLDER MER ENN ET DESIMALPUNKTUM"}));
}

}  // namespace
