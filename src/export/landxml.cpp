/*
 * Builds a LandXML tree in memory from a plan and saves it to the stream in one step at the end.
 * The elements are walked first to add up the length, find the first computed one and collect the
 * numbers of those left out. These results fill the alignment's attributes and decide the start
 * station, before a second walk writes the geometry. Directions are converted on the way out,
 * while coordinates keep the axis order of the plan.
 */
#include "export/landxml.hpp"

#include <cmath>
#include <ctime>
#include <cstdio>

#include <pugixml.hpp>

#include "export/csv.hpp"

namespace liro::exports {

namespace {

constexpr const char* kNamespace = "http://www.landxml.org/schema/LandXML-1.2";

void number(pugi::xml_node node, const char* name, double value) {
  // pugixml copies the text, so the temporary string need only live until the end of this
  // statement.
  node.append_attribute(name) = fullPrecision(value).c_str();
}

void point(pugi::xml_node parent, const char* name, const PlanPoint& p) {
  const std::string text = fullPrecision(p.x) + " " + fullPrecision(p.y);
  parent.append_child(name).text() = text.c_str();
}

// A radius of a Spiral: its magnitude, INF for a straight end.
std::string spiralRadius(double r) { return r == 0.0 ? std::string("INF") : fullPrecision(std::fabs(r)); }

// Turning sense: clockwise for a right turn (positive radius).  A clothoid
// turns the way of the end that has a radius (its end radius when both do).
const char* rotation(const PlanElement& e) {
  // A clothoid from straight (0) to radius -300 gives "ccw". If both radii are 0 the result is
  // "cw".
  const double r = e.radiusEnd != 0.0 ? e.radiusEnd : e.radiusStart;
  return r < 0.0 ? "ccw" : "cw";
}

// Joins the non-empty titles and the list of gaps with " / ". Titles "A", "", "B" with elements 3
// and 4 left out give "A / B / elements not computed (left out): 3, 4". With nothing to say the
// result is empty, and the caller then writes no desc attribute.
std::string description(const JobPlan& plan, const std::string& notComputed) {
  std::string desc;
  for (const std::string& t : plan.titles) {
    if (t.empty()) continue;
    if (!desc.empty()) desc += " / ";
    desc += t;
  }
  if (!notComputed.empty()) {
    if (!desc.empty()) desc += " / ";
    desc += "elements not computed (left out): " + notComputed;
  }
  return desc;
}

}  // namespace

Stamp stampOf(const JobPlan& plan) {
  char date[32], time[16];
  // A fixed date keeps the clock out of the result, so the same plan gets the same stamp on each
  // run.
  if (plan.date) {
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", plan.date->year, plan.date->month, plan.date->day);
    return {date, "00:00:00"};
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  return {date, time};
}

double landXmlDirection(double listedGrads) {
  // A listed 100 becomes 300, and 0 becomes 0 because fmod takes 400 to 0. A listed 450 gives -50,
  // which the next step lifts to 350.
  double d = std::fmod(400.0 - listedGrads, 400.0);
  if (d < 0.0) d += 400.0;
  // Adding 400 to a tiny negative value can round to exactly 400, which is outside the half-open
  // range and must become 0.
  if (d >= 400.0) d -= 400.0;
  return d;
}

bool writeLandXml(std::ostream& out, const JobPlan& plan, const Stamp& stamp, const std::string& version) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";

  auto root = doc.append_child("LandXML");
  root.append_attribute("xmlns") = kNamespace;
  root.append_attribute("version") = "1.2";
  root.append_attribute("date") = stamp.date.c_str();
  root.append_attribute("time") = stamp.time.c_str();

  auto metric = root.append_child("Units").append_child("Metric");
  metric.append_attribute("areaUnit") = "squareMeter";
  metric.append_attribute("linearUnit") = "meter";
  metric.append_attribute("volumeUnit") = "cubicMeter";
  metric.append_attribute("temperatureUnit") = "celsius";
  metric.append_attribute("pressureUnit") = "milliBars";
  metric.append_attribute("angularUnit") = "grads";
  metric.append_attribute("directionUnit") = "grads";

  root.append_child("Project").append_attribute("name") = plan.project.c_str();
  auto application = root.append_child("Application");
  application.append_attribute("name") = "liro";
  application.append_attribute("desc") = ("alignment computation, program " + plan.program).c_str();
  application.append_attribute("version") = version.c_str();

  std::string notComputed;
  double length = 0.0;
  const PlanElement* first = nullptr;
  for (const PlanElement& e : plan.elements) {
    if (!e.computed) {
      if (!notComputed.empty()) notComputed += ", ";
      notComputed += std::to_string(e.number);
      continue;
    }
    if (first == nullptr) first = &e;
    // Backward elements have negative lengths; the magnitude keeps them from cancelling others, so
    // -20 and 50 add up to 70.
    length += std::fabs(e.length);
  }
  const bool falling = plan.stationDirection < 0.0;
  // Falls back to 0 when no element is computed or the first computed one has no known station.
  const double staStart = (first != nullptr && first->stationKnown) ? first->stationStart : 0.0;

  auto alignment = root.append_child("Alignments").append_child("Alignment");
  alignment.append_attribute("name") = plan.computation.c_str();
  number(alignment, "length", length);
  number(alignment, "staStart", staStart);
  const std::string desc = description(plan, notComputed);
  if (!desc.empty()) alignment.append_attribute("desc") = desc.c_str();

  auto geometry = alignment.append_child("CoordGeom");
  double along = 0.0;  // distance from the start of the first computed element
  for (const PlanElement& e : plan.elements) {
    if (!e.computed) continue;
    pugi::xml_node node;
    switch (e.kind) {
      case ElementKind::Line:
        node = geometry.append_child("Line");
        break;
      case ElementKind::Arc:
        node = geometry.append_child("Curve");
        node.append_attribute("rot") = rotation(e);
        node.append_attribute("crvType") = "arc";
        number(node, "radius", std::fabs(e.radiusStart));
        break;
      case ElementKind::Clothoid:
        node = geometry.append_child("Spiral");
        node.append_attribute("spiType") = "clothoid";
        node.append_attribute("rot") = rotation(e);
        node.append_attribute("radiusStart") = spiralRadius(e.radiusStart).c_str();
        node.append_attribute("radiusEnd") = spiralRadius(e.radiusEnd).c_str();
        number(node, "constant", e.parameter);
        break;
    }
    node.append_attribute("name") = std::to_string(e.number).c_str();
    number(node, "length", std::fabs(e.length));
    if (e.kind == ElementKind::Line) {
      number(node, "dir", landXmlDirection(e.dirStart));
    } else {
      number(node, "dirStart", landXmlDirection(e.dirStart));
      number(node, "dirEnd", landXmlDirection(e.dirEnd));
    }
    if (falling) {
      // With a start of 1000 and lengths 50 and 30, the first three elements get 1000, 1050 and
      // 1080 although the listed stations fall. Elements left out add nothing to the distance.
      number(node, "staStart", staStart + along);
    } else if (e.stationKnown) {
      number(node, "staStart", e.stationStart);
    }
    along += std::fabs(e.length);
    point(node, "Start", e.start);
    if (e.kind == ElementKind::Arc && e.centre) point(node, "Center", *e.centre);
    // The place of PI among the child nodes depends on the kind: before End for a clothoid, after
    // End for an arc.
    if (e.kind == ElementKind::Clothoid && e.tangentPoint) point(node, "PI", *e.tangentPoint);
    point(node, "End", e.end);
    if (e.kind == ElementKind::Arc && e.tangentPoint) point(node, "PI", *e.tangentPoint);
  }

  // Ties the growing internal stations to the falling listed ones, both equal at the start: with a
  // start of 1000, internal 1050 stands for station 950.
  if (falling) {
    auto equation = alignment.append_child("StaEquation");
    number(equation, "staAhead", staStart);
    number(equation, "staInternal", staStart);
    equation.append_attribute("staIncrement") = "decreasing";
  }
  if (!notComputed.empty()) {
    auto feature = alignment.append_child("Feature");
    feature.append_attribute("name") = "elementsNotComputed";
    // Repeats the skipped numbers one per Property, so a reader need not split the list in the
    // description.
    for (const PlanElement& e : plan.elements) {
      if (e.computed) continue;
      auto property = feature.append_child("Property");
      property.append_attribute("label") = "element";
      property.append_attribute("value") = std::to_string(e.number).c_str();
    }
  }
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  // Flushed before the test, so that a write error still waiting in the buffer counts in the
  // result.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace liro::exports
