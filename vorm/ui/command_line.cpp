#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QStringList>
#include <tuple>

namespace vorm {

namespace {

std::string optionName(const std::string& arg) {
  return arg.substr(0, arg.find('='));
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  Options& o = result.options;
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption script(QStringLiteral("script"), {}, QStringLiteral("FILE"));
  const QCommandLineOption dataDir(QStringLiteral("data-dir"), {}, QStringLiteral("DIR"));
  parser.addOptions({help, version, script, dataDir});
  QStringList list{QStringLiteral("vorm")};
  for (const std::string& arg : args) list << QString::fromStdString(arg);
  const bool parsed = parser.parse(list);
  // "--help=1" sets --help in the parser as well as failing it.
  if (!parsed) {
    for (const std::string& arg : args) {
      const std::string name = optionName(arg);
      if (name != arg && (name == "--help" || name == "--version")) {
        result.error = name + " takes no value";
        return result;
      }
    }
  }
  o.help = parser.isSet(help);
  o.version = parser.isSet(version);
  if (o.help || o.version) return result;
  if (!parsed) {
    // The parser's own messages are worded for its users; these match the
    // other programs of the suite.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
      // As written: "--x" and "-x" both come back as "x".
      const std::string name = unknown.first().toStdString();
      bool longForm = name.size() > 1;
      for (const std::string& arg : args) longForm = longForm || optionName(arg) == "--" + name;
      result.error = "unknown option " + std::string(longForm ? "--" : "-") + name;
      return result;
    }
    // Otherwise an option that takes a value came last, without one.
    result.error = optionName(args.back()) + " needs a value";
    return result;
  }
  for (const auto& [option, name, slot] : {std::tuple{&script, "--script", &o.script},
                                           std::tuple{&dataDir, "--data-dir", &o.dataDir}}) {
    if (!parser.isSet(*option)) continue;
    const std::string value = parser.value(*option).toStdString();
    if (value.empty()) {
      result.error = std::string(name) + " needs a value";
      return result;
    }
    *slot = value;
  }
  if (!parser.positionalArguments().isEmpty()) {
    result.error = "unexpected argument '" + parser.positionalArguments().first().toStdString() + "'";
  }
  return result;
}

std::string usageText(const std::string& program) {
  return "Usage: " + program + " [--script FILE] [--data-dir DIR]\n"
         "A drill of letter case and alphabet switching: retype the phrases shown,\n"
         "Russian and Latin letters, digits and signs, exactly as written.\n"
         "\n"
         "  --script FILE    run the commands of FILE (- for standard input) on an\n"
         "                   offscreen display with a virtual clock, printing what\n"
         "                   the program shows and does; see README.md\n"
         "  --data-dir DIR   make DIR the current folder (the drill reads no files)\n"
         "  -h, --help       show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "An option's value may follow it as the next argument or after '=':\n"
         "--data-dir DIR and --data-dir=DIR are the same.\n";
}

}  // namespace vorm
