#include "shell/command_line.h"

#include <getopt.h>

#include <cstdlib>

namespace zb {

const char* const kUsage =
    "Usage: zubbatik [OPTION]...\n"
    "A typing game for young children.\n"
    "\n"
    "  --scale N         show the window N times larger (default: the largest\n"
    "                    that fits on the desktop, frame included)\n"
    "  --fullscreen      start on the whole screen (F11 switches between the\n"
    "                    whole screen and the window at any time)\n"
    "  --data-dir DIR    read the data set (Zubbatik.pal, MDATA, GDATA, DDATA)\n"
    "                    from DIR instead of the folder beside the program\n"
    "  --state-dir DIR   keep the settings and high scores (Zubbatik.cfg,\n"
    "                    Zubbatik.rdt) in DIR instead of\n"
    "                    $XDG_DATA_HOME/zubbatik (~/.local/share/zubbatik)\n"
    "  --debug           print the debug log on standard error (animation and\n"
    "                    timer counts, the tracks the game builds, how long key\n"
    "                    presses take to reach the screen)\n"
    "  --headless        run without a window, on a virtual clock (needs --script)\n"
    "  --script FILE     with --headless: run the commands in FILE ('-' for\n"
    "                    standard input)\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "An option's value may follow it as the next argument or after '=':\n"
    "--data-dir DIR and --data-dir=DIR are the same.\n";

namespace {

// Long options only; their codes stay clear of the short option letters.
enum Code : int {
  kScale = 256,
  kFullscreen,
  kDataDir,
  kStateDir,
  kDebug,
  kHeadless,
  kScript,
  kVersion,
  kHelp = 'h',
};

const option kOptions[] = {
    {"scale", required_argument, nullptr, kScale},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"state-dir", required_argument, nullptr, kStateDir},
    {"debug", no_argument, nullptr, kDebug},
    {"headless", no_argument, nullptr, kHeadless},
    {"script", required_argument, nullptr, kScript},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

std::string nameOf(int code) {
  for (const option& o : kOptions) {
    if (o.name != nullptr && o.val == code) return std::string("--") + o.name;
  }
  return std::string("-") + static_cast<char>(code);
}

CommandLine failed(std::string message) {
  CommandLine result;
  result.action = CommandLine::Action::Error;
  result.error = std::move(message);
  return result;
}

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine result;
  Options& o = result.options;
  opterr = 0;
  optind = 0;  // a full restart of getopt's state, so the parser runs again in tests
  // ':' first: a missing value comes back as ':', an unknown option as '?'.
  for (int code; (code = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1;) {
    const std::string value = optarg != nullptr ? optarg : "";
    switch (code) {
      case ':':
        return failed(nameOf(optopt) + " needs a value");
      case '?': {
        // A known option with a value it takes none of ("--help=1") keeps its
        // code in optopt; an unknown long option leaves 0 there.
        const std::string arg = argv[optind - 1];
        if (optopt != 0 && arg.starts_with("--") && nameOf(optopt).starts_with("--")) return failed(nameOf(optopt) + " takes no value");
        if (optopt != 0) return failed("unknown option -" + std::string(1, static_cast<char>(optopt)));
        return failed("unknown option " + arg.substr(0, arg.find('=')));
      }
      case kHelp:  // the first of --help and --version wins, whatever follows
        result.action = CommandLine::Action::Help;
        return result;
      case kVersion:
        result.action = CommandLine::Action::Version;
        return result;
      case kScale: {
        if (value.empty()) return failed("--scale needs a value");
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        if (*end != 0 || n < 1 || n > 16) return failed("--scale takes a whole number from 1 to 16");
        o.scale = static_cast<int>(n);
        break;
      }
      case kFullscreen:
        o.fullscreen = true;
        break;
      case kDataDir:
      case kStateDir:
      case kScript:
        if (value.empty()) return failed(nameOf(code) + " needs a value");
        if (code == kDataDir) o.dataDir = value;
        if (code == kStateDir) o.stateDir = value;
        if (code == kScript) o.script = value;
        break;
      case kDebug:
        o.debug = true;
        break;
      case kHeadless:
        o.headless = true;
        break;
      default:
        return failed("unknown option " + nameOf(code));
    }
  }
  if (optind < argc) return failed(std::string("unexpected argument '") + argv[optind] + "'");
  if (o.headless && o.script.empty()) return failed("--headless needs --script");
  if (!o.headless && !o.script.empty()) return failed("--script needs --headless");
  return result;
}

}  // namespace zb
