// The learners who share the program: each has a name, a target speed
// and, under a number that never changes, a history, own texts and
// lesson marks of their own.
//
// The list lives in one small UTF-8 file beside the history:
//
//   pirvo3 learners 1
//   chosen 2
//   last 3
//   learner 1 2000 Саша
//   learner 2 2500 Маша
//
// (the number, the target real speed in thousandths of a character a
// second, the name; "last" is the highest number given so far). A number
// is never given twice, so a new learner never inherits the data of one
// removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pirvo3 {

// The learner whose history the program kept before there were several:
// the runs of older history files and the texts of the old folder are
// theirs.
inline constexpr std::int64_t kDefaultLearner = 1;

struct Learner {
  std::int64_t id = kDefaultLearner;
  std::string name;
  std::int64_t targetMilli = 2000;
  bool operator==(const Learner&) const = default;
};

struct LearnerList {
  std::vector<Learner> learners;  // in the order added
  std::int64_t chosen = kDefaultLearner;
  // The highest number given so far, removed learners' included.
  std::int64_t lastId = kDefaultLearner;

  // The learner of that number or name, or null.
  const Learner* find(std::int64_t id) const;
  const Learner* findNamed(const std::string& name) const;
  // The chosen learner; the first one when the chosen number is unknown.
  const Learner& current() const;
  // A number no learner of the list has had (above every one listed and
  // every one given before).
  std::int64_t nextId() const;
  bool operator==(const LearnerList&) const = default;
};

// The list of a first start: one learner, number 1, with the account's
// name and the default target.
LearnerList defaultLearners(const std::string& name);

// The file's text, and back. Reading keeps every line it understands;
// `bad` counts those it does not (a damaged file). A text without the
// first line is not a list at all: false.
std::string formatLearners(const LearnerList& list);
bool parseLearners(const std::string& text, LearnerList& list, int& bad);

enum class LearnersFile {
  Missing,     // no file yet: the list of a first start
  Ok,
  Damaged,     // lines that make no sense; those that do were kept
  Unreadable,  // cannot be read (rights, not a regular file, too large)
};

struct LearnersLoad {
  LearnersFile status = LearnersFile::Missing;
  LearnerList list;
  std::size_t read = 0;  // learners read from the file
  std::string detail;    // why a file could not be read
};

// Reads the list; a damaged or unreadable file gives the lines it could
// read, or the list of a first start.
LearnersLoad loadLearners(const std::filesystem::path& file, const std::string& defaultName);
// Writes the list whole (a new file renamed over the old one); false with
// why when it cannot.
bool saveLearners(const std::filesystem::path& file, const LearnerList& list, std::string& why);
// Copies a damaged list aside, to FILE.damaged-YYYYMMDD-HHMMSS; the copy's
// name, empty when none could be made.
std::string copyAsideLearners(const std::filesystem::path& file, std::int64_t localSeconds);

// A name as a learner may have it: trimmed, one line, 1 to 40 characters;
// empty when the text cannot be one.
std::string learnerName(const std::string& text);
// A target speed as typed ("2,5", "2.5", "3"): thousandths, 0.5 to 20
// characters a second, at most one decimal; -1 when it is not one.
std::int64_t parseTargetSpeed(const std::string& text);

// The name of the account the program runs under: the full name of its
// passwd entry (up to the first comma), else its login name, else
// "Ученик".
std::string accountName();

// The folder of a learner's own texts: the default learner keeps the
// folder of older versions, `base` itself; learner N uses `base`-N beside
// it.
std::filesystem::path learnerTextsDir(const std::filesystem::path& base, std::int64_t learner);

}  // namespace pirvo3
