// The command line:  liro [options] DECK [LISTING [TABLE10]], or the start-up
// dialogue when no deck is named.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "job/command_line.hpp"
#include "job/startup.hpp"
#include "programs.hpp"

namespace {

// A value written outside a table aborts a sanitizer build and ends the run
// of a release build as an internal error.
#if defined(LIRO_CHECKED_TABLES)
constexpr liro::common::TableFaults kTableFaults = liro::common::TableFaults::Abort;
#else
constexpr liro::common::TableFaults kTableFaults = liro::common::TableFaults::EndRun;
#endif

}  // namespace

int main(int argc, char** argv) {
  using namespace liro::job;
  // A closed pipe is a write error of the listing, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  CommandLine cl = parseCommandLine(args);
  Console console{std::cin, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1};
  switch (cl.action) {
    case CommandLine::Action::Help:
      std::cout << helpText();
      return kExitOk;
    case CommandLine::Action::Version:
      std::cout << "liro " << kVersion << "\n";
      return kExitOk;
    case CommandLine::Action::Error:
      std::cerr << "liro: " << cl.error << "\n";
      return kExitUsage;
    case CommandLine::Action::Dialogue:
      if (const int status = startupDialogue(console, cl.setup); status != kExitOk) return status;
      break;
    case CommandLine::Action::Run:
      break;
  }
  liro::Programs programs(kTableFaults);
  return runSetup(cl.setup, console, liro::programTable(programs));
}
