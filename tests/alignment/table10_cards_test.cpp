// Table-10 records from the element table, the card layout and the store's wrap.
#include <gtest/gtest.h>

#include <string>

#include "alignment/table10_cards.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::kInfiniteRadius;
using liro::alignment::storeTable10;
using liro::testing::TestRun;

// The search resumes one character after each hit, so overlapping matches count too.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Fills row i as a computed element.
void element(liro::alignment::Storage& s, int i, double rBeg, double rEnd, double param, int method) {
  // The element table holds Y before X, while the record and its card hold X before Y. The 2000
  // and 1000 bases make a swap show: row 1 must give 1001, 2001, 1101, 2101.
  s.R(i, 1) = i;
  s.R(i, 2) = rBeg;
  s.R(i, 3) = rEnd;
  s.R(i, 4) = param;
  s.R(i, 5) = 2000.0 + i;   // Y start
  s.R(i, 6) = 1000.0 + i;   // X start
  s.R(i, 9) = 2100.0 + i;   // Y end
  s.R(i, 10) = 1100.0 + i;  // X end
  // Columns 8 and 12 don't enter the stored record; they come out only as the last field of the
  // first and second card.
  s.R(i, 8) = 0.5;
  s.R(i, 12) = -0.5;
  s.R(i, 19) = 10.0 * i;
  s.R(i, 20) = 10.0 * i + 5.0;
  s.M(i) = method;
}

TEST(StoreTable10, RecordsOfTheStoredElementsAndTheirCards) {
  TestRun t;
  auto& s = t.run.alignment;
  s.n = 4;
  element(s, 1, 0.0, 0.0, 55.0, 11);                // line: no parameter
  element(s, 2, kInfiniteRadius, 500.0, 250.0, 12);  // clothoid keeps its parameter
  // An excluded element leaves no gap: element 4 goes into record 9, right after element 2 in
  // record 8, and p ends at 7 + 3 = 10.
  element(s, 3, 300.0, 300.0, 12.0, 100);            // excluded: not stored
  element(s, 4, 300.0, 300.0, 12.0, 60);             // circle: no parameter
  element(s, 5, 1.0, 1.0, 1.0, 11);                  // beyond N
  // With the file named, the cards are written whatever t10Switch holds.
  t.run.table10FileNamed = 1;
  t.run.table10.p = 7;
  storeTable10(t.run);
  const auto& st = t.run.table10;
  EXPECT_EQ(st.p, 10);
  const double want[3][10] = {
      {1, 10, 0, 0, 0, 1001, 2001, 1101, 2101, 15},
      {2, 20, kInfiniteRadius, 500, 250, 1002, 2002, 1102, 2102, 25},
      {4, 40, 300, 300, 0, 1004, 2004, 1104, 2104, 45},
  };
  for (int r = 0; r < 3; ++r) {
    for (int v = 1; v <= 10; ++v) EXPECT_EQ(st.V(7 + r, v), want[r][v - 1]) << "record " << 7 + r << " value " << v;
  }
  // The next free record is still empty, so row 5 was not stored.
  EXPECT_EQ(st.V(10, 1), 0.0);
  // The store keeps the infinite radius as it is, but its card field prints as 0.000.
  EXPECT_EQ(t.t10.str(),
            "10      1.000     10.000      0.000      0.000      0.000      0.500\n"
            "10   1001.000   2001.000   1101.000   2101.000     15.000     -0.500\n"
            "10      2.000     20.000      0.000    500.000    250.000      0.500\n"
            "10   1002.000   2002.000   1102.000   2102.000     25.000     -0.500\n"
            "10      4.000     40.000    300.000    300.000      0.000      0.500\n"
            "10   1004.000   2004.000   1104.000   2104.000     45.000     -0.500\n");
  EXPECT_EQ(t.lst.str(), "");
}

// Only an unnamed file together with a nonzero switch holds the cards back. The store is filled in
// all four cases, so p goes from 1 to 2 each time.
TEST(StoreTable10, CardsOnlyWhenTheFileWasNamedOrCard7AskedForThem) {
  const struct {
    int named;
    double t10Switch;
    bool written;
  } cases[] = {{1, 1.0, true}, {0, 1.0, false}, {0, 0.0, true}, {1, 0.0, true}};
  for (const auto& c : cases) {
    TestRun t;
    auto& s = t.run.alignment;
    s.n = 1;
    element(s, 1, 0.0, 0.0, 0.0, 11);
    s.t10Switch = c.t10Switch;
    t.run.table10FileNamed = c.named;
    storeTable10(t.run);
    EXPECT_EQ(t.run.table10.p, 2);
    EXPECT_EQ(count(t.t10.str(), "\n"), c.written ? 2u : 0u) << c.named << " " << c.t10Switch;
  }
}

// p is the next record to fill, and values above 100 mark a wrapped store, where record p - 100
// comes next. Filling record 100 gives the message and sets p to 101, even when no element
// follows. From 195, six elements fill records 95 to 100, p returns to 101, and four more end in
// record 4 with p at 105.
TEST(StoreTable10, StoreWrapsWithOneMessagePerWrap) {
  const struct {
    int p;
    int n;
    int pAfter;
    int messages;
    int lastRecord;  // the record of the last element
  } cases[] = {
      {61, 60, 121, 1, 20},  // a second job of 60 elements: wraps after 40
      {121, 3, 124, 0, 23},  // continues a wrapped store
      {1, 93, 94, 0, 93},
      {100, 1, 101, 1, 100},
      {195, 10, 105, 1, 4},  // a wrapped store that wraps again
  };
  for (const auto& c : cases) {
    TestRun t;
    auto& s = t.run.alignment;
    s.n = c.n;
    for (int i = 1; i <= c.n; ++i) element(s, i, 0.0, 0.0, 0.0, 11);
    t.run.table10.p = c.p;
    storeTable10(t.run);
    EXPECT_EQ(t.run.table10.p, c.pAfter) << c.p;
    // Value 1 is the element number, so the last element's record must hold n.
    EXPECT_EQ(t.run.table10.V(c.lastRecord, 1), c.n) << c.p;
    EXPECT_EQ(count(t.listingUtf8(), " LAGRINGSOMRÅDE FULLT , LAGRING FRA BEGYNNELSEN\n"),
              static_cast<std::size_t>(c.messages))
        << c.p;
  }
}

TEST(StoreTable10, TraceLine) {
  TestRun t;
  // A negative printSwitch brings the trace line, even with no element to store.
  t.run.alignment.printSwitch = -1.0;
  storeTable10(t.run);
  EXPECT_EQ(t.lst.str(), "\n ***STANZ\n");
  EXPECT_EQ(t.run.table10.p, 1);
}

}  // namespace
