// The 2101 input deck: cards into the element table, table-10 pairs, the
// element count, the run stops, and the input listing's adjustments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alignment/deck_reader.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::kInfiniteRadius;
using liro::alignment::readAlignmentDeck;
using liro::testing::TestRun;
namespace col = liro::alignment::col;

const std::string kTitles = "91 FIRST TITLE\n92 SECOND TITLE\n93 THIRD TITLE\n";

// The cards of one job after its program card.
std::string job(const std::string& body) { return kTitles + body; }

std::string elementCards(int from, int to, int code = 0) {
  std::string s;
  for (int k = from; k <= to; ++k) s += "2 " + std::to_string(k) + " 0 0 0 10 " + std::to_string(code) + "\n";
  return s;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ReadAlignmentDeck, FieldsGoToTheirColumnsAndTheInputIsAdjusted) {
  TestRun t(job(
      "1 250 -1 1000.5 7 -1\n"
      "2 1 0 -500 0 120 0 77 78\n"                       // clothoid, fields 7 and 8 not stored
      "2 9 9 9 9 9 9 9 9 9 9\n"                          // constraint data, overwritten by the next card
      "2 5000.25 5100 6000.5 6100 10 20 -1.5 2.5 1 3\n"  // X1 X2 Y1 Y2 L-BEG L-SLUTT S-BEG S-SLUTT codes
      "2 2 300 300 0 50\n"
      "99\n"
      "90 2101 NEXT\n"));
  auto& s = t.run.alignment;
  s.R(2, col::kSBeg) = 99.0;  // stale row of an earlier job: opened rows are cleared
  s.R(3, 1) = 3.0;            // stale row beyond N
  readAlignmentDeck(t.run);
  EXPECT_EQ(s.n, 2);
  EXPECT_EQ(s.fullCount, 0);
  EXPECT_TRUE(s.deckUsable);
  EXPECT_EQ(s.begPkt, 250.0);
  EXPECT_EQ(s.retning, -1.0);
  EXPECT_EQ(s.prNr, 1000.5);
  EXPECT_EQ(s.printSwitch, -1.0);
  struct Cell {
    int row, column;
    double want;
  };
  const Cell cells[] = {
      {1, col::kElNr, 1.0},
      {1, col::kRBeg, -kInfiniteRadius},  // straight end of the clothoid, sign of R-SLUTT
      {1, col::kREnd, -500.0},
      {1, col::kParam, 0.0},
      {1, col::kLength, 120.0},
      {1, col::kElCode, 0.0},
      {1, col::kXStart, 5000.25},
      {1, col::kXEnd, 5100.0},
      {1, col::kYStart, 6000.5},
      {1, col::kYEnd, 6100.0},
      {1, col::kLBeg, 10.0},
      {1, col::kLEnd, -20.0},  // measured back from the end
      {1, col::kSBeg, -1.5},
      {1, col::kSEnd, 2.5},
      {1, col::kStartCode, 1.0},
      {1, col::kEndCode, 3.0},
      {1, 17, 0.0},
      {2, col::kElNr, 2.0},
      {2, col::kRBeg, 300.0},
      {2, col::kREnd, 300.0},
      {2, col::kSBeg, 0.0},
      {2, col::kLEnd, 0.0},
      {3, col::kElNr, 0.0},  // the row opened by the last element card, then dropped
  };
  for (const auto& c : cells) EXPECT_EQ(s.R(c.row, c.column), c.want) << "R(" << c.row << "," << c.column << ")";
  EXPECT_EQ(t.run.id.titleLine(1), " FIRST TITLE" + std::string(48, ' '));
  EXPECT_EQ(t.run.id.titleLine(3), " THIRD TITLE" + std::string(48, ' '));
  // The next job's program card is still in the deck.
  auto next = t.reader.next();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->text().substr(0, 12), "90 2101 NEXT");
}

// The input adjustments do not depend on the listing switch: a job with card
// 7 asking for no listing is computed from the same input.
TEST(ReadAlignmentDeck, AdjustmentsDoNotDependOnTheListingSwitch) {
  for (const char* card7 : {"", "7 1 0 0 1\n"}) {
    TestRun t(job(std::string("1 0 0 0\n") + card7 +
                  "2 1 0 500 0 100\n"
                  "2 1 2 3 4 5 6 0 0 1 1\n"
                  "99\n"));
    auto& s = t.run.alignment;
    readAlignmentDeck(t.run);
    const bool quiet = *card7 != '\0';
    EXPECT_EQ(s.printSwitch, quiet ? 1.0 : 0.0);
    EXPECT_EQ(s.t10Switch, quiet ? 0.0 : 1.0);
    EXPECT_EQ(contains(t.listingUtf8(), "HOVEDPUNKTER INNGANGSDATA"), !quiet);
    EXPECT_EQ(s.retning, 1.0) << card7;
    EXPECT_EQ(s.R(1, col::kRBeg), kInfiniteRadius) << card7;
    EXPECT_EQ(s.R(1, col::kLEnd), -6.0) << card7;
  }
}

TEST(ReadAlignmentDeck, PrintSwitchComesFromTheFifthFieldOfCard1) {
  const struct {
    const char* card1;
    double want;
  } cases[] = {
      {"1 0 1 0 5", 0.0},      // the fourth field has no effect
      {"1 0 1 0 5 2", 2.0},
      {"1 0 1 0 0 -0.5", -0.5},
  };
  for (const auto& c : cases) {
    TestRun t(job(std::string(c.card1) + "\n99\n"));
    t.run.alignment.printSwitch = 1.0;
    readAlignmentDeck(t.run);
    EXPECT_EQ(t.run.alignment.printSwitch, c.want) << c.card1;
  }
}

TEST(ReadAlignmentDeck, TrailingCode4RowsAndTheElementCount) {
  const struct {
    std::string body;
    int n, fullCount;
    bool tooMany;
  } cases[] = {
      {elementCards(1, 3), 3, 0, false},
      {elementCards(1, 1) + elementCards(2, 2, 4), 1, 2, false},
      {elementCards(1, 2, 4), 0, 2, false},  // stops at 0
      {"", 0, 0, false},
      {elementCards(1, 93), 93, 0, false},
      {elementCards(1, 95), 93, 0, true},
      {elementCards(1, 90) + elementCards(91, 96, 4), 90, 96, false},
  };
  for (const auto& c : cases) {
    TestRun t(job("1 0 1 0 0 1\n" + c.body + "99\n"));
    readAlignmentDeck(t.run);
    const auto& s = t.run.alignment;
    EXPECT_EQ(s.n, c.n) << c.body.size();
    EXPECT_EQ(s.fullCount, c.fullCount) << c.body.size();
    EXPECT_EQ(contains(t.listingUtf8(), "ANTALL ELEMENT STØRRE ENN 93"), c.tooMany) << c.body.size();
  }
}

TEST(ReadAlignmentDeck, HundredthElementCardEndsTheReading) {
  TestRun t(job("1 0 1 0 0 1\n" + elementCards(1, 101) + "99\n"));
  readAlignmentDeck(t.run);
  EXPECT_EQ(t.run.alignment.n, 93);
  EXPECT_EQ(t.run.alignment.R(100, col::kElNr), 100.0);
  EXPECT_TRUE(contains(t.listingUtf8(), "ANTALL ELEMENT STØRRE ENN 93"));
  auto next = t.reader.next();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->text().substr(0, 6), "2 101 ");
}

// Element cards before card 1 and constraint data without an element are
// dropped: nothing is written into a stale row or row 0.
TEST(ReadAlignmentDeck, CardsWithoutTheirElementAreDropped) {
  TestRun t(job("2 1 100 100 0 10\n"
                "2 1 2 3 4 0 0 0 0 1 1\n"
                "1 0 1 0\n"
                "2 1 2 3 4 0 0 0 0 1 1\n"
                "2 7 0 0 0 10\n"
                "99\n"));
  auto& s = t.run.alignment;
  s.n = 5;
  for (int c = 1; c <= 24; ++c) s.R(5, c) = 0.5;
  readAlignmentDeck(t.run);
  EXPECT_EQ(s.n, 1);
  EXPECT_EQ(s.R(1, col::kElNr), 7.0);
  EXPECT_EQ(s.R(1, col::kStartCode), 0.0);
  EXPECT_EQ(s.R(5, col::kRBeg), 0.5);
  EXPECT_TRUE(s.deckUsable);
}

TEST(ReadAlignmentDeck, Table10PairsGoToTheStoreAtP) {
  TestRun t(job("1 0 1 0 0 1\n"
                "10 1 0 2 3 4\n"
                "10 5 6 7 8 9 999\n"
                "10 11 12 13 14 15\n"
                "2 3 0 0 0 10\n"     // the lone first card is not committed
                "10 21 22 23 24 25\n"
                "7 0 0 0 0\n"        // card 7 reads into scratch values only
                "10 26 27 28 29 30\n"
                "99\n"));
  t.run.table10.p = 4;
  t.run.table10.V(5, 1) = -1.0;
  readAlignmentDeck(t.run);
  const auto& st = t.run.table10;
  EXPECT_EQ(st.p, 5);
  EXPECT_EQ(t.run.alignment.table10Pairs, 1.0);
  const double want[10] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int v = 1; v <= 10; ++v) EXPECT_EQ(st.V(4, v), want[v - 1]) << v;
  EXPECT_EQ(st.V(5, 1), -1.0);
  EXPECT_EQ(t.run.alignment.n, 1);
  EXPECT_EQ(t.run.alignment.R(1, col::kElNr), 3.0);
}

TEST(ReadAlignmentDeck, Table10PairsFromTheDeckWrapAsTheStoreDoes) {
  const struct {
    int p;
    int pairs;
    int record;  // where the last pair went
    int pAfter;
    bool message;
  } cases[] = {
      {99, 2, 100, 101, true},
      {150, 1, 50, 151, false},
      {200, 2, 1, 102, true},
  };
  for (const auto& c : cases) {
    std::string body = "1 0 1 0 0 1\n";
    for (int k = 1; k <= c.pairs; ++k) body += "10 " + std::to_string(k) + "\n10 1 1 1 1 1\n";
    TestRun t(job(body + "99\n"));
    t.run.table10.p = c.p;
    readAlignmentDeck(t.run);
    EXPECT_EQ(t.run.table10.p, c.pAfter) << c.p;
    EXPECT_EQ(t.run.table10.V(c.record, 1), static_cast<double>(c.pairs)) << c.p;
    EXPECT_EQ(contains(t.listingUtf8(), "LAGRINGSOMRÅDE FULLT , LAGRING FRA BEGYNNELSEN"), c.message) << c.p;
  }
}

TEST(ReadAlignmentDeck, BadDecksAreNotComputed) {
  const struct {
    std::string deck;
    std::vector<std::string> messages;
    const char* nextCard;  // first card left in the deck
  } cases[] = {
      {"91 A\n93 B\n92 C\n1 0 1 0\n2 1 0 0 0 10\n99\n90 2101\n",
       {"91-, 92- ELLER 93-KORT MANGLER ELLER HAR FEIL REKKEFØLGE", "UKJENT TABELL-NR. ELLER 93-KORT MANGLER",
        "01-KORT MANGLER"},
       "90 2101"},
      {"91 A\n92 B\n94 C\n1 0 1 0\n90 2101 NEXT\n99\n",  // the next job's program card is given back
       {"91-, 92- ELLER 93-KORT MANGLER ELLER HAR FEIL REKKEFØLGE", "UKJENT TABELL-NR. ELLER 93-KORT MANGLER",
        "01-KORT MANGLER"},
       "90 2101 NEXT"},
      {"91 A\n90 2101 NEXT\n",
       {"91-, 92- ELLER 93-KORT MANGLER ELLER HAR FEIL REKKEFØLGE", "UKJENT TABELL-NR. ELLER 93-KORT MANGLER",
        "01-KORT MANGLER"},
       "90 2101 NEXT"},
      {job("2 1 0 0 0 10\n99\n90 2101\n"), {"01-KORT MANGLER"}, "90 2101"},
      {job("1 0 1 0\n2 1 0 0 0 10\n90 2101 NEXT\n99\n"),
       {"99-KORT MANGLER , BEREGNING FORTSETTER MED NESTE JOBB"},
       "90 2101 NEXT"},
      // The card read to complete a table-10 pair is the next job's program card.
      {job("1 0 1 0\n2 1 0 0 0 10\n10 1 2 3 4 5\n90 2101 NEXT\n99\n"),
       {"99-KORT MANGLER , BEREGNING FORTSETTER MED NESTE JOBB"},
       "90 2101 NEXT"},
  };
  for (const auto& c : cases) {
    TestRun t(c.deck);
    // A stale count of the previous job (the driver leaves the full count at
    // 100) does not raise N in a deck without card 1.
    t.run.alignment.n = 50;
    t.run.alignment.fullCount = 100;
    readAlignmentDeck(t.run);
    EXPECT_FALSE(t.run.alignment.deckUsable) << c.deck;
    EXPECT_LE(t.run.alignment.n, 1) << c.deck;
    const std::string got = t.listingUtf8();
    EXPECT_FALSE(contains(got, "ANTALL ELEMENT")) << c.deck;
    std::size_t at = 0;
    for (const auto& m : c.messages) {
      const auto found = got.find("\n\n " + m + "\n", at);
      EXPECT_NE(found, std::string::npos) << m << " in\n" << got;
      if (found != std::string::npos) at = found;
    }
    EXPECT_FALSE(contains(got, "HOVEDPUNKTER")) << c.deck;
    auto next = t.reader.next();
    ASSERT_TRUE(next) << c.deck;
    EXPECT_EQ(std::string(next->text().substr(0, std::string(c.nextCard).size())), c.nextCard);
  }
}

// A wrong first or second title card is reported and its text kept as that
// title line; only a wrong third card keeps the deck from being read.
TEST(ReadAlignmentDeck, WrongFirstOrSecondTitleCardIsReportedAndTheDeckStillRead) {
  const struct {
    const char* titles;
    int messages;
  } cases[] = {
      {"91 EN\n92 TO\n93 TRE\n", 0},
      {"92 EN\n91 TO\n93 TRE\n", 2},
      {"91 EN\n98 TO\n93 TRE\n", 1},
      {"1 EN\n92 TO\n93 TRE\n", 1},
  };
  const std::string message = "\n\n 91-, 92- ELLER 93-KORT MANGLER ELLER HAR FEIL REKKEFØLGE\n";
  for (const auto& c : cases) {
    TestRun t(std::string(c.titles) + "1 0 1 0\n2 1 0 0 0 10\n99\n");
    readAlignmentDeck(t.run);
    const auto& s = t.run.alignment;
    EXPECT_TRUE(s.deckUsable) << c.titles;
    EXPECT_EQ(s.n, 1) << c.titles;
    const std::string got = t.listingUtf8();
    std::size_t found = 0;
    for (auto at = got.find(message); at != std::string::npos; at = got.find(message, at + 1)) ++found;
    EXPECT_EQ(found, static_cast<std::size_t>(c.messages)) << c.titles;
    EXPECT_FALSE(contains(got, "UKJENT")) << c.titles;
    EXPECT_EQ(t.run.id.titleLine(1), " EN" + std::string(57, ' ')) << c.titles;
    EXPECT_EQ(t.run.id.titleLine(2), " TO" + std::string(57, ' ')) << c.titles;
    EXPECT_EQ(t.run.id.titleLine(3), " TRE" + std::string(56, ' ')) << c.titles;
  }
}

TEST(ReadAlignmentDeck, UnknownCardTypeAndEndOfFileStopTheRun) {
  const struct {
    std::string deck;
    int code;
    const char* lastLine;
  } cases[] = {
      {job("1 0 1 0\n2 1 0 0 0 10\n\n99\n"), 1, " UKJENT TABELL-NR. ELLER 93-KORT MANGLER"},  // a blank card
      {job("1 0 1 0\n3 1\n99\n"), 1, " UKJENT TABELL-NR. ELLER 93-KORT MANGLER"},
      {job("1 0 1 0\n2 1 0 0 0 10\n"), liro::job::kExitEndOfDeck,
       " FILSLUTT I INNGANGSDATA FØR 99-KORT , KJØRINGEN STOPPES"},
      {job("1 0 1 0\n10 1 2 3\n"), liro::job::kExitEndOfDeck,
       " FILSLUTT I INNGANGSDATA FØR 99-KORT , KJØRINGEN STOPPES"},
      {"91 A\n92 B\n", liro::job::kExitEndOfDeck, " FILSLUTT I INNGANGSDATA FØR 99-KORT , KJØRINGEN STOPPES"},
      {"91 A\n92 B\n93 C\n", liro::job::kExitEndOfDeck, " FILSLUTT I INNGANGSDATA FØR 99-KORT , KJØRINGEN STOPPES"},
      {"91 A\n92 B\n95 C\n1 0\n", liro::job::kExitEndOfDeck,
       " FILSLUTT I INNGANGSDATA FØR 99-KORT , KJØRINGEN STOPPES"},
  };
  for (const auto& c : cases) {
    TestRun t(c.deck);
    int code = 0;
    std::string console;
    try {
      readAlignmentDeck(t.run);
    } catch (const liro::job::RunStop& stop) {
      code = stop.code();
      console = stop.what();
    }
    EXPECT_EQ(code, c.code) << c.deck;
    const std::string got = t.listingUtf8();
    EXPECT_TRUE(got.size() > 2 && got.substr(got.size() - std::string(c.lastLine).size() - 3) ==
                                      std::string("\n\n") + c.lastLine + "\n")
        << got;
    if (code == liro::job::kExitEndOfDeck) {
      EXPECT_TRUE(contains(console, "end card (type 99)")) << console;
    }
  }
}

TEST(ReadAlignmentDeck, TraceLines) {
  TestRun t(job("1 0 1 0 0 -1\n" + elementCards(1, 1) + elementCards(2, 2, 4) + "99\n"));
  t.run.alignment.printSwitch = -1.0;  // left by the previous job
  t.run.table10.p = 7;
  readAlignmentDeck(t.run);
  const std::string got = t.listingUtf8();
  EXPECT_EQ(got.substr(0, 11), "\n *** LES2\n");
  EXPECT_TRUE(contains(got, "\n\n *** DREI\n \f   \n"));
  EXPECT_TRUE(contains(got, "\n **LES2, NABO=          7 NAR=          1 J=          2\n")) << got;
}

}  // namespace
