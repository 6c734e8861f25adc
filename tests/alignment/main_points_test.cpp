// The main points of the alignment decks (tests/decks/alignment_*.deck),
// checked against the geometry: every printed element is followed from its
// start point and start direction with the independent line, arc and
// clothoid formulas, and must reach its printed end point and end direction;
// each element must begin where the one before it ended, in the same
// direction; the stations must follow the lengths; circle centres and
// tangent intersection points must fit the printed ends.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/independent_geometry.hpp"
#include "support/run_deck.hpp"

namespace {

namespace fs = std::filesystem;
using liro::testing::Pose;

// Tolerances: the listing prints 3 decimals (metres and grads), and the
// given points are rounded to millimetres on the cards.
constexpr double kMetres = 0.003;
constexpr double kGrads = 0.003;

struct Block {
  int nr = 0;
  bool computed = false;
  bool stationShown = false;
  double station = 0, length = 0, rb = 0, re = 0, param = 0;
  bool rbDash = false, reDash = false;
  double bx = 0, by = 0, bdir = 0, sx = 0, sy = 0, sdir = 0;
  bool hasV = false, hasC = false;
  double vx = 0, vy = 0, cx = 0, cy = 0;
};

struct Job {
  std::vector<Block> blocks;
  bool finalStation = false;
  double lastStation = 0;
  double retning = 1;
};

std::string field(const std::string& line, std::size_t at, std::size_t width) {
  if (at >= line.size()) return "";
  std::string f = line.substr(at, width);
  const auto b = f.find_first_not_of(' '), e = f.find_last_not_of(' ');
  return b == std::string::npos ? "" : f.substr(b, e - b + 1);
}
double number(const std::string& line, std::size_t at, std::size_t width) {
  const std::string f = field(line, at, width);
  try {
    return std::stod(f);
  } catch (const std::exception&) {
    ADD_FAILURE() << "no number in columns " << at + 1 << "-" << at + width << " of \"" << line << "\"";
    return 0.0;
  }
}

// The result listings of a run, one per job, read back from their fixed
// columns.
std::vector<Job> readResults(const std::string& listing) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::vector<Job> jobs;
  double retning = 1;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l == " BEG.PKT.       RETNING       PR.NR." && k + 1 < lines.size()) retning = number(lines[k + 1], 16, 7);
    if (l.find("H O V E D P U N K T E R") != std::string::npos && l.find("SIDE") == std::string::npos) {
      if (number(l, 66, 4) == 1) {
        jobs.emplace_back();
        jobs.back().retning = retning;
      }
      continue;
    }
    if (jobs.empty() || l.size() < 40) {
      if (!jobs.empty() && l.size() == 16 && l[15] != ' ') {
        jobs.back().finalStation = true;
        jobs.back().lastStation = number(l, 0, 16);
      }
      continue;
    }
    const bool first = (l[1] == '*' || l[1] == ' ') && l[39] == 'B';
    if (first) {
      Block b;
      b.computed = true;
      b.nr = std::stoi(field(l, 2, 3));
      b.stationShown = field(l, 5, 11) != "-";
      if (b.stationShown) b.station = number(l, 5, 11);
      const std::string r = field(l, 16, 12);
      b.rbDash = r.empty() || r == "-";
      if (!b.rbDash) {
        b.rb = std::stod(r);
        const std::string p = field(l, 28, 10);
        b.param = (p == "-" || p.empty()) ? 0.0 : std::stod(p);
      } else {
        const std::string p = field(l, 25, 13);
        b.param = (p == "-" || p.empty()) ? 0.0 : std::stod(p);
      }
      b.bx = number(l, 40, 11);
      b.by = number(l, 51, 11);
      b.bdir = number(l, 62, 8);
      const std::string& s = lines.at(k + 1);
      b.length = number(s, 0, 16);
      const std::string re = field(s, 16, 12);
      b.reDash = re.empty() || re == "-";
      if (!b.reDash) b.re = std::stod(re);
      b.sx = number(s, 40, 11);
      b.sy = number(s, 51, 11);
      b.sdir = number(s, 62, 8);
      for (std::size_t j = k + 2; j < k + 4 && j < lines.size() && lines[j].size() > 39; ++j) {
        if (lines[j][39] == 'V') {
          b.hasV = true;
          b.vx = number(lines[j], 40, 11);
          b.vy = number(lines[j], 51, 11);
        } else if (lines[j][39] == 'C') {
          b.hasC = true;
          b.cx = number(lines[j], 40, 11);
          b.cy = number(lines[j], 51, 11);
        }
      }
      jobs.back().blocks.push_back(b);
    }
  }
  return jobs;
}

double gradsApart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 400.0);
  return std::min(d, 400.0 - d);
}

Pose startPose(const Block& b) { return {b.by, b.bx, liro::testing::toRadians(b.bdir)}; }

// The end of an element followed from its start with its own shape.
Pose follow(const Block& b) {
  const Pose p = startPose(b);
  if (b.rbDash && b.reDash && b.param == 0.0) return liro::testing::alongLine(p, b.length);
  if (!b.rbDash && !b.reDash && b.rb == b.re && !b.hasC) ADD_FAILURE() << "circle without centre " << b.nr;
  if (b.hasC) return liro::testing::alongArc(p, b.rb, b.length);
  const double k0 = b.rbDash ? 0.0 : 1.0 / b.rb, k1 = b.reDash ? 0.0 : 1.0 / b.re;
  return liro::testing::alongClothoid(p, k0, k1, b.length);
}

void checkJob(const std::string& deck, const Job& job) {
  ASSERT_FALSE(job.blocks.empty()) << deck;
  for (std::size_t i = 0; i < job.blocks.size(); ++i) {
    const Block& b = job.blocks[i];
    SCOPED_TRACE(deck + ", element " + std::to_string(b.nr));
    ASSERT_TRUE(b.computed);
    const Pose end = follow(b);
    EXPECT_NEAR(end.x, b.sx, kMetres);
    EXPECT_NEAR(end.y, b.sy, kMetres);
    EXPECT_LE(gradsApart(liro::testing::toGrads(end.dir), b.sdir), kGrads);
    if (b.hasC) {
      // centre to the right of a positive radius, at the radius from both ends
      const Pose p = startPose(b);
      EXPECT_NEAR(b.cy, p.y + b.rb * std::cos(p.dir), kMetres);
      EXPECT_NEAR(b.cx, p.x - b.rb * std::sin(p.dir), kMetres);
      EXPECT_NEAR(std::hypot(b.sx - b.cx, b.sy - b.cy), std::fabs(b.rb), kMetres);
    }
    if (!b.rbDash && !b.reDash && b.rb != b.re) {
      EXPECT_NEAR(b.length, std::fabs(b.param * b.param / b.re - b.param * b.param / b.rb), kMetres);
    } else if (!b.hasC && (!b.rbDash || !b.reDash)) {
      const double r = b.rbDash ? b.re : b.rb;
      EXPECT_NEAR(b.length, std::fabs(b.param * b.param / r), kMetres);
    }
    if (b.hasV) {
      // the tangent intersection point lies on both end tangents
      const double a = liro::testing::toRadians(b.bdir), e = liro::testing::toRadians(b.sdir);
      const double crossStart = (b.vy - b.by) * std::cos(a) - (b.vx - b.bx) * std::sin(a);
      const double crossEnd = (b.vy - b.sy) * std::cos(e) - (b.vx - b.sx) * std::sin(e);
      EXPECT_NEAR(crossStart, 0.0, kMetres);
      EXPECT_NEAR(crossEnd, 0.0, kMetres);
    }
    if (i + 1 < job.blocks.size()) {
      const Block& n = job.blocks[i + 1];
      EXPECT_NEAR(n.bx, b.sx, 0.0005);
      EXPECT_NEAR(n.by, b.sy, 0.0005);
      EXPECT_LE(gradsApart(n.bdir, b.sdir), kGrads);
      if (b.stationShown && n.stationShown && n.station != 0.0 && b.station != 0.0) {
        EXPECT_NEAR(n.station, b.station + job.retning * b.length, 0.0015);
      }
    }
  }
  const Block& last = job.blocks.back();
  if (job.finalStation) {
    EXPECT_NEAR(job.lastStation, last.station + job.retning * last.length, 0.0015);
  }
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(MainPoints, AlignmentDecksFollowTheirGeometry) {
  const fs::path root = fs::path(LIRO_SOURCE_DIR);
  struct Deck {
    const char* name;  // below tests/decks, or a path below the source tree
    std::size_t jobs, elements;  // jobs with a result listing, elements computed in all
    bool messages;               // a control and error listing
  };
  const Deck decks[] = {
      {"alignment_line", 1, 1, false},
      {"alignment_circle", 2, 2, false},
      {"alignment_clothoid", 3, 3, false},
      {"alignment_chain", 1, 9, false},
      {"alignment_stationing", 3, 9, false},
      {"alignment_side_offsets", 1, 3, true},
      {"alignment_many", 1, 14, false},
      {"alignment_excluded", 1, 5, true},
      {"alignment_break", 2, 6, true},
      {"examples/alignment.deck", 2, 10, false},
  };
  for (const Deck& d : decks) {
    const std::string name = d.name;
    const fs::path path = name.find('/') != std::string::npos ? root / name : root / "tests" / "decks" / (name + ".deck");
    const auto result = liro::testing::runDeck(readFile(path));
    const std::string listing = result.listingUtf8();
    const auto jobs = readResults(listing);
    ASSERT_EQ(jobs.size(), d.jobs) << d.name;
    std::size_t elements = 0;
    for (const Job& job : jobs) {
      checkJob(d.name, job);
      elements += job.blocks.size();
    }
    EXPECT_EQ(elements, d.elements) << d.name;
    EXPECT_EQ(listing.find("KONTROLL- OG FEILUTSKRIFTER") != std::string::npos, d.messages) << d.name;
  }
}

}  // namespace
