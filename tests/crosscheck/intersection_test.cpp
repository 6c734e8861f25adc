// Program 2104 on random roads: the road's elements and crossing side roads
// (lines and arcs) as table-10 cards, intersections of the road's shifted
// elements with the shifted crossing elements, the approximate points up to
// 8 m off in each coordinate (some 40 m off make the iteration fail at its
// first comparison, as its gap rule says).  Every printed point, station,
// foot, offset and direction is compared with the crossing of the two
// shifted curves solved here.
#include <gtest/gtest.h>

#include <map>

#include "crosscheck/road.hpp"
#include "listing/cp865.hpp"
#include "support/run_deck.hpp"

namespace liro::crosscheck {
namespace {

struct Intersection {
  int point = 0;
  OffsetElem base, side;
  double sBase = 0.0, sSide = 0.0;  // solved arc lengths from each element's begin
  P2 approx;
};

// Crossing of two shifted elements by Newton from (s1, s2).
bool solveCrossing(const OffsetElem& a, const OffsetElem& b, double& s1, double& s2) {
  for (int it = 0; it < 60; ++it) {
    const P2 p = a.point(s1), q = b.point(s2);
    const double fx = p.x - q.x, fy = p.y - q.y;
    if (std::hypot(fx, fy) < 1e-10) return true;
    const double ta = a.dir(s1), tb = b.dir(s2);
    // d(p - q) = u_a ds1 - u_b ds2 (unit tangents scaled by the speed of each curve).
    const double h = 1e-3;
    const double va = dist(a.point(s1 + h), a.point(s1 - h)) / (2 * h), vb = dist(b.point(s2 + h), b.point(s2 - h)) / (2 * h);
    const double ax = va * std::cos(ta), ay = va * std::sin(ta), bx = -vb * std::cos(tb), by = -vb * std::sin(tb);
    const double det = ax * by - bx * ay;
    if (std::fabs(det) < 1e-12) return false;
    s1 -= (fx * by - bx * fy) / det;
    s2 -= (ax * fy - fx * ay) / det;
  }
  return std::hypot(a.point(s1).x - b.point(s2).x, a.point(s1).y - b.point(s2).y) < 1e-7;
}

struct Case {
  Road road;
  std::vector<Elem> crossings;
  std::vector<Intersection> xs;
};

Case drawCase(Dice& dice) {
  Case c;
  c.road = drawRoad(dice, dice.integer(1, 3));
  // Now and then more than a result page (12) and a control-listing section (9).
  const int n = dice.chance(0.2) ? dice.integer(13, 30) : dice.integer(3, 8);
  for (int k = 0; k < n; ++k) {
    const Elem& re = c.road.els[dice.integer(0, static_cast<int>(c.road.els.size()) - 1)];
    const double s = re.length * dice.uniform(0.05, 0.95);
    Pose at = re.at(s);
    at.dir += dice.sign() * testing::toRadians(dice.uniform(40.0, 160.0));
    Elem x;
    x.nr = 901 + k;
    x.length = mm(dice.uniform(60.0, 250.0));
    if (dice.chance(0.3)) x.rBeg = x.rEnd = std::round(dice.uniform(80.0, 600.0)) * dice.sign();
    // Arcs well short of a half circle: near one, the centre found from a
    // chord rounded to millimetres moves by centimetres.
    if (x.rBeg != 0.0) x.length = mm(std::min(x.length, 0.8 * M_PI * std::fabs(x.rBeg)));
    const double f = dice.chance(0.2) ? dice.uniform(0.0, 0.05) : dice.uniform(0.2, 0.8);  // side road from the edge
    x.begin = at;
    x.begin = x.at(-f * x.length);
    x.beginStation = dice.chance(0.5) ? 0.0 : mm(dice.uniform(0.0, 3000.0));
    c.crossings.push_back(x);

    Intersection is;
    is.point = k + 1;
    OffsetElem road{re, 0, 0}, cross{x, 0, 0};
    const double d1 = dice.chance(0.2) ? 0.0 : mm(dice.uniform(-12.0, 12.0));
    road.d1 = d1;
    road.d2 = dice.chance(0.5) ? d1 : mm(d1 + dice.uniform(-3.0, 3.0));
    const double e1 = dice.chance(0.3) ? 0.0 : mm(dice.uniform(-8.0, 8.0));
    cross.d1 = e1;
    cross.d2 = dice.chance(0.7) ? e1 : mm(e1 + dice.uniform(-2.0, 2.0));
    double s1 = s, s2 = f * x.length;
    if (!solveCrossing(road, cross, s1, s2)) continue;
    const bool roadIsBase = dice.chance(0.7);
    is.base = roadIsBase ? road : cross;
    is.side = roadIsBase ? cross : road;
    is.sBase = roadIsBase ? s1 : s2;
    is.sSide = roadIsBase ? s2 : s1;
    const P2 p = road.point(s1);
    is.approx = {mm(p.x + dice.uniform(-8.0, 8.0)), mm(p.y + dice.uniform(-8.0, 8.0))};
    c.xs.push_back(is);
  }
  return c;
}

std::string intersectionCards(const Case& c) {
  std::string d = "7 0 0 0\n";
  for (const Intersection& is : c.xs) {
    d += "1 " + std::to_string(is.point) + " " + std::to_string(is.base.e.nr) + " " + num(is.base.d1) + " " +
         num(is.base.d2) + "\n";
    d += "1 " + std::to_string(is.side.e.nr) + " " + num(is.side.d1) + " " + num(is.side.d2) + " " +
         num(is.approx.x) + " " + num(is.approx.y) + "\n";
  }
  return d;
}

struct Printed {
  P2 point;
  std::vector<double> base, side;  // element, station, foot X, Y, offset, element direction, offset-line direction
};

std::map<int, Printed> readResults(const std::string& listing, std::vector<std::string>& messages) {
  std::map<int, Printed> out;
  const std::vector<std::string> ls = lines(listing);
  bool results = false;
  for (std::size_t i = 0; i < ls.size(); ++i) {
    if (ls[i].find("UTSETTING AV SKJ") != std::string::npos) results = true;
    if (ls[i].find("KONTROLL- OG FEIL") != std::string::npos) results = false;
    if (ls[i].find("LIGGER UTENFOR") != std::string::npos && i + 1 < ls.size())
      messages.push_back(ls[i] + " / " + ls[i + 1]);
    if (ls[i].find("KONVERGERER IKKE") != std::string::npos) messages.push_back(ls[i]);
    if (!results || i + 2 >= ls.size()) continue;
    const std::vector<double> head = numbers(ls[i]), b = numbers(ls[i + 1]), s = numbers(ls[i + 2]);
    if (head.size() != 3 || b.size() != 7 || s.size() != 7) continue;
    out[static_cast<int>(head[0])] = {{head[1], head[2]}, b, s};
    i += 2;
  }
  return out;
}

// Data rounded to millimetres move the programs' elements by about a
// millimetre (an arc's centre from its rounded chord, a clothoid's origin
// from its rounded ends); the seven-term clothoid series and 63.661976 for
// 200/pi add far less.  Directions: 0.002 gon is 3 mm over 100 m.
constexpr double kPos = 0.006, kDir = 0.004;

void checkElement(const char* what, const OffsetElem& oe, double s, const std::vector<double>& v, P2 point,
                  int pt, const std::string& context, bool falling) {
  const Pose foot = oe.e.at(s);
  SCOPED_TRACE(std::string(what) + " of point " + std::to_string(pt));
  EXPECT_EQ(static_cast<int>(v[0]), oe.e.nr) << context;
  EXPECT_NEAR(v[1], falling ? fallingStation(oe.e.beginStation + s) : oe.e.beginStation + s, kPos) << context;
  EXPECT_NEAR(v[2], foot.x, kPos) << context;
  EXPECT_NEAR(v[3], foot.y, kPos) << context;
  EXPECT_NEAR(v[4], oe.off(s), 0.006) << context;
  // Before the element's begin both directions are printed turned round.
  const double turn = s < 0.0 ? 200.0 : 0.0;
  if (std::fabs(s) > 0.01) {
    // (a millimetre at the ends of a short element turns it)
    const double tol = kDir + grads(0.0015 / oe.e.length);
    EXPECT_NEAR(gradDiff(v[5], grads(foot.dir) + turn), 0.0, tol) << context << " element " << oe.e.nr;
    EXPECT_NEAR(gradDiff(v[6], grads(oe.dir(s)) + turn), 0.0, tol) << context << " element " << oe.e.nr;
  }
  (void)point;
}

// The iteration runs a clothoid's length from its origin and stops there: a
// crossing beyond the origin (or within a metre of it) may fail.
bool behindOrigin(const OffsetElem& oe, double s) {
  const Elem& e = oe.e;
  if (!e.clothoid()) return false;
  const double far = std::fabs(e.k(0.0)) > std::fabs(e.k(e.length)) ? e.k(0.0) : e.k(e.length);
  return e.a * e.a * e.k(s) * (far > 0 ? 1.0 : -1.0) < 1.0;
}

TEST(CrossCheckIntersection, RandomRoadsCrossedByLinesAndArcs) {
  int checked = 0, failedCases = 0, behind = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    Dice dice((seed + seedShift()) * 7919u + 17u);
    const Case c = drawCase(dice);
    std::vector<Elem> all = c.road.els;
    all.insert(all.end(), c.crossings.begin(), c.crossings.end());
    std::string deck;
    deck += "90 LIRO-2104 A KRYSSKONTR 2 VEGKONTOR 22.12. 2026\n91 SKJAERINGER\n92\n93\n";
    // Every fourth job with falling stations.
    const bool falling = seed % 4 == 1;
    deck += table10Cards(all, falling);
    deck += intersectionCards(c);
    deck += "99\n90 SLUT\n";
    const testing::DeckResult r = testing::runDeck(deck);
    const std::string lst = r.listingUtf8();
    std::vector<std::string> messages;
    const std::map<int, Printed> printed = readResults(lst, messages);
    const int before = failureCount();
    const std::string context = "seed " + std::to_string(seed);
    for (const Intersection& is : c.xs) {
      const auto it = printed.find(is.point);
      if (it == printed.end() && (behindOrigin(is.base, is.sBase) || behindOrigin(is.side, is.sSide))) {
        ++behind;
        continue;
      }
      if (it == printed.end()) {
        ADD_FAILURE() << context << ": no result for point " << is.point << " s " << is.sBase << " of "
                      << is.base.e.length << ", " << is.sSide << " of " << is.side.e.length;
        continue;
      }
      const P2 p = is.base.point(is.sBase);
      EXPECT_NEAR(it->second.point.x, p.x, kPos) << context << " point " << is.point;
      EXPECT_NEAR(it->second.point.y, p.y, kPos) << context << " point " << is.point;
      checkElement("base", is.base, is.sBase, it->second.base, p, is.point, context, falling);
      checkElement("side", is.side, is.sSide, it->second.side, p, is.point, context, falling);
      // Outside an element's stations the point is reported.
      for (const OffsetElem* oe : {&is.base, &is.side}) {
        const double s = oe == &is.base ? is.sBase : is.sSide;
        if (s > -0.01 && s < oe->e.length + 0.01) continue;
        bool found = false;
        for (const std::string& m : messages) {
          const std::vector<double> pt = numbers(m.substr(m.find("PUNKT") + 5, 7));
          const std::size_t at = m.find("NUMMER");
          if (!pt.empty() && static_cast<int>(pt[0]) == is.point && at != std::string::npos &&
              static_cast<int>(std::atof(m.c_str() + at + 6)) == oe->e.nr)
            found = true;
        }
        EXPECT_TRUE(found) << context << ": point " << is.point << " outside element " << oe->e.nr;
      }
      ++checked;
    }
    if (failureCount() > before && (++failedCases <= 5 || std::getenv("CROSSCHECK_DUMP"))) dumpCase("2104", seed, deck, lst);
  }
  EXPECT_GT(checked, 600);
  EXPECT_LT(behind, 10);
}

}  // namespace
}  // namespace liro::crosscheck

namespace liro::crosscheck {
namespace {

// The intersection points left for a 2102 job (transfer option U = 1) and
// set out there from a traverse along the road (V3 = 1).
TEST(CrossCheckIntersection, PointsSetOutFromATraverse) {
  int checked = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Dice dice((seed + seedShift()) * 7919u + 17u);
    const Case c = drawCase(dice);
    Dice more(seed + 99u);
    const std::vector<TraversePoint> traverse = drawTraverse(more, c.road, 1);
    std::vector<Elem> all = c.road.els;
    all.insert(all.end(), c.crossings.begin(), c.crossings.end());
    std::string cards = intersectionCards(c);
    cards.replace(0, cards.find('\n'), "7 0 0 1");
    const std::string deck = "90 LIRO-2104 A KRYSSKONTR 2 VEGKONTOR 22.12. 2026\n91 SKJAERINGER\n92\n93\n" +
                             table10Cards(all) + cards +
                             "99\n90 LIRO-2102 A KRYSSKONTR 3 VEGKONTOR 22.12. 2026\n91 OVERFOERTE PUNKTER\n92\n93\n" +
                             traverseCards(traverse) + "7 0 0 1\n99\n90 SLUT\n";
    const std::string lst = testing::runDeck(deck).listingUtf8();
    std::vector<std::string> messages;
    const std::map<int, Printed> results = readResults(lst.substr(0, lst.find("LIRO-2102")), messages);
    const std::vector<SetOut> points = setOutPoints(lst);
    const std::string context = "seed " + std::to_string(seed);
    EXPECT_EQ(points.size(), results.size()) << context;
    for (const SetOut& o : points) {
      const auto it = std::find_if(c.xs.begin(), c.xs.end(), [&](const Intersection& is) {
        return is.point == static_cast<int>(std::lround(o.key));
      });
      if (it == c.xs.end()) {
        ADD_FAILURE() << context << ": point " << o.key << " set out, but not asked for";
        continue;
      }
      const P2 p = it->base.point(it->sBase);
      EXPECT_NEAR(o.x, p.x, 0.011) << context << " point " << it->point;
      EXPECT_NEAR(o.y, p.y, 0.011) << context << " point " << it->point;
      EXPECT_TRUE(fitsTraverse(traverse, false, o, p)) << context << " point " << it->point;
      ++checked;
    }
  }
  EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace liro::crosscheck
