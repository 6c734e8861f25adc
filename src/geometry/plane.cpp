/*
 * Offsets, signed distances, line crossings and circles are worked out with plain trigonometry and
 * no stored state. The functions share one convention: the unit vector to the right of direction t
 * is (-sin t, cos t). Degenerate input to the constructions gives an empty optional.
 */
#include "geometry/plane.hpp"

#include <cmath>

namespace liro::geometry {

Point offsetRight(const Pose& pose, double distance) {
  return {pose.p.x - distance * std::sin(pose.dir), pose.p.y + distance * std::cos(pose.dir)};
}

Point advance(const Pose& pose, double along, double right) {
  const double st = std::sin(pose.dir), ct = std::cos(pose.dir);
  return {pose.p.x + along * ct - right * st, pose.p.y + along * st + right * ct};
}

double rightDistance(const Pose& line, const Point& q) {
  // Undoes offsetRight: a point offset by 3 from the pose gives 3 back, and moving it along the
  // line changes nothing.
  return (q.y - line.p.y) * std::cos(line.dir) - (q.x - line.p.x) * std::sin(line.dir);
}

double directionTo(const Point& from, const Point& to) { return std::atan2(to.y - from.y, to.x - from.x); }

std::optional<Point> intersectLines(const Pose& a, const Pose& b) {
  const double ax = std::cos(a.dir), ay = std::sin(a.dir);
  const double bx = std::cos(b.dir), by = std::sin(b.dir);
  const double cross = ax * by - ay * bx;  // sine of the angle from a to b
  if (!std::isfinite(cross) || std::fabs(cross) < 1e-12) return std::nullopt;
  const double dx = b.p.x - a.p.x, dy = b.p.y - a.p.y;
  // With a along X from the origin and b along Y through (5, 3), cross is 1 and s is 5, giving (5,
  // 0).
  const double s = (dx * by - dy * bx) / cross;  // along a
  const Point q{a.p.x + s * ax, a.p.y + s * ay};
  if (!std::isfinite(q.x) || !std::isfinite(q.y)) return std::nullopt;
  return q;
}

std::optional<Circle> circleThrough(const Point& a, const Point& b, const Point& c) {
  // Relative to a, for accuracy with large coordinates.
  const double bx = b.x - a.x, by = b.y - a.y;
  const double cx = c.x - a.x, cy = c.y - a.y;
  const double d = 2.0 * (bx * cy - by * cx);
  const double scale = (bx * bx + by * by) * (cx * cx + cy * cy);
  // d is twice the product of both side lengths and the sine of the angle at a, so the test
  // against scale judges the angle, not the size.
  if (!std::isfinite(d) || d == 0.0 || d * d <= 1e-24 * scale) return std::nullopt;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double ux = (cy * b2 - by * c2) / d;
  const double uy = (bx * c2 - cx * b2) / d;
  return Circle{{a.x + ux, a.y + uy}, std::hypot(ux, uy)};
}

std::optional<std::array<Point, 2>> centresThrough(const Point& a, const Point& b, double r) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double c = std::hypot(dx, dy);
  const double radius = std::fabs(r);
  // The negated comparisons also reject NaN.
  if (!(c > 0.0) || !(c <= 2.0 * radius) || !std::isfinite(c)) return std::nullopt;
  // Rounding can push the difference below zero when the chord equals the diameter. Chord 6 with
  // radius 5 gives h = 4.
  const double h = std::sqrt(std::fmax(0.0, radius * radius - c * c / 4.0));
  const Point mid{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
  const double ux = dx / c, uy = dy / c;  // unit chord
  // Right of the chord: (-uy, ux) in (x, y).
  const Point right{mid.x - h * uy, mid.y + h * ux};
  const Point left{mid.x + h * uy, mid.y - h * ux};
  return std::array<Point, 2>{right, left};
}

}  // namespace liro::geometry
