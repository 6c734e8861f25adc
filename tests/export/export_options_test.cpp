// --export on the command line, and the clothoid polyline of the plan.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "export/svg.hpp"
#include "job/command_line.hpp"
#include "job/run.hpp"
#include "support/independent_geometry.hpp"
#include "support/result_reader.hpp"

namespace {

namespace fs = std::filesystem;

// Job 1 is not computed (no card 1); job 2 is a line fixed by two points.
constexpr const char* kDeck =
    "90 2101 A P-1 U1 K 0101 2026\n"
    "91 UTEN 01-KORT\n"
    "92 -\n"
    "93 -\n"
    "99\n"
    "90 2101 A P-1 ÅS/2 K 0101 2026\n"
    "91 EN RETTLINJE\n"
    "92 -\n"
    "93 -\n"
    "1 0 1 0 0 0\n"
    "2 1 0 0 0 0 0 0 0 0 0\n"
    "2 1000 1100 2000 2050 0 0 0 0 3 3\n"
    "99\n"
    "90 SLUT\n";

// Each test gets its own temporary folder holding job.deck, and run() starts the built program
// there, so relative names in the arguments land in that folder.
class ExportOption : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string; tmpl then
    // holds the real name.
    std::string tmpl = (fs::temp_directory_path() / "liro-export-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::ofstream(dir_ / "job.deck", std::ios::binary) << kDeck;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  int run(const std::string& args) {
    // Input comes from /dev/null and timeout ends the run after 60 seconds, so a program that
    // waits for input cannot hang the test.
    const std::string cmd = "cd '" + dir_.string() + "' && timeout 60 '" LIRO_BINARY "' --date 2026-12-22 " + args +
                            " </dev/null >stdout.txt 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    err = liro::testing::readFile((dir_ / "stderr.txt").string());
    // A shell that did not exit normally gives -1, which no exit status (0 to 255) can equal.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  fs::path dir_;
  std::string err;
};

TEST_F(ExportOption, CreatesTheFolderAndNamesTheFilesByJobProgramAndComputation) {
  // Job 1 reported an error (status 9, its summary line); nothing about the exports.
  ASSERT_EQ(run("--export=a/b/c job.deck job.lst job.t10"), liro::job::kExitJobErrors) << err;
  EXPECT_EQ(err, "liro: job 1 (2101 U1): 01-KORT MANGLER\n");
  // A set makes the comparison independent of the order in which the directory is read, and also
  // fails on a file too many.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_ / "a/b/c")) names.insert(entry.path().filename().string());
  // Job 1 computed nothing: no files.  "ÅS/2" made safe for a file name.
  EXPECT_EQ(names, (std::set<std::string>{"02-2101-AAS_2.xml", "02-2101-AAS_2.csv", "02-2101-AAS_2.svg"}));
  // Into an existing folder, again.
  ASSERT_EQ(run("--export a/b/c job.deck job.lst job.t10"), liro::job::kExitJobErrors) << err;
}

TEST_F(ExportOption, AFolderThatCannotBeMadeRefusesTheRun) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program starts.
  std::ofstream(dir_ / "plain-file") << "x";
  EXPECT_EQ(run("--export plain-file job.deck job.lst job.t10"), liro::job::kExitCannotCreate);
  EXPECT_EQ(err, "liro: cannot create export folder 'plain-file' is not a folder\n");
  EXPECT_FALSE(fs::exists(dir_ / "job.lst"));  // refused before the outputs are opened
  EXPECT_EQ(run("--export plain-file/sub job.deck job.lst job.t10"), liro::job::kExitCannotCreate);
  // Only the beginning is compared, because the rest of the message is not fixed here; the next
  // check holds it to a single line.
  EXPECT_EQ(err.rfind("liro: cannot create export folder 'plain-file/sub': ", 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST(ExportCommandLine, TakesAFolderAndTheHelpSaysSo) {
  using liro::job::CommandLine;
  const CommandLine a = liro::job::parseCommandLine({"--export", "out", "deck"});
  ASSERT_EQ(a.action, CommandLine::Action::Run);
  EXPECT_EQ(a.setup.exportFolder, "out");
  EXPECT_EQ(liro::job::parseCommandLine({"--export=out", "deck"}).setup.exportFolder, "out");
  EXPECT_EQ(liro::job::parseCommandLine({"deck"}).setup.exportFolder, "");
  EXPECT_EQ(liro::job::parseCommandLine({"deck", "--export"}).action, CommandLine::Action::Error);
  // An empty folder name must be an error: an empty exportFolder is also what a command line
  // without the option gives, so the request would vanish silently.
  EXPECT_EQ(liro::job::parseCommandLine({"--export=", "deck"}).action, CommandLine::Action::Error);
  EXPECT_NE(liro::job::helpText().find("--export DIR"), std::string::npos);
}

// The polyline of a clothoid against the clothoid integrated independently:
// every vertex on it, every chord within 1 cm of the arc it stands for.
TEST(ClothoidPolyline, ChordErrorBelowOneCentimetre) {
  struct Case {
    double r0, r1, length, dirGrads;
  };
  // Radius 0 stands for a straight end and a negative radius for a left turn. The cases cover line
  // to arc, arc to line, two finite radii, and a start at 399 grads whose direction runs across
  // 400.
  const Case cases[] = {{0.0, 400.0, 223.75, 19.1}, {400.0, 0.0, 56.25, 52.8}, {0.0, -60.0, 150.0, 300.0},
                        {-250.0, -80.0, 90.0, 10.0}, {30.0, 0.0, 120.0, 399.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r1);
    liro::exports::PlanElement e;
    e.kind = liro::exports::ElementKind::Clothoid;
    e.radiusStart = c.r0;
    e.radiusEnd = c.r1;
    e.length = c.length;
    e.dirStart = c.dirGrads;
    e.start = {1000.0, 2000.0};
    const double k0 = liro::testing::curvature(c.r0), k1 = liro::testing::curvature(c.r1);
    // Same point as e.start, although the numbers are swapped: Pose takes y before x in its
    // braces, the plan point x before y.
    const liro::testing::Pose from{2000.0, 1000.0, liro::testing::toRadians(c.dirGrads)};
    // Point at length s by independent integration. In the first case, s = 111.875 is half the
    // length, so the cut ends at curvature 0.00125, a radius of 800.
    const auto at = [&](double s) {
      // The clothoid from `from` cut at s: curvature linear in s.
      if (s == 0.0) return from;
      return liro::testing::alongClothoid(from, k0, k0 + (k1 - k0) * s / c.length, s);
    };
    const auto endPose = at(c.length);
    e.end = {endPose.x, endPose.y};
    const auto pts = liro::exports::clothoidPolyline(e, 0.01);
    ASSERT_GE(pts.size(), 2u);
    // The vertices are taken to lie at equal steps of arc length, so n points divide the length
    // into n - 1 parts. A polyline with uneven steps would fail the comparisons below even if
    // every vertex lay on the curve.
    const double step = c.length / static_cast<double>(pts.size() - 1);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const auto p = at(step * static_cast<double>(i));
      EXPECT_NEAR(pts[i].x, p.x, 1e-6);
      EXPECT_NEAR(pts[i].y, p.y, 1e-6);
      // Distance of the arc's middle from the chord.
      const auto m = at(step * (static_cast<double>(i) + 0.5));
      const double cx = pts[i + 1].x - pts[i].x, cy = pts[i + 1].y - pts[i].y;
      // The cross product of the chord with the vector to the arc's middle, divided by the chord
      // length, is the perpendicular distance.
      const double off = std::fabs((m.x - pts[i].x) * cy - (m.y - pts[i].y) * cx) / std::hypot(cx, cy);
      EXPECT_LT(off, 0.01) << "segment " << i;
    }
    // Compared exactly: the last vertex has to be the given end itself, not a computed point near
    // it, so that the next element joins without a gap.
    EXPECT_EQ(pts.back().x, e.end.x);
    EXPECT_EQ(pts.back().y, e.end.y);
  }
}

TEST(PlanScale, TheSmallestRoundScaleThatFits) {
  using liro::exports::planScale;
  // Ground metres against sheet millimetres, the worse axis deciding: 370 m on 273 mm needs
  // 1355.3, 566 m on 343 mm needs 1650.1, so 2000 is chosen.
  EXPECT_EQ(planScale(370.0, 566.0, 273.0, 343.0), 2000.0);
  EXPECT_EQ(planScale(10.0, 10.0, 396.0, 220.0), 100.0);
  EXPECT_EQ(planScale(500.0, 100.0, 396.0, 220.0), 2000.0);   // 1262.6 needed
  EXPECT_EQ(planScale(1000.0, 100.0, 396.0, 220.0), 5000.0);  // 2525.3 needed
}

}  // namespace
