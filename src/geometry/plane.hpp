// Plane geometry shared by the programs: points, poses, offsets, line
// intersection and circles through points.
//
// Coordinates: X is the first axis (north), Y the second (east), in metres.
// Directions are in radians from +X toward +Y: a step d in direction t moves
// X by d cos t and Y by d sin t, and "to the right" of a direction is a
// quarter turn clockwise (heading north, right is east).
#pragma once

#include <array>
#include <optional>

namespace liro::geometry {

struct Point {
  double x = 0.0;  // north
  double y = 0.0;  // east
};

// A point and a direction (radians).
struct Pose {
  Point p;
  double dir = 0.0;
};

// The point `distance` to the right of the pose (negative: to the left).
Point offsetRight(const Pose& pose, double distance);

// The point reached from the pose `along` its direction and then `right` of
// it (the chain offsets of an element run).
Point advance(const Pose& pose, double along, double right);

// Signed distance of `q` from the line of the pose: positive to the right.
double rightDistance(const Pose& line, const Point& q);

// Direction from `from` to `to` (radians, atan2; 0 for equal points).
double directionTo(const Point& from, const Point& to);

// Intersection of the lines of two poses; nothing when they are parallel
// (the sine of the angle between them below 1e-12) or not finite.
std::optional<Point> intersectLines(const Pose& a, const Pose& b);

struct Circle {
  Point centre;
  double radius = 0.0;
};

// The circle through three points; nothing when they are collinear (or two
// coincide).
std::optional<Circle> circleThrough(const Point& a, const Point& b, const Point& c);

// The centres of the circles of radius |r| through a and b: first the centre
// of the arc that turns right going from a to b the short way, then the other
// (the same point twice when |ab| = 2|r|).  Nothing when a and b coincide or
// lie further apart than 2|r|.
std::optional<std::array<Point, 2>> centresThrough(const Point& a, const Point& b, double r);

}  // namespace liro::geometry
