/*
 * Cuts numbers, words and fixed-width text out of a card, one field per call. For numbers,
 * scanNumber walks the columns and files the digits in a Digits table, which LESI or LESR turns
 * into a value once the field has ended. LESORD and LESTEKST copy characters straight from the
 * card. The only state carried from call to call is the caller's column, so the order of the calls
 * decides which field each one gets.
 */
#include "job/scanner.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace liro::job {

namespace {

constexpr int kDigitPlaces = 20;

void echoCard(listing::Listing& out, const Card& card, const char* text) {
  out.empty();
  out.put(listing::Line().x(1).raw(card.text()));
  out.put(listing::Line().x(2).t(text));
  out.noteError(text);
}

// The digits of one number field: integer part and fraction part.
struct Digits {
  std::array<int, kDigitPlaces> intPart{};
  std::array<int, kDigitPlaces> fracPart{};
  int intCount = 0;
  int fracCount = 0;
  bool inFraction = false;
  bool restartFraction = false;  // a further point: the next digits start again at place 1
  int sign = 1;

  void addDigit(int d) {
    if (!inFraction) {
      if (intCount < kDigitPlaces) ++intCount;
      intPart[static_cast<std::size_t>(intCount - 1)] = d;
    } else {
      // The old fraction is dropped only when a digit follows the extra point: 1.25.7 reads as
      // 1.7, but "1.25." stays 1.25.
      if (restartFraction) {
        fracCount = 0;
        restartFraction = false;
      }
      if (fracCount < kDigitPlaces) ++fracCount;
      fracPart[static_cast<std::size_t>(fracCount - 1)] = d;
    }
  }

  // The integer part as a decimal number; 0 with no digits or a full table.
  double integerValue() const {
    // addDigit stops counting at 20 and overwrites the last place, so a count of 20 may stand for
    // more digits and the magnitude is unknown.
    if (intCount == 0 || intCount == kDigitPlaces) return 0.0;
    double v = 0.0;
    for (int k = 0; k < intCount; ++k) v = v * 10.0 + intPart[static_cast<std::size_t>(k)];
    return v;
  }

  double fractionValue(double v) const {
    double power = 1.0;
    for (int j = 0; j < fracCount; ++j) {
      power *= 10.0;
      v += fracPart[static_cast<std::size_t>(j)] / power;
    }
    return v;
  }
};

// Shared loop of LESI and LESR.  Returns false when the column was beyond 80.
bool scanNumber(listing::Listing& out, const Card& card, int& column, bool real, Digits& dg) {
  if (column > kCardColumns) return false;
  bool seen = false;
  // Starting at 1 lets the twelfth leading blank raise the count to 13 and end the card.
  int blanks = 1;
  while (column <= kCardColumns) {
    const char ch = card.at(column);
    if (ch == ' ') {
      if (seen) return true;
      ++blanks;
      if (blanks > 12) {
        card.noteIgnored(column, "text after twelve blanks in a row");
        column = kCardColumns + 1;
        return true;
      }
    } else {
      seen = true;
      if (ch >= '0' && ch <= '9') {
        dg.addDigit(ch - '0');
      } else if (ch == '-') {
        dg.sign = -1;
      } else if (ch == '+') {
        // no effect
      } else if (real && ch == '.') {
        if (dg.inFraction) {
          echoCard(out, card, "ET AV FELTENE I LINJA OVENFOR INNEHOLDER MER ENN ET DESIMALPUNKTUM");
          dg.restartFraction = true;
        }
        dg.inFraction = true;
      } else {
        // The scan goes on after the report, so 12.5 in an integer field prints one error block
        // and reads as 125.
        echoCard(out, card, "LINJA OVENFOR INNEHOLDER EN ELLER FLERE ULOVLIGE KARAKTERER");
      }
    }
    ++column;
  }
  return true;
}

}  // namespace

void LESI(listing::Listing& out, std::int32_t& result, const Card& card, int& column, std::int32_t dflt) {
  result = dflt;
  Digits dg;
  if (!scanNumber(out, card, column, false, dg)) return;
  const double v = dg.integerValue();
  if (v > 0.0) {
    const double s = dg.sign * v;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Clamped as a double, which holds both limits exactly, because casting an out-of-range double
    // is undefined: 3000000000 gives 2147483647.
    result = static_cast<std::int32_t>(s < lo ? lo : (s > hi ? hi : s));
  }
}

void LESR(listing::Listing& out, double& result, const Card& card, int& column, double dflt) {
  result = dflt;
  Digits dg;
  if (!scanNumber(out, card, column, true, dg)) return;
  const double v = dg.fractionValue(dg.integerValue());
  if (v > 0.0) result = dg.sign * v;
}

void LESORD(common::Word& word, const Card& card, int& column) {
  // Must precede the reset of word below: a used-up card leaves word alone, while a card with only
  // blanks left resets it.
  if (column > kCardColumns) return;
  // Columns before the card are blanks, and leading blanks are skipped.
  if (column < 1) column = 1;
  while (column <= kCardColumns && card.at(column) == ' ') ++column;
  word = common::makeWord("");
  if (column > kCardColumns) return;
  std::size_t taken = 0;
  // A longer word is cut at word.size(), and the next call carries on with the rest of it.
  while (column <= kCardColumns && card.at(column) != ' ' && taken < word.size()) {
    word[taken++] = card.at(column);
    ++column;
  }
}

void LESTEKST(common::Word* words, int n, const Card& card, int& column) {
  if (column > kCardColumns || n <= 0) return;
  std::string copied;
  // Blanks count as text: with n = 2 from column 10, columns 10 to 21 are taken and column ends at
  // 22.
  while (column <= kCardColumns && static_cast<int>(copied.size()) < 6 * n) {
    copied += card.at(column);
    ++column;
  }
  for (int k = 0; k < n; ++k) {
    words[k] = common::makeWord("");
    const std::size_t from = static_cast<std::size_t>(6 * k);
    if (from + 6 > copied.size()) break;  // the characters run out in this word
    for (std::size_t c = 0; c < 6; ++c) words[k][c] = copied[from + c];
  }
}

}  // namespace liro::job
