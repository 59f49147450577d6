// The command line, read as the other programs of the suite read theirs.
#include "ui/command_line.h"

#include <gtest/gtest.h>

namespace vorm {
namespace {

TEST(VormCommandLine, ReadsTheOptions) {
  struct Row {
    std::vector<std::string> args;
    bool help;
    bool version;
    std::optional<std::string> script;
    std::optional<std::string> dataDir;
  };
  const Row rows[] = {
      {{}, false, false, {}, {}},
      {{"--help"}, true, false, {}, {}},
      {{"-h"}, true, false, {}, {}},
      {{"--help", "--bogus"}, true, false, {}, {}},
      {{"--version"}, false, true, {}, {}},
      {{"--script", "run.txt"}, false, false, "run.txt", {}},
      {{"--script=-"}, false, false, "-", {}},
      {{"--script", "-", "--data-dir", "/d"}, false, false, "-", "/d"},
      {{"--data-dir=/x y"}, false, false, {}, "/x y"},
      {{"--data-dir=/tmp", "--script=a"}, false, false, "a", "/tmp"},
  };
  for (const Row& row : rows) {
    const ParsedCommandLine parsed = parseCommandLine(row.args);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.help, row.help);
    EXPECT_EQ(parsed.options.version, row.version);
    EXPECT_EQ(parsed.options.script, row.script);
    EXPECT_EQ(parsed.options.dataDir, row.dataDir);
  }
}

TEST(VormCommandLine, NamesTheMistake) {
  struct Row {
    std::vector<std::string> args;
    const char* error;
  };
  const Row rows[] = {
      {{"--scripts", "a"}, "unknown option --scripts"},
      {{"--bogus=1"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"--x"}, "unknown option --x"},
      {{"--script"}, "--script needs a value"},
      {{"--script="}, "--script needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--script", "a", "--data-dir"}, "--data-dir needs a value"},
      {{"--version=2"}, "--version takes no value"},
      {{"extra"}, "unexpected argument 'extra'"},
  };
  for (const Row& row : rows) EXPECT_EQ(parseCommandLine(row.args).error, row.error) << row.args[0];
}

TEST(VormCommandLine, UsageNamesEveryOption) {
  const std::string usage = usageText("vorm");
  for (const char* option : {"--script", "--data-dir", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace vorm
