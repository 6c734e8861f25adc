// BOS: an element taken over from the table-10 store.
#include <algorithm>
#include <cmath>

#include "alignment/elements.hpp"
#include "alignment/interpretation.hpp"
#include "alignment/messages.hpp"

namespace liro::alignment {

namespace {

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

// Does `record` fit the element described by `shape` (element code elCode,
// start constraint code startCode)?  `shape` is changed as the record says.
Fit fits(const common::Table10Record& record, Shape& shape, double elCode, double startCode) {
  const double v3 = record.startRadius, v4 = record.endRadius, v5 = record.clothoidParameter;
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

void takeOverFromTable10(Context& run, int e) {
  Storage& s = run.alignment;
  if (s.tracing()) {
    run.listing.empty();
    run.listing.put(listing::Line().t(" *** BOS").i(e, 8));
  }
  const common::Table10Store& t = run.table10;
  const double wanted = s.R(e, col::kYStart);
  int code = 1;
  const int last = t.recordsInUse();
  for (int k = 1; k <= last; ++k) {
    const common::Table10Record record = t.record(k);
    if (record.elementNumber != wanted) continue;
    Shape shape{s.R(e, col::kRBeg), s.R(e, col::kREnd), s.R(e, col::kParam)};
    const Fit fit = fits(record, shape, s.R(e, col::kElCode), s.R(e, col::kStartCode));
    if (fit == Fit::None) {
      code = 3;
      continue;
    }
    s.R(e, col::kRBeg) = shape.rBeg;
    s.R(e, col::kREnd) = shape.rEnd;
    s.R(e, col::kParam) = shape.a;
    if (fit == Fit::Forward) {
      s.R(e, col::kYStart) = record.startY, s.R(e, col::kXStart) = record.startX;
      s.R(e, col::kYEnd) = record.endY, s.R(e, col::kXEnd) = record.endX;
      s.R(e, col::kDirStart) = record.startStation, s.R(e, col::kDirEnd) = record.endStation;
    } else {
      s.R(e, col::kYStart) = record.endY, s.R(e, col::kXStart) = record.endX;
      s.R(e, col::kYEnd) = record.startY, s.R(e, col::kXEnd) = record.startX;
      s.R(e, col::kDirStart) = record.endStation, s.R(e, col::kDirEnd) = record.startStation;
    }
    code = 0;
    break;
  }
  if (code != 0) reportTableError(run, code);
  if (s.begPkt == 2.0) {
    s.begPkt = 0.0;
    s.prNr = s.R(e, col::kDirStart);
  }
}

}  // namespace liro::alignment
