/*
 * Checks how the command line becomes a run setup, and then how the built program behaves when it
 * is started through the shell. The first two tests call parseCommandLine directly and compare the
 * action, the paths, the options or the error text. The fixture behind the others gives each test
 * its own scratch directory, runs the binary there with its standard input, output and error bound
 * to files, and reads those files back. Tests therefore write their decks first, call run, and
 * only then look at the exit status, the captured texts and the output files.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "job/command_line.hpp"
#include "support/result_reader.hpp"

namespace {

namespace fs = std::filesystem;
using liro::job::CommandLine;
using liro::job::parseCommandLine;
using Action = CommandLine::Action;

TEST(CommandLine, Arguments) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    const char* deck;
    const char* listing;
    const char* table10;
    // Expected table10FileNamed: 1 when a third file argument is given, 0 when the default name
    // TITAB.LRO stands.
    int named;
  };
  // A "-" for the listing gives the same empty path as leaving it out, and it still holds the
  // place so that a table-10 name can follow. After "--" a word with leading dashes is a file
  // name, so "--odd.deck" is the deck. Options may stand before, between or after the files.
  const Case cases[] = {
      {{}, Action::Dialogue, "", "", "TITAB.LRO", 0},
      {{"--date", "2026-12-22"}, Action::Dialogue, "", "", "TITAB.LRO", 0},
      {{"d.deck"}, Action::Run, "d.deck", "", "TITAB.LRO", 0},
      {{"d.deck", "-"}, Action::Run, "d.deck", "", "TITAB.LRO", 0},
      {{"d.deck", "d.lst"}, Action::Run, "d.deck", "d.lst", "TITAB.LRO", 0},
      {{"d.deck", "-", "d.t10"}, Action::Run, "d.deck", "", "d.t10", 1},
      {{"--encoding", "utf8", "d.deck", "d.lst", "d.t10"}, Action::Run, "d.deck", "d.lst", "d.t10", 1},
      {{"d.deck", "--date=2000-02-29", "d.lst"}, Action::Run, "d.deck", "d.lst", "TITAB.LRO", 0},
      {{"--", "--odd.deck"}, Action::Run, "--odd.deck", "", "TITAB.LRO", 0},
      {{"d.deck", "--help"}, Action::Help, "d.deck", "", "TITAB.LRO", 0},
      {{"--version"}, Action::Version, "", "", "TITAB.LRO", 0},
  };
  for (const auto& c : cases) {
    const CommandLine cl = parseCommandLine(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    ASSERT_EQ(cl.action, c.action) << what << " " << cl.error;
    // The setup is compared for Run rows only; for the dialogue, help and version rows the action
    // alone is checked.
    if (c.action != Action::Run) continue;
    EXPECT_EQ(cl.setup.deckPath, c.deck) << what;
    EXPECT_EQ(cl.setup.listingPath, c.listing) << what;
    EXPECT_EQ(cl.setup.table10Path, c.table10) << what;
    EXPECT_EQ(cl.setup.table10FileNamed, c.named) << what;
  }
  const CommandLine dated = parseCommandLine({"--date", "2026-12-22", "--encoding=utf8", "d"});
  ASSERT_TRUE(dated.setup.date.has_value());
  // Packs the date into one number so that a single comparison covers its three parts: 22 *
  // 1000000 + 12 * 10000 + 2026 = 22122026.
  EXPECT_EQ(dated.setup.date->day * 1000000 + dated.setup.date->month * 10000 + dated.setup.date->year, 22122026);
  EXPECT_EQ(dated.setup.encoding, liro::listing::Encoding::Utf8);
  // Not given: the run decides (UTF-8 on a terminal, else code page 865).
  EXPECT_FALSE(parseCommandLine({"d"}).setup.encoding.has_value());
  // Encoding names in any case.
  for (const char* name : {"UTF8", "utf-8", "UTF-8", "Utf8"}) {
    EXPECT_EQ(parseCommandLine({"--encoding", name, "d"}).setup.encoding, liro::listing::Encoding::Utf8) << name;
  }
  for (const char* name : {"CP865", "cp865", "Cp865"}) {
    EXPECT_EQ(parseCommandLine({"--encoding", name, "d"}).setup.encoding, liro::listing::Encoding::Cp865) << name;
  }
  EXPECT_FALSE(parseCommandLine({"d"}).setup.date.has_value());
}

TEST(CommandLine, Errors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each message is a fragment that must occur somewhere in the error text. 2026-02-29 is refused
  // because 2026 is no leap year, while 2000-02-29 is accepted in the test above; 2026-1-01 is
  // refused for its one-digit month.
  const Case cases[] = {
      {{"--bogus", "d"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"d", "--date"}, "option --date needs a value"},
      {{"--date", "22.12.2026", "d"}, "YYYY-MM-DD"},
      {{"--date", "2026-02-29", "d"}, "YYYY-MM-DD"},
      {{"--date", "2026-13-01", "d"}, "YYYY-MM-DD"},
      {{"--date=2026-1-01", "d"}, "YYYY-MM-DD"},
      {{"--encoding", "latin1", "d"}, "cp865 or utf8"},
      {{"a", "b", "c", "d"}, "too many files: 'd'"},
      {{"-", "b"}, "the deck must be a file"},
      {{"a", "b", "-"}, "only the listing"},
  };
  for (const auto& c : cases) {
    const CommandLine cl = parseCommandLine(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    ASSERT_EQ(cl.action, Action::Error) << what;
    EXPECT_NE(cl.error.find(c.message), std::string::npos) << what << ": " << cl.error;
    // The error text carries no line end of its own, so that a refusal stays one line on the
    // console.
    EXPECT_EQ(cl.error.find('\n'), std::string::npos) << what;
  }
}

// The built program, run in a scratch directory.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so the template has to be a writable string and not a
    // literal.
    std::string tmpl = (fs::temp_directory_path() / "liro-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Program number 2105 is refused by the job loop, so this deck gives a short, fully known
    // listing and one job error without any computation.
    write("job.deck", "90 2105\n90 SLUT\n");
  }
  void TearDown() override {
    // With an error code remove_all reports trouble by value instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write(const std::string& name, const std::string& text) const {
    // Binary mode keeps the line ends as given. The temporary stream is closed at the end of the
    // statement, so the file is complete before a program is started on it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const { return liro::testing::readFile((dir_ / name).string()); }
  // Runs `liro ARGS <stdin`; standard output and error kept apart.
  int run(const std::string& args, const std::string& stdinText = "") {
    // Standard input is a file in every run: a program that asks for more than stdinText meets the
    // end of the input instead of waiting at a terminal.
    write("stdin.txt", stdinText);
    // The arguments go in unquoted, so the shell splits them at blanks. The cd makes relative
    // names, the default table-10 file among them, land in the scratch directory, and timeout ends
    // a run that hangs.
    const std::string cmd = "cd '" + dir_.string() + "' && timeout 60 '" LIRO_BINARY "' " + args +
                            " <stdin.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    out = read("stdout.txt");
    err = read("stderr.txt");
    // The shell passes on the status of its last command, which is the program's own unless the
    // time limit struck. -1 equals no exit status, so a shell ended by a signal fails the
    // comparison.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  fs::path dir_;
  // Texts of the latest run; the next call of run replaces both.
  std::string out, err;
};

// The page eject and message of the refused job, followed by the eject that closes the run.
constexpr const char* kWrongProgramListing =
    " \f   \n\n\n\n FEIL PROGRAMNUMMER , BEREGNING FORTSETTER MED NESTE JOBB\n\n \f   \n";

// The "-" after 2105 stands for the computation number, which the card in job.deck does not give.
constexpr const char* kWrongProgramSummary =
    "liro: job 1 (2105 -): FEIL PROGRAMNUMMER , BEREGNING FORTSETTER MED NESTE JOBB\n";

// Every refusal: its own exit status, one line on standard error, no prompt.
TEST_F(Program, RefusalsEndWithTheirStatusAndOneLine) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  // The row with "./job.deck" spells the deck's name differently, so comparing the names as text
  // would not catch it. In the "same same" row neither output exists beforehand.
  const Case cases[] = {
      {"missing.deck", 66, "liro: deck file 'missing.deck' does not exist\n"},
      {"--frobnicate job.deck", 64, "liro: unknown option '--frobnicate' (see liro --help)\n"},
      {"job.deck nodir/x.lst", 73, "liro: cannot create listing file 'nodir/x.lst': No such file or directory\n"},
      {"job.deck x.lst nodir/x.t10", 73,
       "liro: cannot create table-10 file 'nodir/x.t10': No such file or directory\n"},
      {"job.deck job.deck", 73,
       "liro: listing file 'job.deck' is the deck file; the deck would be emptied before it is read\n"},
      {"job.deck - ./job.deck", 73,
       "liro: table-10 file './job.deck' is the deck file; the deck would be emptied before it is read\n"},
      {"job.deck same same", 73, "liro: listing file and table-10 file are the same file 'same'\n"},
  };
  for (const auto& c : cases) {
    // The standard input holds answers that the dialogue would take; the empty output below shows
    // that no question was put.
    EXPECT_EQ(run(c.args, "job.deck\n\n\n"), c.status) << c.args;
    EXPECT_EQ(err, c.message) << c.args;
    EXPECT_EQ(out, "") << c.args;
    // Several rows name the deck as an output, so its contents must be intact after the refusal.
    EXPECT_EQ(read("job.deck"), "90 2105\n90 SLUT\n") << c.args;
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.lst")) << "a listing created for a refused run is removed again";
}

// No output is touched before both can be opened: an existing listing keeps
// its contents when the table-10 file cannot be created, and the other way
// round.
TEST_F(Program, ARefusedRunLeavesTheOutputsAsTheyWere) {
  // A directory cannot be opened as an output file, which gives a second way to fail besides a
  // missing parent directory.
  fs::create_directory(dir_ / "sub");
  struct Case {
    const char* args;
    const char* kept;  // the existing output that must keep its contents
  };
  const Case cases[] = {
      {"job.deck old.lst nodir/x.t10", "old.lst"},
      {"job.deck old.lst sub", "old.lst"},
      {"job.deck sub old.t10", "old.t10"},
  };
  for (const auto& c : cases) {
    write(c.kept, "EARLIER RESULTS\n");
    EXPECT_EQ(run(c.args), liro::job::kExitCannotCreate) << c.args;
    EXPECT_EQ(read(c.kept), "EARLIER RESULTS\n") << c.args;
    // Only the start of the message is compared, because the system's reason differs between the
    // rows.
    EXPECT_NE(err.find("liro: cannot create "), std::string::npos) << c.args << ": " << err;
  }
  // Once both can be opened, both are emptied and written from the start.
  write("old.lst", std::string(5000, 'X'));
  // The old contents are longer than the new ones, so any bytes left over from them would show in
  // the comparisons below. The refused job writes no table, hence the empty table-10 file.
  write("old.t10", std::string(5000, 'Y'));
  EXPECT_EQ(run("--date 2026-12-22 job.deck old.lst old.t10"), liro::job::kExitJobErrors);
  EXPECT_EQ(read("old.lst"), kWrongProgramListing);
  EXPECT_EQ(read("old.t10"), "");
}

TEST_F(Program, ListingToStandardOutputOrAFile) {
  EXPECT_EQ(run("--date 2026-12-22 job.deck"), liro::job::kExitJobErrors);
  EXPECT_EQ(out, kWrongProgramListing);
  EXPECT_EQ(err, kWrongProgramSummary);
  // No table-10 name was given, so the file is created under its default name in the working
  // directory.
  EXPECT_TRUE(fs::exists(dir_ / "TITAB.LRO"));
  EXPECT_EQ(run("job.deck - t.t10"), liro::job::kExitJobErrors);
  EXPECT_EQ(out, kWrongProgramListing);
  EXPECT_EQ(run("job.deck j.lst t.t10"), liro::job::kExitJobErrors);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, kWrongProgramSummary);
  EXPECT_EQ(read("j.lst"), kWrongProgramListing);
  write("slut.deck", "90 SLUT\n");
  EXPECT_EQ(run("slut.deck j.lst t.t10"), liro::job::kExitOk);
  // A deck that starts with SLUT holds no job, so neither a summary line nor anything else reaches
  // the console.
  EXPECT_EQ(out + err, "");
}

// With the listing on the standard output, "Return code" goes to the
// standard error; with the listing in a file, to the standard output.
TEST_F(Program, ConsoleLinesStayOutOfAListingOnTheStandardOutput) {
  // The fifth line is empty and makes a blank card, which is read as card type 0; that is the line
  // the warning names.
  write("stop.deck", "90 2101 A B 7\n91\n92\n93\n\n");
  const std::string warning = "liro: deck line 5: card type 0 is not a card of program 2101, the run stops: a blank card\n";
  const std::string summary = "liro: job 1 (2101 7): UKJENT TABELL-NR. ELLER 93-KORT MANGLER\n";
  EXPECT_EQ(run("--date 2026-12-22 stop.deck - t.t10"), 1);
  EXPECT_EQ(out.find("Return code"), std::string::npos);
  EXPECT_NE(out.find(" UKJENT TABELL-NR. ELLER 93-KORT MANGLER\n"), std::string::npos);
  // The order matters here: the warning comes while the cards are read, the return code when the
  // program stops, the summary after that.
  EXPECT_EQ(err, warning + "Return code 1\n" + summary);
  EXPECT_EQ(run("--date 2026-12-22 stop.deck s.lst t.t10"), 1);
  EXPECT_EQ(out, "Return code 1\n");
  EXPECT_EQ(err, warning + summary);
}

// The deck's read error is reported with the deck's name and the system's
// reason, and what was written before it is kept.
TEST_F(Program, AReadErrorOfTheDeck) {
  // On Linux this file can be opened, but reading at its start fails because nothing is mapped at
  // address 0. That gives a real read error after a successful open.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
  EXPECT_EQ(run("/proc/self/mem x.lst x.t10"), liro::job::kExitReadError);
  EXPECT_EQ(err, "liro: cannot read deck file '/proc/self/mem': Input/output error\n");
  EXPECT_EQ(out, "");
}

// A line of 100 MB (piped, so no file holds it) is read in the memory of a
// short one: its first 80 columns are the card, the rest is skipped.  The
// peak memory is the program's own, measured by /usr/bin/time.
TEST_F(Program, AnOverLongLineTakesNoMemory) {
  if (!fs::exists("/usr/bin/time")) GTEST_SKIP() << "no /usr/bin/time";
  // The sixth card starts here as "94 " and gets no line end; the x characters continue it, and
  // the first character of tail.txt ends it. The cards after it must still be read for the job to
  // be computed.
  write("head.txt", "90 2101 A B 1\n91 T\n92\n93\n1 0 1 0\n94 ");
  write("tail.txt", "\n2 1 0 0 0 0\n2 1000 1060 2000 2080 0 0 0 0 3 3\n99\n");
  // The -o option keeps the measured value out of stderr.txt, which is compared as a whole. The
  // status of the pipeline is that of its last command, and time passes on the program's status.
  const std::string cmd = "cd '" + dir_.string() + "' && { cat head.txt; head -c 100000000 /dev/zero | tr '\\0' x; "
                          "cat tail.txt; } | timeout 120 /usr/bin/time -f %M -o peak.txt '" LIRO_BINARY
                          "' /dev/stdin x.lst x.t10 2>stderr.txt";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << read("stderr.txt");
  EXPECT_EQ(read("stderr.txt"), "liro: deck line 6: text beyond column 80 is ignored: '" + std::string(40, 'x') + "...'\n");
  EXPECT_NE(read("x.lst").find(" H O V E D P U N K T E R"), std::string::npos) << "the job after the line is computed";
  // atol gives 0 for an empty text, so the check for more than 0 keeps a failed measurement from
  // passing the upper limit.
  const long peakKb = std::atol(read("peak.txt").c_str());
  EXPECT_GT(peakKb, 0);
  // The limit is 61440 KB, below the roughly 97656 KB of the long line, so a program that held the
  // whole line would exceed it.
  EXPECT_LT(peakKb, 60 * 1024) << "peak memory, KB";
}

TEST_F(Program, HelpAndVersion) {
  EXPECT_EQ(run("--help"), 0);
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // usage line comes first.
  EXPECT_EQ(out.rfind("usage: liro [options] DECK [LISTING [TABLE10]]\n", 0), 0u);
  // The exit statuses, one meaning each.
  for (const char* row : {"   0  a clean run", " 1-3  a program stopped", "   9  the run ended, but at least one job",
                          "  64  a bad command line", "  66  the deck is missing", "  70  an internal error",
                          "  73  an output cannot be created", "  74  a read error"}) {
    EXPECT_NE(out.find(row), std::string::npos) << row;
  }
  EXPECT_EQ(run("--version"), 0);
  EXPECT_EQ(out, std::string("liro ") + liro::job::kVersion + "\n");
}

// Without a deck on the command line the dialogue asks for the files.
TEST_F(Program, DialogueWithoutArguments) {
  const std::string start =
      "\n L I N J E B E R E G N I N G     LIRO\n\n VERSJON   : 3/12-1984\n Levert av : Morvena A.S.   \n\n"
      "\n INNFIL (INNGANGSDATA)               : ";
  // The answers in order: a missing file, after which the deck is asked for again; the deck; an
  // empty line that takes the default CON, the standard output; and the table-10 name. Input from
  // a file is not echoed, so each prompt is followed directly by the next text.
  EXPECT_EQ(run("", "nope\njob.deck\n\nt.t10\n"), liro::job::kExitJobErrors);
  EXPECT_EQ(out, start + " *** Fil finnes ikke ***\n" + "\n INNFIL (INNGANGSDATA)               : " +
                     "\n UTFIL (UTSKRIFT)      / CON /       : " + "\n UTFIL (EVT. 10-TAB.)  / TITAB.LRO / : " +
                     kWrongProgramListing);
  EXPECT_EQ(err, kWrongProgramSummary);
  // The console may also end after a rejected name; the repeated question then finds no answer.
  EXPECT_EQ(run("", "nope\n"), liro::job::kExitConsoleClosed);
  EXPECT_EQ(run("", ""), liro::job::kExitConsoleClosed);
  // The line end completes the line on which the unanswered prompt stands.
  EXPECT_EQ(out, start + "\n");
  EXPECT_EQ(err, "liro: the console input ended before the file names were given\n");
}

// A listing sent into a closed pipe is a write error, not a silent end.
TEST_F(Program, ClosedPipeIsAWriteError) {
  std::string deck;
  // Each refused card adds more than 60 bytes to the listing, over 1.2 million in all. That is far
  // more than a pipe buffers by default, so the program is still writing when head has gone.
  for (int i = 0; i < 20000; ++i) deck += "90 2105\n";
  write("big.deck", deck);
  // The pipeline itself returns the status of head, so the program's status is saved to a file
  // inside the braces.
  const std::string cmd = "cd '" + dir_.string() + "' && { timeout 60 '" LIRO_BINARY
                          "' big.deck - t.t10 2>stderr.txt; echo $? >status.txt; } | head -c 10 >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(std::atoi(read("status.txt").c_str()), liro::job::kExitWriteError);
  // The jobs' summary lines come first; the last line says why the run ended.
  const std::string e = read("stderr.txt");
  const std::string last = "liro: cannot write the listing (standard output)\n";
  // Without this check a shorter text would make the unsigned subtraction below wrap round and
  // substr throw.
  ASSERT_GE(e.size(), last.size());
  EXPECT_EQ(e.substr(e.size() - last.size()), last);
}

TEST_F(Program, FullDiskIsAWriteError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // /dev/full can be opened, but a write to it fails as on a full disk, so the error comes only
  // after the run has begun.
  EXPECT_EQ(run("job.deck /dev/full t.t10"), liro::job::kExitWriteError);
  EXPECT_EQ(err, std::string(kWrongProgramSummary) + "liro: cannot write listing file '/dev/full'\n");
  write("slut.deck", "90 SLUT\n");
  EXPECT_EQ(run("slut.deck x.lst /dev/full"), 0) << "nothing written to the table-10 file";
}

}  // namespace
