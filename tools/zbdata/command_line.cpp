#include "command_line.h"

#include <getopt.h>

namespace zbdata {

const char* const kUsage =
    "Usage: zbdata --sources DIR --out DIR [--contact-sheet FILE.png]\n"
    "Builds zubbatik's data set (Zubbatik.pal, MDATA, GDATA, DDATA) into --out\n"
    "from the sources in --sources. With --contact-sheet, also writes one PNG\n"
    "showing every frame of every picture in --out.\n"
    "\n"
    "  -h, --help   show this help and exit\n"
    "\n"
    "An option's value may follow it as the next argument or after '=':\n"
    "--out DIR and --out=DIR are the same.\n";

namespace {

enum Code : int { kSources = 256, kOut, kContactSheet, kHelp = 'h' };

const option kOptions[] = {
    {"sources", required_argument, nullptr, kSources},
    {"out", required_argument, nullptr, kOut},
    {"contact-sheet", required_argument, nullptr, kContactSheet},
    {"help", no_argument, nullptr, kHelp},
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
  opterr = 0;
  optind = 0;  // a full restart of getopt's state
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
      case kHelp:
        result.action = CommandLine::Action::Help;
        return result;
      default:
        if (value.empty()) return failed(nameOf(code) + " needs a value");
        if (code == kSources) result.sources = value;
        if (code == kOut) result.out = value;
        if (code == kContactSheet) result.contactSheet = value;
        break;
    }
  }
  if (optind < argc) return failed(std::string("unexpected argument '") + argv[optind] + "'");
  if (result.sources.empty()) return failed("--sources is missing");
  if (result.out.empty()) return failed("--out is missing");
  return result;
}

}  // namespace zbdata
