/*
 * Turns the quantities of one computed station or point into printed HL and JL lines. Control
 * enters at listStation, which picks one or more forms, and printResultForm sends each to the line
 * builders. The choice depends on whether an element changes on either line, whether the station
 * opens a page, and the pending state left by earlier stations. The caller must fill s.q and
 * s.print first, and update previousJlX and previousJlY only afterwards, because chords are
 * measured from them.
 */
#include "mainline/result_listing.hpp"

#include <cmath>

#include "listing/format.hpp"
#include "mainline/messages.hpp"

namespace liro::mainline {

namespace {

using listing::Line;

// Two stations or points are equal within this (metres).
constexpr double kSame = 1e-6;
// Compared with groupCount, which counts printed forms and not stations. The test comes before a
// station is listed, so one that prints a change and a pair at a count of 14 leaves it at 16.
constexpr double kPointsPerPage = 15;

// "=" F10.3 2X, or "=" 6X "-" 5X for a straight element (value 0).
void valueField(Line& l, double v) {
  l.t("=");
  if (v == 0.0) {
    // Both branches fill 12 columns after the equals sign, which keeps SIDEAVST aligned for
    // straight and curved elements.
    l.x(6).t("-").x(5);
  } else {
    l.f(v, 10, 3).x(2);
  }
}

std::string letter(char ch) { return std::string(1, ch); }

void changeLines(Context& c, bool withHlNumber) {
  const Storage& s = c.s;
  const PrintRecord& p = s.print;
  const PointQuantities& q = s.q;
  c.out().empty();
  Line hl;
  hl.x(1).t("HL");
  if (withHlNumber) {
    hl.i(q.hlNumber, 6);
  } else {
    // Six blanks stand in for the I6 number, so the station stays in its column.
    hl.x(6);
  }
  hl.f(q.hlStation, 11, 3).t("  EL").i(p.previousNumber, 5).x(2).a(letter(p.previousLetter), 1);
  valueField(hl, p.previousValue);
  hl.t("SIDEAVST =").f(p.previousOffset, 9, 3);
  Line jl;
  jl.x(1).t("JL").i(q.jlNumber, 6).f(q.jlStation, 11, 3).t("  EL").i(p.newNumber, 5).x(2).a(letter(p.newLetter), 1);
  valueField(jl, p.newValue);
  jl.t("SIDEAVST =").f(p.newOffset, 9, 3);
  c.out().put(hl);
  c.out().put(jl);
}

void pairLines(Context& c, bool chordLine, bool hlNumber, bool jlNumber) {
  const PointQuantities& q = c.s.q;
  if (chordLine) c.out().put(Line().x(25).f(q.chord, 11, 2));
  Line hl;
  hl.x(1).t("HL");
  if (hlNumber) {
    hl.i(q.hlNumber, 6).f(q.hlStation, 11, 3);
  } else {
    // Width 17 is the I6 number plus the F11.3 station, so the columns match with or without a
    // number.
    hl.f(q.hlStation, 17, 3);
  }
  hl.f(q.distance, 9, 3).f(q.hlDirection, 16, 3).f(q.hlX, 13, 3).f(q.hlY, 12, 3);
  Line jl;
  jl.x(1).t("JL");
  if (jlNumber) {
    jl.i(q.jlNumber, 6).f(q.jlStation, 11, 3);
  } else {
    jl.f(q.jlStation, 17, 3);
  }
  jl.f(q.sideOffset, 9, 3).f(q.jlDirection, 16, 3).f(q.jlX, 13, 3).f(q.jlY, 12, 3);
  c.out().put(hl);
  c.out().put(jl);
}

// q.jlX and q.jlY already include the job origin, so x and y must be full coordinates too.
double distanceFrom(const Storage& s, double x, double y) { return std::hypot(s.q.jlX - x, s.q.jlY - y); }

}  // namespace

void printResultForm(Context& c, int k) {
  if (c.s.tracing()) c.out().put(Line().x(1).t("*** OUTPUT").x(5).t("K=").i(k, 5));
  const PointQuantities& q = c.s.q;
  switch (k) {
    case 1: changeLines(c, true); break;
    case 2: pairLines(c, true, false, false); break;
    case 3: changeLines(c, false); break;
    case 4: pairLines(c, true, true, false); break;
    case 5: pairLines(c, false, true, true); break;
    case 6:
      c.out().empty();
      c.out().put(Line().x(1).i(q.pointNumber, 5).f(q.jlX, 46, 3).f(q.jlY, 11, 3));
      c.out().put(Line().x(1).i(q.hlNumber, 5).f(q.hlStation, 11, 3).f(q.hlDirection, 12, 3).f(q.distance, 10, 3).f(
          q.hlX, 13, 3).f(q.hlY, 11, 3));
      break;
    case 7: pairLines(c, true, true, true); break;
    default: break;
  }
}

void listStation(Context& c, std::int64_t currentHlNumber, double jlRowNumber, double jlBegin) {
  Storage& s = c.s;
  PointQuantities& q = s.q;
  // Every form raises groupCount, so an element change uses up page room just as a station pair
  // does.
  auto form = [&](int k) {
    printResultForm(c, k);
    ++s.groupCount;
  };
  if (s.groupCount >= kPointsPerPage) {
    printMessage(c, 17);
    s.groupCount = 0;
  }
  ++s.pagePointCount;
  const bool firstOnPage = s.pagePointCount <= 1;
  const double hlStation = q.hlStation, jlStation = q.jlStation;
  const double previousX = s.previousJlX, previousY = s.previousJlY;

  // At the begin of a main-line element its own number is shown.
  if (q.hlSet) currentHlNumber = q.hlNumber;
  // The opening point has no earlier point to measure from, so form 5 leaves out the chord line.
  if ((s.pageNumber <= 1 || s.chainFirst) && firstOnPage) {
    q.hlNumber = currentHlNumber;
    // The 0.02 lets a number held slightly low, such as 6.99, list as 7.
    q.jlNumber = listing::truncated(jlRowNumber + 0.02);
    form(5);
  } else if (!q.hlSet && !q.jlSet) {
    if (firstOnPage) {
      q.hlNumber = currentHlNumber;
      q.jlNumber = listing::truncated(jlRowNumber + 0.02);
      q.chord = distanceFrom(s, previousX, previousY);
      form(7);
    } else if (s.pending == 0) {
      q.chord = distanceFrom(s, previousX, previousY);
      form(2);
    } else if (s.pending == 2) {
      q.chord = distanceFrom(s, s.chordBaseX, s.chordBaseY);
      form(2);
      s.pending = 0;
    } else {
      q.chord = distanceFrom(s, s.chordBaseX, s.chordBaseY);
      q.hlNumber = s.savedHlNumber;
      form(4);
      s.pending = 0;
    }
  } else if (q.hlSet && !q.jlSet) {
    // The station itself prints nothing here. The next station without a change takes its chord
    // from the point before this one and shows the saved number through form 4.
    s.pending = 1;
    s.savedHlNumber = q.hlNumber;
    s.chordBaseX = previousX;
    s.chordBaseY = previousY;
  } else {
    const double denominator = jlStation - s.previousJlStation;
    // Interpolates the main-line station that matches the begin of the new row. With previous
    // stations 100 and 100, current ones 110 (JL) and 110.5 (HL) and a begin at 104, h is 100 +
    // 4/10 * 10.5 = 104.2. When the adjusted station has not moved, the division is avoided and
    // the current station is used.
    const double h = std::fabs(denominator) < 1e-9
                         ? hlStation
                         : s.previousHlStation + (jlBegin - s.previousJlStation) / denominator *
                                                     (hlStation - s.previousHlStation);
    const bool beginAtStation = std::fabs(jlBegin - jlStation) < kSame;
    // Puts the change point's stations into q for printing, then restores the real ones, which the
    // pair form that may follow needs.
    auto change = [&](int k) {
      q.hlStation = h;
      q.jlStation = jlBegin;
      form(k);
      q.hlStation = hlStation;
      q.jlStation = jlStation;
    };
    if (!q.hlSet) {
      if (s.pending != 0) {
        q.hlNumber = s.savedHlNumber;
        change(1);
      } else if (firstOnPage) {
        q.hlNumber = currentHlNumber;
        change(1);
      } else {
        change(3);
      }
      // A row that begins exactly at the station is fully shown by the change lines, so no pair
      // follows and a pending state lives on.
      if (!beginAtStation) {
        if (s.pending != 0) {
          q.chord = distanceFrom(s, s.chordBaseX, s.chordBaseY);
          s.pending = 0;
        } else {
          q.chord = distanceFrom(s, previousX, previousY);
        }
        form(2);
      }
    } else if (std::fabs(h - hlStation) < kSame) {
      // Both lines change at the same main-line station. State 2 makes the next station without a
      // change measure its chord from the point before this one, without printing the main-line
      // number again.
      s.pending = 2;
      s.chordBaseX = previousX;
      s.chordBaseY = previousY;
      change(1);
      if (!beginAtStation) {
        q.chord = distanceFrom(s, previousX, previousY);
        form(2);
      }
    } else {
      // The adjusted row began before this station, so the change goes out without a main-line
      // number. That number is held back for the next listed station.
      const std::int64_t hlNumber = q.hlNumber;
      change(3);
      if (!beginAtStation) {
        s.pending = 1;
        s.savedHlNumber = hlNumber;
        s.chordBaseX = previousX;
        s.chordBaseY = previousY;
      }
    }
  }
  s.chainFirst = false;
  s.previousHlStation = hlStation;
  s.previousJlStation = jlStation;
  s.lastJlNumber = jlRowNumber;  // as the row holds it (compared before the listing)
}

}  // namespace liro::mainline
