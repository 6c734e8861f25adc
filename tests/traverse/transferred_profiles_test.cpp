// The transferred-profiles mode (control value V3 = 1) against a store filled
// here: coordinates moved from the writing job's origin to this job's, the
// count taken without changing the store, typed chord profiles matched
// within 5 mm, profiles of unknown elements reported.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "support/run_deck.hpp"
#include "traverse/road.hpp"

namespace {

using namespace liro;
using namespace liro::testing;

// Runs `deck` with the transferred-profiles store set up by `fill`.
template <class Fill>
DeckResult runWithProfiles(const std::string& deck, Fill fill) {
  std::istringstream in(deck);
  std::ostringstream lst, t10, con;
  job::CardReader reader(in);
  listing::Listing out(lst);
  job::Run run(reader, out, t10, con);
  run.fixedDate = common::Date{22, 12, 2026};
  fill(run.profiles);
  const int before = run.profiles.next;
  Programs programs;
  std::istringstream noAnswers;
  job::Console console{noAnswers, con, con};
  DeckResult r;
  r.stopCode = job::runJobs(run, programTable(programs), console);
  r.listing = lst.str();
  r.console = con.str();
  EXPECT_EQ(run.profiles.next, before) << "the store keeps its count";
  return r;
}

// Five points of a straight line from (1000, 2000) at 50 grads, stations 0 to
// 40, held reduced by the writing job's origin (900, 1900); the last one on
// an element no row has.
void fillLine(common::TransferredProfiles& p) {
  p.originX = 900.0;
  p.originY = 1900.0;
  for (int j = 0; j < 5; ++j) {
    const double d = 10.0 * j;
    auto& row = p.rows[static_cast<std::size_t>(j)];
    row.station = d;
    row.x = 1000.0 + d * std::cos(M_PI / 4) - 900.0;
    row.y = 2000.0 + d * std::sin(M_PI / 4) - 1900.0;
    row.element = j < 4 ? 1 : 77;
  }
  p.next = 6;
}

const std::string kHead =
    "90 LIRO-2102 A OVERFORT 1 KONTOR\n91 OVERFORTE PROFILER\n92 FRA HOVEDLINJA\n93 TEST\n"
    "3 1 1010 1990\n3 2 1080 2030\n7 0 0 1 0 0\n"
    "10 1 0 0 0 0\n10 1000 2000 1070.711 2070.711 100\n";

TEST(TransferredProfiles, PointsInThisJobsCoordinatesAndTheCountKept) {
  const DeckResult r = runWithProfiles(kHead + "99\n" + kHead + "99\n", fillLine);
  const std::string lst = r.listingUtf8();
  int printed = 0;
  for (const auto& p : printedPoints(lst)) {
    if (p.kind == "T") continue;
    ++printed;
    EXPECT_NEAR(p.x, 1000.0 + p.station * std::cos(M_PI / 4), 0.006) << p.station;
    EXPECT_NEAR(p.y, 2000.0 + p.station * std::sin(M_PI / 4), 0.006) << p.station;
    ASSERT_TRUE(p.setOut);
    const Polar e = setOutFrom(1010, 1990, 1080, 2030, p.x, p.y);
    EXPECT_NEAR(p.l1, e.l1, 0.011);
    EXPECT_NEAR(p.s, e.s, 0.011);
  }
  EXPECT_EQ(printed, 2 * 4) << "both jobs see every profile but the tangent point's\n" << lst;
  EXPECT_NE(lst.find(" ELEMENT NR.   77. SAVNES"), std::string::npos) << lst;
}

TEST(TransferredProfiles, TypedChordProfilesMatchWithinFiveMillimetres) {
  const DeckResult r = runWithProfiles(kHead + "5 10.004 20.006 30\n99\n", fillLine);
  const std::string lst = r.listingUtf8();
  EXPECT_NE(lst.find(" KORDEPROFIL   20.01 FINNES IKKE BLANT OVERFØRTE PROFIL"), std::string::npos) << lst;
  EXPECT_EQ(lst.find(" KORDEPROFIL   10.00 FINNES IKKE"), std::string::npos) << lst;
  EXPECT_NE(lst.find("UTSETTING AV KORDEPUNKT FRA POLYGONDRAG"), std::string::npos) << lst;
  EXPECT_NE(lst.find("UTSETTING AV LINJE FRA KORDEPUNKT"), std::string::npos) << lst;
}

TEST(TransferredProfiles, NoneOrWithSinglePointsIsRefused) {
  const DeckResult none = runWithProfiles(kHead + "99\n", [](common::TransferredProfiles& p) {
    fillLine(p);
    p.next = 1;
  });
  EXPECT_NE(none.listingUtf8().find(" UMULIG TABELLKOMBINASJON"), std::string::npos);
  const DeckResult singles = runWithProfiles(kHead + "2 5 1020 2010\n99\n", [](common::TransferredProfiles& p) {
    fillLine(p);
  });
  EXPECT_NE(singles.listingUtf8().find(" UMULIG TABELLKOMBINASJON"), std::string::npos);
  EXPECT_EQ(singles.listingUtf8().find("UTSETTING AV"), std::string::npos);
}

}  // namespace
