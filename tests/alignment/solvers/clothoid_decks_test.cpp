// End-to-end decks of clothoid connections.  Each alignment is designed here
// with the independent geometry (numerical Fresnel integration for the
// clothoids); the deck's given points are that design rounded to millimetres.
// Every printed element is carried from its printed start by its printed
// radii, parameter and length and must end where it is printed to end; the
// joints must meet; the elements must lie where the design put them; then the
// three invariance checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/invariance.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace liro::testing {
namespace {

const double kG = M_PI / 200.0;

using Printed = result::Element;
using result::readResult;

double angleDiff(double a, double b) { return std::remainder(a - b, 2.0 * M_PI); }

// A designed element: start pose, radii (0 straight), length.
struct Designed {
  Pose start;
  double rBeg, rEnd, length;
  Pose end() const {
    if (rBeg == 0.0 && rEnd == 0.0) return alongLine(start, length);
    if (rBeg == rEnd) return alongArc(start, rBeg, length);
    return alongClothoid(start, curvature(rBeg), curvature(rEnd), length);
  }
};

// The printed element carried from its printed start.
Pose carried(const Printed& p) { return Designed{p.start(), p.rBeg, p.rEnd, p.length}.end(); }

void expectConsistent(const std::vector<Printed>& printed, double prNr) {
  double station = prNr;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const Printed& p = printed[i];
    SCOPED_TRACE("element " + std::to_string(p.nr));
    EXPECT_NEAR(p.station, station, 0.002);
    const Pose e = carried(p);
    EXPECT_NEAR(e.x, p.end().x, 0.003);
    EXPECT_NEAR(e.y, p.end().y, 0.003);
    EXPECT_NEAR(angleDiff(e.dir, p.end().dir), 0.0, 0.003 * kG);
    if (p.param != 0.0) {
      // The printed radii describe the printed clothoid: L = A^2 |1/R2 - 1/R1|.
      EXPECT_NEAR(p.length, p.param * p.param * std::fabs(curvature(p.rEnd) - curvature(p.rBeg)), 0.002);
    }
    if (i + 1 < printed.size()) {
      EXPECT_NEAR(p.end().x, printed[i + 1].start().x, 0.0015);
      EXPECT_NEAR(p.end().y, printed[i + 1].start().y, 0.0015);
      EXPECT_NEAR(angleDiff(p.end().dir, printed[i + 1].start().dir), 0.0, 0.0015 * kG);
    }
    station += p.length;
  }
}

// The printed elements against the design.  The given points are rounded to
// millimetres, which moves a connection between nearly parallel loci by up to
// about a centimetre along them.
void expectAsDesigned(const std::vector<Printed>& printed, const std::vector<Designed>& design) {
  ASSERT_EQ(printed.size(), design.size());
  for (std::size_t i = 0; i < design.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i + 1));
    const Printed& p = printed[i];
    const Designed& d = design[i];
    const Pose e = d.end();
    EXPECT_EQ(p.nr, static_cast<int>(i + 1));
    EXPECT_NEAR(p.length, d.length, 0.02);
    EXPECT_NEAR(p.start().x, d.start.x, 0.01);
    EXPECT_NEAR(p.start().y, d.start.y, 0.01);
    EXPECT_NEAR(p.end().x, e.x, 0.01);
    EXPECT_NEAR(p.end().y, e.y, 0.01);
    EXPECT_NEAR(angleDiff(p.start().dir, d.start.dir), 0.0, 0.01 * kG);
    EXPECT_NEAR(angleDiff(p.end().dir, e.dir), 0.0, 0.01 * kG);
    if (d.rBeg == d.rEnd) {
      EXPECT_EQ(p.rBeg, d.rBeg);
    } else {
      EXPECT_NEAR(p.rBeg, d.rBeg, std::fabs(d.rBeg) * 2e-4);
      EXPECT_NEAR(p.rEnd, d.rEnd, std::fabs(d.rEnd) * 2e-4);
    }
  }
}

// Radius at the point lambda from the origin of a clothoid of parameter a.
double radiusAt(double a, double lambda, double g) { return g * a * a / lambda; }

// The invariance checks.  A turned deck takes another path through the
// floating point: where a connection cuts a clothoid, the search that stops
// at 0.5 mm between the loci may end a fraction of a millimetre elsewhere
// along them, and the cut end's radius A^2/L moves by R/L times that; so the
// turned deck is compared within `turnedTolerance`.  The print switch and the
// repeated job must give the very same listing.
void expectInvariantWithin(const std::string& deck, double turnedTolerance) {
  const auto base = invariance::readJobs(runDeck(deck).listingUtf8());
  ASSERT_FALSE(base.empty());
  ASSERT_FALSE(base[0].results.empty()) << "no result listing";
  const auto turned = invariance::readJobs(runDeck(invariance::rotatedDeck(deck)).listingUtf8());
  ASSERT_EQ(turned.size(), base.size());
  for (std::size_t j = 0; j < base.size(); ++j) {
    invariance::expectSameLines(invariance::withoutPlacement(base[j].results),
                                invariance::withoutPlacement(turned[j].results), turnedTolerance,
                                "turned deck: lengths and radii");
    invariance::expectSameLines(base[j].messages, turned[j].messages, 0.0011, "turned deck: messages");
  }
  for (double sw : {1.0, -1.0}) {
    const auto other = invariance::readJobs(runDeck(invariance::withPrintSwitch(deck, sw)).listingUtf8());
    ASSERT_EQ(other.size(), base.size()) << "print switch " << sw;
    for (std::size_t j = 0; j < base.size(); ++j) {
      EXPECT_EQ(base[j].results, other[j].results) << "print switch " << sw;
      EXPECT_EQ(base[j].messages, other[j].messages) << "print switch " << sw;
    }
  }
  const auto doubled = invariance::readJobs(runDeck(invariance::twice(deck)).listingUtf8());
  ASSERT_EQ(doubled.size(), 2 * base.size()) << "deck run twice";
  for (std::size_t j = 0; j < doubled.size(); ++j) {
    EXPECT_EQ(doubled[j].results, base[j % base.size()].results) << "deck run twice, job " << j + 1;
    EXPECT_EQ(doubled[j].messages, base[j % base.size()].messages) << "deck run twice, job " << j + 1;
  }
}

// turnedTolerance 0: the shared checks as they stand.
void expectSolved(const std::string& name, const std::vector<Designed>& design, double turnedTolerance = 0.0) {
  const std::string deck = readDeck(name);
  const std::string lst = runDeck(deck).listingUtf8();
  EXPECT_EQ(lst.find("KONTROLL- OG FEILUTSKRIFTER"), std::string::npos) << lst;
  const auto printed = readResult(lst);
  expectConsistent(printed, 1000.0);
  expectAsDesigned(printed, design);
  if (turnedTolerance == 0.0)
    invariance::expectInvariant(deck);
  else
    expectInvariantWithin(deck, turnedTolerance);
}

// Classic transitions: fixed tangents in 40 and 110 grads, clothoids of
// known parameter from straight to the circle and back.
std::vector<Designed> transition(double a1, double a2) {
  const double r = 300.0, l1 = a1 * a1 / r, l2 = a2 * a2 / r;
  const Pose s1{2000.0, 1000.0, 40 * kG};
  const double t2 = 110 * kG;
  // Tangent lengths from the tangents' intersection: shift of the circle and
  // the clothoids' abscissae, from the designed clothoids themselves.
  const Pose c1 = alongClothoid({0.0, 0.0, 0.0}, 0.0, 1.0 / r, l1);
  const Pose c2 = alongClothoid({0.0, 0.0, 0.0}, 0.0, 1.0 / r, l2);
  const double p1 = c1.y - r * (1 - std::cos(c1.dir)), m1 = c1.x - r * std::sin(c1.dir);
  const double p2 = c2.y - r * (1 - std::cos(c2.dir));
  const double turn = t2 - s1.dir;
  const double tan1 = m1 + (r + p1) * std::tan(turn / 2) + (p2 - p1) / std::sin(turn);
  // Intersection of the fixed tangents.
  const Pose e2{2945.284, 1391.550, t2};
  const double d1 = ((e2.y - s1.y) * std::cos(t2) - (e2.x - s1.x) * std::sin(t2)) / std::sin(s1.dir - t2);
  const Pose a = alongLine(s1, d1 - tan1);
  const Pose b = alongClothoid(a, 0.0, 1.0 / r, l1);
  const double arc = r * (turn - c1.dir - c2.dir);
  const Pose c = alongArc(b, r, arc);
  const Pose d = alongClothoid(c, 1.0 / r, 0.0, l2);
  const double rest = (e2.y - d.y) * std::sin(t2) + (e2.x - d.x) * std::cos(t2);
  return {{s1, 0, 0, d1 - tan1}, {a, 0, r, l1}, {b, r, r, arc}, {c, r, 0, l2}, {d, 0, 0, rest}};
}

TEST(ClothoidDecks, SymmetricTransitionBetweenFixedTangents) { expectSolved("clothoid_symmetric", transition(150, 150)); }

TEST(ClothoidDecks, AsymmetricTransitionBetweenFixedTangents) {
  expectSolved("clothoid_asymmetric", transition(150, 200));
}

// A circle from a fixed line to a fixed clothoid, which it cuts 60 m before
// the clothoid's origin: the clothoid then begins at the radius there.
TEST(ClothoidDecks, CircleFromAFixedLineToAFixedClothoid) {
  const Pose s1{2000.0, 1000.0, 40 * kG};
  const Pose p1 = alongLine(s1, 300.0);
  const Pose p2 = alongArc(p1, 300.0, 150.0);
  expectSolved("clothoid_line_circle",
               {{s1, 0, 0, 300}, {p1, 300, 300, 150}, {p2, radiusAt(150, 60, 1), 0, 60}}, 0.005);
}

// A circle from a fixed circle to a fixed clothoid.
TEST(ClothoidDecks, CircleFromAFixedCircleToAFixedClothoid) {
  const Pose s1{2000.0, 1000.0, 20 * kG};
  const Pose p1 = alongArc(s1, 800.0, 70.0);
  const Pose p2 = alongArc(p1, 200.0, 60.0);
  expectSolved("clothoid_two_circles",
               {{s1, 800, 800, 70}, {p1, 200, 200, 60}, {p2, radiusAt(120, 50, 1), 0, 50}}, 0.005);
}

// The same with the fixed clothoid before the gap: a clothoid from the
// straight to R 250, left 60 m after its origin, a circle to a fixed line.
// The cut end's radius moves R/L = 6.25 times a turned deck's millimetre.
TEST(ClothoidDecks, CircleFromAFixedClothoidToAFixedLine) {
  const Pose s1{2000.0, 1000.0, 40 * kG};
  const Pose p1 = alongClothoid(s1, 0.0, 60.0 / (150.0 * 150.0), 60.0);
  const Pose p2 = alongArc(p1, 300.0, 150.0);
  expectSolved("clothoid_circle_line",
               {{s1, 0, radiusAt(150, 60, 1), 60}, {p1, 300, 300, 150}, {p2, 0, 0, 300}}, 0.007);
}

// A circle from a fixed clothoid, left 50 m after its origin, to a fixed
// circle.
TEST(ClothoidDecks, CircleFromAFixedClothoidToAFixedCircle) {
  const Pose s1{2000.0, 1000.0, 20 * kG};
  const Pose p1 = alongClothoid(s1, 0.0, 50.0 / (120.0 * 120.0), 50.0);
  const Pose p2 = alongArc(p1, 200.0, 60.0);
  expectSolved("clothoid_circle_circle",
               {{s1, 0, radiusAt(120, 50, 1), 50}, {p1, 200, 200, 60}, {p2, 800, 800, 70}}, 0.005);
}

// A tangent from a fixed circle to a fixed clothoid, met 40 m before the
// clothoid's origin.
TEST(ClothoidDecks, TangentFromAFixedCircleToAFixedClothoid) {
  const Pose s1{2000.0, 1000.0, 60 * kG};
  const Pose p1 = alongArc(s1, 400.0, 60.0);
  const Pose p2 = alongLine(p1, 50.0);
  expectSolved("clothoid_tangent_circle",
               {{s1, 400, 400, 60}, {p1, 0, 0, 50}, {p2, radiusAt(100, 40, 1), 0, 40}}, 0.005);
}

// A circle between two fixed clothoids of different parameters, both cut.
TEST(ClothoidDecks, CircleBetweenTwoFixedClothoids) {
  const Pose s1{2000.0, 1000.0, 350 * kG};
  const Pose p1 = alongClothoid(s1, 0.0, 50.0 / (130.0 * 130.0), 50.0);
  const Pose p2 = alongArc(p1, 150.0, 60.0);
  expectSolved("clothoid_clothoid_circle", {{s1, 0, radiusAt(130, 50, 1), 50},
                                            {p1, 150, 150, 60},
                                            {p2, radiusAt(110, 40, 1), 0, 40}});
}

// A reverse curve: a fixed clothoid turning right, a straight, a fixed
// clothoid turning left; the straight is the common tangent of the two.
TEST(ClothoidDecks, ReverseCurveThroughATangentBetweenFixedClothoids) {
  const Pose s1{2000.0, 1000.0, 100 * kG};
  const Pose p1 = alongClothoid(s1, 0.0, 45.0 / (120.0 * 120.0), 45.0);
  const Pose p2 = alongLine(p1, 120.0);
  expectSolved("clothoid_reverse",
               {{s1, 0, radiusAt(120, 45, 1), 45}, {p1, 0, 0, 120}, {p2, radiusAt(140, 60, -1), 0, 60}},
               0.0);
}

// The clothoid lies 180 m off the circle's reach: no crossing of the loci,
// none hidden between samples.  The locus message, the gap message, the break
// and every element marked as not computed.
TEST(ClothoidDecks, NoCrossingFailsWithItsMessages) {
  const std::string deck = readDeck("clothoid_no_crossing");
  const auto jobs = invariance::readJobs(runDeck(deck).listingUtf8());
  const std::vector<std::string> expected = {
      " ELEMENT    3. MINSTE AVSTAND MELLOM DE GEOMETRISKE STEDER  179.52",
      " INGEN FORBINDELSE MELLOM ELEMENTENE    1. -    3.",
      " BEREGNING AVBRUTT VED ELNR    1.",
  };
  std::vector<std::string> messages;  // after the heading and the identification lines
  for (const std::string& m : jobs.at(0).messages)
    if (m.rfind(" ELEMENT", 0) == 0 || m.rfind(" INGEN", 0) == 0 || m.rfind(" BEREGNING", 0) == 0)
      messages.push_back(m);
  EXPECT_EQ(messages, expected);
  for (const std::string& line : jobs.at(0).results) EXPECT_FALSE(invariance::hasPointMarker(line)) << line;
  invariance::expectInvariant(deck);
}

}  // namespace
}  // namespace liro::testing
