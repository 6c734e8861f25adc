/*
 * Runs whole decks through the job loop and checks which programs it calls, what it lists and
 * which jobs it reports as failed. Fake drivers stand in the program table: they record the state
 * they were called with and then consume their job's cards, as the loop expects of a driver. The
 * listing shows the page ejects and error blocks, the console text the summary lines, and the stop
 * code whether any job failed. The last tests check the card reader and the card itself, on which
 * the loop and the drivers rely.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "job/job_loop.hpp"
#include "job/scanner.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::common::wordText;
using liro::job::Card;
using liro::job::ProgramTable;
using liro::testing::runDeck;

// Closes the listing of a run, and is all that is listed when no job prints anything.
constexpr const char* kEject = " \f   \n";
constexpr const char* kMissing90 = " \f   \n\n\n\n 90-KORT MANGLER , BEREGNING FORTSETTER MED NESTE JOBB\n\n";
constexpr const char* kWrongProgram = " \f   \n\n\n\n FEIL PROGRAMNUMMER , BEREGNING FORTSETTER MED NESTE JOBB\n\n";

// What a fake driver saw when it was called.
struct Call {
  // Position in the program table counted from 1: 1 for program 2101 up to 4 for 2104.
  int program;
  int lastProgramRun;
  std::string words;  // words 1 to 15 as they stood
};

// Fake drivers: record the call, then read the job's cards up to its end
// card (type 99), giving a program card met on the way back.
struct Recorder {
  std::vector<Call> calls;
  ProgramTable table() {
    ProgramTable t;
    for (int p = 1; p <= 4; ++p) {
      // p is captured by value because the loop variable is gone when the driver runs. The
      // recorder is captured by its address, so it must outlive the table and must not be moved.
      t.drivers[static_cast<std::size_t>(p - 1)] = [this, p](liro::job::Run& run) {
        std::string w;
        // Fifteen words of six characters, joined without separators into 90 characters; blanks
        // count in the comparisons.
        for (int k = 1; k <= 15; ++k) w += std::string(wordText(run.id.word(k)));
        calls.push_back({p, run.lastProgramRun, w});
        while (auto card = run.deck.next()) {
          int column = 1;
          const int type = liro::job::LESI(run.listing, *card, column, 0);
          if (type == 99) return;
          if (type == 90) {
            // The card belongs to the next job. Without giving it back the loop would never see
            // that job's program card.
            run.deck.giveBack(*card);
            return;
          }
        }
      };
    }
    return t;
  }
};

std::vector<int> programs(const std::vector<Call>& calls) {
  std::vector<int> p;
  for (const auto& c : calls) p.push_back(c.program);
  return p;
}

struct LoopCase {
  const char* what;
  const char* deck;
  std::vector<int> programsRun;
  std::string listing;
  // Empty by default, so a row without errors can leave it out; the expected stop code follows
  // from it as well.
  std::vector<int> errorJobs = {};  // jobs named in the summary lines (counted from 1)
};

// The job numbers of the summary lines  liro: job N (...): ...
std::vector<int> summaryJobs(const std::string& console) {
  std::vector<int> jobs;
  const std::string tag = "liro: job ";
  for (auto at = console.find(tag); at != std::string::npos; at = console.find(tag, at + 1)) {
    // atoi stops at the blank after the number, so "liro: job 12 (" gives 12.
    jobs.push_back(std::atoi(console.c_str() + at + tag.size()));
  }
  return jobs;
}

TEST(JobLoop, DecksAndListings) {
  // In "902101" the type field is not 90, so the card counts as no program card. The program
  // number is looked for from the first 2 or S, which is why "LIRO-2101" runs program 1 and
  // "LIRO-SLUT" ends the run. In "cards after the end card" the stray card " 2 1" becomes job 2,
  // and program 2102 runs as the third job.
  const LoopCase cases[] = {
      {"empty deck", "", {}, kEject},
      {"SLUT first", "90 SLUT\n 2 1\n99\n90 2101\n99\n", {}, kEject},
      {"one job of each program", "90 2101\n99\n90 2102\n99\n90 2103\n99\n90 2104\n99\n", {1, 2, 3, 4}, kEject},
      {"SLUT after a job", "90 2102\n99\n90 SLUT\n90 2101\n99\n", {2}, kEject},
      {"prefix before the program number", "90 LIRO-2101\n99\n", {1}, kEject},
      {"program field glued to the card type", "902101\n99\n", {}, kMissing90 + std::string(kEject), {1}},
      {"wrong program number: skip to the next program card", "90 2105 P1\n 2 1 2\n 1 2\n99\n90 2103\n99\n", {3},
       kWrongProgram + std::string(kEject), {1}},
      {"first card not a program card", " 2 1\n99\n90 2102\n99\n", {2}, kMissing90 + std::string(kEject), {1}},
      {"blank first card", "\n90 2101\n99\n", {1}, kMissing90 + std::string(kEject), {1}},
      {"deck ends while skipping", "91 TITEL\n 2 1\n", {}, kMissing90 + std::string(kEject), {1}},
      {"program card without 2 or S: skipped silently", "90 LIRO-XYZ\n 1 1\n90 2104\n99\n", {4}, kEject},
      {"program card holding nothing more", "90\n90 2101\n99\n", {1}, kEject},
      {"S of SLUT found after other text", "90 LIRO-SLUT\n90 2101\n99\n", {}, kEject},
      {"driver stops at the next program card", "90 2101\n 2 1\n90 2102\n99\n", {1, 2}, kEject},
      {"cards after the end card", "90 2101\n99\n 2 1\n90 2102\n99\n", {1, 2}, kMissing90 + std::string(kEject), {2}},
      {"DOS line ends", "90 2101\r\n99\r\n90 SLUT\r\n", {1}, kEject},
  };
  for (const auto& c : cases) {
    // A new recorder for each deck, so that calls do not add up over the rows.
    Recorder rec;
    const auto r = runDeck(c.deck, rec.table());
    EXPECT_EQ(programs(rec.calls), c.programsRun) << c.what;
    EXPECT_EQ(r.listing, c.listing) << c.what;
    EXPECT_EQ(summaryJobs(r.console), c.errorJobs) << c.what << ": " << r.console;
    EXPECT_EQ(r.stopCode, c.errorJobs.empty() ? liro::job::kExitOk : liro::job::kExitJobErrors) << c.what;
  }
}

// Jobs are counted in the order of the deck; a stretch of cards without a
// program card, and a program card with a wrong number, count as jobs; the
// summary line gives the program and computation number and the first error.
TEST(JobLoop, JobNumbersOfTheSummary) {
  ProgramTable t;
  t.drivers[0] = [](liro::job::Run& run) {
    run.noteJobError(" FIRST ERROR ");
    // Only the first error of a job reaches its summary line; this one must not appear in the
    // console text.
    run.noteJobError(" SECOND ERROR");
    liro::job::skipJobDriver(run);
  };
  // Job 1 is 2102, which has no driver here and ends without an error. The stray " 2 1" is job 2,
  // the cards 2101, 2105 and 2101 are jobs 3 to 5. The lone "90" is not counted, so the last card
  // is job 6.
  const auto r = runDeck(
      "90 2102 A P 7\n99\n 2 1\n90 2101 A P 8\n99\n90 2105 A P 9\n99\n90 2101 A P\n99\n90\n90 2101 A P 10\n99\n", t);
  EXPECT_EQ(r.console,
            "liro: job 2 (- -): 90-KORT MANGLER , BEREGNING FORTSETTER MED NESTE JOBB\n"
            "liro: job 3 (2101 8): FIRST ERROR\n"
            "liro: job 4 (2105 9): FEIL PROGRAMNUMMER , BEREGNING FORTSETTER MED NESTE JOBB\n"
            "liro: job 5 (2101 -): FIRST ERROR\n"
            "liro: job 6 (2101 10): FIRST ERROR\n");
  EXPECT_EQ(r.stopCode, liro::job::kExitJobErrors);
}

// Words 1 to 15 of the identification block, as the driver sees them.
TEST(JobLoop, IdentificationFieldsOfTheProgramCard) {
  struct Case {
    const char* what;
    const char* card;
    const char* words[15];
  };
  // The fields land in fixed words: project number in 5 and 6, computation number in 8, cost
  // centre in 11 and 12, order date in 14 and 15. With 13 characters, ABCDEFGHIJKLM fills words 5
  // and 6 and its M takes word 8, which moves B1 on to word 11 and K1 to word 14.
  const Case cases[] = {
      {"every field",
       "90 2101 X PROSJEKT12 BNR KOSTSTED12 OD1 OD2",
       {"LIRO- ", "2101  ", "X     ", "      ", "PROSJE", "KT12  ", "      ", "BNR   ", "      ", "      ",
        "KOSTST", "ED12  ", "      ", "OD1   ", "OD2   "}},
      {"short project number leaves word 6 blank",
       "90 2101 X P1 B1 K1 220126",
       {"LIRO- ", "2101  ", "X     ", "      ", "P1    ", "      ", "      ", "B1    ", "      ", "      ",
        "K1    ", "      ", "      ", "220126", "      "}},
      {"project number of 13 characters spills into word 8",
       "90 2101 X ABCDEFGHIJKLM B1 K1",
       {"LIRO- ", "2101  ", "X     ", "      ", "ABCDEF", "GHIJKL", "      ", "M     ", "      ", "      ",
        "B1    ", "      ", "      ", "K1    ", "      "}},
      {"no fields after the program number",
       "90 2102",
       {"LIRO- ", "2102  ", "      ", "      ", "      ", "      ", "      ", "      ", "      ", "      ",
        "      ", "      ", "      ", "      ", "      "}},
      {"fields end in column 80",
       "90 2101                                                                 X P12345",
       {"LIRO- ", "2101  ", "X     ", "      ", "P12345", "      ", "      ", "      ", "      ", "      ",
        "      ", "      ", "      ", "      ", "      "}},
  };
  for (const auto& c : cases) {
    Recorder rec;
    runDeck(std::string(c.card) + "\n99\n", rec.table());
    ASSERT_EQ(rec.calls.size(), 1u) << c.what;
    std::string want;
    for (const char* w : c.words) want += w;
    EXPECT_EQ(rec.calls[0].words, want) << c.what;
  }
}

// The words of a rejected program card must not reach the next job.
TEST(JobLoop, RejectedProgramCardLeavesNoWordsBehind) {
  Recorder rec;
  runDeck("90 2105 X PROSJ1 BER1 KOST1 D1 D2\n 2 1\n90 2101\n99\n90 LIRO-X PROSJ2\n90 2102\n99\n", rec.table());
  ASSERT_EQ(rec.calls.size(), 2u);
  // Words 3 to 15, thirteen words of six blanks; only the prefix and the program number may be
  // set.
  const std::string blank13(13 * 6, ' ');
  EXPECT_EQ(rec.calls[0].words, "LIRO- 2101  " + blank13);
  EXPECT_EQ(rec.calls[1].words, "LIRO- 2102  " + blank13);
}

TEST(JobLoop, LastProgramRunCarriesOver) {
  Recorder rec;
  // The first job sees 0 because nothing has run. The second and third see 1 for program 2101, and
  // the last sees 2 for 2102, although card 2105 came in between.
  runDeck("90 2101\n99\n90 2101\n99\n90 2102\n99\n90 2105\n90 2104\n99\n", rec.table());
  ASSERT_EQ(rec.calls.size(), 4u);
  EXPECT_EQ(rec.calls[0].lastProgramRun, 0);
  EXPECT_EQ(rec.calls[1].lastProgramRun, 1);
  EXPECT_EQ(rec.calls[2].lastProgramRun, 1);
  EXPECT_EQ(rec.calls[3].lastProgramRun, 2);  // a rejected card changes nothing
}

// The card type of a program card is cut once: one error block for a bad
// character in it.  Skipped cards have their types cut too.
TEST(JobLoop, ScannerErrorsOfProgramAndSkippedCards) {
  const std::string illegal = "LINJA OVENFOR INNEHOLDER EN ELLER FLERE ULOVLIGE KARAKTERER";
  auto count = [&](const std::string& s) {
    int n = 0;
    for (auto p = s.find(illegal); p != std::string::npos; p = s.find(illegal, p + 1)) ++n;
    return n;
  };
  Recorder rec;
  // The semicolon stands in the type field, yet the card is still taken as a program card and
  // program 1 runs.
  EXPECT_EQ(count(runDeck("90; 2101\n99\n", rec.table()).listing), 1);
  EXPECT_EQ(programs(rec.calls), std::vector<int>{1});
  Recorder rec2;
  // The A in "A1" stands in the type field and gives the one error block. The X in " 2 X" lies
  // beyond the type, which is all that is cut from a skipped card.
  EXPECT_EQ(count(runDeck("90 2105\nA1 2 3\n 2 X\n90 2101\n99\n", rec2.table()).listing), 1);
  EXPECT_EQ(programs(rec2.calls), std::vector<int>{1});
}

// Programs without a driver of their own skip their job, printing nothing.
TEST(JobLoop, StandInDriverSkipsTheJob) {
  ProgramTable only2102;
  Recorder rec;
  // The copied driver points to rec and not to the temporary table, so it stays usable after this
  // statement.
  only2102.drivers[1] = rec.table().drivers[1];
  // "AB 1,5" gives no error block, since the listing holds only the closing eject. The skipped job
  // 2103 has no end card; skipping stops at the next program card, so 2102 runs a second time.
  const auto r = runDeck("90 2101\nAB 1,5\n 2 1\n99\n90 2102\n99\n90 2103\n90 2102\n99\n", only2102);
  EXPECT_EQ(programs(rec.calls), (std::vector<int>{2, 2}));
  EXPECT_EQ(r.listing, kEject);
}

TEST(JobLoop, StoresSetOnceAtRunStart) {
  ProgramTable t;
  int seenP = 0;
  t.drivers[0] = [&](liro::job::Run& run) {
    seenP = run.table10.p;
    run.table10.p = 7;
    liro::job::skipJobDriver(run);
  };
  liro::testing::JobTestRun tr("90 2101\n99\n");
  // Values left from before the run; the loop must replace them, so the driver sees p as 1 and not
  // as 42.
  tr.run.table10.p = 42;
  tr.run.lastProgramRun = 3;
  liro::job::jobLoop(tr.run, t);
  EXPECT_EQ(seenP, 1);
  // The driver's own change survives to the end of the run, which shows that the store is not set
  // again after a job.
  EXPECT_EQ(tr.run.table10.p, 7);
  EXPECT_EQ(tr.run.lastProgramRun, 1);
}

TEST(CardReader, LinesBecomeCards) {
  std::istringstream in(std::string("SHORT\n") + std::string(100, '7') + "\nDOS\r\n\nBR\xc3\x98NN\nLAST");
  liro::job::CardReader reader(in);
  std::vector<std::string> cards;
  while (auto c = reader.next()) cards.emplace_back(c->text());
  // Six lines give six cards: the empty line counts as one, and so does the last line without a
  // line end.
  ASSERT_EQ(cards.size(), 6u);
  const auto pad = [](std::string s) { return s + std::string(80 - s.size(), ' '); };
  EXPECT_EQ(cards[0], pad("SHORT"));
  EXPECT_EQ(cards[1], std::string(80, '7'));
  EXPECT_EQ(cards[2], pad("DOS"));
  EXPECT_EQ(cards[3], pad(""));             // an empty line is a blank card
  EXPECT_EQ(cards[4], pad("BR\x9dNN"));     // UTF-8 taken as code page 865, one column a letter
  EXPECT_EQ(cards[5], pad("LAST"));         // last line without a line end
  EXPECT_FALSE(reader.next().has_value());  // the end stays the end
  EXPECT_EQ(reader.cardsRead(), 6u);
}

TEST(CardReader, OneCardGivenBack) {
  std::istringstream in("A\nB\n");
  liro::job::CardReader reader(in);
  const auto a = reader.next();
  reader.giveBack(*a);
  EXPECT_EQ(reader.next()->at(1), 'A');
  EXPECT_EQ(reader.next()->at(1), 'B');
  // A card that never came from the deck can be given back too, and it is delivered even though
  // the deck has been read to its last card.
  reader.giveBack(Card::fromLine("Z"));
  EXPECT_EQ(reader.next()->at(1), 'Z');
  EXPECT_FALSE(reader.next().has_value());
}

TEST(Card, ColumnsOutsideTheCardAreBlank) {
  const Card c = Card::fromLine("X" + std::string(78, '-') + "Y");
  EXPECT_EQ(c.at(1), 'X');
  EXPECT_EQ(c.at(80), 'Y');
  // Columns run from 1 to 80. The two extreme values check that the column is tested before any
  // arithmetic on it could overflow.
  for (int col : {0, -1, 81, 1000, INT32_MIN, INT32_MAX}) EXPECT_EQ(c.at(col), ' ') << col;
}

}  // namespace
