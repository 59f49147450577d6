#pragma once
// zubbatik's options, read with getopt_long before anything starts.
#include <filesystem>
#include <string>

namespace zb {

struct Options {
  int scale = 0;  // 0: the largest that fits
  bool fullscreen = false;
  std::filesystem::path dataDir;
  std::filesystem::path stateDir;
  bool debug = false;
  bool headless = false;
  std::string script;  // "-" for standard input
};

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  Options options;
  // With Action::Error: what to say after "zubbatik: "; the caller points at
  // --help and exits with status 2.
  std::string error;
};

// Every option takes its value as "--opt value" or "--opt=value"; -h is
// --help. Reads argv with getopt_long, which may reorder argv.
CommandLine parseCommandLine(int argc, char** argv);

extern const char* const kUsage;

}  // namespace zb
