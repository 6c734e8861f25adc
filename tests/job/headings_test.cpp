/*
 * Checks the heading lines that a job prints from its identification block, and the date that goes
 * with them. Each test fills words of the block in a JobTestRun, calls the function under test,
 * and compares the listing text column by column. Setting fixedDate makes the printed date
 * independent of the day of the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "job/headings.hpp"
#include "job/scanner.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::common::makeWord;
using liro::testing::JobTestRun;

constexpr const char* kLineA = " PROSJ.NR.      BER.NR.      KOSTN.STED      BEST.DATO      BER.DATO";

// Returns everything listed so far, so each case needs a fresh run.
std::string identification(JobTestRun& t) {
  liro::job::identificationLines(t.run);
  return t.lst.str();
}

TEST(Headings, IdentificationLinesInTheirColumns) {
  // The number in a field's name is the word it fills; a word holds six characters, so a
  // 12-character project number takes words 5 and 6.
  struct Case {
    const char* what;
    const char* w5;
    const char* w6;
    const char* w8;
    const char* w11;
    const char* w12;
    const char* w14;
    const char* w15;
    liro::common::Date date;
    const char* lineB;
  };
  const Case cases[] = {
      {"every field", "PROSJE", "KT12  ", "BNR", "KOSTST", "ED12", "22.12.", "2026", {5, 3, 1987},
       // cols:  2-13 project, 17-22 computation, 30-41 cost centre, 46-57 order date, 61-70 date
       " PROSJEKT12     BNR          KOSTSTED12      22.12.2026      5/ 3-1987"},
      {"blank fields; the date is always there", "", "", "", "", "", "", "", {22, 12, 2026},
       "                                                            22/12-2026"},
      {"project number of 12 characters fills columns 2-13", "ABCDEF", "GHIJKL", "", "", "", "", "", {1, 1, 2000},
       " ABCDEFGHIJKL                                                1/ 1-2000"},
  };
  for (const auto& c : cases) {
    JobTestRun t;
    t.run.fixedDate = c.date;
    t.run.id.word(5) = makeWord(c.w5);
    t.run.id.word(6) = makeWord(c.w6);
    t.run.id.word(8) = makeWord(c.w8);
    t.run.id.word(11) = makeWord(c.w11);
    t.run.id.word(12) = makeWord(c.w12);
    t.run.id.word(14) = makeWord(c.w14);
    t.run.id.word(15) = makeWord(c.w15);
    EXPECT_EQ(identification(t), std::string(kLineA) + "\n" + c.lineB + "\n") << c.what;
  }
}

TEST(Headings, LabelsStandOverTheirValues) {
  const std::string a = kLineA;
  // Offsets count from 0 and columns from 1.
  EXPECT_EQ(a.find("PROSJ.NR."), 1u);     // column 2
  EXPECT_EQ(a.find("BER.NR."), 16u);      // column 17
  EXPECT_EQ(a.find("KOSTN.STED"), 29u);   // column 30
  EXPECT_EQ(a.find("BEST.DATO"), 45u);    // column 46
  EXPECT_EQ(a.find("BER.DATO"), 60u);     // column 61
}

TEST(Headings, TitleLinesAsRead) {
  JobTestRun t;
  // Reading starts at the blank after "91", so the title keeps its leading blank: 14 characters,
  // filled up to the 60 of ten words.
  int column = 3;
  const auto card = liro::job::Card::fromLine("91 F\x9bRSTE TITTEL");
  liro::job::LESTEKST(&t.run.id.word(16), 10, card, column);
  // The words between the two titles stay blank and still print as a line of their own.
  t.run.id.word(36) = makeWord("TREDJE");
  liro::job::titleLines(t.run);
  const std::string first = std::string(" F\x9bRSTE TITTEL") + std::string(60 - 14, ' ');
  EXPECT_EQ(t.lst.str(), first + "\n" + std::string(60, ' ') + "\n" + "TREDJE" + std::string(54, ' ') + "\n");
}

TEST(Headings, DateFromTheCalendarWhenNotFixed) {
  JobTestRun t;
  t.run.fixedDate.reset();
  int d = 0, m = 0, y = 0;
  liro::job::DATO(t.run, d, m, y);
  EXPECT_GE(d, 1);
  EXPECT_LE(d, 31);
  EXPECT_GE(m, 1);
  EXPECT_LE(m, 12);
  EXPECT_GE(y, 2000);
  t.run.fixedDate = liro::common::Date{5, 3, 1987};
  liro::job::DATO(t.run, d, m, y);
  // 5 * 10000 + 3 * 100 + 87 = 50387.
  EXPECT_EQ(d * 10000 + m * 100 + y % 100, 50387);
}

}  // namespace
