// The exports of whole runs: the built program with --export, its files read
// back against the result listing of the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "job/run.hpp"
#include "listing/format.hpp"
#include "support/independent_geometry.hpp"
#include "support/result_reader.hpp"

namespace {

namespace fs = std::filesystem;
using liro::testing::readFile;
using liro::testing::result::Element;
using liro::testing::result::Job;

// Wraps a path for the shell, so blanks and most special characters pass unchanged. The text must
// not hold a single quote itself, which would end the quoting early.
std::string quote(const std::string& s) { return "'" + s + "'"; }

// "command -v" is built into the shell that std::system starts; status 0 means the tool was found
// on the path.
bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// The published schema, beside the repository (LIRO_LANDXML_XSD overrides).
std::string schemaPath() {
  // The variable is taken as it stands, even if no such file exists; the schema test then skips
  // and names the path it tried.
  if (const char* env = std::getenv("LIRO_LANDXML_XSD")) return env;
  return std::string(LIRO_SOURCE_DIR) + "/../shared/landxml/LandXML-1.2.xsd";
}

// Owns a temporary folder for as long as the object lives, so a test that returns early through an
// ASSERT still removes its files.
class Scratch {
 public:
  Scratch() {
    std::string tmpl = (fs::temp_directory_path() / "liro-export-XXXXXX").string();
    // The ASSERT macros return from the function they are used in and so do not compile in a
    // constructor; ADD_FAILURE records the failure and carries on.
    if (mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "no scratch directory";
    dir = tmpl;
  }
  ~Scratch() {
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

// One run of the program in the scratch directory; the listing in UTF-8.
struct ProgramRun {
  // Stays negative unless the program exited normally, so an aborted run cannot pass for status 0.
  int status = -1;
  std::string listing, err;
};

// Runs the program inside dir and reads its results into memory. The output names are the same on
// each call, so a second run in the same folder overwrites the first one's files; only the
// returned strings remain for comparison. A relative deck path would be looked up from dir, hence
// the absolute paths of the callers.
ProgramRun runProgram(const fs::path& dir, const std::string& deck, const std::string& options) {
  const std::string cmd = "cd " + quote(dir.string()) + " && timeout 120 " + quote(LIRO_BINARY) +
                          " --date 2026-12-22 --encoding utf8 " + options + " " + quote(deck) +
                          " listing.lst table10.t10 >stdout.txt 2>stderr.txt";
  const int raw = std::system(cmd.c_str());
  ProgramRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.listing = readFile((dir / "listing.lst").string());
  r.err = readFile((dir / "stderr.txt").string());
  return r;
}

// Files of one extension in name order. Directory order is unspecified, while the names start with
// the job number padded to two digits; sorting therefore lets index j mean the same job in files,
// jobs_ and the test parameters. A folder that does not exist gives an empty list, not an
// exception.
std::vector<fs::path> filesWith(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() == extension) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Reads numbers separated by white space and stops at the first thing that is not one, so callers
// check the size before they index.
std::vector<double> numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  for (double d; in >> d;) v.push_back(d);
  return v;
}

// A LandXML direction (counter-clockwise from north, grads) as a direction
// of the listing (clockwise from X), in radians.
double listedRadians(double landXml) { return liro::testing::toRadians(400.0 - landXml); }

// "INF" becomes 0, the mark for a straight end that curvature() also takes. Passing it to stod
// would give an infinity that no listed radius matches.
double radiusValue(const pugi::xml_node& n, const char* name) {
  const std::string v = n.attribute(name).value();
  return v == "INF" ? 0.0 : std::stod(v);
}

// The listing's printed value of a number (F11.3), read back.
double printed(double v) { return std::stod(liro::listing::formatF(v, 11, 3)); }

// RFC 4180 rows (quoted fields, doubled quotes, CR LF or LF).
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, fieldStarted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one: the second is skipped by hand, otherwise the
      // next pass would take it as the closing quote.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    // A quote opens a quoted field only while the field is still empty; later in an unquoted field
    // it is ordinary text.
    if (c == '"' && field.empty()) {
      quoted = fieldStarted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // The CR is dropped only in front of an LF, and the LF ends the row on the next pass. A lone
      // CR stays part of the field.
      continue;
    } else if (c == '\n') {
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field.clear();
    } else {
      field += c;
    }
  }
  // Keeps a last row that has no line end. Text that ends in a line feed leaves both field and row
  // empty here, so no extra row appears.
  if (!field.empty() || !row.empty()) {
    row.push_back(field);
    rows.push_back(row);
  }
  (void)fieldStarted;
  return rows;
}

// One deck with what its run must produce. Entry j of notComputed and of stems both belong to the
// j-th job of the listing, so the two lists need the same length; the tests index notComputed by
// job without checking it.
struct DeckCase {
  const char* name;  // for the test name
  const char* deck;  // below the source tree
  // Per job with a result listing: the elements it did not compute.
  std::vector<std::set<int>> notComputed;
  std::vector<const char*> stems;
};

// GoogleTest finds this by its name and prints the case's name in messages in place of a dump of
// its bytes.
void PrintTo(const DeckCase& c, std::ostream* os) { *os << c.name; }

// Runs the deck twice for each test, once plainly and once with --export, and reads the jobs from
// the second listing. These jobs are the reference that the XML, CSV and SVG files are held
// against.
class ExportRun : public ::testing::TestWithParam<DeckCase> {
 protected:
  void SetUp() override {
    deck_ = std::string(LIRO_SOURCE_DIR) + "/" + GetParam().deck;
    // Must come before the export run and in the same folder, where nothing has been exported yet;
    // its listing is kept as a string because the next run writes over the file.
    plain_ = runProgram(scratch_.dir, deck_, "");
    plainListing_ = plain_.listing;
    exported_ = runProgram(scratch_.dir, deck_, "--export out/plans");
    out_ = scratch_.dir / "out" / "plans";
    jobs_ = liro::testing::result::readJobs(exported_.listing);
  }
  Scratch scratch_;
  std::string deck_;
  ProgramRun plain_, exported_;
  std::string plainListing_;
  fs::path out_;
  std::vector<Job> jobs_;
};

// The export is meant to be a pure addition: status, messages and listing must equal those of the
// plain run, whatever the deck.
TEST_P(ExportRun, WritesThreeFilesPerComputedJobAndLeavesTheListingAsItWas) {
  // 9: a job reported errors (the deck with elements not computed).
  ASSERT_TRUE(exported_.status == 0 || exported_.status == liro::job::kExitJobErrors) << exported_.err;
  EXPECT_EQ(exported_.status, plain_.status);
  EXPECT_EQ(exported_.err, plain_.err);
  EXPECT_EQ(exported_.listing, plainListing_);
  EXPECT_EQ(readFile((scratch_.dir / "table10.t10").string()).empty(), false);
  // Fatal, because the loops below and the other tests pair files and jobs by index.
  ASSERT_EQ(jobs_.size(), GetParam().stems.size());
  for (const char* ext : {".xml", ".csv", ".svg"}) {
    const auto files = filesWith(out_, ext);
    ASSERT_EQ(files.size(), GetParam().stems.size()) << ext;
    // The stems have to be given in sorted order, since filesWith sorts.
    for (std::size_t j = 0; j < files.size(); ++j) EXPECT_EQ(files[j].filename(), std::string(GetParam().stems[j]) + ext);
  }
}

TEST_P(ExportRun, LandXmlValidatesAgainstTheSchema) {
  const std::string schema = schemaPath();
  if (!fs::exists(schema)) GTEST_SKIP() << "the LandXML 1.2 schema is not at " << schema;
  if (!haveTool("xmllint")) GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
  for (const fs::path& file : filesWith(out_, ".xml")) {
    // xmllint answers with its exit status; --noout keeps it from printing the document, and its
    // messages go to a file so that a failure can show them.
    const std::string cmd = "xmllint --noout --schema " + quote(schema) + " " + quote(file.string()) + " 2>" +
                            quote((scratch_.dir / "xmllint.txt").string());
    EXPECT_EQ(std::system(cmd.c_str()), 0) << file << "\n" << readFile((scratch_.dir / "xmllint.txt").string());
  }
}

// Checks each element in two ways. Its points, radii and length are compared with the listing,
// then its end is computed afresh from start, direction, radii and length. The second check
// catches a wrong direction or turn that the listed coordinates alone would not show.
TEST_P(ExportRun, LandXmlReadsBackAsTheListedElements) {
  const auto files = filesWith(out_, ".xml");
  ASSERT_EQ(files.size(), jobs_.size());
  for (std::size_t j = 0; j < files.size(); ++j) {
    SCOPED_TRACE(files[j].filename().string());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(files[j].c_str()));
    const auto root = doc.child("LandXML");
    EXPECT_STREQ(root.attribute("version").value(), "1.2");
    EXPECT_STREQ(root.attribute("date").value(), "2026-12-22");
    EXPECT_STREQ(root.child("Units").child("Metric").attribute("directionUnit").value(), "grads");
    EXPECT_STREQ(root.child("Application").attribute("name").value(), "liro");
    const auto alignment = root.child("Alignments").child("Alignment");
    const auto geometry = alignment.child("CoordGeom");
    std::vector<pugi::xml_node> nodes;
    // Each child of CoordGeom counts as an element. Elements that were not computed are absent
    // from both sides, so the sizes still agree.
    for (auto n : geometry.children()) nodes.push_back(n);
    const std::vector<Element>& listed = jobs_[j].elements;
    ASSERT_EQ(nodes.size(), listed.size());
    double total = 0.0;
    // With falling stations the staStart checks are skipped, and the StaEquation at the end must
    // say "decreasing" instead.
    const bool falling = jobs_[j].retning < 0.0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const pugi::xml_node n = nodes[k];
      const Element& e = listed[k];
      SCOPED_TRACE("element " + std::to_string(e.nr));
      EXPECT_EQ(std::stoi(n.attribute("name").value()), e.nr);
      const auto start = numbers(n.child("Start").text().get());
      const auto end = numbers(n.child("End").text().get());
      ASSERT_EQ(start.size(), 2u);
      ASSERT_EQ(end.size(), 2u);
      EXPECT_NEAR(start[0], e.x0, 0.001);
      EXPECT_NEAR(start[1], e.y0, 0.001);
      EXPECT_NEAR(end[0], e.x1, 0.001);
      EXPECT_NEAR(end[1], e.y1, 0.001);
      const double length = n.attribute("length").as_double();
      // Only the size is compared, as the listed length may carry a sign.
      EXPECT_NEAR(length, std::fabs(e.length), 0.001);
      total += length;
      if (!falling && e.stationShown) {
        EXPECT_NEAR(n.attribute("staStart").as_double(), e.station, 0.001);
      } else if (!falling) {
        EXPECT_TRUE(n.attribute("staStart").empty());
      }
      // The end from the start by an independent evaluation of the element.
      const liro::testing::Pose from{start[1], start[0],
                                     listedRadians(n.attribute(n.name() == std::string("Line") ? "dir" : "dirStart")
                                                       .as_double())};
      // LandXML gives radii without a sign and the turn in rot; the listing uses a negative radius
      // for a left turn. Radius 300 with "ccw" thus becomes -300. A line has no rot and does not
      // use the value.
      const double sense = std::string(n.attribute("rot").value()) == "ccw" ? -1.0 : 1.0;
      liro::testing::Pose to;
      const std::string kind = n.name();
      if (kind == "Line") {
        EXPECT_TRUE(e.rBegDash && e.rEndDash);
        to = liro::testing::alongLine(from, length);
      } else if (kind == "Curve") {
        EXPECT_STREQ(n.attribute("crvType").value(), "arc");
        EXPECT_NEAR(sense * n.attribute("radius").as_double(), e.rBeg, 0.001);
        // The signed radius carries the turn into the independent walk; without the sign a
        // left-hand arc would be followed to the wrong side.
        to = liro::testing::alongArc(from, sense * n.attribute("radius").as_double(), length);
        const auto centre = numbers(n.child("Center").text().get());
        ASSERT_EQ(centre.size(), 2u);
        EXPECT_NEAR(centre[0], e.cx, 0.001);
        EXPECT_NEAR(centre[1], e.cy, 0.001);
      } else {
        ASSERT_EQ(kind, "Spiral");
        EXPECT_STREQ(n.attribute("spiType").value(), "clothoid");
        const double r0 = radiusValue(n, "radiusStart"), r1 = radiusValue(n, "radiusEnd");
        EXPECT_NEAR(sense * r0, e.rBeg, 0.001);
        EXPECT_NEAR(sense * r1, e.rEnd, 0.001);
        EXPECT_NEAR(n.attribute("constant").as_double(), e.param, 0.001);
        to = liro::testing::alongClothoid(from, liro::testing::curvature(sense * r0),
                                          liro::testing::curvature(sense * r1), length);
      }
      // Start and End were already matched to the listing, so a miss here points to the attributes
      // between them: direction, turn, radius or length.
      EXPECT_NEAR(to.x, end[0], 0.001) << kind;
      EXPECT_NEAR(to.y, end[1], 0.001) << kind;
      if (kind != "Line") {
        const auto pi = numbers(n.child("PI").text().get());
        ASSERT_EQ(pi.size(), 2u);
        EXPECT_NEAR(pi[0], e.vx, 0.001);
        EXPECT_NEAR(pi[1], e.vy, 0.001);
      }
    }
    // The sum runs over the computed elements only, so a gap in the chain adds nothing to the
    // alignment's length.
    EXPECT_NEAR(alignment.attribute("length").as_double(), total, 1e-6);
    // Elements not computed: named, so that the gap is not read as a join.
    std::set<int> named;
    for (auto f : alignment.children("Feature")) {
      if (std::string(f.attribute("name").value()) != "elementsNotComputed") continue;
      for (auto p : f.children("Property")) named.insert(p.attribute("value").as_int());
    }
    // For a complete job the expected set is empty, so a Feature that names an element without
    // cause fails as well.
    EXPECT_EQ(named, GetParam().notComputed[j]);
    if (!named.empty()) {
      EXPECT_NE(std::string(alignment.attribute("desc").value()).find("not computed"), std::string::npos);
    }
    if (falling) {
      EXPECT_STREQ(alignment.child("StaEquation").attribute("staIncrement").value(), "decreasing");
    }
  }
}

// Walks the rows and the listed elements side by side. Each element takes two to four rows in a
// fixed order, and r moves on by one for each row, so a missing or extra row shows up at once.
TEST_P(ExportRun, CsvAgreesWithTheListingToItsPrintedDigits) {
  const auto files = filesWith(out_, ".csv");
  ASSERT_EQ(files.size(), jobs_.size());
  for (std::size_t j = 0; j < files.size(); ++j) {
    SCOPED_TRACE(files[j].filename().string());
    const auto rows = parseCsv(readFile(files[j].string()));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"element", "kind", "station", "x", "y", "direction_gon", "radius",
                                                 "parameter", "length"}));
    std::size_t r = 1;
    // The file has full precision, the listing three decimals. Rounding the value the way the
    // listing does allows an exact comparison: 123.45678 becomes 123.457 on both sides.
    const auto num = [](const std::string& s) { return printed(std::stod(s)); };
    for (const Element& e : jobs_[j].elements) {
      SCOPED_TRACE("element " + std::to_string(e.nr));
      // The order is part of the check: start, end, then the tangent intersection and the centre
      // where the listing has them.
      std::vector<std::string> kinds{"start", "end"};
      if (e.hasV) kinds.push_back("pi");
      if (e.hasCentre) kinds.push_back("centre");
      for (const std::string& kind : kinds) {
        ASSERT_LT(r, rows.size());
        const auto& row = rows[r++];
        ASSERT_EQ(row.size(), 9u);
        EXPECT_EQ(row[0], std::to_string(e.nr));
        EXPECT_EQ(row[1], kind);
        EXPECT_EQ(num(row[8]), e.length);
        if (kind == "start" || kind == "end") {
          const bool s = kind == "start";
          EXPECT_EQ(num(row[3]), s ? e.x0 : e.x1);
          EXPECT_EQ(num(row[4]), s ? e.y0 : e.y1);
          EXPECT_EQ(num(row[5]), s ? e.dir0 : e.dir1);
          EXPECT_EQ(num(row[6]), s ? e.rBeg : e.rEnd);
          if (s && e.stationShown) {
            EXPECT_EQ(num(row[2]), e.station);
          }
          if (!e.stationShown) {
            EXPECT_EQ(row[2], "");
          }
        } else {
          // The pi and centre points do not lie on the element, so they have neither station nor
          // direction.
          EXPECT_EQ(row[2], "");
          EXPECT_EQ(row[5], "");
          EXPECT_EQ(num(row[3]), kind == "pi" ? e.vx : e.cx);
          EXPECT_EQ(num(row[4]), kind == "pi" ? e.vy : e.cy);
        }
        // Restricts the parameter check to elements with two printed, different radii; for an arc
        // both radii are equal.
        if (!e.rBegDash && !e.rEndDash && e.rBeg != e.rEnd) {
          EXPECT_EQ(num(row[7]), e.param);
        }
      }
    }
    // Everything must be used up: rows left over would belong to no listed element.
    EXPECT_EQ(r, rows.size());
    if (jobs_[j].finalStation && rows.size() > 1) {
      // The final station stands in the end row of the last element, which is the last row, or the
      // one before it when a pi row follows.
      EXPECT_EQ(num(rows[rows.size() - (jobs_[j].elements.back().hasV ? 2 : 1)][2]), jobs_[j].lastStation);
    }
  }
}

TEST_P(ExportRun, SvgIsWellFormedAndItsPathsEndOnTheMainPoints) {
  const auto files = filesWith(out_, ".svg");
  ASSERT_EQ(files.size(), jobs_.size());
  for (std::size_t j = 0; j < files.size(); ++j) {
    SCOPED_TRACE(files[j].filename().string());
    pugi::xml_document doc;
    const auto parsed = doc.load_file(files[j].c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    const auto svg = doc.child("svg");
    ASSERT_STREQ(svg.attribute("xmlns").value(), "http://www.w3.org/2000/svg");
    const auto map = svg.find_child_by_attribute("g", "id", "map");
    ASSERT_TRUE(map);
    // Scale and ground origin are read from the drawing itself, so sheet positions can be turned
    // back into ground coordinates without repeating the layout.
    const double scale = map.attribute("data-scale").as_double();
    const double east0 = map.attribute("data-east0").as_double(), north0 = map.attribute("data-north0").as_double();
    ASSERT_GT(scale, 0.0);
    // Sheet coordinates carry 3 decimals of a millimetre.
    const double tolerance = 0.0008 * scale / 1000.0 + 0.0006;
    const auto elements = map.find_child_by_attribute("g", "id", "elements");
    std::map<int, pugi::xml_node> paths;
    // The element number follows the first eight characters of the id; stoi throws if no number
    // stands there.
    for (auto p : elements.children("path")) paths[std::stoi(std::string(p.attribute("id").value()).substr(8))] = p;
    EXPECT_EQ(paths.size(), jobs_[j].elements.size());
    for (const Element& e : jobs_[j].elements) {
      SCOPED_TRACE("element " + std::to_string(e.nr));
      ASSERT_TRUE(paths.count(e.nr));
      const std::string d = paths[e.nr].attribute("d").value();
      std::string spaced;
      // Blanking the letters leaves the bare numbers: "M 1.5 2 L 3 4" reads as 1.5, 2, 3, 4. This
      // relies on coordinates without an exponent, whose "e" would split a number in two.
      for (char c : d) spaced += std::isalpha(static_cast<unsigned char>(c)) ? ' ' : c;
      const auto v = numbers(spaced);
      ASSERT_GE(v.size(), 4u);
      const auto ground = [&](double sx, double sy) {
        // Sheet y grows downwards, so it is subtracted from the north value. At 1:2000 the sheet
        // point (100, 50) lies 200 m east and 100 m south of the origin.
        return std::pair<double, double>{north0 - sy * scale / 1000.0, east0 + sx * scale / 1000.0};
      };
      const auto [xs, ys] = ground(v[0], v[1]);
      // The line and arc commands both end in their end point. An arc has its radii and flags in
      // between, so only the first and last pairs are used.
      const auto [xe, ye] = ground(v[v.size() - 2], v[v.size() - 1]);
      // The tolerance covers the rounding on the sheet and in the listing: at 1:2000 it is 0.0016
      // + 0.0006 = 0.0022 m.
      EXPECT_NEAR(xs, e.x0, tolerance);
      EXPECT_NEAR(ys, e.y0, tolerance);
      EXPECT_NEAR(xe, e.x1, tolerance);
      EXPECT_NEAR(ye, e.y1, tolerance);
      const std::string kind = paths[e.nr].attribute("class").value();
      // Circular arcs must be drawn with the arc command; the other kinds must not use it, as a
      // clothoid's radius changes along its length.
      if (kind == "arc") {
        EXPECT_NE(d.find(" A "), std::string::npos);
      }
      if (kind != "arc") {
        EXPECT_EQ(d.find(" A "), std::string::npos);
      }
    }
    // The note names the elements not computed.
    std::string note;
    for (auto t : svg.find_child_by_attribute("g", "id", "title").children("text")) {
      const std::string s = t.text().get();
      if (s.find("not computed") != std::string::npos) note = s;
    }
    // Works in both directions: a gap needs a note, and a complete job must not have one.
    EXPECT_EQ(note.empty(), GetParam().notComputed[j].empty()) << note;
    for (int nr : GetParam().notComputed[j]) EXPECT_NE(note.find(std::to_string(nr)), std::string::npos) << note;
  }
}

// An empty inner set stands for a job whose elements were all computed, so each deck has as many
// sets as stems. The last argument makes the case's name the test's suffix, which allows only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Decks, ExportRun,
    ::testing::Values(DeckCase{"Example", "examples/alignment.deck", {{}, {}}, {"01-2101-1", "02-2101-2"}},
                      DeckCase{"EveryKind", "tests/decks/alignment_chain.deck", {{}}, {"01-2101-H12"}},
                      DeckCase{"ClothoidsBetweenArcs", "tests/decks/alignment_clothoid.deck", {{}, {}, {}},
                               {"01-2101-K1", "02-2101-K2", "03-2101-K3"}},
                      DeckCase{"NotComputed", "tests/decks/alignment_break.deck", {{4, 5}, {1, 2}},
                               {"01-2101-F1", "02-2101-F2"}},
                      DeckCase{"FallingStations", "tests/decks/alignment_stationing.deck", {{}, {}, {}},
                               {"01-2101-S1", "02-2101-S2", "03-2101-S3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportPlan, TheExamplePlanRendersToPng) {
  if (!haveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed (librsvg2-bin)";
  Scratch scratch;
  const ProgramRun r = runProgram(scratch.dir, std::string(LIRO_SOURCE_DIR) + "/examples/alignment.deck", "--export plans");
  // This deck has to run without job errors; status 9, which ExportRun accepts, is a failure here.
  ASSERT_EQ(r.status, 0) << r.err;
  const auto files = filesWith(scratch.dir / "plans", ".svg");
  ASSERT_FALSE(files.empty());
  for (const fs::path& svg : files) {
    const fs::path png = scratch.dir / (svg.stem().string() + ".png");
    const std::string cmd = "rsvg-convert -w 800 " + quote(svg.string()) + " -o " + quote(png.string()) + " 2>" +
                            quote((scratch.dir / "rsvg.txt").string());
    EXPECT_EQ(std::system(cmd.c_str()), 0) << readFile((scratch.dir / "rsvg.txt").string());
    // A successful status is not enough: the converter must not have complained about the drawing
    // either.
    EXPECT_EQ(readFile((scratch.dir / "rsvg.txt").string()), "");
    // The first eight bytes are the PNG signature, so an empty or cut-off file does not pass.
    EXPECT_EQ(readFile(png.string()).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  }
}

}  // namespace
