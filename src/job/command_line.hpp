// The command line:  liro [options] DECK [LISTING [TABLE10]]
// Without DECK the start-up dialogue asks for the files.
#pragma once

#include <string>
#include <vector>

#include "job/startup.hpp"

namespace liro::job {

inline constexpr const char* kVersion = "1.0.0";

struct CommandLine {
  enum class Action { Dialogue, Run, Help, Version, Error };
  Action action = Action::Dialogue;
  RunSetup setup;
  std::string error;  // for Action::Error: one line, without the program name
};

// The arguments after the program name.  LISTING "-" is the standard output;
// TABLE10 defaults to "TITAB.LRO" (table10FileNamed 0).  Options:
// --date YYYY-MM-DD (also --date=...), --encoding cp865|utf8 (also =...),
// --export DIR (also =...),
// --help, --version; "--" ends the options.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string helpText();

// "YYYY-MM-DD" with a real calendar date (years 1000 to 9999); false otherwise.
bool parseDate(const std::string& text, common::Date& date);

}  // namespace liro::job
