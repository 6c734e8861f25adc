#include "traverse/setting_out.hpp"

#include <cmath>

#include "traverse/elements.hpp"
#include "traverse/messages.hpp"

namespace liro::traverse {

namespace {

using listing::Line;

// The greatest traverse side length, also the distance limit of a setting-out.
constexpr double kDistanceLimit = 1000.0;
// A foot before the side's first point still serves within this distance.
constexpr double kFootBeforeSide = 0.02 * 1000.0;
// Lengths equal within rounding: a point whose foot falls on the side's
// second point (a = s) is not served by that side, however the rounding of
// the foot's computation falls.
constexpr double kSameLength = 1e-9;
// Sides shorter than this have no direction.
constexpr double kShortestSide = 0.001;

double gradsOf(double radians) { return radians * kGradsPerRadian; }
double plus400IfNegative(double g) { return g < 0.0 ? g + 400.0 : g; }
double distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

struct Side {
  int first = 0;  // index of point 1 in the traverse list
  double d = 0.0, a = 0.0, b = 0.0, s = 0.0;
};

// The traverse side list a setting-out works on: the whole traverse, or the
// two points of a station range.
struct SideList {
  const Storage& st;
  int rangePoints[2] = {0, 0};  // indices into the traverse list; 0 none
  bool replaced = false;

  int count() const { return replaced ? 2 : st.traversePointCount; }
  int index(int j) const { return replaced ? rangePoints[j - 1] : j; }
  double number(int j) const { return st.traversePoints.at(index(j), point::kNumber); }
  double x(int j) const { return st.traversePoints.at(index(j), point::kX); }
  double y(int j) const { return st.traversePoints.at(index(j), point::kY); }
};

// The whole traverse list back after a station range's two points: with the
// trace switch, each of its values with its index.
void putBack(Context& c, const SideList& list) {
  const Storage& s = c.s;
  if (!list.replaced || !s.tracing()) return;
  for (int j = 1; j <= s.traversePointCount; ++j) {
    for (int v = 1; v <= 3; ++v) {
      c.listing.put(Line().t(" *ST6*").f(s.traversePoints.at(j, v), 11, 2).i(3 * (j - 1) + v, 5));
    }
  }
}

}  // namespace

void setOutFromTraverse(Context& c, double station, double x, double y) {
  Storage& s = c.s;
  if (s.tracing()) c.listing.put(" ***STAKA");
  SettingOut& out = s.out;
  out.notSetOut = false;
  out.sideTaken = false;
  SideList list{s};
  bool forced = false;

  const int k = rangeAt(c, station);
  if (k != 100) {
    const int j = std::abs(k);
    const double a = s.ranges.at(j, range::kPointA), b = s.ranges.at(j, range::kPointB);
    if (a != 0.0 && b != 0.0) {
      list.replaced = true;
      for (int i = 1; i <= s.traversePointCount; ++i) {
        const double n = s.traversePoints.at(i, point::kNumber);
        if (n == a && list.rangePoints[0] == 0) list.rangePoints[0] = i;
        if (n == b && list.rangePoints[1] == 0) list.rangePoints[1] = i;
      }
      if (list.rangePoints[0] == 0 || list.rangePoints[1] == 0 || list.number(1) == 0.0 || list.number(2) == 0.0) {
        printNote(c, Line().x(1).t("PUNKT ").f(a, 6, 0).t(" ELLER PUNKT ").f(b, 6, 0).t(" SAVNES. UTSETTING SLØYFES"),
                  true);
        out.notSetOut = true;
        out.v1 = -1.0;
        putBack(c, list);
        return;
      }
    }
  }

  const bool chordLine = s.chordState == -1;
  const double halfWidth = s.searchHalfWidth;
  Side taken;
  Side lastExamined;
  bool haveTaken = false;
  for (;;) {
    bool examined = false;
    for (int i = 1; i < list.count() && !(chordLine && haveTaken); ++i) {
      c.tick();
      const double xi = list.x(i), yi = list.y(i);
      const double dx = list.x(i + 1) - xi, dy = list.y(i + 1) - yi;
      const double side = std::sqrt(dx * dx + dy * dy);
      if (!(side >= kShortestSide)) continue;
      if (!forced && (std::fabs(x - xi) > halfWidth || std::fabs(y - yi) > halfWidth)) continue;
      examined = true;
      double xf, yf;
      if (std::fabs(dy) > std::fabs(dx)) {
        const double m = dx / dy;
        xf = ((m * x + (y - yi)) * m + xi) / (m * m + 1.0);
        yf = (x - xf) * m + y;
      } else {
        const double m = dy / dx;
        xf = ((m * xi + (y - yi)) * m + x) / (m * m + 1.0);
        yf = (xf - xi) * m + yi;
      }
      Side here;
      here.first = i;
      here.d = distance(x - xf, y - yf);
      here.a = distance(xi - xf, yi - yf);
      here.b = distance(list.x(i + 1) - xf, list.y(i + 1) - yf);
      here.s = side;
      lastExamined = here;
      if (!forced && (here.d > kDistanceLimit || here.a > kDistanceLimit || here.b > kDistanceLimit ||
                      here.s > kDistanceLimit || here.a >= here.s - kSameLength)) {
        continue;
      }
      if (chordLine) {
        if ((list.number(i + 1) - station) * s.workingInterval >= 0.0) {
          taken = here;
          haveTaken = true;
        }
        continue;
      }
      if (!haveTaken) {
        taken = here;
        haveTaken = true;
        continue;
      }
      if (here.s >= here.b) {
        if (here.d <= taken.d) taken = here;
      } else if (list.number(taken.first + 1) != list.number(i)) {
        if (here.a < kFootBeforeSide && here.d <= taken.d) taken = here;
      }
    }
    if (!haveTaken && examined && lastExamined.b <= lastExamined.s && lastExamined.s != 0.0) {
      taken = lastExamined;
      haveTaken = true;
    }
    if (haveTaken) break;
    out.notSetOut = true;
    out.v1 = -1.0;
    if (list.replaced || forced) {
      putBack(c, list);
      return;
    }
    forced = true;
  }

  // The setting-out values from the side taken.
  const int i = taken.first;
  const double x1 = list.x(i), y1 = list.y(i), x2 = list.x(i + 1), y2 = list.y(i + 1);
  const double dx = x2 - x1, dy = y2 - y1;
  const double side = taken.s;
  out.sideTaken = true;
  out.notSetOut = false;
  out.pp1 = list.number(i);
  out.pp2 = list.number(i + 1);
  out.x1 = x1;
  out.y1 = y1;
  out.x2 = x2;
  out.y2 = y2;
  out.length = side;
  const double d = plus400IfNegative(gradsOf(std::atan2(dy, dx)));
  out.direction = d;
  out.l1 = ((x - x1) * dx + (y - y1) * dy) / side;
  out.l2 = out.l1 - side;
  out.s = ((y - y1) * dx - (x - x1) * dy) / side;
  out.r1 = std::sqrt(out.l1 * out.l1 + out.s * out.s);
  double v = (x == x1 && y == y1) ? (s.anglesFromSide ? d : 0.0) : plus400IfNegative(gradsOf(std::atan2(y - y1, x - x1)));
  out.v1 = s.anglesFromSide ? plus400IfNegative(v - d) : v;
  const double reference = d >= 200.0 ? d - 200.0 : d + 200.0;
  v = (x == x2 && y == y2) ? (s.anglesFromSide ? reference : 0.0)
                           : plus400IfNegative(gradsOf(std::atan2(y - y2, x - x2)));
  out.v2 = s.anglesFromSide ? plus400IfNegative(v - reference) : v;
  out.r2 = std::sqrt(out.l2 * out.l2 + out.s * out.s);
  if (out.r1 > kDistanceLimit) {
    out.notSetOut = true;
    out.v1 = -1.0;
  }
  putBack(c, list);
}

}  // namespace liro::traverse
