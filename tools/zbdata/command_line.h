#pragma once
// zbdata's options, read with getopt_long as zubbatik reads its own.
#include <string>

namespace zbdata {

struct CommandLine {
  enum class Action { Run, Help, Error };
  Action action = Action::Run;
  std::string sources;
  std::string out;
  std::string contactSheet;  // empty: none
  std::string error;         // with Action::Error, what to say after "zbdata: "
};

// "--opt value" and "--opt=value" alike; -h is --help. May reorder argv.
CommandLine parseCommandLine(int argc, char** argv);

extern const char* const kUsage;

}  // namespace zbdata
