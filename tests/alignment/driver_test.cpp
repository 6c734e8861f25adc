// The walk of the driver along prepared tables (interpreted input, local
// coordinates), with a scripted stand-in for the solution methods: which
// method is called with which elements, the breaks, the restarts and the
// bounds that make every deck end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alignment/driver.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::kMarker011;
using liro::alignment::kNoSolution;
using liro::alignment::solveAlignment;
using liro::alignment::Storage;
namespace col = liro::alignment::col;
using liro::testing::TestRun;

enum Kind { kLine, kCircle, kClothoid };

struct Row {
  int m;              // method code
  Kind kind = kLine;
  double c9 = 0.0;    // column 9 marker: 1.0, -1.0 or 0
  bool caRadius = false;  // column 3 = 0.11
  bool lengthMarker = false;  // column 11 = 0.11
  double param = 0.0;
  int flag = 0;
};

void load(Storage& s, const std::vector<Row>& rows) {
  s.n = static_cast<int>(rows.size());
  int e = 0;
  for (const Row& r : rows) {
    ++e;
    s.R(e, col::kElNr) = e;
    s.M(e) = r.m;
    if (r.kind == kCircle) s.R(e, col::kRBeg) = s.R(e, col::kREnd) = 300.0;
    if (r.kind == kClothoid) {
      s.R(e, col::kRBeg) = 15999999934464.0;
      s.R(e, col::kREnd) = 300.0;
    }
    if (r.caRadius) s.R(e, col::kREnd) = kMarker011;
    s.R(e, col::kYEnd) = r.c9;
    if (r.lengthMarker) s.R(e, col::kLEnd) = kMarker011;
    s.R(e, col::kParam) = r.param;
    s.flag(e) = r.flag;
  }
}

struct Call {
  int method, e1, e2, e3;
  bool operator==(const Call& o) const {
    return method == o.method && e1 == o.e1 && e2 == o.e2 && e3 == o.e3;
  }
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << "(" << c.method << ": " << c.e1 << ", " << c.e2 << ", " << c.e3 << ")";
}

// A stand-in for the methods: answers the scripted results in turn (true:
// solved, false: no solution; solved after the script runs out).  A solved
// call marks its elements computed (column 21) and a one-sided method sets
// method code 1 on the element it places, as the methods do.
struct Methods {
  std::vector<bool> script;
  std::vector<Call> calls;
  bool computes = true;

  liro::alignment::MethodCall call() {
    return [this](liro::alignment::Context& run, int method, int& e1, int e2, int e3) {
      calls.push_back({method, e1, e2, e3});
      const std::size_t k = calls.size() - 1;
      if (k < script.size() && !script[k]) {
        run.alignment.status = kNoSolution;
        return;
      }
      if (!computes) return;
      const bool oneSided = method == 2 || method == 4 || method == 7;
      for (int e = std::min(e1, e2); e <= std::max(e1, e2); ++e) run.alignment.R(e, col::kCompLength) = 1.0;
      if (oneSided) run.alignment.M(e1) = 1;
    };
  }
};

struct Outcome {
  std::vector<Call> calls;
  std::string listing;
  std::vector<double> numbers;  // column 1 after the job
};

Outcome solve(const std::vector<Row>& rows, std::vector<bool> script = {}, bool computes = true) {
  TestRun t;
  Storage& s = t.run.alignment;
  load(s, rows);
  Methods methods;
  methods.script = std::move(script);
  methods.computes = computes;
  solveAlignment(t.run, 0.0, 0.0, methods.call());
  Outcome out;
  out.calls = methods.calls;
  out.listing = t.listingUtf8();
  for (int e = 1; e <= static_cast<int>(rows.size()); ++e) out.numbers.push_back(s.R(e, col::kElNr));
  return out;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(RunAlignmentJob, MethodChosenFromTheCodesAndMarkers) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    Call first;
  };
  const Case cases[] = {
      {"gap through a point", {{11}, {0, kCircle, 1.0}, {11}}, {1, 1, 3, 2}},
      {"gap through a point, approximate radius", {{11}, {0, kCircle, 1.0, true}, {11}}, {6, 1, 3, 2}},
      {"gap with a direction condition", {{11}, {0, kCircle, -1.0}, {11}}, {5, 1, 3, 2}},
      {"gap of unknown parameter", {{11}, {0, kClothoid}, {11}}, {3, 1, 3, 2}},
      // A circle without a point of its own: the gap method, forward solution.
      {"circle without a point", {{11}, {0, kCircle}, {11}}, {8, 1, 3, 2}},
      {"circle without a point between clothoids",
       {{1}, {10, kClothoid, 0.0, false, false, 150.0}, {0, kCircle}, {10, kClothoid, 0.0, false, false, 150.0}, {1}},
       {8, 1, 5, 3}},
      {"line without a point", {{11}, {0, kLine}, {11}}, {3, 1, 3, 2}},
      {"circle after a clothoid with a pair's ratio",
       {{11}, {10, kClothoid, 0.0, false, false, 0.4}, {0, kCircle}, {11}}, {3, 1, 4, 3}},
      {"chained elements passed over", {{11}, {10}, {0, kCircle, 1.0}, {10}, {11}}, {1, 1, 5, 3}},
      // the method gets the first element of the fixed run
      {"fixed run passed over", {{11}, {11}, {0, kCircle, 1.0}, {11}}, {1, 1, 4, 3}},
      {"direct placement", {{11}, {1, kCircle}}, {4, 1, 2, 1}},
      {"one-sided, direction condition", {{11}, {1, kCircle, -1.0}}, {2, 1, 2, 1}},
      {"one-sided, clothoid with parameter", {{11}, {1, kClothoid, -1.0, false, false, 80.0}}, {2, 1, 2, 1}},
      {"approximate radius, direction condition", {{11}, {1, kCircle, -1.0, true}}, {7, 1, 2, 1}},
      {"clothoid without parameter", {{11}, {1, kClothoid, -1.0}}, {7, 1, 2, 1}},
      {"clothoid, chain to the next element", {{11}, {1, kClothoid}, {10}, {1}}, {7, 1, 4, 1}},
      {"first element not fixed: backwards", {{0}, {11}}, {2, 1, 2, -1}},
      {"backwards over chained elements", {{0}, {10}, {11}}, {2, 1, 3, -1}},
  };
  for (const Case& c : cases) {
    const Outcome out = solve(c.rows);
    ASSERT_FALSE(out.calls.empty()) << c.name;
    EXPECT_EQ(out.calls.front(), c.first) << c.name;
    EXPECT_EQ(count(out.listing, "AVBRUTT"), 0) << c.name << "\n" << out.listing;
  }
}

TEST(RunAlignmentJob, RunsClosedFromBothSides) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<Call> calls;
  };
  const Case cases[] = {
      {"all fixed: no method", {{11}, {11}, {11}}, {}},
      // an open end: the element before the next fixed one is placed
      // backwards first, then the gap before it forwards
      {"open end", {{11}, {0}, {0}, {1}}, {{2, 3, 4, -1}, {3, 1, 3, 2}}},
      {"open end, element of constant radius", {{11}, {0}, {-1}, {11}}, {{4, 3, 4, -1}, {3, 1, 3, 2}}},
      // a clothoid is placed from the element before it; then backwards on
      {"open end, clothoid", {{11}, {0}, {-1, kClothoid}, {11}}, {{7, 2, 4, -1}, {4, 1, 2, -1}}},
      // the length on the next fixed element turns the order: the gap after
      // it first, then the element placed backwards, then the first gap
      {"turn",
       {{11}, {0}, {-1}, {11, kLine, 0.0, false, true}, {0}, {11}},
       {{3, 4, 6, 5}, {4, 3, 4, -1}, {3, 1, 3, 2}}},
  };
  for (const Case& c : cases) {
    const Outcome out = solve(c.rows);
    EXPECT_EQ(out.calls, c.calls) << c.name;
    EXPECT_EQ(count(out.listing, "AVBRUTT"), 0) << c.name << "\n" << out.listing;
    for (double nr : out.numbers) EXPECT_GT(nr, 0.0) << c.name;
  }
}

const std::string kBreak1 = " BEREGNING AVBRUTT VED ELNR    1.";
const std::string kBreak5 = " BEREGNING AVBRUTT VED ELNR    5.";
const std::string kGoOn5 = "\n\n BEREGNING FORTSATT FRA ELEMENT NR.     5.\n";

TEST(RunAlignmentJob, FailureWithoutRestartElementMarksTheRestNotComputed) {
  const Outcome out = solve({{11}, {0}, {11}, {0}, {11}}, {false});
  EXPECT_EQ(out.calls, (std::vector<Call>{{3, 1, 3, 2}}));
  EXPECT_EQ(count(out.listing, kBreak1), 1) << out.listing;
  EXPECT_EQ(count(out.listing, "FORTSATT"), 0);
  EXPECT_EQ(out.numbers, (std::vector<double>{-1, -2, -3, -4, -5}));
}

TEST(RunAlignmentJob, FailureThenRestartFromTheNextElementFixedAtBothEnds) {
  const std::vector<Row> rows = {{11}, {0}, {11}, {0}, {11, kLine, 0.0, false, false, 0.0, 1}, {0}, {11}};
  {
    const Outcome out = solve(rows, {false});
    EXPECT_EQ(out.calls, (std::vector<Call>{{3, 1, 3, 2}, {3, 5, 7, 6}}));
    EXPECT_EQ(count(out.listing, kBreak1), 1) << out.listing;
    EXPECT_EQ(count(out.listing, kGoOn5), 1) << out.listing;
    EXPECT_EQ(out.numbers, (std::vector<double>{-1, -2, -3, -4, 5, 6, 7}));
  }
  {
    // a second failure at the restart element marks that element too
    const Outcome out = solve(rows, {false, false});
    EXPECT_EQ(count(out.listing, kBreak1), 1) << out.listing;
    EXPECT_EQ(count(out.listing, kGoOn5), 1);
    EXPECT_EQ(count(out.listing, kBreak5), 1);
    EXPECT_EQ(out.numbers, (std::vector<double>{-1, -2, -3, -4, -5, -6, -7}));
  }
}

// A restart forgets the remembered start of a turned step: the computation
// goes on after the break, never back before it.
TEST(RunAlignmentJob, RestartForgetsTheRememberedStart) {
  const std::vector<Row> rows = {{11}, {0}, {-1}, {11, kLine, 0.0, false, true}, {0},
                                 {11, kLine, 0.0, false, false, 0.0, 1}, {0}, {11}};
  const Outcome out = solve(rows, {false});
  EXPECT_EQ(out.calls, (std::vector<Call>{{3, 4, 6, 5}, {3, 6, 8, 7}}));
  EXPECT_EQ(count(out.listing, kBreak1), 1) << out.listing;
  EXPECT_EQ(count(out.listing, "FORTSATT FRA ELEMENT NR.     6."), 1);
  EXPECT_EQ(out.numbers, (std::vector<double>{-1, -2, -3, -4, -5, 6, 7, 8}));
}

// A scan that would leave the alignment breaks off there: no row beyond the
// last element is taken for an element.
TEST(RunAlignmentJob, ScansStayWithinTheAlignment) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<double> numbers;
  };
  const Case cases[] = {
      {"gap without a fixed end", {{11}, {0}}, {-1, -2}},
      {"chain without a fixed end", {{11}, {10}, {10}}, {-1, -2, -3}},
      {"no fixed element", {{0}, {10}, {0}}, {-1, -2, -3}},
      {"open end without a fixed element after it", {{11}, {0}, {-1}}, {-1, -2, -3}},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    load(s, c.rows);
    s.R(s.n + 1, col::kElNr) = 99;  // the row after N is no element
    s.M(s.n + 1) = 11;
    Methods methods;
    solveAlignment(t.run, 0.0, 0.0, methods.call());
    EXPECT_TRUE(methods.calls.empty()) << c.name;
    EXPECT_EQ(count(t.listingUtf8(), kBreak1), 1) << c.name << "\n" << t.listingUtf8();
    for (int e = 1; e <= s.n; ++e) EXPECT_EQ(s.R(e, col::kElNr), c.numbers[static_cast<std::size_t>(e - 1)]) << c.name;
    EXPECT_EQ(s.R(s.n + 1, col::kElNr), 99.0) << c.name;
  }
}

// A method that claims success without computing anything cannot keep the
// job going for ever: the method calls are bounded.
TEST(RunAlignmentJob, MethodCallsAreBounded) {
  const Outcome out = solve({{11}, {1}}, {}, false);
  EXPECT_EQ(out.calls.size(), 60u);  // 20 N + 20
  EXPECT_EQ(count(out.listing, kBreak1), 1) << out.listing;
  EXPECT_EQ(out.numbers, (std::vector<double>{1, -2}));
  EXPECT_NE(out.listing.find("H O V E D P U N K T E R"), std::string::npos);
}

// Elements the walk leaves without any method are reported and not computed:
//  - a turned step (length given on the element it turned at) that runs to
//    the end of the alignment, leaving the run before it unclosed;
//  - a first element short of conditions (negative count), which is no fixed
//    start for a one-sided method nor for passing over the fixed run after it.
// Both break off where the computation stopped, as a failed method does.
TEST(RunAlignmentJob, ElementsNoMethodFixedAreReportedNotComputed) {
  const Row turnAt{11, kLine, 0.0, false, true, 0.0, 1};  // length given, fixed at both ends
  const Row fixedRun{11, kLine, 0.0, false, false, 0.0, 1};
  struct Case {
    const char* name;
    std::vector<Row> rows;
    const char* brokenAt;
    const char* goesOnFrom;  // nullptr: no restart
    std::vector<double> numbers;
    std::vector<Call> calls = {};
  };
  const Case cases[] = {
      {"turned run at the start", {{0}, {-1}, {10, kCircle}, turnAt, {11}, {11}}, "1.", "4.", {-1, -2, -3, 4, 5, 6}},
      // the break at the last element computed before the run
      {"turned run after a gap",
       {{11}, {0}, {11}, {0}, {-1}, turnAt, {11}},
       "3.",
       "6.",
       {1, 2, 3, -4, -5, 6, 7},
       {{3, 1, 3, 2}}},
      {"turned run, no restart element", {{0}, {-1}, {11, kLine, 0.0, false, true}, {11}}, "1.", nullptr,
       {-1, -2, -3, -4}},
      {"first element short of conditions before a circle", {{-1}, {1, kCircle}}, "1.", nullptr, {-1, -2}},
      {"first element short of conditions before a fixed run", {{-1}, fixedRun, {11}}, "1.", "2.", {-1, 2, 3}},
  };
  for (const Case& c : cases) {
    const Outcome out = solve(c.rows);
    EXPECT_EQ(out.calls, c.calls) << c.name;
    EXPECT_EQ(count(out.listing, std::string(" BEREGNING AVBRUTT VED ELNR    ") + c.brokenAt + "\n"), 1)
        << c.name << "\n" << out.listing;
    EXPECT_EQ(count(out.listing, "FORTSATT"), c.goesOnFrom ? 1 : 0) << c.name;
    if (c.goesOnFrom) {
      EXPECT_EQ(count(out.listing, std::string(" BEREGNING FORTSATT FRA ELEMENT NR.     ") + c.goesOnFrom + "\n"), 1)
          << c.name << "\n" << out.listing;
    }
    EXPECT_EQ(out.numbers, c.numbers) << c.name;
  }
}

TEST(RunAlignmentJob, LastElementMustCloseTheAlignment) {
  struct Case {
    Row last;
    bool reported;
  };
  const Case cases[] = {
      {{11}, false},
      {{1, kCircle}, false},
      {{12, kLine, 0.0, false, false, 40.0}, false},
      {{2, kLine, 0.0, false, true}, false},
      {{12}, true},
      {{10}, true},
      {{0}, true},
      {{-1}, true},
  };
  for (const Case& c : cases) {
    TestRun t;
    Storage& s = t.run.alignment;
    load(s, {{11}, c.last});
    Methods methods;
    solveAlignment(t.run, 0.0, 0.0, methods.call());
    const std::string expected = " ELEMENT    2. LINJE ER OVER- ELLER UNDERBESTEMT,S 1,11/I" +
                                 std::string(c.last.m < 0 || c.last.m > 9 ? "" : " ") + std::to_string(c.last.m);
    EXPECT_EQ(count(t.listingUtf8(), expected), c.reported ? 1 : 0) << c.last.m << "\n" << t.listingUtf8();
  }
}

TEST(RunAlignmentJob, OpenLastElementIsClosedFromItsLength) {
  // A line from the local origin in direction 0.5 with the length 50 in
  // column 4, last of a fixed run.
  TestRun t;
  Storage& s = t.run.alignment;
  load(s, {{12}, {12, kLine, 0.0, false, false, 50.0}});
  s.R(1, col::kCompLength) = 10.0;
  s.R(1, col::kTangentX) = 1.0;
  s.R(2, col::kOffDirStart) = 0.5;
  s.R(2, col::kDirStart) = 0.5;
  s.R(2, col::kLengthCopy) = 50.0;
  s.R(2, col::kTangentX) = 1.0;
  Methods methods;
  solveAlignment(t.run, 100.0, 200.0, methods.call());
  EXPECT_TRUE(methods.calls.empty());
  EXPECT_DOUBLE_EQ(s.R(2, col::kCompLength), 50.0);
  EXPECT_NEAR(s.R(2, col::kYEnd), 100.0 + 50.0 * std::sin(0.5), 1e-9);
  EXPECT_NEAR(s.R(2, col::kXEnd), 200.0 + 50.0 * std::cos(0.5), 1e-9);
  EXPECT_NEAR(s.R(2, col::kDirEnd), 0.5 * 200.0 / M_PI, 1e-6);
}

TEST(RunAlignmentJob, TraceOfEveryMethodCall) {
  TestRun t;
  Storage& s = t.run.alignment;
  load(s, {{11}, {0}, {11}});
  s.printSwitch = -1.0;
  Methods methods;
  methods.script = {false};
  solveAlignment(t.run, 0.0, 0.0, methods.call());
  EXPECT_NE(t.listingUtf8().find(" **HPHP, KA=    1 KE=    3 KZ3=    2 KO=    1 I= 1000 KZ2=    0\n"),
            std::string::npos)
      << t.listingUtf8();
}

TEST(RunAlignmentJob, NoElementsNoResultListing) {
  TestRun t;
  Storage& s = t.run.alignment;
  s.n = 0;
  Methods methods;
  solveAlignment(t.run, 0.0, 0.0, methods.call());
  EXPECT_TRUE(methods.calls.empty());
  EXPECT_EQ(t.listingUtf8(), "");
}

}  // namespace

namespace {

// A deck cut short by the next job's program card, or without its card 1 or
// its third title card, is not solved.
TEST(RunAlignmentJob, DeckThatCannotBeComputedEndsAfterItsMessages) {
  const char* const unusable[] = {
      "91 A\n92 B\n93 C\n1 0 1 100\n2 1 0 0 0 0\n2 1000 1100 2000 2000 0 0 0 0 3 3\n90 2101\n",
      "91 A\n92 B\n93 C\n2 2 0 0 0 0\n2 1000 1100 2000 2000 0 0 0 0 3 3\n99\n",  // no card 1
      "91 A\n92 B\n94 C\n1 0 1 100\n99\n",                                        // no third title card
  };
  for (const char* deck : unusable) {
    liro::testing::TestRun t(deck);
    liro::alignment::runAlignmentJob(t.run);
    const std::string out = t.listingUtf8();
    EXPECT_EQ(out.find("H O V E D P U N K T E R"), std::string::npos) << deck << "\n" << out;
    EXPECT_EQ(out.find("AVBRUTT"), std::string::npos) << deck << "\n" << out;
  }
}

}  // namespace
