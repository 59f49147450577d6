#pragma once
// pirvo3's options, read with QCommandLineParser before any window exists.
#include <string>
#include <vector>

namespace pirvo3 {

struct CommandLine {
  bool help = false;
  bool version = false;
  std::string dataDir;  // empty: the default folder
  std::string script;   // "-" for standard input
  bool scripted = false;
  std::string error;    // non-empty: say it, point at --help, exit with status 2
};

// args excludes the program name. Every option takes its value as
// "--data-dir DIR" or "--data-dir=DIR"; -h is --help. --help and --version
// win over any mistake beside them.
CommandLine parseCommandLine(const std::vector<std::string>& args);

std::string usageText();

}  // namespace pirvo3
