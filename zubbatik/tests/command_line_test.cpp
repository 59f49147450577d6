// zubbatik's command line: every option in both value forms, and the
// mistakes a user makes, each with the message it gets.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zb {
namespace {

CommandLine parse(std::vector<std::string> args) {
  args.insert(args.begin(), "zubbatik");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(args.size()), argv.data());
}

using Action = CommandLine::Action;

TEST(CommandLineTest, ReadsEveryOptionInBothValueForms) {
  for (const auto& args : {std::vector<std::string>{"--headless", "--script", "run.txt", "--data-dir", "/d",
                                                     "--state-dir", "/s", "--scale", "3", "--fullscreen", "--debug"},
                           std::vector<std::string>{"--headless", "--script=run.txt", "--data-dir=/d", "--state-dir=/s",
                                                    "--scale=3", "--fullscreen", "--debug"}}) {
    const CommandLine line = parse(args);
    ASSERT_EQ(line.action, Action::Run) << line.error;
    EXPECT_TRUE(line.options.headless);
    EXPECT_EQ(line.options.script, "run.txt");
    EXPECT_EQ(line.options.dataDir, "/d");
    EXPECT_EQ(line.options.stateDir, "/s");
    EXPECT_EQ(line.options.scale, 3);
    EXPECT_TRUE(line.options.fullscreen);
    EXPECT_TRUE(line.options.debug);
  }
}

TEST(CommandLineTest, NoOptionsRunsTheWindowWithDefaults) {
  const CommandLine line = parse({});
  ASSERT_EQ(line.action, Action::Run);
  EXPECT_EQ(line.options.scale, 0);
  EXPECT_TRUE(line.options.dataDir.empty());
  EXPECT_FALSE(line.options.headless);
}

TEST(CommandLineTest, ScriptFromStandardInput) {
  const CommandLine line = parse({"--headless", "--script", "-"});
  ASSERT_EQ(line.action, Action::Run) << line.error;
  EXPECT_EQ(line.options.script, "-");
}

TEST(CommandLineTest, HelpAndVersionWinOverWhatFollows) {
  struct Case {
    std::vector<std::string> args;
    Action action;
  };
  for (const Case& c : {Case{{"-h"}, Action::Help},
                        Case{{"--help"}, Action::Help},
                        Case{{"--help", "--bogus"}, Action::Help},
                        Case{{"--scale", "2", "--help"}, Action::Help},
                        Case{{"--version"}, Action::Version},
                        Case{{"--version", "--help"}, Action::Version}}) {
    EXPECT_EQ(parse(c.args).action, c.action) << c.args.front();
  }
}

TEST(CommandLineTest, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bogus=1"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"--x=1"}, "unknown option --x"},
      {{"--scale"}, "--scale needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--data-dir="}, "--data-dir needs a value"},
      {{"--headless", "--script"}, "--script needs a value"},
      {{"--state-dir"}, "--state-dir needs a value"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 16"},
      {{"--scale=17"}, "--scale takes a whole number from 1 to 16"},
      {{"--scale", "2x"}, "--scale takes a whole number from 1 to 16"},
      {{"--fullscreen=yes"}, "--fullscreen takes no value"},
      {{"--help=1"}, "--help takes no value"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--debug", "stray", "--fullscreen"}, "unexpected argument 'stray'"},
      {{"--headless"}, "--headless needs --script"},
      {{"--script", "run.txt"}, "--script needs --headless"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, Action::Error) << c.args.front();
    EXPECT_EQ(line.error, c.error) << c.args.front();
  }
}

}  // namespace
}  // namespace zb
