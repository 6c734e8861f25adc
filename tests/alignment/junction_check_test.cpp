// The junction check after the walk: computed elements that do not meet in
// position or direction are reported with reportTableError 15 and 17, naming the
// element that does not start where the one before it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alignment/stationing.hpp"
#include "support/run_deck.hpp"
#include "support/result_reader.hpp"

namespace {

using liro::alignment::checkJunctions;
using liro::alignment::Storage;
namespace col = liro::alignment::col;
using liro::testing::TestRun;

// A chain of placed lines along X (direction 0), each 100 m, as a method
// leaves them (directions in columns 17 and 18, tangent point set).
void placeLines(Storage& s, int n) {
  s.n = n;
  for (int e = 1; e <= n; ++e) {
    s.R(e, col::kElNr) = e;
    s.R(e, col::kXStart) = 100.0 * (e - 1);
    s.R(e, col::kXEnd) = 100.0 * e;
    s.R(e, col::kCompLength) = 100.0;
    s.R(e, col::kTangentX) = 1.0;
    s.M(e) = 1;
  }
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(JunctionCheck, NamesTheElementThatDoesNotStartWhereTheOneBeforeEnds) {
  struct Case {
    const char* name;
    double dx, dy, dir;  // row 3's start moved, its start direction
    int n15, n17;
  };
  const Case cases[] = {
      {"meets", 0.0, 0.0, 0.0, 0, 0},
      {"within 1 mm and 1e-5 rad", 0.0006, 0.0007, 0.9e-5, 0, 0},
      {"2 mm off along", 0.002, 0.0, 0.0, 1, 0},
      {"2 mm off across", 0.0, -0.002, 0.0, 1, 0},
      {"direction off by 2e-5", 0.0, 0.0, 2e-5, 0, 1},
      {"direction a whole turn off meets", 0.0, 0.0, 2.0 * M_PI, 0, 0},
      {"both", 0.05, 0.0, -0.01, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    Storage& s = t.run.alignment;
    placeLines(s, 4);
    s.R(3, col::kXStart) += c.dx;
    s.R(3, col::kYStart) += c.dy;
    s.R(3, col::kDirStart) = c.dir;
    s.cur = 77;
    checkJunctions(t.run);
    const std::string lst = t.listingUtf8();
    EXPECT_EQ(count(lst, " ELEMENT    3. ULIKE KOORDINATER VED ELEMENTFØLGER"), c.n15) << lst;
    EXPECT_EQ(count(lst, " ELEMENT    3. VINKELDIFFERENS VED ELEMENTFØLGER"), c.n17) << lst;
    EXPECT_EQ(count(lst, "ELEMENTFØLGER"), c.n15 + c.n17) << lst;
    EXPECT_EQ(s.cur, 77);
  }
}

TEST(JunctionCheck, PassesOverExcludedAndNotComputedElementsAndSideOffsets) {
  {
    // An excluded element: the next is held against the one before it.
    TestRun t;
    Storage& s = t.run.alignment;
    placeLines(s, 4);
    s.M(2) = 100;
    s.R(2, col::kXEnd) = 555.0;
    s.R(3, col::kXStart) = 100.0;  // meets element 1
    s.R(4, col::kXStart) = 200.0;
    s.R(3, col::kXEnd) = 200.0;
    checkJunctions(t.run);
    EXPECT_EQ(t.listingUtf8(), "");
  }
  {
    // After an element not computed the next starts afresh.
    TestRun t;
    Storage& s = t.run.alignment;
    placeLines(s, 4);
    s.R(2, col::kElNr) = -2.0;
    s.R(2, col::kXEnd) = 0.0;
    s.R(3, col::kXStart) = 777.0;
    s.R(3, col::kXEnd) = 300.0;
    checkJunctions(t.run);
    EXPECT_EQ(t.listingUtf8(), "");
  }
  {
    // Side offsets: the neighbours start and end on the offset line.
    TestRun t;
    Storage& s = t.run.alignment;
    placeLines(s, 3);
    s.R(2, col::kSBeg) = 3.0;
    s.R(2, col::kSEnd) = 3.0;
    s.R(3, col::kYStart) = 3.0;
    checkJunctions(t.run);
    EXPECT_EQ(t.listingUtf8(), "");
  }
}

TEST(JunctionCheck, ElementsFixedByTheirOwnPointsMeetWithinTheInputTolerance) {
  // Two elements of a run fixed by their points (method code above 10),
  // their directions still in columns 19 and 20: 0.01 grad between them is
  // the rounding of their given points.
  for (double diff : {1.5e-4, 1.6e-4}) {
    TestRun t;
    Storage& s = t.run.alignment;
    placeLines(s, 2);
    for (int e = 1; e <= 2; ++e) {
      s.M(e) = 11;
      s.R(e, col::kTangentX) = 0.0;
    }
    s.R(1, col::kOffDirEnd) = 0.0;
    s.R(2, col::kOffDirStart) = diff;
    s.R(2, col::kDirStart) = 99.0;  // not yet the element's direction
    checkJunctions(t.run);
    EXPECT_EQ(count(t.listingUtf8(), "VINKELDIFFERENS"), diff > 1.5707957169432254e-4 ? 1 : 0) << diff;
  }
}

TEST(JunctionCheck, DeckOfTwoFixedLinesThatDoNotMeetSaysSoAfterTheResult) {
  // Lines 1 and 2 are fixed by their own points, 0.5 m apart and at an angle:
  // the input check reports it, and the check of the result does again, for
  // element 2, so that the printed result is not taken for a success.
  const auto run = liro::testing::runDeck(liro::testing::readDeck("junction_check_fires"));
  const std::string lst = run.listingUtf8();
  EXPECT_EQ(count(lst, " ELEMENT    2. ULIKE KOORDINATER VED ELEMENTFØLGER"), 2) << lst;
  EXPECT_EQ(count(lst, " ELEMENT    2. VINKELDIFFERENS VED ELEMENTFØLGER    29.64"), 2) << lst;
}

}  // namespace
