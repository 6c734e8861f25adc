// TIN and the routines it calls for elements fixed by given points: pointOnAuxiliaryElement,
// matchRadiusSigns, circleThroughEnds, clothoidBetweenEnds.  takeOverFromTable10 is in table10_takeover.cpp.
#include "alignment/interpretation.hpp"

#include <algorithm>
#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/geometry.hpp"
#include "alignment/messages.hpp"

namespace liro::alignment {

namespace {

using listing::Line;

constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;
// Consecutive fixed elements must meet in direction within 0.01 grads
// (single precision), a full turn apart counting as equal.
constexpr double kJoinAngle = 0.00015707957169432254;
constexpr double kFullTurn = 6.283185301;
// A clothoid's computed chord may differ from the given points' distance by
// less than 0.015 m (single precision).
constexpr double kChordTolerance = 0.014999999664723873;

double codes(const Storage& s, int row) { return s.R(row, col::kStartCode) + s.R(row, col::kEndCode); }

void swapPoints(Storage& s, int row) {
  std::swap(s.R(row, col::kYStart), s.R(row, col::kYEnd));
  std::swap(s.R(row, col::kXStart), s.R(row, col::kXEnd));
  std::swap(s.R(row, col::kThroughDirStart), s.R(row, col::kThroughDirEnd));
}

// KREKO; returns the code it reported (0 none).
int circleThroughPoints(Context& run, int e) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" ***KREKO").i(e, 8));
  }
  const double r = s.R(e, col::kRBeg);
  const double y1 = s.R(e, col::kYStart), x1 = s.R(e, col::kXStart);
  const double y2 = s.R(e, col::kYEnd), x2 = s.R(e, col::kXEnd);
  const double dy = y2 - y1, dx = x2 - x1;
  const double c = std::hypot(dy, dx);
  if (c == 0.0) {  // coincident points fix no circle
    reportTableError(run, 11, 0, c - 2.0 * std::fabs(r));
    return 11;
  }
  const double uy = dy / c, ux = dx / c;
  // A chord within rounding of the diameter leaves the centre on the chord.
  const double h = std::sqrt(std::max(0.0, r * r - c * c / 4.0));
  const double staStart = s.R(e, col::kDirStart), staEnd = s.R(e, col::kDirEnd);
  const bool longArc = staEnd != 0.0 && std::fabs((staStart - staEnd) / r) > kPi;
  const double f = longArc ? -1.0 : 1.0;
  s.R(e, col::kCentreY) = (y1 + y2) / 2.0 + signOf(h, r) * f * ux;
  s.R(e, col::kCentreX) = (x1 + x2) / 2.0 - signOf(h, r) * f * uy;
  const double a = std::atan2(uy, ux);
  const double b = std::atan2(c / 2.0, h);
  s.R(e, col::kThroughAngle) = 2.0 * b;
  s.R(e, col::kLengthCopy) = longArc ? std::fabs(r) * (kTwoPi - 2.0 * b) : std::fabs(r) * 2.0 * b;
  double d1 = a - signOf(b, r) * f;
  double d2 = a + signOf(b, r) * f;
  if (longArc) {
    d1 -= signOf(kPi, d1);
    d2 -= signOf(kPi, d2);
  }
  s.R(e, col::kThroughDirStart) = d1;
  s.R(e, col::kThroughDirEnd) = d2;
  return 0;
}

// Moves the given points of a row into the local system as interpretElements's steps
// would: the start point for constraint codes 1 to 3, the end point when both
// ends are given (not an auxiliary element's number).
void toLocal(Storage& s, int row, double y0, double x0) {
  const double sc = s.R(row, col::kStartCode), ec = s.R(row, col::kEndCode);
  if (sc == 0.0 || sc >= 4.0) return;
  s.R(row, col::kYStart) -= y0;
  s.R(row, col::kXStart) -= x0;
  if (sc + ec > 4.0 && ec != 4.0) {
    s.R(row, col::kYEnd) -= y0;
    s.R(row, col::kXEnd) -= x0;
  }
}

// One pass of interpretElements.
class Pass {
 public:
  Pass(Context& run, double y0, double x0) : run_(run), s_(run.alignment), y0_(y0), x0_(x0) {}

  void run() {
    const int n = std::min(s_.n, kMaxElements);
    s_.firstError = 0;
    int c = 1;
    while (c <= n) {
      run_.tick();
      s_.cur = c;
      element(c, n);
      if (s_.tracing()) {
        run_.listing.put(Line()
                             .t(" **TIN, I= ")
                             .i(c, 4)
                             .i(s_.M(c), 6)
                             .i(q_, 4)
                             .i(msg_, 6)
                             .f(s_.R(c, col::kStartCode), 10, 1)
                             .f(s_.R(c, col::kEndCode), 10, 1));
      }
      if (msg_ == 0) {
        ++c;
        continue;
      }
      // After a report: go on from the next element before N whose both ends
      // are constrained; the elements passed over keep method code 0.
      int j = c + 1;
      while (j < n && s_.flag(j) != 1) ++j;
      if (j < n) {
        for (int k = c + 1; k < j; ++k) toLocal(s_, k, y0_, x0_);
        sCount_ = 0;
        q_ = 0;
        msg_ = 0;
        s_.firstError = 0;
        c = j;
      } else {
        ++c;
      }
    }
  }

 private:
  double& R(int row, int column) { return s_.R(row, column); }

  void tab(int code, int i2 = 0, double x = 0.0, int j1 = 0, int j2 = 0) {
    msg_ = code;
    reportTableError(run_, code, i2, x, j1, j2);
  }
  void el(int code, double x1 = 0.0, double x2 = 0.0, double x3 = 0.0) {
    msg_ = code;
    reportComputationError(run_, code, x1, x2, x3);
  }
  // The count after its own conditions; code 9 unless S is one of two values.
  void closeCount(int c, int ok1, int ok2) {
    s_.M(c) = sCount_;
    if (sCount_ != ok1 && sCount_ != ok2) tab(9, sCount_, 0.0, ok1, ok2);
  }
  // S - 1 for a line that needs one condition more; code 4 beyond -1..1.
  void underDetermined(int c) {
    --sCount_;
    s_.M(c) = sCount_;
    if (sCount_ < -1 || sCount_ > 1) tab(4, sCount_, 0.0, 1);
  }
  void underDetermined0(int c) {
    --sCount_;
    s_.M(c) = sCount_;
    if (sCount_ != 0) tab(6, sCount_);
  }
  void unusedData(int c) {
    if (R(c, col::kLBeg) != 0.0 || R(c, col::kSBeg) != 0.0 || R(c, col::kLEnd) != 0.0 || R(c, col::kSEnd) != 0.0) {
      tab(18);
      R(c, col::kLBeg) = R(c, col::kSBeg) = R(c, col::kLEnd) = R(c, col::kSEnd) = 0.0;
    }
  }
  // A length given in the constraint data moves to the end side.
  void lengthToEnd(int c) {
    if (R(c, col::kLBeg) != 0.0) {
      R(c, col::kLEnd) = R(c, col::kLengthCopy) - R(c, col::kLBeg);
      R(c, col::kLBeg) = 0.0;
    }
  }
  // The element's length LENGDE into column 7, column 11 marked.
  void lengthFromElementData(int c) {
    R(c, col::kLBeg) = R(c, col::kLength);
    R(c, col::kLEnd) = kMarker011;
  }
  void moveLength(int from, int to) {
    R(to, col::kLBeg) = R(from, col::kLBeg);
    R(to, col::kLEnd) = kMarker011;
    R(from, col::kLBeg) = 0.0;
    R(from, col::kLEnd) = 0.0;
  }

  void element(int c, int n) {
    R(c, col::kParam) = std::fabs(R(c, col::kParam));
    const double sc = R(c, col::kStartCode);
    if (sc == 0.0) {
      noConstraint(c);
      return;
    }
    if (sc >= 5.0) {
      takeOverFromTable10(run_, c);
    } else if (sc == 4.0) {
      pointOnAuxiliaryElement(run_, col::kYStart, c);
    }
    R(c, col::kYStart) -= y0_;
    R(c, col::kXStart) -= x0_;
    if (lengthGiven(s_, c) && R(c, col::kLength) != 0.0) tab(7);
    if (R(c, col::kEndCode) == 4.0) {
      pointOnAuxiliaryElement(run_, col::kYEnd, c);
    } else if (codes(s_, c) <= 4.0) {
      onePoint(c, sc);
      return;
    }
    twoPoints(c, n);
  }

  // Step of an element without constraint data.
  void noConstraint(int c) {
    if (R(c, col::kParam) == 0.0) R(c, col::kParam) = R(c, col::kLength);
    if (R(c, col::kElCode) == 3.0) {
      R(c, col::kREnd) = kMarker011;
      if (R(c, col::kParam) == 0.0) tab(12);
      underDetermined(c);
    } else if (R(c, col::kRBeg) == R(c, col::kREnd)) {
      if (R(c, col::kParam) != 0.0) {
        s_.M(c) = 10;
      } else {
        underDetermined(c);
      }
    } else {
      matchRadiusSigns(run_);
      const double a = R(c, col::kParam);
      if (a > 1.0 || (a == 1.0 && c > 1 && R(c - 1, col::kParam) == 1.0)) {
        s_.M(c) = 10;
      } else {
        underDetermined0(c);
      }
    }
  }

  // Step of an element with one given point (centre, point or direction).
  void onePoint(int c, double sc) {
    const bool constantRadius = R(c, col::kRBeg) == R(c, col::kREnd);
    const double lengde = R(c, col::kLength);
    const double elCode = R(c, col::kElCode);
    if (sc == 2.0) {  // the given point is the centre of a circle
      R(c, col::kCentreY) = R(c, col::kYStart);
      R(c, col::kCentreX) = R(c, col::kXStart);
      R(c, col::kYStart) = 0.0;
      R(c, col::kXStart) = 0.0;
      ++sCount_;
      if (lengthGiven(s_, c)) tab(2);
      if (lengde != 0.0) {
        ++sCount_;
        R(c, col::kParam) = lengde;
      }
      s_.M(c) = sCount_;
      if (!constantRadius) tab(8);
      if (sCount_ != 1 && sCount_ != 2) tab(9, sCount_, 0.0, 1, 2);
      return;
    }
    if (sc == 3.0) {  // direction condition
      R(c, col::kYEnd) = -1.0;
      if (elCode != 2.0) R(c, col::kXEnd) = -1.0;
      if (R(c, col::kParam) == 0.0) R(c, col::kParam) = lengde;
      if (elCode == 3.0) {
        R(c, col::kREnd) = kMarker011;
        if (R(c, col::kParam) == 0.0) {
          underDetermined(c);
        } else {
          closeCount(c, 2, -1);
        }
      } else if (constantRadius) {
        if (R(c, col::kParam) != 0.0) {
          ++sCount_;
          closeCount(c, 2, 0);
        } else {
          closeCount(c, 0, 1);
        }
      } else {
        if (c != 1) ++sCount_;
        s_.M(c) = sCount_;
        if (sCount_ != 2 && sCount_ != 0) tab(4, sCount_, 0.0, 1);
        matchRadiusSigns(run_);
      }
      unusedData(c);
      return;
    }
    // A given point (code 1; also a point found on an auxiliary element).
    if (constantRadius) R(c, col::kYEnd) = 1.0;
    if (constantRadius && lengde != 0.0 && elCode == 3.0) {
      R(c, col::kParam) = lengde;
      R(c, col::kREnd) = kMarker011;
      underDetermined(c);
      return;
    }
    if (!constantRadius || lengde != 0.0) tab(5);
    underDetermined0(c);
    unusedData(c);
  }

  // Steps of an element fixed by a given start point and a given end point.
  void twoPoints(int c, int n) {
    R(c, col::kYEnd) -= y0_;
    R(c, col::kXEnd) -= x0_;
    const double dy = R(c, col::kYEnd) - R(c, col::kYStart);
    const double dx = R(c, col::kXEnd) - R(c, col::kXStart);
    const double d = std::hypot(dy, dx);
    const double rBeg = R(c, col::kRBeg), rEnd = R(c, col::kREnd);
    if (rBeg != rEnd) {  // clothoid
      if (R(c, col::kParam) == 0.0) {
        tab(10);
      } else {
        clothoidBetweenEnds(run_, c);
        const double diff = R(c, col::kThroughChord) - d;
        if (std::fabs(diff) >= kChordTolerance) tab(16, 0, diff);
      }
    } else if (rBeg == 0.0) {  // line
      R(c, col::kThroughDirStart) = R(c, col::kThroughDirEnd) = std::atan2(dy, dx);
      R(c, col::kLengthCopy) = d;
    } else {  // circle
      const double sBeg = R(c, col::kSBeg);
      if (sBeg != R(c, col::kSEnd) && !lengthGiven(s_, c)) {
        el(9, R(c, col::kElNr));
        R(c, col::kSEnd) = sBeg;
      }
      if (sBeg != 0.0) {
        // A neighbour meeting the circle with its radius meets the offset circle.
        if (c > 1 && R(c - 1, col::kREnd) == rBeg &&
            (R(c - 1, col::kYEnd) == 0.0 || R(c - 1, col::kYEnd) == -1.0)) {
          R(c - 1, col::kREnd) = rBeg - sBeg;
          el(20, R(c - 1, col::kElNr));
        }
        if (c < n && R(c + 1, col::kRBeg) == rEnd && codes(s_, c + 1) <= 4.0) {
          R(c + 1, col::kRBeg) = rEnd - sBeg;
          el(20, R(c + 1, col::kElNr));
        }
      }
      const double over = d - 2.0 * std::fabs(rBeg);
      if (over >= 0.0) {
        tab(11, 0, over);
      } else if (const int code = circleThroughPoints(run_, c); code != 0) {
        msg_ = code;
      }
    }
    if (q_ != 0) join(c);
    count(c, n);
  }

  // The element meets the previous one of its group, in position and direction.
  void join(int c) {
    const int p = c - 1;
    if (R(p, col::kYEnd) == R(c, col::kYStart) && R(p, col::kXEnd) == R(c, col::kXStart)) {
      // meets
    } else if (R(c, col::kRBeg) + R(c, col::kREnd) == 0.0) {
      if (R(c, col::kYEnd) == R(p, col::kYEnd) && R(c, col::kXEnd) == R(p, col::kXEnd)) {
        swapPoints(s_, c);  // a line given backwards
      } else {
        tab(15);
      }
    } else if (R(p, col::kRBeg) + R(p, col::kREnd) == 0.0 && R(p, col::kYStart) == R(c, col::kYStart) &&
               R(p, col::kXStart) == R(c, col::kXStart)) {
      swapPoints(s_, p);
    } else {
      tab(15);
    }
    const double diff = R(c, col::kThroughDirStart) - R(p, col::kThroughDirEnd);
    if (std::fabs(diff) >= kJoinAngle && std::fabs(std::fabs(diff) - kFullTurn) >= kJoinAngle) tab(17, 0, diff);
  }

  // The conditions of a fixed element into the count and the method codes.
  void count(int c, int n) {
    const bool groupGoesOn = c != n && codes(s_, c + 1) >= 5.0;
    if (q_ == 0) {
      if (lengthGiven(s_, c)) {
        sCount_ += 2;
        lengthToEnd(c);
      } else {
        ++sCount_;
        if (R(c, col::kLength) != 0.0) {
          ++sCount_;
          lengthFromElementData(c);
        }
      }
      s_.M(c) = sCount_;
      if (groupGoesOn) {
        ++q_;
      } else if (sCount_ != 1 && sCount_ != 2) {
        tab(9, sCount_, 0.0, 1, 2);
      }
      return;
    }
    if (groupGoesOn) {
      ++q_;
      return;
    }
    const int first = c - q_;
    if (lengthGiven(s_, c)) {
      ++sCount_;
      lengthToEnd(c);
    } else if (R(c, col::kLength) != 0.0) {
      ++sCount_;
      lengthFromElementData(c);
      if (sCount_ != 2) moveLength(c, first);
    } else if (isMarker011(R(first, col::kLEnd)) && sCount_ != 1) {
      moveLength(first, c);
    }
    for (int k = first; k <= c; ++k) s_.M(k) = sCount_ + 10;
    q_ = 0;
    if (sCount_ != 1 && sCount_ != 2) tab(9, sCount_, 0.0, 1, 2);
  }

  Context& run_;
  Storage& s_;
  double y0_, x0_;
  int sCount_ = 0;  // condition count S
  int q_ = 0;       // elements of the current two-point group before this one
  int msg_ = 0;     // code of the last report made by the pass
};

}  // namespace

void interpretElements(Context& run, double y0, double x0) {
  if (run.alignment.tracing()) {
    run.listing.empty();
    run.listing.put(" ***TIN");
  }
  Pass(run, y0, x0).run();
}

void pointOnAuxiliaryElement(Context& run, int j, int e) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" ***ZUTE").i(j, 8).i(e, 8));
  }
  const double wanted = s.R(e, j);
  const int last = std::min(s.fullCount, kRows);
  int k = s.n + 1;
  while (k <= last && s.R(k, col::kElNr) != wanted) ++k;
  if (k > last) {
    reportTableError(run, 1);
    return;
  }
  if (s.R(k, col::kStartCode) >= 5.0) takeOverFromTable10(run, k);
  if (isCircle(s, k)) {
    circleThroughEnds(run, k);
  } else if (isClothoid(s, k)) {
    clothoidBetweenEnds(run, k);
  } else {
    const double dy = s.R(k, col::kYEnd) - s.R(k, col::kYStart);
    const double dx = s.R(k, col::kXEnd) - s.R(k, col::kXStart);
    s.R(k, col::kLengthCopy) = std::hypot(dy, dx);
    s.R(k, col::kThroughDirStart) = std::atan2(dy, dx);
  }
  pointAtLength(run, k, LengthCheck::Report);
  s.R(e, j) = s.R(k, col::kPointOffY);
  s.R(e, j + 1) = s.R(k, col::kPointOffX);
}

void matchRadiusSigns(Context& run) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(" *** VOR");
  }
  const int c = s.cur;
  if (c < 1 || c > s.n) return;
  const int p = c - 1;
  if (p >= 1) {
    const double r = s.R(p, col::kRBeg);
    const bool constant = r == s.R(p, col::kREnd) || isMarker011(s.R(p, col::kREnd));
    if (constant && s.R(c, col::kRBeg) + r == 0.0 && r != 0.0) {
      s.R(c, col::kRBeg) = r;
      s.R(c, col::kREnd) = signOf(s.R(c, col::kREnd), r);
      reportTableError(run, 14);
      return;
    }
  }
  const int nx = c + 1;
  if (nx <= s.n) {
    const double r = s.R(nx, col::kRBeg);
    const bool constant = s.R(nx, col::kElCode) == 3.0 || r == s.R(nx, col::kREnd);
    if (constant && s.R(c, col::kREnd) + r == 0.0 && r != 0.0) {
      s.R(c, col::kREnd) = r;
      s.R(c, col::kRBeg) = signOf(s.R(c, col::kRBeg), r);
      reportTableError(run, 14);
    }
  }
}

void circleThroughEnds(Context& run, int e) { circleThroughPoints(run, e); }

void clothoidBetweenEnds(Context& run, int e) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(Line().t(" ***KLOTKO").i(e, 8));
  }
  CurrentElement keep(s);
  s.cur = e;
  const double rBeg = s.R(e, col::kRBeg), rEnd = s.R(e, col::kREnd);
  // Running sense (+1: the start lies nearer the origin) and turning sign.
  double sense = 1.0, g = 1.0;
  if (rBeg == 0.0) {
    sense = 1.0, g = signOf(1.0, rEnd);
  } else if (rEnd == 0.0) {
    sense = -1.0, g = signOf(1.0, rBeg);
  } else if (std::fabs(rBeg) < std::fabs(rEnd)) {
    sense = -1.0, g = signOf(1.0, rBeg);
  } else {
    sense = 1.0, g = signOf(1.0, rEnd);
  }
  clothoidPointAtRadius(run, rBeg, e);
  const double x1 = s.R(e, col::kLocalX), y1 = s.R(e, col::kLocalY), l1 = s.R(e, col::kArcFromOrigin), tau1 = s.R(e, col::kTangentAngle);
  s.R(e, col::kScratch23) = l1;
  clothoidPointAtRadius(run, rEnd, e);
  const double x2 = s.R(e, col::kLocalX), y2 = s.R(e, col::kLocalY), l2 = s.R(e, col::kArcFromOrigin), tau2 = s.R(e, col::kTangentAngle);
  s.R(e, col::kLengthCopy) = std::fabs(l2 - l1);
  s.R(e, col::kThroughChord) = std::hypot(y1 - y2, x1 - x2);
  const double c = std::atan2(std::fabs(y1 - y2), std::fabs(x1 - x2));
  const double yS = s.R(e, col::kYStart), xS = s.R(e, col::kXStart);
  const double p = std::atan2(s.R(e, col::kYEnd) - yS, s.R(e, col::kXEnd) - xS);
  const double b = p - sense * g * c;
  s.R(e, col::kThroughAngle) = b;
  s.R(e, col::kThroughDirStart) = b + sense * g * tau1;
  s.R(e, col::kThroughDirEnd) = b + sense * g * tau2;
  s.R(e, col::kCentreY) = yS - sense * x1 * std::sin(b) - g * y1 * std::cos(b);
  s.R(e, col::kCentreX) = xS - sense * x1 * std::cos(b) + g * y1 * std::sin(b);
}

}  // namespace liro::alignment
