// Scripted runs end to end: what the script runner does with each command,
// what it prints, how it stops on a bad line and where a run ends. The
// drill's own rules (blinking, errors, sets, totals) are the logic tests'
// (drill_form_test.cpp); here they only give the runner something to show.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "logic/phrase_bank.h"
#include "ui/script_runner.h"

namespace vorm::ui {
namespace {

struct RunResult {
  int status;
  std::string out;
  std::string err;

  bool has(const std::string& line) const {
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
  }
  // The lines of the output that start with `prefix`.
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
};

RunResult run(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = runScript(in, out, err);
  return {status, out.str(), err.str()};
}

TEST(VormScriptRun, ReportsFormsMessagesAndLinks) {
  const RunResult r = run(
      "# a short visit\n"
      "type ш\n"
      "type Школа\\n\n"
      "wait 5000\n"
      "type \\n\n"
      "click Form1.Label8\n"
      "click about.Label3\n"
      "hover about.Picture2\n"
      "click about.Label1\n"
      "close about\n"
      "click Form1.Label8\n"
      "type \\e\n"
      "this line is never read\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "open Form1\n"
            "msgbox Совет от Кварцелия | Тру - тру - тру - у.. Не так быстро, залётные. "
            "Ещё не всё напечатали.\n"
            "open about\n"
            "url https://opensource.org/license/mit\n"
            "url man:vorm(1)\n"
            "closed about\n"
            "open about\n"
            "closed about\n"
            "closed Form1\n"
            "exit\n");
}

// Each escape of `type` reaches Form1 as its key, also while the about
// box is open; the figures line counts what arrived.
TEST(VormScriptRun, TypedKeysReachForm1) {
  struct Row {
    const char* script;
    const char* expected;  // a whole line of the output
  };
  const Row rows[] = {
      {"type Ш\ndump\n", "Form1.Label6 visible=1 enabled=1 bg=#FFFFFF fg=#000000 caption=Ш"},
      {"click Form1.Label8\ntype Ш\ndump\n",
       "Form1.Label6 visible=1 enabled=1 bg=#FFFFFF fg=#000000 caption=Ш"},
      // Backspace and Tab are keys like any other: two typing attempts.
      {"type Ш\\b\\t\ndump\n",
       "Form1 figures phrase=1 of=31 phrase_errors=2 entered=0 errors=2 characters=0 time_ms=0 "
       "cps=0.0"},
      // Enter on a phrase not typed to its end asks to finish it.
      {"type Ш\\n\n",
       "msgbox Совет от Кварцелия | Тру - тру - тру - у.. Не так быстро, залётные. Ещё не всё "
       "напечатали."},
      {"type Школа\\n\ndump\n",
       "Form1 figures phrase=2 of=31 phrase_errors=0 entered=1 errors=0 characters=5 time_ms=0 "
       "cps=0.0"},
      {"type \\e\n", "closed Form1"},
  };
  for (const Row& row : rows) {
    const RunResult r = run(row.script);
    EXPECT_EQ(r.status, 0) << row.script << r.err;
    EXPECT_TRUE(r.has(row.expected)) << row.script << "\n" << r.out;
  }
}

// `wait` moves the virtual clock by exactly its milliseconds: a timer
// fires at the wait that reaches its time, not one millisecond before.
TEST(VormScriptRun, WaitFiresTimersThatFallDueAndNoOthers) {
  const RunResult r = run(
      "type Школа\\n\n"
      "wait 4999\n"
      "dump\n"
      "wait 1\n"
      "dump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines("Form1.Label7 "),
            (std::vector<std::string>{
                "Form1.Label7 visible=1 enabled=1 bg=#FFFFFF fg=#000000 caption=Школа",
                "Form1.Label7 visible=1 enabled=1 bg=#FFFFFF fg=#000000 caption="}));
  EXPECT_EQ(r.lines("Form1.Timer2 "),
            (std::vector<std::string>{
                "Form1.Timer2 visible=0 enabled=1 bg=#F0F0F0 fg=#000000 caption=",
                "Form1.Timer2 visible=0 enabled=0 bg=#F0F0F0 fg=#000000 caption="}));
}

TEST(VormScriptRun, DumpListsEveryControlOfEveryOpenForm) {
  const RunResult r = run("click Form1.Label8\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("open ", 0) == 0 || line == "exit") continue;
    names.push_back(line.substr(0, line.find(' ')));
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Form1", "Form1.Label1", "Form1.Label2", "Form1.Label3", "Form1.Label4",
                       "Form1.Label5", "Form1.Label6", "Form1.Label7", "Form1.Label8",
                       "Form1.Label9", "Form1.Label10", "Form1.Timer1", "Form1.Timer2",
                       "Form1",  // its figures
                       "about", "about.Label1",
                       "about.Label2", "about.Label3", "about.Label4", "about.Label5",
                       "about.Picture2"}));
  EXPECT_TRUE(r.has("Form1 caption=Таприкон   ver. 3.0"));
  EXPECT_TRUE(r.has("about caption=Кварцелия"));
  EXPECT_TRUE(r.has("Form1.Timer2 visible=0 enabled=1 bg=#F0F0F0 fg=#000000 caption="));
  EXPECT_TRUE(r.has("Form1 figures phrase=1 of=31 phrase_errors=0 entered=0 errors=0 "
                    "characters=0 time_ms=0 cps=0.0"));
}

// A dump shows a form as it is at that line, and a closed form not at all.
TEST(VormScriptRun, DumpShowsTheFormsAsTheyAreAtItsLine) {
  const RunResult r = run(
      "dump\n"
      "type Шx\n"
      "dump\n"
      "click Form1.Label8\n"
      "close about\n"
      "dump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines("Form1.Label6 "),
            (std::vector<std::string>{
                "Form1.Label6 visible=1 enabled=1 bg=#FFFFFF fg=#000000 caption=",
                "Form1.Label6 visible=1 enabled=1 bg=#FF80FF fg=#000000 caption=Шx",
                "Form1.Label6 visible=1 enabled=1 bg=#FF80FF fg=#000000 caption=Шx"}));
  EXPECT_EQ(r.lines("Form1 caption=").size(), 3u);
  EXPECT_TRUE(r.lines("about").empty()) << r.out;
}

// The run ends with the program: the lines after its end are never read
// (the last one here would stop the run with status 2), and a message
// of several lines prints on one.
TEST(VormScriptRun, TheProgramsEndEndsTheScript) {
  std::string script;
  for (int i = kStandardSet.start; i < kStandardSet.end; ++i) {
    if (i > kStandardSet.start) script += "wait 4000\n";
    script += "type " + std::string(phraseBank()[i]) + "\\n\n";
  }
  script += "no such command\n";
  const RunResult r = run(script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "open Form1\n"
            "msgbox Итоги от Кварцелия | Фраз: 31\\nОшибок: 0\\nВремя: 2 мин 00 с\\n"
            "Скорость: 10,3 знака в секунду\n"
            "msgbox Резюме от Кварцелия | Вы выполнили все задания. Позовите преподавателя.\n"
            "closed Form1\n"
            "exit\n");
}

// A script that runs out leaves the program ended, whatever is open.
TEST(VormScriptRun, TheScriptsEndEndsTheProgram) {
  struct Row {
    const char* script;
    const char* out;
  };
  const Row rows[] = {
      {"", "open Form1\nexit\n"},
      {"# only a comment\n\n   \r\n", "open Form1\nexit\n"},
      {"click Form1.Label8\n", "open Form1\nopen about\nexit\n"},
      {"wait 10", "open Form1\nexit\n"},  // no line break after the last line
  };
  for (const Row& row : rows) {
    const RunResult r = run(row.script);
    EXPECT_EQ(r.status, 0) << row.script << r.err;
    EXPECT_EQ(r.out, row.out) << row.script;
  }
}

TEST(VormScriptRun, BadLinesStopTheRunWithTheirNumber) {
  const std::string bad[] = {
      "jump Form1.Label1", "click Form1.Label99", "click about.Label1", "close nobody",
      "hover Form1.Timer1", "paste Школа", "type \\q", "shot Form1 /nonexistent/dir/x.png",
  };
  for (const std::string& line : bad) {
    const RunResult r = run("# first line\n" + line + "\ndump\n");
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << line << ": " << r.err;
    EXPECT_EQ(r.out, "open Form1\n") << line;
  }
}

// The number counts every line read, skipped ones too, and the message
// is one line of its own, after what the good lines printed.
TEST(VormScriptRun, ErrorsNameTheLineAmongSkippedAndGoodOnes) {
  const RunResult r = run(
      "# comment\n"
      "\n"
      "   \r\n"
      "click Form1.Label8\n"
      "close about\n"
      "shot about /tmp/never.png\n"
      "dump\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "vorm: script line 6: form about is not open\n");
  EXPECT_EQ(r.out, "open Form1\nopen about\nclosed about\n");
}

TEST(VormScriptRun, AWaitBeyondADayIsRefusedWithItsLine) {
  // Added to the clock that has already moved, such a wait would run it
  // past the largest time it can hold.
  const RunResult r = run("wait 1\nwait 9223372036854775807\ndump\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("86400000"), std::string::npos) << r.err;
  const RunResult day = run("wait 86400000\nwait 86400000\n");
  EXPECT_EQ(day.status, 0) << day.err;
}

TEST(VormScriptRun, ShotsPictureTheForms) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string form1 = dir.filePath(QStringLiteral("form1.png")).toStdString();
  const std::string about = dir.filePath(QStringLiteral("about.png")).toStdString();
  const RunResult r = run("type Шx\nshot Form1 " + form1 + "\nclick Form1.Label8\nshot about " + about +
                    "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(QImage(QString::fromStdString(form1)).size(), QSize(512, 199));
  EXPECT_EQ(QImage(QString::fromStdString(about)).size(), QSize(512, 183));
  // The buffer line is in the error colour in the first picture.
  const QImage picture(QString::fromStdString(form1));
  EXPECT_EQ(picture.pixelColor(400, 90), QColor(0xFF, 0x80, 0xFF));
}

// A shot writes the form as it is at that line, into a path that may hold
// spaces, and replaces a file already there.
TEST(VormScriptRun, EachShotIsTheFormAtItsLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string before = dir.filePath(QStringLiteral("a shot.png")).toStdString();
  const std::string after = dir.filePath(QStringLiteral("after.png")).toStdString();
  const RunResult r = run("shot Form1 " + before + "\ntype Шx\nshot Form1 " + after + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const QImage first(QString::fromStdString(before)), second(QString::fromStdString(after));
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(first.pixelColor(400, 90), QColor(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(second.pixelColor(400, 90), QColor(0xFF, 0x80, 0xFF));
  // Written again over the first.
  ASSERT_EQ(run("type Шx\nshot Form1 " + before + "\n").status, 0);
  EXPECT_EQ(QImage(QString::fromStdString(before)).pixelColor(400, 90), QColor(0xFF, 0x80, 0xFF));
}

}  // namespace
}  // namespace vorm::ui
