// BOS: an element taken over from the table-10 store.
#include <algorithm>
#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/interpretation.hpp"
#include "alignment/messages.hpp"

namespace liro::alignment {

namespace {

// Table-10 record values.
enum Value { kNr = 1, kStaStart = 2, kRStart = 3, kREnd = 4, kA = 5, kXs = 6, kYs = 7, kXe = 8, kYe = 9, kStaEnd = 10 };

enum class Fit { None, Forward, Reversed };

// The shape of an element as the deck gives it and as a record may change it.
struct Shape {
  double rBeg, rEnd, a;
};

double withSign(double magnitude, double of) { return of >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude); }

// Two radii for a clothoid: a straight end (0) becomes the infinite radius
// with the sign of the other end.
void clothoidRadii(Shape& s, double r1, double r2) {
  s.rBeg = (r1 == 0.0) ? withSign(kInfiniteRadius, r2) : r1;
  s.rEnd = (r2 == 0.0) ? withSign(kInfiniteRadius, r1) : r2;
}

// Does record k fit the element described by `shape` (element code elCode,
// start constraint code startCode)?  `shape` is changed as the record says.
Fit fits(const common::Table10Store& t, int k, Shape& shape, double elCode, double startCode) {
  const double v3 = t.V(k, kRStart), v4 = t.V(k, kREnd), v5 = t.V(k, kA);
  if (elCode == 3.0) {  // approximate radius: the record gives it
    if (shape.rBeg * v3 > 0.0) {
      clothoidRadii(shape, v3, v4);
      return Fit::Forward;
    }
    const double r = withSign(v3, shape.rBeg);
    shape.rBeg = shape.rEnd = r;
    return Fit::Reversed;
  }
  if (shape.rBeg == shape.rEnd) {  // line or circle
    if (v3 != v4) return Fit::None;
    if (shape.rBeg == 0.0) {
      if (v3 != 0.0) return Fit::None;
      return startCode == 6.0 ? Fit::Reversed : Fit::Forward;
    }
    if (shape.rBeg == v3) return Fit::Forward;
    if (std::fabs(shape.rBeg) == std::fabs(v3)) return Fit::Reversed;
    return Fit::None;
  }
  // Clothoid of the same parameter.  A clothoid without one (0) is not of
  // the same parameter as a line or circle record (whose value 5 is 0).
  if (shape.a != 0.0 && shape.a == v5) {
    if ((shape.rBeg + shape.rEnd) * (v3 + v4) > 0.0) {
      clothoidRadii(shape, v3, v4);
      return Fit::Forward;
    }
    clothoidRadii(shape, -v4, -v3);
    return Fit::Reversed;
  }
  if (shape.a == 0.0) {  // clothoid without parameter: the record gives it
    shape.a = v5;
    if (std::fabs(shape.rBeg) == kInfiniteRadius) shape.rBeg = 0.0;
    if (std::fabs(shape.rEnd) == kInfiniteRadius) shape.rEnd = 0.0;
    if (shape.rBeg == v3 && shape.rEnd == v4) return Fit::Forward;
    if (shape.rBeg == -v4 && shape.rEnd == -v3) return Fit::Reversed;
    return Fit::None;
  }
  return Fit::None;  // clothoid of another parameter
}

}  // namespace

void BOS(Context& run, int e) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(listing::Line().t(" *** BOS").i(e, 8));
  }
  const common::Table10Store& t = run.table10;
  const double wanted = s.R(e, col::kYStart);
  int code = 1;
  const int last = std::min(t.p - 1, common::Table10Store::kRecords);
  for (int k = 1; k <= last; ++k) {
    if (t.V(k, kNr) != wanted) continue;
    Shape shape{s.R(e, col::kRBeg), s.R(e, col::kREnd), s.R(e, col::kParam)};
    const Fit fit = fits(t, k, shape, s.R(e, col::kElCode), s.R(e, col::kStartCode));
    if (fit == Fit::None) {
      code = 3;
      continue;
    }
    s.R(e, col::kRBeg) = shape.rBeg;
    s.R(e, col::kREnd) = shape.rEnd;
    s.R(e, col::kParam) = shape.a;
    if (fit == Fit::Forward) {
      s.R(e, col::kYStart) = t.V(k, kYs), s.R(e, col::kXStart) = t.V(k, kXs);
      s.R(e, col::kYEnd) = t.V(k, kYe), s.R(e, col::kXEnd) = t.V(k, kXe);
      s.R(e, col::kDirStart) = t.V(k, kStaStart), s.R(e, col::kDirEnd) = t.V(k, kStaEnd);
    } else {
      s.R(e, col::kYStart) = t.V(k, kYe), s.R(e, col::kXStart) = t.V(k, kXe);
      s.R(e, col::kYEnd) = t.V(k, kYs), s.R(e, col::kXEnd) = t.V(k, kXs);
      s.R(e, col::kDirStart) = t.V(k, kStaEnd), s.R(e, col::kDirEnd) = t.V(k, kStaStart);
    }
    code = 0;
    break;
  }
  if (code != 0) FEILTAB(run, code);
  if (s.begPkt == 2.0) {
    s.begPkt = 0.0;
    s.prNr = s.R(e, col::kDirStart);
  }
}

}  // namespace liro::alignment
