/*
 * Turns the program's arguments into one CommandLine value that tells the caller what to do next.
 * Options are handled as they are met and stored in the setup, while other arguments are gathered
 * in order and given their roles as deck, listing and table-10 file only after the loop. The first
 * problem ends the parse with an error value, so nothing here prints or opens a file.
 */
#include "job/command_line.hpp"

#include <cctype>

namespace liro::job {

namespace {

// An empty string is refused too, so text that passes has at least one digit for std::stoi. The
// cast matters because std::isdigit is undefined for negative char values.
bool allDigits(const std::string& s) {
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return !s.empty();
}

std::string lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Starts from a fresh CommandLine, so options accepted before the error are not carried along.
CommandLine error(std::string text) {
  CommandLine c;
  c.action = CommandLine::Action::Error;
  c.error = std::move(text) + " (see liro --help)";
  return c;
}

}  // namespace

bool parseDate(const std::string& text, common::Date& date) {
  // The fixed length and dash positions leave parts of 4, 2 and 2 characters, so the numbers below
  // cannot overflow an int.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const std::string y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
  if (!allDigits(y) || !allDigits(m) || !allDigits(d)) return false;
  const int year = std::stoi(y), month = std::stoi(m), day = std::stoi(d);
  if (year < 1000 || month < 1 || month > 12 || day < 1) return false;
  // February is listed with 29 days and the leap test refuses the 29th in other years. 2023-02-29
  // passes the table but fails that test; 1900 is not a leap year, 2000 is.
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return false;
  // The caller's date is written only after every check has passed.
  date = common::Date{day, month, year};
  return true;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  std::vector<std::string> files;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone dash counts as a file name, as does everything after "--", even when it begins with a
    // dash.
    if (!options || a == "-" || a.rfind("-", 0) != 0) {
      files.push_back(a);
      continue;
    }
    if (a == "--") {
      options = false;
      continue;
    }
    if (a == "--help" || a == "-h") {
      // Help and version return at once: later arguments are not looked at, but an error in an
      // earlier one has already won.
      c.action = CommandLine::Action::Help;
      return c;
    }
    if (a == "--version") {
      c.action = CommandLine::Action::Version;
      return c;
    }
    std::string name = a, value;
    bool hasValue = false;
    // Only the first equals sign splits the argument, so a value may contain more of them:
    // --export=a=b gives the folder a=b.
    if (const auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    }
    // The name is checked before a value is fetched, so an unknown option never consumes the
    // argument after it.
    if (name != "--date" && name != "--encoding" && name != "--export") return error("unknown option '" + a + "'");
    if (!hasValue) {
      if (i + 1 >= args.size()) return error("option " + name + " needs a value");
      // Moving the index on keeps the value from being read again as a file or option. The next
      // argument is taken whatever it looks like, even with a leading dash.
      value = args[++i];
    }
    if (name == "--export") {
      if (value.empty()) return error("--export takes a folder");
      c.setup.exportFolder = value;
    } else if (name == "--date") {
      common::Date d;
      if (!parseDate(value, d)) return error("--date takes a date as YYYY-MM-DD, not '" + value + "'");
      c.setup.date = d;
    } else if (lower(value) == "cp865") {
      c.setup.encoding = listing::Encoding::Cp865;
    } else if (lower(value) == "utf8" || lower(value) == "utf-8") {
      c.setup.encoding = listing::Encoding::Utf8;
    } else {
      return error("--encoding takes cp865 or utf8, not '" + value + "'");
    }
  }
  // The action is still Dialogue here, and the options already read go back with it.
  if (files.empty()) return c;  // the dialogue asks
  if (files.size() > 3) return error("too many files: '" + files[3] + "'");
  if (files[0] == "-") return error("the deck must be a file, not '-'");
  c.action = CommandLine::Action::Run;
  c.setup.deckPath = files[0];
  // A dash leaves the listing path at its default, just as an absent argument does, which also
  // lets a third file be named without a listing file.
  if (files.size() >= 2 && files[1] != "-") c.setup.listingPath = files[1];
  if (files.size() >= 3) {
    if (files[2] == "-") return error("only the listing can go to the standard output ('-')");
    c.setup.table10Path = files[2];
    // Records that the name came from the command line, which the path alone would not show if the
    // default name was typed.
    c.setup.table10FileNamed = 1;
  }
  return c;
}

// The text is fixed and not derived from the parser, so a change to an option, a default or an
// exit status has to be repeated here by hand.
std::string helpText() {
  return "usage: liro [options] DECK [LISTING [TABLE10]]\n"
         "       liro [options]          (asks for the three files on the console)\n"
         "\n"
         "Runs the jobs of a card deck and writes their listing and table-10 cards.\n"
         "  DECK      the input deck (card images, one a line)\n"
         "  LISTING   the listing; '-' or absent: the standard output\n"
         "  TABLE10   the table-10 card file; absent: TITAB.LRO\n"
         "\n"
         "options:\n"
         "  --date YYYY-MM-DD      the computation date printed in the headings (default: today)\n"
         "  --encoding cp865|utf8  the listing's encoding, in any case (default: UTF-8 for a\n"
         "                         listing on a terminal, else cp865)\n"
         "  --export DIR           also write every computed alignment into the folder DIR\n"
         "                         (created when missing) as LandXML 1.2, CSV and an SVG plan:\n"
         "                         DIR/NN-2101-COMPUTATION.xml, .csv, .svg (NN: the job in the run)\n"
         "  --help                 this text\n"
         "  --version              the program's version\n"
         "\n"
         "Console lines (liro: ...) go to the standard error; \"Return code N\" to the\n"
         "standard output, or to the standard error when the listing is there.\n"
         "\n"
         "exit status:\n"
         "   0  a clean run\n"
         " 1-3  a program stopped the run with that stop code (\"Return code N\")\n"
         "   4  the deck ended inside a job\n"
         "   5  the console input ended during the dialogue\n"
         "   8  the work budget was exceeded (fuzzing only)\n"
         "   9  the run ended, but at least one job reported errors (one line each:\n"
         "      liro: job N (PROGRAM COMPUTATION-NUMBER): FIRST MESSAGE)\n"
         "  64  a bad command line\n"
         "  66  the deck is missing or cannot be read\n"
         "  70  an internal error\n"
         "  73  an output cannot be created, or names the deck or the other output\n"
         "  74  a read error of the deck or a write error of an output\n";
}

}  // namespace liro::job
