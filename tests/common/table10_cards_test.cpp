// Table-10 card pairs: the field layout, the writer and the reader of a pair.
#include "common/table10_cards.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "job/scanner.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::common::readTable10Pair;
using liro::common::SecondCard;
using liro::common::Table10Record;
using liro::common::table10Cards;
using liro::common::table10Field;
using liro::testing::JobTestRun;

constexpr double kInfiniteRadius = 15999999934464.0;

TEST(Table10Field, F11Point3WithTheOverflowAndInfiniteRadiusMends) {
  const struct {
    double value;
    bool radius;
    const char* want;
  } cases[] = {
      {12.3456, false, "     12.346"},
      {-0.0004, false, "      0.000"},
      {999999.999, false, " 999999.999"},     // six digits: still F11.3
      {-99999.999, false, " -99999.999"},
      {6543210.123, false, " 6543210.123"},   // would fill all 11 columns
      {-1234567.891, false, " -1234567.891"}, // would overflow them
      {-999999.9996, false, " -1000000.000"}, // rounding carries into a seventh digit
      {15999999934464.0, true, "      0.000"},  // the infinite radius
      {-15999999934464.0, true, "      0.000"},
      {15900000387072.0, true, "      0.000"},
      {15900000387071.0, true, " 15900000387071.000"},
      {-500.0, true, "   -500.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(table10Field(c.value, c.radius), c.want) << c.value;
}

TEST(Table10Cards, TwoCardsOfSixFields) {
  const Table10Record r{3, 100.5, kInfiniteRadius, -500, 250, 6543210.123, 98765.4321, 6543300, 98800, 220.5};
  const auto cards = table10Cards(r, -1.5, 2.25);
  EXPECT_EQ(cards[0], "10      3.000    100.500      0.000   -500.000    250.000     -1.500");
  EXPECT_EQ(cards[1], "10 6543210.123  98765.432 6543300.000  98800.000    220.500      2.250");
}

// The first card of the deck, its type cut, read as a pair with what follows.
liro::common::Table10Pair readFirstPair(JobTestRun& t) {
  const auto first = t.run.deck.next();
  EXPECT_TRUE(first.has_value());
  int column = 1;
  EXPECT_EQ(liro::job::LESI(t.run.listing, *first, column, 0), 10);
  return readTable10Pair(t.run, *first, column);
}

TEST(Table10Pair, WrittenCardsReadBackAsTheRecord) {
  const Table10Record r{7, 1234.5, -350, 0, 120, 6543210.123, 98765.432, -12.5, 0.25, 1456.75};
  std::ostringstream file;
  liro::common::writeTable10Cards(file, r, 1.5, -2.0);
  JobTestRun t(file.str());
  const auto pair = readFirstPair(t);
  ASSERT_EQ(pair.second, SecondCard::Read);
  // The scanner builds a value digit by digit: equal to the card's decimals
  // within a unit in the last place or so.
  const auto got = pair.record.values(), want = r.values();
  for (std::size_t k = 0; k < 10; ++k) EXPECT_NEAR(got[k], want[k], 1e-9 * (1.0 + std::fabs(want[k]))) << k;
  EXPECT_EQ(t.lst.str(), "");
  EXPECT_FALSE(t.run.deck.next().has_value());
}

TEST(Table10Pair, SecondCardMissingOrOfAnotherType) {
  {
    JobTestRun t("10 1 2 3 4 5\n");
    EXPECT_EQ(readFirstPair(t).second, SecondCard::Missing);
  }
  {
    JobTestRun t("10 1 2 3 4 5\n 2 7 8\n99\n");
    const auto pair = readFirstPair(t);
    ASSERT_EQ(pair.second, SecondCard::OtherType);
    EXPECT_EQ(pair.otherType, 2);
    int column = pair.otherColumn;  // the rest of the card is the caller's to read
    EXPECT_EQ(liro::job::LESI(t.run.listing, pair.other, column, 0), 7);
    EXPECT_EQ(t.run.deck.next()->text().substr(0, 2), "99");
  }
}

TEST(Table10Pair, BadCharactersAreReportedAndSkipped) {
  JobTestRun t("10 1 2X 3 4 5\n10 6 7 8 9 10\n");
  const auto pair = readFirstPair(t);
  ASSERT_EQ(pair.second, SecondCard::Read);
  EXPECT_EQ(pair.record.startStation, 2.0);
  EXPECT_EQ(pair.record.endStation, 10.0);
  EXPECT_NE(t.lst.str(), "");
}

TEST(Table10Store, AppendWrapsOnceAtTheHundredthRecord) {
  liro::common::Table10Store store;
  store.p = 99;
  const Table10Record r{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_FALSE(store.append(r));
  EXPECT_EQ(store.p, 100);
  EXPECT_TRUE(store.append(r));
  EXPECT_EQ(store.p, 101);
  EXPECT_EQ(store.recordsInUse(), 100);
  EXPECT_FALSE(store.append(Table10Record{42}));
  EXPECT_EQ(store.p, 102);
  EXPECT_EQ(store.record(1).elementNumber, 42.0);
  EXPECT_EQ(store.record(100).values(), r.values());
}

}  // namespace
