// Several learners: the list and its file, each learner's own history,
// texts and ticks, their target speed, and the list dialog from the keys.
#include "learners.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "frmlearn.h"
#include "frmstat.h"
#include "frmtext.h"
#include "harness.h"
#include "own_text.h"

namespace pirvo3 {
namespace {

namespace fs = std::filesystem;
using testing::Harness;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Pirvo3LearnerList, TheFileReadsBackWhatWasWritten) {
  LearnerList list = defaultLearners("Саша");
  list.learners.push_back({4, "Маша Иванова", 2500});
  list.chosen = 4;
  list.lastId = 4;
  LearnerList back;
  int bad = -1;
  ASSERT_TRUE(parseLearners(formatLearners(list), back, bad));
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(back, list);
  EXPECT_EQ(back.current().name, "Маша Иванова");
  EXPECT_EQ(back.nextId(), 5);
  // Never a number that was given, not even the number of one removed.
  back.learners.pop_back();
  ASSERT_TRUE(parseLearners(formatLearners(back), back, bad));
  EXPECT_EQ(back.nextId(), 5);
}

// A damaged file keeps the lines that make sense and counts the rest.
TEST(Pirvo3LearnerList, DamagedLinesArePassedOverAndCounted) {
  const std::string header = "pirvo3 learners 1\n";
  const struct {
    const char* what;
    std::string text;
    bool list;
    int bad;
    std::size_t learners;
  } cases[] = {
      {"not a list", "learner 1 2000 Саша\n", false, 0, 0},
      {"an empty file", "", false, 0, 0},
      {"CR LF ends", "pirvo3 learners 1\r\nchosen 1\r\nlearner 1 2000 Саша\r\n", true, 0, 1},
      {"no chosen line", header + "learner 1 2000 Саша\n", true, 1, 1},
      {"a number twice", header + "chosen 1\nlearner 1 2000 Саша\nlearner 1 2000 Маша\n", true,
       1, 1},
      {"a name twice", header + "chosen 1\nlearner 1 2000 Саша\nlearner 2 2000 Саша\n", true, 1,
       1},
      {"no name", header + "chosen 1\nlearner 1 2000\nlearner 2 2000 Маша\n", true, 1, 1},
      {"a target out of range", header + "chosen 1\nlearner 1 99999 Саша\n", true, 1, 0},
      {"a number that is none", header + "chosen x\nlearner 0 2000 Саша\nlearner 2 2000 Маша\n",
       true, 3, 1},
      {"a line cut short", header + "chosen 1\nlearner 1 20", true, 1, 0},
  };
  for (const auto& c : cases) {
    LearnerList list;
    int bad = 0;
    EXPECT_EQ(parseLearners(c.text, list, bad), c.list) << c.what;
    if (!c.list) continue;
    EXPECT_EQ(bad, c.bad) << c.what;
    EXPECT_EQ(list.learners.size(), c.learners) << c.what;
  }
}

TEST(Pirvo3LearnerList, TargetSpeedsAsTyped) {
  const struct {
    const char* text;
    std::int64_t milli;
  } cases[] = {{"2,5", 2500}, {"2.5", 2500},  {"3", 3000},   {" 2,0 ", 2000}, {"0,5", 500},
               {"20", 20000}, {"0,4", -1},    {"20,1", -1},  {"2,55", -1},    {"2,", -1},
               {",5", -1},    {"", -1},       {"два", -1},   {"-1", -1},      {"1e3", -1},
               {"99999999999999999999", -1}};
  for (const auto& c : cases) EXPECT_EQ(parseTargetSpeed(c.text), c.milli) << c.text;
}

TEST(Pirvo3LearnerList, NamesAreOneTrimmedLineOfFortyCharactersAtMost) {
  EXPECT_EQ(learnerName("  Маша\tИванова \n"), "Маша Иванова");
  EXPECT_EQ(learnerName(" \t "), "");
  EXPECT_EQ(learnerName(std::string(40, 'a')), std::string(40, 'a'));
  EXPECT_EQ(learnerName(std::string(41, 'a')), "");
  EXPECT_FALSE(accountName().empty());
}

TEST(Pirvo3LearnerList, EachLearnerHasATextsFolderTheFirstTheOldOne) {
  EXPECT_EQ(learnerTextsDir("/d/pirvo3/texts", kDefaultLearner), fs::path("/d/pirvo3/texts"));
  EXPECT_EQ(learnerTextsDir("/d/pirvo3/texts", 3), fs::path("/d/pirvo3/texts-3"));
  EXPECT_EQ(learnerTextsDir("", 3), fs::path());
}

// A program with its learners file and texts folder in a folder of its own.
class Pirvo3Learners : public ::testing::Test {
 protected:
  Pirvo3Learners() {
    testing::writeLesson(h.dir / "1.txt", testing::testLesson());
  }
  void SetUp() override { h.output(); }

  Frmtre& menu() { return h.menu(); }
  Frmlearn& dialog() { return *h.app.frmlearn(); }
  // Opens the list from the menu by keys: Down, as often as it takes to
  // reach the learner's entry between the two groups of lessons.
  void openList() {
    for (int i = 0; i < 11 && !menu().control("Label15").opaque; ++i) {
      h.app.formKey(menu(), FormKey::Down);
    }
    h.app.formKey(menu(), FormKey::Enter);
    ASSERT_NE(h.app.frmlearn(), nullptr);
  }
  // A whole run of lesson 1 that passes at the default target.
  void passLessonOne(std::int64_t realMilli = 2300) {
    RunRecord run;
    run.lesson = 0;
    run.lessonFile = "1.txt";
    run.complete = true;
    run.keystrokes = 100;
    run.errors = 1;
    run.realMilli = realMilli;
    h.app.recordRun(run);
  }

  fs::path dir = testing::freshDir("learners");
  Harness h{dir, ",", true, dir / "texts", dir / "learners.txt"};
};

TEST_F(Pirvo3Learners, TheFirstStartAsksNothingAndWritesNothing) {
  EXPECT_EQ(h.caption(menu(), "Label15"), "Ученик: Ученик");
  EXPECT_EQ(h.output(), "");
  EXPECT_FALSE(fs::exists(dir / "learners.txt"));
  EXPECT_EQ(h.app.textsDir(), dir / "texts");
  EXPECT_EQ(h.app.targetMilli(), kDefaultTargetMilli);
}

// Runs, texts and ticks: each learner sees only their own.
TEST_F(Pirvo3Learners, LearnersAreKeptApart) {
  std::string why;
  ASSERT_TRUE(TextFolder(dir / "texts").add("Старый", prepareOwnText("мама мыла раму"), why));
  passLessonOne();
  EXPECT_EQ(h.caption(menu(), "Label13", 0), "✓ 2,3");

  h.app.chooseLearnerNamed("Маша");
  EXPECT_EQ(h.output(), "");
  EXPECT_EQ(h.caption(menu(), "Label15"), "Ученик: Маша");
  EXPECT_EQ(h.caption(menu(), "Label13", 0), "");
  EXPECT_EQ(h.app.textsDir(), dir / "texts-2");
  h.app.showFrmtext();
  EXPECT_TRUE(h.app.frmtext()->texts().empty());
  h.app.close(*h.app.frmtext());
  h.app.showFrmstat(0);
  EXPECT_EQ(h.caption(*h.app.frmstat(), "Label5").rfind("Истории пока нет", 0), 0u);
  h.app.close(*h.app.frmstat());

  // Маша's own run, text and tick.
  ASSERT_TRUE(h.app.addOwnText("щука", "Щука"));
  h.app.close(*h.app.frm1());
  passLessonOne(2100);
  EXPECT_EQ(h.caption(menu(), "Label13", 0), "✓ 2,1");
  ASSERT_EQ(h.history.records.size(), 2u);
  EXPECT_EQ(h.history.records[0].learner, kDefaultLearner);
  EXPECT_EQ(h.history.records[1].learner, 2);

  h.app.chooseLearnerNamed("Ученик");
  EXPECT_EQ(h.caption(menu(), "Label13", 0), "✓ 2,3");
  h.app.showFrmtext();
  ASSERT_EQ(h.app.frmtext()->texts().size(), 1u);
  EXPECT_EQ(h.app.frmtext()->texts()[0].name, "Старый");
  h.app.close(*h.app.frmtext());
  h.app.showFrmstat(0);
  EXPECT_FALSE(h.caption(*h.app.frmstat(), "Label5").rfind("Истории пока нет", 0) == 0u);
}

// Choosing another learner ends the lesson under way as the learner
// before's run.
TEST_F(Pirvo3Learners, ALessonUnderWayStaysWithTheLearnerWhoTypedIt) {
  h.chooseLesson(0);
  h.type("ллол");
  h.app.chooseLearnerNamed("Маша");
  EXPECT_EQ(h.app.frm1(), nullptr);
  ASSERT_EQ(h.history.records.size(), 1u);
  EXPECT_EQ(h.history.records[0].learner, kDefaultLearner);
}

// A learner's own target decides, at its edges, with the marks read anew
// when it changes.
TEST_F(Pirvo3Learners, ThePassRuleUsesTheLearnersTarget) {
  const struct {
    std::int64_t target;
    std::int64_t realMilli;
    bool passed;
  } cases[] = {{2500, 2500, true}, {2500, 2499, false}, {500, 500, true}, {20000, 19999, false}};
  for (const auto& c : cases) {
    RunRecord run;
    run.complete = true;
    run.keystrokes = 100;
    run.realMilli = c.realMilli;
    EXPECT_EQ(judgeRun(run, c.target).passed(), c.passed) << c.target << " " << c.realMilli;
  }

  h.app.chooseLearnerNamed("Маша");
  passLessonOne(2300);
  EXPECT_EQ(h.caption(menu(), "Label13", 0), "✓ 2,3");
  h.app.setLearnerTarget(2, 2500);
  EXPECT_EQ(h.app.targetMilli(), 2500);
  EXPECT_EQ(h.caption(menu(), "Label13", 0), "");
  RunRecord run = h.history.records.back();
  EXPECT_EQ(verdictLine(run, h.app.targetMilli(), false, false, ","),
            "Урок не пройден: верных нажатий 99 %, скорость 2,3; нужно скорость не меньше 2,5.");
  // The other learner keeps the default target.
  h.app.chooseLearnerNamed("Ученик");
  EXPECT_EQ(h.app.targetMilli(), kDefaultTargetMilli);
}

// Everything from the keyboard: add, choose, target, rename, remove.
TEST_F(Pirvo3Learners, TheListDialogWorksFromTheKeys) {
  openList();
  EXPECT_EQ(h.output(), "open frmlearn\n");
  EXPECT_EQ(h.caption(dialog(), "Label2", 0), "Ученик — цель 2 зн./с (сейчас)");
  EXPECT_EQ(h.caption(dialog(), "Text2"), "2");

  // Tab reaches the name; Enter adds the learner and chooses them.
  h.type("\tМаша\r");
  EXPECT_EQ(h.app.frmlearn(), nullptr);
  EXPECT_EQ(h.caption(menu(), "Label15"), "Ученик: Маша");
  EXPECT_EQ(h.output(), "closed frmlearn\n");

  openList();
  EXPECT_EQ(h.caption(dialog(), "Label2", 1), "Маша — цель 2 зн./с (сейчас)");
  EXPECT_EQ(dialog().litLearner(), 2);
  // The target of the lit learner: Tab twice, then the field's text.
  h.type("\t\t\b2,5\r");
  EXPECT_EQ(h.caption(dialog(), "Label2", 1), "Маша — цель 2,5 зн./с (сейчас)");
  h.type("\b\b\bабв\r");
  EXPECT_NE(h.output().find("msgbox PIRVO3 | Цель — реальная скорость от 0,5 до 20"),
            std::string::npos);
  // A name taken is refused.
  h.app.giveFocus(dialog(), dialog().control("Text1"));
  h.type("Ученик");
  h.click(dialog(), "Command2");
  EXPECT_EQ(h.output(), "msgbox PIRVO3 | Ученик «Ученик» уже есть.\n");
  // Up lights the first learner, Enter chooses them.
  h.app.typeFormKey(FormKey::Up);
  EXPECT_EQ(dialog().litLearner(), kDefaultLearner);
  h.app.typeFormKey(FormKey::Enter);
  EXPECT_EQ(h.caption(menu(), "Label15"), "Ученик: Ученик");

  // Rename the lit one from the name field.
  openList();
  h.type("\tСаша");
  h.click(dialog(), "Command3");
  EXPECT_EQ(h.caption(dialog(), "Label2", 0), "Саша — цель 2 зн./с (сейчас)");
  EXPECT_EQ(h.caption(menu(), "Label15"), "Ученик: Саша");

  // Removing asks first; OK alone keeps the learner.
  h.output();
  h.click(dialog(), "Command4");
  EXPECT_EQ(h.output().rfind("msgbox PIRVO3 | Удалить ученика «Саша» из списка?", 0), 0u);
  EXPECT_EQ(h.app.learners().learners.size(), 2u);
  h.printer.answerNext("Удалить");
  h.click(dialog(), "Command4");
  ASSERT_EQ(h.app.learners().learners.size(), 1u);
  // The chosen one went: the one left is chosen now.
  EXPECT_EQ(h.caption(menu(), "Label15"), "Ученик: Маша");
  EXPECT_EQ(h.caption(dialog(), "Label2", 0), "Маша — цель 2,5 зн./с (сейчас)");
  h.output();
  h.printer.answerNext("Удалить");
  h.click(dialog(), "Command4");
  EXPECT_EQ(h.output(), "msgbox PIRVO3 | Единственного ученика удалить нельзя.\n");
  h.app.typeFormKey(FormKey::Escape);
  EXPECT_EQ(h.app.frmlearn(), nullptr);

  // All of it is remembered for the next start.
  Harness next(dir, ",", true, dir / "texts", dir / "learners.txt");
  EXPECT_EQ(next.caption(next.menu(), "Label15"), "Ученик: Маша");
  EXPECT_EQ(next.app.targetMilli(), 2500);
  EXPECT_EQ(next.app.learners().nextId(), 3);
  EXPECT_EQ(next.output(), "open frmtre\n");
}

TEST(Pirvo3LearnerFile, ADamagedListIsToldAndKeptAside) {
  const fs::path dir = testing::freshDir("learners-damaged");
  const std::string damaged =
      "pirvo3 learners 1\nchosen 7\nlearner 7 2500 Маша\nlearner 8 ??? Петя\n";
  std::ofstream(dir / "learners.txt") << damaged;
  Harness h(dir, ",", true, dir / "texts", dir / "learners.txt");
  const std::string out = h.output();
  EXPECT_NE(out.find("msgbox PIRVO3 | Список учеников повреждён (" + (dir / "learners.txt").string() +
                     "). Прочитано учеников: 1. Прежний файл сохранён как «learners.txt.damaged-"
                     "20240902-090000»."),
            std::string::npos)
      << out;
  EXPECT_EQ(readFile(dir / "learners.txt.damaged-20240902-090000"), damaged);
  EXPECT_EQ(h.caption(h.menu(), "Label15"), "Ученик: Маша");
  EXPECT_EQ(h.history.learner(), 7);
  // A change writes a whole list again.
  h.app.chooseLearnerNamed("Петя");
  LearnerList list;
  int bad = -1;
  ASSERT_TRUE(parseLearners(readFile(dir / "learners.txt"), list, bad));
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(list.learners.size(), 2u);
  EXPECT_EQ(list.current().id, 9);  // past every number the file named
}

TEST(Pirvo3LearnerFile, AListWithNothingReadableGivesTheAccountsLearner) {
  const fs::path dir = testing::freshDir("learners-garbage");
  std::ofstream(dir / "learners.txt", std::ios::binary) << "\xFF\xFE garbage\n";
  Harness h(dir, ",", true, dir / "texts", dir / "learners.txt");
  EXPECT_NE(h.output().find("Ни одного ученика прочитать не удалось; занимается «Ученик». "
                            "Прежний файл сохранён как «learners.txt.damaged-20240902-090000»."),
            std::string::npos);
  EXPECT_EQ(h.caption(h.menu(), "Label15"), "Ученик: Ученик");
  EXPECT_EQ(h.history.learner(), kDefaultLearner);
}

// A folder that cannot hold the list costs a message per change; the
// change holds while the program runs.
TEST(Pirvo3LearnerFile, AListThatCannotBeWrittenKeepsTheChangeForTheRun) {
  const fs::path dir = testing::freshDir("learners-unwritable");
  std::ofstream(dir / "plain") << "not a folder";
  Harness h(dir, ",", true, dir / "texts", dir / "plain" / "learners.txt");
  h.output();
  h.app.chooseLearnerNamed("Маша");
  const std::string out = h.output();
  EXPECT_EQ(out.rfind("msgbox PIRVO3 | Список учеников не сохранён: не удаётся записать файл ", 0),
            0u)
      << out;
  EXPECT_NE(out.find("Изменение действует до конца работы программы."), std::string::npos);
  EXPECT_EQ(h.caption(h.menu(), "Label15"), "Ученик: Маша");
  EXPECT_EQ(h.history.learner(), 2);
}

TEST(Pirvo3LearnerFile, AListThatCannotBeReadIsLeftAsItIs) {
  const fs::path dir = testing::freshDir("learners-unreadable");
  const struct {
    const char* what;
    testing::OddFile kind;
  } cases[] = {{"a folder", testing::OddFile::Folder},
               {"over a megabyte", testing::OddFile::OverOneMegabyte}};
  for (const auto& c : cases) {
    testing::makeOddFile(dir / "learners.txt", c.kind);
    Harness h(dir, ",", true, dir / "texts", dir / "learners.txt");
    const std::string out = h.output();
    EXPECT_NE(out.find("msgbox PIRVO3 | Список учеников не читается"), std::string::npos)
        << c.what << out;
    EXPECT_EQ(h.caption(h.menu(), "Label15"), "Ученик: Ученик") << c.what;
    // The program works on, without writing over the file.
    const auto before = fs::status(dir / "learners.txt").type();
    const auto size = c.kind == testing::OddFile::Folder ? 0 : fs::file_size(dir / "learners.txt");
    h.app.chooseLearnerNamed("Маша");
    EXPECT_EQ(h.caption(h.menu(), "Label15"), "Ученик: Маша") << c.what;
    EXPECT_EQ(fs::status(dir / "learners.txt").type(), before) << c.what;
    if (c.kind != testing::OddFile::Folder) {
      EXPECT_EQ(fs::file_size(dir / "learners.txt"), size) << c.what;
    }
    EXPECT_EQ(h.output().find("msgbox"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace pirvo3
