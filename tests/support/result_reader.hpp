// Reading back what a run wrote: whole files, and the printed main points of
// the 2101 result listing.
//
// An element block of the result pages (columns 1-based):
//   B line   2-5 number (" *" and 3 digits for a starred element), 6-16 start
//            station or "-", 17-28 start radius or "-", 29-38 parameter
//            (26-38 when the start radius is a dash), 40 "B", 41-51 X,
//            52-62 Y, 63-70 direction (grads)
//   S line   2-16 length, 17-28 end radius or "-", 40 "S", then X, Y, direction
//   V line   40 "V", X, Y of the tangent intersection point
//   C line   40 "C", X, Y of the circle centre
// and after the last block of a job without a break its end station, alone
// in columns 2-16.  A dash (for radii and parameter also a blank field)
// reads as 0 and is flagged; any other field that is not a number is a test
// failure and reads as 0.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"

namespace liro::testing {

// The bytes of a file as they stand; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// tests/decks/NAME.deck of the source tree.
inline std::string readDeck(const std::string& name) {
  return readFile(std::string(LIRO_SOURCE_DIR) + "/tests/decks/" + name + ".deck");
}

namespace result {

// Columns from+1 .. from+width of a line, blanks trimmed; empty past its end.
inline std::string fieldText(const std::string& line, std::size_t from, std::size_t width) {
  if (from >= line.size()) return "";
  const std::string f = line.substr(from, width);
  const auto b = f.find_first_not_of(' '), e = f.find_last_not_of(' ');
  return b == std::string::npos ? "" : f.substr(b, e - b + 1);
}

inline bool isDash(const std::string& text) { return text.empty() || text == "-"; }

// The number in a field; a failure (reading 0) when there is none.
inline double number(const std::string& line, std::size_t from, std::size_t width) {
  const std::string f = fieldText(line, from, width);
  std::size_t used = 0;
  try {
    const double v = std::stod(f, &used);
    if (used == f.size()) return v;
  } catch (const std::exception&) {
  }
  ADD_FAILURE() << "no number in columns " << from + 1 << "-" << from + width << " of \"" << line << "\"";
  return 0.0;
}

// A field that may hold a dash: the dash (or blanks) reads as 0.
inline double numberOrDash(const std::string& line, std::size_t from, std::size_t width, bool* dash = nullptr) {
  const bool d = isDash(fieldText(line, from, width));
  if (dash) *dash = d;
  return d ? 0.0 : number(line, from, width);
}

// One computed element block.
struct Element {
  int nr = 0;
  bool computed = false;      // read from a B line
  bool starred = false;       // " *" before the number
  bool stationShown = false;  // false: "-" (after a break), station 0
  double station = 0.0, length = 0.0;
  double rBeg = 0.0, rEnd = 0.0, param = 0.0;  // a dash reads as 0
  bool rBegDash = false, rEndDash = false;
  double x0 = 0.0, y0 = 0.0, dir0 = 0.0;  // B line: start X, Y, direction (grads)
  double x1 = 0.0, y1 = 0.0, dir1 = 0.0;  // S line
  bool hasV = false, hasCentre = false;
  double vx = 0.0, vy = 0.0, cx = 0.0, cy = 0.0;

  // Start and end as poses, directions in radians.
  Pose start() const { return {y0, x0, toRadians(dir0)}; }
  Pose end() const { return {y1, x1, toRadians(dir1)}; }
};

// The result listing of one job.
struct Job {
  std::vector<Element> elements;
  bool finalStation = false;  // the end station printed after the last block
  double lastStation = 0.0;
  double retning = 1.0;  // RETNING of the input listing before the result (1 when none is listed)
};

inline char markerOf(const std::string& line) {
  if (line.size() <= 40 || line[38] != ' ') return ' ';
  const char m = line[39];
  return (m == 'B' || m == 'S' || m == 'V' || m == 'C') ? m : ' ';
}

// Every job that printed a result listing, in order.  Only the element lines
// of the result pages are read (after their column headings); trace lines are
// passed over.
inline std::vector<Job> readJobs(const std::string& listingUtf8) {
  std::vector<std::string> lines;
  std::istringstream in(listingUtf8);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  std::vector<Job> jobs;
  double retning = 1.0;
  bool inBlocks = false;    // on a result page, below its column headings
  bool expectS = false;     // the line after a B line
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.find('\f') != std::string::npos) {
      inBlocks = false;
      continue;
    }
    if (l == " BEG.PKT.       RETNING       PR.NR." && k + 1 < lines.size()) retning = number(lines[k + 1], 16, 7);
    if (l.find("H O V E D P U N K T E R") != std::string::npos && l.find("SIDE") == std::string::npos) {
      if (number(l, 66, 4) == 1) {
        jobs.emplace_back();
        jobs.back().retning = retning;
      }
      inBlocks = false;
      continue;
    }
    if (jobs.empty()) continue;
    if (!inBlocks) {
      inBlocks = l.rfind(" NR.", 0) == 0;
      continue;
    }
    if (l.rfind(" **", 0) == 0) continue;  // trace
    Job& job = jobs.back();
    const char marker = markerOf(l);
    if (expectS) {
      expectS = false;
      if (marker != 'S') {
        ADD_FAILURE() << "element " << job.elements.back().nr << ": no S line after its B line, but \"" << l
                      << "\"";
      } else {
        Element& e = job.elements.back();
        e.length = number(l, 0, 16);
        e.rEnd = numberOrDash(l, 16, 12, &e.rEndDash);
        e.x1 = number(l, 40, 11);
        e.y1 = number(l, 51, 11);
        e.dir1 = number(l, 62, 8);
        continue;
      }
    }
    if (marker == 'B' && (l[1] == '*' || l[1] == ' ')) {
      Element e;
      e.computed = true;
      e.starred = l[1] == '*';
      e.nr = static_cast<int>(e.starred ? number(l, 2, 3) : number(l, 1, 4));
      e.stationShown = fieldText(l, 5, 11) != "-";
      if (e.stationShown) e.station = number(l, 5, 11);
      e.rBeg = numberOrDash(l, 16, 12, &e.rBegDash);
      e.param = e.rBegDash ? numberOrDash(l, 25, 13) : numberOrDash(l, 28, 10);
      e.x0 = number(l, 40, 11);
      e.y0 = number(l, 51, 11);
      e.dir0 = number(l, 62, 8);
      job.elements.push_back(e);
      expectS = true;
    } else if ((marker == 'V' || marker == 'C') && !job.elements.empty()) {
      Element& e = job.elements.back();
      (marker == 'V' ? e.hasV : e.hasCentre) = true;
      (marker == 'V' ? e.vx : e.cx) = number(l, 40, 11);
      (marker == 'V' ? e.vy : e.cy) = number(l, 51, 11);
    } else if (l.size() == 16 && l[15] != ' ') {
      job.finalStation = true;
      job.lastStation = number(l, 0, 16);
    }
  }
  if (expectS) ADD_FAILURE() << "element " << jobs.back().elements.back().nr << ": the listing ends after its B line";
  return jobs;
}

// The elements of the first job with a result listing (none without one).
inline std::vector<Element> readResult(const std::string& listingUtf8) {
  const auto jobs = readJobs(listingUtf8);
  return jobs.empty() ? std::vector<Element>() : jobs.front().elements;
}

}  // namespace result
}  // namespace liro::testing
