// Program 2102 on random roads: a traverse laid along the road a few tens of
// metres to either side, the road's elements set out at a fixed interval with
// side offsets that change from element to element, and single points beside
// the road.  Every printed point is compared with the road drawn here, and
// its polar (V1, R1, V2, R2) and orthogonal (L1, L2, S) values with those
// computed here from one of the traverse's sides.
#include <gtest/gtest.h>

#include "crosscheck/road.hpp"
#include "listing/cp865.hpp"
#include "support/run_deck.hpp"

namespace liro::crosscheck {
namespace {

// Draws a random road with a 2102 job to suit it, runs the job and recomputes the printed figures
// from the same drawn data. drawCase() fills a Case, traverseJob() writes it out as card text, and
// the test sorts the listing's lines into lists of set-out records before comparing them with the
// geometry. A Case holds rising stations throughout: for a falling job they are converted on the
// way into the deck and back again after reading. The listing is read by section headings and by
// how many numbers stand on a line, so a record of another shape is skipped; the totals at the end
// guard against that.
struct Case {
  Road road;
  std::vector<double> offsets;  // at the begin of every element, and at the end of the last
  double interval = 20.0;
  std::vector<TraversePoint> traverse;
  std::vector<TraversePoint> singles;
  bool fromReferenceSide = false;  // V5
  double chordInterval = 0.0;      // table 4: chord points, then the line from them
  std::vector<double> profiles;    // table 5: chord points at these stations, then the line from them
  // Stations as the road has them, with from at least 5 m below to. Two ranges of one job lie more
  // than 1 m apart, so a station belongs to one range at most.
  struct Range {
    double from = 0.0, to = 0.0;
    int a = 0, b = 0;  // traverse point numbers (a = 0: the stations are not set out)
  };
  std::vector<Range> ranges;       // table 6
};

// Element i runs from offsets[i] to offsets[i + 1], so offsets needs one entry more than there are
// elements. Neighbours share the entry at their junction, which keeps the offset line continuous
// there.
OffsetElem offsetElem(const Case& c, int i) { return {c.road.els[i], c.offsets[i], c.offsets[i + 1]}; }

// The draws depend on their order: one added, removed or moved changes everything drawn after it
// for that seed. A case has chord points at an interval, chord points at listed stations, or none,
// but never both kinds.
Case drawCase(Dice& dice) {
  Case c;
  c.road = drawRoad(dice, dice.integer(1, 2));
  const int n = static_cast<int>(c.road.els.size());
  double off = dice.chance(0.4) ? 0.0 : mm(dice.uniform(-6.0, 6.0));
  for (int i = 0; i <= n; ++i) {
    c.offsets.push_back(off);
    // The change comes after the push, so it first applies to the next entry. Where no change is
    // drawn, the element between the two entries runs parallel to the road.
    if (dice.chance(0.3)) off = mm(off + dice.uniform(-1.5, 1.5));
  }
  const double intervals[] = {10.0, 20.0, 25.0};
  c.interval = intervals[dice.integer(0, 2)];
  c.fromReferenceSide = dice.chance(0.25);
  // Chord points at most 100 a job (more stop the run): a few per element.
  if (dice.chance(0.35)) c.chordInterval = c.interval * dice.integer(2, 5);
  // Too many chord points: the interval is given up, not widened. A 3000 m road at 40 m would give
  // 75, over the limit of 70. With no interval drawn the quotient is infinite and the 0.0 simply
  // stays.
  if ((c.road.endStation() - c.road.startStation) / c.chordInterval > 70.0) c.chordInterval = 0.0;
  if (c.chordInterval == 0.0 && dice.chance(0.4)) {
    // Chord profiles 30-150 m apart, to the centimetre, clear of the element
    // junctions (a profile there is the tangent point).
    for (double st = c.road.startStation + dice.uniform(5.0, 60.0); st < c.road.endStation() - 1.0 &&
                                                                      c.profiles.size() < 90;
         st += dice.uniform(30.0, 150.0)) {
      // Rounded before the clearance test, since the rounded station is the one punched and later
      // expected in the listing.
      const double p = std::round(st * 100.0) / 100.0;
      bool clear = true;
      for (const Elem& e : c.road.els) clear = clear && std::fabs(p - e.beginStation) > 0.05 && std::fabs(p - e.endStation()) > 0.05;
      // A station too near a junction is dropped, not moved, so the list can have gaps and may
      // even end up empty. An empty list makes it a job without chord points.
      if (clear) c.profiles.push_back(p);
    }
  }
  // Numbers are consecutive from 1, or from a multiple of ten between 1000 and 1500. They are
  // unique within the job, which the look-ups by number rely on.
  int number = dice.chance(0.5) ? 1 : 1000 + 10 * dice.integer(0, 50);
  // The first point lies 20 to 80 m before the road's start and the last more than 20 m past its
  // end. The exit is tested after the push, so there are at least two points and hence at least
  // one side.
  for (double st = c.road.startStation - dice.uniform(20.0, 80.0);; st += dice.uniform(150.0, 400.0)) {
    const P2 p = rightOf(c.road.at(st), dice.sign() * dice.uniform(15.0, 60.0));
    c.traverse.push_back({number++, {mm(p.x), mm(p.y)}});
    if (st > c.road.endStation() + 20.0) break;
  }
  // Station ranges: a stretch set out from the side nearest to it, or left out.
  for (int k = dice.chance(0.4) ? dice.integer(1, 2) : 0; k > 0; --k) {
    const double from = mm(dice.uniform(std::max(c.road.startStation, 30.0), c.road.endStation() - 50.0));
    const double to = mm(std::min(from + dice.uniform(40.0, 300.0), c.road.endStation() - 1.0));
    // A skipped attempt is not drawn again, so a case may have fewer ranges than k began with.
    if (to <= from + 5.0) continue;
    bool overlaps = false;
    // Ranges must be clear of each other by more than 1 m. With 100 - 200 taken, 200.5 - 260 is
    // refused, because 200.5 <= 201 and 260 >= 99.
    for (const Case::Range& r : c.ranges) overlaps = overlaps || (from <= r.to + 1.0 && to >= r.from - 1.0);
    if (overlaps) continue;
    // The nearest side is the one whose two end points have the smallest sum of distances to the
    // road at the middle of the range. Neighbouring entries in the traverse form the sides, hence
    // best + 1 below.
    const P2 mid = pos(c.road.at((from + to) / 2));
    std::size_t best = 0;
    for (std::size_t i = 0; i + 1 < c.traverse.size(); ++i)
      if (dist(mid, c.traverse[i].p) + dist(mid, c.traverse[i + 1].p) <
          dist(mid, c.traverse[best].p) + dist(mid, c.traverse[best + 1].p))
        best = i;
    if (dice.chance(0.25)) {
      c.ranges.push_back({from, to, 0, 0});
    } else {
      c.ranges.push_back({from, to, c.traverse[best].number, c.traverse[best + 1].number});
    }
  }
  // Counting k down gives every single point its own number, from the first k to 1; the check
  // finds a point in the listing by that number.
  for (int k = dice.integer(3, 12); k > 0; --k) {
    const double st = dice.uniform(c.road.startStation, c.road.endStation());
    const P2 p = rightOf(c.road.at(st), dice.uniform(-40.0, 40.0));
    c.singles.push_back({k, {mm(p.x), mm(p.y)}});
  }
  return c;
}

// Writes the job's cards up to and including card 99; the caller adds the closing 90. The element
// cards are needed in the deck only when no 2101 job runs ahead of it. Falling changes stations
// and the sign of the intervals, while coordinates and side offsets stay as drawn.
std::string traverseJob(const Case& c, bool withCards, bool falling = false) {
  const auto st = [&](double s) { return falling ? fallingStation(s) : s; };
  const double sign = falling ? -1.0 : 1.0;
  std::string d = "90 LIRO-2102 A KRYSSKONTR 4 VEGKONTOR 22.12. 2026\n91 LINJE OG PUNKTER FRA POLYGONDRAG\n92\n93\n";
  for (const TraversePoint& t : c.traverse)
    d += "3 " + std::to_string(t.number) + " " + num(t.p.x) + " " + num(t.p.y) + "\n";
  for (const TraversePoint& s : c.singles)
    d += "2 " + std::to_string(s.number) + " " + num(s.p.x) + " " + num(s.p.y) + "\n";
  if (c.fromReferenceSide) d += "7 0 0 0 0 1\n";
  for (const Case::Range& r : c.ranges)
    d += "6 " + num(st(r.from)) + " " + num(st(r.to)) + " " + std::to_string(r.a) + " " + std::to_string(r.b) + "\n";
  if (c.chordInterval != 0.0) d += "4 " + num(sign * c.chordInterval) + "\n";
  // Five stations to a card: 12 profiles give cards with 5, 5 and 2.
  for (std::size_t i = 0; i < c.profiles.size(); i += 5) {
    d += "5";
    for (std::size_t k = i; k < std::min(i + 5, c.profiles.size()); ++k) {
      d += ' ';
      d += num(st(c.profiles[k]));
    }
    d += "\n";
  }
  for (std::size_t i = 0; i < c.road.els.size(); ++i)
    d += "1 " + std::to_string(c.road.els[i].nr) + " " + num(sign * c.interval) + " " + num(c.offsets[i]) + " " +
         num(c.offsets[i + 1]) + "\n";
  if (withCards) d += table10Cards(c.road.els, falling);
  d += "99\n";
  return d;
}


TEST(CrossCheckTraverse, RandomRoadsFromTraverses) {
  int lineChecked = 0, singleChecked = 0, failedCases = 0, profileJobs = 0, profilePoints = 0, rangeChecked = 0, fallingJobs = 0, tangentChecked = 0, chordSidesChecked = 0, headersChecked = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    // The seed alone fixes a case, so a failing one can be repeated. seedShift() moves the whole
    // run of seeds to other cases.
    Dice dice((seed + seedShift()) * 15485863u + 11u);
    const Case c = drawCase(dice);
    // Every third seed lets 2101 compute the road first, and its deck then holds no element cards
    // of its own for 2102.
    const bool via2101 = seed % 3 == 0;
    // Every fourth job of cards with the stations falling along the road
    // (negative intervals).
    const bool falling = !via2101 && seed % 4 == 1;
    const std::string deck =
        (via2101 ? alignmentJob(c.road) : std::string()) + traverseJob(c, !via2101, falling) + "90 SLUT\n";
    const testing::DeckResult r = testing::runDeck(deck);
    const std::string lst = r.listingUtf8();
    const std::string context = "seed " + std::to_string(seed) + (via2101 ? " (after 2101)" : "");
    // Failures are counted across all seeds, so the difference from this value tells whether the
    // present seed failed.
    const int before = failureCount();
    const std::vector<std::string> ls = lines(lst);
    std::vector<SetOut> linePoints, singlePoints, chordPoints, fromChords;
    struct ChordSide {
      double from, to, direction, distance;
    };
    std::vector<ChordSide> chordSides;
    // Kept from one line to the next: the chord sides printed below a " K" line belong to its
    // station.
    double recordStation = 0.0;
    int noData = 0;
    enum class Part { None, Single, Line, Chord, ChordLine } part = Part::None;
    bool inJob = false;
    // Records take up to three lines, so two lines of look-ahead must exist.
    for (std::size_t i = 0; i + 2 < ls.size(); ++i) {
      const std::string& l = ls[i];
      // Skips what 2101 printed ahead of this job, where similar rows of numbers could be taken
      // for set-out points.
      if (l.find("LIRO-2102") != std::string::npos) inJob = true;
      if (!inJob) continue;
      if (l.find("BEREGNING AVBRUTT") != std::string::npos) ADD_FAILURE() << context << ": " << l;
      if (l.find("UTSETTING AV ENKELTPUNKT") != std::string::npos) part = Part::Single;
      if (l.find("UTSETTING AV LINJE FRA POLYGONDRAG") != std::string::npos) part = Part::Line;
      if (l.find("UTSETTING AV KORDEPUNKT") != std::string::npos) part = Part::Chord;
      if (l.find("UTSETTING AV LINJE FRA KORDEPUNKT") != std::string::npos) part = Part::ChordLine;
      const bool chordLine = l.rfind(" K ", 0) == 0;
      std::vector<double> a = numbers(chordLine ? l.substr(2) : l);
      const std::vector<double> b = numbers(ls[i + 1]), c3 = numbers(ls[i + 2]);
      if (part == Part::Chord && chordLine && a.size() == 7) a.pop_back();  // the element's side offset
      if (part == Part::ChordLine) {
        // Chord-point blocks: " K" station ..., then lines of a direction,
        // a distance, "K" and the station of a neighbouring chord point.
        if (chordLine) recordStation = std::atof(l.c_str() + 2);
        {
          std::istringstream in(l);
          std::vector<std::string> w;
          for (std::string t; in >> t;) w.push_back(t);
          // Four words with "K" as the third: direction, distance, "K", station. The numeric tests
          // on the first two keep out lines of plain text.
          if (w.size() == 4 && w[2] == "K" && !numbers(w[0]).empty() && !numbers(w[1]).empty())
            chordSides.push_back({recordStation, std::atof(w[3].c_str()), std::atof(w[0].c_str()), std::atof(w[1].c_str())});
        }
        // A point set out from chord points takes three lines, with 1, 5 and 3 numbers. The last
        // two hold eight values where the record has ten, so its third and eighth fields are
        // filled with 0.0.
        if (a.size() == 1 && b.size() == 5 && c3.size() == 3) {
          fromChords.push_back({b[0], b[1], 0.0, b[2], b[3], b[4], c3[0], 0.0, c3[1], c3[2]});
          i += 2;
        }
        // The two-line form below must not be tried in this part.
        continue;
      }
      // The common form: six numbers, then four. In the chord-point part only " K" lines count,
      // elsewhere only lines without it.
      if (a.size() == 6 && b.size() == 4 && (part == Part::Chord) == chordLine) {
        (part == Part::Single ? singlePoints : part == Part::Chord ? chordPoints : linePoints)
            .push_back({a[0], a[1], a[2], a[3], a[4], a[5], b[0], b[1], b[2], b[3]});
        // The second line of the record has been used, so it must not be read as the start of
        // another.
        ++i;
      } else if (a.size() == 2 && b.size() == 1 && l.size() > 40) {
        // Two numbers and then one, instead of six and four: the point is there but its
        // setting-out values are not.
        ++noData;
      }
    }
    EXPECT_EQ(noData, 0) << context << ": points without setting-out data";
    // Traverse-point headers: " PP" k, direction and distance to a neighbour,
    // "PP" and its number, X of k; then direction, distance, "PP", number, Y
    // of k (or Y alone).  In the traverse parts only.
    {
      // A second pass over the listing with its own section state, since the first one jumps over
      // lines it has used up.
      Part at = Part::None;
      const auto pointOf = [&](int number) -> const TraversePoint* {
        for (const TraversePoint& t : c.traverse)
          if (t.number == number) return &t;
        return nullptr;
      };
      // Reads four words beginning at from: direction, distance, "PP" and the neighbour's number.
      // In the first header line they are words 2 to 5, in the second 0 to 3.
      const auto neighbour = [&](const TraversePoint& k, const std::vector<std::string>& w, std::size_t from) {
        const TraversePoint* n = pointOf(std::atoi(w[from + 3].c_str()));
        if (!n) {
          ADD_FAILURE() << "no traverse point " << w[from + 3];
          return;
        }
        const double d = dist(k.p, n->p);
        EXPECT_NEAR(std::atof(w[from + 1].c_str()), d, 0.006);
        if (d > 0.0) {
          // Directions are counted from the X axis towards the Y axis, hence y before x in atan2.
          EXPECT_NEAR(gradDiff(std::atof(w[from].c_str()), grads(std::atan2(n->p.y - k.p.y, n->p.x - k.p.x))), 0.0,
                      0.0011);
        }
        ++headersChecked;
      };
      for (std::size_t i = 0; i + 1 < ls.size(); ++i) {
        const std::string& l = ls[i];
        if (l.find("LIRO-2102") != std::string::npos) at = Part::None;
        if (l.find("UTSETTING AV ENKELTPUNKT") != std::string::npos) at = Part::Single;
        if (l.find("UTSETTING AV LINJE FRA POLYGONDRAG") != std::string::npos) at = Part::Line;
        if (l.find("UTSETTING AV KORDEPUNKT") != std::string::npos) at = Part::Chord;
        if (l.find("UTSETTING AV LINJE FRA KORDEPUNKT") != std::string::npos) at = Part::ChordLine;
        if (at == Part::None || at == Part::ChordLine || l.rfind(" PP", 0) != 0) continue;
        std::istringstream a(l), b(ls[i + 1]);
        std::vector<std::string> wa, wb;
        for (std::string w; a >> w;) wa.push_back(w);
        for (std::string w; b >> w;) wb.push_back(w);
        // Other lines that begin with " PP" are passed over; the floor on headersChecked shows if
        // too many are.
        if (wa.size() != 7 || wa[0] != "PP" || wa[4] != "PP") continue;
        const TraversePoint* k = pointOf(std::atoi(wa[1].c_str()));
        SCOPED_TRACE(context + " header of PP " + wa[1]);
        if (!k) {
          ADD_FAILURE() << "no such traverse point";
          continue;
        }
        EXPECT_NEAR(std::atof(wa[6].c_str()), k->p.x, 0.0006);
        neighbour(*k, wa, 2);
        if (wb.size() == 5 && wb[2] == "PP") {
          EXPECT_NEAR(std::atof(wb[4].c_str()), k->p.y, 0.0006);
          neighbour(*k, wb, 0);
        } else if (wb.size() == 1) {
          EXPECT_NEAR(std::atof(wb[0].c_str()), k->p.y, 0.0006);
        }
        ++i;
      }
    }
    // Tangent-point lines: " T" station "ELNR" number letter "=" value X, then
    // Y alone or "ELNR" number letter "=" value Y (the element that begins).
    for (std::size_t i = 0; i + 1 < ls.size(); ++i) {
      // With " T" cut off, the first line's words are station, "ELNR", number, letter, "=", value
      // and X, so X is word 6. The second line has no station and its Y is word 5.
      if (ls[i].rfind(" T ", 0) != 0 || ls[i].find("ELNR") == std::string::npos) continue;
      std::istringstream a(ls[i].substr(2)), b(ls[i + 1]);
      std::vector<std::string> wa, wb;
      for (std::string w; a >> w;) wa.push_back(w);
      for (std::string w; b >> w;) wb.push_back(w);
      if (wa.size() < 7) continue;
      const double printed = std::atof(wa[0].c_str());
      // The function that made the falling station is used to undo it, so it has to be its own
      // inverse.
      const double st = falling ? fallingStation(printed) : printed;
      const double x = std::atof(wa[6].c_str());
      // The full second line has Y last, the short one has nothing else. An empty line gives 0,
      // which then fails against the drawn point unless that lies at 0 too.
      const double y = std::atof((wb.size() >= 6 ? wb[5] : wb.empty() ? std::string("0") : wb[0]).c_str());
      SCOPED_TRACE(context + " tangent point at " + wa[0]);
      // Between two elements both are found, at the road's start only begins and at its end only
      // ends; -1 means none.
      int begins = -1, ends = -1;
      for (std::size_t k = 0; k < c.road.els.size(); ++k) {
        if (std::fabs(c.road.els[k].beginStation - st) < 0.011) begins = static_cast<int>(k);
        if (std::fabs(c.road.els[k].endStation() - st) < 0.011) ends = static_cast<int>(k);
      }
      if (begins < 0 && ends < 0) {
        ADD_FAILURE() << "no element begins or ends there";
        continue;
      }
      // At a junction either element gives the same point, because both use the same offset there.
      const P2 p = begins >= 0 ? offsetElem(c, begins).point(0.0)
                               : offsetElem(c, ends).point(c.road.els[ends].length);
      EXPECT_NEAR(x, p.x, 0.011);
      EXPECT_NEAR(y, p.y, 0.011);
      const auto value = [](const Elem& e) { return e.clothoid() ? e.a : e.rBeg; };
      // at is the word with the element number; its letter follows, then "=" and the value, which
      // is a "-" for a straight line.
      const auto check = [&](const std::vector<std::string>& w, std::size_t at, const Elem& e) {
        EXPECT_EQ(std::atoi(w[at].c_str()), e.nr);
        EXPECT_EQ(w[at + 1], e.clothoid() ? "A" : "R");
        if (e.line()) {
          EXPECT_EQ(w[at + 3], "-");
        } else {
          EXPECT_NEAR(std::atof(w[at + 3].c_str()), value(e), 0.006);
        }
      };
      // First line: the element that ends there, or the line's first element.
      check(wa, 2, c.road.els[ends >= 0 ? ends : begins]);
      if (wb.size() >= 6 && wb[0] == "ELNR" && begins >= 0) check(wb, 1, c.road.els[begins]);
      ++tangentChecked;
    }
    if (falling) {
      // From here on all stations rise with the road. The single points are left out because their
      // key is a point number, not a station.
      for (std::vector<SetOut>* list : {&linePoints, &chordPoints, &fromChords})
        for (SetOut& o : *list) o.key = fallingStation(o.key);
      for (ChordSide& k : chordSides) k.from = fallingStation(k.from), k.to = fallingStation(k.to);
      ++fallingJobs;
    }
    // The chord sides of the chord-point blocks: direction and distance from
    // one chord point to its neighbour, both points where the road has them.
    const auto chordPointAt = [&](double st) {
      const int ei = c.road.elementAt(st);
      const OffsetElem oe = offsetElem(c, ei);
      return oe.point(st - oe.e.beginStation);
    };
    for (const ChordSide& k : chordSides) {
      const P2 a = chordPointAt(k.from), b = chordPointAt(k.to);
      const double d = dist(a, b);
      SCOPED_TRACE(context + " chord side " + std::to_string(k.from) + " - " + std::to_string(k.to));
      EXPECT_NEAR(k.distance, d, 0.011);
      // A 0.011 m error in position turns a short side more than a long one, so the tolerance
      // follows the distance: about 0.007 + 0.001 at 100 m. Below 0.02 m the direction says
      // nothing and is not compared.
      if (d > 0.02) {
        EXPECT_NEAR(gradDiff(k.direction, grads(std::atan2(b.y - a.y, b.x - a.x))), 0.0,
                    grads(std::atan2(0.011, d)) + 0.001);
      }
      ++chordSidesChecked;
    }

    // Set-out points of the line: the station to the printed 0.01 is a
    // multiple of the step or an element's begin or end.
    const auto checkLine = [&](const std::vector<SetOut>& points, double step, const char* what,
                               const std::vector<P2>* chords, const std::vector<double>* expected = nullptr) {
      // seen collects the unrounded stations for the completeness check at the end; exact collects
      // the computed points, which become the chord points for the next call.
      std::vector<double> seen;
      std::vector<P2> exact;
      for (const SetOut& o : points) {
        // The nearest multiple of the step: with 20 m, a printed 140.00 gives 140, while 133.47
        // also gives 140 and is left 6.53 off, to be sought among the element ends.
        double st = std::round(o.key / step) * step;
        if (expected) {
          // Farther away than any real station, so the first expected one replaces it. With none
          // expected it stays and the point is reported below.
          st = 1e300;
          for (double e : *expected)
            if (std::fabs(e - o.key) < std::fabs(st - o.key)) st = e;
        }
        if (std::fabs(st - o.key) > 0.006) {
          for (const Elem& e : c.road.els) {
            if (std::fabs(e.endStation() - o.key) < 0.011) st = e.endStation();
            if (std::fabs(e.beginStation - o.key) < 0.011) st = e.beginStation;
          }
        }
        SCOPED_TRACE(context + " " + what + " at station " + std::to_string(o.key));
        if (std::fabs(st - o.key) > 0.011) {
          ADD_FAILURE() << "a station neither on the interval nor at an element's end";
          continue;
        }
        // Entered before the values are compared, so a point with wrong values is not reported as
        // missing as well.
        seen.push_back(st);
        const int ei = c.road.elementAt(st);
        const OffsetElem oe = offsetElem(c, ei);
        const P2 p = oe.point(st - oe.e.beginStation);
        exact.push_back(p);
        EXPECT_NEAR(o.x, p.x, 0.011);
        EXPECT_NEAR(o.y, p.y, 0.011);
        bool any = false;
        const Case::Range* range = nullptr;
        // The product is positive inside the range, zero at its ends and negative outside. For 200
        // - 300, station 250 gives 2500 and 310 gives -1100.
        for (const Case::Range& r : c.ranges)
          if (!range && (st - r.from) * (r.to - st) >= 0.0) range = &r;
        if (range && range->a == 0) {
          ADD_FAILURE() << "set out in a range left out";
          continue;
        }
        // Ranges name traverse points, so they bind the points set out from the traverse, chord
        // points included, but not those set out from chords.
        if (range && !chords) {
          // Only the range's side.
          std::size_t i = 0;
          while (i + 1 < c.traverse.size() && c.traverse[i].number != range->a) ++i;
          // If the range's first point is not in the traverse, the search stops at the last point
          // and any stays false.
          any = i + 1 < c.traverse.size() && fits(c.fromReferenceSide, o, p, c.traverse[i].p, c.traverse[i + 1].p);
          EXPECT_TRUE(any) << "not set out from the range's side " << range->a << " - " << range->b;
          ++lineChecked;
          ++rangeChecked;
          continue;
        }
        // Each point is paired with the next three at most, which leaves room for two tangent
        // points between the ends of a chord.
        if (chords) {
          // Chord sides join chord points; tangent points printed among them
          // in the chord-point part are no chord points.
          for (std::size_t i = 0; i < chords->size() && !any; ++i)
            for (std::size_t j = i + 1; j < std::min(chords->size(), i + 4) && !any; ++j)
              any = fits(c.fromReferenceSide, o, p, (*chords)[i], (*chords)[j], false);
        } else {
          for (std::size_t i = 0; i + 1 < c.traverse.size() && !any; ++i)
            any = fits(c.fromReferenceSide, o, p, c.traverse[i].p, c.traverse[i + 1].p);
        }
        EXPECT_TRUE(any) << "no side gives V1 " << o.v1 << " R1 " << o.r1 << " L1 " << o.l1 << " S " << o.s
                         << " V2 " << o.v2 << " R2 " << o.r2 << " L2 " << o.l2;
        ++lineChecked;
      }
      // Every station of the step within the line, once (those within 0.01
      // of an element's begin are the element's begin).
      std::vector<double> stations;
      if (expected) {
        stations = *expected;
      } else {
        // The first multiple beyond the start: 120 for a start at 105 or at 100 with a 20 m step.
        // A start that is itself a multiple is the first element's begin and needs no entry.
        const double first = std::floor(c.road.startStation / step) * step + step;
        for (double st = first; st < c.road.endStation() - 0.011; st += step) stations.push_back(st);
      }
      for (const double st : stations) {
        bool leftOut = false;
        // The limit is slightly negative, so a station that rounding puts just outside a left-out
        // range is not demanded either.
        for (const Case::Range& r : c.ranges) leftOut = leftOut || (r.a == 0 && (st - r.from) * (r.to - st) >= -0.011);
        if (leftOut) continue;
        bool atBegin = false;
        for (const Elem& e : c.road.els) atBegin = atBegin || std::fabs(st - e.beginStation) < 0.0099;
        if (atBegin) continue;
        // Stations summed step by step and those got by rounding may differ in the last digits,
        // hence 1e-6. A count of 0 is a missing point, 2 a point printed twice.
        const auto count = std::count_if(seen.begin(), seen.end(), [&](double s) { return std::fabs(s - st) < 1e-6; });
        EXPECT_EQ(count, 1) << context << ": " << what << " at station " << st;
      }
      // In listing order, which the pairing of neighbours above depends on.
      return exact;
    };
    if (!c.profiles.empty()) {
      ++profileJobs;
      profilePoints += static_cast<int>(chordPoints.size() + fromChords.size());
      // The chord points come first, since the line points are checked against sides between them.
      // The listed stations replace the interval as the expected ones.
      const std::vector<P2> chords = checkLine(chordPoints, c.interval, "chord point", nullptr, &c.profiles);
      checkLine(fromChords, c.interval, "line point from the chord points", &chords);
    } else if (c.chordInterval == 0.0) {
      checkLine(linePoints, c.interval, "line point", nullptr);
    } else {
      // Here the chord points have their own, longer step, while the line from them keeps the
      // ordinary interval.
      const std::vector<P2> chords = checkLine(chordPoints, c.chordInterval, "chord point", nullptr);
      checkLine(fromChords, c.interval, "line point from the chord points", &chords);
    }
    // Single points.
    for (const TraversePoint& s : c.singles) {
      // For a single point the key is its number.
      const auto it = std::find_if(singlePoints.begin(), singlePoints.end(),
                                   [&](const SetOut& o) { return static_cast<int>(o.key) == s.number; });
      SCOPED_TRACE(context + " single point " + std::to_string(s.number));
      if (it == singlePoints.end()) {
        ADD_FAILURE() << "not set out";
        continue;
      }
      EXPECT_NEAR(it->x, s.p.x, 0.006);
      EXPECT_NEAR(it->y, s.p.y, 0.006);
      bool any = false;
      // Which side the program chose is not checked: one that yields all the printed values is
      // enough.
      for (std::size_t i = 0; i + 1 < c.traverse.size() && !any; ++i) any = fits(c.fromReferenceSide, *it, s.p, c.traverse[i].p, c.traverse[i + 1].p);
      EXPECT_TRUE(any) << "no traverse side gives the printed values";
      ++singleChecked;
    }
    // The first five failing seeds are dumped, or all of them with CROSSCHECK_DUMP set.
    if (failureCount() > before && (++failedCases <= 5 || std::getenv("CROSSCHECK_DUMP")))
      dumpCase("2102", seed, deck, lst);
  }
  // Lines of unexpected shape are passed over in silence, so these floors make the test fail if
  // the listing is no longer recognised or the draws stop producing a kind of job.
  EXPECT_GT(lineChecked, 8000);
  EXPECT_GT(profileJobs, 20);
  EXPECT_GT(rangeChecked, 150);
  // Seeds 1 to 150 give 26 falling jobs: 38 leave 1 when divided by 4, and 12 of those are
  // multiples of 3, which run after 2101. A changed seed count or rule may need a new floor.
  EXPECT_GT(fallingJobs, 20);
  EXPECT_GT(tangentChecked, 500);
  EXPECT_GT(chordSidesChecked, 1000);
  EXPECT_GT(headersChecked, 2000);
  EXPECT_GT(profilePoints, 2000);
  EXPECT_GT(singleChecked, 800);
}

}  // namespace
}  // namespace liro::crosscheck
