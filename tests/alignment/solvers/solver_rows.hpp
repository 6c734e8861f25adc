// Element rows filled the way the interpretation leaves fixed elements, for
// call-level tests of the solvers.  Geometry from the independent helpers.
#pragma once

#include <cmath>

#include "alignment/storage.hpp"
#include "support/independent_geometry.hpp"

namespace liro::testing {

// A straight line fixed by its start point, direction t and length.
inline void putFixedLine(alignment::Storage& s, int e, double y, double x, double t, double len) {
  s.clearRow(e);
  s.R(e, 1) = e;
  s.R(e, 5) = y;
  s.R(e, 6) = x;
  const Pose end = alongLine({y, x, t}, len);
  s.R(e, 9) = end.y;
  s.R(e, 10) = end.x;
  s.R(e, 19) = t;
  s.R(e, 20) = t;
  s.R(e, 22) = len;
  s.M(e) = 1;
}

// A circle of radius r fixed by its start pose and arc length.
inline void putFixedCircle(alignment::Storage& s, int e, double y, double x, double t, double r, double len) {
  s.clearRow(e);
  s.R(e, 1) = e;
  s.R(e, 2) = r;
  s.R(e, 3) = r;
  s.R(e, 5) = y;
  s.R(e, 6) = x;
  const Pose end = alongArc({y, x, t}, r, len);
  s.R(e, 9) = end.y;
  s.R(e, 10) = end.x;
  s.R(e, 15) = y + r * std::cos(t);
  s.R(e, 16) = x - r * std::sin(t);
  s.R(e, 19) = t;
  s.R(e, 20) = end.dir;
  s.R(e, 22) = len;
  s.M(e) = 1;
}

// An element of given shape (line r = 0, or circle) not yet placed.
inline void putOpen(alignment::Storage& s, int e, double r) {
  s.clearRow(e);
  s.R(e, 1) = e;
  s.R(e, 2) = r;
  s.R(e, 3) = r;
}

// The pose at arc length len from the start of a fixed row (line or circle).
inline Pose poseFromStart(const alignment::Storage& s, int e, double len) {
  const Pose start{s.R(e, 5), s.R(e, 6), s.R(e, 19)};
  return s.R(e, 2) == 0.0 ? alongLine(start, len) : alongArc(start, s.R(e, 2), len);
}

// The pose at arc length len back from the end of a fixed row.
inline Pose poseFromEnd(const alignment::Storage& s, int e, double len) {
  const Pose end{s.R(e, 9), s.R(e, 10), s.R(e, 20)};
  return s.R(e, 2) == 0.0 ? alongLine(end, -len) : alongArc(end, s.R(e, 2), -len);
}

// Centre of a circle of radius r tangent at pose p (positive r to the right).
inline void centreAt(const Pose& p, double r, double& cy, double& cx) {
  cy = p.y + r * std::cos(p.dir);
  cx = p.x - r * std::sin(p.dir);
}

// Signed distance of (y, x) from the line through pose p: positive to the right.
inline double rightDistanceOf(double y, double x, const Pose& p) {
  return (y - p.y) * std::cos(p.dir) - (x - p.x) * std::sin(p.dir);
}

}  // namespace liro::testing
