// Invariance checks for end-to-end 2101 decks.
//
// A solved alignment must not depend on where it lies, on the print switch,
// or on what an earlier job left in storage.  From one deck text this makes
//   rotatedDeck     the same alignment turned by 137 grads about a point and
//                   moved: every coordinate pair of the constraint cards
//                   (type 2, field 9 not 0) and of the second card of each
//                   table-10 pair; directions follow from the points.
//   withPrintSwitch card 1 field 5 set (1.0: no input listing; -1: trace).
//   twice           the job(s) run twice in one deck.
// and reads a listing back into what must stay the same: per job, the result
// blocks (element numbers, stations, radii, parameters, lengths, with or
// without coordinates and directions) and the message lines.
//
// Decks for these checks write every field explicitly (no runs of 12 or more
// blanks inside a card), use "0" for an absent point, and keep each card
// within 80 columns after the transformation (coordinates are written with
// four decimals).
#pragma once

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_deck.hpp"

namespace liro::testing::invariance {
using liro::testing::runDeck;
}

namespace liro::testing::invariance {

// ---------------------------------------------------------------------------
// Cards as fields.

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline std::vector<std::string> fieldsOf(const std::string& card) {
  std::vector<std::string> fields;
  std::istringstream in(card);
  std::string f;
  while (in >> f) fields.push_back(f);
  return fields;
}

inline double numberOf(const std::string& field) {
  try {
    return std::stod(field);
  } catch (...) {
    return 0.0;
  }
}

inline std::string numberText(double v, int decimals = 4) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

inline std::string joinFields(const std::vector<std::string>& fields) {
  std::string card;
  for (const auto& f : fields) {
    if (!card.empty()) card += ' ';
    card += f;
  }
  return card;
}

inline int cardType(const std::string& card) {
  const auto f = fieldsOf(card);
  if (f.empty()) return 0;
  return static_cast<int>(numberOf(f[0]));
}

// ---------------------------------------------------------------------------
// Transformations of a deck.

struct PlaneMove {
  double grads = 137.0;             // turn, toward growing directions
  double pivotY = 1000.0, pivotX = 2000.0;
  double shiftY = 3456.789, shiftX = -1234.567;

  void apply(double& y, double& x) const {
    const double a = grads * 3.14159265358979323846 / 200.0;
    const double dy = y - pivotY, dx = x - pivotX;
    const double ny = dx * std::sin(a) + dy * std::cos(a);
    const double nx = dx * std::cos(a) - dy * std::sin(a);
    y = pivotY + ny + shiftY;
    x = pivotX + nx + shiftX;
  }
};

// The same deck, turned and moved.  A point with both coordinates 0 is absent
// and stays 0; the Y field of a point with constraint code 4 (an auxiliary
// element number) and the start of an element taken from table 10 (code 5 or
// more) are not coordinates and stay as they are.
inline std::string rotatedDeck(const std::string& deck, const PlaneMove& move = PlaneMove()) {
  std::string out;
  bool firstTen = true;  // the next type-10 card opens a pair
  for (const std::string& card : splitLines(deck)) {
    std::string line = card;
    const int type = cardType(card);
    auto f = fieldsOf(card);
    const auto movePair = [&](std::size_t xi, std::size_t yi) {
      if (f.size() <= std::max(xi, yi)) f.resize(std::max(xi, yi) + 1, "0");
      double x = numberOf(f[xi]), y = numberOf(f[yi]);
      if (x == 0.0 && y == 0.0) return;
      move.apply(y, x);
      f[xi] = numberText(x);
      f[yi] = numberText(y);
    };
    if (type == 2 && f.size() > 9 && numberOf(f[9]) != 0.0) {
      // 2, X start, X end, Y start, Y end, L-BEG., L-SLUTT, S-BEG., S-SLUTT, code start, code end
      const double codeStart = numberOf(f[9]);
      const double codeEnd = f.size() > 10 ? numberOf(f[10]) : 0.0;
      if (codeStart != 4.0 && codeStart < 5.0) movePair(1, 3);
      if (codeEnd != 4.0) movePair(2, 4);
      line = joinFields(f);
    } else if (type == 10) {
      if (!firstTen) {
        // 10, start X, start Y, end X, end Y, end station
        movePair(1, 2);
        movePair(3, 4);
        line = joinFields(f);
      }
      firstTen = !firstTen;
    }
    if (type != 10) firstTen = true;
    EXPECT_LE(line.size(), 80u) << "card too long after the move: " << line;
    out += line;
    out += '\n';
  }
  return out;
}

// The deck with the print switch (card 1, field 5) set on every card 1.
inline std::string withPrintSwitch(const std::string& deck, double value) {
  std::string out;
  for (const std::string& card : splitLines(deck)) {
    std::string line = card;
    if (cardType(card) == 1) {
      auto f = fieldsOf(card);
      if (f.size() < 6) f.resize(6, "0");
      f[5] = numberText(value);
      line = joinFields(f);
    }
    out += line;
    out += '\n';
  }
  return out;
}

// The deck's jobs run twice: a final SLUT card is kept to the end only.
inline std::string twice(const std::string& deck) {
  std::vector<std::string> cards = splitLines(deck);
  std::string slut;
  if (!cards.empty() && cards.back().find("SLUT") != std::string::npos) {
    slut = cards.back();
    cards.pop_back();
  }
  std::string once;
  for (const auto& c : cards) once += c + '\n';
  return once + once + (slut.empty() ? std::string() : slut + '\n');
}

// ---------------------------------------------------------------------------
// Reading a listing back.

struct JobListing {
  std::vector<std::string> results;   // result block lines as printed
  std::vector<std::string> messages;  // control and error listing lines
};

// Result block lines carry a marker B, S, V or C in column 40 before the
// coordinates and direction.
inline bool hasPointMarker(const std::string& line) {
  return line.size() > 40 && line[38] == ' ' &&
         (line[39] == 'B' || line[39] == 'S' || line[39] == 'V' || line[39] == 'C');
}

inline bool isTraceLine(const std::string& line) {
  return line.rfind(" **", 0) == 0 || line.rfind("**", 0) == 0;
}

inline bool hasLetter(const std::string& line) {
  for (char c : line)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

// Splits a listing (UTF-8) into jobs and keeps what must not change: the
// lines of the result pages (without headings and trace lines) and the
// message lines of the other pages (lines with text, trace lines and the
// input listing left out).  A job ends with its last result page.
inline std::vector<JobListing> readJobs(const std::string& listingUtf8) {
  std::vector<std::vector<std::string>> pages;
  for (const std::string& line : splitLines(listingUtf8)) {
    if (line.find('\f') != std::string::npos || pages.empty()) pages.emplace_back();
    if (line.find('\f') == std::string::npos) pages.back().push_back(line);
  }
  std::vector<JobListing> jobs(1);
  bool lastWasResult = false;
  for (const auto& page : pages) {
    bool input = false, result = false;
    int pageNumber = 0;
    for (const auto& line : page) {
      if (line.find("HOVEDPUNKTER INNGANGSDATA") != std::string::npos) input = true;
      const auto at = line.find("H O V E D P U N K T E R");
      if (at != std::string::npos) {
        result = true;
        pageNumber = static_cast<int>(numberOf(line.substr(at + 23)));
      }
    }
    if (lastWasResult && (!result || pageNumber == 1)) jobs.emplace_back();
    lastWasResult = result;
    if (input) continue;
    JobListing& job = jobs.back();
    bool inBlocks = !result;  // result pages: element blocks after the column headings
    for (const auto& line : page) {
      if (isTraceLine(line)) continue;
      if (result) {
        if (line.rfind(" NR.", 0) == 0) {
          inBlocks = true;
          continue;
        }
        if (!inBlocks) continue;
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (hasPointMarker(line) || !hasLetter(line)) job.results.push_back(line);
        else job.messages.push_back(line);  // a message printed after the result
      } else if (hasLetter(line)) {
        job.messages.push_back(line);
      }
    }
  }
  if (jobs.back().results.empty() && jobs.back().messages.empty() && jobs.size() > 1) jobs.pop_back();
  return jobs;
}

// Result lines cut before their coordinates and direction.
inline std::vector<std::string> withoutPlacement(const std::vector<std::string>& results) {
  std::vector<std::string> cut;
  for (const auto& line : results) cut.push_back(hasPointMarker(line) ? line.substr(0, 40) : line);
  return cut;
}

// Compares two lists of lines field by field: numbers within tol plus rel
// times their size (the last printed digit may round the other way; the end
// radius of a cut clothoid, A^2/L, moves R/L times as far as the cut does),
// everything else exactly.
inline void expectSameLines(const std::vector<std::string>& a, const std::vector<std::string>& b, double tol,
                            const std::string& what, double rel = 0.0) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fa = fieldsOf(a[i]), fb = fieldsOf(b[i]);
    bool same = fa.size() == fb.size();
    for (std::size_t k = 0; same && k < fa.size(); ++k) {
      if (fa[k] == fb[k]) continue;
      char* ea = nullptr;
      char* eb = nullptr;
      const double va = std::strtod(fa[k].c_str(), &ea), vb = std::strtod(fb[k].c_str(), &eb);
      same = *ea == '\0' && *eb == '\0' && std::fabs(va - vb) <= tol + rel * std::max(std::fabs(va), std::fabs(vb));
    }
    EXPECT_TRUE(same) << what << ", line " << i << ":\n  " << a[i] << "\n  " << b[i];
  }
}

// The three checks on one deck: turned and moved, print switch 1.0 and -1,
// and the job twice in one deck.
inline void expectInvariant(const std::string& deck) {
  const auto base = readJobs(runDeck(deck).listingUtf8());
  ASSERT_FALSE(base.empty());
  ASSERT_FALSE(base[0].results.empty()) << "no result listing";

  const auto turned = readJobs(runDeck(rotatedDeck(deck)).listingUtf8());
  ASSERT_EQ(turned.size(), base.size()) << "turned deck";
  for (std::size_t j = 0; j < base.size(); ++j) {
    expectSameLines(withoutPlacement(base[j].results), withoutPlacement(turned[j].results), 0.0011,
                    "turned deck: lengths and radii", 1e-5);
    expectSameLines(base[j].messages, turned[j].messages, 0.0011, "turned deck: messages");
  }

  for (double sw : {1.0, -1.0}) {
    const auto other = readJobs(runDeck(withPrintSwitch(deck, sw)).listingUtf8());
    ASSERT_EQ(other.size(), base.size()) << "print switch " << sw;
    for (std::size_t j = 0; j < base.size(); ++j) {
      EXPECT_EQ(base[j].results, other[j].results) << "print switch " << sw;
      EXPECT_EQ(base[j].messages, other[j].messages) << "print switch " << sw;
    }
  }

  const auto doubled = readJobs(runDeck(twice(deck)).listingUtf8());
  ASSERT_EQ(doubled.size(), 2 * base.size()) << "deck run twice";
  for (std::size_t j = 0; j < doubled.size(); ++j) {
    EXPECT_EQ(doubled[j].results, base[j % base.size()].results) << "deck run twice, job " << j + 1;
    EXPECT_EQ(doubled[j].messages, base[j % base.size()].messages) << "deck run twice, job " << j + 1;
  }
}

}  // namespace liro::testing::invariance
