#include "traverse/driver.hpp"

#include <algorithm>
#include <cmath>

#include "listing/format.hpp"
#include "traverse/deck_reader.hpp"
#include "traverse/elements.hpp"
#include "traverse/messages.hpp"

namespace liro::traverse {

namespace {

using listing::Line;

// The greatest traverse side length.
constexpr double kLongestSide = 1000.0;
// Angle tolerance of the element checks (single precision, widened).
constexpr double kAngleTolerance = 0.20000000298023224;
// Stations within 0.01 m are one station (single precision, widened).
constexpr double kSameStation = 0.009999999776482582;
// A typed chord profile matches a transferred station within this.
constexpr double kProfileMatch = 0.005;
// Station of the end entry of the tangent-point list when the line's end is
// not set out, and of the transferred profiles' end entry (times the
// interval's sign).
constexpr double kLineEndMark = 1000000.0;
constexpr double kTransferredEndMark = 10000000.0;
// Stations stepped along one element at the most: a tiny interval over
// stations that a range excludes (no point list fills up) still ends.
constexpr long long kMaxStationsPerElement = 1000000;
// Elements per page of the element listing.
constexpr int kElementsPerPage = 25;
// Chord spacing with fewer than three chord profiles: twice the greatest
// traverse side length.
constexpr double kChordSpacingFewProfiles = 2.0 * kLongestSide;

double cosG(double grads) { return std::cos(grads * kRadiansPerGrad); }
double sinG(double grads) { return std::sin(grads * kRadiansPerGrad); }

void resetJob(Storage& s) {
  s.angleTolerance = kAngleTolerance;
  s.mode = 0;
  s.chordState = 0;
  s.recordCount = 0;
  s.currentRecord = 1;
  s.records.clear();
  s.page = 0;
  s.lineCount = 0;
  s.out = SettingOut{};
  s.prevPP1 = s.prevPP2 = s.prevX2 = s.prevY2 = 0.0;
  s.lastPP2 = s.lastX2 = s.lastY2 = s.lastDirection = 0.0;
  s.prevForm10X = s.prevForm10Y = 0.0;
  s.handedK = 0.0;
  s.elementsOnPage = 0;
  s.searchHalfWidth = -1.0;
  s.chordSpacing = 0.0;
  s.workingInterval = 1.0;
  s.singlePointsPending = false;
  s.pointCount = s.linePointCount = s.tangentCount = 0;
  s.tangents.clear();
  s.el = CurrentElement{};
  s.innerOffsetReported = 0;
  s.exportRows.clear();
}

// The first station base of the stepping: stations are base + n * step.
double steppingBase(double begin, double step) {
  const double magnitude = std::fabs(step);
  double r = std::fabs(begin) - std::fmod(std::fabs(begin), magnitude);
  if (begin * step > 0.0) {
    r = std::copysign(r, begin);
  } else if (begin * step < 0.0) {
    r = begin < 0.0 ? -r - magnitude : r + magnitude;
  } else {
    r = 0.0;
  }
  return r;
}

bool lastCard(const Storage& s) { return s.lineFinished; }
bool firstElement(const Storage& s) { return s.card == 2; }

enum class Step { Next, Done };

// One station of the stepping along the current element into the point list.
Step handleStation(Context& c, double station, double step) {
  Storage& s = c.s;
  const CurrentElement& e = s.el;
  if ((e.endStation - station) * step < 0.0) return Step::Done;
  if (std::fabs(e.endStation - station) <= kSameStation) {
    if (!lastCard(s) && rangeAt(c, e.endStation) > 0) {
      double u = e.t2 + 100.0;
      if (u > 400.0) u -= 400.0;
      appendPoint(c, s.points, s.pointCount, e.endStation, e.xEnd + e.offsetEnd * cosG(u),
                  e.yEnd + e.offsetEnd * sinG(u));
    }
    return Step::Done;
  }
  if (std::fabs(station - e.beginStation) < kSameStation) {
    if (!firstElement(s) && rangeAt(c, e.beginStation) > 0) {
      double u = e.t1 + 100.0;
      if (u > 400.0) u -= 400.0;
      appendPoint(c, s.points, s.pointCount, e.beginStation, e.xBeg + e.offsetBegin * cosG(u),
                  e.yBeg + e.offsetBegin * sinG(u));
    }
    return Step::Next;
  }
  if (pointAtStation(c, station) && rangeAt(c, station) > 0) {
    const double x = s.pointX, y = s.pointY;
    appendPoint(c, s.points, s.pointCount, station, x, y);
  }
  return Step::Next;
}

// A chord profile more than 0.01 m before the line's begin: dropped
// (reported after the line).  Within 0.01 m it is the begin point.
bool beforeLineBegin(const Storage& s, double profile, double step) {
  return firstElement(s) && (profile - s.el.beginStation) * std::copysign(1.0, step) < -kSameStation;
}

void markProfile(Storage& s, int j) {
  if (j >= 1 && j <= kMaxChordProfiles) s.profileUsed[static_cast<std::size_t>(j - 1)] = true;
}

// Stepping at `step` from the element's begin to its end, with the chord
// profiles merged in when `merge`.
void stepAlongElement(Context& c, double step, bool merge) {
  Storage& s = c.s;
  const CurrentElement& e = s.el;
  if (!std::isfinite(e.beginStation) || !std::isfinite(e.endStation)) return;
  const double base = steppingBase(e.beginStation, step);
  for (long long n = 1; n <= kMaxStationsPerElement; ++n) {
    c.tick();
    const double t = base + static_cast<double>(n) * step;
    while (merge && s.profilePosition <= s.chordProfileCount) {
      const double p = s.chordProfile(s.profilePosition);
      if ((t - p) * step > 0.0) {
        if (beforeLineBegin(s, p, step)) {
          ++s.profilePosition;  // not marked: reported as dropped
          continue;
        }
        if (lastCard(s) && std::fabs(p - e.endStation) < kSameStation) {
          markProfile(s, s.profilePosition++);  // the line's end point
          continue;
        }
        if ((e.endStation - p) * step >= 0.0) markProfile(s, s.profilePosition++);
        if (handleStation(c, p, step) == Step::Done) return;
        continue;
      }
      // A profile at t is handled with t, and used only when t is on the
      // element (one beyond the line's end is reported).
      if (p == t && (e.endStation - p) * step >= 0.0) markProfile(s, s.profilePosition++);
      break;
    }
    if (handleStation(c, t, step) == Step::Done) return;
  }
}

// The chord profiles of the element into the point list.
void profilePass(Context& c) {
  Storage& s = c.s;
  const CurrentElement& e = s.el;
  const double a = e.interval;
  while (s.profilePosition <= s.chordProfileCount) {
    c.tick();
    const double p = s.chordProfile(s.profilePosition);
    // A profile at the line's end (within 0.01 m) is the end point.
    const bool lineEnd = lastCard(s) && std::fabs(p - e.endStation) < kSameStation;
    if ((e.endStation - p) * a < 0.0 && !lineEnd) break;
    const int j = s.profilePosition++;
    if (beforeLineBegin(s, p, a)) continue;
    markProfile(s, j);
    // The line's begin and end points are in the lists already.
    if ((firstElement(s) && std::fabs(p - e.beginStation) < kSameStation) || lineEnd) continue;
    if (pointAtStation(c, p) && rangeAt(c, p) > 0) {
      const double x = s.pointX, y = s.pointY;
      appendPoint(c, s.points, s.pointCount, p, x, y);
    }
  }
}

// The line's points at the setting-out interval into the line point list.
void stepLinePoints(Context& c) {
  Storage& s = c.s;
  const CurrentElement& e = s.el;
  const double a = e.interval;
  if (!std::isfinite(e.beginStation) || !std::isfinite(e.endStation)) return;
  const double base = steppingBase(e.beginStation, a);
  for (long long n = 1; n <= kMaxStationsPerElement; ++n) {
    c.tick();
    const double t = base + static_cast<double>(n) * a;
    if ((e.endStation - t) * a < 0.0) break;
    if (std::fabs(e.endStation - t) < kSameStation || std::fabs(e.beginStation - t) < kSameStation) continue;
    if (pointAtStation(c, t) && rangeAt(c, t) > 0) {
      const double x = s.pointX, y = s.pointY;
      appendPoint(c, s.linePoints, s.linePointCount, t, x, y);
    }
  }
}

void lineEnd(Context& c) {
  Storage& s = c.s;
  const CurrentElement& e = s.el;
  double u = e.t2 + 100.0;
  if (u > 400.0) u -= 400.0;
  const double x = e.xEnd + e.offsetEnd * cosG(u), y = e.yEnd + e.offsetEnd * sinG(u);
  const int t = std::min(s.tangentCount + 1, kMaxTangentPoints);
  for (int j = 1; j <= 6; ++j) s.tangents.at(t, j) = 0.0;
  if (rangeAt(c, e.endStation) > 0) {
    s.tangents.at(t, tangent::kStation) = e.endStation;
    s.tangents.at(t, tangent::kX) = x;
    s.tangents.at(t, tangent::kY) = y;
    appendPoint(c, s.linePoints, s.linePointCount, e.endStation, x, y);
    appendPoint(c, s.points, s.pointCount, e.endStation, x, y);
  } else {
    s.tangents.at(t, tangent::kStation) = e.interval * kLineEndMark;
  }
  s.tangentCount = t;
}

// Chord profiles that no element took (beyond the line's end, or before its
// begin): one warning line each; the job is set out in full, so they are
// not errors of the job.
void reportUnusedProfiles(Context& c) {
  Storage& s = c.s;
  for (int j = 1; j <= s.chordProfileCount; ++j) {
    if (s.profileUsed[static_cast<std::size_t>(j - 1)]) continue;
    printNote(c, Line().t(" FEIL I KORDEPROFILNR.").f(s.chordProfile(j), 10, 2), false);
  }
}

// The element checks after the line: false when the job ends.
bool elementChecks(Context& c) {
  Storage& s = c.s;
  bool stop = false;
  if (s.angleErrorCount > 0) {
    printMessage(c, 5, 0, 0, s.angleTolerance);
    for (int n = 1; n <= s.angleErrorCount; ++n) {
      c.listing.put(Line().f(s.angleErrors.at(n, check::kElement), 7, 0).f(s.angleErrors.at(n, check::kValue), 14, 3));
      if (s.angleErrors.at(n, check::kFlag) > 0.1) stop = true;
    }
  }
  if (s.chordErrorCount > 0) {
    printMessage(c, 6);
    for (int n = 1; n <= s.chordErrorCount; ++n) {
      c.listing.put(Line().f(s.chordErrors.at(n, check::kElement), 7, 0).f(s.chordErrors.at(n, check::kValue), 14, 3));
      if (s.chordErrors.at(n, check::kFlag) > 0.1) stop = true;
    }
  }
  if (stop && !s.checksDoNotStop) {
    printMessage(c, 4);
    return false;
  }
  return true;
}

void checkTraverse(Context& c, int& status) {
  Storage& s = c.s;
  if (s.traversePointCount == 0) {
    s.mode = -3;
    s.searchHalfWidth = -1.0;
    return;
  }
  s.mode = -1;
  double longest = 0.0;
  for (int i = 1; i < s.traversePointCount; ++i) {
    const double dx = s.traversePoints.at(i + 1, point::kX) - s.traversePoints.at(i, point::kX);
    const double dy = s.traversePoints.at(i + 1, point::kY) - s.traversePoints.at(i, point::kY);
    const double d2 = dx * dx + dy * dy;
    longest = std::max(longest, d2);
    if (d2 > kLongestSide * kLongestSide) {
      printMessage(c, 2, i);
      status = -1;
    }
  }
  s.searchHalfWidth = 2.0 * std::sqrt(longest);
}

void checkChordData(Context& c, int& status) {
  Storage& s = c.s;
  if (s.chordInterval != 0.0) {
    s.chordSpacing = 2.0 * std::fabs(s.chordInterval);
    s.mode -= 2;
    s.chordState = 1;
  } else if (s.chordProfileCount > 0) {
    s.mode -= 1;
    s.chordState = 1;
    // Without interval cards the gaps follow the sign of the first gap.
    const double first = s.chordProfileCount >= 2 ? s.chordProfile(2) - s.chordProfile(1) : 1.0;
    const double reference = s.intervalCount > 0 ? s.intervals.at(1, interval::kInterval) : first;
    double largest = 0.0;
    bool wrong = false;
    for (int j = 1; j < s.chordProfileCount; ++j) {
      const double gap = s.chordProfile(j + 1) - s.chordProfile(j);
      if (gap * reference > 0.0) {
        largest = std::max(largest, std::fabs(gap));
      } else {
        printMessage(c, 3);
        status = -1;
        wrong = true;
        break;
      }
    }
    if (s.chordProfileCount < 3) {
      s.chordSpacing = kChordSpacingFewProfiles;
    } else if (!wrong) {
      s.chordSpacing = 2.0 * largest;
      if (largest >= kLongestSide) {
        printMessage(c, 3);
        status = -1;
      }
    }
  }
  if (s.mode == -3 && s.chordState == 0) s.mode = -6;
}

}  // namespace

bool processLine(Context& c, int& status) {
  Storage& s = c.s;
  s.card = 1;
  s.el = CurrentElement{};
  s.lineFinished = false;
  s.firstElementDone = false;
  s.previousEndDirection = 0.0;
  s.pointCount = s.linePointCount = s.tangentCount = 0;
  s.tangents.clear();
  s.angleErrorCount = s.chordErrorCount = 0;
  s.recordCount = 0;
  s.currentRecord = 1;
  s.profilePosition = 1;
  s.profileUsed.fill(false);
  s.elementsOnPage = 0;
  for (;;) {
    c.tick();
    setUpNextElement(c, status);
    if (status < 0) return false;
    if (++s.elementsOnPage == kElementsPerPage) {
      printMessage(c, 25);
      s.elementsOnPage = 0;
    }
    s.workingInterval = s.el.interval;
    switch (s.mode) {
      case -3:
      case -5:
        stepAlongElement(c, s.chordInterval, s.chordProfileCount > 0);
        stepLinePoints(c);
        break;
      case -2:
      case -4:
        profilePass(c);
        stepLinePoints(c);
        break;
      default:
        stepAlongElement(c, s.el.interval, false);
        break;
    }
    if (s.lineFinished) break;
  }
  lineEnd(c);
  if (s.chordState != 0) reportUnusedProfiles(c);
  return true;
}

bool takeTransferredProfiles(Context& c, int& status) {
  Storage& s = c.s;
  const common::TransferredProfiles& store = c.run.profiles;
  const int n = std::clamp(store.next - 1, 0, common::TransferredProfiles::kRows);
  if (n == 0) {
    printMessage(c, 23);
    status = -1;
    printMessage(c, 4);
    return false;
  }
  s.pointCount = s.linePointCount = s.tangentCount = 0;
  s.tangents.clear();
  // From the writing job's reduced coordinates to this job's.
  const double dx = store.originX - s.x0, dy = store.originY - s.y0;
  auto row = [&](int j) -> const common::ProfileRow& { return store.rows[static_cast<std::size_t>(j - 1)]; };
  const bool chordProfiles = s.chordProfileCount > 0;
  for (int k = 1; k <= s.chordProfileCount; ++k) {
    const double p = s.chordProfile(k);
    int found = 0;
    for (int j = 1; j <= n && found == 0; ++j) {
      if (std::fabs(row(j).station - p) <= kProfileMatch) found = j;
    }
    if (found == 0) {
      printNote(c, Line().t(" KORDEPROFIL").f(p, 8, 2).t(" FINNES IKKE BLANT OVERFØRTE PROFIL"), true);
      continue;
    }
    appendPoint(c, s.points, s.pointCount, row(found).station, row(found).x + dx, row(found).y + dy);
  }
  bool first = true;
  std::int32_t previous = 0;
  for (int j = 1; j <= n; ++j) {
    c.tick();
    const common::ProfileRow& r = row(j);
    if (chordProfiles) {
      appendPoint(c, s.linePoints, s.linePointCount, r.station, r.x + dx, r.y + dy);
    } else {
      appendPoint(c, s.points, s.pointCount, r.station, r.x + dx, r.y + dy);
    }
    if (!first && r.element == previous) continue;
    first = false;
    previous = r.element;
    int e = 0;
    for (int i = 1; i <= s.rowCount && e == 0; ++i) {
      if (s.rows.at(i, row::kElement) == static_cast<double>(r.element) && r.element != 0) e = i;
    }
    if (e == 0) {
      printMessage(c, 8, 0, 0, static_cast<double>(r.element));
      continue;
    }
    if (s.tangentCount + 1 >= kMaxTangentPoints) {
      printMessage(c, 11);
      status = -1;
      printMessage(c, 4);
      return false;
    }
    const int t = ++s.tangentCount;
    const double a = s.rows.at(e, row::kParam), rBeg = s.rows.at(e, row::kRBeg);
    s.tangents.at(t, tangent::kStation) = s.rows.at(e, row::kBeginStation);
    s.tangents.at(t, tangent::kX) = s.rows.at(e, row::kXBeg);
    s.tangents.at(t, tangent::kY) = s.rows.at(e, row::kYBeg);
    s.tangents.at(t, tangent::kElement) = static_cast<double>(r.element);
    s.tangents.at(t, tangent::kType) = a != 0.0 ? kClothoid : (rBeg != 0.0 ? kCircle : kStraight);
    s.tangents.at(t, tangent::kValue) = a != 0.0 ? a : rBeg;
  }
  s.workingInterval = (n >= 2 && row(2).station - row(1).station < 0.0) ? -1.0 : 1.0;
  const int t = ++s.tangentCount;
  for (int j = 1; j <= 6; ++j) s.tangents.at(t, j) = 0.0;
  s.tangents.at(t, tangent::kStation) = s.workingInterval * kTransferredEndMark;
  return true;
}

void runTraverseJob(Context& c) {
  Storage& s = c.s;
  resetJob(s);
  int status = 0;
  readDeck(c, status);
  if (!s.elementCardsRead) s.angleTolerance *= 10.0;
  checkTraverse(c, status);
  checkChordData(c, status);
  if (status < 0) {
    printMessage(c, 4);
    printMessage(c, 7);
    return;
  }
  if (s.transferredProfiles) {
    if (takeTransferredProfiles(c, status)) outputStage(c);
    printMessage(c, 7);
    return;
  }
  if (s.singlePointCount > 0) {
    for (int j = 1; j <= s.singlePointCount; ++j) {
      appendPoint(c, s.points, s.pointCount, s.singlePoints.at(j, point::kNumber),
                  s.singlePoints.at(j, point::kX), s.singlePoints.at(j, point::kY));
    }
    s.workingInterval = 1.0;
    s.tangents.at(1, tangent::kStation) = kLineEndMark;
    s.singlePointsPending = true;
    if (outputStage(c) != AfterOutput::LineFollows) {
      printMessage(c, 7);
      return;
    }
  }
  if (processLine(c, status) && elementChecks(c)) outputStage(c);
  printMessage(c, 7);
}

}  // namespace liro::traverse
