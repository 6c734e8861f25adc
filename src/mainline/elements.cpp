/*
 * Runs the geometry kernel on the program's own storage and adds trace lines when tracing is on.
 * The set-up calls and pointOnMainLine share the current element block, so an element has to be
 * set up there before points are asked of it. Points of the adjusted line come from its element
 * table instead, and distances from a line the caller passes in.
 */
#include "mainline/elements.hpp"

#include "listing/listing.hpp"

namespace liro::mainline {

namespace {

using listing::Line;

void traceName(Context& c, const char* name) {
  if (!c.s.tracing()) return;
  c.out().empty();
  c.out().put(name);
}

// The carried values of BERKO2 (its normal and centre angle stay as they
// were when the element kind does not set them).
geometry::OffsetPoint& carried(Context& c) { return c.s.lastOffsetPoint; }

}  // namespace

// The trace callback captures this Context by address, so it holds only as long as the object
// stays where it is; a copied Context would trace through the old one.
Context::Context(job::Run& run_, Storage& storage_) : run(run_), s(storage_) {
  options.seriesScalingTrace = [this](double ell, double xk, double yk, double tau) {
    if (!s.tracing()) return;
    out().put(Line().t(" *** KLOKO1 ELL= ").f(ell, 12, 3).t(" XK= ").f(xk, 12, 3).t(" YK= ").f(yk, 12, 3).t(
        " TAU= ").f(tau, 12, 3));
  };
  // Copied once the callback is in place, so both option sets trace alike and differ only in the
  // long-arc rule.
  standAlone = options;
  standAlone.longArc = geometry::LongArcRule::StationLength;
}

geometry::SetUpResult setUpStraight(Context& c) {
  traceName(c, " ***RAKIS1");
  return geometry::setUpLine(c.s.block, c.s.angleErrors, c.options);
}

// The caller chooses between c.options and c.standAlone, while the other two set-ups use
// c.options.
geometry::SetUpResult setUpCircle(Context& c, const geometry::KernelOptions& opt) {
  traceName(c, " ***CIRKIC");
  return geometry::setUpArc(c.s.block, c.s.angleErrors, c.s.chordErrors, opt);
}

geometry::SetUpResult setUpTransition(Context& c) {
  traceName(c, " ***KLOTIC");
  return geometry::setUpClothoid(c.s.block, c.s.angleErrors, c.s.chordErrors, c.options);
}

geometry::StationPoint pointOnMainLine(Context& c, double station) {
  traceName(c, " ***BERKO1");
  return geometry::pointAtStation(c.s.block, station, c.options);
}

geometry::OffsetPoint pointOnAdjustedLine(Context& c, double sn, int n, geometry::ElementKind kind, double a) {
  const auto& t = c.s.adjusted;
  geometry::OffsetElement e;
  e.kind = kind;
  e.a = a;
  e.beginStation = t.at(n, adj::kBeginStation);
  e.endStation = t.at(n, adj::kEndStation);
  e.rBeg = t.at(n, adj::kRBeg);
  e.xBeg = t.at(n, adj::kXBeg);
  e.yBeg = t.at(n, adj::kYBeg);
  e.beginDirection = t.at(n, adj::kBeginDirection);
  // Columns are shared between kinds: kSinOrXc goes to sinLine, xc and xo alike. The kind must
  // therefore fit the row, or a centre coordinate would be taken for a sine.
  e.sinLine = t.at(n, adj::kSinOrXc);
  e.cosLine = t.at(n, adj::kCosOrYc);
  e.xc = t.at(n, adj::kSinOrXc);
  e.yc = t.at(n, adj::kCosOrYc);
  e.centreDirection = t.at(n, adj::kCentreDirOrSinOrigin);
  e.xo = t.at(n, adj::kSinOrXc);
  e.yo = t.at(n, adj::kCosOrYc);
  e.sinOrigin = t.at(n, adj::kCentreDirOrSinOrigin);
  e.cosOrigin = t.at(n, adj::kCosOrigin);
  e.originTangent = t.at(n, adj::kOriginTangent);
  e.originLength = t.at(n, adj::kOriginLength);
  e.r1 = t.at(n, adj::kR1);
  e.r2 = t.at(n, adj::kR2);
  e.d1 = t.at(n, adj::kOffsetBeg);
  e.d2 = t.at(n, adj::kOffsetEnd);
  geometry::OffsetPoint& last = carried(c);
  // The previous point goes in and the result replaces it, so the order of calls matters for
  // values the kind leaves unset.
  last = geometry::offsetPointAlong(e, sn, c.s.block.gradsPerRadian, c.options, last);
  if (c.s.tracing()) {
    c.out().put(Line().t(" ***BERKO2 SN= ").f(sn, 12, 3).t(" XN= ").f(last.x, 12, 3).t(" YN= ").f(last.y, 12, 3).t(
        " N= ").i(n, 10).t(" PHIN= ").f(last.normal, 12, 3).t(" BCAP=").f(last.centreAngle, 12, 3));
  }
  return last;
}

double distanceFromLine(Context& c, ReferenceLine& line, double xa, double ya, double fy) {
  const geometry::Projection p = geometry::projectOntoLine(xa, ya, line.x1, line.y1, line.x2, line.y2, fy,
                                                           c.s.block.gradsPerRadian, c.options);
  line.footX = p.footX;
  line.footY = p.footY;
  line.farFoot = p.indicator;
  if (c.s.tracing()) {
    c.out().put(Line().t(" ***STAK  XA= ").f(xa, 12, 3).t(" YA= ").f(ya, 12, 3).t(" FY= ").f(fy, 12, 3).t(
        " AV= ").f(p.distance, 12, 3));
  }
  return p.distance;
}

}  // namespace liro::mainline
