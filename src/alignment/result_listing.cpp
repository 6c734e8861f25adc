/*
 * Prints a block of lines per element and updates the table and counts that resultPlan reads
 * later. printMainPoints walks the rows, picks a block by the sign of the element number and the
 * radii, and adds the block's lines to the page count that decides when a new heading is due. Once
 * an element that is not computed is met, breakSeen stays set for the rest of the listing. Only
 * the clothoid block writes to the table.
 */
#include "alignment/result_listing.hpp"

#include <algorithm>
#include <cmath>

#include "alignment/elements.hpp"
#include "job/headings.hpp"
#include "listing/page.hpp"
#include "listing/format.hpp"

namespace liro::alignment {

namespace {

using listing::Line;

constexpr double kRealRadiusMax = 15900000387072.0;  // larger: an infinite radius
constexpr double kDisplayLarge = 1000000.0;          // radii this large are shown as 0.001
constexpr int kPageLines = 56;

// Lines the heading counts on its page.
constexpr int kHeadingLines = 14;

void heading(Context& run, listing::PageCount& page) {
  auto& out = run.listing;
  listing::pageTop(out);
  out.put(Line().x(20).t("L I N J E B E R E G N I N G").x(19).t("SIDE"));
  out.put(Line().x(1).t("SOLVIKA-TRASEBYR   H O V E D P U N K T E R").x(23).i(page.number, 4));
  out.put(Line().x(20).t("R E S U L T A T   PROGRAM LIRO-2101"));
  out.empty();
  job::titleLines(run);
  out.empty();
  job::identificationLines(run);
  out.empty();
  out.put(Line().x(1).t("EL. BEG.-PR.NR.").x(6).t("R-BEG.").x(4).t("PARAM.").x(9).t("KOORDINATER").x(5).t("B-RETN"));
  out.put(Line().x(1).t("NR.").x(6).t("LENGDE").x(5).t("R-SLUTT").x(19).t("X").x(9).t("Y").x(5).t("S-RETN"));
  page.headingPrinted(kHeadingLines);
}

// The element number: " *" I3 for a method code above 30, else 1X I4.
Line number(int nr, bool starred) {
  Line line;
  if (starred) {
    line.t(" *").i(nr, 3);
  } else {
    line.x(1).i(nr, 4);
  }
  return line;
}

// Coordinates X, Y and a direction: 2F11.3 F8.3.
Line& point(Line& line, double x, double y, double dir) { return line.f(x, 11, 3).f(y, 11, 3).f(dir, 8, 3); }

bool realRadius(double r) { return std::fabs(r) >= 0.001 && std::fabs(r) <= kRealRadiusMax; }

// Takes the number already made positive. After its five places, 11 + 12 + 10 and 19 + 1 + 13 both
// come to 33, so the parameter ends in the same column with or without a start radius.
void notComputed(Context& run, int e, int nr) {
  const Storage& s = run.alignment;
  const double rb = s.R(e, col::kRBeg), re = s.R(e, col::kREnd), a = s.R(e, col::kParam);
  const bool param = std::fabs(a) >= 0.001;
  Line first = Line().x(1).i(nr, 4);
  if (realRadius(rb)) {
    first.x(11).f(rb, 12, 3);
    if (param) {
      first.f(a, 10, 3);
    } else {
      first.x(6).t("-");
    }
  } else {
    first.x(19).t("-");
    if (param) {
      first.f(a, 13, 3);
    } else {
      first.x(9).t("-");
    }
  }
  run.listing.empty();
  run.listing.put(first);
  if (realRadius(re)) {
    run.listing.put(Line().x(16).f(re, 12, 3));
  } else {
    run.listing.put(Line().x(24).t("-"));
  }
}

// First line of a computed element up to its "B": the start station or a
// dash, then the radius part given by the caller.
Line startOfFirst(int nr, bool starred, bool breakSeen, double station) {
  Line line = number(nr, starred);
  if (breakSeen) {
    line.x(7).t("-");
  } else {
    line.f(station, 11, 3);
  }
  return line;
}

// The station dash takes 7 + 1 = 8 places against 11 for a printed station, and the 11 or 8 blanks
// after it bring both to 19. In every block the letters B, S, V and C stand in place 40, so a
// changed width must be made up within its line.
void lineBlock(Context& run, int e, int nr, bool starred, bool breakSeen) {
  const Storage& s = run.alignment;
  Line first = startOfFirst(nr, starred, breakSeen, s.R(e, col::kStationStart));
  first.x(breakSeen ? 11 : 8).t("-").x(9).t("-").x(4).t("B");
  point(first, s.R(e, col::kXStart), s.R(e, col::kYStart), s.R(e, col::kDirStart));
  Line second = Line().t(" ").f(s.R(e, col::kCompLength), 15, 3).x(8).t("-").x(14).t("S");
  point(second, s.R(e, col::kXEnd), s.R(e, col::kYEnd), s.R(e, col::kDirEnd));
  run.listing.empty();
  run.listing.put(first);
  run.listing.put(second);
}

void circleBlock(Context& run, int e, int nr, bool starred, bool breakSeen) {
  const Storage& s = run.alignment;
  Line first = startOfFirst(nr, starred, breakSeen, s.R(e, col::kStationStart));
  if (breakSeen) first.x(3);
  first.f(s.R(e, col::kRBeg), 12, 3).x(6).t("-").x(4).t("B");
  point(first, s.R(e, col::kXStart), s.R(e, col::kYStart), s.R(e, col::kDirStart));
  Line second = Line().t(" ").f(s.R(e, col::kCompLength), 15, 3).f(s.R(e, col::kREnd), 12, 3).x(11).t("S");
  point(second, s.R(e, col::kXEnd), s.R(e, col::kYEnd), s.R(e, col::kDirEnd));
  run.listing.empty();
  run.listing.put(first);
  run.listing.put(second);
  run.listing.put(Line().t(" ").x(38).t("V").f(s.R(e, col::kTangentX), 11, 3).f(s.R(e, col::kTangentY), 11, 3));
  run.listing.put(Line().t(" ").x(38).t("C").f(s.R(e, col::kCentreX), 11, 3).f(s.R(e, col::kCentreY), 11, 3));
}

// A clothoid radius as the table keeps it for table 10: 0 for the infinite
// radius and for a radius so large that the clothoid hardly reaches it.
double straightenedRadius(double r, double a) {
  if (std::fabs(r) == kInfiniteRadius) return 0.0;
  // A clothoid of parameter A reaches radius R at the length A * A / R from its straight end. With
  // A = 100, R = 30000000 gives 0.00033 and becomes 0, while R = 10000000 gives 0.001 and is kept.
  // The lower bound on R avoids a division by zero.
  if (std::fabs(r) >= 0.000001 && std::fabs(a * a / r) < 0.0005) return 0.0;
  return r;
}

// For print only: the table keeps the large radius. The sign is lost, so -2500000 also shows as
// 0.001.
double displayRadius(double r) { return std::fabs(r) >= kDisplayLarge ? 0.001 : r; }

void clothoidBlock(Context& run, int e, int nr, bool starred, bool breakSeen) {
  Storage& s = run.alignment;
  const double a = s.R(e, col::kParam);
  // Written back before anything is printed, since the dashes below and resultPlan both go by the
  // 0 stored here.
  s.R(e, col::kRBeg) = straightenedRadius(s.R(e, col::kRBeg), a);
  s.R(e, col::kREnd) = straightenedRadius(s.R(e, col::kREnd), a);
  const double rb = displayRadius(s.R(e, col::kRBeg)), re = displayRadius(s.R(e, col::kREnd));
  Line first = startOfFirst(nr, starred, breakSeen, s.R(e, col::kStationStart));
  if (rb != 0.0) {
    if (breakSeen) first.x(3);
    first.f(rb, 12, 3).f(a, 10, 3);
  } else {
    first.x(breakSeen ? 11 : 8).t("-").f(a, 13, 3);
  }
  first.t(" B");
  point(first, s.R(e, col::kXStart), s.R(e, col::kYStart), s.R(e, col::kDirStart));
  Line second = Line().t(" ").f(s.R(e, col::kCompLength), 15, 3);
  if (re != 0.0) {
    second.f(re, 12, 3).x(11);
  } else {
    second.x(8).t("-").x(14);
  }
  second.t("S");
  point(second, s.R(e, col::kXEnd), s.R(e, col::kYEnd), s.R(e, col::kDirEnd));
  run.listing.empty();
  run.listing.put(first);
  run.listing.put(second);
  run.listing.put(Line().t(" ").x(38).t("V").f(s.R(e, col::kTangentX), 11, 3).f(s.R(e, col::kTangentY), 11, 3));
}

}  // namespace

void printMainPoints(Context& run) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" *** DRU");
  }
  bool breakSeen = false;
  int printed = 0;
  s.cur = 0;
  listing::PageCount page;
  heading(run, page);
  // Taken before s.n is lowered below, and capped so that the loop stays within kMaxElements.
  const int n = std::min(s.n, kMaxElements);
  for (int e = 1; e <= n; ++e) {
    s.cur = e;
    // Rows above 50, such as those prepareRun sets to 100, are neither printed nor counted.
    if (s.M(e) > 50) continue;
    // The 0.01 pushes away from zero before truncation, so 11.995 becomes 12.005 and prints as 12.
    const double el = s.R(e, col::kElNr);
    // Far beyond any element number: prints as asterisks, never overflows.
    const int nr = static_cast<int>(
        std::clamp<std::int64_t>(listing::truncated(el < 0.0 ? el - 0.01 : el + 0.01), -999999999, 999999999));
    ++printed;
    if (page.full(kPageLines)) heading(run, page);
    const bool starred = s.M(e) > 30;
    if (el < 0.0) {
      notComputed(run, e, -nr);
      breakSeen = true;
      --printed;
      // One empty line and two printed; each count here must match what its block puts out.
      page.lines += 3;
    } else if (isLine(s, e)) {
      lineBlock(run, e, nr, starred, breakSeen);
      page.lines += 3;
    } else if (isCircle(s, e)) {
      circleBlock(run, e, nr, starred, breakSeen);
      page.lines += 5;
    } else {
      clothoidBlock(run, e, nr, starred, breakSeen);
      page.lines += 4;
    }
  }
  // The closing end station ends in place 16, under the start stations, and is left out after a
  // break as they are.
  if (n >= 1 && s.R(n, col::kStationEnd) != 0.0 && !breakSeen) {
    run.listing.put(Line().t(" ").f(s.R(n, col::kStationEnd), 15, 3));
  }
  // With n = 12 and a full count of 9, s.n becomes 9 while resultRows stays 12, so resultPlan
  // covers the rows listed here.
  if (s.fullCount < s.n) s.n = s.fullCount;
  if (printed == 1) printed = 0;
  s.firstError = printed;
  s.resultRows = n;
}

}  // namespace liro::alignment
