/*
 * Turns the table left by the result listing into a plan for the exports, without changing the
 * table. The first pass over the rows reads the computed values, so resultPlan has to run after
 * printMainPoints, which sets resultRows and the zero radii of straight clothoid ends. The second
 * pass reads the input values instead and gathers the given points.
 */
#include "alignment/result_plan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "alignment/elements.hpp"
#include "listing/cp865.hpp"
#include "listing/format.hpp"

namespace liro::alignment {

namespace {

std::string text(std::string_view cp865) {
  std::string t(cp865);
  const auto first = t.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  t = t.substr(first, t.find_last_not_of(' ') - first + 1);
  // Control characters have no place in the XML of the exports.
  for (char& c : t) {
    // Done after trimming and before the conversion to UTF-8, so the test sees single CP865 bytes;
    // a control character at either end stays as a blank.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return listing::cp865ToUtf8(t);
}

exports::PlanPoint point(double x, double y) { return exports::PlanPoint{x, y}; }

}  // namespace

std::optional<exports::JobPlan> resultPlan(const job::Run& run, const Storage& s) {
  if (s.resultRows < 1) return std::nullopt;
  exports::JobPlan plan;
  plan.jobNumber = run.jobNumber;
  plan.program = text(common::wordText(run.id.word(2)));
  // The two words are joined before trimming, so blanks between them are kept.
  plan.project = text(std::string(common::wordText(run.id.word(5))) + std::string(common::wordText(run.id.word(6))));
  plan.computation = text(common::wordText(run.id.word(8)));
  for (int t = 1; t <= 3; ++t) plan.titles[static_cast<std::size_t>(t - 1)] = text(run.id.titleLine(t));
  plan.date = run.fixedDate;
  plan.stationDirection = s.retning < 0.0 ? -1.0 : 1.0;

  const int n = std::min(s.resultRows, kMaxElements);
  bool breakSeen = false;
  for (int e = 1; e <= n; ++e) {
    if (s.M(e) > 50) continue;
    const double el = s.R(e, col::kElNr);
    exports::PlanElement x;
    x.number = static_cast<int>(
        std::clamp<std::int64_t>(listing::truncated(el < 0.0 ? el - 0.01 : el + 0.01), -999999999, 999999999));
    x.radiusStart = s.R(e, col::kRBeg);
    x.radiusEnd = s.R(e, col::kREnd);
    x.parameter = s.R(e, col::kParam);
    if (el < 0.0) {
      // Stations and coordinates are not filled for such an element; it gets its number, radii,
      // parameter and kind.
      x.number = -x.number;
      x.computed = false;
      x.kind = isLine(s, e) ? exports::ElementKind::Line
               : isCircle(s, e) ? exports::ElementKind::Arc
                                : exports::ElementKind::Clothoid;
      breakSeen = true;
      plan.elements.push_back(x);
      continue;
    }
    x.kind = isLine(s, e) ? exports::ElementKind::Line
             : isCircle(s, e) ? exports::ElementKind::Arc
                              : exports::ElementKind::Clothoid;
    // The column can hold something else for a circle: prepareGapTrials reads a given arc length
    // from it.
    if (x.kind != exports::ElementKind::Clothoid) x.parameter = 0.0;
    x.length = s.R(e, col::kCompLength);
    x.stationKnown = !breakSeen;
    x.stationStart = s.R(e, col::kStationStart);
    x.stationEnd = s.R(e, col::kStationEnd);
    x.start = point(s.R(e, col::kXStart), s.R(e, col::kYStart));
    x.end = point(s.R(e, col::kXEnd), s.R(e, col::kYEnd));
    x.dirStart = s.R(e, col::kDirStart);
    x.dirEnd = s.R(e, col::kDirEnd);
    if (x.kind != exports::ElementKind::Line) x.tangentPoint = point(s.R(e, col::kTangentX), s.R(e, col::kTangentY));
    if (x.kind == exports::ElementKind::Arc) x.centre = point(s.R(e, col::kCentreX), s.R(e, col::kCentreY));
    plan.elements.push_back(x);
  }

  // Goes over the rows again, those with codes above 50 too, so a given point is kept even when
  // its element is not listed.
  for (int e = 1; e <= n; ++e) {
    const double startCode = s.inputR(e, col::kStartCode), endCode = s.inputR(e, col::kEndCode);
    const int number = static_cast<int>(
        std::clamp<std::int64_t>(listing::truncated(s.inputR(e, col::kElNr)), -999999999, 999999999));
    const double ys = s.inputR(e, col::kYStart), xs = s.inputR(e, col::kXStart);
    const double ye = s.inputR(e, col::kYEnd), xe = s.inputR(e, col::kXEnd);
    if (startCode >= 1.0 && startCode <= 3.0 && pointPresent(ys, xs)) plan.givenPoints.push_back({number, point(xs, ys)});
    // Codes 3 and 2 add up to 5 and give the end point; 2 and 2 make 4 and do not. Start code 4
    // with end code 1 gives the end point alone, as the test above stops at 3.
    if (startCode >= 1.0 && startCode <= 4.0 && endCode != 0.0 && endCode != 4.0 && startCode + endCode > 4.0 &&
        pointPresent(ye, xe)) {
      plan.givenPoints.push_back({number, point(xe, ye)});
    }
  }
  return plan;
}

}  // namespace liro::alignment
