// The deck transformations and the listing reader of the invariance checks.
#include "support/invariance.hpp"

#include <gtest/gtest.h>

namespace liro::testing::invariance {
namespace {

// Each card of the deck takes a different branch of rotatedDeck; expected points come from
// PlaneMove itself, so this checks which fields are moved, not the turning formula.
TEST(Invariance, TurnedDeckMovesEveryCoordinatePairAndNothingElse) {
  const std::string deck =
      "90 2101 P1\n"
      "91 TITLE 0 0 0\n"
      "1 0 1 1000 0 0\n"
      "2 1 0 0 0 0 0 0 0 0 0\n"
      "2 100 200 50 150 0 0 1.5 0 3 3\n"            // both points present
      "2 0 300 0 -300 0 0 0 0 1 0\n"                // absent start, end with Y = -X
      "2 0 400 7 450 0 0 0 0 4 0\n"                 // code 4: Y start is an element number
      "2 0 0 12 0 0 0 0 0 5 0\n"                    // code 5: taken from table 10
      "10 1 0 0 0 0\n"
      "10 100 50 200 150 141.421\n"
      "99\n";
  const PlaneMove move;
  const auto in = splitLines(deck), out = splitLines(rotatedDeck(deck, move));
  ASSERT_EQ(in.size(), out.size());
  for (int i : {0, 1, 2, 3, 10}) EXPECT_EQ(in[i], out[i]);
  // Element card untouched, both points of a constraint card moved alike.
  auto f = fieldsOf(out[4]);
  // Type-2 cards hold both X fields before both Y fields, so 100 200 50 150 means the points (X
  // 100, Y 50) and (X 200, Y 150).
  double y1 = 50, x1 = 100, y2 = 150, x2 = 200;
  move.apply(y1, x1);
  move.apply(y2, x2);
  // The card carries four decimals, so rounding alone can shift a coordinate by up to 0.00005.
  EXPECT_NEAR(numberOf(f[1]), x1, 1e-4);
  EXPECT_NEAR(numberOf(f[3]), y1, 1e-4);
  EXPECT_NEAR(numberOf(f[2]), x2, 1e-4);
  EXPECT_NEAR(numberOf(f[4]), y2, 1e-4);
  EXPECT_EQ(f[7], "1.5");
  EXPECT_EQ(f[9], "3");
  f = fieldsOf(out[5]);
  EXPECT_EQ(f[1], "0");
  EXPECT_EQ(f[3], "0");
  EXPECT_NE(f[2], "300") << "a point with Y = -X is a point";
  f = fieldsOf(out[6]);
  EXPECT_EQ(f[3], "7");
  EXPECT_NE(f[2], "400");
  EXPECT_EQ(out[7], in[7]) << "table-10 element number in the Y field";
  // The first type-10 card only opens the pair; the second is moved, with X and Y side by side in
  // fields 1 and 2. Its start repeats the point 100, 50, so x1 and y1 serve again.
  EXPECT_EQ(out[8], in[8]);
  f = fieldsOf(out[9]);
  EXPECT_NEAR(numberOf(f[1]), x1, 1e-4);
  EXPECT_NEAR(numberOf(f[2]), y1, 1e-4);
  EXPECT_EQ(f[5], "141.421");
}

TEST(Invariance, PrintSwitchAndTwice) {
  const std::string deck = "90 2101\n1 0 1 1000\n99\n90 SLUT\n";
  // Card 1 has only fields 0 to 3 here, so field 4 is padded with "0" before field 5 takes the
  // switch.
  EXPECT_EQ(withPrintSwitch(deck, -1.0), "90 2101\n1 0 1 1000 0 -1\n99\n90 SLUT\n");
  EXPECT_EQ(twice(deck), "90 2101\n1 0 1 1000\n99\n90 2101\n1 0 1 1000\n99\n90 SLUT\n");
}

TEST(Invariance, ListingReadBackPerJob) {
  const std::string page = " \f   \n";
  const std::string result =
      page + " SOLVIKA-TRASEBYR   H O V E D P U N K T E R                       1\n"
             " EL. BEG.-PR.NR.\n NR.      LENGDE\n\n"
             "    1   1000.000" + std::string(8, ' ') + "-" + std::string(9, ' ') + "-    B   5000.000   3000.000  50.000\n"
             " " + std::string(8, ' ') + "100.000" + std::string(8, ' ') + "-" + std::string(14, ' ') +
      "S   5100.000   3000.000  50.000\n"
             "         1100.000\n";
  // Page order is input, control, result, control, result. The control page after a result opens
  // job 2; the result page after it stays in that job.
  const std::string listing = page + " HOVEDPUNKTER INNGANGSDATA\n 12 34\n" + page +
                              " KONTROLL- OG FEILUTSKRIFTER LIRO-2101\n\n **HPHP, KA=\n ELEMENT    2. OVERLAPPING\n" +
                              result + page + " KONTROLL- OG FEILUTSKRIFTER LIRO-2101\n" + result;
  const auto jobs = readJobs(listing);
  ASSERT_EQ(jobs.size(), 2u);
  // The B line, the S line and the end station, which has no marker but is kept because it holds
  // no letter.
  EXPECT_EQ(jobs[0].results.size(), 3u);
  // The page heading counts as a message; the ** trace line does not.
  ASSERT_EQ(jobs[0].messages.size(), 2u);
  EXPECT_EQ(jobs[0].messages[1], " ELEMENT    2. OVERLAPPING");
  EXPECT_EQ(jobs[1].messages.size(), 1u);
  EXPECT_EQ(withoutPlacement(jobs[0].results)[0], "    1   1000.000        -         -    B");
  EXPECT_EQ(withoutPlacement(jobs[0].results)[1].size(), 40u);
}

}  // namespace
}  // namespace liro::testing::invariance
