#include "job/startup.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "export/job_files.hpp"

namespace liro::job {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBanner =
    "\n"
    " L I N J E B E R E G N I N G     LIRO\n"
    "\n"
    " VERSJON   : 3/12-1984\n"
    " Levert av : Morvena A.S.   \n"
    "\n";
constexpr const char* kPromptDeck = "\n INNFIL (INNGANGSDATA)               : ";
constexpr const char* kPromptListing = "\n UTFIL (UTSKRIFT)      / CON /       : ";
constexpr const char* kPromptTable10 = "\n UTFIL (EVT. 10-TAB.)  / TITAB.LRO / : ";
constexpr const char* kNoSuchFile = " *** Fil finnes ikke ***\n";
constexpr const char* kTooLong = " *** Navnet er lengre enn 30 tegn ***\n";
constexpr const char* kSameAsDeck = " *** Samme fil som innfilen ***\n";
constexpr const char* kSameAsListing = " *** Samme fil som utskriften ***\n";

// One answer: a line of console.in without its line end and surrounding
// blanks.  False when the console input has ended.
bool readAnswer(Console& console, std::string& answer) {
  std::string line;
  if (!std::getline(console.in, line)) return false;
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) {
    answer.clear();
  } else {
    const auto last = line.find_last_not_of(" \t\r");
    answer = line.substr(first, last - first + 1);
  }
  return true;
}

// Characters of a UTF-8 answer (continuation bytes not counted).
std::size_t characters(const std::string& s) {
  // The limit is meant in characters, not bytes: blåbær.dat is 12 bytes in UTF-8 but counts as 10,
  // because the second byte of å and of æ has the form 10xxxxxx and is left out.
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool isConsoleName(const std::string& s) {
  return s.size() == 3 && (s[0] == 'C' || s[0] == 'c') && (s[1] == 'O' || s[1] == 'o') &&
         (s[2] == 'N' || s[2] == 'n');
}

// Why the deck cannot be read, or nothing.
std::optional<std::string> deckProblem(const std::string& path) {
  // The error_code form keeps a failed lookup from throwing; a status that cannot be determined is
  // reported as a file that does not exist.
  std::error_code ec;
  const auto st = fs::status(path, ec);
  if (path.empty() || !fs::exists(st)) return "deck file '" + path + "' does not exist";
  // Directories are refused before the probe, because on some systems opening one for reading
  // succeeds.
  if (fs::is_directory(st)) return "deck file '" + path + "' is a directory";
  std::ifstream probe(path, std::ios::binary);
  if (!probe) return "cannot read deck file '" + path + "': " + std::strerror(errno);
  return std::nullopt;
}

int consoleClosed(Console& console) {
  // The cursor still stands after a prompt, so the line is ended and flushed before the error text
  // goes to the other stream.
  console.out << "\n";
  console.out.flush();
  console.err << "liro: the console input ended before the file names were given\n";
  return kExitConsoleClosed;
}

}  // namespace

// When both files exist the file system decides, so links and different spellings of one file are
// recognised. Otherwise, or when that comparison fails, the absolute paths are compared after
// normalising: out/../a.lst and a.lst match even before either is created.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) {
    const bool eq = fs::equivalent(a, b, ec);
    if (!ec) return eq;
  }
  const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return pa == pb;
}

// Each loop repeats its prompt until an answer is accepted. The order matters: the listing is
// compared with the deck, and the table-10 file with both, so those names must be stored already.
// When the input ends early, the answers accepted so far remain in setup, so the status has to be
// checked before it is used.
int startupDialogue(Console& console, RunSetup& setup) {
  console.out << kBanner;
  std::string answer;

  for (;;) {
    console.out << kPromptDeck << std::flush;
    if (!readAnswer(console, answer)) return consoleClosed(console);
    if (characters(answer) > kMaxAnswer) {
      console.out << kTooLong;
      continue;
    }
    // Each deck problem, a directory or an unreadable file included, gets the same refusal here;
    // the detailed reason is used by checkSetup.
    if (deckProblem(answer)) {
      console.out << kNoSuchFile;
      continue;
    }
    setup.deckPath = answer;
    break;
  }

  for (;;) {
    console.out << kPromptListing << std::flush;
    if (!readAnswer(console, answer)) return consoleClosed(console);
    if (characters(answer) > kMaxAnswer) {
      console.out << kTooLong;
      continue;
    }
    if (answer.empty() || isConsoleName(answer)) {
      // Clearing also removes a name that setup may have held before the dialogue.
      setup.listingPath.clear();
      break;
    }
    if (sameFile(answer, setup.deckPath)) {
      console.out << kSameAsDeck;
      continue;
    }
    setup.listingPath = answer;
    break;
  }

  for (;;) {
    console.out << kPromptTable10 << std::flush;
    if (!readAnswer(console, answer)) return consoleClosed(console);
    if (characters(answer) > kMaxAnswer) {
      console.out << kTooLong;
      continue;
    }
    const bool named = !answer.empty();
    // The default name goes through the same checks as a typed one: if the deck is TITAB.LRO, a
    // blank answer is refused and the prompt returns.
    const std::string path = named ? answer : std::string(kDefaultTable10);
    if (sameFile(path, setup.deckPath)) {
      console.out << kSameAsDeck;
      continue;
    }
    // An empty listing path stands for the console, which has no file to compare with.
    if (!setup.listingPath.empty() && sameFile(path, setup.listingPath)) {
      console.out << kSameAsListing;
      continue;
    }
    setup.table10Path = path;
    setup.table10FileNamed = named ? 1 : 0;
    break;
  }
  console.out.flush();
  return kExitOk;
}

std::optional<SetupProblem> checkSetup(const RunSetup& setup) {
  if (auto problem = deckProblem(setup.deckPath)) return SetupProblem{kExitNoDeck, *problem};
  if (!setup.listingPath.empty() && sameFile(setup.listingPath, setup.deckPath)) {
    return SetupProblem{kExitCannotCreate, "listing file '" + setup.listingPath +
                                               "' is the deck file; the deck would be emptied before it is read"};
  }
  if (sameFile(setup.table10Path, setup.deckPath)) {
    return SetupProblem{kExitCannotCreate, "table-10 file '" + setup.table10Path +
                                               "' is the deck file; the deck would be emptied before it is read"};
  }
  if (!setup.listingPath.empty() && sameFile(setup.listingPath, setup.table10Path)) {
    return SetupProblem{kExitCannotCreate,
                        "listing file and table-10 file are the same file '" + setup.listingPath + "'"};
  }
  return std::nullopt;
}

namespace {

// The deck is read, and the outputs are written, in blocks of this size.
constexpr std::size_t kFileBlock = std::size_t{1} << 18;

// An output opened for writing without emptying it (writes go to its end,
// which is its beginning once it has been emptied).
struct Output {
  explicit Output(std::string p) : path(std::move(p)) {}
  std::string path;
  std::vector<char> block = std::vector<char>(kFileBlock);
  std::ofstream file;
  bool created = false;  // it did not exist before

  bool open() {
    std::error_code ec;
    created = !fs::exists(path, ec) && !ec;
    file.rdbuf()->pubsetbuf(block.data(), static_cast<std::streamsize>(block.size()));
    file.open(path, std::ios::binary | std::ios::app);
    return static_cast<bool>(file);
  }
  // Gives the output up: closed, and removed when this run created it.
  void abandon() {
    file.close();
    std::error_code ec;
    if (created) fs::remove(path, ec);
  }
  // Empties a regular file; a device or a pipe is left as it is.  The
  // system's reason when that fails.
  std::optional<std::string> empty() {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    fs::resize_file(path, 0, ec);
    if (ec) return ec.message();
    return std::nullopt;
  }
  // Closes; true when everything written has reached the file.
  bool close() {
    const bool good = static_cast<bool>(file);
    file.close();
    return !good || static_cast<bool>(file);
  }
};

}  // namespace

int runSetup(const RunSetup& setup, Console& console, const ProgramTable& programs) {
  if (auto problem = checkSetup(setup)) {
    console.err << "liro: " << problem->message << "\n";
    return problem->status;
  }
  std::vector<char> deckBlock(kFileBlock);
  std::ifstream deckFile;
  deckFile.rdbuf()->pubsetbuf(deckBlock.data(), static_cast<std::streamsize>(deckBlock.size()));
  deckFile.open(setup.deckPath, std::ios::binary);
  if (!deckFile) {
    console.err << "liro: cannot open deck file '" << setup.deckPath << "': " << std::strerror(errno) << "\n";
    return kExitNoDeck;
  }
  // The export folder first: a run refused for it leaves the listing and
  // the table-10 file as they were.
  if (!setup.exportFolder.empty()) {
    if (auto problem = exports::prepareExportFolder(setup.exportFolder)) {
      console.err << "liro: cannot create export folder " << *problem << "\n";
      return kExitCannotCreate;
    }
  }
  // No output is touched before both can be opened: both are opened as they
  // stand, then both are emptied.
  const bool listingOnConsole = setup.listingPath.empty();
  Output listingFile{setup.listingPath};
  Output table10File{setup.table10Path};
  const auto cannotCreate = [&](const char* what, const std::string& path, const std::string& reason) {
    console.err << "liro: cannot create " << what << " '" << path << "': " << reason << "\n";
    return kExitCannotCreate;
  };
  if (!listingOnConsole && !listingFile.open()) {
    return cannotCreate("listing file", setup.listingPath, std::strerror(errno));
  }
  if (!table10File.open()) {
    const std::string reason = std::strerror(errno);
    if (!listingOnConsole) listingFile.abandon();
    return cannotCreate("table-10 file", setup.table10Path, reason);
  }
  if (!listingOnConsole) {
    if (auto reason = listingFile.empty()) return cannotCreate("listing file", setup.listingPath, *reason);
  }
  if (auto reason = table10File.empty()) return cannotCreate("table-10 file", setup.table10Path, *reason);

  // With the listing on the standard output, the console's own lines go to
  // the standard error, so that the listing stays clean.
  Console messages{console.in, listingOnConsole ? console.err : console.out, console.err, console.outIsTerminal};
  const listing::Encoding encoding =
      setup.encoding ? *setup.encoding
                     : (listingOnConsole && console.outIsTerminal ? listing::Encoding::Utf8 : listing::Encoding::Cp865);
  CardReader reader(deckFile, &console.err);
  listing::Listing out(listingOnConsole ? console.out : listingFile.file, encoding);
  Run run(reader, out, table10File.file, messages.out);
  run.fixedDate = setup.date;
  run.table10FileNamed = setup.table10FileNamed;
  run.exportFolder = setup.exportFolder;
  OutputNames names;
  names.deck = "deck file '" + setup.deckPath + "'";
  names.listing = listingOnConsole ? std::string("the listing (standard output)")
                                   : "listing file '" + setup.listingPath + "'";
  names.table10 = "table-10 file '" + setup.table10Path + "'";
  int status = runJobs(run, programs, messages, names);
  // A full disk may only show when the files are closed.
  if (!listingOnConsole && !listingFile.close()) {
    console.err << "liro: cannot write " << names.listing << "\n";
    status = kExitWriteError;
  }
  if (!table10File.close()) {
    console.err << "liro: cannot write " << names.table10 << "\n";
    status = kExitWriteError;
  }
  if (!run.exportFailure.empty()) {
    console.err << "liro: " << run.exportFailure << "\n";
    if (status == kExitOk || status == kExitJobErrors) status = kExitWriteError;
  }
  return status;
}

namespace {

std::string orDash(const std::string& word) { return word.empty() ? std::string("-") : word; }

}  // namespace

int runJobs(Run& run, const ProgramTable& programs, Console& console, const OutputNames& names) {
  int status = kExitOk;
  int stopCode = 0;
  bool returnCode = false;
  bool writeFailed = false;
  std::string message;
  try {
    jobLoop(run, programs);
  } catch (const RunStop& stop) {
    status = stopCode = stop.code();
    returnCode = stopCode >= 1 && stopCode <= 3;
    if (!returnCode) message = stop.what();
  } catch (const DeckReadError& e) {
    status = kExitReadError;
    message = "cannot read " + names.deck + ": " + e.what();
  } catch (const listing::WriteError&) {
    writeFailed = true;
    message = "cannot write " + (run.table10File ? names.listing : names.table10);
  } catch (const WorkBudgetExceeded& e) {
    status = kExitWorkBudget;
    message = e.what();
  } catch (const std::exception& e) {
    status = kExitInternalError;
    message = std::string("internal error: ") + e.what();
  }

  // Keep everything written so far, whatever ended the run.
  if (!writeFailed) {
    try {
      run.listing.flush();
    } catch (const listing::WriteError&) {
      writeFailed = true;
      if (!message.empty()) console.err << "liro: " << message << "\n";
      message = "cannot write " + names.listing;
    }
  }
  run.table10File.flush();
  if (!run.table10File && !writeFailed) {
    writeFailed = true;
    if (!message.empty()) console.err << "liro: " << message << "\n";
    message = "cannot write " + names.table10;
  }
  if (writeFailed) status = kExitWriteError;

  if (returnCode) console.out << "Return code " << stopCode << "\n";
  console.out.flush();
  // One line for each job whose listing holds an error message.
  for (const auto& e : run.jobErrors) {
    console.err << "liro: job " << e.job << " (" << orDash(e.program) << " " << orDash(e.computation)
                << "): " << e.message << "\n";
  }
  // A job cut short by the end of the deck ends the run with its own status,
  // whichever program read it (program 2101 stops the run itself).
  if (status == kExitOk && run.deckEndedInJob >= 1 && run.deckEndedInJob <= 4) {
    status = kExitEndOfDeck;
    message = "the deck ends inside a " + std::to_string(2100 + run.deckEndedInJob) +
              " job, before its end card (type 99)";
  }
  if (!message.empty()) console.err << "liro: " << message << "\n";
  if (status == kExitOk && !run.jobErrors.empty()) status = kExitJobErrors;
  return status;
}

}  // namespace liro::job
