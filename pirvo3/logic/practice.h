// Practice of the weakest keys: a lesson made for the learner from the
// history's per-key tallies.
//
// Keys are ranked by their share of wrong keystrokes over the latest runs;
// the three weakest letters of the chosen layout get a lesson of real words
// taken from the seven lessons' texts, chosen so that each of those letters
// makes up at least three times the share of the characters it has in the
// lessons' own texts. Everything here is a pure function of its inputs: the
// same tallies, texts and seed give the same lesson.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "history.h"
#include "key_positions.h"

namespace pirvo3 {

// Runs of the history the ranking looks at: the latest 30, any lesson or
// text. That is a few sessions' worth of typing (a whole lesson is some
// 1,500 keystrokes), so mistakes overcome long ago drop out.
inline constexpr std::size_t kPracticeRuns = 30;
// A key counts only with at least this many keystrokes over those runs:
// below it, one slip would rank a rare key above one missed three times
// in forty.
inline constexpr int kPracticeMinPresses = 10;
// Weak keys a practice lesson is made for, its tasks, and how many times
// their lesson-text share each must reach.
inline constexpr std::size_t kPracticeWeakKeys = 3;
inline constexpr std::size_t kPracticeTasks = 20;
inline constexpr int kPracticeBoost = 3;

// The lesson file name under which practice runs are recorded; no such
// file exists.
std::string practiceFile(KeyLayout layout);
// The layout a practice file name is of; false for any other file.
bool isPracticeFile(const std::string& file, KeyLayout* layout = nullptr);

// The letters of the layout, the keys practice may be made for.
const std::u32string& practiceLetters(KeyLayout layout);

struct WeakKey {
  std::string key;  // the expected character
  int presses = 0;
  int errors = 0;
  // Its share of the characters of the lessons' texts and of the practice
  // lesson made (filled in by makePractice).
  double lessonShare = 0;
  double practiceShare = 0;
  bool operator==(const WeakKey&) const = default;
};

// The letters of the layout with at least kPracticeMinPresses keystrokes
// and at least one wrong, weakest first: by share of wrong keystrokes,
// then by number of wrong ones, then by the character.
std::vector<WeakKey> rankWeakKeys(const std::map<std::string, KeyTally>& tallies,
                                  KeyLayout layout);

// The real words of the lesson lines: lowered, stripped of the signs
// around them, of the layout's letters only, at least three letters long;
// drills (one or two letters repeated, runs of neighbouring keys such as
// "фыва" or "asdf") are left out. In the order met, repeats kept.
std::vector<std::string> lessonWords(const std::vector<std::string>& lines, KeyLayout layout);

// The share of `key` among all characters (blanks included) of the lines.
double charShare(const std::vector<std::string>& lines, const std::string& key);

struct PracticeLesson {
  bool ok = false;
  std::string problem;  // why no lesson could be made, when !ok
  // The keys practised, weakest first (at most kPracticeWeakKeys).
  std::vector<WeakKey> weakKeys;
  // Weak keys passed over because no lesson word holds them; the next in
  // the ranking took their place.
  std::vector<WeakKey> skipped;
  std::vector<std::string> tasks;  // kPracticeTasks lines, each 1 to 30 characters
};

// Makes the practice lesson: `tallies` per expected character over the
// latest runs, `lessonLines` the task lines of the layout's lessons (the
// words and the shares to beat come from them), `seed` for the choice of
// words.
PracticeLesson makePractice(const std::map<std::string, KeyTally>& tallies,
                            const std::vector<std::string>& lessonLines, KeyLayout layout,
                            std::uint64_t seed);

// A seed from the tallies and the clock's second: the same history at the
// same second gives the same lesson.
std::uint64_t practiceSeed(const std::map<std::string, KeyTally>& tallies,
                           std::int64_t localSeconds);

}  // namespace pirvo3
