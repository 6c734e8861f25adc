/*
 * Draws a plan as an SVG map sheet with a title block, a legend and a scale bar. Computed elements
 * are first gathered with their clothoid polylines and enclosed in a ground box together with the
 * given points. The box decides the sheet's orientation and scale, and these fix the frame through
 * which the map's ground points are turned into millimetres. The groups are then appended to a
 * pugixml tree in painting order, later ones covering earlier ones, and the tree is saved at the
 * end.
 */
#include "export/svg.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <pugixml.hpp>

#include "export/csv.hpp"

namespace liro::exports {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradsToRadians = kPi / 200.0;

// The sheet (A3, landscape or portrait, whichever takes the larger scale)
// and its parts, millimetres: the map with a margin of 12 all round, and
// below it a title block of 65.
struct Sheet {
  double width = 420.0, height = 297.0;
  double mapLeft() const { return 12.0; }
  double mapTop() const { return 12.0; }
  // 24 is the two side margins and the 77 below is the top margin plus the title block. The map is
  // thus 396 by 220 in landscape and 273 by 343 in portrait.
  double mapWidth() const { return width - 24.0; }
  double mapHeight() const { return height - 77.0; }
  // The map ends at height - 65, so the title block's content starts 8 below it: 232 and 240 in
  // landscape.
  double titleTop() const { return height - 57.0; }
  double legendLeft() const { return width - 137.0; }
};

// A ground length rather than a sheet length, because the polylines are needed for the box before
// the scale is known. At 1:1000 it is 0.01 mm on paper.
constexpr double kChordError = 0.01;  // metres on the ground

const char* kindName(ElementKind k) {
  switch (k) {
    case ElementKind::Line: return "line";
    case ElementKind::Arc: return "arc";
    case ElementKind::Clothoid: return "clothoid";
  }
  return "line";
}

const char* kindColour(ElementKind k) {
  switch (k) {
    case ElementKind::Line: return "#1f5fbf";
    case ElementKind::Arc: return "#c0392b";
    case ElementKind::Clothoid: return "#1e8449";
  }
  return "#000000";
}

// A radius of 0 stands for a straight end, so it must map to curvature 0 instead of being divided
// by.
double curvatureOf(double r) { return r == 0.0 ? 0.0 : 1.0 / r; }

std::string mm(double v) {
  char b[48];
  // A value that is not finite is written as 0, so that no "nan" or "inf" gets into an attribute.
  std::snprintf(b, sizeof b, "%.3f", std::isfinite(v) ? v : 0.0);
  std::string s = b;
  // A small negative value such as -0.0004 prints as "-0.000"; the sign is dropped so that zero
  // has one spelling.
  if (s == "-0.000") s = "0.000";
  return s;
}

std::string station(double v) {
  char b[48];
  std::snprintf(b, sizeof b, "%.3f", v);
  return b;
}

// Ground to sheet.
struct Frame {
  double scale = 1000.0;  // N of 1:N
  // Ground coordinates of the sheet's top left corner, not of the map's corner inside the margin.
  double east0 = 0.0, north0 = 0.0;
  // Millimetres on the sheet per metre on the ground: 1 at 1:1000, 2 at 1:500.
  double k() const { return 1000.0 / scale; }
  double sx(const PlanPoint& p) const { return (p.y - east0) * k(); }
  // Sheet y grows downward while x grows northward, hence the reversed difference. At 1:500 a
  // point 10 m south of north0 lies 20 mm down.
  double sy(const PlanPoint& p) const { return (north0 - p.x) * k(); }
  std::string at(const PlanPoint& p) const { return mm(sx(p)) + " " + mm(sy(p)); }
};

// Starts inside out, with the minimum above the maximum, so the first finite point sets all four
// limits and an untouched box can be recognised as empty. Points with a coordinate that is not
// finite are skipped, as they would spoil the extent and with it the scale.
struct Box {
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  void add(const PlanPoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  bool empty() const { return minX > maxX; }
};

// Points along an arc from its start, for the extent of the drawing.
std::vector<PlanPoint> arcSamples(const PlanElement& e, int count) {
  std::vector<PlanPoint> out;
  const double r = e.radiusStart;
  const double t0 = e.dirStart * kGradsToRadians;
  const double len = std::fabs(e.length);
  // Gives count + 1 points, both ends included. The radius must not be 0, which callers test
  // first, and count must be at least 1.
  for (int i = 0; i <= count; ++i) {
    const double s = len * i / count;
    // The angle takes the sign of the radius, so one formula serves both turns. From the origin
    // heading north with r = 100 and a length of 157.08, the angle is a quarter turn and the last
    // point is 100 north and 100 east.
    const double a = s / r;
    // Centre to the right for a positive radius.
    const double cx = e.start.x - r * std::sin(t0), cy = e.start.y + r * std::cos(t0);
    out.push_back({cx + r * std::sin(t0 + a), cy - r * std::cos(t0 + a)});
  }
  return out;
}

pugi::xml_node text(pugi::xml_node parent, double x, double y, double size, const std::string& content,
                    const char* anchor = "start") {
  auto t = parent.append_child("text");
  t.append_attribute("x") = mm(x).c_str();
  t.append_attribute("y") = mm(y).c_str();
  t.append_attribute("font-size") = mm(size).c_str();
  // "start" is SVG's default anchor, so it is not written. The node is returned so that callers
  // can add a fill or a transform.
  if (std::string(anchor) != "start") t.append_attribute("text-anchor") = anchor;
  t.text() = content.c_str();
  return t;
}

pugi::xml_node line(pugi::xml_node parent, double x1, double y1, double x2, double y2, const char* stroke,
                    double width) {
  auto l = parent.append_child("line");
  l.append_attribute("x1") = mm(x1).c_str();
  l.append_attribute("y1") = mm(y1).c_str();
  l.append_attribute("x2") = mm(x2).c_str();
  l.append_attribute("y2") = mm(y2).c_str();
  l.append_attribute("stroke") = stroke;
  l.append_attribute("stroke-width") = mm(width).c_str();
  return l;
}

// A tick across the alignment at p (direction in grads) and its station label
// along the left normal, turned so that it reads from left to right.
void stationMark(pugi::xml_node parent, const Frame& f, const PlanPoint& p, double dirGrads,
                 const std::string& label) {
  const double t = dirGrads * kGradsToRadians;
  // On the sheet: travel (sin t, -cos t); left normal (-cos t, -sin t).
  const double nx = -std::cos(t), ny = -std::sin(t);
  const double x = f.sx(p), y = f.sy(p);
  // Reaches 1.5 mm to either side of the point, making a tick 3 mm long.
  line(parent, x - 1.5 * nx, y - 1.5 * ny, x + 1.5 * nx, y + 1.5 * ny, "#000000", 0.25);
  double angle = std::atan2(ny, nx) * 180.0 / kPi;
  const char* anchor = "start";
  double off = 2.5;
  // Past a quarter turn the text would stand upside down, so it is turned by a half turn and
  // anchored at its end instead. Heading north, the normal points left at 180 degrees; the label
  // becomes level and ends 2.5 mm from the alignment.
  if (angle > 90.0 || angle < -90.0) {
    angle += 180.0;
    anchor = "end";
  }
  auto label_ = text(parent, x + off * nx, y + off * ny, 2.2, label, anchor);
  label_.append_attribute("dominant-baseline") = "middle";
  char transform[96];
  // The centre of rotation is the label's own anchor point. Without it SVG would turn the text
  // about the sheet's origin and carry it away from the tick.
  std::snprintf(transform, sizeof transform, "rotate(%.2f %s %s)", angle, mm(x + off * nx).c_str(),
                mm(y + off * ny).c_str());
  label_.append_attribute("transform") = transform;
}

// Empty when every element is computed, which the title block takes as the sign to print no
// notice.
std::string elementList(const JobPlan& plan) {
  std::string list;
  for (const PlanElement& e : plan.elements) {
    if (e.computed) continue;
    if (!list.empty()) list += ", ";
    list += std::to_string(e.number);
  }
  return list;
}

// A length of 1, 2 or 5 times a power of ten near a fifth of `span` metres.
double scaleBarLength(double span) {
  const double target = span / 5.0;
  // The lower bound keeps the logarithm defined when the span is 0.
  double p = std::pow(10.0, std::floor(std::log10(std::max(target, 1e-3))));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    // Accepting 70 percent of the target lets the bar round down as well as up. A span of 300 m
    // has target 60 and limit 42, giving 50; a span of 396 m has target 79.2 and limit 55.4,
    // giving 100.
    if (m * p >= target * 0.7) return m * p;
  }
  return 10.0 * p;
}

std::string lengthText(double metres) {
  char b[48];
  // Only whole kilometres change unit: 2000 gives "2 km", but 1500 stays "1500 m".
  if (metres >= 1000.0 && std::fmod(metres, 1000.0) == 0.0) {
    std::snprintf(b, sizeof b, "%g km", metres / 1000.0);
  } else {
    std::snprintf(b, sizeof b, "%g m", metres);
  }
  return b;
}

}  // namespace

// Follows the curve from its start in equal steps of length, integrating the direction over each
// step, and then shifts the points so that the last one meets the given end. The result has at
// least two points, even for an element of length 0.
std::vector<PlanPoint> clothoidPolyline(const PlanElement& e, double chordError, int maxPoints) {
  const double len = std::fabs(e.length);
  const double k0 = curvatureOf(e.radiusStart), k1 = curvatureOf(e.radiusEnd);
  // Curvature changes linearly between the ends, so its largest magnitude is at one of them, and a
  // step that suits that end suits the whole element.
  const double kMax = std::max(std::fabs(k0), std::fabs(k1));
  // Sagitta of a chord h on curvature k: k h^2 / 8.
  int segments = 1;
  if (kMax > 0.0 && len > 0.0 && std::isfinite(len)) {
    // The sagitta formula solved for the chord. With radius 200 and an error of 0.01 the chord is
    // 4 m, so an element of 100 m gets 25 segments.
    const double h = std::sqrt(8.0 * chordError / kMax);
    // The limit is applied while the value is still a double, since converting a huge quotient to
    // int would be undefined. When it takes effect, the chords are longer than the error asks for.
    segments = static_cast<int>(std::min<double>(std::ceil(len / h), maxPoints - 1));
    segments = std::max(segments, 1);
  }
  const double t0 = e.dirStart * kGradsToRadians;
  // Integral of the linear curvature, in radians. From straight to radius 200 over 100 m, the
  // direction has turned by 0.25 at the end. A length of 0 drops the quadratic term to avoid
  // dividing by it.
  const auto direction = [&](double s) { return t0 + k0 * s + (len > 0.0 ? (k1 - k0) * s * s / (2.0 * len) : 0.0); };
  // Each step by 3-point Gauss-Legendre on the direction (exact enough for a
  // step whose turn is small).
  static const double gx[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
  static const double gw[3] = {0.5555555555555556, 0.8888888888888888, 0.5555555555555556};
  std::vector<PlanPoint> pts;
  pts.reserve(static_cast<std::size_t>(segments) + 1);
  PlanPoint p = e.start;
  pts.push_back(p);
  const double h = len / segments;
  for (int i = 0; i < segments; ++i) {
    // The Gauss points are given on -1 to 1, so the middle and half width carry them onto this
    // step.
    const double mid = (i + 0.5) * h, half = h / 2.0;
    double dx = 0.0, dy = 0.0;
    for (int g = 0; g < 3; ++g) {
      const double t = direction(mid + half * gx[g]);
      dx += gw[g] * half * std::cos(t);
      dy += gw[g] * half * std::sin(t);
    }
    p.x += dx;
    p.y += dy;
    pts.push_back(p);
  }
  // Spread the misclosure so the polyline ends on the element's end.
  const double ex = e.end.x - pts.back().x, ey = e.end.y - pts.back().y;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // The weight runs from 0 at the start, which stays put, to 1 at the end. There are at least
    // two points, so the divisor is not 0.
    const double w = static_cast<double>(i) / static_cast<double>(pts.size() - 1);
    pts[i].x += ex * w;
    pts[i].y += ey * w;
  }
  return pts;
}

// Returns the first of 1, 2, 2.5 or 5 times a power of ten that is not below the needed scale
// number, and never less than 100. An extent of 430 by 100 m on 396 by 220 mm needs 1086 and gets
// 2000.
double planScale(double east, double north, double widthMm, double heightMm) {
  const double need = std::max({east * 1000.0 / widthMm, north * 1000.0 / heightMm, 100.0});
  // Without this exit an infinite need would never be reached and the loop below would not end.
  if (!std::isfinite(need)) return 1e12;
  double p = std::pow(10.0, std::floor(std::log10(need)));
  for (;;) {
    for (double m : {1.0, 2.0, 2.5, 5.0}) {
      // The tolerance lets a need that exceeds a round value only by rounding error keep that
      // value instead of jumping to the next step.
      if (m * p >= need * (1.0 - 1e-12)) return m * p;
    }
    p *= 10.0;
  }
}

bool writeSvgPlan(std::ostream& out, const JobPlan& plan) {
  // What is drawn, in ground coordinates.
  struct Drawn {
    // Points into the plan's own vector, which is const here and outlives the drawing.
    const PlanElement* e;
    std::vector<PlanPoint> polyline;  // clothoid
  };
  std::vector<Drawn> drawn;
  Box box;
  for (const PlanElement& e : plan.elements) {
    if (!e.computed) continue;
    Drawn d{&e, {}};
    box.add(e.start);
    box.add(e.end);
    // An arc can bulge beyond its two ends, so points along it are added to the box. One with
    // radius 0 cannot be sampled and is drawn as a straight line further down.
    if (e.kind == ElementKind::Arc && e.radiusStart != 0.0) {
      for (const PlanPoint& p : arcSamples(e, 64)) box.add(p);
    }
    if (e.kind == ElementKind::Clothoid) {
      d.polyline = clothoidPolyline(e, kChordError);
      for (const PlanPoint& p : d.polyline) box.add(p);
    }
    drawn.push_back(std::move(d));
  }
  for (const GivenPoint& g : plan.givenPoints) box.add(g.point);
  // With no usable point the limits are still infinite; one point at the origin gives a finite
  // centre and an extent of 0.
  if (box.empty()) box.add({0.0, 0.0});

  Frame f;
  const double east = box.maxY - box.minY, north = box.maxX - box.minX;
  Sheet sheet;
  Sheet portrait;
  portrait.width = 297.0;
  portrait.height = 420.0;
  // The extra tenth leaves about 5 percent free on each side, so the geometry does not touch the
  // map border.
  f.scale = planScale(east * 1.1, north * 1.1, sheet.mapWidth(), sheet.mapHeight());
  if (const double upright = planScale(east * 1.1, north * 1.1, portrait.mapWidth(), portrait.mapHeight());
      upright < f.scale) {
    sheet = portrait;
    f.scale = upright;
  }
  const double kMapLeft = sheet.mapLeft(), kMapTop = sheet.mapTop();
  const double kMapWidth = sheet.mapWidth(), kMapHeight = sheet.mapHeight();
  const double kTitleTop = sheet.titleTop();
  const double cEast = (box.minY + box.maxY) / 2.0, cNorth = (box.minX + box.maxX) / 2.0;
  // Places the middle of the box on the middle of the map. In landscape that is 210 mm from the
  // left edge, so at 1:1000 the sheet's edge lies 210 m west of the box centre. The scale must be
  // final by now, as k() depends on it.
  f.east0 = cEast - (kMapLeft + kMapWidth / 2.0) / f.k();
  f.north0 = cNorth + (kMapTop + kMapHeight / 2.0) / f.k();

  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto svg = doc.append_child("svg");
  svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
  svg.append_attribute("width") = (mm(sheet.width) + "mm").c_str();
  svg.append_attribute("height") = (mm(sheet.height) + "mm").c_str();
  svg.append_attribute("viewBox") = ("0 0 " + mm(sheet.width) + " " + mm(sheet.height)).c_str();
  svg.append_attribute("font-family") = "sans-serif";
  std::string titleText = "Alignment " + plan.computation + " (program " + plan.program + ")";
  svg.append_child("title").text() = titleText.c_str();

  auto defs = svg.append_child("defs");
  auto clip = defs.append_child("clipPath");
  // The map group refers to this id; labels and symbols that run past the border are cut off
  // there.
  clip.append_attribute("id") = "map-area";
  auto clipRect = clip.append_child("rect");
  clipRect.append_attribute("x") = mm(kMapLeft).c_str();
  clipRect.append_attribute("y") = mm(kMapTop).c_str();
  clipRect.append_attribute("width") = mm(kMapWidth).c_str();
  clipRect.append_attribute("height") = mm(kMapHeight).c_str();

  auto background = svg.append_child("rect");
  background.append_attribute("width") = mm(sheet.width).c_str();
  background.append_attribute("height") = mm(sheet.height).c_str();
  background.append_attribute("fill") = "#ffffff";
  auto frame = svg.append_child("rect");
  frame.append_attribute("x") = mm(kMapLeft).c_str();
  frame.append_attribute("y") = mm(kMapTop).c_str();
  frame.append_attribute("width") = mm(kMapWidth).c_str();
  frame.append_attribute("height") = mm(kMapHeight).c_str();
  frame.append_attribute("fill") = "none";
  frame.append_attribute("stroke") = "#000000";
  frame.append_attribute("stroke-width") = "0.35";

  auto map = svg.append_child("g");
  map.append_attribute("id") = "map";
  map.append_attribute("clip-path") = "url(#map-area)";
  // Scale and origin are stored unrounded, so that sheet positions can be turned back into ground
  // coordinates: east is east0 plus x times scale / 1000.
  map.append_attribute("data-scale") = fullPrecision(f.scale).c_str();
  map.append_attribute("data-east0") = fullPrecision(f.east0).c_str();
  map.append_attribute("data-north0") = fullPrecision(f.north0).c_str();

  // Tangents to the intersection points, dashed, under everything.
  auto tangents = map.append_child("g");
  tangents.append_attribute("id") = "tangents";
  tangents.append_attribute("fill") = "none";
  tangents.append_attribute("stroke") = "#888888";
  tangents.append_attribute("stroke-width") = "0.18";
  tangents.append_attribute("stroke-dasharray") = "1.2 0.8";
  for (const Drawn& d : drawn) {
    if (!d.e->tangentPoint) continue;
    auto p = tangents.append_child("polyline");
    const std::string pts = f.at(d.e->start) + " " + f.at(*d.e->tangentPoint) + " " + f.at(d.e->end);
    p.append_attribute("points") = pts.c_str();
  }

  auto elements = map.append_child("g");
  elements.append_attribute("id") = "elements";
  elements.append_attribute("fill") = "none";
  elements.append_attribute("stroke-width") = "0.6";
  elements.append_attribute("stroke-linecap") = "round";
  for (const Drawn& d : drawn) {
    const PlanElement& e = *d.e;
    std::string path = "M " + f.at(e.start);
    if (e.kind == ElementKind::Arc && e.radiusStart != 0.0) {
      const double r = std::fabs(e.radiusStart) * f.k();
      // The large-arc flag: of the two arcs between the same ends, it picks the one that turns
      // more than a half turn. Length 400 on radius 100 turns 4 radians and sets it.
      const bool large = std::fabs(e.length) / std::fabs(e.radiusStart) > kPi;
      // The last flag is the sweep: 1 runs clockwise on a sheet whose y grows downward, which is a
      // right turn and so a positive radius.
      path += " A " + mm(r) + " " + mm(r) + " 0 " + (large ? "1" : "0") + " " + (e.radiusStart > 0.0 ? "1" : "0") +
              " " + f.at(e.end);
    } else if (e.kind == ElementKind::Clothoid) {
      path += " L";
      // Starts at 1 because the move command has already placed the first point.
      for (std::size_t i = 1; i < d.polyline.size(); ++i) path += " " + f.at(d.polyline[i]);
    } else {
      path += " L " + f.at(e.end);
    }
    auto p = elements.append_child("path");
    p.append_attribute("id") = ("element-" + std::to_string(e.number)).c_str();
    p.append_attribute("class") = kindName(e.kind);
    p.append_attribute("stroke") = kindColour(e.kind);
    p.append_attribute("d") = path.c_str();
  }

  // Centres and tangent intersection points.
  auto symbols = map.append_child("g");
  symbols.append_attribute("id") = "symbols";
  symbols.append_attribute("stroke-width") = "0.25";
  for (const Drawn& d : drawn) {
    const PlanElement& e = *d.e;
    if (e.centre) {
      auto c = symbols.append_child("circle");
      c.append_attribute("cx") = mm(f.sx(*e.centre)).c_str();
      c.append_attribute("cy") = mm(f.sy(*e.centre)).c_str();
      c.append_attribute("r") = "0.9";
      c.append_attribute("fill") = "none";
      c.append_attribute("stroke") = kindColour(e.kind);
      c.append_attribute("class") = "centre";
      text(symbols, f.sx(*e.centre) + 1.5, f.sy(*e.centre) - 1.2, 2.0, "C " + std::to_string(e.number))
          .append_attribute("fill") = kindColour(e.kind);
    }
    if (e.tangentPoint) {
      const double x = f.sx(*e.tangentPoint), y = f.sy(*e.tangentPoint);
      auto v = symbols.append_child("polygon");
      // Corners of a diamond 2 mm across, with a fixed size on paper whatever the scale. Its white
      // fill hides the tangents that meet beneath it.
      const std::string pts = mm(x) + "," + mm(y - 1.0) + " " + mm(x + 1.0) + "," + mm(y) + " " + mm(x) + "," +
                              mm(y + 1.0) + " " + mm(x - 1.0) + "," + mm(y);
      v.append_attribute("points") = pts.c_str();
      v.append_attribute("fill") = "#ffffff";
      v.append_attribute("stroke") = "#555555";
      v.append_attribute("class") = "tangent-point";
      text(symbols, x + 1.5, y - 1.2, 2.0, "V " + std::to_string(e.number)).append_attribute("fill") = "#555555";
    }
  }
  // Given points of the constraint data.
  auto given = map.append_child("g");
  given.append_attribute("id") = "given-points";
  given.append_attribute("stroke") = "#7d3c98";
  given.append_attribute("stroke-width") = "0.3";
  for (const GivenPoint& g : plan.givenPoints) {
    const double x = f.sx(g.point), y = f.sy(g.point);
    auto cross = given.append_child("path");
    // Two strokes in one path, so each given point stays a single node.
    const std::string d = "M " + mm(x - 1.2) + " " + mm(y - 1.2) + " L " + mm(x + 1.2) + " " + mm(y + 1.2) + " M " +
                          mm(x - 1.2) + " " + mm(y + 1.2) + " L " + mm(x + 1.2) + " " + mm(y - 1.2);
    cross.append_attribute("d") = d.c_str();
    cross.append_attribute("class") = "given-point";
  }

  // Stations at every element's start and at the end of every stretch.
  auto stations = map.append_child("g");
  stations.append_attribute("id") = "stations";
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const PlanElement& e = *drawn[i].e;
    stationMark(stations, f, e.start, e.dirStart, e.stationKnown ? station(e.stationStart) : std::string("-"));
    // A stretch ends at the last element or where the next start lies more than 1 mm away on the
    // ground, as at an element left out. Elsewhere the next element's start mark serves both,
    // which avoids printing two labels on one spot. The index test must come first, because it
    // guards the access to the next element.
    const bool stretchEnds = i + 1 == drawn.size() || std::hypot(drawn[i + 1].e->start.x - e.end.x,
                                                                 drawn[i + 1].e->start.y - e.end.y) > 0.001;
    if (stretchEnds) {
      stationMark(stations, f, e.end, e.dirEnd, e.stationKnown ? station(e.stationEnd) : std::string("-"));
    }
    // The element number beside its middle, on the right.
    PlanPoint mid{(e.start.x + e.end.x) / 2.0, (e.start.y + e.end.y) / 2.0};
    // The steps are equal in length, so the middle index lies about halfway along the curve.
    if (!drawn[i].polyline.empty()) mid = drawn[i].polyline[drawn[i].polyline.size() / 2];
    // Two intervals give start, middle and end, of which the middle is taken.
    if (e.kind == ElementKind::Arc && e.radiusStart != 0.0) mid = arcSamples(e, 2)[1];
    const double t = (e.dirStart + e.dirEnd) / 2.0 * kGradsToRadians;
    // Directions on either side of 0 average to the opposite way: 390 and 10 give 200. A
    // difference above 200 is taken as such a crossing, and the half turn brings the mean back to
    // 400, which is north.
    const double dirJump = std::fabs(e.dirEnd - e.dirStart) > 200.0 ? kPi : 0.0;
    const double nx = std::cos(t + dirJump), ny = std::sin(t + dirJump);
    // The 0.8 lowers the baseline so that the digits sit about level with the point.
    text(stations, f.sx(mid) + 3.0 * nx, f.sy(mid) + 3.0 * ny + 0.8, 2.6, std::to_string(e.number), "middle")
        .append_attribute("fill") = kindColour(e.kind);
  }

  // North arrow, top right of the map.
  auto north_ = svg.append_child("g");
  north_.append_attribute("id") = "north-arrow";
  {
    const double x = kMapLeft + kMapWidth - 12.0, y = kMapTop + 8.0;
    auto arrow = north_.append_child("polygon");
    const std::string pts = mm(x) + "," + mm(y) + " " + mm(x + 3.0) + "," + mm(y + 12.0) + " " + mm(x) + "," +
                            mm(y + 9.0) + " " + mm(x - 3.0) + "," + mm(y + 12.0);
    arrow.append_attribute("points") = pts.c_str();
    arrow.append_attribute("fill") = "#000000";
    text(north_, x, y - 1.5, 4.0, "N", "middle");
  }

  // Title block.
  auto title = svg.append_child("g");
  title.append_attribute("id") = "title";
  double y = kTitleTop + 4.0;
  for (int t = 0; t < 3; ++t) {
    // An empty title still takes up its line, so the text below stays at the same height on each
    // sheet.
    text(title, kMapLeft, y, t == 0 ? 3.6 : 3.0, plan.titles[static_cast<std::size_t>(t)]);
    y += t == 0 ? 5.5 : 4.5;
  }
  // Stays empty without a fixed date, and the job line then ends after the program.
  char stamp[32] = "";
  if (plan.date) std::snprintf(stamp, sizeof stamp, "  date %02d.%02d.%04d", plan.date->day, plan.date->month, plan.date->year);
  char jobText[32];
  std::snprintf(jobText, sizeof jobText, "%02d", plan.jobNumber);
  text(title, kMapLeft, y + 1.0, 3.0,
       "project " + plan.project + "   computation " + plan.computation + "   job " + jobText + " of the run, program " +
           plan.program + stamp);
  y += 6.0;
  const std::string missing = elementList(plan);
  if (!missing.empty()) {
    text(title, kMapLeft, y + 1.0, 3.2, "Elements not computed, left out of the plan: " + missing)
        .append_attribute("fill") = "#c0392b";
  }

  // Legend.
  {
    double lx = sheet.legendLeft(), ly = kTitleTop + 3.0;
    // Takes its colours from the same function as the map, so the samples follow any change made
    // there.
    for (ElementKind k : {ElementKind::Line, ElementKind::Arc, ElementKind::Clothoid}) {
      line(title, lx, ly, lx + 8.0, ly, kindColour(k), 0.6);
      text(title, lx + 10.0, ly + 1.0, 2.8, k == ElementKind::Line ? "line" : k == ElementKind::Arc ? "circular arc" : "clothoid");
      ly += 4.5;
    }
    // Second column, 50 mm to the right. Its symbols repeat the shapes and sizes used on the map
    // as separate code, so a change to one must be made in both.
    lx = sheet.legendLeft() + 50.0;
    ly = kTitleTop + 3.0;
    auto c = title.append_child("circle");
    c.append_attribute("cx") = mm(lx + 4.0).c_str();
    c.append_attribute("cy") = mm(ly).c_str();
    c.append_attribute("r") = "0.9";
    c.append_attribute("fill") = "none";
    c.append_attribute("stroke") = "#000000";
    c.append_attribute("stroke-width") = "0.25";
    text(title, lx + 10.0, ly + 1.0, 2.8, "circle centre (C)");
    ly += 4.5;
    auto v = title.append_child("polygon");
    const std::string pts = mm(lx + 4.0) + "," + mm(ly - 1.0) + " " + mm(lx + 5.0) + "," + mm(ly) + " " +
                            mm(lx + 4.0) + "," + mm(ly + 1.0) + " " + mm(lx + 3.0) + "," + mm(ly);
    v.append_attribute("points") = pts.c_str();
    v.append_attribute("fill") = "#ffffff";
    v.append_attribute("stroke") = "#555555";
    v.append_attribute("stroke-width") = "0.25";
    text(title, lx + 10.0, ly + 1.0, 2.8, "tangent intersection (V)");
    ly += 4.5;
    auto g = title.append_child("path");
    const std::string d = "M " + mm(lx + 2.8) + " " + mm(ly - 1.2) + " L " + mm(lx + 5.2) + " " + mm(ly + 1.2) +
                          " M " + mm(lx + 2.8) + " " + mm(ly + 1.2) + " L " + mm(lx + 5.2) + " " + mm(ly - 1.2);
    g.append_attribute("d") = d.c_str();
    g.append_attribute("stroke") = "#7d3c98";
    g.append_attribute("stroke-width") = "0.3";
    text(title, lx + 10.0, ly + 1.0, 2.8, "given point");
  }

  // Scale and scale bar.
  {
    // Ground metres across the map. At 1:1000 in landscape this is 396, which gives a bar of 100
    // m, drawn 100 mm long.
    const double span = kMapWidth / f.k();
    const double barMetres = scaleBarLength(span);
    const double barMm = barMetres * f.k();
    const double bx = sheet.legendLeft(), by = kTitleTop + 20.0;
    auto bar = title.append_child("g");
    bar.append_attribute("id") = "scale-bar";
    // Four equal quarters, black and white in turn, so a quarter of the labelled length can be
    // read off too.
    for (int i = 0; i < 4; ++i) {
      auto r = bar.append_child("rect");
      r.append_attribute("x") = mm(bx + barMm * i / 4.0).c_str();
      r.append_attribute("y") = mm(by).c_str();
      r.append_attribute("width") = mm(barMm / 4.0).c_str();
      r.append_attribute("height") = "1.5";
      r.append_attribute("fill") = i % 2 == 0 ? "#000000" : "#ffffff";
      r.append_attribute("stroke") = "#000000";
      r.append_attribute("stroke-width") = "0.2";
    }
    text(bar, bx, by + 5.0, 2.6, "0", "middle");
    text(bar, bx + barMm, by + 5.0, 2.6, lengthText(barMetres), "middle");
    char scaleText[64];
    // No digits are lost without decimals, since the scale steps from 100 upward are whole
    // numbers.
    std::snprintf(scaleText, sizeof scaleText, "scale 1:%.0f on A3", f.scale);
    text(bar, bx, by + 10.0, 3.0, scaleText);
  }

  doc.save(out, " ", pugi::format_default, pugi::encoding_utf8);
  // Forces the buffered text out before the stream is tested, so a late write error is reported
  // too.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace liro::exports
