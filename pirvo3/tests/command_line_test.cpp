// The command line, read as the other programs of the suite read theirs.
#include "command_line.h"

#include <gtest/gtest.h>

namespace pirvo3 {
namespace {

TEST(CommandLineTest, ReadsTheOptionsInBothValueForms) {
  struct Row {
    std::vector<std::string> args;
    bool help;
    bool version;
    std::string dataDir;
    std::string script;
  };
  const Row rows[] = {
      {{}, false, false, "", ""},
      {{"-h"}, true, false, "", ""},
      {{"--help"}, true, false, "", ""},
      {{"--help", "--bogus"}, true, false, "", ""},
      {{"--version"}, false, true, "", ""},
      {{"--data-dir", "/d"}, false, false, "/d", ""},
      {{"--data-dir=/d"}, false, false, "/d", ""},
      {{"--script", "-", "--data-dir", "/x y"}, false, false, "/x y", "-"},
      {{"--script=run.txt", "--data-dir=/tmp"}, false, false, "/tmp", "run.txt"},
  };
  for (const Row& row : rows) {
    const CommandLine line = parseCommandLine(row.args);
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.help, row.help);
    EXPECT_EQ(line.version, row.version);
    EXPECT_EQ(line.dataDir, row.dataDir);
    EXPECT_EQ(line.script, row.script);
    EXPECT_EQ(line.scripted, !row.script.empty());
  }
}

TEST(CommandLineTest, NamesTheMistake) {
  struct Row {
    std::vector<std::string> args;
    const char* error;
  };
  const Row rows[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bogus=1"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"--x"}, "unknown option --x"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--data-dir="}, "--data-dir needs a value"},
      {{"--data-dir", "/d", "--script"}, "--script needs a value"},
      {{"--version=3"}, "--version takes no value"},
      {{"lesson1"}, "unexpected argument 'lesson1'"},
  };
  for (const Row& row : rows) EXPECT_EQ(parseCommandLine(row.args).error, row.error) << row.args[0];
}

TEST(CommandLineTest, UsageNamesEveryOption) {
  const std::string usage = usageText();
  for (const char* option : {"--data-dir", "--script", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace pirvo3
