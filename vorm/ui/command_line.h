#pragma once
// The program's options, read with QCommandLineParser before any window
// exists.
#include <optional>
#include <string>
#include <vector>

namespace vorm {

struct Options {
  bool help = false;
  bool version = false;
  std::optional<std::string> script;   // "-" for standard input
  std::optional<std::string> dataDir;
};

struct ParsedCommandLine {
  Options options;
  std::string error;  // non-empty: say it, point at --help, exit with status 2
};

// args excludes the program name. Every option takes its value as
// "--script FILE" or "--script=FILE"; -h is --help. --help and --version
// win over any mistake beside them.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

std::string usageText(const std::string& program);

}  // namespace vorm
