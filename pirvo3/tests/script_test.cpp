/*
 * Each test builds a fresh program over a virtual clock, runs a script text through ScriptRunner
 * and compares the exit status, the printed output and the error text. runScript is the one path
 * for every test. It writes the menu picture into the directory, points the texts at its "texts"
 * subdirectory, lets the caller change the settings, and only then builds the App. Form openings,
 * message boxes and dumps all go to one stream, so `out` keeps them in the order they happened. A
 * bad line stops the run with status 2 and a "line N: …" message on `err`.
 */
#include "script.h"

#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "harness.h"

namespace pirvo3 {
namespace {

// status is what ScriptRunner::run returns: 0 when the script ran to its end, 2 when a line
// stopped it.
struct ScriptRun {
  int status = 0;
  std::string out;
  std::string err;
};

// `adjust` changes the program's settings before it starts.
ScriptRun runScript(const std::filesystem::path& dir, const std::string& script,
                    const std::function<void(AppConfig&)>& adjust = {}) {
  // The steps must stay in this order: `adjust` runs after textsDir is set, so it can override it,
  // and before the App is built, so the App starts with the changed settings.
  testing::writeMenuPicture(dir);
  VirtualClock clock;
  std::ostringstream out;
  std::ostringstream err;
  ScriptOutput printer(out);
  AppConfig config{".", dir};
  config.textsDir = dir / "texts";
  if (adjust) adjust(config);
  // One printer serves all three output channels, so messages, form events and dumps end up in a
  // single stream in the order they happened.
  App app(clock, printer, printer, printer, config);
  ScriptRunner runner(app, clock, out, err);
  // Relative file names in open-text resolve against `dir`, so "missing.txt" is reported below as
  // dir/missing.txt.
  runner.setStartDir(dir);
  std::istringstream in(script);
  ScriptRun r;
  r.status = runner.run(in);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(Pirvo3Script, UnknownCommandsAndControlsStopTheRunWithStatusTwo) {
  const auto dir = testing::freshDir("script");
  const struct {
    const char* script;
    const char* err;
  } cases[] = {
      {"dump\n\n# a comment\njump frmtre\nclick frmtre.Label6\n", "line 4: unknown command 'jump'\n"},
      {"click frmtre.Label99\n", "line 1: unknown control 'frmtre.Label99'\n"},
      {"hover frmtre.Label1(7)\n", "line 1: unknown control 'frmtre.Label1(7)'\n"},
      {"hover frmtre.Label1\n", "line 1: unknown control 'frmtre.Label1'\n"},
      {"click nosuch.Label1\n", "line 1: unknown control 'nosuch.Label1'\n"},
      {"click frm1.Command1\n", "line 1: form frm1 is not open\n"},
      {"close frmza\n", "line 1: form frmza is not open\n"},
      {"wait soon\n", "line 1: wait needs a number of milliseconds, not 'soon'\n"},
      {"key left\n", "line 1: key needs one of up, down, enter, esc, f1, f2, not 'left'\n"},
      {"practice de\n", "line 1: practice needs ru or en, not 'de'\n"},
  };
  for (const auto& c : cases) {
    const ScriptRun r = runScript(dir, c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_EQ(r.err, c.err) << c.script;
    // Clicking frmtre.Label6 is what closes the menu, as the next test shows. Its absence here
    // shows that the run stopped at the bad line and never reached the later lines.
    EXPECT_EQ(r.out.find("closed frmtre"), std::string::npos) << c.script;
  }
}

TEST(Pirvo3Script, PrintsFormsOpeningClosingAndTheEnd) {
  const auto dir = testing::freshDir("script");
  testing::writeLesson(dir / "1.txt", testing::testLesson());
  // The first script line ends in CRLF and the second is indented, and both still run.
  const ScriptRun r = runScript(dir,
                          "click frmtre.Label1(0)\r\n"
                          "  type ЛЛОЛ\n"
                          "click frm1.Command1\n"
                          "click frmtre.Label6\n"
                          "dump\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The lines are the events in the order they happened; "exit" comes last, after the menu has
  // closed.
  EXPECT_EQ(r.out,
            "open frmtre\n"
            "open frm1\n"
            "msgbox PIRVO3 | Пройдено заданий 1 из 85; количество ошибок: 0 Скорость печати:0\n"
            "closed frm1\n"
            "closed frmtre\n"
            "exit\n");
}

TEST(Pirvo3Script, TheScriptEndingEndsTheProgram) {
  const ScriptRun r = runScript(testing::freshDir("script"), "hover frmtre.Label1(3)\n");
  // A script that ends while the menu is still open is followed by "exit" all the same.
  EXPECT_EQ(r.out, "open frmtre\nexit\n");
}

TEST(Pirvo3Script, DumpListsEveryControlInAStableOrder) {
  const ScriptRun r = runScript(testing::freshDir("script"), "hover frmtre.Label1(2)\ndump\n");
  std::istringstream lines(r.out);
  std::vector<std::string> dump;
  for (std::string line; std::getline(lines, line);) dump.push_back(line);
  // dump[0] is "open frmtre" and dump[1] is the form's caption, so the controls start at index 2.
  ASSERT_GE(dump.size(), 4u);
  EXPECT_EQ(dump[1], "frmtre caption=Таприкон");
  // The controls come in name order as strings: Label10 follows Label1(6), and Label2 follows
  // Label15. Label1(2) shows white and blue colours because the script hovered over it.
  const std::vector<std::string> expected = {
      "frmtre.Label1(0) visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=Первый урок",
      "frmtre.Label1(1) visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=Второй урок",
      "frmtre.Label1(2) visible=1 enabled=1 bg=#FFFFFF fg=#0000FF caption=Третий урок",
      "frmtre.Label1(3) visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=Четвёртый урок",
      "frmtre.Label1(4) visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=Первый урок",
      "frmtre.Label1(5) visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=Второй урок",
      "frmtre.Label1(6) visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=Третий урок",
      "frmtre.Label10 visible=1 enabled=1 bg=#FFFFFF fg=#0000FF caption=Справка",
      "frmtre.Label11 visible=1 enabled=1 bg=#FFFFFF fg=#0000FF caption=Статистика",
      "frmtre.Label12 visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=Свой текст…",
      "frmtre.Label13(0) visible=1 enabled=1 bg=#123C96 fg=#7CFC8A caption=",
      "frmtre.Label13(1) visible=1 enabled=1 bg=#123C96 fg=#7CFC8A caption=",
      "frmtre.Label13(2) visible=1 enabled=1 bg=#123C96 fg=#7CFC8A caption=",
      "frmtre.Label13(3) visible=1 enabled=1 bg=#123C96 fg=#7CFC8A caption=",
      "frmtre.Label13(4) visible=1 enabled=1 bg=#123C96 fg=#7CFC8A caption=",
      "frmtre.Label13(5) visible=1 enabled=1 bg=#123C96 fg=#7CFC8A caption=",
      "frmtre.Label13(6) visible=1 enabled=1 bg=#123C96 fg=#7CFC8A caption=",
      // Enabled once the history holds a run with an error.
      "frmtre.Label14 visible=1 enabled=0 bg=#123C96 fg=#FFFFFF caption=Трудные клавиши",
      "frmtre.Label15 visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=Ученик: Ученик",
      "frmtre.Label2 visible=1 enabled=1 bg=#123C96 fg=#9CCBFF caption=Выберите урок ",
      "frmtre.Label3 visible=1 enabled=1 bg=#FFFFFF fg=#808080 caption=Описание",
      "frmtre.Label4(0) visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=R\\nU\\nS",
      "frmtre.Label4(1) visible=1 enabled=1 bg=#123C96 fg=#FFFFFF caption=L\\nA\\nT",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(dump[2 + i], expected[i]);
  EXPECT_EQ(dump.back(), "exit");
}

TEST(Pirvo3Script, OpenTextStoresTheFileAndDumpShowsItsTasks) {
  const auto dir = testing::freshDir("script");
  // The file has a double space, a dash, a tab and two lines. The dump below shows them turned
  // into one lowercase task with single spaces and an ASCII hyphen.
  std::ofstream(dir / "Басня.txt") << "Щука  —\tрыба.\nЁж.\n";
  const ScriptRun r = runScript(dir,
                                "open-text Басня.txt\n"
                                "open-text missing.txt Нет\n"
                                "dump frm1\n");
  EXPECT_EQ(r.status, 0);
  // A missing file only brings up a message box naming the full path; the run still ends with
  // status 0.
  EXPECT_NE(r.out.find("open frm1\nmsgbox PIRVO3 | Не удаётся открыть файл «" +
                       (dir / "missing.txt").string() + "».\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("frm1 caption=Басня\n"), std::string::npos);
  EXPECT_NE(r.out.find("frm1 tasks=1\ntask 1: щука - рыба. ёж.\nexit\n"), std::string::npos)
      << r.out;

  // A lesson shows its built-in first task, then lines 2 to 86 of its file.
  testing::writeLesson(dir / "1.txt", testing::testLesson());
  const ScriptRun lesson = runScript(dir, "click frmtre.Label1(0)\ndump frm1\n");
  EXPECT_NE(lesson.out.find("frm1 tasks=85\ntask 1: ллол\ntask 2: " + testing::testLine(2) + "\n"),
            std::string::npos);
  EXPECT_NE(lesson.out.find("task 86: " + testing::testLine(86) + "\nexit\n"), std::string::npos);

  const ScriptRun bare = runScript(dir, "open-text\n");
  // A bare open-text is a script error with status 2, unlike a missing file.
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.err, "line 1: open-text needs a file\n");
}

// `learner` chooses, adding when new, and prints nothing of its own; the
// menu's dump names the learner.
TEST(Pirvo3Script, LearnerChoosesAndAddsTheLearner) {
  const auto dir = testing::freshDir("script-learner");
  const auto run = [&dir](const std::string& script) {
    // With no history and the learners file kept inside `dir`, the learners chosen in one run are
    // read back by the next run over the same directory.
    const ScriptRun r = runScript(dir, script, [&dir](AppConfig& config) {
      config.history = nullptr;
      config.learnersFile = dir / "learners.txt";
    });
    return std::to_string(r.status) + "\n" + r.out + r.err;
  };
  // The result starts with the status "0\n", so finding the output at offset 2 proves that the
  // learner commands printed nothing before the menu opened.
  EXPECT_EQ(run("learner Маша\nlearner  Петя Иванов \nlearner Маша\ndump frmtre\n")
                .find("open frmtre\nfrmtre caption=Таприкон\n"),
            2u);
  const std::string again = run("dump frmtre\nlearner\n");
  EXPECT_NE(again.find("frmtre.Label15 visible=1 enabled=1 bg=#123C96 fg=#FFFFFF "
                       "caption=Ученик: Маша\n"),
            std::string::npos)
      << again;
  EXPECT_NE(again.find("line 2: learner needs a name"), std::string::npos) << again;
  LearnerList list;
  int bad = 0;
  std::ifstream file(dir / "learners.txt");
  std::ostringstream text;
  text << file.rdbuf();
  ASSERT_TRUE(parseLearners(text.str(), list, bad));
  // There are three entries because the repeated Маша adds none, and the padded name is stored
  // without its outer spaces.
  ASSERT_EQ(list.learners.size(), 3u);
  EXPECT_EQ(list.learners[2].name, "Петя Иванов");
}

TEST(Pirvo3Script, KeyEscapes) {
  // "\n" becomes a carriage return, which is Enter. "\e" and "\b" become escape and backspace. A
  // lone trailing backslash or an unknown escape such as "\q" stays as written.
  EXPECT_EQ(unescapeKeys("a\\nb"), std::u32string(U"a\rb"));
  EXPECT_EQ(unescapeKeys("\\e\\b\\t\\\\"), std::u32string(U"\x1b\x08\t\\"));
  EXPECT_EQ(unescapeKeys("\\"), std::u32string(U"\\"));
  EXPECT_EQ(unescapeKeys("\\q"), std::u32string(U"\\q"));
  EXPECT_EQ(unescapeKeys("ё"), std::u32string(U"ё"));
}

TEST(Pirvo3Script, KeysReachWhateverHasTheFocus) {
  const auto dir = testing::freshDir("script");
  testing::writeLesson(dir / "2.txt", testing::testLesson());
  // The menu's keys choose the lesson; Tab moves from the field to Pause;
  // the space bar presses it; Enter on the focused Continue button, once
  // the dialog has been open a moment, goes back to the lesson.
  const ScriptRun r = runScript(dir,
                          "key down\n"
                          "key down\n"
                          "key enter\n"
                          "type л\\t \n"
                          "type \\n\n"
                          "wait 500\n"
                          "type \\n\n"
                          "type лол\n"
                          "dump\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The space bar on the focused Pause button opens frmpause, and the Enter typed after "wait 500"
  // closes it again.
  EXPECT_NE(r.out.find("open frmpause\nclosed frmpause\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("frm1.Label5 visible=1 enabled=1 bg=#2050B0 fg=#FFFFFF caption=2\n"),
            std::string::npos)
      << r.out;
}

TEST(Pirvo3Script, WaitMovesTheLessonClock) {
  const auto dir = testing::freshDir("script");
  testing::writeLesson(dir / "2.txt", testing::testLesson());
  // The typed line includes digits the lesson does not expect, and the dump below shows
  // frm1.Label10 reading 3.
  const ScriptRun r = runScript(dir,
                          "click frmtre.Label1(1)\n"
                          "type ллолт2 кт3 к\n"
                          "wait 4000\n"
                          "dump\n");
  // "wait 4000" moves the virtual clock, so the lesson's elapsed time reads 4 seconds without any
  // real waiting.
  EXPECT_NE(r.out.find("frm1.Label12 visible=1 enabled=1 bg=#2050B0 fg=#FFFFFF caption= 4 секунд\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("frm1.Label10 visible=1 enabled=1 bg=#2050B0 fg=#FFFFFF caption=3\n"),
            std::string::npos);
  // Timer1 is dumped like any other control: invisible but enabled.
  EXPECT_NE(r.out.find("frm1.Timer1 visible=0 enabled=1 "), std::string::npos);
}

}  // namespace
}  // namespace pirvo3
