// The practice of the weakest keys as the learner meets it: the menu entry,
// the choice of letters, the lesson on the typing screen, its record in the
// history and the statistics window's line on it.
#include <gtest/gtest.h>

#include "frmprac.h"
#include "harness.h"
#include "lessons.h"
#include "practice.h"

namespace pirvo3 {
namespace {

using testing::Harness;

std::filesystem::path dataWithLessons() {
  const auto dir = testing::freshDir("practice");
  for (const Lesson& lesson : lessons()) {
    std::filesystem::copy_file(std::filesystem::path(PIRVO3_DATA_DIR) / lesson.file,
                               dir / lesson.file);
  }
  return dir;
}

// A run of lesson `lesson` with these tallies per expected character.
RunRecord runWith(int lesson, const std::map<std::string, std::pair<int, int>>& keys) {
  RunRecord run;
  run.lesson = lesson;
  run.lessonFile = lesson >= 0 ? lessons()[static_cast<std::size_t>(lesson)].file : "";
  run.complete = true;
  for (const auto& [key, tally] : keys) {
    run.keys[key].presses = tally.first;
    run.keys[key].errors = tally.second;
    run.keystrokes += tally.first;
    run.errors += tally.second;
  }
  return run;
}

class Pirvo3Practice : public ::testing::Test {
 protected:
  Harness h{dataWithLessons()};
  Control& entry() { return h.menu().control("Label14"); }
};

TEST_F(Pirvo3Practice, TheEntryWaitsForARunWithAnError) {
  h.history.add(runWith(0, {{"ф", {40, 0}}}));
  h.wait(1000);  // the history is read a second after the start
  EXPECT_FALSE(entry().enabled);
  // Up and Down pass it over (from "Четвёртый урок" to the learner's
  // entry), a click does nothing, and a script's "practice" is told why.
  for (int i = 0; i < 5; ++i) h.app.typeFormKey(FormKey::Down);
  EXPECT_TRUE(h.menu().control("Label15").opaque);
  h.app.typeFormKey(FormKey::Down);
  EXPECT_TRUE(h.menu().control("Label1", 4).opaque);
  h.click(h.menu(), "Label14");
  EXPECT_EQ(h.app.frmprac(), nullptr);
  h.output();
  h.app.openPractice(KeyLayout::Russian);
  EXPECT_EQ(h.app.frm1(), nullptr);
  EXPECT_NE(h.output().find("нет ни одной ошибки"), std::string::npos);

  // A run with an error, recorded now, enables it at once.
  h.chooseLesson(0);
  h.type("лж");
  h.app.closeBox(h.typing());
  EXPECT_TRUE(entry().enabled);
}

TEST_F(Pirvo3Practice, AHistoryWithAnErrorEnablesItASecondAfterTheStart) {
  Harness later{dataWithLessons()};
  later.history.add(runWith(0, {{"ф", {40, 1}}}));
  EXPECT_FALSE(later.menu().control("Label14").enabled);
  later.wait(1000);
  EXPECT_TRUE(later.menu().control("Label14").enabled);
}

TEST_F(Pirvo3Practice, FromTheKeyboardALessonOfTwentyTasksRunsStraightThrough) {
  h.history.add(runWith(1, {{"ы", {40, 12}}, {"щ", {20, 8}}, {"ж", {30, 5}}, {"о", {90, 1}}}));
  h.wait(1000);
  ASSERT_TRUE(entry().enabled);
  // Down past "Четвёртый урок" lights it; Enter opens the choice.
  for (int i = 0; i < 5; ++i) h.app.typeFormKey(FormKey::Down);
  EXPECT_TRUE(entry().opaque);
  EXPECT_EQ(h.caption(h.menu(), "Label7"), kPracticeDescription);
  h.app.typeFormKey(FormKey::Enter);
  ASSERT_NE(h.app.frmprac(), nullptr);
  // English letters: too little history for them, said in a message.
  h.wait(600);
  h.type("\t");
  ASSERT_NE(h.app.frmprac()->focus(), nullptr);
  EXPECT_EQ(h.app.frmprac()->focus()->name, "Command2");
  h.output();
  h.type("\r");
  EXPECT_EQ(h.app.frmprac(), nullptr);
  EXPECT_EQ(h.app.frm1(), nullptr);
  EXPECT_NE(h.output().find("мало ошибок на английских буквах"), std::string::npos);
  // Tab reaches the entry after the links, and Enter follows it too.
  for (int i = 0; i < 4; ++i) h.type("\t");
  ASSERT_NE(h.menu().focus(), nullptr);
  EXPECT_EQ(h.menu().focus()->name, "Label14");
  h.type("\r");
  ASSERT_NE(h.app.frmprac(), nullptr);
  h.wait(600);
  h.type("\r");  // "Русские буквы", focused first

  ASSERT_NE(h.app.frm1(), nullptr);
  EXPECT_EQ(h.typing().caption, "Трудные клавиши: щ, ы, ж");  // 40 %, 30 %, 17 %
  EXPECT_EQ(h.caption(h.typing(), "Label19"), "practice-ru");
  EXPECT_EQ(h.typing().taskTotal(), static_cast<int>(kPracticeTasks));
  EXPECT_EQ(h.desktop.layouts.back(), kLayoutRussian);
  for (std::size_t i = 0; i < kPracticeTasks; ++i) {
    h.completeTask();
    h.wait(1000);
    EXPECT_EQ(h.app.frmpause(), nullptr);
    EXPECT_EQ(h.app.frmza(), nullptr);
  }
  EXPECT_FALSE(h.typing().control("Text1").enabled);  // the end
  const RunRecord& run = h.history.records.back();
  EXPECT_EQ(run.lessonFile, "practice-ru");
  EXPECT_EQ(run.lesson, -1);
  EXPECT_TRUE(run.complete);
  EXPECT_EQ(run.tasks, static_cast<int>(kPracticeTasks));
  EXPECT_EQ(run.learner, kDefaultLearner);
}

// Practice is the chosen learner's, as the rest of the history is: another
// learner's mistakes neither enable the entry nor make the lesson.
TEST_F(Pirvo3Practice, LearnersAreKeptApartForPracticeToo) {
  h.history.add(runWith(1, {{"ы", {40, 12}}, {"щ", {20, 8}}}));  // the default learner's
  h.wait(1000);
  ASSERT_TRUE(entry().enabled);

  h.app.chooseLearnerNamed("Маша");
  EXPECT_FALSE(entry().enabled);
  PracticeFigures figures;
  ASSERT_TRUE(h.history.practiceFigures(practiceFile(KeyLayout::Russian), kPracticeRuns, figures).ok);
  EXPECT_FALSE(figures.anyError);
  EXPECT_TRUE(figures.recent.empty());
  h.output();
  h.app.openPractice(KeyLayout::Russian);
  EXPECT_EQ(h.app.frm1(), nullptr);
  EXPECT_NE(h.output().find("нет ни одной ошибки"), std::string::npos);

  // Маша's own mistakes on "ж" enable it, and only they make her lesson;
  // her practice run is hers, and its first run hers alone.
  h.history.add(runWith(1, {{"ж", {40, 12}}, {"ы", {40, 0}}}));
  h.app.chooseLearnerNamed("Ученик");
  EXPECT_TRUE(entry().enabled);
  h.app.chooseLearnerNamed("Маша");
  EXPECT_TRUE(entry().enabled);
  h.app.openPractice(KeyLayout::Russian);
  ASSERT_NE(h.app.frm1(), nullptr);
  EXPECT_EQ(h.typing().caption, "Трудные клавиши: ж");
  h.completeTask();
  h.app.closeBox(h.typing());
  EXPECT_EQ(h.history.records.back().lessonFile, "practice-ru");
  EXPECT_EQ(h.history.records.back().learner, 2);
  ASSERT_TRUE(h.history.practiceFigures(practiceFile(KeyLayout::Russian), kPracticeRuns, figures).ok);
  EXPECT_EQ(figures.firstPractice, h.history.records.back().id);
  EXPECT_EQ(figures.runsBefore, 1);
  EXPECT_EQ(figures.recent.count("щ"), 0u);

  h.app.chooseLearnerNamed("Ученик");
  ASSERT_TRUE(h.history.practiceFigures(practiceFile(KeyLayout::Russian), kPracticeRuns, figures).ok);
  EXPECT_EQ(figures.firstPractice, 0);
  EXPECT_EQ(figures.recent.at("ы").errors, 12);
  EXPECT_EQ(figures.recent.count("ж"), 0u);
}

TEST_F(Pirvo3Practice, TheSameHistoryAtTheSameSecondGivesTheSameLesson) {
  h.history.add(runWith(1, {{"ы", {40, 12}}, {"щ", {20, 8}}, {"ж", {30, 5}}}));
  auto lines = [&] {
    h.app.openPractice(KeyLayout::Russian);
    return h.typing().taskLines();
  };
  const std::vector<std::string> first = lines();
  EXPECT_EQ(lines(), first);
  h.wait(1000);
  EXPECT_NE(lines(), first);
}

TEST_F(Pirvo3Practice, TheStatisticsWindowShowsWhetherThePractisedKeysGotBetter) {
  h.history.add(runWith(0, {{"ы", {40, 20}}, {"щ", {20, 10}}, {"ж", {30, 3}}}));
  RunRecord practice = runWith(-1, {{"ы", {40, 4}}, {"щ", {30, 2}}});
  practice.lessonFile = practiceFile(KeyLayout::Russian);
  h.history.add(practice);
  h.history.add(runWith(2, {{"ы", {10, 0}}, {"ж", {10, 1}}}));
  h.app.showFrmstat(0);
  const Control& line = h.app.frmstat()->control("Label14");
  EXPECT_TRUE(line.visible);
  EXPECT_EQ(line.caption,
            "Трудные клавиши, доля ошибок до тренировок → после них: «ы» 50 % → 8 %, "
            "«щ» 50 % → 7 %, «ж» 10 % → 10 % (попыток после: 2)");
  // An English lesson speaks of the English letters.
  h.history.add(runWith(4, {{"a", {10, 1}}}));
  h.app.frmstat()->showLesson(4);
  EXPECT_EQ(line.caption,
            "Трудные клавиши английских букв ещё не тренировали (меню, «Трудные клавиши»).");
}

}  // namespace
}  // namespace pirvo3
