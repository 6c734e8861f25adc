// Generates large decks of 2101 jobs from template decks: every job of every
// template, repeated with its coordinates moved (given points of constraint
// cards and the points of table-10 cards), until the number of jobs is reached.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace liro::bench {

// The jobs of a deck: each from its program card up to the card before the
// next program card (the final SLUT card is left out).
inline std::vector<std::vector<std::string>> jobsOf(const std::string& deckText) {
  std::vector<std::vector<std::string>> jobs;
  std::istringstream in(deckText);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string type, program;
    fields >> type >> program;
    if (type == "90") {
      if (program.find("SLUT") != std::string::npos) break;
      if (program.find("2101") == std::string::npos) {
        jobs.emplace_back();  // not a 2101 job: left out
        jobs.back().push_back("");
        continue;
      }
      jobs.emplace_back();
    }
    if (!jobs.empty()) jobs.back().push_back(line);
  }
  std::vector<std::vector<std::string>> kept;
  for (auto& j : jobs)
    if (!j.empty() && !j.front().empty()) kept.push_back(j);
  return kept;
}

inline std::vector<double> numbers(const std::string& line, std::string& type) {
  std::istringstream in(line);
  in >> type;
  std::vector<double> v;
  std::string f;
  while (in >> f) v.push_back(std::atof(f.c_str()));
  return v;
}

// Cards hold 80 columns.
inline constexpr std::size_t kCardColumns = 80;

// A field to the millimetre, without trailing zeros ("1092.106", "3", "-0.5").
inline std::string field(double x) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", x);
  std::string s(buf);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// A card of the type and fields; one that would not fit in 80 columns is a
// fault of the generator.
inline std::string card(const std::string& type, const std::vector<double>& v) {
  std::string s = type;
  for (double x : v) s += " " + field(x);
  if (s.size() > kCardColumns) throw std::length_error("generated card longer than 80 columns: " + s);
  return s;
}

// One job moved by (dx, dy).  A constraint card (type 2, field 9 not 0)
// holds X1 X2 Y1 Y2: the start pair is a point for start codes 1 to 3, the
// end pair when the codes add up to more than 4 and the end code is not 4.
// The second card of a table-10 pair holds X1 Y1 X2 Y2.
inline std::vector<std::string> moved(const std::vector<std::string>& job, double dx, double dy) {
  std::vector<std::string> out;
  bool secondTable10 = false;
  for (const auto& line : job) {
    std::string type;
    std::vector<double> v = numbers(line, type);
    if (type == "2" && v.size() >= 9 && v[8] != 0.0) {
      v.resize(10, 0.0);
      const double c1 = v[8], c2 = v[9];
      if (c1 >= 1 && c1 <= 3) {
        v[0] += dx;
        v[2] += dy;
      }
      if (c1 + c2 > 4 && c2 != 4 && c1 < 5) {
        v[1] += dx;
        v[3] += dy;
      }
      out.push_back(card(type, v));
      secondTable10 = false;
    } else if (type == "10") {
      if (secondTable10 && v.size() >= 4) {
        v[0] += dx;
        v[1] += dy;
        v[2] += dx;
        v[3] += dy;
        out.push_back(card(type, v));
      } else {
        out.push_back(line);
      }
      secondTable10 = !secondTable10;
    } else {
      out.push_back(line);
      secondTable10 = false;
    }
  }
  return out;
}

// The job before a group of several jobs: a small 2102 job (the setting-out of a line and
// a circle given as table-10 cards) that computes without a message.  A job
// of another program between them starts the 2101 table-10 store afresh, as
// between the alignments of different projects.
inline constexpr const char* kSeparatorJob =
    "90 LIRO-2102 A SKILLE 9 VEGKONTOR 22.12. 2026\n"
    "91 UTSETTING AV RETTLINJE OG SIRKEL\n"
    "92 MELLOM TO GRUPPER AV 2101-JOBBER\n"
    "93 TABELL 10 GITT\n"
    "1 1 20 0 0\n"
    "1 2 20 0 0\n"
    "10 1 0.000 0 0 0\n"
    "10 1000.000 2000.000 1070.711 2070.711 100.000\n"
    "10 2 100.000 -300 -300 0\n"
    "10 1070.711 2070.711 1134.109 2119.113 180.000\n"
    "99\n";
inline constexpr std::uint64_t kSeparatorCards = 11;

// Writes a deck of `jobs` 2101 jobs made from the templates, ending with SLUT.
// The jobs of one template deck stay together (a later job may take over the
// alignment of an earlier one from table 10), and kSeparatorJob stands
// before a group of more than one, so that what it takes over is its own.
// (Between single jobs the store runs on and wraps now and then; those jobs
// do not read it.)
inline std::uint64_t writeDeck(std::ostream& out, const std::vector<std::string>& templateTexts, int jobs) {
  std::vector<std::vector<std::vector<std::string>>> groups;
  for (const auto& t : templateTexts) {
    auto js = jobsOf(t);
    if (!js.empty()) groups.push_back(js);
  }
  std::uint64_t cards = 0;
  if (groups.empty()) return 0;
  int written = 0;
  for (std::size_t round = 0; written < jobs; ++round) {
    const auto& group = groups[round % groups.size()];
    // Moved 10 m further each round, starting again after 10 km, so that the
    // coordinates keep the digits of the templates' own.
    const double shift = 10.0 * static_cast<double>((round / groups.size()) % 1000);
    if (group.size() > 1) {
      out << kSeparatorJob;
      cards += kSeparatorCards;
    }
    for (const auto& job : group) {
      if (written == jobs) break;
      for (const auto& line : moved(job, shift, 0.5 * shift)) {
        if (line.size() > kCardColumns) throw std::length_error("template card longer than 80 columns: " + line);
        out << line << '\n';
        ++cards;
      }
      ++written;
    }
  }
  out << "90 SLUT\n";
  return cards + 1;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace liro::bench
