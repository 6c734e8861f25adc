// The command line:  liro [options] DECK [LISTING [TABLE10]], or the start-up
// dialogue when no deck is named.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "job/command_line.hpp"
#include "job/startup.hpp"
#include "programs.hpp"

int main(int argc, char** argv) {
  using namespace liro::job;
  // A closed pipe is a write error of the listing, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  CommandLine cl = parseCommandLine(args);
  Console console{std::cin, std::cout, std::cerr};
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
  liro::Programs programs;
  return runSetup(cl.setup, console, liro::programTable(programs));
}
