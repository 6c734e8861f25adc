// The main points of the alignment decks (tests/decks/alignment_*.deck),
// checked against the geometry: every printed element is followed from its
// start point and start direction with the independent line, arc and
// clothoid formulas, and must reach its printed end point and end direction;
// each element must begin where the one before it ended, in the same
// direction; the stations must follow the lengths; circle centres and
// tangent intersection points must fit the printed ends.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace {

namespace fs = std::filesystem;
using liro::testing::Pose;

// Tolerances: the listing prints 3 decimals (metres and grads), and the
// given points are rounded to millimetres on the cards.
constexpr double kMetres = 0.003;
constexpr double kGrads = 0.003;

using Block = liro::testing::result::Element;
using Job = liro::testing::result::Job;

double gradsApart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 400.0);
  return std::min(d, 400.0 - d);
}

// The end of an element followed from its start with its own shape.
Pose follow(const Block& b) {
  const Pose p = b.start();
  if (b.rBegDash && b.rEndDash && b.param == 0.0) return liro::testing::alongLine(p, b.length);
  if (!b.rBegDash && !b.rEndDash && b.rBeg == b.rEnd && !b.hasCentre) ADD_FAILURE() << "circle without centre " << b.nr;
  if (b.hasCentre) return liro::testing::alongArc(p, b.rBeg, b.length);
  const double k0 = b.rBegDash ? 0.0 : 1.0 / b.rBeg, k1 = b.rEndDash ? 0.0 : 1.0 / b.rEnd;
  return liro::testing::alongClothoid(p, k0, k1, b.length);
}

void checkJob(const std::string& deck, const Job& job) {
  ASSERT_FALSE(job.elements.empty()) << deck;
  for (std::size_t i = 0; i < job.elements.size(); ++i) {
    const Block& b = job.elements[i];
    SCOPED_TRACE(deck + ", element " + std::to_string(b.nr));
    ASSERT_TRUE(b.computed);
    const Pose end = follow(b);
    EXPECT_NEAR(end.x, b.x1, kMetres);
    EXPECT_NEAR(end.y, b.y1, kMetres);
    EXPECT_LE(gradsApart(liro::testing::toGrads(end.dir), b.dir1), kGrads);
    if (b.hasCentre) {
      // centre to the right of a positive radius, at the radius from both ends
      const Pose p = b.start();
      EXPECT_NEAR(b.cy, p.y + b.rBeg * std::cos(p.dir), kMetres);
      EXPECT_NEAR(b.cx, p.x - b.rBeg * std::sin(p.dir), kMetres);
      EXPECT_NEAR(std::hypot(b.x1 - b.cx, b.y1 - b.cy), std::fabs(b.rBeg), kMetres);
    }
    if (!b.rBegDash && !b.rEndDash && b.rBeg != b.rEnd) {
      EXPECT_NEAR(b.length, std::fabs(b.param * b.param / b.rEnd - b.param * b.param / b.rBeg), kMetres);
    } else if (!b.hasCentre && (!b.rBegDash || !b.rEndDash)) {
      const double r = b.rBegDash ? b.rEnd : b.rBeg;
      EXPECT_NEAR(b.length, std::fabs(b.param * b.param / r), kMetres);
    }
    if (b.hasV) {
      // the tangent intersection point lies on both end tangents
      const double a = liro::testing::toRadians(b.dir0), e = liro::testing::toRadians(b.dir1);
      const double crossStart = (b.vy - b.y0) * std::cos(a) - (b.vx - b.x0) * std::sin(a);
      const double crossEnd = (b.vy - b.y1) * std::cos(e) - (b.vx - b.x1) * std::sin(e);
      EXPECT_NEAR(crossStart, 0.0, kMetres);
      EXPECT_NEAR(crossEnd, 0.0, kMetres);
    }
    if (i + 1 < job.elements.size()) {
      const Block& n = job.elements[i + 1];
      EXPECT_NEAR(n.x0, b.x1, 0.0005);
      EXPECT_NEAR(n.y0, b.y1, 0.0005);
      EXPECT_LE(gradsApart(n.dir0, b.dir1), kGrads);
      if (b.stationShown && n.stationShown && n.station != 0.0 && b.station != 0.0) {
        EXPECT_NEAR(n.station, b.station + job.retning * b.length, 0.0015);
      }
    }
  }
  const Block& last = job.elements.back();
  if (job.finalStation) {
    EXPECT_NEAR(job.lastStation, last.station + job.retning * last.length, 0.0015);
  }
}

TEST(MainPoints, AlignmentDecksFollowTheirGeometry) {
  const fs::path root = fs::path(LIRO_SOURCE_DIR);
  struct Deck {
    const char* name;  // below tests/decks, or a path below the source tree
    std::size_t jobs, elements;  // jobs with a result listing, elements computed in all
    bool messages;               // a control and error listing
  };
  const Deck decks[] = {
      {"alignment_line", 1, 1, false},
      {"alignment_circle", 2, 2, false},
      {"alignment_clothoid", 3, 3, false},
      {"alignment_chain", 1, 9, false},
      {"alignment_stationing", 3, 9, false},
      {"alignment_side_offsets", 1, 3, true},
      {"alignment_many", 1, 14, false},
      {"alignment_excluded", 1, 5, true},
      {"alignment_break", 2, 6, true},
      {"examples/alignment.deck", 2, 10, false},
  };
  for (const Deck& d : decks) {
    const std::string name = d.name;
    const fs::path path = name.find('/') != std::string::npos ? root / name : root / "tests" / "decks" / (name + ".deck");
    const auto result = liro::testing::runDeck(liro::testing::readFile(path.string()));
    const std::string listing = result.listingUtf8();
    const auto jobs = liro::testing::result::readJobs(listing);
    ASSERT_EQ(jobs.size(), d.jobs) << d.name;
    std::size_t elements = 0;
    for (const Job& job : jobs) {
      checkJob(d.name, job);
      elements += job.elements.size();
    }
    EXPECT_EQ(elements, d.elements) << d.name;
    EXPECT_EQ(listing.find("KONTROLL- OG FEILUTSKRIFTER") != std::string::npos, d.messages) << d.name;
  }
}

}  // namespace
