// The runs the typing screen hands to the history, and the statistics
// window that shows them, on a history kept in memory.
#include <gtest/gtest.h>

#include "colors.h"
#include "harness.h"
#include "lessons.h"
#include "speed.h"

namespace pirvo3 {
namespace {

using testing::Harness;

// Counts the occurrences of part in text. Each search starts one character after the previous
// match, so overlapping matches all count: "aa" is found twice in "aaa". The tests use it to check
// that a message appears exactly once.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test starts on the typing screen of lesson 1. That lesson's file is 2.txt, written from the
// test lesson into the fixture's own fresh folder.
class Pirvo3History : public ::testing::Test {
 protected:
  Pirvo3History() {
    testing::writeLesson(h.dir / "2.txt", testing::testLesson());
    h.chooseLesson(1);
    // Reading the output and dropping it leaves later reads with only what the test itself causes.
    h.output();
  }

  // Looked up through the harness on every call, so it finds the screen again after a test reopens
  // it.
  Frm1& f() { return h.typing(); }
  // Completes tasks until the given task number is current; the break
  // dialog is answered with Continue, the test question with its close box
  // (no test).
  void reachTask(int task) {
    // Each pass completes one task and then lets a second of clock pass. Because of that second, a
    // run that ends here finishes one second before the clock reads.
    while (f().taskNumber() < task) {
      h.completeTask();
      h.wait(1000);
      if (h.app.frmpause()) h.click(*h.app.frmpause(), "Command1");
      // The test question is closed only while the target is still ahead. When the target task is
      // the one that raises it, the question stays open for the caller.
      if (h.app.frmza() && f().taskNumber() < task) h.app.closeBox(*h.app.frmza());
    }
  }
  // The records of the in-memory history, read afresh on each call.
  const std::vector<RunRecord>& runs() { return h.history.records; }

  Harness h{testing::freshDir("history")};
};

// One wrong keystroke comes first, typed a minute after the screen opened, and then every task.
// The result is one complete run whose figures equal what the screen showed.
TEST_F(Pirvo3History, ALessonTypedToTheEndRecordsOneRunWithTheFiguresShown) {
  h.wait(60'000);  // the run starts with its first keystroke, not with the screen
  // This x is the single error counted below.
  h.type("x");
  reachTask(kLastTask);
  ASSERT_EQ(runs().size(), 1u);
  const RunRecord& run = runs()[0];
  EXPECT_EQ(run.lesson, 1);
  EXPECT_EQ(run.lessonFile, "2.txt");
  EXPECT_FALSE(run.test);
  EXPECT_TRUE(run.complete);
  EXPECT_EQ(run.tasks, 85);
  EXPECT_EQ(run.errors, 1);
  EXPECT_EQ(run.keystrokes, f().keystrokeCount());
  EXPECT_EQ(run.seconds, f().elapsedSeconds());
  EXPECT_EQ(run.nominalShown, h.caption(f(), "Label10"));
  EXPECT_EQ(run.realShown, h.caption(f(), "Label18"));
  EXPECT_EQ(formatSpeed(run.nominalMilli, "."), run.nominalShown);
  EXPECT_EQ(formatSpeed(run.realMilli, "."), run.realShown);
  // The minute waited before the first keystroke shows in started, so the run's clock begins with
  // typing and not with the screen.
  EXPECT_EQ(run.started, VirtualClock::kDefaultCalendarStart + 60);
  EXPECT_EQ(run.finished, h.clock.localSeconds() - 1);  // reachTask waits after the last task
  EXPECT_GE(run.finished, run.started + run.seconds);

  // Time goes on after the end, the screen is closed: still one run.
  h.click(f(), "Command2");
  // Command2 opened the break dialog and its Command1 continues. Exit then closes an already
  // finished screen, and that must not add a second run.
  h.click(*h.app.frmpause(), "Command1");
  h.wait(5000);
  h.click(f(), "Command1");
  EXPECT_EQ(runs().size(), 1u);
}

// Three ways to leave a run midway, each with the same typing. "ллол" completes the first task,
// then "т2x" puts x where the second task has its blank. That makes 7 keystrokes, one error, one
// task done and 2 seconds; the nominal 3.5 matches 7 keystrokes over 2 seconds.
TEST_F(Pirvo3History, ARunClosedMidwayRecordsWhatWasTyped) {
  const struct {
    const char* how;
    void (*close)(Harness&);
  } closers[] = {
      {"Exit", [](Harness& run) { run.click(run.typing(), "Command1"); }},
      {"close box", [](Harness& run) { run.app.closeBox(run.typing()); }},
      {"Exit of the break",
       [](Harness& run) {
         run.click(run.typing(), "Command2");
         run.click(*run.app.frmpause(), "Command2");
       }},
  };
  for (const auto& c : closers) {
    // Cleared for each closer, so each checks only its own record.
    h.history.records.clear();
    // The first closer starts from the fixture's open screen; the later ones reopen lesson 1.
    if (!h.app.frm1()) h.chooseLesson(1);
    h.type("ллол");
    h.wait(1000);
    h.type("т2x");
    h.wait(1000);
    c.close(h);
    ASSERT_EQ(h.app.frm1(), nullptr) << c.how;
    ASSERT_EQ(runs().size(), 1u) << c.how;
    const RunRecord& run = runs()[0];
    EXPECT_FALSE(run.complete) << c.how;
    EXPECT_FALSE(run.test) << c.how;
    EXPECT_EQ(run.tasks, 1) << c.how;
    EXPECT_EQ(run.keystrokes, 7) << c.how;
    EXPECT_EQ(run.errors, 1) << c.how;
    EXPECT_EQ(run.seconds, 2) << c.how;
    EXPECT_EQ(run.nominalShown, "3.5") << c.how;
    EXPECT_EQ(run.realShown, "0.5") << c.how;
  }

  // A screen closed before any keystroke leaves nothing to record.
  h.history.records.clear();
  h.chooseLesson(1);
  h.wait(3000);
  h.click(f(), "Command1");
  EXPECT_TRUE(runs().empty());
}

// Worked tallies. Against "ллол", the keys "лдлоxл" expect л five times, with д and x wrong. "т2ж
// к" adds a wrong blank. The paste "т3" counts as one wrong keystroke for т, and the whole pasted
// text is what came instead. The totals are 6+5+1 = 12 keystrokes and 2+1+1 = 4 errors.
TEST_F(Pirvo3History, KeyTalliesCountEveryExpectedCharacterAndWhatCameInstead) {
  h.type("лдлоxл");           // "ллол": д and x typed for л
  h.type("т2ж к");            // "т2 к": ж typed for the blank
  h.app.pasteText("т3");      // "т3 к": a paste is one wrong keystroke for т
  h.click(f(), "Command1");
  ASSERT_EQ(runs().size(), 1u);
  const RunRecord& run = runs()[0];
  // Per tally: the keystrokes made where the key was expected, how many of them were wrong, and
  // what was typed instead, with counts.
  const std::map<std::string, KeyTally> expected = {
      {"л", {5, 2, {{"д", 1}, {"x", 1}}}},
      {"о", {1, 0, {}}},
      {"т", {2, 1, {{"т3", 1}}}},
      {"2", {1, 0, {}}},
      {" ", {2, 1, {{"ж", 1}}}},
      {"к", {1, 0, {}}},
  };
  EXPECT_EQ(run.keys, expected);
  EXPECT_EQ(run.errors, 4);
  EXPECT_EQ(run.keystrokes, 12);
}

// The test question splits one sitting into two runs. The lesson part is recorded only when the
// question is answered. The test is a second run whose tallies hold only its own keystrokes.
TEST_F(Pirvo3History, TheTestIsARunOfItsOwn) {
  h.type("x");
  // Completing the task after this one is what raises the question.
  reachTask(kTestTask - 1);
  h.completeTask();
  ASSERT_NE(h.app.frmza(), nullptr);
  EXPECT_TRUE(runs().empty());
  h.click(*h.app.frmza(), "Command1");  // the lesson part ends here
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_FALSE(runs()[0].test);
  EXPECT_TRUE(runs()[0].complete);
  // The lesson part counts 79 tasks and its single error, the x typed for л at the start.
  EXPECT_EQ(runs()[0].tasks, 79);
  EXPECT_EQ(runs()[0].errors, 1);
  EXPECT_EQ(runs()[0].keys.at("л").typedInstead.at("x"), 1);

  // The test's one wrong keystroke; the lesson's x is not carried over into it.
  h.type("ж");
  reachTask(kLastTask);
  ASSERT_EQ(runs().size(), 2u);
  const RunRecord& test = runs()[1];
  EXPECT_TRUE(test.test);
  EXPECT_TRUE(test.complete);
  EXPECT_EQ(test.tasks, 85);
  EXPECT_EQ(test.errors, 1);
  EXPECT_EQ(test.keystrokes, f().keystrokeCount());
  EXPECT_EQ(test.keys.count("л"), 0u);  // only the test's own keystrokes
  EXPECT_EQ(test.keys.at("т").typedInstead.at("ж"), 1);
}

// The pass rule at its edges, and what the summary's line says.
TEST(Pirvo3Pass, OneWholeRunWithEnoughRightKeysAndSpeedPasses) {
  const struct {
    const char* what;
    int keystrokes;
    int errors;
    std::int64_t realMilli;
    bool test;
    bool complete;
    bool passed;
    const char* line;
  } cases[] = {
      {"97 % and the target exactly", 100, 3, 2000, false, true, true,
       "Урок пройден: верных нажатий 97 %, скорость 2."},
      {"96 %", 100, 4, 2500, false, true, false,
       "Урок не пройден: верных нажатий 96 %, скорость 2,5; нужно верных нажатий не меньше 97 %."},
      {"96.9 % is not 97", 1000, 31, 2500, false, true, false,
       "Урок не пройден: верных нажатий 96 %, скорость 2,5; нужно верных нажатий не меньше 97 %."},
      {"a thousandth short of the target", 100, 0, 1999, false, true, false,
       "Урок не пройден: верных нажатий 100 %, скорость 1,999; нужно скорость не меньше 2."},
      {"both short", 100, 10, -27000, false, true, false,
       "Урок не пройден: верных нажатий 90 %, скорость -27; нужно верных нажатий не меньше 97 % "
       "и скорость не меньше 2."},
      {"the test is not a whole run", 100, 0, 5000, true, true, false, nullptr},
      {"nor a run closed midway", 100, 0, 5000, false, false, false, nullptr},
      {"nor one without keystrokes", 0, 0, 5000, false, true, false, nullptr},
  };
  // A bare record carries only the fields the rule reads here; all other fields keep their
  // defaults.
  for (const auto& c : cases) {
    RunRecord run;
    run.keystrokes = c.keystrokes;
    run.errors = c.errors;
    run.realMilli = c.realMilli;
    run.test = c.test;
    run.complete = c.complete;
    // The lines show kDefaultTargetMilli as speed 2, so 2000 passes and 1999 does not.
    const PassVerdict v = judgeRun(run, kDefaultTargetMilli);
    EXPECT_EQ(v.passed(), c.passed) << c.what;
    EXPECT_EQ(v.whole, c.line != nullptr) << c.what;
    if (c.line) {
      // With both flags false and a comma separator, the line speaks of the lesson and names every
      // requirement missed. When both are missed, they are joined by "и".
      EXPECT_EQ(verdictLine(run, kDefaultTargetMilli, false, false, ","), c.line) << c.what;
    }
  }
  // With both flags set, the line speaks of a text before the test. 10 keystrokes with no errors
  // read as 100 %.
  RunRecord text;
  text.keystrokes = 10;
  text.realMilli = 2000;
  text.complete = true;
  EXPECT_EQ(verdictLine(text, kDefaultTargetMilli, true, true, "."),
            "Текст до проверки пройден: верных нажатий 100 %, скорость 2.");
}

// The tick's figure: tenths, cut, and whole numbers from 10 on, so that
// a fast typist's figure still fits beside the caption.
TEST(Pirvo3Pass, TheTickShowsTenthsBelowTenAndWholeNumbersFromTen) {
  Harness h(testing::freshDir("tick"));
  const struct {
    int lesson;
    std::int64_t realMilli;
    const char* shown;
  } cases[] = {
      {1, 2345, "✓ 2.3"}, {2, 9999, "✓ 9.9"}, {3, 10000, "✓ 10"}, {4, 21870, "✓ 21"},
  };
  // Each lesson gets one passing run. Its file comes from the lessons table, so the record matches
  // that lesson's menu entry.
  for (const auto& c : cases) {
    RunRecord run;
    run.lesson = c.lesson;
    run.lessonFile = lessons()[static_cast<std::size_t>(c.lesson)].file;
    run.complete = true;
    run.keystrokes = 100;
    run.realMilli = c.realMilli;
    h.history.records.push_back(run);
  }
  // The menu learns passes only a second after the start, so nothing would show before this wait.
  h.wait(1000);
  for (const auto& c : cases) {
    // The tick cuts instead of rounding: 2345 shows as 2.3, 9999 as 9.9 rather than 10, and 21870
    // as 21.
    EXPECT_EQ(h.caption(h.menu(), "Label13", c.lesson), c.shown) << c.realMilli;
  }
}

// The menu learns the lessons passed a second after the start (never at
// the start itself), and from every run recorded after that.
TEST(Pirvo3Pass, TheMenuTicksLessonsPassedAndTheSummarySaysSo) {
  Harness h(testing::freshDir("pass"));
  testing::writeLesson(h.dir / "1.txt", testing::testLesson());
  RunRecord earlier;
  earlier.lesson = 5;
  earlier.lessonFile = "2e.txt";
  earlier.complete = true;
  earlier.keystrokes = 100;
  earlier.realMilli = 2345;
  h.history.records.push_back(earlier);
  EXPECT_EQ(h.caption(h.menu(), "Label13", 5), "");
  h.wait(1000);
  EXPECT_EQ(h.caption(h.menu(), "Label13", 5), "✓ 2.3");
  EXPECT_EQ(h.caption(h.menu(), "Label13", 0), "");

  // Lesson 1 to the test with no mistake, a second on the clock.
  h.chooseLesson(0);
  h.completeTask();
  h.wait(1000);
  // Break dialogs met on the way are continued. The loop ends once the test question opens.
  while (!h.app.frmza()) {
    if (h.app.frmpause()) h.click(*h.app.frmpause(), "Command1");
    h.completeTask();
  }
  h.output();
  h.click(*h.app.frmza(), "Command1");  // the lesson so far is recorded here
  // The lesson part recorded on answering the question ticks lesson index 0 at once, with no
  // further wait.
  EXPECT_EQ(h.caption(h.menu(), "Label13", 0).rfind("✓ ", 0), 0U);
  h.type("ъ");  // the test has a mistake, which the lesson's verdict ignores
  h.click(h.typing(), "Command1");
  const std::string out = h.output();
  // The speed caption keeps the lesson's last tick until the test's first;
  // the box's line break is printed as \n.
  EXPECT_NE(out.find("количество ошибок: 1 Скорость печати:4\\nУрок до проверки пройден: верных "
                     "нажатий 100 %, скорость 4.\n"),
            std::string::npos)
      << out;
}

// Shutting down while the break dialog is open must close the typing screen and the menu and end
// the program with no message box. This holds whether the history is writable or read-only. When
// it is writable, the record equals the one a midway close gives.
TEST(Pirvo3Shutdown, ASignalRecordsTheRunAsClosingDoesAndEndsWithoutAsking) {
  // With a dialog of the lesson open; with a history that cannot be
  // written, nobody is asked to read a message any more.
  for (const HistoryFault fault : {HistoryFault::None, HistoryFault::ReadOnly}) {
    SCOPED_TRACE(fault == HistoryFault::None ? "history writable" : "history read-only");
    Harness h{testing::freshDir("shutdown")};
    testing::writeLesson(h.dir / "2.txt", testing::testLesson());
    h.chooseLesson(1);
    h.type("ллол");
    h.wait(1000);
    h.type("т2x");
    h.wait(1000);
    // Command2 opens the break dialog, which is still open when the shutdown comes.
    h.click(h.typing(), "Command2");
    h.history.fault = fault;
    h.output();
    h.app.shutDown();
    const std::string out = h.output();
    EXPECT_EQ(out.find("msgbox"), std::string::npos) << out;
    EXPECT_NE(out.find("closed frm1"), std::string::npos) << out;
    EXPECT_NE(out.find("closed frmtre"), std::string::npos) << out;
    EXPECT_TRUE(h.app.ended());
    EXPECT_TRUE(h.app.openForms().empty());
    // A read-only store holds no record to check.
    if (fault != HistoryFault::None) continue;
    ASSERT_EQ(h.history.records.size(), 1u);
    const RunRecord& run = h.history.records[0];
    EXPECT_FALSE(run.complete);
    EXPECT_EQ(run.tasks, 1);
    EXPECT_EQ(run.keystrokes, 7);
    EXPECT_EQ(run.errors, 1);
    EXPECT_EQ(run.seconds, 2);
  }
}

// With a read-only history nothing is attempted per task. On exit, the summary and one
// not-recorded message make exactly two boxes. At task 12, eleven tasks are done, which is what
// the summary reports.
TEST_F(Pirvo3History, AHistoryThatCannotBeWrittenCostsOneMessageAndNotTheLesson) {
  h.history.fault = HistoryFault::ReadOnly;
  h.type("x");
  reachTask(12);
  EXPECT_EQ(count(h.output(), "msgbox"), 0u);  // nothing is written per task
  EXPECT_EQ(f().taskNumber(), 12);
  h.click(f(), "Command1");
  const std::string out = h.output();
  EXPECT_EQ(count(out, "msgbox PIRVO3 | Пройдено заданий 11 из 85; количество ошибок: 1"), 1u);
  EXPECT_EQ(count(out, "msgbox"), 2u);
  EXPECT_EQ(count(out, "Этот урок не записан в историю занятий"), 1u);
  EXPECT_NE(out.find("только для чтения"), std::string::npos);
  EXPECT_NE(out.find("closed frm1"), std::string::npos);
  EXPECT_EQ(h.app.frm1(), nullptr);

  // The next run meets the same store: again one message, for that run.
  h.chooseLesson(1);
  h.type("лл");
  h.app.closeBox(f());
  EXPECT_EQ(count(h.output(), "Этот урок не записан в историю занятий"), 1u);
}

// A damaged history that was moved aside is reported once, by its new name, and the run is still
// recorded in the history started anew.
TEST_F(Pirvo3History, ADamagedHistoryPutAsideIsToldOnce) {
  h.history.setAside = "history.sqlite.damaged-20240902-090000";
  h.type("ллол");
  h.click(f(), "Command1");
  const std::string out = h.output();
  EXPECT_EQ(count(out, "«history.sqlite.damaged-20240902-090000»"), 1u);
  EXPECT_EQ(count(out, "история начата заново"), 1u);
  EXPECT_EQ(runs().size(), 1u);
}

// The summary opens the statistics only when it is answered with the statistics button; a plain OK
// opens none.
TEST_F(Pirvo3History, TheSummaryOpensTheStatisticsOfTheLessonOnRequest) {
  h.type("ллол");
  h.click(f(), "Command1");
  EXPECT_EQ(h.app.frmstat(), nullptr);  // OK, as before

  h.chooseLesson(1);
  h.type("лx");
  // The next message box, which is the summary, is answered with the statistics button.
  h.printer.answerNext(kStatisticsButton);
  h.click(f(), "Command1");
  EXPECT_EQ(h.app.frm1(), nullptr);
  ASSERT_NE(h.app.frmstat(), nullptr);
  EXPECT_EQ(h.app.activeForm(), h.app.frmstat());
  EXPECT_EQ(h.app.frmstat()->lesson(), 1);
  // The run just closed is already in it.
  EXPECT_EQ(h.app.frmstat()->control("Chart1").categories,
            (std::vector<std::string>{"1", "2"}));
  const std::string out = h.output();
  // The typing screen closes before the statistics window opens.
  EXPECT_LT(out.find("closed frm1"), out.find("open frmstat"));
}

// --- The statistics window ----------------------------------------------

class Pirvo3Statistics : public ::testing::Test {
 protected:
  Frmstat& stat() { return *h.app.frmstat(); }
  // Passes the index on to control(), using -1 when the caller gives none.
  const Control& c(const std::string& name, int index = -1) { return stat().control(name, index); }
  void openFromMenu() { h.click(h.menu(), "Label11"); }
  // A recorded run of a lesson with the mistakes given as expected, typed.
  void addRun(int lesson, int errors, std::int64_t realMilli,
              std::map<std::string, KeyTally> keys = {}) {
    // Every added run is complete, with 20 tasks and 200 keystrokes in 100 seconds at nominal 2.
    // Only the errors, the real speed and the tallies vary.
    RunRecord run;
    run.lesson = lesson;
    run.lessonFile = lessons()[static_cast<std::size_t>(lesson)].file;
    // Starts are spaced 600 s apart by the number of records already stored, and each run ends 120
    // s after its start. So runs never overlap, and they keep the order they were added in.
    run.started = VirtualClock::kDefaultCalendarStart + 600 * static_cast<int>(h.history.records.size());
    run.finished = run.started + 120;
    run.complete = true;
    run.tasks = 20;
    run.seconds = 100;
    run.keystrokes = 200;
    run.errors = errors;
    run.nominalMilli = 2000;
    run.realMilli = realMilli;
    run.nominalShown = "2";
    run.realShown = formatSpeed(realMilli, ".");
    run.keys = std::move(keys);
    h.history.add(run);
  }

  Harness h{testing::freshDir("statistics")};
};

// An empty history shows only the Label5 message. The chart and table are hidden, and each of the
// kKeyCount keys is white.
TEST_F(Pirvo3Statistics, AnEmptyHistorySaysSoPlainly) {
  openFromMenu();
  ASSERT_NE(h.app.frmstat(), nullptr);
  EXPECT_EQ(stat().caption, "Статистика");
  EXPECT_TRUE(c("Label5").visible);
  EXPECT_EQ(c("Label5").caption.rfind("Истории пока нет", 0), 0u);
  EXPECT_FALSE(c("Chart1").visible);
  EXPECT_FALSE(c("Table1").visible);
  for (int i = 0; i < kKeyCount; ++i) EXPECT_EQ(c("Label7", i).back, colors::kWhite) << i;

  // With runs of another lesson only, the lesson shown is simply untried.
  addRun(4, 0, 2000);
  // A lesson with no runs, while another lesson has some, gets a different message.
  stat().showLesson(2);
  EXPECT_EQ(c("Label5").caption.rfind("Этот урок ещё не набирали", 0), 0u);
}

// Two runs of lesson 1 typed on the screen. The first is "лxлол" with x for л, closed after 2 s. A
// minute later the second gets two tasks right and then ж for the 3 of "т3 к", and is closed after
// 3 s.
TEST_F(Pirvo3Statistics, TwoRunsShowInTheChartTheTableAndOnTheKeys) {
  testing::writeLesson(h.dir / "2.txt", testing::testLesson());
  h.chooseLesson(1);
  h.type("лxлол");  // x for л
  h.wait(2000);
  h.click(h.typing(), "Command1");
  h.wait(60'000);
  h.chooseLesson(1);
  h.type("ллол");
  h.type("т2 к");
  h.type("тж");  // ж for 3
  h.wait(3000);
  h.click(h.typing(), "Command1");
  ASSERT_EQ(h.history.records.size(), 2u);
  const RunRecord& first = h.history.records[0];
  const RunRecord& second = h.history.records[1];

  openFromMenu();  // no lesson lit in the menu: the lesson of the latest run
  EXPECT_EQ(stat().lesson(), 1);
  EXPECT_TRUE(c("Label4", 1).opaque);
  EXPECT_FALSE(c("Label4", 0).opaque);
  EXPECT_FALSE(c("Label5").visible);
  const Control& chart = c("Chart1");
  EXPECT_TRUE(chart.visible);
  EXPECT_EQ(chart.categories, (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(chart.series.size(), 3u);
  EXPECT_EQ(chart.series[0].milli, (std::vector<std::int64_t>{first.realMilli, second.realMilli}));
  EXPECT_EQ(chart.series[1].milli,
            (std::vector<std::int64_t>{first.nominalMilli, second.nominalMilli}));
  EXPECT_EQ(chart.series[2].milli, (std::vector<std::int64_t>{1000, 1000}));
  EXPECT_TRUE(chart.series[2].bars);

  const Control& table = c("Table1");
  // The table's row 1 is the second run and row 2 the first.
  ASSERT_EQ(table.cells.size(), 3u);  // titles and the two runs, newest first
  EXPECT_EQ(table.cells[1][0], "2");
  EXPECT_EQ(table.cells[1][1], shownDateTime(second.finished));
  EXPECT_EQ(table.cells[1][2], "урок (прерван)");
  EXPECT_EQ(table.cells[1][3], "2");
  EXPECT_EQ(table.cells[1][7], second.realShown);
  EXPECT_EQ(table.cells[2][0], "1");

  const auto key = [&](const char* caption) {
    return c("Label7", screenKeyOf(KeyLayout::Russian, caption)).back;
  };
  // Worked tint for л: it was expected 4 times in the first run (one of those keystrokes the x)
  // and 3 times in the second. That is 7 keystrokes with 1 wrong. 3 was expected once, and that
  // one keystroke was ж, so it gets kTintMany.
  EXPECT_EQ(key("л"), keyTint(7, 1));  // 7 keystrokes for л, one wrong
  EXPECT_NE(key("л"), colors::kTintClean);
  EXPECT_EQ(key("3"), keyTint(1, 1));
  EXPECT_EQ(key("3"), colors::kTintMany);
  EXPECT_EQ(key("о"), colors::kTintClean);
  EXPECT_EQ(key(" "), colors::kTintClean);  // the space bar
  EXPECT_EQ(key("ф"), colors::kWhite);  // never expected
  // Substitutions are listed one per line.
  EXPECT_EQ(c("Label13").caption, "«ж» вместо «3»: 1 раз\n«x» вместо «л»: 1 раз");
  EXPECT_EQ(c("Label8").caption.rfind("Попыток: 2\n", 0), 0u);
}

// The lesson shown comes from the menu entry under the mouse, then from the choosers and the Up
// and Down keys. The key captions follow the lesson's alphabet.
TEST_F(Pirvo3Statistics, TheLessonComesFromTheMenuAndTheChoosers) {
  addRun(5, 0, 1000);
  addRun(2, 0, 1000);
  h.hover(5);
  openFromMenu();
  EXPECT_EQ(stat().lesson(), 5);
  // A Latin lesson shows the Latin keys.
  EXPECT_EQ(c("Label7", 13).caption, "q");
  EXPECT_FALSE(c("Label7", 48).visible);
  EXPECT_FALSE(c("Label7", 23).visible);
  EXPECT_EQ(c("Label1").caption, "Второй урок (английские буквы)");

  // Clicking chooser 2 shows lesson 2, which is Russian: key 48 is visible again and key 13 reads
  // "й".
  h.click(stat(), "Label4", 2);
  EXPECT_EQ(stat().lesson(), 2);
  EXPECT_TRUE(c("Label7", 48).visible);
  EXPECT_EQ(c("Label7", 13).caption, "й");
  h.app.typeFormKey(FormKey::Down);
  EXPECT_EQ(stat().lesson(), 3);
  h.app.typeFormKey(FormKey::Up);
  // From 3, four presses of Up pass 2, 1 and 0 and then wrap to 6.
  h.app.typeFormKey(FormKey::Up);
  h.app.typeFormKey(FormKey::Up);
  h.app.typeFormKey(FormKey::Up);
  EXPECT_EQ(stat().lesson(), 6);  // round from the first to the last
  // Escape closes the statistics and leaves the menu open.
  h.app.typeFormKey(FormKey::Escape);
  EXPECT_EQ(h.app.frmstat(), nullptr);
  EXPECT_NE(h.app.frmtre(), nullptr);
}

// 25 runs of lesson 0 with real speeds 0 to 24. The chart keeps the newest kChartRuns, numbered 6
// to 25, so that constant is 20. The table keeps kTableRuns rows, from 25 down to 16, so that one
// is 10. The best real speed is the last run's 24.
TEST_F(Pirvo3Statistics, ManyRunsAreNumberedFromTheFirstOfTheLesson) {
  for (int i = 0; i < 25; ++i) addRun(0, i % 3, 1000 * i);
  openFromMenu();
  const Control& chart = c("Chart1");
  ASSERT_EQ(chart.categories.size(), kChartRuns);
  EXPECT_EQ(chart.categories.front(), "6");
  EXPECT_EQ(chart.categories.back(), "25");
  const Control& table = c("Table1");
  ASSERT_EQ(table.cells.size(), kTableRuns + 1);
  EXPECT_EQ(table.cells[1][0], "25");
  EXPECT_EQ(table.cells.back()[0], "16");
  EXPECT_NE(c("Label8").caption.find("Лучшая реальная скорость: 24"), std::string::npos);
}

// The open window follows runs recorded while it is open. When reloaded from a locked store, it
// hides the chart behind a message naming another copy of the program.
TEST_F(Pirvo3Statistics, FollowsRunsRecordedWhileOpenAndTellsWhenItCannotRead) {
  testing::writeLesson(h.dir / "1.txt", testing::testLesson());
  openFromMenu();
  EXPECT_TRUE(c("Label5").visible);
  h.chooseLesson(0);
  h.type("ллол");
  h.click(h.typing(), "Command1");
  EXPECT_FALSE(c("Label5").visible);
  EXPECT_EQ(c("Chart1").categories.size(), 1u);

  h.history.fault = HistoryFault::Locked;
  stat().reload();
  EXPECT_TRUE(c("Label5").visible);
  EXPECT_FALSE(c("Chart1").visible);
  EXPECT_EQ(c("Label5").caption.rfind("Историю занятий сейчас не прочитать", 0), 0u);
  EXPECT_NE(c("Label5").caption.find("занят другой копией программы"), std::string::npos);
}

// A user who reads a message box for a second of the clock: the lesson
// clock ticks behind it.
class SlowReader : public MessageSink {
 public:
  explicit SlowReader(VirtualClock& clock) : clock_(clock) {}
  void show(const std::string&, const std::string& text, MessageIcon) override {
    texts.push_back(text);
    clock_.advance(1000);
  }
  bool ask(const std::string& title, const std::string& text, MessageIcon icon,
           const std::string&) override {
    // A question is shown the same way and answered with false; the last argument is ignored.
    show(title, text, icon);
    return false;
  }
  std::vector<std::string> texts;

 private:
  VirtualClock& clock_;
};

// Exiting midway, by Exit or from the break, must record the same figures the summary box shows.
// The box itself costs a second of clock, yet the run keeps 3 seconds, and its realShown ends the
// summary text.
TEST(Pirvo3HistorySnapshot, TheSummaryAndTheHistoryHoldTheSameFigures) {
  const struct {
    const char* how;
    void (*exit)(App&);
  } exits[] = {
      {"Exit", [](App& app) { app.click(*app.frm1(), app.frm1()->control("Command1")); }},
      {"Exit of the break",
       [](App& app) {
         app.click(*app.frm1(), app.frm1()->control("Command2"));
         app.frm1()->setClockRunning(true);  // a keystroke would restart it
         app.click(*app.frmpause(), app.frmpause()->control("Command2"));
       }},
  };
  for (const auto& e : exits) {
    const auto dir = testing::freshDir("snapshot");
    testing::writeLesson(dir / "2.txt", testing::testLesson());
    testing::writeMenuPicture(dir);
    VirtualClock clock;
    std::ostringstream out;
    ScriptOutput printer{out};
    SlowReader reader{clock};
    MemoryHistoryStore history;
    // Built by hand instead of through a Harness, so that the SlowReader receives the message
    // boxes. The comma is the decimal separator, as "-1,334" shows.
    App app(clock, reader, printer, printer, AppConfig{",", dir, &history});
    app.start();
    // Label1 index 1 of the menu opens lesson 1, whose file is 2.txt.
    app.click(*app.frmtre(), app.frmtre()->control("Label1", 1));
    // Four right keystrokes and then a wrong x.
    for (char32_t c : toUtf32("ллолx")) app.typeKey(c);
    clock.advance(3000);
    e.exit(app);
    ASSERT_EQ(app.frm1(), nullptr) << e.how;
    ASSERT_EQ(history.records.size(), 1u) << e.how;
    const RunRecord& run = history.records[0];
    ASSERT_FALSE(reader.texts.empty()) << e.how;
    EXPECT_EQ(reader.texts.back(), "Пройдено заданий 1 из 85; количество ошибок: 1 Скорость печати:" +
                                       run.realShown)
        << e.how;
    EXPECT_EQ(run.seconds, 3) << e.how;
    EXPECT_EQ(run.realShown, "-1,334") << e.how;
  }
}

// keyTint is white with no keystrokes and kTintClean with none wrong. It is kTintMany at a fifth
// wrong and at all wrong.
TEST(Pirvo3KeyTint, RedderWithAGreaterShareOfWrongKeystrokes) {
  EXPECT_EQ(keyTint(0, 0), colors::kWhite);
  EXPECT_EQ(keyTint(40, 0), colors::kTintClean);
  EXPECT_EQ(keyTint(5, 1), colors::kTintMany);  // a fifth
  EXPECT_EQ(keyTint(3, 3), colors::kTintMany);
  // green is bits 8 to 15 of the Rgb value. Starting previous at 256, above any byte, lets the
  // first tint pass; after that, each larger share of errors out of 100 must lower the green.
  const auto green = [](Rgb c) { return (c >> 8) & 0xFF; };
  int previous = 256;
  for (int errors : {1, 2, 4, 8, 12}) {
    const Rgb tint = keyTint(100, errors);
    EXPECT_LT(static_cast<int>(green(tint)), previous) << errors;
    previous = static_cast<int>(green(tint));
  }
}

// Local seconds are written in ISO and shown forms, and the ISO form parses back to the same
// seconds. Malformed strings, such as month 13, a date without a time, or trailing characters, are
// refused.
TEST(Pirvo3HistoryDates, LocalSecondsReadAndWritten) {
  const struct {
    std::int64_t seconds;
    const char* iso;
    const char* shown;
  } cases[] = {
      {0, "1970-01-01 00:00:00", "01.01.1970 00:00"},
      {VirtualClock::kDefaultCalendarStart, "2024-09-02 09:00:00", "02.09.2024 09:00"},
      {951782400 + 86399, "2000-02-29 23:59:59", "29.02.2000 23:59"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isoDateTime(c.seconds), c.iso);
    EXPECT_EQ(shownDateTime(c.seconds), c.shown);
    // back starts at -1, so a parse that leaves it unset cannot match any case, not even the one
    // with seconds 0.
    std::int64_t back = -1;
    EXPECT_TRUE(parseIsoDateTime(c.iso, back));
    EXPECT_EQ(back, c.seconds);
  }
  std::int64_t ignored = 0;
  for (const char* bad : {"", "2024-13-01 00:00:00", "2024-09-02", "2024-09-02 09:00:00x"}) {
    EXPECT_FALSE(parseIsoDateTime(bad, ignored)) << bad;
  }
}

}  // namespace
}  // namespace pirvo3
