#include <fstream>

#include <gtest/gtest.h>

#include "frmtext.h"
#include "harness.h"
#include "lesson_file.h"
#include "lessons.h"
#include "own_text.h"

namespace pirvo3 {
namespace {

using testing::Harness;

std::string joined(const std::vector<std::string>& tasks) {
  std::string out;
  for (const std::string& t : tasks) out += (out.empty() ? "" : " ") + t;
  return out;
}

struct TextCase {
  const char* what;
  const char* input;
  bool ok;
  KeyLayout layout;
  const char* text;     // the tasks joined by blanks
  const char* dropped;
};

class Pirvo3OwnTextPrepare : public ::testing::TestWithParam<TextCase> {};

TEST_P(Pirvo3OwnTextPrepare, MakesTasksOrSaysWhyNot) {
  const TextCase& c = GetParam();
  const OwnText text = prepareOwnText(c.input);
  EXPECT_EQ(text.ok, c.ok) << c.what << ": " << text.problem;
  if (!c.ok) {
    EXPECT_FALSE(text.problem.empty());
    EXPECT_TRUE(text.tasks.empty());
    return;
  }
  EXPECT_EQ(text.layout, c.layout) << c.what;
  EXPECT_EQ(joined(text.tasks), c.text) << c.what;
  EXPECT_EQ(text.dropped, c.dropped) << c.what;
  for (const std::string& task : text.tasks) {
    for (char32_t ch : toUtf32(task)) EXPECT_TRUE(typeable(text.layout, ch)) << task;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Pirvo3OwnTextPrepare,
    ::testing::Values(
        TextCase{"typographic signs to their keys, blanks to one space",
                 "«Ёлка» — это…\t\tдерево,\r\n„так“ ‘вот’\u00a0и\u2009всё", true,
                 KeyLayout::Russian, "\"ёлка\" - это... дерево, \"так\" вот и всё", "'"},
        TextCase{"capitals lowered, Latin layout found", "Hello,  World! It's 5 o'clock.", true,
                 KeyLayout::EnglishUs, "hello, world! it's 5 o'clock.", ""},
        TextCase{"untypeable characters dropped once each, words kept apart",
                 "цена€5 € и ☺ улыбка; ¤", true, KeyLayout::Russian, "цена 5 и улыбка;", "€☺¤"},
        TextCase{"Russian signs that only its layout has", "№ 5; ё", true, KeyLayout::Russian,
                 "№ 5; ё", ""},
        TextCase{"the number sign has no key on the Latin layout", "no № 5", true,
                 KeyLayout::EnglishUs, "no 5", "№"},
        TextCase{"mixed alphabets refused", "Привет, world", false, KeyLayout::Russian, "", ""},
        TextCase{"one Latin letter among Russian words refused", "кошка и x", false,
                 KeyLayout::Russian, "", ""},
        TextCase{"empty text refused", "", false, KeyLayout::Russian, "", ""},
        TextCase{"blanks only refused", " \t\r\n \u00a0", false, KeyLayout::Russian, "", ""},
        TextCase{"nothing typeable refused", "☺☺ €", false, KeyLayout::Russian, "", ""}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(Pirvo3OwnText, OneHugeLineIsCutAtWordsIntoLessonLongLines) {
  std::string huge;
  for (int i = 0; i < 20000; ++i) huge += (i % 7 == 0 ? "щука " : "мыло ");
  const std::size_t words = 20000;
  std::u32string longWord(140, U'ы');
  huge += toUtf8(longWord);
  const OwnText text = prepareOwnText(huge);
  ASSERT_TRUE(text.ok);
  std::size_t longest = 0;
  for (const std::string& task : text.tasks) {
    longest = std::max(longest, charCount(task));
    EXPECT_FALSE(task.empty());
    EXPECT_NE(task.front(), ' ');
    EXPECT_NE(task.back(), ' ');
  }
  EXPECT_EQ(longest, kOwnTaskMaxChars);
  // Nothing lost between the lines but the blank where a line was cut
  // (and none inside the word longer than a line).
  std::string all;
  for (const std::string& t : text.tasks) all += t;
  std::erase(all, ' ');
  std::string expected = huge;
  std::erase(expected, ' ');
  EXPECT_TRUE(all == expected) << "the text lost or gained characters";
  // Lines are filled: six four-letter words to a line (29 characters).
  EXPECT_EQ(text.tasks.size(), words / 6 + (words % 6 ? 1 : 0) + 5);
  // The 140-letter word is cut into whole lines and a rest.
  EXPECT_EQ(text.tasks.back(), toUtf8(std::u32string(140 - 4 * kOwnTaskMaxChars, U'ы')));
}

TEST(Pirvo3OwnText, LessonLongestLineIsTheTaskLimit) {
  std::size_t longest = 0;
  for (const Lesson& lesson : lessons()) {
    const LessonLines lines =
        readLessonLines(std::filesystem::path(PIRVO3_DATA_DIR) / lesson.file, kLessonLines);
    for (const std::string& line : lines.lines) longest = std::max(longest, charCount(line));
  }
  EXPECT_EQ(longest, kOwnTaskMaxChars);
}

TEST(Pirvo3OwnText, BytesDecodedAsUtf8OrWindows1251) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\xEF\xBB\xBF" "ёлка", "ёлка"},                   // UTF-8 with a byte-order mark
      {"ёлка", "ёлка"},                                   // UTF-8
      {"\xB8\xEB\xEA\xE0 \xAB\xF2\xFB\xBB", "ёлка «ты»"},  // Windows-1251
      {"\xEF\xBB\xBF", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeTextBytes(c.bytes), c.text);
}

class Pirvo3OwnTextApp : public ::testing::Test {
 protected:
  Pirvo3OwnTextApp() { h.output(); }

  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = h.dir / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // A text of n tasks, each a test lesson's line.
  void openText(int n) {
    // Stored directly: made from text, the short lines would share tasks.
    OwnText own;
    own.ok = true;
    for (int k = 1; k <= n; ++k) own.tasks.push_back(testing::testLine(k));
    std::string why, file;
    ASSERT_TRUE(TextFolder(texts).add("Тест", own, why, &file)) << why;
    StoredText stored;
    ASSERT_TRUE(readStoredText(texts / file, stored));
    h.app.openOwnText(stored);
  }

  std::filesystem::path texts = testing::freshDir("own-texts") / "texts";
  Harness h{testing::freshDir("own-text-data"), ".", true, texts};
};

TEST_F(Pirvo3OwnTextApp, AWindows1251FileIsStoredAndOpenedOnItsLayout) {
  h.app.addOwnTextFile(write("басня.txt", "\xD9\xF3\xEA\xE0 \x97 \xF0\xFB\xE1\xE0\r\n"), "");
  EXPECT_EQ(h.output(), "open frm1\n");
  ASSERT_NE(h.app.frm1(), nullptr);
  EXPECT_EQ(h.typing().caption, "басня");
  EXPECT_EQ(h.typing().targetLine(), "щука - рыба");
  EXPECT_EQ(h.desktop.layouts.back(), kLayoutRussian);
  const std::vector<StoredText> list = TextFolder(texts).list();
  ASSERT_EQ(list.size(), 1U);
  EXPECT_EQ(list[0].name, "басня");
}

TEST_F(Pirvo3OwnTextApp, RefusedTextsStoreNothingAndSayWhy) {
  const struct {
    const char* file;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty.txt", "", "нет ничего, что можно набрать"},
      {"bom.txt", "\xEF\xBB\xBF", "нет ничего, что можно набрать"},
      {"mixed.txt", "мама and papa", "и русские, и латинские буквы"},
  };
  for (const auto& c : cases) {
    h.app.addOwnTextFile(write(c.file, c.bytes), "");
    const std::string out = h.output();
    EXPECT_NE(out.find(c.says), std::string::npos) << c.file << ": " << out;
    EXPECT_EQ(h.app.frm1(), nullptr) << c.file;
  }
  h.app.addOwnTextFile(h.dir / "missing.txt", "");
  EXPECT_NE(h.output().find("Не удаётся открыть файл"), std::string::npos);
  EXPECT_TRUE(TextFolder(texts).list().empty());
}

TEST_F(Pirvo3OwnTextApp, DroppedCharactersAreListedInOneMessage) {
  h.app.addOwnText("Ура ☺ ура €", "Смайлы");
  EXPECT_EQ(h.output(),
            "msgbox PIRVO3 | Этих знаков нет на клавиатуре русской раскладки, они убраны из "
            "текста: «☺» «€».\nopen frm1\n");
  EXPECT_EQ(h.typing().targetLine(), "ура ура");
}

// Where the break, the test question and the end come, by the text's
// length: half-way from 40 tasks, ten tasks before the end from 80.
TEST_F(Pirvo3OwnTextApp, BreakAndTestComeByTheTextsLength) {
  const struct {
    int tasks;
    int breakAt;  // task number on screen when the break opens, 0 never
    int testAt;
  } cases[] = {{1, 0, 0}, {39, 0, 0}, {40, 21, 0}, {79, 40, 0}, {80, 41, 71}, {85, 43, 76}};
  for (const auto& c : cases) {
    openText(c.tasks);
    int breakAt = 0;
    int testAt = 0;
    while (h.app.frm1() && h.typing().taskNumber() <= c.tasks) {
      h.completeTask();
      if (h.app.frmpause() && breakAt == 0) {
        breakAt = h.typing().taskNumber();
        h.click(*h.app.frmpause(), "Command1");
      }
      if (h.app.frmza()) {
        testAt = h.typing().taskNumber();
        h.click(*h.app.frmza(), "Command1");  // the test goes on with the task on screen
        EXPECT_EQ(h.typing().taskNumber(), testAt);
      }
    }
    EXPECT_EQ(breakAt, c.breakAt) << c.tasks;
    EXPECT_EQ(testAt, c.testAt) << c.tasks;
    ASSERT_NE(h.app.frm1(), nullptr);
    EXPECT_EQ(h.typing().taskNumber(), c.tasks + 1);
    EXPECT_FALSE(h.typing().control("Text1").enabled) << c.tasks;
    EXPECT_EQ(h.typing().summary().rfind("Пройдено заданий " + std::to_string(c.tasks) + " из " +
                                             std::to_string(c.tasks) + ";",
                                         0),
              0U)
        << h.typing().summary();
    h.click(h.typing(), "Command1");
    h.output();
  }
  // Every text's runs are in the history under its file, as no lesson's.
  ASSERT_FALSE(h.history.records.empty());
  for (const RunRecord& run : h.history.records) {
    EXPECT_EQ(run.lesson, -1);
    EXPECT_EQ(run.lessonFile.rfind("text-", 0), 0U);
  }
}

TEST_F(Pirvo3OwnTextApp, ALessonAfterATextReadsItsFileAgain) {
  testing::writeLesson(h.dir / "2.txt", testing::testLesson());
  openText(3);
  h.completeTask();
  h.chooseLesson(1);
  EXPECT_FALSE(h.typing().ownText());
  EXPECT_EQ(h.typing().taskTotal(), 85);
  h.completeTask();
  EXPECT_EQ(h.typing().targetLine(), testing::testLine(3));
}

TEST_F(Pirvo3OwnTextApp, ATextOpenedDuringALessonStartsAfresh) {
  testing::writeLesson(h.dir / "2.txt", testing::testLesson());
  h.chooseLesson(1);
  h.completeTask();
  h.completeTask();
  h.type("ъ");
  h.output();
  openText(3);
  EXPECT_EQ(h.output(), "closed frm1\nopen frm1\n");
  EXPECT_EQ(h.typing().taskNumber(), 1);
  EXPECT_EQ(h.typing().errorCount(), 0);
  EXPECT_EQ(h.typing().targetLine(), testing::testLine(1));
  // The lesson so far is in the history, as closing its screen records it.
  ASSERT_EQ(h.history.records.size(), 1U);
  EXPECT_EQ(h.history.records[0].lesson, 1);
  EXPECT_EQ(h.history.records[0].tasks, 2);
  EXPECT_EQ(h.history.records[0].errors, 1);
  // Its three tasks, then the end.
  for (int i = 0; i < 3; ++i) h.completeTask();
  EXPECT_EQ(h.typing().taskNumber(), 4);
  EXPECT_FALSE(h.typing().control("Text1").enabled);
}

TEST_F(Pirvo3OwnTextApp, TheDialogAddsOpensRenamesAndRemoves) {
  ASSERT_TRUE(TextFolder(texts).list().empty());
  h.app.addOwnText("первый", "Один");
  h.click(h.typing(), "Command1");
  h.app.addOwnText("второй", "Два");
  h.click(h.typing(), "Command1");
  h.output();
  // "Один" was passed once (the marks are read a second after the start).
  RunRecord passed;
  passed.lessonFile = "text-001.txt";
  passed.complete = true;
  passed.keystrokes = 40;
  passed.realMilli = 2500;
  h.history.records.push_back(passed);
  h.wait(1000);

  // From the menu by keys: the entry after the seven lessons.
  h.app.typeFormKey(FormKey::Up);
  h.app.typeFormKey(FormKey::Down);
  h.app.typeFormKey(FormKey::Enter);
  ASSERT_NE(h.app.frmtext(), nullptr);
  Frmtext& d = *h.app.frmtext();
  EXPECT_EQ(h.caption(d, "Label2", 0), "Один (русская раскладка, заданий: 1)  ✓ 2.5");
  EXPECT_EQ(h.caption(d, "Label2", 1), "Два (русская раскладка, заданий: 1)");
  EXPECT_EQ(d.litText(), 0);
  h.app.typeFormKey(FormKey::Down);
  EXPECT_EQ(d.litText(), 1);

  // Rename the lit one from the name field.
  h.type("\t\t\tДва!");
  h.click(d, "Command3");
  EXPECT_EQ(h.caption(d, "Label2", 1), "Два! (русская раскладка, заданий: 1)");

  // Removing asks first; OK alone keeps the text.
  h.click(d, "Command4");
  EXPECT_EQ(TextFolder(texts).list().size(), 2U);
  h.printer.answerNext("Удалить");
  h.click(d, "Command4");
  EXPECT_EQ(TextFolder(texts).list().size(), 1U);
  EXPECT_EQ(h.caption(d, "Label2", 0), "Один (русская раскладка, заданий: 1)  ✓ 2.5");

  // Enter opens the lit text.
  h.app.typeFormKey(FormKey::Enter);
  EXPECT_EQ(h.app.frmtext(), nullptr);
  EXPECT_EQ(h.typing().caption, "Один");
  EXPECT_EQ(h.typing().targetLine(), "первый");
}

TEST(Pirvo3OwnTextFolder, FilesThatAreNotTextsArePassedOver) {
  const auto dir = testing::freshDir("text-folder");
  TextFolder folder(dir);
  OwnText text = prepareOwnText("мама мыла раму");
  std::string why;
  ASSERT_TRUE(folder.add("Мама", text, why));
  std::ofstream(dir / "text-007.txt") << "Сломан\nru\nHELLO\n";  // not typeable
  std::ofstream(dir / "text-008.txt") << "Без раскладки\n";
  std::ofstream(dir / "text-009.txt", std::ios::binary) << "\xFF\xFE\n";
  std::ofstream(dir / "notes.txt") << "Чужой\nru\nмама\n";
  const std::vector<StoredText> list = folder.list();
  ASSERT_EQ(list.size(), 1U);
  EXPECT_EQ(list[0].tasks, std::vector<std::string>{"мама мыла раму"});
  // The next text takes a number after the highest in the folder.
  std::string file;
  ASSERT_TRUE(folder.add("Ещё", text, why, &file));
  EXPECT_EQ(file, "text-010.txt");
  // A name is one line.
  ASSERT_TRUE(folder.rename(file, "  две\nстроки ", why));
  EXPECT_EQ(folder.list().back().name, "две строки");
  EXPECT_FALSE(folder.rename(file, " \n", why));
  // A removed text's number, and with it its runs in the history, never
  // passes to a new text.
  ASSERT_TRUE(folder.remove(file, why));
  ASSERT_TRUE(folder.add("Новый", text, why, &file));
  EXPECT_EQ(file, "text-011.txt");
  EXPECT_EQ(folder.list().size(), 2U);
}

}  // namespace
}  // namespace pirvo3
