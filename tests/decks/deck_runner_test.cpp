// End-to-end decks: every tests/decks/**/<name>.deck is run through the built
// program, in a scratch directory, as
//   liro --date 2026-12-22 <name>.deck <name>.lst <name>.t10
// and what it wrote is compared byte for byte with the files beside the deck:
//   <name>.lst      the listing (always compared)
//   <name>.t10      the table-10 file (absent: the file must be empty)
//   <name>.console  standard output and standard error (compared only if present)
//   <name>.status   the exit status (absent: 0)
//   <name>.args     other arguments, in place of "<name>.deck <name>.lst
//                   <name>.t10": words, where DECK, LISTING and TABLE10 stand
//                   for those three files.  Without TABLE10 the run writes
//                   TITAB.LRO (the table-10 file not named), compared in its
//                   place.  Example:  --encoding utf8 DECK LISTING
// A new case is new files only; scripts/bless-deck.sh writes them from the
// current program, to be checked by hand.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/listing_diff.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kDeckDir = fs::path(LIRO_SOURCE_DIR) / "tests" / "decks";

struct DeckCase {
  std::string name;  // path below tests/decks without ".deck", e.g. "empty" or "alignment/one_line"
  fs::path deck;
};

void PrintTo(const DeckCase& c, std::ostream* os) { *os << c.name; }

std::vector<DeckCase> findDecks() {
  std::vector<DeckCase> cases;
  if (!fs::is_directory(kDeckDir)) return cases;
  for (const auto& entry : fs::recursive_directory_iterator(kDeckDir)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".deck") continue;
    fs::path rel = fs::relative(entry.path(), kDeckDir);
    rel.replace_extension();
    cases.push_back({rel.generic_string(), entry.path()});
  }
  std::sort(cases.begin(), cases.end(), [](const DeckCase& a, const DeckCase& b) { return a.name < b.name; });
  return cases;
}

bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// A scratch directory removed at the end of the test.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "liro-deck-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) path = made;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

class Deck : public ::testing::TestWithParam<DeckCase> {};

TEST_P(Deck, MatchesExpectedFiles) {
  const DeckCase& c = GetParam();
  const fs::path base = c.deck.parent_path() / c.deck.stem();
  const auto expectedPath = [&](const char* ext) { return fs::path(base.string() + ext); };

  std::string wantListing;
  ASSERT_TRUE(readFile(expectedPath(".lst"), wantListing))
      << "no expected listing " << expectedPath(".lst") << " (write it with scripts/bless-deck.sh " << c.name
      << " and check it by hand)";

  ScratchDir dir;
  ASSERT_FALSE(dir.path.empty()) << "cannot create a scratch directory";
  const std::string stem = c.deck.stem().string();
  fs::copy_file(c.deck, dir.path / (stem + ".deck"));

  std::string argsText = "DECK LISTING TABLE10";
  readFile(expectedPath(".args"), argsText);
  std::string arguments, table10Name = "TITAB.LRO";
  {
    std::istringstream words(argsText);
    std::string w;
    while (words >> w) {
      if (w == "DECK") {
        w = stem + ".deck";
      } else if (w == "LISTING") {
        w = stem + ".lst";
      } else if (w == "TABLE10") {
        w = table10Name = stem + ".t10";
      }
      arguments += " " + shellQuote(w);
    }
  }
  const std::string command = "cd " + shellQuote(dir.path.string()) + " && timeout 300 " + shellQuote(LIRO_BINARY) +
                              " --date 2026-12-22" + arguments + " </dev/null >console.txt 2>&1";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(raw != -1 && WIFEXITED(raw)) << "could not run " << command;
  const int status = WEXITSTATUS(raw);
  ASSERT_NE(status, 124) << "the run did not end within 300 seconds";

  std::string gotListing, gotTable10, gotConsole;
  readFile(dir.path / (stem + ".lst"), gotListing);
  readFile(dir.path / table10Name, gotTable10);
  readFile(dir.path / "console.txt", gotConsole);

  int wantStatus = 0;
  std::string statusText;
  if (readFile(expectedPath(".status"), statusText)) wantStatus = std::atoi(statusText.c_str());
  EXPECT_EQ(status, wantStatus) << "exit status"
                                << (status > 128 ? " (killed by signal " + std::to_string(status - 128) + ")" : "")
                                << "; console:\n"
                                << gotConsole;

  EXPECT_TRUE(gotListing == wantListing) << liro::testing::listingDiff("listing", wantListing, gotListing);

  std::string wantTable10;
  readFile(expectedPath(".t10"), wantTable10);
  EXPECT_TRUE(gotTable10 == wantTable10) << liro::testing::listingDiff("table-10 file", wantTable10, gotTable10);

  std::string wantConsole;
  if (readFile(expectedPath(".console"), wantConsole)) {
    EXPECT_TRUE(gotConsole == wantConsole) << liro::testing::listingDiff("console", wantConsole, gotConsole);
  }
}

std::string caseName(const ::testing::TestParamInfo<DeckCase>& info) {
  std::string n = info.param.name;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
}

INSTANTIATE_TEST_SUITE_P(Decks, Deck, ::testing::ValuesIn(findDecks()), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Deck);

}  // namespace
