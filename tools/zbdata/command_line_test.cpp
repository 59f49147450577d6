// zbdata's command line: both value forms and the mistakes, each with the
// message it gets.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zbdata {
namespace {

CommandLine parse(std::vector<std::string> args) {
  args.insert(args.begin(), "zbdata");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(args.size()), argv.data());
}

TEST(ZbdataCommandLine, ReadsBothValueForms) {
  for (const auto& args : {std::vector<std::string>{"--sources", "src", "--out", "o", "--contact-sheet", "s.png"},
                           std::vector<std::string>{"--sources=src", "--out=o", "--contact-sheet=s.png"}}) {
    const CommandLine line = parse(args);
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
    EXPECT_EQ(line.sources, "src");
    EXPECT_EQ(line.out, "o");
    EXPECT_EQ(line.contactSheet, "s.png");
  }
  EXPECT_EQ(parse({"--out", "o", "--sources", "src"}).contactSheet, "");
}

TEST(ZbdataCommandLine, HelpAndMistakes) {
  struct Row {
    std::vector<std::string> args;
    CommandLine::Action action;
    const char* error;
  };
  using A = CommandLine::Action;
  const Row rows[] = {
      {{"-h"}, A::Help, ""},
      {{"--help", "--bogus"}, A::Help, ""},
      {{"--bogus"}, A::Error, "unknown option --bogus"},
      {{"-x"}, A::Error, "unknown option -x"},
      {{"--x"}, A::Error, "unknown option --x"},
      {{"--sources", "s", "--out"}, A::Error, "--out needs a value"},
      {{"--sources=", "--out", "o"}, A::Error, "--sources needs a value"},
      {{"--help=1"}, A::Error, "--help takes no value"},
      {{"--sources", "s", "--out", "o", "extra"}, A::Error, "unexpected argument 'extra'"},
      {{"--out", "o"}, A::Error, "--sources is missing"},
      {{"--sources", "s"}, A::Error, "--out is missing"},
  };
  for (const Row& row : rows) {
    const CommandLine line = parse(row.args);
    EXPECT_EQ(line.action, row.action) << row.args[0];
    EXPECT_EQ(line.error, row.error) << row.args[0];
  }
}

}  // namespace
}  // namespace zbdata
