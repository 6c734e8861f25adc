#include "alignment/stationing.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/geometry.hpp"
#include "alignment/messages.hpp"

namespace liro::alignment {

namespace {

using listing::Line;

constexpr double kRadToGrads = 63.6619772;
constexpr int kExcluded = 100;
// Consecutive computed elements meet within these (metres, radians).
constexpr double kJunctionDistance = 0.001;
constexpr double kJunctionAngle = 1e-5;
constexpr double kGivenJunctionAngle = 0.00015707957169432254;  // 0.01 grads, single precision

// The tangent intersection point of row e: the lines through the start point
// in the start direction and through the end point in the end direction.
void tangentPoint(Context& run, int e) {
  Storage& s = run.alignment;
  double y = s.R(e, col::kYStart);
  double x = s.R(e, col::kXStart);
  const double a = s.R(e, col::kDirStart), b = s.R(e, col::kDirEnd);
  intersectTwoLines(run, y, x, std::sin(a), std::cos(a), s.R(e, col::kYEnd), s.R(e, col::kXEnd), std::sin(b), std::cos(b));
  s.R(e, col::kTangentY) = y;
  s.R(e, col::kTangentX) = x;
}

// An element of the walk: one fixed by its own given points gets its
// directions from the chord or curve directions in columns 19 / 20 and its
// tangent intersection point; an element without a computed length takes the
// length of its geometry (column 22).  Fixed by its own points: a member of a
// run of such elements (method code above 10), or a single one (constraint
// data at both ends, its geometry derived from them) that no method touched.
bool directionsFromGivenPoints(const Storage& s, int c) {
  const bool single = s.flag(c) == 1 && s.R(c, col::kCompLength) == 0.0 && s.R(c, col::kLengthCopy) != 0.0;
  return (s.M(c) > 10 || single) && s.R(c, col::kTangentX) == 0.0;
}

void complete(Context& run, int c) {
  Storage& s = run.alignment;
  if (directionsFromGivenPoints(s, c)) {
    s.R(c, col::kDirStart) = s.R(c, col::kOffDirStart);
    s.R(c, col::kDirEnd) = s.R(c, col::kOffDirEnd);
    tangentPoint(run, c);
  }
  if (s.R(c, col::kCompLength) == 0.0 && c < s.fullCount) s.R(c, col::kCompLength) = s.R(c, col::kLengthCopy);
}

// Length of the offset line of row e (side offsets S-BEG., S-SLUTT).
double offsetLineLength(const Storage& s, int e) {
  const double sb = s.R(e, col::kSBeg), se = s.R(e, col::kSEnd);
  const double len = s.R(e, col::kCompLength);
  const double rb = s.R(e, col::kRBeg), re = s.R(e, col::kREnd);
  if (isLine(s, e)) return std::sqrt((sb - se) * (sb - se) + len * len);
  if (isCircle(s, e)) return (rb - sb) * len / rb;
  // Clothoid: lengths from the origin to the two radii on the offset curve of
  // the smaller offset, and the slant of a varying offset.
  const double a2 = s.R(e, col::kParam) * s.R(e, col::kParam);
  const double off = std::min(sb, se);
  const auto fromOrigin = [&](double r) { return r == 0.0 ? 0.0 : ((r - off) / r + 1.0) * a2 / (2.0 * r); };
  double v = std::copysign(std::fabs(fromOrigin(rb) - fromOrigin(re)), len);
  if (sb != se && v != 0.0) v = (sb - se) * (sb - se) / (2.0 * std::fabs(v)) + v;
  return v;
}

// Start and end direction of row c before it is completed.
double startDirection(const Storage& s, int c) {
  return s.R(c, directionsFromGivenPoints(s, c) ? col::kOffDirStart : col::kDirStart);
}
double endDirection(const Storage& s, int c) {
  return s.R(c, directionsFromGivenPoints(s, c) ? col::kOffDirEnd : col::kDirEnd);
}

}  // namespace

void checkJunctions(Context& run) {
  Storage& s = run.alignment;
  const int n = std::min(s.n, kMaxElements);
  const int saved = s.cur;
  int p = 0;  // the computed element before c
  for (int c = 1; c <= n; ++c) {
    run.tick();
    if (s.M(c) == kExcluded) continue;
    const bool computed = s.R(c, col::kElNr) >= 0.0;
    const bool offsets = s.R(c, col::kSBeg) != 0.0 || s.R(c, col::kSEnd) != 0.0;
    if (p != 0 && computed && !offsets) {
      s.cur = c;
      const double dy = s.R(c, col::kYStart) - s.R(p, col::kYEnd);
      const double dx = s.R(c, col::kXStart) - s.R(p, col::kXEnd);
      if (!(std::hypot(dy, dx) <= kJunctionDistance)) reportTableError(run, 15);
      // Two elements that both take their directions from their own given
      // points (rounded to millimetres) meet within the tolerance of the
      // input check.
      const bool given = directionsFromGivenPoints(s, p) && directionsFromGivenPoints(s, c);
      const double turn = geometry::signedAngle(startDirection(s, c) - endDirection(s, p));
      if (!(std::fabs(turn) <= (given ? kGivenJunctionAngle : kJunctionAngle))) reportTableError(run, 17, 0, turn);
    }
    // An element not computed, or one whose neighbours start and end on its
    // offset lines, is no reference for the next.
    p = computed && !offsets ? c : 0;
  }
  s.cur = saved;
}

void flagRestartElements(Context& run) {
  Storage& s = run.alignment;
  const int n = std::min(s.n, kRows);
  for (int i = 1; i <= n; ++i) {
    const double start = s.R(i, col::kStartCode), end = s.R(i, col::kEndCode);
    s.flag(i) = (start + end > 4.0 || start == 2.0) ? 1 : 0;
  }
  if (!s.tracing()) return;
  run.listing.empty();
  Line line;
  line.t(" **NSEG ");
  for (int i = 1; i <= n; ++i) {
    line.i(s.flag(i), 4);
    if (i % 20 == 0 && i < n) {
      run.listing.put(line);
      line = Line();
    }
  }
  run.listing.put(line);
}

void finishLastElement(Context& run) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" ***M4GR");
  }
  const int e = s.n;
  if (e < 1 || e > kMaxElements) return;
  if (s.R(e, col::kParam) != 0.0 && s.R(e, col::kRBeg) == s.R(e, col::kREnd)) {
    s.R(e, col::kLBeg) = s.R(e, col::kParam);
  } else {
    s.R(e, col::kLEnd) = 0.0;
  }
  pointAtLength(run, e, LengthCheck::Accept);
  const double len = s.R(e, col::kLBeg);
  s.R(e, col::kCompLength) = len;
  s.R(e, col::kYEnd) = s.R(e, col::kScratch23);
  s.R(e, col::kXEnd) = s.R(e, col::kScratch24);
  s.R(e, col::kDirEnd) = s.R(e, col::kLengthCopy);
  tangentPoint(run, e);
  // Side offset at the new end, interpolated over the length to the point;
  // kept as it is when there is no length to interpolate over.
  const double over = s.R(e, col::kLEnd) + len;
  if (over != 0.0) {
    s.R(e, col::kSEnd) = (s.R(e, col::kSEnd) - s.R(e, col::kSBeg)) * len / over + s.R(e, col::kSBeg);
  }
}

void computeStations(Context& run, double y0, double x0) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" ***STAT");
  }
  if (s.fullCount == 0) s.fullCount = 100;
  if (s.retning == 0.0) s.retning = 1.0;
  if (s.prNr == 0.0) s.prNr = 1e-6;
  const int n = std::min(s.n, kMaxElements);
  if (n >= 1) {
    // Column 19 holds the directions of an element fixed by its given points
    // until the element is completed, and its start station after: every
    // element is completed before its station is written.  The walk
    // completes the elements it reaches; those up to its start are completed
    // here.
    const auto station = [&](int row) -> double& { return s.R(row, col::kStationStart); };
    const int q = (s.M(1) > 10) ? 2 : 1;
    int p = 1;
    if (s.begPkt == 0.0) {
      p = (s.M(1) == kExcluded) ? 2 : 1;
    } else {
      p = q + 1;
    }
    std::array<bool, kRows + 1> done{};
    const auto completeOnce = [&](int row) {
      if (row < 1 || row > n || done[static_cast<std::size_t>(row)] || s.M(row) == kExcluded) return;
      done[static_cast<std::size_t>(row)] = true;
      complete(run, row);
    };
    for (int i = 1; i <= std::max(p, 2); ++i) completeOnce(i);
    station(1) = 0.0;
    if (s.begPkt == 0.0) {
      station(1) = s.prNr;
      if (s.M(1) > 10 && n >= 2) station(2) = s.R(1, col::kLengthCopy) * s.retning + s.prNr;
    } else {
      // Elements before the chaining start carry station 0 at both ends.
      for (int i = 1; i <= std::min(q, n); ++i) {
        station(i) = 0.0;
        s.R(i, col::kStationEnd) = 0.0;
      }
      if (q + 1 <= n) station(q + 1) = s.prNr;
    }
    if (p <= n) {
      // Walk on, passing over excluded elements (a run cut by direct
      // placement leaves several in a row).
      for (;;) {
        run.tick();
        int c = p + 1;
        while (c <= n && s.M(c) == kExcluded) ++c;
        if (c > n) break;
        completeOnce(c);
        station(c) = s.R(p, col::kCompLength) * s.retning + station(p);
        s.R(p, col::kStationEnd) = station(c);
        p = c;
      }
      const double end = s.R(p, col::kCompLength) * s.retning + station(p);
      s.R(p, col::kStationEnd) = end;
      s.R(n, col::kStationEnd) = end;
    }
  }
  for (int i = 1; i <= n; ++i) {
    if (s.M(i) == kExcluded) continue;
    s.cur = i;
    if (s.R(i, col::kSBeg) + s.R(i, col::kSEnd) != 0.0) {
      s.M(i) = 50;
      reportComputationError(run, 15, offsetLineLength(s, i));
    }
    for (int c : {col::kYStart, col::kYEnd, col::kCentreY}) s.R(i, c) += y0;
    for (int c : {col::kXStart, col::kXEnd, col::kCentreX}) s.R(i, c) += x0;
    if (s.R(i, col::kTangentY) + s.R(i, col::kTangentX) != 0.0) {
      s.R(i, col::kTangentY) += y0;
      s.R(i, col::kTangentX) += x0;
    }
    s.R(i, col::kDirStart) = gradsInTurn(s.R(i, col::kDirStart) * kRadToGrads);
    s.R(i, col::kDirEnd) = gradsInTurn(s.R(i, col::kDirEnd) * kRadToGrads);
  }
}

}  // namespace liro::alignment
