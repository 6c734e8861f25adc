// Program 2103 on random roads: the road as the main line (table-10 cards,
// or a 2101 job before it), an adjusted line on a run of its elements with
// side offsets that widen and narrow from element to element, stations at a
// fixed interval, and single points scattered beside every element.  Every
// printed main-line point, adjusted-line point, station, offset and direction
// and every projected single point is compared with the geometry solved here.
#include <gtest/gtest.h>

#include <map>

#include "crosscheck/road.hpp"
#include "listing/cp865.hpp"
#include "support/run_deck.hpp"

namespace liro::crosscheck {
namespace {

struct Single {
  int element = 0, point = 0;
  P2 p;
};

struct Case {
  Road road;
  int first = 0, last = 0;          // adjusted line on elements first..last (0-based)
  std::vector<double> offsets;      // offset at the begin of each adjusted element, and at the end of the last
  std::vector<double> sideValue;    // S of each main-line element
  double interval = 20.0, firstStation = 0.0;
  std::vector<Single> singles;
  // The adjusted line's elements: the main line's own, or (separate) a copy
  // of them moved sideways by `shift` metres, numbered from 501 and stationed
  // on its own, as the cards of a second road beside the first.
  std::vector<Elem> adj;
  int startElement = -1;  // table 4 from this element (index) on, or from firstStation
  int gap = -1;           // an element (index) the adjusted line leaves out: two chains
  bool separate = false;
  double shift = 0.0;
};

OffsetElem adjusted(const Case& c, int i) {
  return {c.adj[i - c.first], c.offsets[i - c.first], c.offsets[i - c.first + 1]};
}

Case drawCase(Dice& dice) {
  Case c;
  c.road = drawRoad(dice, dice.integer(1, 3));
  const int n = static_cast<int>(c.road.els.size());
  c.first = dice.chance(0.6) ? 0 : dice.integer(0, n / 2);
  c.last = dice.chance(0.6) ? n - 1 : dice.integer(c.first, n - 1);
  double off = mm(dice.uniform(-8.0, 8.0));
  if (std::fabs(off) < 1.0) off = 3.5;
  for (int i = c.first; i <= c.last + 1; ++i) {
    c.offsets.push_back(off);
    if (dice.chance(0.5)) off = mm(off + dice.uniform(-2.0, 2.0));
  }
  for (int i = 0; i < n; ++i) c.sideValue.push_back(dice.chance(0.8) ? 0.0 : mm(dice.uniform(-2.0, 2.0)));
  c.adj.assign(c.road.els.begin() + c.first, c.road.els.begin() + c.last + 1);
  if (c.last - c.first >= 2 && dice.chance(0.25)) c.gap = dice.integer(c.first + 1, c.last - 1);
  if (dice.chance(0.3)) c.startElement = dice.integer(0, c.first);
  if (dice.chance(0.3)) {
    c.separate = true;
    c.shift = dice.sign() * dice.uniform(8.0, 25.0);
    const Pose mid = c.adj[c.adj.size() / 2].at(c.adj[c.adj.size() / 2].length / 2);
    const P2 to = rightOf(mid, c.shift);
    const double dx = to.x - mid.x, dy = to.y - mid.y;
    double station = dice.chance(0.5) ? 0.0 : mm(dice.uniform(0.0, 5000.0));
    for (std::size_t k = 0; k < c.adj.size(); ++k) {
      Elem& e = c.adj[k];
      e.nr = 501 + static_cast<int>(k);
      e.begin.x += dx;
      e.begin.y += dy;
      e.beginStation = station;
      station += e.length;
    }
    double o = dice.chance(0.5) ? 0.0 : mm(dice.uniform(-1.0, 1.0));
    for (double& v : c.offsets) {
      v = o;
      if (dice.chance(0.3)) o = mm(o + dice.uniform(-0.5, 0.5));
    }
  }
  const double intervals[] = {10.0, 20.0, 25.0, 50.0};
  c.interval = intervals[dice.integer(0, 3)];
  // The station list holds 1000 stations.
  while ((c.road.endStation() - c.road.startStation) / c.interval > 800.0) c.interval *= 2.0;
  c.firstStation = std::ceil(c.road.startStation / c.interval) * c.interval;
  int point = 100;
  for (int i = 0; i < n; ++i) {
    const Elem& e = c.road.els[i];
    for (int k = dice.integer(0, 3); k > 0; --k) {
      const double s = e.length * (dice.chance(0.1) ? dice.uniform(1.02, 1.2) : dice.uniform(0.0, 1.0));
      const double side = dice.uniform(-30.0, 30.0);
      const P2 p = rightOf(e.at(s), side);
      c.singles.push_back({e.nr, ++point, {mm(p.x), mm(p.y)}});
    }
  }
  return c;
}

std::string mainlineJob(const Case& c, bool withCards, bool falling = false) {
  std::string d = "90 LIRO-2103 A KRYSSKONTR 3 VEGKONTOR 22.12. 2026\n91 JUSTERT LINJE OG ENKELTPUNKTER\n92\n93\n";
  if (withCards) d += table10Cards(c.road.els, falling);
  if (withCards && c.separate) d += table10Cards(c.adj, falling);
  for (int i = c.first; i <= c.last; ++i) {
    if (i == c.gap) continue;
    const OffsetElem a = adjusted(c, i);
    d += "1 " + std::to_string(a.e.nr) + " " + num(a.d1) + " " + num(a.d2) + "\n";
  }
  for (std::size_t i = 0; i < c.road.els.size(); ++i)
    d += "3 " + std::to_string(c.road.els[i].nr) + (c.sideValue[i] != 0.0 ? " " + num(c.sideValue[i]) : "") + "\n";
  if (falling) {
    d += "4 " + num(std::floor(fallingStation(c.road.startStation) / c.interval) * c.interval) + " 0 " +
         num(-c.interval) + " 0\n";
  } else {
    if (c.startElement >= 0) {
      // From an element on: the first multiple of the interval beyond its begin.
      d += "4 0 " + std::to_string(c.road.els[c.startElement].nr) + " " + num(c.interval) + " 0\n";
    } else {
      d += "4 " + num(c.firstStation) + " 0 " + num(c.interval) + " 0\n";
    }
  }
  for (const Single& s : c.singles)
    d += "2 " + std::to_string(s.element) + " " + std::to_string(s.point) + " " + num(s.p.x) + " " + num(s.p.y) + "\n";
  d += "99\n";
  return d;
}

// The adjusted-line point on the normal of the main line at a station: the
// row and the arc length along its element; false when the normal misses.
bool adjustedPoint(const Case& c, const Pose& m, int& row, double& t) {
  double nearest = 1e300;
  for (int i = c.first; i <= c.last; ++i) {
    if (i == c.gap) continue;
    const OffsetElem a = adjusted(c, i);
    if (dist(pos(m), pos(a.e.at(a.e.length / 2))) > a.e.length / 2 + 1000.0) continue;
    double s = footOn(a.e, pos(m)).s;
    for (int it = 0; it < 50; ++it) {
      const P2 q = a.point(s);
      const double along = (q.x - m.x) * std::cos(m.dir) + (q.y - m.y) * std::sin(m.dir);
      const double h = 1e-3;
      const P2 q1 = a.point(s + h);
      const double d = ((q1.x - m.x) * std::cos(m.dir) + (q1.y - m.y) * std::sin(m.dir) - along) / h;
      if (std::fabs(d) < 1e-9) break;
      s -= along / d;
      if (std::fabs(along) < 1e-10) break;
    }
    // (a millimetre beyond the ends: the stations on the cards are rounded)
    if (s >= -0.005 && s <= a.e.length + 0.005 && dist(a.point(s), pos(m)) < std::min(nearest, 1000.0)) {
      nearest = dist(a.point(s), pos(m));
      row = i;
      t = s;
    }
  }
  return nearest < 1e300;
}

struct ValueLine {
  std::vector<double> hl, jl;  // station, AVSTAND or offset, direction, X, Y
  double chord = -1.0;
};

// Tolerances: the elements as the program rebuilds them from millimetre
// cards lie within about a millimetre of the drawn ones; 63.661976 and the
// seven-term clothoid series add far less.
constexpr double kPos = 0.004;
// Directions: a millimetre of rounding at the ends of a short element turns it.
double dirTolerance(const Elem& e) { return 0.003 + grads(0.0015 / e.length); }

TEST(CrossCheckMainLine, RandomRoadsAdjustedLinesAndSinglePoints) {
  int pairs = 0, singles = 0, failedCases = 0, separatePairs = 0, fallingPairs = 0, twoChains = 0;
  // Seeds 1-90, and roads found by longer runs: 1019 and 1052 bend back
  // on themselves past the adjusted line's end, 3079 begins its adjusted line
  // at the end of a long clothoid.
  std::vector<unsigned> seeds;
  for (unsigned seed = 1; seed <= 90; ++seed) seeds.push_back(seed);
  seeds.insert(seeds.end(), {1019u, 1052u, 3079u});
  for (const unsigned seed : seeds) {
    Dice dice((seed + seedShift()) * 104729u + 3u);
    const Case c = drawCase(dice);
    const bool via2101 = seed % 3 == 0 && !c.separate;
    // Every fourth job of cards with the stations falling along the road.
    const bool falling = !via2101 && seed % 4 == 1;
    const std::string deck =
        (via2101 ? alignmentJob(c.road) : std::string()) + mainlineJob(c, !via2101, falling) + "90 SLUT\n";
    const testing::DeckResult r = testing::runDeck(deck);
    const std::string lst = r.listingUtf8();
    const std::string context = "seed " + std::to_string(seed) + (via2101 ? " (after 2101)" : "");
    // A 2101 job chains the stations by lengths it computes from the points:
    // a few millimetres more along the road.
    const double kPos = via2101 ? 0.008 : ::liro::crosscheck::kPos;
    const int before = failureCount();
    const std::vector<std::string> ls = lines(lst);
    // The result pages of the 2103 job only.
    std::size_t from = 0;
    for (std::size_t i = 0; i < ls.size(); ++i)
      if (ls[i].find("KONTROLL- OG FEILUTSKRIFTER LIRO-2103") != std::string::npos) {
        from = i;
        break;
      }
    std::vector<ValueLine> values;
    std::map<int, std::vector<double>> points;  // single point: element, station, direction, distance, foot X, Y
    std::vector<int> impossible;
    std::vector<double> changes;                // JL stations of element changes
    bool singlePage = false;
    double chord = -1.0;
    for (std::size_t i = from; i < ls.size(); ++i) {
      const std::string& l = ls[i];
      if (l.find("UTSETTING AV ENKELTPUNKT") != std::string::npos) singlePage = true;
      if (l.find("ITERASJONEN KONVERGERER IKKE") != std::string::npos) ADD_FAILURE() << context << ": " << l;
      if (l.find("BEREGNING AVBRUTT") != std::string::npos) ADD_FAILURE() << context << ": " << l;
      if (l.find("IKKE MULIG") != std::string::npos) impossible.push_back(std::atoi(l.c_str() + 23));
      const std::vector<double> v = numbers(l);
      if (singlePage) {
        if (v.size() == 3 && i + 1 < ls.size()) {
          const std::vector<double> w = numbers(ls[i + 1]);
          if (w.size() == 6) points[static_cast<int>(v[0])] = w;
        }
        continue;
      }
      if (v.size() == 1 && l.size() > 25 && l.find('.') != std::string::npos) chord = v[0];
      if (l.rfind(" JL", 0) == 0 && l.find("SIDEAVST") != std::string::npos) {
        const std::vector<double> w = numbers(l.substr(9, 11));
        if (!w.empty()) changes.push_back(w[0]);
      }
      if (l.rfind(" HL", 0) == 0 && l.find("SIDEAVST") == std::string::npos && i + 1 < ls.size() &&
          ls[i + 1].rfind(" JL", 0) == 0) {
        const std::vector<double> h = numbers(l.substr(3)), j = numbers(ls[i + 1].substr(3));
        if (h.size() < 5 || j.size() < 5) continue;
        ValueLine vl;
        vl.hl.assign(h.end() - 5, h.end());
        vl.jl.assign(j.end() - 5, j.end());
        vl.chord = chord;
        chord = -1.0;
        values.push_back(vl);
        ++i;
      }
    }

    // Falling stations back to the road's running stations.
    if (falling) {
      for (ValueLine& vl : values) vl.hl[0] = fallingStation(vl.hl[0]), vl.jl[0] = fallingStation(vl.jl[0]);
      for (auto& [point, w] : points) w[1] = fallingStation(w[1]);
      for (double& x : changes) x = fallingStation(x);
    }
    // Every printed pair.
    std::vector<double> printedStations;
    P2 lastJ{NAN, NAN}, lastButOneJ{NAN, NAN};
    double lastStation = -1e300, lastButOneStation = -1e300;
    for (const ValueLine& vl : values) {
      const double st = vl.hl[0];
      printedStations.push_back(st);
      const int ei = c.road.elementAt(st);
      const Pose m = c.road.at(st);
      SCOPED_TRACE(context + " station " + std::to_string(st));
      EXPECT_NEAR(vl.hl[3], m.x, kPos);
      EXPECT_NEAR(vl.hl[4], m.y, kPos);
      EXPECT_NEAR(gradDiff(vl.hl[2], grads(m.dir)), 0.0, dirTolerance(c.road.els[ei]));
      int row = -1;
      double t = 0.0;
      if (!adjustedPoint(c, m, row, t)) {
        ADD_FAILURE() << "printed, but the normal misses the adjusted line";
        continue;
      }
      const OffsetElem a = adjusted(c, row);
      const P2 j = a.point(t);
      const double side = -(j.x - m.x) * std::sin(m.dir) + (j.y - m.y) * std::cos(m.dir);
      // At an element begin the side value of the element that ends there
      // may stand (the main-line element advances after the station).
      bool otherSide = false;
      for (int k = std::max(ei - 1, 0); k <= std::min(ei + 1, static_cast<int>(c.road.els.size()) - 1); ++k)
        if (k != ei && std::fabs(st - (k < ei ? c.road.els[ei].beginStation : c.road.els[k].beginStation)) < 0.002 &&
            std::fabs(vl.hl[1] - (side - c.sideValue[k])) < kPos)
          otherSide = true;
      if (!otherSide) {
        EXPECT_NEAR(vl.hl[1], side - c.sideValue[ei], kPos);
      }
      // (a second road's stations chain on through the program's own lengths)
      EXPECT_NEAR(vl.jl[0], a.e.beginStation + t, c.separate ? 0.008 : kPos);
      EXPECT_NEAR(vl.jl[1], a.off(t), kPos);
      EXPECT_NEAR(gradDiff(vl.jl[2], grads(a.e.dir(t))), 0.0, dirTolerance(a.e));
      EXPECT_NEAR(vl.jl[3], j.x, kPos);
      EXPECT_NEAR(vl.jl[4], j.y, kPos);
      // The chord runs from the last printed point, or (after an element
      // change and at the top of a page) from the point of an element begin
      // or the printed point before; to the printed 0.01 and the millimetres
      // by which a 2101 job chains the element begins.
      if (vl.chord >= 0.0 && !std::isnan(lastJ.x)) {
        std::vector<P2> from = {lastJ, lastButOneJ};
        for (const Elem& e : c.road.els) {
          if (e.beginStation < lastButOneStation - 1e-6 || e.beginStation > st) continue;
          int erow = -1;
          double et = 0.0;
          if (adjustedPoint(c, c.road.at(e.beginStation + 1e-7), erow, et)) from.push_back(adjusted(c, erow).point(et));
        }
        const bool match = std::any_of(from.begin(), from.end(), [&](P2 q) {
          return !std::isnan(q.x) && std::fabs(vl.chord - dist(j, q)) < 0.012;
        });
        EXPECT_TRUE(match) << "chord " << vl.chord << ", from the last point " << dist(j, lastJ);
      }
      lastButOneJ = lastJ;
      lastButOneStation = lastStation;
      lastJ = j;
      lastStation = st;
      (void)ei;
    }
    // Every station of the interval whose normal meets the adjusted line, once.
    const Elem& fa = c.road.els[c.first];
    const Elem& la = c.road.els[c.last];
    for (double st = c.firstStation; st <= c.road.endStation() + 1e-9; st += c.interval) {
      if (c.startElement >= 0 && !falling && st <= c.road.els[c.startElement].beginStation + 1e-6) continue;
      const double margin = c.separate ? std::fabs(c.shift) + 30.0 : 1.0;
      if (st < fa.beginStation + margin || st > la.endStation() - margin) continue;
      if (c.gap >= 0 && st > c.road.els[c.gap].beginStation - margin - 5.0 &&
          st < c.road.els[c.gap].endStation() + margin + 5.0)
        continue;
      bool atJunction = false;
      for (const Elem& e : c.road.els)
        if (std::fabs(st - e.beginStation) < 0.011 || std::fabs(st - e.endStation()) < 0.011) atJunction = true;
      if (atJunction) continue;
      const int count =
          static_cast<int>(std::count_if(printedStations.begin(), printedStations.end(),
                                         [&](double p) { return std::fabs(p - st) < 0.0006; }));
      EXPECT_EQ(count, 1) << context << ": station " << st;
    }
    // An element change at every adjusted element's begin after the first.
    for (int i = c.first + 1; i <= c.last; ++i) {
      if (i == c.gap || i == c.gap + 1) continue;  // the second chain begins with its first station
      const double b = c.adj[i - c.first].beginStation;
      const bool found = std::any_of(changes.begin(), changes.end(), [&](double x) { return std::fabs(x - b) < kPos; });
      EXPECT_TRUE(found) << context << ": no element change at " << b;
    }

    // Single points.
    for (const Single& s : c.singles) {
      const Elem& e = c.road.els[s.element - c.road.els.front().nr];
      const Foot f = footOn(e, s.p);
      SCOPED_TRACE(context + " single point " + std::to_string(s.point));
      const bool inside = f.s > 0.01 && f.s < e.length - 0.01;
      const bool outside = f.s < -0.01 || f.s > e.length + 0.01;
      const auto it = points.find(s.point);
      const bool refused = std::find(impossible.begin(), impossible.end(), s.point) != impossible.end();
      if (outside) {
        EXPECT_TRUE(refused && it == points.end()) << "foot beyond the element at s " << f.s;
        continue;
      }
      if (!inside) continue;
      if (it == points.end()) {
        ADD_FAILURE() << "not set out, foot at s " << f.s << " of " << e.length;
        continue;
      }
      const std::vector<double>& w = it->second;
      const Pose q = e.at(f.s);
      EXPECT_EQ(static_cast<int>(w[0]), e.nr);
      EXPECT_NEAR(w[1], e.beginStation + f.s, kPos);
      EXPECT_NEAR(gradDiff(w[2], grads(q.dir)), 0.0, dirTolerance(e));
      EXPECT_NEAR(w[3], f.offset, kPos);
      EXPECT_NEAR(w[4], q.x, kPos);
      EXPECT_NEAR(w[5], q.y, kPos);
      ++singles;
    }
    pairs += static_cast<int>(values.size());
    if (c.separate) separatePairs += static_cast<int>(values.size());
    if (falling) fallingPairs += static_cast<int>(values.size());
    if (c.gap >= 0) ++twoChains;
    if (failureCount() > before && (++failedCases <= 5 || std::getenv("CROSSCHECK_DUMP"))) dumpCase("2103", seed, deck, lst);
  }
  EXPECT_GT(pairs, 2000);
  EXPECT_GT(separatePairs, 500);
  EXPECT_GT(fallingPairs, 500);
  EXPECT_GT(twoChains, 10);
  EXPECT_GT(singles, 250);
}

}  // namespace
}  // namespace liro::crosscheck

namespace liro::crosscheck {
namespace {

// Program 2101 keeps a start station of 0 as 1e-6: stations from 0 on a main
// line taken from its store are set out all the same.
TEST(CrossCheckMainLine, StationsFromZeroAfterAlignmentJob) {
  const std::string deck =
      "90 LIRO-2101 A PROSJEKT3 9 VEGKONTOR 22.12. 2026\n91 RETTLINJE\n92\n93\n1 0 1 0 0 0\n"
      "2 1 0 0 0 0 0 0 0 0 0\n2 1000.000 1100.000 2000.000 2000.000 0 0 0 0 3 3\n99\n"
      "90 LIRO-2103 A PROSJEKT3 10 VEGKONTOR 22.12. 2026\n91 FRA PROFIL 0\n92\n93\n"
      "1 1 -2.0 -2.0\n3 1\n4 0 0 25 0\n99\n90 SLUT\n";
  const std::string lst = testing::runDeck(deck).listingUtf8();
  EXPECT_EQ(lst.find("BEREGNING AVBRUTT"), std::string::npos) << lst;
  for (const char* station : {" 25.000   -2.000", " 50.000   -2.000", " 75.000   -2.000"})
    EXPECT_NE(lst.find(std::string(" HL          ") + station), std::string::npos) << station << "\n" << lst;
}

}  // namespace
}  // namespace liro::crosscheck

namespace liro::crosscheck {
namespace {

// The adjusted-line points left for a 2102 job (transfer option U = 1, the
// main line's stations) and set out there from a traverse (V3 = 1).
TEST(CrossCheckMainLine, AdjustedLineSetOutFromATraverse) {
  int checked = 0;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    Dice dice((seed + seedShift()) * 104729u + 3u);
    Case c = drawCase(dice);
    c.singles.clear();
    Dice more(seed + 7u);
    const std::vector<TraversePoint> traverse = drawTraverse(more, c.road, 501);
    // U = 2 on even seeds: the profiles carry the adjusted line's own stations.
    const bool own = seed % 2 == 0;
    std::string job = mainlineJob(c, true);
    job.insert(job.find("\n1 ") + 1, own ? "7 0 0 2\n" : "7 0 0 1\n");
    const std::string deck = job + "90 LIRO-2102 A KRYSSKONTR 5 VEGKONTOR 22.12. 2026\n91 JUSTERT LINJE\n92\n93\n" +
                             traverseCards(traverse) + "7 0 0 1\n99\n90 SLUT\n";
    const std::string lst = testing::runDeck(deck).listingUtf8();
    const std::string context = "seed " + std::to_string(seed);
    const std::vector<SetOut> points = setOutPoints(lst);
    // Every station the 2103 job set out (but the element begins, which
    // program 2102 lists as tangent points) is set out from the traverse.
    const std::vector<std::string> ls = lines(lst.substr(0, lst.find("LIRO-2102")));
    for (std::size_t i = 0; i + 1 < ls.size(); ++i) {
      if (ls[i].rfind(" HL", 0) != 0 || ls[i + 1].rfind(" JL", 0) != 0 || ls[i].find("SIDEAVST") != std::string::npos)
        continue;
      const std::vector<double> h = numbers(ls[i].substr(3));
      if (h.size() < 5) continue;
      const std::vector<double> j = numbers(ls[i + 1].substr(3));
      if (j.size() < 5) continue;
      bool atBegin = false;
      for (const Elem& e : c.road.els) atBegin = atBegin || std::fabs(h[h.size() - 5] - e.beginStation) < 0.011;
      if (atBegin) continue;
      const double st = own ? j[j.size() - 5] : h[h.size() - 5];
      const bool found = std::any_of(points.begin(), points.end(), [&](const SetOut& o) { return std::fabs(o.key - st) < 0.006; });
      EXPECT_TRUE(found) << context << ": station " << st << " not set out from the traverse";
    }
    for (const SetOut& o : points) {
      // The station to the printed 0.01: an element begin's is its own.
      double key = o.key;
      for (const Elem& e : c.road.els)
        if (std::fabs(e.beginStation - o.key) < 0.006) key = e.beginStation;
      const Pose m = c.road.at(key);
      int row = -1;
      double t = 0.0;
      if (own) {
        // The adjusted line's station: its element and the length along it.
        for (int i = c.first; i <= c.last && row < 0; ++i) {
          const Elem& e = c.adj[i - c.first];
          if (o.key >= e.beginStation - 0.006 && o.key <= e.endStation() + 0.006) row = i, t = o.key - e.beginStation;
        }
        if (row < 0) {
          ADD_FAILURE() << context << ": adjusted-line station " << o.key << " beyond the adjusted line";
          continue;
        }
      } else if (!adjustedPoint(c, m, row, t)) {
        ADD_FAILURE() << context << ": station " << o.key << " set out, but its normal misses the adjusted line";
        continue;
      }
      // The station is printed to 0.01: the point to 0.01 along the line.
      const P2 p = adjusted(c, row).point(t);
      EXPECT_NEAR(o.x, p.x, 0.011) << context << " station " << o.key;
      EXPECT_NEAR(o.y, p.y, 0.011) << context << " station " << o.key;
      // With U = 2 the station printed to 0.01 places the point only to 5 mm.
      EXPECT_TRUE(fitsTraverse(traverse, false, o, p, own ? 0.016 : 0.011))
          << context << " station " << o.key << ": V1 " << o.v1 << " R1 " << o.r1 << " L1 " << o.l1 << " S " << o.s
          << " X " << o.x << " / " << p.x << " Y " << o.y << " / " << p.y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace liro::crosscheck
