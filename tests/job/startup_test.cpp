/*
 * Follows a run from the console questions to the exit status, with string streams standing in for
 * the console. startupDialogue asks for the deck, the listing and the table-10 file, repeats a
 * question until the answer will do, and fills a RunSetup. runSetup checks such a setup, opens the
 * files and runs the deck with the drivers of a ProgramTable, for which the tests supply small
 * lambdas. runJobs is also tested directly, on streams that fail. The file tests use relative
 * names and depend on the working directory, which the fixture changes for the whole process.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

#include "job/startup.hpp"
#include "support/result_reader.hpp"
#include "support/run_deck.hpp"

namespace {

namespace fs = std::filesystem;
using liro::job::Console;
using liro::job::ProgramTable;
using liro::job::RunSetup;

constexpr const char* kBanner =
    "\n L I N J E B E R E G N I N G     LIRO\n\n VERSJON   : 3/12-1984\n Levert av : Morvena A.S.   \n\n";
// A prompt begins with a line end and has none behind it, and the answers are not echoed, so in
// the captured output the next text follows straight after the colon and blank.
constexpr const char* kDeckPrompt = "\n INNFIL (INNGANGSDATA)               : ";
constexpr const char* kListingPrompt = "\n UTFIL (UTSKRIFT)      / CON /       : ";
constexpr const char* kTable10Prompt = "\n UTFIL (EVT. 10-TAB.)  / TITAB.LRO / : ";
constexpr const char* kNoSuchFile = " *** Fil finnes ikke ***\n";
constexpr const char* kTooLong = " *** Navnet er lengre enn 30 tegn ***\n";
constexpr const char* kSameAsDeck = " *** Samme fil som innfilen ***\n";
constexpr const char* kSameAsListing = " *** Samme fil som utskriften ***\n";

// Each test runs in a scratch directory of its own, so that relative names
// (and the default TITAB.LRO) land there.
class InScratchDir : public ::testing::Test {
 protected:
  // The old directory is stored first because TearDown runs even when the assertion here stops
  // SetUp. mkdtemp replaces the six X in place, so the name must be in a writable string.
  void SetUp() override {
    old_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "liro-startup-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
    write("job.deck", "90 SLUT\n");
  }
  void TearDown() override {
    // Go back before deleting, so that the process does not stand in a removed directory. With the
    // error code, a failed removal does not throw.
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // code under test opens the file.
  static void write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
  static std::string read(const std::string& name) { return liro::testing::readFile(name); }
  fs::path old_, dir_;
};

// The streams must be declared before console, which is built from them, because members are
// initialised in the order of declaration. The constructor runs the whole dialogue, so status and
// setup are filled in once the object exists.
struct Dialogue {
  std::istringstream in;
  std::ostringstream out, err;
  Console console{in, out, err};
  RunSetup setup;
  int status;
  explicit Dialogue(const std::string& answers) : in(answers) { status = liro::job::startupDialogue(console, setup); }
};

using StartupDialogue = InScratchDir;

TEST_F(StartupDialogue, ThreeAnswers) {
  // An empty listing means the console. named is 1 when the table-10 name was typed in and 0 when
  // TITAB.LRO was taken by default.
  struct Case {
    const char* what;
    const char* answers;
    std::string console;
    const char* listing;
    const char* table10;
    int named;
  };
  const std::string three = std::string(kBanner) + kDeckPrompt + kListingPrompt + kTable10Prompt;
  // A refused answer costs one message and the same prompt again; answers already accepted stay.
  // Names are compared as files, so ./job.deck is refused for the listing just as job.deck is. The
  // length limit counts letters: each Ø takes two bytes in UTF-8 but counts once.
  const Case cases[] = {
      {"blank answers: console and TITAB.LRO", "job.deck\n\n\n", three, "", "TITAB.LRO", 0},
      {"named files", "job.deck\nout.lst\nout.t10\n", three, "out.lst", "out.t10", 1},
      {"CON is the console", "job.deck\nCON\nt\n", three, "", "t", 1},
      {"blanks around an answer", "  job.deck  \n   \n t10 \n", three, "", "t10", 1},
      {"DOS line ends", "job.deck\r\nx.lst\r\n\r\n", three, "x.lst", "TITAB.LRO", 0},
      {"missing input file asked again, banner once", "nope.deck\nalso.nope\njob.deck\n\n\n",
       std::string(kBanner) + kDeckPrompt + kNoSuchFile + kDeckPrompt + kNoSuchFile + kDeckPrompt + kListingPrompt +
           kTable10Prompt,
       "", "TITAB.LRO", 0},
      {"a directory is no input file", ".\njob.deck\n\n\n",
       std::string(kBanner) + kDeckPrompt + kNoSuchFile + kDeckPrompt + kListingPrompt + kTable10Prompt, "",
       "TITAB.LRO", 0},
      {"blank input answer", "\njob.deck\n\n\n",
       std::string(kBanner) + kDeckPrompt + kNoSuchFile + kDeckPrompt + kListingPrompt + kTable10Prompt, "",
       "TITAB.LRO", 0},
      {"listing named like the deck", "job.deck\njob.deck\n./job.deck\nok.lst\n\n",
       std::string(kBanner) + kDeckPrompt + kListingPrompt + kSameAsDeck + kListingPrompt + kSameAsDeck +
           kListingPrompt + kTable10Prompt,
       "ok.lst", "TITAB.LRO", 0},
      {"table-10 file named like the deck or the listing", "job.deck\nok.lst\njob.deck\nok.lst\nok.t10\n",
       std::string(kBanner) + kDeckPrompt + kListingPrompt + kTable10Prompt + kSameAsDeck + kTable10Prompt +
           kSameAsListing + kTable10Prompt,
       "ok.lst", "ok.t10", 1},
      {"31 characters refused, 30 taken", "job.deck\naaaaaaaaaabbbbbbbbbbcccccccccc1\naaaaaaaaaabbbbbbbbbbcccccccccc\n\n",
       std::string(kBanner) + kDeckPrompt + kListingPrompt + kTooLong + kListingPrompt + kTable10Prompt,
       "aaaaaaaaaabbbbbbbbbbcccccccccc", "TITAB.LRO", 0},
      {"characters, not bytes, are counted", "job.deck\n\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\xc3\x98\n\n",
       three, "ØØØØØØØØØØØØØØØØØØØØ", "TITAB.LRO", 0},
  };
  for (const auto& c : cases) {
    Dialogue d(c.answers);
    EXPECT_EQ(d.status, liro::job::kExitOk) << c.what;
    EXPECT_EQ(d.out.str(), c.console) << c.what;
    EXPECT_EQ(d.err.str(), "") << c.what;
    EXPECT_EQ(d.setup.deckPath, "job.deck") << c.what;
    EXPECT_EQ(d.setup.listingPath, c.listing) << c.what;
    EXPECT_EQ(d.setup.table10Path, c.table10) << c.what;
    EXPECT_EQ(d.setup.table10FileNamed, c.named) << c.what;
  }
}

// A long input answer must not be cut to an existing file's name.
TEST_F(StartupDialogue, LongDeckNameIsNotCut) {
  write("aaaaaaaaaabbbbbbbbbbcccccccccc", "90 SLUT\n");
  // The first answer is the existing name plus an X, 31 characters. Cut to 30 it would find the
  // file, so the message must be the one on length and the question must come again.
  Dialogue d("aaaaaaaaaabbbbbbbbbbccccccccccX\naaaaaaaaaabbbbbbbbbbcccccccccc\n\n\n");
  EXPECT_EQ(d.status, liro::job::kExitOk);
  EXPECT_EQ(d.out.str(), std::string(kBanner) + kDeckPrompt + kTooLong + kDeckPrompt + kListingPrompt + kTable10Prompt);
  EXPECT_EQ(d.setup.deckPath, "aaaaaaaaaabbbbbbbbbbcccccccccc");
}

// The deck is TITAB.LRO: the blank table-10 answer would empty it.
TEST_F(StartupDialogue, DefaultTable10FileThatIsTheDeck) {
  write("TITAB.LRO", "90 SLUT\n");
  // The blank third answer stands for TITAB.LRO, so the check against the deck has to work on the
  // name after the default is filled in, not on the answer as typed.
  Dialogue d("TITAB.LRO\n\n\nother.t10\n");
  EXPECT_EQ(d.out.str(), std::string(kBanner) + kDeckPrompt + kListingPrompt + kTable10Prompt + kSameAsDeck +
                             kTable10Prompt);
  EXPECT_EQ(d.setup.table10Path, "other.t10");
}

// The end of the console input ends the dialogue at any prompt, never loops.
TEST_F(StartupDialogue, ConsoleInputEnds) {
  // The five inputs run out at the first deck question, after two refused decks, at the listing
  // question, at the table-10 question, and after a refused table-10 name.
  for (const char* answers : {"", "nope\nnope\n", "job.deck\n", "job.deck\n\n", "job.deck\n\njob.deck\n"}) {
    Dialogue d(answers);
    EXPECT_EQ(d.status, liro::job::kExitConsoleClosed) << answers;
    EXPECT_NE(d.err.str().find("console input ended"), std::string::npos) << answers;
    EXPECT_EQ(d.out.str().back(), '\n') << "the prompt line is ended";
  }
}

// Dialogue and run together: the listing on the console after the prompts.
TEST_F(StartupDialogue, ListingOnTheConsole) {
  write("job.deck", "90 2105\n90 SLUT\n");
  Dialogue d("job.deck\n\n\n");
  ASSERT_EQ(d.status, liro::job::kExitOk);
  // The table has no driver for 2105, so the job is reported in the listing and the status tells
  // of the error. The blank listing answer sends that report to the same stream as the prompts.
  const int status = liro::job::runSetup(d.setup, d.console, ProgramTable{});
  EXPECT_EQ(status, liro::job::kExitJobErrors);
  EXPECT_EQ(d.out.str(), std::string(kBanner) + kDeckPrompt + kListingPrompt + kTable10Prompt +
                             " \f   \n\n\n\n FEIL PROGRAMNUMMER , BEREGNING FORTSETTER MED NESTE JOBB\n\n \f   \n");
  EXPECT_TRUE(fs::exists("TITAB.LRO"));  // opened even when nothing is written to it
  EXPECT_EQ(read("TITAB.LRO"), "");
}

using RunSetupFiles = InScratchDir;

TEST_F(RunSetupFiles, RefusedSetups) {
  fs::create_directory("sub");
  struct Case {
    const char* what;
    const char* deck;
    const char* listing;
    const char* table10;
    const char* message;  // part of the one error line
    int status = liro::job::kExitCannotCreate;
  };
  const Case cases[] = {
      {"missing deck", "none.deck", "a.lst", "a.t10", "deck file 'none.deck' does not exist", liro::job::kExitNoDeck},
      {"deck is a directory", "sub", "a.lst", "a.t10", "deck file 'sub' is a directory", liro::job::kExitNoDeck},
      {"listing is the deck", "job.deck", "./job.deck", "a.t10", "listing file './job.deck' is the deck file"},
      {"table-10 file is the deck", "job.deck", "a.lst", "sub/../job.deck", "table-10 file 'sub/../job.deck' is the deck"},
      {"both outputs one file", "job.deck", "same.out", "same.out", "the same file 'same.out'"},
      {"listing cannot be created", "job.deck", "nodir/a.lst", "a.t10",
       "cannot create listing file 'nodir/a.lst': No such file or directory"},
      {"table-10 file cannot be created", "job.deck", "a.lst", "sub", "cannot create table-10 file 'sub': Is a directory"},
  };
  for (const auto& c : cases) {
    RunSetup s;
    s.deckPath = c.deck;
    s.listingPath = c.listing;
    s.table10Path = c.table10;
    std::istringstream in;
    std::ostringstream out, err;
    Console console{in, out, err};
    EXPECT_EQ(liro::job::runSetup(s, console, ProgramTable{}), c.status) << c.what;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
    // The first line end is the last character, so there is exactly one line. Empty text would
    // pass too, as both sides would then be npos; the check above on the message rules that out.
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << c.what << ": one line";
    // Opening an output for writing empties it, so runSetup must compare the names before it opens
    // anything.
    EXPECT_EQ(read("job.deck"), "90 SLUT\n") << c.what << ": the deck is untouched";
  }
}

TEST_F(RunSetupFiles, WritesListingAndTable10File) {
  write("job.deck", "90 2101\n99\n");
  ProgramTable t;
  // Program 2101 on the 90 card is served by driver 0. This one writes a line to each output, then
  // hands the job over to skipJobDriver.
  t.drivers[0] = [](liro::job::Run& run) {
    run.listing.put(liro::listing::Line().x(1).t("BRØNN"));
    run.table10File << "10 CARD\n";
    liro::job::skipJobDriver(run);
  };
  // Both passes write the same two files, so the exact comparison also shows that an earlier run's
  // text is replaced and not added to. Ø is the single byte 9D in code page 865 and two bytes in
  // UTF-8.
  for (auto enc : {liro::listing::Encoding::Cp865, liro::listing::Encoding::Utf8}) {
    RunSetup s;
    s.deckPath = "job.deck";
    s.listingPath = "job.lst";
    s.table10Path = "job.t10";
    s.encoding = enc;
    std::istringstream in;
    std::ostringstream out, err;
    Console console{in, out, err};
    EXPECT_EQ(liro::job::runSetup(s, console, t), 0);
    EXPECT_EQ(read("job.lst"), enc == liro::listing::Encoding::Utf8 ? " BRØNN\n \f   \n" : " BR\x9dNN\n \f   \n");
    EXPECT_EQ(read("job.t10"), "10 CARD\n");
    EXPECT_EQ(out.str() + err.str(), "");
  }
}

// Not given, the encoding is UTF-8 for a listing on a terminal and code
// page 865 for a file or a pipe; given, it holds everywhere.
TEST_F(RunSetupFiles, DefaultEncodingFollowsWhereTheListingGoes) {
  write("job.deck", "90 2101\n99\n");
  ProgramTable t;
  t.drivers[0] = [](liro::job::Run& run) {
    run.listing.put(liro::listing::Line().x(1).t("BRØNN"));
    liro::job::skipJobDriver(run);
  };
  using liro::listing::Encoding;
  struct Case {
    const char* what;
    bool toFile;
    bool terminal;
    std::optional<Encoding> given;
    bool utf8;
  };
  const Case cases[] = {
      {"terminal", false, true, std::nullopt, true},
      {"pipe", false, false, std::nullopt, false},
      {"file, run from a terminal", true, true, std::nullopt, false},
      {"terminal, cp865 asked for", false, true, Encoding::Cp865, false},
      {"file, UTF-8 asked for", true, false, Encoding::Utf8, true},
  };
  for (const auto& c : cases) {
    RunSetup s;
    s.deckPath = "job.deck";
    // Without a path the listing goes to the console, and only then does the terminal flag matter.
    if (c.toFile) s.listingPath = "job.lst";
    s.table10Path = "job.t10";
    s.encoding = c.given;
    std::istringstream in;
    std::ostringstream out, err;
    Console console{in, out, err, c.terminal};
    EXPECT_EQ(liro::job::runSetup(s, console, t), 0) << c.what;
    const std::string listing = c.toFile ? read("job.lst") : out.str();
    EXPECT_EQ(listing, c.utf8 ? " BRØNN\n \f   \n" : " BR\x9dNN\n \f   \n") << c.what;
  }
}

TEST(SameFile, Names) {
  // Dot and dot-dot parts are resolved before comparing, which turns a/c/../b into a/b, and a
  // trailing slash makes no difference.
  EXPECT_TRUE(liro::job::sameFile("a/b", "a/./b"));
  EXPECT_TRUE(liro::job::sameFile("a/b", "a/c/../b"));
  EXPECT_FALSE(liro::job::sameFile("a/b", "a/c"));
  EXPECT_TRUE(liro::job::sameFile("/tmp", "/tmp/"));
}

// A stream that refuses every byte (a full disk, a closed pipe).
class FailingBuffer : public std::streambuf {
 protected:
  // No buffer is set up, so each character reaches overflow, and the end-of-file result makes the
  // stream go bad at the first one.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

// A stream that takes the bytes but fails when flushed (a disk that fills
// up behind a buffer).
class FailsOnFlush : public std::streambuf {
 protected:
  // not_eof gives back a value that counts as success, so each byte is accepted and dropped. The
  // stream looks good until sync returns -1, and a writer that does not flush and then check would
  // miss the failure.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  int sync() override { return -1; }
};

// How a run ends: status, console text and error line, and the listing kept.
TEST(RunJobs, EveryWayARunEnds) {
  struct Case {
    const char* what;
    std::function<void(liro::job::Run&)> driver;
    int listingFails;  // 0 good, 1 fails at once, 2 fails when flushed
    bool table10Fails;
    int status;
    const char* out;
    const char* err;  // part of the error line; "" for none
  };
  using liro::job::RunStop;
  // A RunStop with only a code prints that code on the console; one with a message writes an error
  // line instead. A failed write outranks a stop: the row that stops with 2 still prints Return
  // code 2 but ends with 74. A stop code in turn outranks job errors, whose line is written all
  // the same.
  const Case cases[] = {
      {"normal end", [](liro::job::Run&) {}, 0, false, 0, "", ""},
      {"stop code 1", [](liro::job::Run&) { throw RunStop(1); }, 0, false, 1, "Return code 1\n", ""},
      {"stop code 3", [](liro::job::Run&) { throw RunStop(3); }, 0, false, 3, "Return code 3\n", ""},
      {"deck ends inside a job",
       [](liro::job::Run&) { throw RunStop(liro::job::kExitEndOfDeck, "the deck ended inside a 2101 job"); }, 0,
       false, 4, "", "liro: the deck ended inside a 2101 job\n"},
      {"listing cannot be written", [](liro::job::Run& r) { r.listing.put(" X"); }, 1, false, 74, "",
       "liro: cannot write the listing\n"},
      {"table-10 file cannot be written", [](liro::job::Run& r) { r.table10File << "10\n"; }, 0, true, 74, "",
       "liro: cannot write the table-10 file\n"},
      {"stop, then the listing cannot be flushed",
       [](liro::job::Run& r) {
         r.listing.put(" X");
         throw RunStop(2);
       },
       2, false, 74,
       "Return code 2\n", "liro: cannot write the listing\n"},
      {"deck read error", [](liro::job::Run&) { throw liro::job::DeckReadError("Input/output error"); }, 0, false,
       liro::job::kExitReadError, "", "liro: cannot read the deck: Input/output error\n"},
      {"a job reported an error", [](liro::job::Run& r) { r.noteJobError("  BEREGNING AVBRUTT VED ELNR    3. "); },
       0, false, liro::job::kExitJobErrors, "", "liro: job 1 (2101 -): BEREGNING AVBRUTT VED ELNR    3.\n"},
      {"a stop code wins over job errors",
       [](liro::job::Run& r) {
         r.noteJobError(" UKJENT TABELL-NR. ELLER 93-KORT MANGLER");
         throw RunStop(1);
       },
       0, false, 1, "Return code 1\n", "liro: job 1 (2101 -): UKJENT TABELL-NR. ELLER 93-KORT MANGLER\n"},
      {"work budget", [](liro::job::Run& r) { for (;;) r.tick(); }, 0, false, liro::job::kExitWorkBudget, "",
       "work budget exceeded"},
      {"unexpected failure", [](liro::job::Run&) { throw std::out_of_range("row 101"); }, 0, false,
       liro::job::kExitInternalError, "", "liro: internal error: row 101\n"},
  };
  for (const auto& c : cases) {
    std::istringstream deck("90 2101 X PROSJ1\n");
    std::ostringstream goodListing, goodTable10, out, err;
    FailingBuffer fail;
    FailsOnFlush failLater;
    std::ostream badStream(&fail), lateStream(&failLater);
    std::ostream& lst = c.listingFails == 1 ? badStream : c.listingFails == 2 ? lateStream : goodListing;
    std::ostream& t10 = c.table10Fails ? badStream : goodTable10;
    liro::job::CardReader reader(deck);
    liro::listing::Listing listing(lst);
    liro::job::Run run(reader, listing, t10, out);
    // The driver that calls tick without end is stopped by this limit; a small number keeps the
    // test short.
    run.workBudget = 1000;
    ProgramTable t;
    // The wrapper writes a line before the row's driver can throw, so that the last check can tell
    // whether earlier output survives.
    t.drivers[0] = [&](liro::job::Run& r) {
      r.listing.put(" BEFORE THE END");
      c.driver(r);
    };
    if (c.listingFails) t.drivers[0] = c.driver;
    std::istringstream in;
    Console console{in, out, err};
    EXPECT_EQ(liro::job::runJobs(run, t, console), c.status) << c.what;
    EXPECT_EQ(out.str(), c.out) << c.what;
    // Searching for an empty text succeeds in every string, so a row that expects no error needs
    // its own comparison.
    if (*c.err == '\0') {
      EXPECT_EQ(err.str(), "") << c.what;
    } else {
      EXPECT_NE(err.str().find(c.err), std::string::npos) << c.what << ": " << err.str();
    }
    // What was written before the end is kept.
    if (c.listingFails == 0) {
      EXPECT_EQ(goodListing.str().rfind(" BEFORE THE END\n", 0), 0u) << c.what;
    }
  }
}

}  // namespace
