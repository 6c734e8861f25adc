// The result listing on prepared tables: every block form, the clothoid
// radius display, the page headings and the final station line.  Expected
// lines are built with printf layouts, independently of the listing writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "alignment/result_listing.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::printMainPoints;
using liro::alignment::Storage;
namespace col = liro::alignment::col;
using liro::testing::TestRun;

std::string fmt(const char* f, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, f);
  std::vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The lines after the heading (which ends with the "NR." column-heading line).
std::vector<std::string> body(const std::string& text) {
  auto all = lines(text);
  std::size_t k = 0;
  while (k < all.size() && all[k].rfind(" NR.", 0) != 0) ++k;
  return std::vector<std::string>(all.begin() + static_cast<long>(k) + 1, all.end());
}

struct Element {
  double nr, rb, re, a;
  int m;
};

// Row e with recognisable values: station 100 e, length 10 e, start (X, Y)
// = (1000 e + 0.1, 2000 e + 0.2), end (+0.3, +0.4), directions 1.5 e, 2.5 e,
// tangent point (+0.5, +0.6), centre (+0.7, +0.8).
void setRow(Storage& s, int e, const Element& el) {
  s.R(e, col::kElNr) = el.nr;
  s.R(e, col::kRBeg) = el.rb;
  s.R(e, col::kREnd) = el.re;
  s.R(e, col::kParam) = el.a;
  s.M(e) = el.m;
  s.R(e, col::kStationStart) = 100.0 * e;
  s.R(e, col::kStationEnd) = 100.0 * e + 10.0 * e;
  s.R(e, col::kCompLength) = 10.0 * e;
  s.R(e, col::kXStart) = 1000.0 * e + 0.1;
  s.R(e, col::kYStart) = 2000.0 * e + 0.2;
  s.R(e, col::kXEnd) = 1000.0 * e + 0.3;
  s.R(e, col::kYEnd) = 2000.0 * e + 0.4;
  s.R(e, col::kDirStart) = 1.5 * e;
  s.R(e, col::kDirEnd) = 2.5 * e;
  s.R(e, col::kTangentX) = 1000.0 * e + 0.5;
  s.R(e, col::kTangentY) = 2000.0 * e + 0.6;
  s.R(e, col::kCentreX) = 1000.0 * e + 0.7;
  s.R(e, col::kCentreY) = 2000.0 * e + 0.8;
}

std::string bxy(int e) { return fmt("%11.3f%11.3f%8.3f", 1000.0 * e + 0.1, 2000.0 * e + 0.2, 1.5 * e); }
std::string sxy(int e) { return fmt("%11.3f%11.3f%8.3f", 1000.0 * e + 0.3, 2000.0 * e + 0.4, 2.5 * e); }
std::string vLine(int e) { return fmt(" %38sV%11.3f%11.3f", "", 1000.0 * e + 0.5, 2000.0 * e + 0.6); }
std::string cLine(int e) { return fmt(" %38sC%11.3f%11.3f", "", 1000.0 * e + 0.7, 2000.0 * e + 0.8); }
// 1X I4 or " *" I3, then the start station F11.3 or 7X "-".
std::string head(int e, int nr, bool star, bool dash) {
  std::string h = star ? fmt(" *%3d", nr) : fmt(" %4d", nr);
  return h + (dash ? std::string(7, ' ') + "-" : fmt("%11.3f", 100.0 * e));
}

// Every computed form: line, circle, clothoid (radius shown or dashed), each
// with and without the asterisk, before and after an element not computed.
TEST(PrintMainPoints, BlockFormsOfComputedElements) {
  TestRun t;
  Storage& s = t.run.alignment;
  const Element els[] = {
      {1, 0, 0, 0, 11},                    // line
      {2, 300, 300, 0, 50},                // circle with asterisk
      {3, 15999999934464.0, 500, 200, 1},  // clothoid from a straight end
      {4, -500, -250, 200, 31},            // clothoid with asterisk, both radii shown
      {-5, 0, 0, 0, 0},                    // not computed: later blocks show the dash
      {6, 0, 0, 0, 40},
      {7, 300, 300, 0, 1},
      {8, 2000000, 400, 300, 50},  // a radius of 1000000 or more is shown as 0.001
      {9, 600, 15999999934464.0, 100, 1},
      {10, 0, 0, 0, 100},  // excluded: not printed
  };
  s.n = 10;
  for (int e = 1; e <= 10; ++e) setRow(s, e, els[e - 1]);
  printMainPoints(t.run);
  const std::vector<std::string> expected = {
      "",
      head(1, 1, false, false) + fmt("%8s-%9s-%4sB", "", "", "") + bxy(1),
      fmt(" %15.3f%8s-%14sS", 10.0, "", "") + sxy(1),
      "",
      head(2, 2, true, false) + fmt("%12.3f%6s-%4sB", 300.0, "", "") + bxy(2),
      fmt(" %15.3f%12.3f%11sS", 20.0, 300.0, "") + sxy(2),
      vLine(2),
      cLine(2),
      "",
      head(3, 3, false, false) + fmt("%8s-%13.3f B", "", 200.0) + bxy(3),
      fmt(" %15.3f%12.3f%11sS", 30.0, 500.0, "") + sxy(3),
      vLine(3),
      "",
      head(4, 4, true, false) + fmt("%12.3f%10.3f B", -500.0, 200.0) + bxy(4),
      fmt(" %15.3f%12.3f%11sS", 40.0, -250.0, "") + sxy(4),
      vLine(4),
      "",
      fmt(" %4d%19s-%9s-", 5, "", ""),
      fmt("%24s-", ""),
      "",
      head(6, 6, true, true) + fmt("%11s-%9s-%4sB", "", "", "") + bxy(6),
      fmt(" %15.3f%8s-%14sS", 60.0, "", "") + sxy(6),
      "",
      head(7, 7, false, true) + fmt("%3s%12.3f%6s-%4sB", "", 300.0, "", "") + bxy(7),
      fmt(" %15.3f%12.3f%11sS", 70.0, 300.0, "") + sxy(7),
      vLine(7),
      cLine(7),
      "",
      head(8, 8, true, true) + fmt("%3s%12.3f%10.3f B", "", 0.001, 300.0) + bxy(8),
      fmt(" %15.3f%12.3f%11sS", 80.0, 400.0, "") + sxy(8),
      vLine(8),
      "",
      head(9, 9, false, true) + fmt("%3s%12.3f%10.3f B", "", 600.0, 100.0) + bxy(9),
      fmt(" %15.3f%8s-%14sS", 90.0, "", "") + sxy(9),
      vLine(9),
  };
  // no final station line after a break
  EXPECT_EQ(body(t.listingUtf8()), expected);
  // the straight ends are kept as 0 for table 10
  EXPECT_EQ(s.R(3, col::kRBeg), 0.0);
  EXPECT_EQ(s.R(9, col::kREnd), 0.0);
  EXPECT_EQ(s.R(8, col::kRBeg), 2000000.0);
  EXPECT_EQ(s.firstError, 8);  // elements printed as computed
}

// A clothoid radius so large that the clothoid hardly reaches it
// (|A * A / R| below 0.0005) counts as a straight end, in the table too.
TEST(PrintMainPoints, ClothoidRadiusThatTheParameterHardlyReachesIsStraight) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.n = 1;
  setRow(s, 1, {1, 900000000.0, -300.0, 10.0, 1});
  printMainPoints(t.run);
  const auto b = body(t.listingUtf8());
  ASSERT_GE(b.size(), 3u);
  EXPECT_EQ(b[1], head(1, 1, false, false) + fmt("%8s-%13.3f B", "", 10.0) + bxy(1));
  EXPECT_EQ(s.R(1, col::kRBeg), 0.0);
  EXPECT_EQ(s.R(1, col::kREnd), -300.0);
}

// An element number too large for an integer (a radius typed into the number
// field) is printed as asterisks, without an unchecked conversion.
TEST(PrintMainPoints, ElementNumberTooLargeForItsField) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.n = 3;
  setRow(s, 1, {15999999934464.0, 0, 0, 0, 1});
  setRow(s, 2, {-15999999934464.0, 0, 0, 0, 1});
  setRow(s, 3, {std::nan(""), 0, 0, 0, 1});
  printMainPoints(t.run);
  const auto b = body(t.listingUtf8());
  ASSERT_GE(b.size(), 8u);
  EXPECT_EQ(b[1].substr(0, 5), " ****");
  EXPECT_EQ(b[4], fmt(" ****%19s-%9s-", "", ""));
  EXPECT_EQ(b[7].substr(0, 5), " ****");
}

TEST(PrintMainPoints, BlocksOfElementsNotComputed) {
  struct Case {
    double rb, re, a;
    std::string first, second;
  };
  const Case cases[] = {
      {300.0, 300.0, 0.0, fmt(" %4d%11s%12.3f%6s-", 3, "", 300.0, ""), fmt("%16s%12.3f", "", 300.0)},
      {-200.0, 15999999934464.0, 150.0, fmt(" %4d%11s%12.3f%10.3f", 3, "", -200.0, 150.0), fmt("%24s-", "")},
      {15999999934464.0, 400.0, 250.0, fmt(" %4d%19s-%13.3f", 3, "", 250.0), fmt("%16s%12.3f", "", 400.0)},
      {0.0, 0.0, 0.0004, fmt(" %4d%19s-%9s-", 3, "", ""), fmt("%24s-", "")},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    s.n = 1;
    setRow(s, 1, {-3, c.rb, c.re, c.a, 1});
    printMainPoints(t.run);
    EXPECT_EQ(body(t.listingUtf8()), (std::vector<std::string>{"", c.first, c.second})) << c.rb;
    EXPECT_EQ(s.firstError, 0);
  }
}

// A page holds 56 lines: the heading (14) and 14 elements of 3 lines fill it,
// and the 15th still goes on it; the 16th begins the next page.
TEST(PrintMainPoints, PageFullPast56Lines) {
  const struct {
    int elements;
    std::size_t pages;
  } cases[] = {{14, 1}, {15, 1}, {16, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elements);
    TestRun t;
    Storage& s = t.run.alignment;
    s.n = c.elements;
    for (int e = 1; e <= c.elements; ++e) setRow(s, e, {static_cast<double>(e), 0, 0, 0, 1});
    t.run.id.blank();
    printMainPoints(t.run);
    std::size_t ejects = 0;
    for (const auto& line : lines(t.listingUtf8())) ejects += line == " \f   " ? 1 : 0;
    EXPECT_EQ(ejects, c.pages);
  }
}

TEST(PrintMainPoints, HeadingAndNewPageAbove56Lines) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.n = 16;
  for (int e = 1; e <= 16; ++e) setRow(s, e, {static_cast<double>(e), 0, 0, 0, 1});
  t.run.id.blank();
  printMainPoints(t.run);
  const auto all = lines(t.listingUtf8());
  // 15 line blocks of 3 lines after the 14 counted for the heading: 59, so
  // the 16th element begins page 2.
  std::vector<std::size_t> ejects;
  for (std::size_t k = 0; k < all.size(); ++k)
    if (all[k] == " \f   ") ejects.push_back(k);
  ASSERT_EQ(ejects.size(), 2u);
  const std::vector<std::string> headingLines = {
      " \f   ",
      "",
      "",
      "",
      fmt("%20sL I N J E B E R E G N I N G%19sSIDE", "", ""),
      fmt(" SOLVIKA-TRASEBYR   H O V E D P U N K T E R%23s%4d", "", 1),
      fmt("%20sR E S U L T A T   PROGRAM LIRO-2101", ""),
  };
  for (std::size_t k = 0; k < headingLines.size(); ++k) EXPECT_EQ(all[k], headingLines[k]) << k;
  EXPECT_EQ(all[ejects[1] + 5], fmt(" SOLVIKA-TRASEBYR   H O V E D P U N K T E R%23s%4d", "", 2));
  EXPECT_EQ(all[ejects[1] - 3], "");
  EXPECT_EQ(all[ejects[1] - 2].substr(0, 5), "   15");
  const std::vector<std::string> columns = {
      " EL. BEG.-PR.NR.      R-BEG.    PARAM.         KOORDINATER     B-RETN",
      " NR.      LENGDE     R-SLUTT                   X         Y     S-RETN",
  };
  for (std::size_t e : ejects) {
    EXPECT_EQ(all[e + 15], columns[0]);
    EXPECT_EQ(all[e + 16], columns[1]);
    EXPECT_EQ(all[e + 13].substr(60), "22/12-2026");
  }
  EXPECT_EQ(all[ejects[1] + 18].substr(0, 16), fmt(" %4d%11.3f", 16, 1600.0));
  // the final station line: end station of element N, after the last block
  EXPECT_EQ(all.back(), fmt(" %15.3f", 1760.0));
}

}  // namespace
