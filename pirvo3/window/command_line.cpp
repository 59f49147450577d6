#include "command_line.h"

#include <QCommandLineParser>
#include <QStringList>

namespace pirvo3 {

namespace {

std::string optionName(const std::string& arg) { return arg.substr(0, arg.find('=')); }

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption dataDir(QStringLiteral("data-dir"), {}, QStringLiteral("DIR"));
  const QCommandLineOption script(QStringLiteral("script"), {}, QStringLiteral("FILE"));
  parser.addOptions({help, version, dataDir, script});
  QStringList list{QStringLiteral("pirvo3")};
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
  result.help = parser.isSet(help);
  result.version = parser.isSet(version);
  if (result.help || result.version) return result;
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
  if (parser.isSet(dataDir)) {
    result.dataDir = parser.value(dataDir).toStdString();
    if (result.dataDir.empty()) result.error = "--data-dir needs a value";
  }
  if (parser.isSet(script)) {
    result.script = parser.value(script).toStdString();
    result.scripted = true;
    if (result.script.empty()) result.error = "--script needs a value";
  }
  if (result.error.empty() && !parser.positionalArguments().isEmpty()) {
    result.error = "unexpected argument '" + parser.positionalArguments().first().toStdString() + "'";
  }
  return result;
}

std::string usageText() {
  return "Usage: pirvo3 [--data-dir DIR] [--script FILE]\n"
         "A touch-typing course: seven lessons for the Russian and the US English layout.\n"
         "\n"
         "  --data-dir DIR  take the lessons, pidata and Help.htm from DIR\n"
         "                  (default: beside the program, then ../share/pirvo3)\n"
         "  --script FILE   run the commands of FILE ('-' for standard input) on a\n"
         "                  virtual clock without a screen and print what happens\n"
         "  -h, --help      show this help and exit\n"
         "  --version       show the version and exit\n"
         "\n"
         "An option's value may follow it as the next argument or after '=':\n"
         "--data-dir DIR and --data-dir=DIR are the same.\n";
}

}  // namespace pirvo3
