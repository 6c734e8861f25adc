// Seeded forward designs of four kinds of alignment that once came out wrong
// or were refused although a design exists:
//   A  a circle known by its centre between a clothoid of unknown parameter
//      and something that fixed the circle first (a second parameter search,
//      a gap connection on its other side, a one-sided method after it);
//   B  a circle of approximate radius through a point right after a run of
//      elements fixed by their own two points;
//   C  an element fixed by its own two points at the head of such a run,
//      then a gap connection, or elements of given length up to a point.
// Each design is laid out with the independent geometry, written as a deck
// with its given points rounded to millimetres, in both directions of travel
// and both senses of turn, with RETNING +1 or -1; the printed result must be
// the design (see support/forward_design.hpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "alignment/solvers/method_decks.hpp"
#include "support/forward_design.hpp"
#include "support/invariance.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace liro::testing {
namespace {

using design::Dice;
using design::Element;
using design::Given;
using design::Road;

// Kind A, two parameter searches: fixed tangent - clothoid (A unknown) -
// circle by its centre - clothoid (A unknown) - fixed tangent.
std::vector<Element> centreBetweenSearches(Dice& dice) {
  Road road(dice.start());
  road.line(dice.uniform(40.0, 400.0));
  const double r = dice.radius();
  design::transition(road, r, dice.parameter(r), dice.parameter(r), dice.uniform(0.03, 1.6));
  road.line(dice.uniform(40.0, 400.0));
  auto& e = road.elements;
  e[0].given = Given::TwoPoints;
  e[0].extAfter = dice.uniform(5.0, 600.0);
  e[1].parameterUnknown = true;
  e[2].given = Given::Centre;
  e[3].parameterUnknown = true;
  e[4].given = Given::TwoPoints;
  e[4].extBefore = dice.uniform(5.0, 600.0);
  return e;
}

// Kind A, three parameter searches: fixed tangent - clothoid - circle by its
// centre - clothoid between the two radii - circle by its centre - clothoid
// - fixed tangent, every parameter unknown.
std::vector<Element> twoCentresBetweenSearches(Dice& dice) {
  Road road(dice.start());
  road.line(dice.uniform(40.0, 400.0));
  // The second circle the tighter, by a factor 1.5 to 3.
  const double r2 = dice.sign() * std::round(dice.uniform(150.0, 1500.0));
  const double r1 = std::copysign(std::round(std::min(3000.0, std::fabs(r2) * dice.uniform(1.5, 3.0))), r2);
  const double between = std::round(std::sqrt(dice.uniform(30.0, 120.0) / std::fabs(1.0 / r2 - 1.0 / r1)));
  road.clothoid(0.0, r1, dice.parameter(r1));
  road.arc(r1, std::fabs(r1) * dice.uniform(0.05, 0.5));
  road.clothoid(r1, r2, between);
  road.arc(r2, std::fabs(r2) * dice.uniform(0.05, 0.8));
  road.clothoid(r2, 0.0, dice.parameter(r2));
  road.line(dice.uniform(40.0, 400.0));
  auto& e = road.elements;
  e[0].given = Given::TwoPoints;
  e[0].extAfter = dice.uniform(5.0, 600.0);
  for (int i : {1, 3, 5}) e[i].parameterUnknown = true;
  e[2].given = Given::Centre;
  e[4].given = Given::Centre;
  e[6].given = Given::TwoPoints;
  e[6].extBefore = dice.uniform(5.0, 600.0);
  return e;
}

// Kind A, the circle fixed first by a gap connection on its other side: a
// reverse curve whose second circle is known by its centre, its clothoid to
// the fixed tangent of unknown parameter.
std::vector<Element> centreAfterGap(Dice& dice) {
  Road road(dice.start());
  road.line(dice.uniform(40.0, 400.0));
  const double r1 = dice.radius();
  const double r2 = -std::copysign(std::fabs(dice.radius()), r1);
  design::transition(road, r1, dice.parameter(r1), dice.parameter(r1), dice.uniform(0.15, 0.8));
  road.clothoid(0.0, r2, dice.parameter(r2));
  road.arc(r2, std::fabs(r2) * dice.uniform(0.1, 0.6));
  road.clothoid(r2, 0.0, dice.parameter(r2));
  road.line(dice.uniform(40.0, 400.0));
  auto& e = road.elements;
  e[0].given = Given::TwoPoints;
  e[0].extAfter = dice.uniform(5.0, 600.0);
  e[2].given = Given::SidePoint;
  e[2].fraction = dice.uniform(0.3, 0.7);
  e[5].given = Given::Centre;
  e[6].parameterUnknown = true;
  e[7].given = Given::TwoPoints;
  e[7].extBefore = dice.uniform(5.0, 600.0);
  return e;
}

// Kind A, a one-sided method after the circle: fixed tangent - clothoid (A
// unknown) - circle by its centre - clothoid - line through a given point,
// which ends the alignment there.
std::vector<Element> centreThenOneSided(Dice& dice) {
  Road road(dice.start());
  road.line(dice.uniform(40.0, 400.0));
  const double r = dice.radius();
  design::transition(road, r, dice.parameter(r), dice.parameter(r), dice.uniform(0.03, 1.6));
  road.line(dice.uniform(100.0, 400.0));
  auto& e = road.elements;
  e[0].given = Given::TwoPoints;
  e[0].extAfter = dice.uniform(5.0, 600.0);
  e[1].parameterUnknown = true;
  e[2].given = Given::Centre;
  e[4].given = Given::PassPoint;
  e[4].fraction = 1.0;
  return e;
}

// Kind B: a transition fixed by two points on every element, then a curve
// of approximate radius through a point, then a fixed tangent.
std::vector<Element> approximateAfterRun(Dice& dice) {
  Road road(dice.start());
  road.line(dice.uniform(40.0, 400.0));
  const double r1 = dice.radius();
  design::transition(road, r1, dice.parameter(r1), dice.parameter(r1), dice.uniform(0.03, 1.6));
  road.line(dice.uniform(40.0, 400.0));
  const double r2 = dice.radius();
  design::transition(road, r2, dice.parameter(r2), dice.parameter(r2), dice.uniform(0.2, 0.9));
  road.line(dice.uniform(40.0, 400.0));
  auto& e = road.elements;
  for (int i = 0; i <= 4; ++i) e[i].given = Given::TwoPoints;
  e[4].extAfter = dice.uniform(5.0, 600.0);
  e[6].given = Given::PassPoint;
  e[6].fraction = dice.uniform(0.3, 0.7);
  e[6].approxRadius = std::round(e[6].rBeg * (1.0 + dice.sign() * dice.uniform(0.02, 0.07)));
  e[8].given = Given::TwoPoints;
  e[8].extBefore = dice.uniform(5.0, 600.0);
  return e;
}

// Kind B, the arc length given: the circle of approximate radius has its
// arc length on the element card and a point near it that picks the
// solution.
std::vector<Element> approximateArcAfterRun(Dice& dice) {
  auto e = approximateAfterRun(dice);
  e[6].given = Given::SidePoint;
  e[6].lengthGiven = true;
  return e;
}

// Kind B through the one-sided method: a fixed tangent of given length (from
// its first point), then a circle of approximate radius through a point, of
// given arc, that ends the alignment.
std::vector<Element> approximateOneSided(Dice& dice) {
  Road road(dice.start());
  road.line(dice.uniform(60.0, 400.0));
  const double r = dice.radius();
  road.arc(r, std::fabs(r) * dice.uniform(0.1, 0.8));
  auto& e = road.elements;
  e[0].given = Given::TwoPoints;
  e[0].extAfter = dice.uniform(5.0, 600.0);
  e[0].lengthGiven = true;
  e[1].given = Given::PassPoint;
  e[1].fraction = dice.uniform(0.3, 0.7);
  e[1].approxRadius = std::round(e[1].rBeg * (1.0 + dice.sign() * dice.uniform(0.02, 0.07)));
  e[1].lengthGiven = true;
  return e;
}



// Kind C: a circle and a line fixed by their own points, then (with or
// without transitions) a circle of given length and a line of given length
// through a point.
std::vector<Element> fixedHeadThenLengths(Dice& dice, bool transitions) {
  Road road(dice.start());
  const double r1 = dice.radius();
  road.arc(r1, std::fabs(r1) * dice.uniform(0.1, 0.6));
  road.line(dice.uniform(40.0, 400.0));
  const double r2 = dice.radius();
  const double a1 = dice.parameter(r2), a2 = dice.parameter(r2);
  if (transitions) road.clothoid(0.0, r2, a1);
  road.arc(r2, std::fabs(r2) * dice.uniform(0.15, 0.7));
  if (transitions) road.clothoid(r2, 0.0, a2);
  road.line(dice.uniform(40.0, 400.0));
  auto& e = road.elements;
  e[0].given = Given::TwoPoints;
  e[1].given = Given::TwoPoints;
  e[1].extAfter = dice.uniform(5.0, 60.0);
  e[transitions ? 3 : 2].lengthGiven = true;
  Element& last = e.back();
  last.lengthGiven = true;
  last.given = Given::PassPoint;
  last.fraction = dice.uniform(0.3, 0.8);
  return e;
}

// Kind C through the gap method: a circle and a line fixed by their own
// points, then a transition to a circle of given radius (a point near it
// picks the solution) and a fixed tangent.
std::vector<Element> fixedHeadThenGap(Dice& dice) {
  Road road(dice.start());
  const double r1 = dice.radius();
  road.arc(r1, std::fabs(r1) * dice.uniform(0.1, 0.5));
  road.line(dice.uniform(40.0, 400.0));
  const double r2 = dice.radius();
  design::transition(road, r2, dice.parameter(r2), dice.parameter(r2), dice.uniform(0.03, 1.6));
  road.line(dice.uniform(40.0, 400.0));
  auto& e = road.elements;
  e[0].given = Given::TwoPoints;
  e[1].given = Given::TwoPoints;
  e[1].extAfter = dice.uniform(5.0, 600.0);
  e[3].given = Given::SidePoint;
  e[3].fraction = dice.uniform(0.3, 0.7);
  e[5].given = Given::TwoPoints;
  e[5].extBefore = dice.uniform(5.0, 600.0);
  return e;
}

// The mirror of kind C begins with the line through the point: it ends
// there (a first element has no length of its own to run to).
void lineFromItsPoint(std::vector<Element>& e) {
  e.front().lengthGiven = false;
  e.front().fraction = 0.0;
}

struct Kind {
  const char* name;
  std::vector<Element> (*make)(Dice&);
  void (*mirror)(std::vector<Element>&) = nullptr;  // what the reversed deck gives differently
  bool reversible = true;
};

const Kind kKinds[] = {
    {"A, centre between two parameter searches", centreBetweenSearches},
    {"A, centre after a gap connection", centreAfterGap},
    {"A, two centres between three parameter searches", twoCentresBetweenSearches},
    {"A, centre then a one-sided method", centreThenOneSided},
    {"B, approximate radius after a fixed run", approximateAfterRun},
    {"B, approximate radius of given arc after a fixed run", approximateArcAfterRun},
    {"B, approximate radius through the one-sided method", approximateOneSided, nullptr, false},
    {"C, fixed head then a gap connection", fixedHeadThenGap},
    {"C, fixed head then lengths", [](Dice& d) { return fixedHeadThenLengths(d, false); }, lineFromItsPoint},
    {"C, fixed head then lengths with transitions", [](Dice& d) { return fixedHeadThenLengths(d, true); },
     lineFromItsPoint},
};

// The deck of a design run and its result checked against the design.
// Returns the listing.
std::string expectDeckOfDesign(const std::vector<Element>& els, double retning, double prNr) {
  const std::string deck = design::deckOf(els, "FEASIBLE DESIGN", retning, prNr);
  SCOPED_TRACE(deck);
  const DeckResult run = runDeck(deck);
  const std::string lst = run.listingUtf8();
  // Failed trials of an iteration leave their messages; these say the run failed.
  for (const char* bad : {"BEREGNING AVBRUTT", "ELEMENTFØLGER", "NØYAKTIGHETEN"}) {
    EXPECT_EQ(lst.find(bad), std::string::npos) << bad << "\n" << lst;
  }
  design::expectDesign(result::readResult(lst), els, retning, prNr);
  // Table 10 holds what the listing shows.
  const auto printed = result::readResult(lst);
  const auto records = decks::readTable10(run.table10);
  EXPECT_EQ(records.size(), printed.size());
  for (std::size_t i = 0; i < std::min(records.size(), printed.size()); ++i) {
    EXPECT_EQ(records[i].nr, printed[i].nr);
    EXPECT_NEAR(records[i].x0, printed[i].x0, 0.0006);
    EXPECT_NEAR(records[i].y0, printed[i].y0, 0.0006);
    EXPECT_NEAR(records[i].x1, printed[i].x1, 0.0006);
    EXPECT_NEAR(records[i].y1, printed[i].y1, 0.0006);
    EXPECT_NEAR(records[i].station0, printed[i].station, 0.0006);
  }
  return lst;
}

// One design, in the direction it was laid out or reversed, run and checked;
// with `invariance` also turned and moved (the design itself, so that its
// given points are again rounded to millimetres), with the print switch at
// 1.0 and -1, and twice in one deck.
void expectSolvedDesign(const std::vector<Element>& els, const std::string& what, double retning, double prNr,
                        bool invariance) {
  SCOPED_TRACE(what);
  expectDeckOfDesign(els, retning, prNr);
  if (!invariance) return;
  {
    SCOPED_TRACE("turned and moved");
    // About the alignment's start, so that the coordinates stay in their fields.
    const Pose o = els.front().start;
    expectDeckOfDesign(design::moved(els, 137.0, o.y, o.x, 3456.789, -1234.567), retning, prNr);
  }
  const std::string deck = design::deckOf(els, "FEASIBLE DESIGN", retning, prNr);
  const auto base = invariance::readJobs(runDeck(deck).listingUtf8());
  ASSERT_EQ(base.size(), 1u);
  for (double sw : {1.0, -1.0}) {
    const auto other = invariance::readJobs(runDeck(invariance::withPrintSwitch(deck, sw)).listingUtf8());
    ASSERT_EQ(other.size(), 1u) << "print switch " << sw;
    EXPECT_EQ(base[0].results, other[0].results) << "print switch " << sw;
    EXPECT_EQ(base[0].messages, other[0].messages) << "print switch " << sw;
  }
  const auto doubled = invariance::readJobs(runDeck(invariance::twice(deck)).listingUtf8());
  ASSERT_EQ(doubled.size(), 2u) << "deck run twice";
  for (const auto& job : doubled) {
    EXPECT_EQ(job.results, base[0].results) << "deck run twice";
    EXPECT_EQ(job.messages, base[0].messages) << "deck run twice";
  }
}

TEST(FeasibleDesigns, RandomRoadsOfTheFourKindsComeOutAsDesigned) {
  for (const Kind& kind : kKinds) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
      Dice dice(seed * 7919u + 13u);
      const auto els = kind.make(dice);
      const double retning = dice.sign();
      const double prNr = std::round(dice.uniform(0.0, 20000.0));
      const bool invariance = seed % 20 == 1;
      const std::string what = std::string(kind.name) + ", seed " + std::to_string(seed);
      expectSolvedDesign(els, what, retning, prNr, invariance);
      if (kind.reversible) {
        auto back = design::reversed(els);
        if (kind.mirror) kind.mirror(back);
        expectSolvedDesign(back, what + ", reversed", retning, prNr, invariance);
      }
      if (::testing::Test::HasFailure()) return;  // one failing design to read at a time
    }
  }
}

}  // namespace
}  // namespace liro::testing
