// The lesson history: one record for every run of the typing screen, with
// the figures the screen showed and, for every expected character, how
// often it was typed wrong and what came instead.
//
// The forms talk to a HistoryStore; the program keeps it in a database file
// (window layer), tests in memory. A store never throws: every operation
// reports what went wrong in a StoreResult, and the forms tell the user.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "learners.h"
#include "lessons.h"

namespace pirvo3 {

// Keystrokes of one run made while one character was expected.
struct KeyTally {
  int presses = 0;  // all of them
  int errors = 0;   // the wrong ones
  std::map<std::string, int> typedInstead;  // what came instead, how often
  bool operator==(const KeyTally&) const = default;
};

// Counts one keystroke: `typed` arrived while `expected` was the next
// letter. A keystroke with nothing expected is not counted.
void countKeystroke(std::map<std::string, KeyTally>& keys, const std::string& expected,
                    const std::string& typed);

struct RunRecord {
  std::int64_t id = 0;  // given by the store
  // The learner whose run it is: the store's learner when it was added.
  std::int64_t learner = kDefaultLearner;
  // Local date and time (TimerService::localSeconds) of the run's first
  // keystroke and of its end.
  std::int64_t started = 0;
  std::int64_t finished = 0;
  int lesson = -1;  // index in the lesson menu
  std::string lessonFile;
  bool test = false;      // the test of the last tasks
  bool complete = false;  // reached its end; false when closed midway
  // The figures as the screen showed them: tasks as the summary counts
  // them (task number less one), seconds, keystrokes, errors, and both
  // speeds (in thousandths, and as the captions read).
  int tasks = 0;
  int seconds = 0;
  int keystrokes = 0;
  int errors = 0;
  std::int64_t nominalMilli = 0;
  std::int64_t realMilli = 0;
  std::string nominalShown;
  std::string realShown;
  std::map<std::string, KeyTally> keys;  // by expected character
  bool operator==(const RunRecord&) const = default;
};

// Passing a lesson (or an own text): one whole run, the lesson typed to
// its end or to the test of its last tasks (not the test itself, not a
// run closed midway), with at least 97 % of its keystrokes right and at
// least the target real speed.
inline constexpr int kPassPercent = 97;
// The target real speed, in thousandths of a character a second.
inline constexpr std::int64_t kDefaultTargetMilli = 2000;

struct PassVerdict {
  bool whole = false;     // a whole run, which can pass
  bool accurate = false;  // enough keystrokes right
  bool fast = false;      // the target speed reached
  int percent = 0;        // keystrokes right, per cent, cut
  bool passed() const { return whole && accurate && fast; }
};

PassVerdict judgeRun(const RunRecord& run, std::int64_t targetMilli);

// The summary's line on a whole run: passed or not, and what was missing.
// `ownText` words it for a text rather than a lesson, `beforeTest` for the
// part before the test when the summary shows the test's figures.
std::string verdictLine(const RunRecord& run, std::int64_t targetMilli, bool ownText,
                        bool beforeTest, const std::string& decimalSeparator);

// A lesson or own text passed, by its file, with the best real speed of
// its passing runs.
struct LessonMark {
  std::string lessonFile;
  std::int64_t bestRealMilli = 0;
  bool operator==(const LessonMark&) const = default;
};

// Adds the run to the marks when it passes.
void markRun(std::vector<LessonMark>& marks, const RunRecord& run, std::int64_t targetMilli);
// The mark of a lesson file, or null when it has not been passed.
const LessonMark* findMark(const std::vector<LessonMark>& marks, const std::string& lessonFile);

enum class HistoryFault {
  None,
  CannotOpen,  // the file or its folder cannot be opened or created
  ReadOnly,    // the file or its folder cannot be written
  Locked,      // another copy of the program holds the file
  Newer,       // written by a newer version of the program
  Damaged,     // damaged, and could not be put aside
  Failed,      // any other database error
};

struct StoreResult {
  bool ok = true;
  HistoryFault fault = HistoryFault::None;
  std::string path;    // the history file
  std::string detail;  // the database's own words, for the curious
  // A damaged file found on the way was renamed to this and the history
  // started afresh (the operation itself may have succeeded).
  std::string setAside;
};

// The figures of the statistics window for one lesson.
struct Mistake {
  int count = 0;
  std::string expected;
  std::string typed;
  bool operator==(const Mistake&) const = default;
};

struct LessonStatistics {
  int lesson = -1;    // the lesson of the figures, -1 when none
  int recorded = 0;   // runs of the lesson
  bool any = false;   // whether any lesson has a run
  // The latest runs of the lesson, oldest first, without their tallies.
  std::vector<RunRecord> latest;
  // Keystrokes and wrong ones per expected character over `latest`
  // (typedInstead left empty).
  std::map<std::string, KeyTally> keys;
  // The most frequent wrong keys over `latest`: most often first, ties in
  // the order of the expected, then the typed character (byte order).
  std::vector<Mistake> mistakes;
  bool operator==(const LessonStatistics&) const = default;
};

// The statistics of `runs` (the latest of one lesson, oldest first, with
// their tallies), as a store computes them; `recorded` and `any` are left
// to the caller.
LessonStatistics statisticsOf(std::vector<RunRecord> runs, std::size_t mistakes);

// Keystrokes and wrong ones per expected character (typedInstead left
// empty) over spans of the latest runs, for the practice of the weakest
// keys.
struct PracticeFigures {
  bool anyError = false;  // some run of the learner's has a wrong keystroke
  // The latest runs, of any lesson or text.
  std::map<std::string, KeyTally> recent;
  // The first run recorded under the practice file, 0 when there is none;
  // the latest runs before it, and the latest from it on.
  std::int64_t firstPractice = 0;
  std::map<std::string, KeyTally> before;
  std::map<std::string, KeyTally> since;
  int runsBefore = 0;
  int runsSince = 0;
  bool operator==(const PracticeFigures&) const = default;
};

struct HistorySummary {
  std::array<int, kLessonCount> runs{};  // recorded runs per lesson
  int latestLesson = -1;                 // lesson of the latest run, -1 none
  int total() const;
};

// Every reading and recording of a store is the learner's it is set to:
// runs are added as theirs, and only theirs are read.
class HistoryStore {
 public:
  virtual ~HistoryStore() = default;
  void setLearner(std::int64_t learner) { learner_ = learner; }
  std::int64_t learner() const { return learner_; }
  // Adds a run with its key tallies, as the learner's: all of it or
  // nothing.
  virtual StoreResult add(const RunRecord& run) = 0;
  // The latest `limit` runs of a lesson, oldest first, with their tallies.
  virtual StoreResult runs(int lesson, std::size_t limit, std::vector<RunRecord>& out) = 0;
  virtual StoreResult summary(HistorySummary& out) = 0;
  // The lessons and own texts passed (see judgeRun), by file name.
  virtual StoreResult marks(std::int64_t targetMilli, std::vector<LessonMark>& out) = 0;
  // The statistics window's figures of a lesson: its latest `limit` runs
  // and the `mistakes` most frequent wrong keys over them. Lesson -1: the
  // lesson of the latest run of a lesson (not an own text), if any.
  virtual StoreResult lessonStatistics(int lesson, std::size_t limit, std::size_t mistakes,
                                       LessonStatistics& out) = 0;
  // The keys' figures of practice: each span the latest `runs` runs of the
  // chosen learner (see PracticeFigures); `practiceFile` the lesson file
  // practice is recorded under.
  virtual StoreResult practiceFigures(const std::string& practiceFile, std::size_t runs,
                                      PracticeFigures& out) = 0;
  // While held (by an open window), the store keeps what it needs open
  // between operations; otherwise it lets go of it after each one. Holds
  // nest.
  virtual void hold() {}
  virtual void release() {}

 protected:
  std::int64_t learner_ = kDefaultLearner;
};

// A store in memory, for tests; `fault` makes every operation fail.
class MemoryHistoryStore : public HistoryStore {
 public:
  StoreResult add(const RunRecord& run) override;
  StoreResult runs(int lesson, std::size_t limit, std::vector<RunRecord>& out) override;
  StoreResult summary(HistorySummary& out) override;
  StoreResult marks(std::int64_t targetMilli, std::vector<LessonMark>& out) override;
  StoreResult lessonStatistics(int lesson, std::size_t limit, std::size_t mistakes,
                               LessonStatistics& out) override;
  StoreResult practiceFigures(const std::string& practiceFile, std::size_t runs,
                              PracticeFigures& out) override;

  // Every learner's runs, in the order added.
  std::vector<RunRecord> records;
  HistoryFault fault = HistoryFault::None;
  // Reported once with the next operation, as a damaged file put aside.
  std::string setAside;

 private:
  StoreResult result();
};

// What the user is told, in a message box, when a run could not be written.
std::string recordFailureText(const StoreResult& result);
// What the statistics window says when the history cannot be read.
std::string readFailureText(const StoreResult& result);
// The news that a damaged history file was put aside.
std::string setAsideText(const StoreResult& result);

// Local seconds (see TimerService::localSeconds) as the database keeps
// them, "2024-09-02 09:15:00", and back; false for a malformed text.
std::string isoDateTime(std::int64_t localSeconds);
bool parseIsoDateTime(const std::string& text, std::int64_t& localSeconds);
// As the user reads them: "02.09.2024 09:15".
std::string shownDateTime(std::int64_t localSeconds);

// The lesson index of a lesson file name, -1 for another file.
int lessonOfFile(const std::string& file);

}  // namespace pirvo3
