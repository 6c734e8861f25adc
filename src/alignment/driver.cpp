#include "alignment/driver.hpp"

#include <algorithm>
#include <cmath>

#include "alignment/deck_reader.hpp"
#include "alignment/elements.hpp"
#include "alignment/interpretation.hpp"
#include "alignment/messages.hpp"
#include "alignment/result_listing.hpp"
#include "alignment/solvers/approximate_radius.hpp"
#include "alignment/solvers/clothoid_parameter.hpp"
#include "alignment/solvers/gap_method.hpp"
#include "alignment/solvers/one_sided.hpp"
#include "alignment/stationing.hpp"
#include "alignment/table10_cards.hpp"

namespace liro::alignment {

namespace {

using listing::Line;

// The gap method for a K without a point of its own (see circleWithoutPoint).
constexpr int kGapForward = 8;

constexpr double kTraceSwitch = -0.0010000000474974513;  // -0.001 as a single-precision value

enum class Step { Main, Forward, Scan, SetForward, OpenEnd, CloseBack, Turn, Dispatch, Next, Abort, Finish, FinishAll };

// The driver's values for one job (element numbers are rows).  The trace
// prints them under their old labels: KA from, KE until, KZ3 key, KO
// direction, KZ2 rememberedStart.
struct Walk {
  int from = 1;             // F: the fixed element the current step starts from
  int until = 0;            // L: the element up to which the method works
  int key = 0;              // K: key element of a forward method
  int direction = 1;        // D: +1 forward, -1 backward
  int oneSidedFrom = 0;     // F': the fixed element handed to a one-sided method
  int method = 0;           // 1..8, 0 none chosen yet
  int runStart = 0;         // A: start of a run to be closed backwards
  int backStop = 0;         // B: where a backward step stopped
  int rememberedStart = 0;  // C9: the start to go back to after a turned step (0 none)
  int scan = 0;             // G: scan position
  int dispatches = 0;       // method calls so far (bounded)
};

bool marker(double v) { return isMarker011(v); }
bool constantRadius(const Storage& s, int e) { return s.R(e, col::kRBeg) == s.R(e, col::kREnd); }

// Negative element number: not computed.  Once negative it stays negative.
void markNotComputed(Storage& s, int e) {
  if (e >= 1 && e <= s.n) s.R(e, col::kElNr) = -std::fabs(s.R(e, col::kElNr));
}

void traceStart(Context& run, double y0, double x0) {
  const Storage& s = run.alignment;
  run.listing.put(Line()
                      .t(" **HPHP, RX= ").f(x0, 15, 3)
                      .t(" RY= ").f(y0, 15, 3)
                      .t(" NAR= ").i(s.n, 3)
                      .t(" M(NAR)= ").i(s.M(s.n), 6)
                      .t(" N= ").i(s.firstError, 4));
  run.listing.empty();
  Line line;
  line.t(" ** HPHP, R(I,15),R(I,16)= ");
  int count = 0;
  const int n = std::min(s.n, kMaxElements);
  for (int i = 1; i <= n; ++i) {
    for (int c : {col::kStartCode, col::kEndCode}) {
      if (count == 10) {
        run.listing.put(line);
        line = Line();
        count = 0;
      }
      line.f(s.R(i, c), 10, 1);
      ++count;
    }
  }
  run.listing.put(line);
}

void traceDispatch(Context& run, const Walk& w) {
  run.listing.put(Line()
                      .t(" **HPHP, KA= ").i(w.from, 4)
                      .t(" KE= ").i(w.until, 4)
                      .t(" KZ3= ").i(w.key, 4)
                      .t(" KO= ").i(w.direction, 4)
                      .t(" I= ").i(run.alignment.status, 4)
                      .t(" KZ2= ").i(w.rememberedStart, 4));
}

// The arguments of each method: (F, L, K) for the forward methods, (F', L, D)
// for the one-sided ones.
void dispatch(Context& run, const MethodCall& methods, Walk& w) {
  switch (w.method) {
    case 2:
    case 4:
    case 7: methods(run, w.method, w.oneSidedFrom, w.until, w.direction); break;
    default: methods(run, w.method, w.from, w.until, w.key); break;
  }
}

// A circle of given radius without a point of its own and without a length
// (the clothoid-parameter method has no parameter to vary there, unless the
// clothoid before it carries a pair's ratio): the gap method closes the run,
// taking the solution that runs forward through the turn.
bool circleWithoutPoint(const Storage& s, int k) {
  const double r = s.R(k, col::kRBeg);
  if (r == 0.0 || !constantRadius(s, k) || s.R(k, col::kParam) != 0.0) return false;
  return !(k > 1 && !constantRadius(s, k - 1) && s.R(k - 1, col::kParam) < 0.5);
}

// The method of a backward step from G (G placed towards L): method 7 for a
// direction condition or a clothoid, method 4 for an element of constant
// radius.
int backwardMethod(const Storage& s, int g) {
  return (s.R(g, col::kYEnd) == -1.0 || !constantRadius(s, g)) ? 7 : 4;
}

// The walk along the alignment: one member function per step, each
// returning the step that follows.
class AlignmentWalk {
 public:
  AlignmentWalk(Context& context, double y0In, double x0In, const MethodCall& methodsIn, int dispatchLimitIn)
      : run(context), s(context.alignment), methods(methodsIn), n(std::min(s.n, kMaxElements)), y0(y0In),
        x0(x0In), dispatchLimit(dispatchLimitIn) {}

  // Walks from `first` until the results are out.
  void walk(Step first) {
    Step step = first;
    for (;;) {
      run.tick();
      switch (step) {
        case Step::Main: step = startStep(); break;
        case Step::Forward: step = passFixedRun(); break;
        case Step::Scan: step = scanForward(); break;
        case Step::SetForward: step = setForwardStep(); break;
        case Step::OpenEnd: step = closeOpenEnd(); break;
        case Step::CloseBack: step = closeBackward(); break;
        case Step::Turn: step = turnAtGivenLength(); break;
        case Step::Dispatch: step = dispatchMethod(); break;
        case Step::Next: step = nextNotComputed(); break;
        case Step::Abort: step = breakOff(); break;
        case Step::Finish: step = finishWalk(); break;
        case Step::FinishAll:
          finishAll();
          return;
      }
    }
  }

 private:
  // Where the walk starts or starts again: from a fixed element, or backwards
  // over unfixed elements at the start of the alignment.
  Step startStep() {
    if (s.M(w.from) < 0 && s.flag(w.from) != 1 && s.R(w.from, col::kCompLength) == 0.0) {
      // The computation cannot start from an element that neither its
      // own data nor a method has fixed (a first element short of
      // conditions): break off there.
      return Step::Abort;
    }
    if (s.M(w.from) != 0) {
      return Step::Forward;
    }
    // The alignment begins with elements that are not fixed.
    w.scan = w.from + 1;
    while (w.scan <= n && (s.M(w.scan) == 10 || s.M(w.scan) < 1)) ++w.scan;
    if (w.scan > n) {
      return Step::Abort;
    }
    w.runStart = w.from;
    w.until = w.scan;
    return s.firstError > w.until ? Step::CloseBack : Step::Abort;
  }

  // Passes over the fixed group the walk stands on, towards the next element
  // not fixed.
  Step passFixedRun() {
    w.method = 0;
    w.scan = w.from;
    if (w.scan >= n) {
      return Step::Finish;
    }
    while (s.M(w.scan + 1) >= 11) {
      ++w.scan;
      if (w.scan >= n) {
        return Step::Finish;
      }
    }
    return Step::Scan;
  }

  // Looks ahead for the element that closes the step and chooses the forward
  // method.
  Step scanForward() {
    ++w.scan;
    while (w.scan <= n && s.M(w.scan) == 10) ++w.scan;
    if (w.scan > n) {
      return Step::Abort;
    }
    const int m = s.M(w.scan);
    if (m == 0) {
      if (w.method != 0) {
        return Step::OpenEnd;
      }
      const double c9col = s.R(w.scan, col::kYEnd);
      if (c9col == 1.0) {
        w.method = marker(s.R(w.scan, col::kREnd)) ? 6 : 1;
      } else if (c9col == -1.0) {
        w.method = 5;
      } else {
        w.method = circleWithoutPoint(s, w.scan) ? kGapForward : 3;
      }
      w.key = w.scan;
      return Step::Scan;  // scan on
    }
    if (m < 0) {
      return Step::OpenEnd;
    }
    if (w.method != 0) {
      return Step::SetForward;
    }
    // G follows the fixed run directly.
    w.oneSidedFrom = w.from;
    if (s.R(w.scan, col::kYEnd) == -1.0) {
      if (marker(s.R(w.scan, col::kREnd))) {
        w.method = 7;
      } else {
        w.method = (constantRadius(s, w.scan) || s.R(w.scan, col::kParam) != 0.0) ? 2 : 7;
      }
    } else if (!constantRadius(s, w.scan)) {
      w.method = 7;
      ++w.scan;
      while (w.scan <= n && s.M(w.scan) == 10) ++w.scan;
      if (w.scan > n) {
        return Step::Abort;
      }
    } else {
      w.method = 4;
    }
    return Step::SetForward;
  }

  // A forward step up to the element the scan stopped at.
  Step setForwardStep() {
    w.until = w.scan;
    w.direction = 1;
    return s.firstError > w.until ? Step::Dispatch : Step::Abort;
  }

  // An element the forward scan cannot close: the run up to the next fixed
  // element is closed backwards from there.
  Step closeOpenEnd() {
    w.runStart = w.scan;
    do {
      ++w.scan;
    } while (w.scan <= n && (s.M(w.scan) < 1 || s.M(w.scan) == 10));
    if (w.scan > n) {
      return Step::Abort;
    }
    w.until = w.scan;
    return s.firstError > w.until ? Step::CloseBack : Step::Abort;
  }

  // Chooses the backward method from the fixed element the run ends at.
  Step closeBackward() {
    w.scan = w.until;
    w.method = 0;
    w.direction = -1;
    --w.scan;
    while (w.scan >= 1 && s.M(w.scan) == 10) --w.scan;
    if (w.scan < 1) {
      return Step::Abort;
    }
    const bool lengthOnL = marker(s.R(w.until, col::kLEnd));
    if (s.M(w.scan) == 0) {
      w.method = 2;
    } else if (s.R(w.scan, col::kYEnd) == -1.0 || !constantRadius(s, w.scan)) {
      if (s.R(w.scan, col::kYEnd) != -1.0) {
        while (w.scan >= 1 && s.M(w.scan) != 0) --w.scan;
        if (w.scan < 1) {
          return Step::Abort;
        }
      }
      if (lengthOnL) {
        return Step::Turn;
      }
      w.method = 7;
    } else {
      if (lengthOnL || (s.R(w.until, col::kParam) != 0.0 && constantRadius(s, w.until))) {
        return Step::Turn;
      }
      w.method = 4;
    }
    w.oneSidedFrom = w.scan;
    w.backStop = w.scan;
    return s.firstError > w.until ? Step::Dispatch : Step::Abort;
  }

  // The element closing the run has its length given: the walk turns and goes
  // forward from it, or closes the run backwards once it is computed.
  Step turnAtGivenLength() {
    if (w.rememberedStart == 0) {
      w.rememberedStart = w.from;
      w.from = w.until;
      w.backStop = w.scan;
      return Step::Forward;
    }
    bool computed = false;
    if (s.M(w.until) > 10) {
      for (int e = w.until; e <= n && s.M(e) > 10; ++e) {
        if (s.R(e, col::kCompLength) != 0.0) {
          computed = true;
          break;
        }
      }
    } else {
      computed = s.R(w.until, col::kCompLength) != 0.0;
    }
    if (computed) {
      w.rememberedStart = 0;
      w.method = backwardMethod(s, w.scan);
      w.oneSidedFrom = w.scan;
      w.backStop = w.scan;
      return s.firstError > w.until ? Step::Dispatch : Step::Abort;
    } else {
      w.from = w.until;
      w.backStop = w.scan;
      return Step::Forward;
    }
  }

  // Runs the chosen method and decides where the walk goes on.
  Step dispatchMethod() {
    if (++w.dispatches > dispatchLimit) {
      // No deck may keep the methods going for ever.
      reportComputationError(run, 3, s.R(w.from, col::kElNr));
      for (int e = w.from + 1; e <= n; ++e) markNotComputed(s, e);
      s.fullCount = n;
      return Step::FinishAll;
    }
    s.status = 0;
    dispatch(run, methods, w);
    if (s.tracing()) traceDispatch(run, w);
    if (s.status == kNoSolution) {
      return Step::Abort;
    } else if (w.direction == 1) {
      if (w.rememberedStart != 0) {
        w.from = w.rememberedStart;
        return Step::Main;
      } else {
        return Step::Next;
      }
    } else if (w.backStop == 1) {
      w.until = 1;
      return Step::Next;
    } else if (w.runStart == w.backStop) {
      return Step::Forward;
    } else {
      w.until = w.backStop;
      return Step::CloseBack;
    }
  }

  // Goes on from the first element not yet computed.
  Step nextNotComputed() {
    w.until = std::max(w.until, 1);
    while (w.until <= n && s.R(w.until, col::kCompLength) != 0.0) ++w.until;
    w.from = std::max(w.until - 1, 1);
    return Step::Forward;
  }

  // A method found no solution: message 3, the elements up to the next one
  // fixed at both ends are not computed, and the walk starts again there.
  Step breakOff() {
    if (w.rememberedStart != 0) w.from = w.rememberedStart;
    w.from = std::clamp(w.from, 1, n);
    const double number = s.R(w.from, col::kElNr);
    reportComputationError(run, 3, number);
    if (number == s.e0) markNotComputed(s, w.from);
    if (w.from == 1) markNotComputed(s, 1);
    for (int e = w.from + 1;; ++e) {
      if (e >= n) {
        markNotComputed(s, e);
        s.fullCount = e;
        break;
      }
      if (s.flag(e) == 1) {
        run.listing.empty();
        run.listing.put(Line().t(" BEREGNING FORTSATT FRA ELEMENT NR. ").f(s.R(e, col::kElNr), 6, 0));
        s.e0 = s.R(e, col::kElNr);
        s.fullCount = 100;
        w.from = e;
        w.rememberedStart = 0;
        w.runStart = 0;
        w.backStop = 0;
        return Step::Main;
      }
      markNotComputed(s, e);
    }
    return Step::FinishAll;
  }

  // The walk reached the last element: its open end is closed.
  Step finishWalk() {
    if (w.rememberedStart != 0) {
      // A turned step ran to the end of the alignment: the run before the
      // element it turned at was never closed.  Break off at its start.
      return Step::Abort;
    }
    if (s.M(w.scan) == 2 || s.M(w.scan) == 12) finishLastElement(run);
    return Step::FinishAll;
  }

  // The junction check, the stationing, the result listing and table 10.
  void finishAll() {
    checkJunctions(run);
    computeStations(run, y0, x0);
    printMainPoints(run);
    storeTable10(run);
  }

  Walk w;
  Context& run;
  Storage& s;
  const MethodCall& methods;
  const int n;
  const double y0, x0;
  const int dispatchLimit;
};

}  // namespace

// The solution methods.  Each leaves kNoSolution in the status word when it
// found no solution; a method not built yet answers so always, which sends
// the driver down its ABORT path.  This table is where the methods come in.
MethodCall standardMethods() {
  return [](Context& run, int method, int& e1, int e2, int e3) {
    switch (method) {
      case 2: solvers::oneSidedMethod(run, e1, e2, e3); break;
      case 3: solvers::clothoidParameterMethod(run, e1, e2, e3); break;
      case 4: solvers::placeAtGivenLength(run, e1, e2, e3); break;
      case 5:
      case 6: solvers::approximateRadiusGapMethod(run, e1, e2, e3); break;
      case 7: solvers::approximateRadiusOneSidedMethod(run, e1, e2, e3); break;
      case kGapForward: solvers::gapMethod(run, e1, e2, e3, solvers::GapChoice::Forward); break;
      default: solvers::gapMethod(run, e1, e2, e3); break;
    }
  };
}

void runAlignmentJob(Context& run) {
  Storage& s = run.alignment;
  // Start of the job.
  if (run.lastProgramRun != 1) {
    run.table10.p = 1;
    s.e0 = 0.0;
    s.cur = 100;
  }
  s.controlHeadingPrinted = false;
  s.resultRows = 0;
  readAlignmentDeck(run);
  // A deck without its third title card or its card 1 is not computed: its
  // messages are printed, and the storage holds nothing of this job.
  if (!s.deckUsable) return;
  s.keepInput();
  flagRestartElements(run);

  const int n = s.n;
  // Local origin: the start point of the first element with a start
  // constraint code 1..3, moved by 2.0; (0, 0) when there is none.
  double y0 = 0.0, x0 = 0.0;
  for (int i = 1; i <= std::min(n, kMaxElements); ++i) {
    const double code = s.R(i, col::kStartCode);
    if (code > 0.0 && code < 4.0) {
      y0 = s.R(i, col::kYStart) + 2.0;
      x0 = s.R(i, col::kXStart) + 2.0;
      break;
    }
  }
  s.cur = 0;
  interpretElements(run, y0, x0);
  s.fullCount = 100;
  if (s.printSwitch <= kTraceSwitch) traceStart(run, y0, x0);
  solveAlignment(run, y0, x0, standardMethods());
}

void solveAlignment(Context& run, double y0, double x0, const MethodCall& methods) {
  Storage& s = run.alignment;
  const int n = std::min(s.n, kMaxElements);
  if (n < 1) {
    // Nothing to compute and nothing to list.
    computeStations(run, y0, x0);
    storeTable10(run);
    return;
  }

  // The last element must close the alignment.
  const int mn = s.M(n);
  const bool closed = mn == 1 || mn == 11 ||
                      ((mn == 2 || mn == 12) && (marker(s.R(n, col::kLEnd)) || s.R(n, col::kParam) != 0.0));
  if (!closed) {
    s.cur = n;
    reportTableError(run, 9, mn, 0.0, 1, 11);
  }
  if (s.firstError == 0) s.firstError = 101;

  AlignmentWalk(run, y0, x0, methods, 20 * n + 20).walk(Step::Main);
}

}  // namespace liro::alignment
