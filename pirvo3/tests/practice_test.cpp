// Practice of the weakest keys: the ranking, the words taken from the
// lessons and the lesson made of them.
#include "practice.h"

#include <gtest/gtest.h>

#include <set>

#include "lesson_file.h"
#include "lessons.h"
#include "text.h"

namespace pirvo3 {
namespace {

KeyTally tally(int presses, int errors) {
  KeyTally t;
  t.presses = presses;
  t.errors = errors;
  return t;
}

// The task lines of the shipped lessons of a layout.
std::vector<std::string> shippedLines(KeyLayout layout) {
  std::vector<std::string> out;
  for (const Lesson& lesson : lessons()) {
    if (lesson.latin != (layout == KeyLayout::EnglishUs)) continue;
    const LessonLines lines =
        readLessonLines(std::filesystem::path(PIRVO3_DATA_DIR) / lesson.file, kLessonLines);
    for (std::size_t i = 1; i + 1 < lines.lines.size(); ++i) out.push_back(lines.lines[i]);
  }
  return out;
}

std::vector<std::string> keysOf(const PracticeLesson& lesson) {
  std::vector<std::string> out;
  for (const WeakKey& k : lesson.weakKeys) out.push_back(k.key);
  return out;
}

TEST(Pirvo3PracticeRanking, WeakestFirstWithEnoughKeystrokes) {
  const std::map<std::string, KeyTally> tallies = {
      {"ы", tally(20, 5)},   // 25 %
      {"щ", tally(10, 3)},   // 30 %, just enough keystrokes
      {"ж", tally(40, 10)},  // 25 %, more errors than "ы": before it
      {"ф", tally(9, 9)},    // too few keystrokes to count
      {"а", tally(50, 0)},   // no errors
      {" ", tally(90, 30)},  // not a letter
      {"7", tally(30, 10)},  // not a letter
      {"d", tally(30, 10)},  // the other layout
  };
  const std::vector<WeakKey> ranked = rankWeakKeys(tallies, KeyLayout::Russian);
  std::vector<std::string> keys;
  for (const WeakKey& k : ranked) keys.push_back(k.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"щ", "ж", "ы"}));
  EXPECT_EQ(rankWeakKeys(tallies, KeyLayout::EnglishUs).size(), 1u);
}

TEST(Pirvo3PracticeWords, DrillsAreNotWords) {
  const struct {
    const char* line;
    KeyLayout layout;
    std::vector<std::string> words;
  } rows[] = {
      {"оолл лоло ддлл", KeyLayout::Russian, {}},
      {"фыва олдж кенг цушщ чсбю мить", KeyLayout::Russian, {}},
      {"мама мыла раму", KeyLayout::Russian, {"мыла", "раму"}},
      {"в чащах юга жил бы цитрус", KeyLayout::Russian, {"чащах", "юга", "жил", "цитрус"}},
      {"Ёлка, ёжик!", KeyLayout::Russian, {"ёлка", "ёжик"}},
      {"asdf jkl; fdsa qwer zxcv", KeyLayout::EnglishUs, {}},
      {"dad had a salad.", KeyLayout::EnglishUs, {"dad", "had", "salad"}},
      {"jjjj kjkj don't 90", KeyLayout::EnglishUs, {}},
      {"the quick brown fox", KeyLayout::Russian, {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(lessonWords({row.line}, row.layout), row.words) << row.line;
  }
}

// The lesson made from the shipped lessons for a realistic history: the
// weak keys' share of the characters at least three times their share of
// the lessons' texts, every task a line the typing screen takes.
class Pirvo3PracticeLesson : public ::testing::Test {
 protected:
  static std::map<std::string, KeyTally> weakOn(const std::vector<std::string>& keys) {
    std::map<std::string, KeyTally> t;
    int errors = 12;
    for (const std::string& k : keys) t[k] = tally(40, errors--);
    t["о"] = tally(300, 2);
    t["a"] = tally(300, 2);
    return t;
  }
};

TEST_F(Pirvo3PracticeLesson, WeakKeysAtLeastThreeTimesTheirLessonShare) {
  // Keys that together make up more than a tenth of the lessons' texts
  // cannot all be tripled by real words and blanks between them: such a
  // lesson gets as close as the words allow.
  const struct {
    KeyLayout layout;
    std::vector<std::string> weak;
    double boost;
  } rows[] = {
      {KeyLayout::Russian, {"ы", "щ", "ж"}, kPracticeBoost},
      {KeyLayout::Russian, {"ъ", "э", "ю"}, kPracticeBoost},
      {KeyLayout::Russian, {"ш", "ц", "ч"}, kPracticeBoost},
      {KeyLayout::Russian, {"р", "к", "м"}, 2.5},  // 11 % of the lessons' characters
      {KeyLayout::EnglishUs, {"q", "z", "x"}, kPracticeBoost},
      {KeyLayout::EnglishUs, {"r", "t", "y"}, kPracticeBoost},  // 10 %
  };
  for (const auto& row : rows) {
    const std::vector<std::string> lines = shippedLines(row.layout);
    const std::set<std::string> words = [&] {
      const std::vector<std::string> w = lessonWords(lines, row.layout);
      return std::set<std::string>(w.begin(), w.end());
    }();
    for (std::uint64_t seed : {1u, 2u, 77u}) {
      const PracticeLesson lesson = makePractice(weakOn(row.weak), lines, row.layout, seed);
      SCOPED_TRACE(row.weak[0] + " seed " + std::to_string(seed));
      ASSERT_TRUE(lesson.ok) << lesson.problem;
      EXPECT_EQ(keysOf(lesson), row.weak);
      ASSERT_EQ(lesson.tasks.size(), kPracticeTasks);
      for (const WeakKey& key : lesson.weakKeys) {
        EXPECT_GT(key.lessonShare, 0) << key.key;
        EXPECT_NEAR(key.lessonShare, charShare(lines, key.key), 1e-12);
        EXPECT_NEAR(key.practiceShare, charShare(lesson.tasks, key.key), 1e-12);
        EXPECT_GE(key.practiceShare, row.boost * key.lessonShare) << key.key;
      }
      std::set<std::string> used;
      for (const std::string& task : lesson.tasks) {
        EXPECT_GE(charCount(task), 1u);
        EXPECT_LE(charCount(task), 30u) << task;
        EXPECT_EQ(task.find("  "), std::string::npos) << task;
        EXPECT_NE(task.front(), ' ');
        EXPECT_NE(task.back(), ' ');
        std::size_t start = 0;
        while (start <= task.size()) {
          std::size_t end = task.find(' ', start);
          if (end == std::string::npos) end = task.size();
          const std::string word = task.substr(start, end - start);
          EXPECT_TRUE(words.count(word)) << word;
          used.insert(word);
          start = end + 1;
        }
      }
      // Mixed with other words: not one word over and over.
      EXPECT_GE(used.size(), 25u);
    }
  }
}

TEST_F(Pirvo3PracticeLesson, SameHistoryAndSecondGiveTheSameLesson) {
  const std::vector<std::string> lines = shippedLines(KeyLayout::Russian);
  const auto tallies = weakOn({"ы", "щ", "ж"});
  const std::uint64_t seed = practiceSeed(tallies, 1'725'267'600);
  EXPECT_EQ(seed, practiceSeed(tallies, 1'725'267'600));
  const PracticeLesson a = makePractice(tallies, lines, KeyLayout::Russian, seed);
  const PracticeLesson b = makePractice(tallies, lines, KeyLayout::Russian, seed);
  EXPECT_EQ(a.tasks, b.tasks);
  // Another second, or another history, gives another lesson.
  const std::uint64_t later = practiceSeed(tallies, 1'725'267'601);
  auto more = tallies;
  ++more["ы"].presses;
  const std::uint64_t grown = practiceSeed(more, 1'725'267'600);
  EXPECT_NE(later, seed);
  EXPECT_NE(grown, seed);
  EXPECT_NE(makePractice(tallies, lines, KeyLayout::Russian, later).tasks, a.tasks);
  EXPECT_NE(makePractice(more, lines, KeyLayout::Russian, grown).tasks, a.tasks);
}

TEST_F(Pirvo3PracticeLesson, TooLittleHistoryMakesNoLesson) {
  const std::vector<std::string> lines = shippedLines(KeyLayout::Russian);
  const struct {
    const char* what;
    std::map<std::string, KeyTally> tallies;
  } rows[] = {
      {"no history", {}},
      {"no errors", {{"ы", tally(200, 0)}}},
      {"too few keystrokes", {{"ы", tally(kPracticeMinPresses - 1, 5)}}},
      {"errors on the other layout only", {{"s", tally(200, 40)}}},
      {"errors on blanks and signs only", {{" ", tally(200, 40)}, {",", tally(20, 5)}}},
  };
  for (const auto& row : rows) {
    const PracticeLesson lesson = makePractice(row.tallies, lines, KeyLayout::Russian, 1);
    EXPECT_FALSE(lesson.ok) << row.what;
    EXPECT_TRUE(lesson.tasks.empty()) << row.what;
    EXPECT_NE(lesson.problem.find("мало ошибок"), std::string::npos) << row.what;
  }
  // One key with enough keystrokes is enough for a lesson of that key.
  const PracticeLesson one =
      makePractice({{"щ", tally(kPracticeMinPresses, 1)}}, lines, KeyLayout::Russian, 1);
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(keysOf(one), std::vector<std::string>{"щ"});
  EXPECT_EQ(one.tasks.size(), kPracticeTasks);
}

TEST_F(Pirvo3PracticeLesson, KeyInNoWordGivesItsPlaceToTheNext) {
  // Lesson texts without any word holding "ъ": the weakest key is passed
  // over, and the fourth weakest is practised in its place.
  const std::vector<std::string> lines = {"мама мыла раму", "в чащах юга жил бы цитрус",
                                          "шла саша по шоссе", "съел подъезд", "жук лыжи"};
  std::vector<std::string> noHard;
  for (const std::string& l : lines) {
    if (l.find("ъ") == std::string::npos) noHard.push_back(l);
  }
  const std::map<std::string, KeyTally> tallies = {
      {"ъ", tally(20, 10)}, {"щ", tally(20, 8)}, {"ы", tally(20, 6)}, {"ж", tally(20, 4)}};
  const PracticeLesson lesson = makePractice(tallies, noHard, KeyLayout::Russian, 5);
  ASSERT_TRUE(lesson.ok);
  EXPECT_EQ(keysOf(lesson), (std::vector<std::string>{"щ", "ы", "ж"}));
  ASSERT_EQ(lesson.skipped.size(), 1u);
  EXPECT_EQ(lesson.skipped[0].key, "ъ");
  for (const std::string& task : lesson.tasks) EXPECT_EQ(task.find("ъ"), std::string::npos);

  // With words for none of the weak keys there is no lesson.
  const PracticeLesson none =
      makePractice({{"ъ", tally(20, 10)}}, noHard, KeyLayout::Russian, 5);
  EXPECT_FALSE(none.ok);
  EXPECT_FALSE(none.problem.empty());
}

TEST_F(Pirvo3PracticeLesson, LongWordsNeverMakeALongLine) {
  // A 35-letter word cannot be placed; a 30-letter one fills a line alone.
  const std::string w31 = "превысокомногорассмотрительствующий";
  const std::string w30 = "превысокомногорассмотрительств";
  const PracticeLesson lesson = makePractice({{"щ", tally(30, 9)}, {"ы", tally(30, 9)}},
                                             {w31, w30, "лыжи мыло", "жил был"},
                                             KeyLayout::Russian, 3);
  ASSERT_EQ(charCount(w30), 30u);
  ASSERT_EQ(lessonWords({w31, w30}, KeyLayout::Russian), (std::vector<std::string>{w31, w30}));
  ASSERT_TRUE(lesson.ok);
  bool alone = false;
  for (const std::string& task : lesson.tasks) {
    EXPECT_LE(charCount(task), 30u) << task;
    EXPECT_EQ(task.find(w31), std::string::npos);
    alone = alone || task == w30;
  }
  EXPECT_TRUE(alone);
}

}  // namespace
}  // namespace pirvo3
