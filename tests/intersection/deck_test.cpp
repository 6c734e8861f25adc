// Program 2104 from the deck: the reader's faults, the capacities, the
// element rows a job leaves behind, the control and error listing, the
// result pages and the transferred profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "intersection/driver.hpp"
#include "programs.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::testing::runDeck;

// The three title cards a good job carries. They are kept apart from the program card so the
// wrong-titles case can write 91, 92, 92 itself.
const std::string kTitles = "91 T1\n92 T2\n93 T3\n";
// Two lines crossing at (6612075.581, 512040.310).
const std::string kLines =
    "10 1 1000.000 0 0 0\n10 6612000.000 512000.000 6612150.000 512080.000 1170.000\n"
    "10 2 0 0 0 0\n10 6612050.000 512100.000 6612110.000 511960.000 152.315\n";
// One intersection as a pair of type-1 cards. The first has the intersection number, the first
// element and its two offsets; the second has the other element, its two offsets and an
// approximate point. Here that point is the crossing of kLines rounded to whole metres, 6612076
// 512040 for 6612075.581 512040.310.
const std::string kPair = "1 1 1 0 0\n1 2 0 0 6612076 512040\n";

// Adds the program card and titles but no 99 card. The body must bring its own end card, which
// lets a test leave it out and have the job cut short by the end of the file or by the next
// program card.
std::string job(const std::string& body) { return "90 LIRO-2104 A P 1\n" + kTitles + body; }

// Steps on by one character after a hit, so overlapping matches count too. Tests use it where a
// text must come an exact number of times over all jobs of a deck.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

const char* kResultHeading = "S K J Æ R I N G";
const char* kControlHeading = "KONTROLL- OG FEILUTSKRIFTER LIRO-2104";
const char* kBroken = " BEREGNING AVBRUTT PGA FEIL I INNGANGSDATA";
// The crossing of kLines as printed, blanks included: intersection number 1, then the coordinates
// to three decimals. The blanks are part of the match, so a shifted column fails the tests as a
// wrong digit would.
const char* kPoint = "     1             6612075.581 512040.310";

// One deck with the texts its listing must and must not hold. Both lists are plain substrings
// looked for in the listing of the whole deck, so in a deck of two jobs an absent text must be
// missing from both.
struct ReaderCase {
  const char* name;
  std::string deck;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

TEST(IntersectionDeck, ReaderFaults) {
  const std::vector<ReaderCase> cases = {
      {"good job", job(kLines + kPair + "99\n"), {kPoint, kControlHeading}, {kBroken}},
      {"titles wrong: error skip to the end card, the next job runs",
       "90 LIRO-2104 A P 1\n91 T\n92 T\n92 T\n" + kLines + kPair + "99\n" + job(kLines + kPair + "99\n"),
       {" 91-,92- ELLER 93-KORT FEIL", kPoint},
       {kBroken}},
      {"unknown card type", job(kLines + "5 1 2 3\n" + kPair + "99\n"),
       {"UKJENT TABELL-NUMMER FORSØKT INNLEST. INNLESTE VERDI ER   5"},
       {kResultHeading}},
      {"type-1 card without its second card: the intersection dropped, the card after it read",
       job(kLines + "1 7 1 0 0\n98\n" + kPair + "99\n"),
       {" KORT MED TABELLNUMMER  98 FUNNET", kPoint},
       {"   7    1", kBroken}},
      {"half table-10 pair: struck, the card after it read",
       job("10 5 0 0 0 0\n98\n" + kLines + "1 1 5 0 0\n1 2 0 0 6612076 512040\n" + kPair + "99\n"),
       {" RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT I ELEMENT NR     5.", " ELEMENTET STRYKES",
        " ELEMENT NR.    5. SAVNES", kPoint},
       {kBroken}},
      {"radii and parameter disagree", job(kLines + "10 3 0 100 200 0\n10 0 0 10 10 0\n" + kPair + "99\n"),
       {" RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT I ELEMENT NR     3.", kPoint},
       {kBroken}},
      {"program card inside the deck: broken off, the next job runs",
       job(kLines + kPair) + job(kLines + kPair + "99\n"),
       {kBroken, kPoint},
       {}},
      {"end of file inside the job", job(kLines + kPair), {kBroken}, {kResultHeading}},
      {"end of file inside a table-10 pair", job("10 1 0 0 0 0\n"), {kBroken, " ELEMENTET STRYKES"}, {}},
      {"end of file inside an intersection pair", job(kLines + "1 1 1 0 0\n"), {kBroken}, {kResultHeading}},
      {"a deck without intersections prints nothing", job(kLines + "99\n"), {}, {kControlHeading, kResultHeading}},
  };
  // The checks are EXPECT, not ASSERT, so one failing case still lets the later ones run; the
  // trace names the case, and each failure prints the whole listing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = runDeck(c.deck);
    const std::string text = r.listingUtf8();
    for (const auto& p : c.present) EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
    for (const auto& a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << a << "\n" << text;
  }
}

// Both finds take the first occurrence, so the order holds only if the heading is already out when
// the message for card 5 is written.
TEST(IntersectionDeck, ReaderMessagesComeUnderTheJobsOwnHeading) {
  const auto text = runDeck(job(kLines + "5\n99\n")).listingUtf8();
  const auto heading = text.find(kControlHeading);
  const auto message = text.find("UKJENT TABELL-NUMMER");
  ASSERT_NE(heading, std::string::npos);
  ASSERT_NE(message, std::string::npos);
  EXPECT_LT(heading, message);
  // The bare heading: no element column heading before the message.
  EXPECT_EQ(text.find("PKT  EL."), std::string::npos);
}

TEST(IntersectionDeck, CapacitiesAreReportedOnceAndStopTheJob) {
  std::string pairs;
  // The 52 pairs differ only in their number. Two of them lie beyond the limit of 50, so a count
  // of 1 below also shows that the message is not repeated for the second.
  for (int i = 1; i <= 52; ++i) pairs += "1 " + std::to_string(i) + " 1 0 0\n1 2 0 0 6612076 512040\n";
  auto text = runDeck(job(kLines + pairs + "99\n")).listingUtf8();
  EXPECT_EQ(count(text, " ANTALL ANGITTE SKJÆRINGER STØRRE ENN 50 "), 1);
  EXPECT_EQ(count(text, kBroken), 1);
  EXPECT_EQ(text.find(kResultHeading), std::string::npos);

  std::string rows;
  // Element rows 1 to 101, one more than the table takes.
  for (int k = 1; k <= 101; ++k) rows += "10 " + std::to_string(k) + " 0 0 0 0\n10 0 0 10 0 0\n";
  text = runDeck(job(rows + kPair + "99\n")).listingUtf8();
  EXPECT_EQ(count(text, " ANTALL ELEMENT STØRRE ENN 100"), 1);
  EXPECT_EQ(count(text, kBroken), 1);
}

TEST(IntersectionDeck, AReaderErrorLeavesTheAlignmentAsItWas) {
  // Job 1 stores the lines; job 2 reads them again, then meets a bad card;
  // job 3 takes the store as it is: its point must be job 1's.
  const std::string deck = job(kLines + kPair + "99\n") + job(kLines + "5\n99\n") +
                           job(kPair + "99\n") + job(kPair) + job(kPair + "99\n");
  // The three points come from jobs 1, 3 and 5. Job 2 stops at card 5, and job 4 has no end card,
  // so the program card of job 5 breaks it off; neither may disturb the stored lines that job 5
  // still uses.
  const auto text = runDeck(deck).listingUtf8();
  EXPECT_EQ(count(text, kPoint), 3) << text;
}

TEST(IntersectionDeck, ATransferredAlignmentIsReducedByItsFirstRow) {
  liro::Programs programs;
  liro::testing::JobTestRun t(job(kLines + kPair + "99\n") + job(kPair + "7 0 0 1\n99\n"));
  liro::job::jobLoop(t.run, liro::programTable(programs));
  // A reference into programs, which keeps the program's storage after the loop has returned. The
  // origin expected is the first row's start point plus one metre each way: 6612000 gives 6612001
  // and 512000 gives 512001.
  const auto& s = programs.intersection.storage();
  EXPECT_EQ(s.originX, 6612001.0);
  EXPECT_EQ(s.originY, 512001.0);
  // The rows are true coordinates again after the job.
  EXPECT_EQ(t.run.table10.V(1, 6), 6612000.0);
  // Row and column count from 1. Columns 1 to 5 are the fields of an element's first card and 6 to
  // 10 those of its second, so (2, 9) is the 511960.000 of element 2.
  EXPECT_EQ(t.run.table10.V(2, 9), 511960.0);
  // The point went to the transferred profiles, reduced by the origin.
  EXPECT_EQ(t.run.profiles.next, 2);
  // The next free row counts from 1 but the rows array from 0: after one point next is 2 and the
  // point is in rows[0].
  EXPECT_EQ(t.run.profiles.rows[0].station, 1.0);
  EXPECT_EQ(t.run.profiles.rows[0].element, 1);
  // About 74.581 here and 39.310 for y. The tolerance is half a millimetre because the reference
  // point is given to three decimals only.
  EXPECT_NEAR(t.run.profiles.rows[0].x, 6612075.581 - 6612001.0, 0.0005);
  EXPECT_NEAR(t.run.profiles.rows[0].y, 512040.310 - 512001.0, 0.0005);
  EXPECT_EQ(t.run.profiles.originX, 6612001.0);
  EXPECT_EQ(t.run.profiles.originY, 512001.0);
}

TEST(IntersectionDeck, TransferOnlyOnRequestAndEveryJobGivesUpEarlierProfiles) {
  liro::Programs programs;
  std::string three;
  // The offsets on the second element grow with the number, 1, 2 and 3, so the three intersections
  // are different points.
  for (int i = 1; i <= 3; ++i) three += "1 " + std::to_string(i) + " 1 0 0\n1 2 " + std::to_string(i) + " " + std::to_string(i) + " 6612076 512040\n";
  liro::testing::JobTestRun t(job(kLines + "7 0 0 1\n" + three + "99\n"));
  liro::job::jobLoop(t.run, liro::programTable(programs));
  EXPECT_EQ(t.run.profiles.next, 4);
  // The first job is the deck just shown to leave next at 4, so the 0 below is the work of the
  // second, which has no type-7 card.
  liro::testing::JobTestRun u(job(kLines + "7 0 0 1\n" + three + "99\n") + job(kPair + "99\n"));
  liro::Programs again;
  liro::job::jobLoop(u.run, liro::programTable(again));
  EXPECT_EQ(u.run.profiles.next, 0);
}

TEST(IntersectionDeck, PrintOptionAndTrace) {
  // P = 1: headings and the single-blank lines, no element lines.
  auto text = runDeck(job(kLines + "7 1\n" + kPair + "99\n")).listingUtf8();
  EXPECT_EQ(text.find("PKT  EL."), std::string::npos);
  EXPECT_EQ(text.find("   1    1   1000.000"), std::string::npos);
  EXPECT_NE(text.find(kPoint), std::string::npos);
  // P = -1: element lines without their column heading, and trace lines.
  text = runDeck(job(kLines + "7 -1\n" + kPair + "99\n")).listingUtf8();
  EXPECT_EQ(text.find("PKT  EL."), std::string::npos);
  EXPECT_NE(text.find("   1    1   1000.000"), std::string::npos);
  for (const char* trace : {" ***BEREL", " RAKIS2", " ITERA", " OUTPUS", "*** TEXT2"}) {
    EXPECT_NE(text.find(trace), std::string::npos) << trace;
  }
  // The next job's reader still sees the switch of the job before.
  text = runDeck(job(kLines + "7 -1\n" + kPair + "99\n") + job(kPair + "99\n")).listingUtf8();
  // Exactly one such line is expected from the two jobs, though the second has no type-7 card of
  // its own.
  EXPECT_EQ(count(text, " ***INPUT2 "), 1);
}

TEST(IntersectionDeck, ResultPagesHoldTwelvePointsAndNumberFromOneInEveryJob) {
  std::string pairs;
  for (int i = 1; i <= 13; ++i) pairs += "1 " + std::to_string(i) + " 1 0 0\n1 2 0 0 6612076 512040\n";
  const auto text = runDeck(job(kLines + pairs + "99\n") + job(kPair + "99\n")).listingUtf8();
  // Thirteen points fill one page of twelve and start a second; the next job's single point makes
  // the third. Page number 1 therefore comes twice and 2 once. The control listing splits 13 as 9
  // and 4, plus one section for the second job, again three.
  EXPECT_EQ(count(text, kResultHeading), 3);
  EXPECT_EQ(count(text, "M E L L O M   E L E M E N T                      1"), 2);
  EXPECT_EQ(count(text, "M E L L O M   E L E M E N T                      2"), 1);
  // A control-listing section for every nine intersections.
  EXPECT_EQ(count(text, kControlHeading), 3);
}

}  // namespace

namespace {

// The alignment a 2101 job leaves in the store and the same alignment given
// as table-10 cards (full precision; an infinite radius, should the store
// hold one as +-15999999934464.0, given as 0) give the same points.
TEST(IntersectionDeck, AnAlignmentFromTheStoreGivesThePointsOfItsCards) {
  const std::string alignment =
      "90 LIRO-2101 A EKSEMPEL01 1\n91 A\n92 B\n93 C\n1 0 1 0 0 0\n2 1 0 0 0 0 0 0 0 0 0\n"
      "2 1000 1191.067 2000 2059.104 0 0 0 0 1 5\n2 2 0 400 0 0 0 0 0 0 0\n2 3 400 400 0 100 0 0 0 0 0\n"
      "2 4 400 0 150 0 0 0 0 0 0\n2 5 0 0 0 0 0 0 0 0 0\n2 1442.576 1566.898 2214.085 2370.750 0 0 0 0 1 5\n99\n";
  // Offset lines 60 m inside the two clothoids, and 5 m outside the entry
  // clothoid against the exit tangent's offset.
  const std::string pairs = "1 1 2 60 60\n1 4 60 60 1300 2150\n1 2 4 -5 -5\n1 5 -5 -5 1500 2290\n";
  // This run serves only to fill table 10, whose five rows are then written out as cards.
  liro::testing::JobTestRun first(alignment);
  liro::Programs programs;
  liro::job::jobLoop(first.run, liro::programTable(programs));
  std::string cards;
  char buf[200];
  for (int r = 1; r <= 5; ++r) {
    const auto& t = first.run.table10;
    // The bound lies just under the 15999999934464 of an infinite radius and takes either sign:
    // 400 passes unchanged, the huge value becomes 0.
    const auto radius = [](double v) { return std::fabs(v) >= 1.5e13 ? 0.0 : v; };
    std::snprintf(buf, sizeof buf, "10 %d %.9f %.9f %.9f %.9f\n10 %.9f %.9f %.9f %.9f %.9f\n",
                  static_cast<int>(t.V(r, 1)), t.V(r, 2), radius(t.V(r, 3)), radius(t.V(r, 4)), t.V(r, 5),
                  t.V(r, 6), t.V(r, 7), t.V(r, 8), t.V(r, 9), t.V(r, 10));
    cards += buf;
  }
  // Cuts off all before the first result column heading, since the two decks hold different jobs
  // and their listings begin differently. Without that heading it gives an empty string.
  const auto results = [](const std::string& text) {
    const auto at = text.find("  ELNR");
    return at == std::string::npos ? std::string() : text.substr(at);
  };
  const std::string fromStore = results(runDeck(alignment + job(pairs + "99\n")).listingUtf8());
  const std::string fromCards = results(runDeck(job(cards + pairs + "99\n")).listingUtf8());
  // Needed before the comparison: two listings without results would both be empty and compare
  // equal.
  ASSERT_FALSE(fromStore.empty());
  EXPECT_EQ(fromStore, fromCards);
}

}  // namespace
