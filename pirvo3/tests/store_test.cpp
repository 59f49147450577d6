// The history file: what goes in comes out, older files are brought up to
// date, and faults (no folder, read-only, locked, damaged, newer) are
// reported without losing what was recorded.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "sqlite_history.h"

namespace pirvo3 {
namespace {

namespace fs = std::filesystem;

fs::path freshDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps two runs of the suite at the same time (two
  // checkouts on one machine) out of each other's folders.
  const fs::path dir = fs::path(::testing::TempDir()) / (std::string("store_") + info->test_suite_name() + "_" +
                                                        info->name() + "_" + std::to_string(::getpid()));
  // Removes whatever an earlier call made for the same test and process, so a second call within
  // one test wipes the folder the first call returned, along with any history file in it.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The record's fields vary with n. For example, n = 2 gives tasks 12, keystrokes 302, test false
// (n is even) and complete false (2 % 3 == 2). Each step of n moves the start an hour later, so
// runs added in order of n are also in order of time.
RunRecord sampleRun(int lesson, int n) {
  RunRecord run;
  run.started = 1725267600 + 3600 * n;
  run.finished = run.started + 95;
  run.lesson = lesson;
  // The lesson must be a valid index into lessons(); the file name is taken from there so that
  // lesson and file always agree.
  run.lessonFile = lessons()[static_cast<std::size_t>(lesson)].file;
  run.test = n % 2 == 1;
  run.complete = n % 3 != 2;
  run.tasks = 10 + n;
  run.seconds = 90;
  run.keystrokes = 300 + n;
  run.errors = 3;
  run.nominalMilli = 3344;
  // The negative value checks that signed thousandths come back as stored, and the shown captions
  // check that text is kept as written.
  run.realMilli = -5656;
  run.nominalShown = "3,344";
  run.realShown = "-5,656";
  // Three keys: "л" with two different wrong typings, space with a multi-character typing, and "о"
  // with no errors. Some tests below count these three key rows or match the typed-instead
  // entries.
  run.keys = {{"л", {40, 2, {{"д", 1}, {"x", 1}}}},
              {" ", {12, 1, {{"море", 1}}}},
              {"о", {30, 0, {}}}};
  return run;
}

// A connection of its own to a database file, for setting up fixtures and
// looking behind the store's back.
class RawDb {
 public:
  // The static counter gives each instance its own connection name, so a RawDb can be open beside
  // the store's own connection or beside another RawDb without sharing a connection. Opening
  // through the SQLite driver creates the file if it is absent, which the version fixtures rely
  // on.
  explicit RawDb(const fs::path& file) : name_("raw-" + std::to_string(++counter_)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qs(name_));
    db.setDatabaseName(QString::fromStdString(file.string()));
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
  }
  // The connection is closed and then dropped from Qt's registry. The handles used here are
  // temporaries, so none is left alive when the name is removed.
  ~RawDb() {
    QSqlDatabase::database(qs(name_), false).close();
    QSqlDatabase::removeDatabase(qs(name_));
  }
  // A failing statement is reported with its SQL and the driver's message, but the test goes on.
  void exec(const std::string& sql) {
    QSqlQuery q(QSqlDatabase::database(qs(name_), false));
    EXPECT_TRUE(q.exec(qs(sql))) << sql << ": " << q.lastError().text().toStdString();
  }
  // Returns the first column of the first row as text. A failed statement or an empty result gives
  // a string starting "error: ", so a comparison fails and shows the reason instead of reading
  // past the end.
  std::string value(const std::string& sql) {
    QSqlQuery q(QSqlDatabase::database(qs(name_), false));
    if (!q.exec(qs(sql)) || !q.next()) return "error: " + q.lastError().text().toStdString();
    return q.value(0).toString().toStdString();
  }

 private:
  static QString qs(const std::string& s) { return QString::fromStdString(s); }
  static inline int counter_ = 0;
  std::string name_;
};

// Returns the file's bytes unchanged, so tests can show that a file was left byte for byte as it
// was, or that a set-aside copy matches the damaged original.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Runs fn where permissions count: as root, in a child process that has
// become the unprivileged user "nobody"; otherwise directly.
std::string unprivileged(const std::function<std::string()>& fn) {
  // Without root, permission checks already apply to this process, so fn runs in place and its
  // string is returned as is.
  if (::geteuid() != 0) return fn();
  int pipeFds[2];
  // The pipe carries the child's result string back to the parent, since the child's memory and
  // test assertions do not reach the parent.
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    // The group is dropped before the user because, once the user id is no longer root, changing
    // the group id would be refused. If either call fails, the result string says so, and the
    // comparing test fails.
    std::string out = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? fn() : "cannot drop root";
    // ::_exit ends the child without running exit handlers or static destructors, which belong to
    // the parent's test run.
    [[maybe_unused]] const auto written = ::write(pipeFds[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  // The parent closes its own write end first. Otherwise read would never see end of file, because
  // an open write end would remain.
  std::string out;
  char buffer[256];
  // Reads in 256-byte pieces until end of file, which comes when the child's write end closes at
  // its exit.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  // The child is reaped. Its exit status is not looked at; only the text it wrote matters.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

// Reduces a result to its ok flag and fault number. Results that crossed the process boundary as
// text can then be compared with an expected string.
std::string describe(const StoreResult& r) {
  return std::string(r.ok ? "ok" : "failed") + " fault=" + std::to_string(static_cast<int>(r.fault));
}

TEST(Pirvo3Store, WhatGoesInComesOutByLessonOldestFirst) {
  // Two folder levels that do not exist yet: the first add must create them.
  const fs::path file = freshDir() / "deep" / "er" / "history.sqlite";
  SqliteHistoryStore store(file);
  // Lessons 1, 4, 1, 1, so lesson 1 has three runs and lesson 4 one.
  std::vector<RunRecord> in = {sampleRun(1, 0), sampleRun(4, 1), sampleRun(1, 2), sampleRun(1, 3)};
  for (const RunRecord& run : in) ASSERT_TRUE(store.add(run).ok);
  EXPECT_TRUE(fs::exists(file));  // folders made as needed

  std::vector<RunRecord> out;
  ASSERT_TRUE(store.runs(1, 10, out).ok);
  ASSERT_EQ(out.size(), 3u);
  for (RunRecord& run : out) EXPECT_GT(run.id, 0);
  // sampleRun sets no id, so the ids are zeroed here so that the comparison with the records put
  // in looks at every other field.
  out[0].id = out[1].id = out[2].id = 0;
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[1], in[2]);
  EXPECT_EQ(out[2], in[3]);

  // A limit of 2 keeps the two latest runs of lesson 1, still ordered oldest first: in[2], then
  // in[3].
  ASSERT_TRUE(store.runs(1, 2, out).ok);  // the latest two
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].tasks, in[2].tasks);
  EXPECT_EQ(out[1].tasks, in[3].tasks);

  HistorySummary summary;
  ASSERT_TRUE(store.summary(summary).ok);
  EXPECT_EQ(summary.runs[1], 3);
  EXPECT_EQ(summary.runs[4], 1);
  EXPECT_EQ(summary.total(), 4);
  // The latest run added was of lesson 1.
  EXPECT_EQ(summary.latestLesson, 1);

  // A second copy of the program reads the same file.
  SqliteHistoryStore other(file);
  ASSERT_TRUE(other.runs(4, 10, out).ok);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].keys, in[1].keys);
  // The file carries the current schema version as SQLite's user_version, checked here through a
  // separate connection.
  EXPECT_EQ(RawDb(file).value("PRAGMA user_version"),
            std::to_string(SqliteHistoryStore::kSchemaVersion));
}

// The statistics window's figures come from SQL over the latest runs; they
// must be those the window would compute from the runs themselves.
// The marks come from SQL in the file and from the rule in memory: both
// must pick the same runs.
TEST(Pirvo3Store, MarksAreTheLessonsPassedWithTheirBestSpeed) {
  // Builds a lesson run from its file name, with the lesson number looked up from that file. Only
  // the fields that decide a mark are set; the rest come from sampleRun(0, 0).
  auto run = [](const char* file, int keystrokes, int errors, std::int64_t realMilli,
                bool test = false, bool complete = true) {
    RunRecord r = sampleRun(0, 0);
    r.lessonFile = file;
    r.lesson = lessonOfFile(file);
    r.keystrokes = keystrokes;
    r.errors = errors;
    r.realMilli = realMilli;
    r.test = test;
    r.complete = complete;
    return r;
  };
  // Marks are expected for 1.txt at 3500, its fastest passing run, and text-001.txt. The test run
  // and the unfinished run are faster but do not count. 3.txt gets nothing: one run is a
  // thousandth slower than the 2000 run that passes, and the other has no keystrokes.
  const std::vector<RunRecord> runs = {
      run("2.txt", 100, 4, 9000),                // 96 % right
      run("1.txt", 100, 3, 2000),                // 97 % and the target: passes
      run("1.txt", 1000, 31, 5000),              // 96.9 %
      run("1.txt", 100, 0, 3500),                // passes faster
      run("1.txt", 100, 0, 9000, true),          // the test does not count
      run("1.txt", 100, 0, 9500, false, false),  // nor a run closed midway
      run("text-001.txt", 50, 0, 2100),
      run("3.txt", 100, 0, 1999),
      run("3.txt", 0, 0, 2000),
  };
  SqliteHistoryStore store(freshDir() / "history.sqlite");
  MemoryHistoryStore memory;
  for (const RunRecord& r : runs) {
    // Each run goes into both stores, so the SQL answer and the in-memory rule are judged on
    // identical histories.
    ASSERT_TRUE(store.add(r).ok);
    memory.add(r);
  }
  const std::vector<LessonMark> expected = {{"1.txt", 3500}, {"text-001.txt", 2100}};
  std::vector<LessonMark> fromFile;
  ASSERT_TRUE(store.marks(kDefaultTargetMilli, fromFile).ok);
  EXPECT_EQ(fromFile, expected);
  std::vector<LessonMark> fromMemory;
  ASSERT_TRUE(memory.marks(kDefaultTargetMilli, fromMemory).ok);
  EXPECT_EQ(fromMemory, expected);

  // No file yet: no marks, and no file made.
  const fs::path none = freshDir() / "none.sqlite";
  SqliteHistoryStore empty(none);
  ASSERT_TRUE(empty.marks(kDefaultTargetMilli, fromFile).ok);
  EXPECT_TRUE(fromFile.empty());
  // marks on a file that does not exist succeeds with an empty list and does not create the file.
  EXPECT_FALSE(fs::exists(none));
}

TEST(Pirvo3Store, TheStatisticsFiguresAreThoseOfTheLatestRuns) {
  const fs::path file = freshDir() / "history.sqlite";
  SqliteHistoryStore store(file);
  MemoryHistoryStore memory;
  // Thirty runs spread over lessons 0, 1 and 2 (i % 3), so each lesson has ten.
  for (int i = 0; i < 30; ++i) {
    RunRecord run = sampleRun(i % 3, i);
    // Tallies that change from run to run, with ties among the mistakes.
    run.keys["л"].typedInstead = {{"д", 1 + i % 2}, {"x", 1}};
    // The "а" tally changes with every run: presses 5 + i, errors i % 4, and a "ф" entry only when
    // there are errors, so some runs carry an error count with no typings.
    run.keys["а"] = {5 + i, i % 4, i % 4 ? std::map<std::string, int>{{"ф", i % 4}} : std::map<std::string, int>{}};
    // Every fifth run (i = 0, 5, 10, and so on) has no space key, so a window of latest runs may
    // or may not include it.
    if (i % 5 == 0) run.keys.erase(" ");
    ASSERT_TRUE(store.add(run).ok);
    ASSERT_TRUE(memory.add(run).ok);
  }
  // Lesson -1 asks for the lesson of the latest run, and lesson 5 has no runs. Every lesson is
  // combined with each window size and mistake limit, and both stores must agree every time.
  for (int lesson : {-1, 0, 1, 2, 5}) {
    for (std::size_t limit : {1u, 4u, 20u}) {
      for (std::size_t mistakes : {1u, 3u, 10u}) {
        LessonStatistics fromSql;
        LessonStatistics fromRuns;
        ASSERT_TRUE(store.lessonStatistics(lesson, limit, mistakes, fromSql).ok);
        ASSERT_TRUE(memory.lessonStatistics(lesson, limit, mistakes, fromRuns).ok);
        EXPECT_EQ(fromSql, fromRuns) << "lesson " << lesson << ", " << limit << " runs, "
                                     << mistakes << " mistakes";
      }
    }
  }
  // Worked out by hand: lesson 1's latest two runs are runs 25 and 28.
  LessonStatistics two;
  ASSERT_TRUE(store.lessonStatistics(1, 2, 3, two).ok);
  EXPECT_EQ(two.lesson, 1);
  // recorded counts all ten lesson-1 runs, i = 1, 4, ..., 28, not just the two in the window.
  EXPECT_EQ(two.recorded, 10);
  EXPECT_TRUE(two.any);
  ASSERT_EQ(two.latest.size(), 2u);
  EXPECT_EQ(two.latest[0].tasks, 10 + 25);
  // The runs in latest carry no per-key tallies; those are summed into keys instead.
  EXPECT_TRUE(two.latest[0].keys.empty());
  // Presses 30 + 33 are 5 + 25 and 5 + 28. Errors are 25 % 4 = 1 and 28 % 4 = 0. The summed tally
  // keeps no typed-instead entries; these go into mistakes.
  EXPECT_EQ(two.keys["а"], (KeyTally{30 + 33, 1 + 0, {}}));
  EXPECT_EQ(two.keys.count(" "), 1u);  // run 25 has none, run 28 has
  // Ties (once each: " " for "море", "ф" for "а") go by the expected character.
  const std::vector<Mistake> expected = {{3, "л", "д"}, {2, "л", "x"}, {1, " ", "море"}};
  EXPECT_EQ(two.mistakes, expected);

  LessonStatistics none;
  // On a missing file, the statistics echo the lesson asked for, with no runs and any left false.
  ASSERT_TRUE(SqliteHistoryStore(freshDir() / "none.sqlite").lessonStatistics(0, 20, 3, none).ok);
  EXPECT_EQ(none.lesson, 0);
  EXPECT_EQ(none.recorded, 0);
  EXPECT_FALSE(none.any);
  EXPECT_TRUE(none.latest.empty());
}

// The practice figures are the key sums of the same spans the store in
// memory computes: the latest runs, and those before and since the first
// practice run.
TEST(Pirvo3Store, ThePracticeFiguresSpanTheRunsAroundTheFirstPractice) {
  const fs::path file = freshDir() / "history.sqlite";
  SqliteHistoryStore store(file);
  MemoryHistoryStore memory;
  PracticeFigures empty;
  // Asking before any run exists gives default-constructed figures and creates no file.
  ASSERT_TRUE(store.practiceFigures("practice-ru", 5, empty).ok);
  EXPECT_EQ(empty, PracticeFigures{});
  EXPECT_FALSE(fs::exists(file));

  for (int i = 0; i < 12; ++i) {
    RunRecord run = sampleRun(i % 4, i);
    // The first two runs are error-free. "ы" has 5 errors in runs i < 6 and 1 error from i = 6 on,
    // so the sums before and since the first practice differ.
    run.errors = i < 2 ? 0 : 1;
    run.keys["ы"] = {10 + i, i < 6 ? 5 : 1, {}};
    // Runs 6 and 9 are Russian practice and run 8 is English practice. The figures for practice-ru
    // must not start at run 8.
    if (i == 6 || i == 9) {  // practice runs; one of the other layout between
      run.lesson = -1;
      run.lessonFile = "practice-ru";
    } else if (i == 8) {
      run.lesson = -1;
      run.lessonFile = "practice-en";
    }
    ASSERT_TRUE(store.add(run).ok);
    ASSERT_TRUE(memory.add(run).ok);
    // The comparison runs after every add, so each prefix of the history is checked, including
    // those with no practice yet and a practice name that never occurs.
    for (const char* practice : {"practice-ru", "practice-en", "practice-xx"}) {
      for (std::size_t runs : {1u, 3u, 30u}) {
        PracticeFigures fromSql;
        PracticeFigures fromRuns;
        ASSERT_TRUE(store.practiceFigures(practice, runs, fromSql).ok);
        ASSERT_TRUE(memory.practiceFigures(practice, runs, fromRuns).ok);
        EXPECT_EQ(fromSql, fromRuns) << "after run " << i << ", " << practice << ", " << runs;
      }
    }
  }
  // Worked out by hand: the first Russian practice is run 7 (run 6 of the
  // loop); three runs before it are 3, 4 and 5 of the loop, three since it
  // are 9, 10 and 11.
  PracticeFigures f;
  ASSERT_TRUE(store.practiceFigures("practice-ru", 3, f).ok);
  EXPECT_TRUE(f.anyError);
  // The first practice is the seventh row added (i = 6), and the ids start at 1.
  EXPECT_EQ(f.firstPractice, 7);
  EXPECT_EQ(f.runsBefore, 3);
  EXPECT_EQ(f.runsSince, 3);
  // Before: presses 13 + 14 + 15 = 42 and errors 5 × 3 = 15, from runs i = 3, 4 and 5. Since:
  // presses 19 + 20 + 21 = 60 and errors 1 × 3 = 3, from runs i = 9, 10 and 11. The span since
  // includes the practice run i = 9 itself.
  EXPECT_EQ(f.before["ы"], (KeyTally{13 + 14 + 15, 15, {}}));
  EXPECT_EQ(f.since["ы"], (KeyTally{19 + 20 + 21, 3, {}}));
  // The latest three runs overall are the same three runs as those since the practice, so the two
  // sums match.
  EXPECT_EQ(f.recent["ы"], f.since["ы"]);
  // The figures sum presses and errors only; typed-instead detail is not carried into them.
  EXPECT_TRUE(f.since["л"].typedInstead.empty());

  // A practice run last: the statistics window, asked for the lesson of
  // the latest run, shows the latest lesson's, not the practice's.
  RunRecord practice = sampleRun(0, 12);
  practice.lesson = -1;
  practice.lessonFile = "practice-ru";
  ASSERT_TRUE(store.add(practice).ok);
  ASSERT_TRUE(memory.add(practice).ok);
  LessonStatistics fromSql;
  LessonStatistics fromRuns;
  ASSERT_TRUE(store.lessonStatistics(-1, 20, 3, fromSql).ok);
  ASSERT_TRUE(memory.lessonStatistics(-1, 20, 3, fromRuns).ok);
  // The latest run is practice with lesson -1. Lesson -1 resolves to the latest lesson run, i =
  // 11, whose lesson is 11 % 4 = 3.
  EXPECT_EQ(fromSql.lesson, 3);
  EXPECT_EQ(fromSql, fromRuns);
}

// Two learners' runs interleaved: each one's practice figures are theirs
// alone, in SQL as in memory.
TEST(Pirvo3Store, ThePracticeFiguresAreTheChosenLearners) {
  SqliteHistoryStore store(freshDir() / "history.sqlite");
  MemoryHistoryStore memory;
  for (int i = 0; i < 8; ++i) {
    // Even runs belong to the default learner and odd runs to learner 2. Each store is switched
    // before every add, so the learner is taken from the store's setting at the time of adding.
    const std::int64_t learner = i % 2 == 0 ? kDefaultLearner : 2;
    store.setLearner(learner);
    memory.setLearner(learner);
    RunRecord run = sampleRun(0, i);
    run.keys.clear();
    if (learner == kDefaultLearner) {  // mistakes on "ы", a practice run at i = 4
      run.keys["ы"] = {20, 5, {}};
      run.errors = 5;
      if (i == 4) {
        run.lesson = -1;
        run.lessonFile = "practice-ru";
      }
    } else {  // no mistake at all, on "ж"
      run.keys["ж"] = {20, 0, {}};
      run.errors = 0;
    }
    ASSERT_TRUE(store.add(run).ok);
    ASSERT_TRUE(memory.add(run).ok);
  }
  const struct {
    std::int64_t learner;
    bool anyError;
    std::int64_t firstPractice;
    const char* key;
    int runsBefore;
  } cases[] = {{kDefaultLearner, true, 5, "ы", 2}, {2, false, 0, "ж", 0}};
  for (const auto& c : cases) {
    store.setLearner(c.learner);
    memory.setLearner(c.learner);
    PracticeFigures fromSql;
    PracticeFigures fromRuns;
    ASSERT_TRUE(store.practiceFigures("practice-ru", 30, fromSql).ok);
    ASSERT_TRUE(memory.practiceFigures("practice-ru", 30, fromRuns).ok);
    EXPECT_EQ(fromSql, fromRuns) << c.learner;
    EXPECT_EQ(fromSql.anyError, c.anyError) << c.learner;
    EXPECT_EQ(fromSql.firstPractice, c.firstPractice) << c.learner;
    EXPECT_EQ(fromSql.runsBefore, c.runsBefore) << c.learner;
    ASSERT_EQ(fromSql.recent.size(), 1u) << c.learner;
    EXPECT_EQ(fromSql.recent.begin()->first, c.key) << c.learner;
    // Four runs per learner, each with 20 presses of that learner's one key. For the default
    // learner this includes the practice run.
    EXPECT_EQ(fromSql.recent.begin()->second.presses, 4 * 20) << c.learner;
  }
}

// A window holds the store: the file stays open between operations until
// the window lets go, or until an operation fails.
TEST(Pirvo3Store, AHeldStoreKeepsTheFileOpenUntilReleasedOrFailed) {
  const fs::path file = freshDir() / "history.sqlite";
  // The second argument is the busy timeout in milliseconds, as the timing test below shows for
  // 150.
  SqliteHistoryStore store(file, 100);
  ASSERT_TRUE(store.add(sampleRun(0, 0)).ok);
  // A store that is not held closes the file after each operation.
  EXPECT_FALSE(store.isOpen());
  store.hold();
  LessonStatistics stats;
  ASSERT_TRUE(store.lessonStatistics(0, 20, 3, stats).ok);
  EXPECT_TRUE(store.isOpen());
  ASSERT_TRUE(store.add(sampleRun(0, 1)).ok);
  EXPECT_TRUE(store.isOpen());
  {
    // Another copy of the program writes meanwhile: its run is seen.
    SqliteHistoryStore other(file);
    ASSERT_TRUE(other.add(sampleRun(0, 2)).ok);
  }
  ASSERT_TRUE(store.lessonStatistics(0, 20, 3, stats).ok);
  // The run added by the other store shows up on the held connection, so recorded is 3.
  EXPECT_EQ(stats.recorded, 3);
  {
    RawDb other(file);
    other.exec("BEGIN EXCLUSIVE");
    // While another connection holds an exclusive transaction, the held store's read fails as
    // Locked and the store closes its connection despite the hold.
    EXPECT_EQ(store.lessonStatistics(0, 20, 3, stats).fault, HistoryFault::Locked);
    EXPECT_FALSE(store.isOpen());
    other.exec("COMMIT");
  }
  // After the lock is gone, the next operation reopens the file, and the hold is still in force:
  // the file stays open afterwards.
  ASSERT_TRUE(store.lessonStatistics(0, 20, 3, stats).ok);
  EXPECT_EQ(stats.latest.size(), 3u);
  EXPECT_TRUE(store.isOpen());
  store.release();
  EXPECT_FALSE(store.isOpen());
}

TEST(Pirvo3Store, ReadingDoesNotCreateTheFile) {
  const fs::path file = freshDir() / "pirvo3" / "history.sqlite";
  SqliteHistoryStore store(file);
  std::vector<RunRecord> out;
  HistorySummary summary;
  EXPECT_TRUE(store.runs(0, 10, out).ok);
  EXPECT_TRUE(store.summary(summary).ok);
  EXPECT_TRUE(out.empty());
  // With no runs, latestLesson is -1.
  EXPECT_EQ(summary.latestLesson, -1);
  EXPECT_FALSE(fs::exists(file));
}

TEST(Pirvo3Store, ARunIsWrittenWhollyOrNotAtAll) {
  const fs::path file = freshDir() / "history.sqlite";
  SqliteHistoryStore store(file);
  ASSERT_TRUE(store.add(sampleRun(0, 0)).ok);
  // The trigger refuses any insert into key_typed. The second run has typed-instead entries for
  // "л" and space, so its add reaches the trigger and fails partway through.
  RawDb(file).exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON key_typed BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const StoreResult result = store.add(sampleRun(0, 1));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.fault, HistoryFault::Failed);
  // The trigger's message is passed on in detail.
  EXPECT_NE(result.detail.find("refused"), std::string::npos);
  RawDb db(file);
  // Only the first run's row and its three key_stats rows remain. The second run's runs and
  // key_stats rows were rolled back together with the refused insert.
  EXPECT_EQ(db.value("SELECT count(*) FROM runs"), "1");
  EXPECT_EQ(db.value("SELECT count(*) FROM key_stats"), "3");
}

// The first released layout of the history file, version 1.
constexpr const char* kVersion1[] = {
    "CREATE TABLE runs (id INTEGER PRIMARY KEY, finished TEXT NOT NULL, lesson INTEGER NOT NULL,"
    " test INTEGER NOT NULL, tasks INTEGER NOT NULL, seconds INTEGER NOT NULL,"
    " keystrokes INTEGER NOT NULL, errors INTEGER NOT NULL, nominal REAL NOT NULL,"
    " real REAL NOT NULL)",
    "CREATE TABLE key_errors (run_id INTEGER NOT NULL, expected TEXT NOT NULL,"
    " presses INTEGER NOT NULL, errors INTEGER NOT NULL, PRIMARY KEY (run_id, expected))",
    "INSERT INTO runs VALUES (1, '2024-05-06 10:02:00', 0, 0, 85, 120, 480, 2, 4.0, -2.0)",
    "INSERT INTO runs VALUES (2, '2024-05-07 11:00:30', 0, 1, 40, 30, 90, 1, 3.0, 0.0)",
    "INSERT INTO runs VALUES (3, '2024-05-08 12:00:00', 5, 0, 7, 20, 33, 0, 1.65, 1.65)",
    "INSERT INTO key_errors VALUES (1, 'ф', 50, 2)",
    "INSERT INTO key_errors VALUES (1, ' ', 30, 0)",
    "INSERT INTO key_errors VALUES (3, 'j', 10, 0)",
    "PRAGMA user_version = 1",
};

// The version-1 layout stores finished as text, speeds as REAL, and per-key errors in key_errors,
// with no typed-instead detail.
TEST(Pirvo3Store, AVersionOneFileIsBroughtUpToDate) {
  const fs::path file = freshDir() / "history.sqlite";
  {
    RawDb db(file);
    for (const char* sql : kVersion1) db.exec(sql);
  }
  SqliteHistoryStore store(file);
  std::vector<RunRecord> out;
  ASSERT_TRUE(store.runs(0, 10, out).ok);
  // Runs 1 and 2 are lesson 0. Run 3 is lesson 5 and is read separately below.
  ASSERT_EQ(out.size(), 2u);
  const RunRecord& first = out[0];
  EXPECT_EQ(isoDateTime(first.finished), "2024-05-06 10:02:00");
  // No start time was stored, so it is rebuilt as finished minus seconds.
  EXPECT_EQ(isoDateTime(first.started), "2024-05-06 10:00:00");  // 120 seconds before
  // The file name is derived from the stored lesson number.
  EXPECT_EQ(first.lessonFile, "1.txt");
  EXPECT_FALSE(first.test);
  EXPECT_TRUE(first.complete);
  EXPECT_EQ(first.tasks, 85);
  EXPECT_EQ(first.keystrokes, 480);
  // REAL speeds become integer thousandths: 4.0 becomes 4000, -2.0 becomes -2000, and further down
  // 1.65 becomes 1650.
  EXPECT_EQ(first.nominalMilli, 4000);
  EXPECT_EQ(first.realMilli, -2000);
  EXPECT_EQ(first.realShown, "");  // the captions were not kept
  EXPECT_EQ(first.keys.at("ф"), (KeyTally{50, 2, {}}));
  EXPECT_EQ(first.keys.at(" "), (KeyTally{30, 0, {}}));
  EXPECT_TRUE(out[1].test);
  EXPECT_FALSE(out[1].complete);  // 40 tasks: closed midway
  ASSERT_TRUE(store.runs(5, 10, out).ok);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].nominalMilli, 1650);
  EXPECT_EQ(out[0].lessonFile, "2e.txt");

  // Up to date, and written to as any other.
  ASSERT_TRUE(store.add(sampleRun(0, 4)).ok);
  ASSERT_TRUE(store.runs(0, 10, out).ok);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].keys.at("л").typedInstead.at("x"), 1);
  EXPECT_EQ(out[0].learner, kDefaultLearner);
  RawDb db(file);
  EXPECT_EQ(db.value("PRAGMA user_version"), std::to_string(SqliteHistoryStore::kSchemaVersion));
  // The old key_errors table is gone after its rows were moved.
  EXPECT_EQ(db.value("SELECT count(*) FROM sqlite_master WHERE name = 'key_errors'"), "0");
}

// Version 2: one history for whoever typed.
constexpr const char* kVersion2[] = {
    "CREATE TABLE runs (id INTEGER PRIMARY KEY, started TEXT NOT NULL, finished TEXT NOT NULL,"
    " lesson INTEGER NOT NULL, lesson_file TEXT NOT NULL, test INTEGER NOT NULL,"
    " complete INTEGER NOT NULL, tasks INTEGER NOT NULL, seconds INTEGER NOT NULL,"
    " keystrokes INTEGER NOT NULL, errors INTEGER NOT NULL, nominal_milli INTEGER NOT NULL,"
    " real_milli INTEGER NOT NULL, nominal_shown TEXT NOT NULL, real_shown TEXT NOT NULL)",
    "CREATE INDEX runs_by_lesson ON runs (lesson, id)",
    "CREATE TABLE key_stats (run_id INTEGER NOT NULL REFERENCES runs (id),"
    " expected TEXT NOT NULL, presses INTEGER NOT NULL, errors INTEGER NOT NULL,"
    " PRIMARY KEY (run_id, expected))",
    "CREATE TABLE key_typed (run_id INTEGER NOT NULL REFERENCES runs (id),"
    " expected TEXT NOT NULL, typed TEXT NOT NULL, count INTEGER NOT NULL,"
    " PRIMARY KEY (run_id, expected, typed))",
    "INSERT INTO runs VALUES (1, '2024-09-02 09:00:00', '2024-09-02 09:10:00', 0, '1.txt', 0, 1,"
    " 85, 600, 1200, 10, 2100, 2050, '2,1', '2,05')",
    "INSERT INTO runs VALUES (2, '2024-09-03 09:00:00', '2024-09-03 09:01:00', 4, '1e.txt', 0, 0,"
    " 9, 60, 100, 5, 1700, 1300, '1,7', '1,3')",
    "INSERT INTO runs VALUES (3, '2024-09-04 09:00:00', '2024-09-04 09:05:00', -1,"
    " 'text-001.txt', 0, 1, 12, 300, 400, 2, 1500, 1400, '1,5', '1,4')",
    "INSERT INTO key_stats VALUES (1, 'ы', 40, 4)",
    "INSERT INTO key_typed VALUES (1, 'ы', 'ф', 3)",
    "INSERT INTO key_typed VALUES (1, 'ы', 'в', 1)",
    "PRAGMA user_version = 2",
};

// The history of one learner becomes the default learner's, nothing lost;
// a learner added later starts empty and keeps their runs apart.
TEST(Pirvo3Store, AVersionTwoFileBecomesTheDefaultLearnersHistory) {
  const fs::path file = freshDir() / "history.sqlite";
  {
    RawDb db(file);
    for (const char* sql : kVersion2) db.exec(sql);
  }
  SqliteHistoryStore store(file);
  std::vector<RunRecord> out;
  ASSERT_TRUE(store.runs(0, 10, out).ok);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].learner, kDefaultLearner);
  EXPECT_EQ(out[0].realShown, "2,05");
  EXPECT_EQ(out[0].keys.at("ы"), (KeyTally{40, 4, {{"в", 1}, {"ф", 3}}}));
  std::vector<LessonMark> marks;
  ASSERT_TRUE(store.marks(2000, marks).ok);
  // The number passed to marks acts as the speed target. Run 1, with 10 errors in 1200 keystrokes
  // and real 2050, passes 2000. Run 2 (real 1300) and the own-text run (real 1400) do not.
  EXPECT_EQ(marks, (std::vector<LessonMark>{{"1.txt", 2050}}));
  {
    RawDb db(file);
    // The upgrade puts learner 1 on all three old rows, keeps the key_typed rows, and replaces
    // runs_by_lesson with two runs_by_learner indexes.
    EXPECT_EQ(db.value("PRAGMA user_version"), "3");
    EXPECT_EQ(db.value("SELECT count(*) FROM runs WHERE learner = 1"), "3");
    EXPECT_EQ(db.value("SELECT count(*) FROM key_typed"), "2");
    EXPECT_EQ(db.value("SELECT count(*) FROM sqlite_master WHERE name = 'runs_by_lesson'"), "0");
    EXPECT_EQ(db.value("SELECT count(*) FROM sqlite_master WHERE name LIKE 'runs_by_learner%'"),
              "2");
  }

  // Another learner: nothing of the first one's, in any reading.
  store.setLearner(2);
  ASSERT_TRUE(store.runs(0, 10, out).ok);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(store.marks(2000, marks).ok);
  EXPECT_TRUE(marks.empty());
  HistorySummary summary;
  ASSERT_TRUE(store.summary(summary).ok);
  EXPECT_EQ(summary.total(), 0);
  EXPECT_EQ(summary.latestLesson, -1);
  LessonStatistics stats;
  ASSERT_TRUE(store.lessonStatistics(-1, 20, 5, stats).ok);
  EXPECT_FALSE(stats.any);
  // With no runs for this learner, lesson -1 cannot be resolved and comes back unchanged.
  EXPECT_EQ(stats.lesson, -1);

  // Their own run is theirs alone, also in the figures of a lesson both
  // typed.
  RunRecord theirs = sampleRun(0, 0);
  ASSERT_TRUE(store.add(theirs).ok);
  ASSERT_TRUE(store.runs(0, 10, out).ok);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].learner, 2);
  EXPECT_EQ(out[0].keystrokes, theirs.keystrokes);
  ASSERT_TRUE(store.lessonStatistics(-1, 20, 5, stats).ok);
  // Lesson -1 now resolves to learner 2's only run, lesson 0. recorded is 1 because the default
  // learner's lesson-0 run is excluded, and so are its "ы" errors.
  EXPECT_EQ(stats.lesson, 0);
  EXPECT_EQ(stats.recorded, 1);
  EXPECT_EQ(stats.keys.count("ы"), 0u);
  ASSERT_FALSE(stats.mistakes.empty());
  EXPECT_NE(stats.mistakes[0].expected, "ы");

  store.setLearner(kDefaultLearner);
  ASSERT_TRUE(store.lessonStatistics(0, 20, 5, stats).ok);
  // Still 1: learner 2's lesson-0 run does not count for the default learner.
  EXPECT_EQ(stats.recorded, 1);
  EXPECT_EQ(stats.keys.at("ы").errors, 4);
  ASSERT_TRUE(store.summary(summary).ok);
  // The summary counts the lesson 0 and lesson 4 runs. The run with lesson -1 is left out.
  EXPECT_EQ(summary.total(), 2);  // lessons 1 and 1e; the own text is not a lesson
}

TEST(Pirvo3Store, AFileOfANewerVersionIsLeftAlone) {
  const fs::path file = freshDir() / "history.sqlite";
  {
    RawDb db(file);
    // A user_version above the store's own marks the file as newer. Its unknown table and row must
    // survive untouched.
    db.exec("CREATE TABLE runs (id INTEGER PRIMARY KEY, whatever TEXT)");
    db.exec("INSERT INTO runs VALUES (1, 'kept')");
    db.exec("PRAGMA user_version = 9");
  }
  const std::string before = readFile(file);
  SqliteHistoryStore store(file);
  const StoreResult result = store.add(sampleRun(0, 0));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.fault, HistoryFault::Newer);
  // Nothing is set aside, and the file's bytes are unchanged.
  EXPECT_TRUE(result.setAside.empty());
  EXPECT_EQ(readFile(file), before);
}

TEST(Pirvo3Store, ADamagedFileIsPutAsideAndAFreshHistoryBegins) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"not a database", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(3000, 'x'); }},
      {"pages overwritten",
       [](const fs::path& f) {
         {
           SqliteHistoryStore store(f);
           for (int i = 0; i < 40; ++i) ASSERT_TRUE(store.add(sampleRun(0, i)).ok);
         }
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4096);
         io << std::string(8192, '\x5a');
       }},
      {"tables of another program",
       [](const fs::path& f) { RawDb(f).exec("CREATE TABLE songs (title TEXT)"); }},
  };
  for (const auto& c : cases) {
    const fs::path dir = freshDir();
    const fs::path file = dir / "history.sqlite";
    c.damage(file);
    const std::string damaged = readFile(file);
    std::int64_t clock = 1725267600;  // 2024-09-02 09:00:00
    // The injected clock fixes the time used in the set-aside name, so the name is predictable.
    SqliteHistoryStore store(file, 200, [&clock] { return clock; });
    const StoreResult result = store.add(sampleRun(2, 0));
    EXPECT_TRUE(result.ok) << c.what << ": " << describe(result) << " " << result.detail;
    EXPECT_EQ(result.setAside, "history.sqlite.damaged-20240902-090000") << c.what;
    // The damaged file is moved aside byte for byte, and a fresh history holding the new run takes
    // its place.
    EXPECT_EQ(readFile(dir / result.setAside), damaged) << c.what;
    std::vector<RunRecord> out;
    EXPECT_TRUE(store.runs(2, 10, out).ok) << c.what;
    EXPECT_EQ(out.size(), 1u) << c.what;

    // Damaged again within the same second: the first one stays.
    store.runs(2, 10, out);
    // Truncating and writing text damages the fresh file as well.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "garbage, again";
    SqliteHistoryStore again(file, 200, [&clock] { return clock; });
    // The same clock value would repeat the first name, so "-2" is appended. The first set-aside
    // copy keeps its contents.
    EXPECT_EQ(again.add(sampleRun(2, 1)).setAside, "history.sqlite.damaged-20240902-090000-2")
        << c.what;
    EXPECT_EQ(readFile(dir / result.setAside), damaged) << c.what;
  }
}

// The check of the file at start runs in the background; what it finds is
// acted on by the next operation, as if that one had checked.
TEST(Pirvo3Store, TheCheckInTheBackgroundFindsADamagedFile) {
  const fs::path dir = freshDir();
  const fs::path file = dir / "history.sqlite";
  {
    SqliteHistoryStore store(file);
    // Forty runs give the file several pages, so one page can be damaged without touching the
    // latest runs.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(store.add(sampleRun(0, i)).ok);
  }
  {
    // A page in the middle of the runs, which reading the latest ones
    // never touches.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    // Overwrites the 4096 bytes from offset 12288. Reading only the latest run would not find this
    // damage.
    io.seekp(4096 * 3);
    io << std::string(4096, '\x5a');
  }
  std::int64_t clock = 1725267600;  // 2024-09-02 09:00:00
  SqliteHistoryStore store(file, 200, [&clock] { return clock; });
  store.checkInBackground();
  // finishCheck waits for the background check. The next operation then acts on what the check
  // found.
  store.finishCheck();
  std::vector<RunRecord> out;
  const StoreResult result = store.runs(0, 1, out);
  EXPECT_TRUE(result.ok) << describe(result);
  EXPECT_EQ(result.setAside, "history.sqlite.damaged-20240902-090000");
  // The damaged file was set aside before this read, so the fresh history has no runs.
  EXPECT_TRUE(out.empty());

  // A sound file passes; a missing one has nothing to check.
  ASSERT_TRUE(SqliteHistoryStore(file).add(sampleRun(1, 0)).ok);
  SqliteHistoryStore sound(file);
  sound.checkInBackground();
  EXPECT_TRUE(sound.add(sampleRun(1, 1)).ok);  // perhaps while the check runs
  sound.finishCheck();
  EXPECT_TRUE(sound.runs(1, 10, out).ok);
  EXPECT_EQ(out.size(), 2u);
  SqliteHistoryStore missing(dir / "none" / "history.sqlite");
  missing.checkInBackground();
  missing.finishCheck();
  EXPECT_TRUE(missing.runs(0, 10, out).ok);
  // Checking a missing file creates neither the file nor its folder.
  EXPECT_FALSE(fs::exists(dir / "none"));
}

TEST(Pirvo3Store, AFileHeldByAnotherCopyIsGivenUpAfterTheBusyTimeout) {
  const fs::path file = freshDir() / "history.sqlite";
  // Busy timeout of 150 ms.
  SqliteHistoryStore store(file, 150);
  ASSERT_TRUE(store.add(sampleRun(0, 0)).ok);
  {
    RawDb other(file);
    other.exec("BEGIN EXCLUSIVE");
    const auto start = std::chrono::steady_clock::now();
    const StoreResult result = store.add(sampleRun(0, 1));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.fault, HistoryFault::Locked);
    // The add waits out most of the timeout before giving up. The 140 ms lower bound allows for
    // timer coarseness, and the upper bound catches waiting without end.
    EXPECT_GE(waited, std::chrono::milliseconds(140));
    EXPECT_LT(waited, std::chrono::seconds(5));
    std::vector<RunRecord> out;
    // Reads are refused too while the exclusive transaction is open.
    EXPECT_EQ(store.runs(0, 10, out).fault, HistoryFault::Locked);
    other.exec("COMMIT");
  }
  EXPECT_TRUE(store.add(sampleRun(0, 2)).ok);
  std::vector<RunRecord> out;
  ASSERT_TRUE(store.runs(0, 10, out).ok);
  // The runs from before and after the lock are there; the refused one is not.
  EXPECT_EQ(out.size(), 2u);
}

TEST(Pirvo3Store, AReadOnlyFileOrFolderKeepsWhatItHas) {
  const fs::path dir = freshDir();
  const fs::path file = dir / "history.sqlite";
  {
    SqliteHistoryStore store(file);
    ASSERT_TRUE(store.add(sampleRun(3, 0)).ok);
  }
  const std::string before = readFile(file);
  // The folder writable by everybody, the file by nobody.
  fs::permissions(dir, fs::perms::all);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto attempt = [&] {
    SqliteHistoryStore store(file);
    const StoreResult write = store.add(sampleRun(3, 1));
    std::vector<RunRecord> out;
    const StoreResult read = store.runs(3, 10, out);
    return describe(write) + " / " + describe(read) + " runs=" + std::to_string(out.size());
  };
  // Expected result: the write fails as ReadOnly, while the read still succeeds and finds the one
  // existing run.
  const std::string readOnly = "failed fault=" + std::to_string(static_cast<int>(HistoryFault::ReadOnly)) +
                               " / ok fault=0 runs=1";
  EXPECT_EQ(unprivileged(attempt), readOnly);

  // A writable file in a folder that is not: no journal can be made beside it.
  fs::permissions(file, fs::perms::all);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(unprivileged(attempt), readOnly);
  // Neither refused write changed the file.
  EXPECT_EQ(readFile(file), before);

  // No history yet, in a folder that cannot take one.
  const fs::path fresh = dir / "sub";
  fs::create_directories(fresh);
  // Only the owner may write in this folder, so the history's own folder cannot be made in it.
  // That is reported as ReadOnly, not CannotOpen.
  fs::permissions(fresh, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const std::string created = unprivileged([&] {
    SqliteHistoryStore store(fresh / "pirvo3" / "history.sqlite");
    return describe(store.add(sampleRun(0, 0)));
  });
  EXPECT_EQ(created, "failed fault=" + std::to_string(static_cast<int>(HistoryFault::ReadOnly)));
  // Write permission is restored so that a later freshDir can remove the folder.
  fs::permissions(dir, fs::perms::all);
}

TEST(Pirvo3Store, AFileMadeReadOnlyWhileTheProgramRunsIsFoundSo) {
  const fs::path dir = freshDir();
  fs::permissions(dir, fs::perms::all);
  // The file is created inside the child, so it is owned by the user the child runs as. Dropping
  // the owner's write bit then affects that user.
  const std::string outcome = unprivileged([&] {
    const fs::path file = dir / "history.sqlite";
    SqliteHistoryStore store(file);
    const std::string first = describe(store.add(sampleRun(0, 0)));
    fs::permissions(file, fs::perms::owner_read);
    const std::string second = describe(store.add(sampleRun(0, 1)));
    std::vector<RunRecord> out;
    const std::string read = describe(store.runs(0, 10, out));
    return first + " / " + second + " / " + read + " runs=" + std::to_string(out.size());
  });
  // The first add succeeds. The add after the change is ReadOnly, and reading still returns the
  // first run.
  EXPECT_EQ(outcome, "ok fault=0 / failed fault=" +
                         std::to_string(static_cast<int>(HistoryFault::ReadOnly)) +
                         " / ok fault=0 runs=1");
}

TEST(Pirvo3Store, AFolderThatCannotBeMadeIsReported) {
  const fs::path dir = freshDir();
  // A plain file stands where a folder is needed, so the folders for the history cannot be
  // created.
  std::ofstream(dir / "file") << "not a folder";
  SqliteHistoryStore store(dir / "file" / "pirvo3" / "history.sqlite");
  const StoreResult result = store.add(sampleRun(0, 0));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.fault, HistoryFault::CannotOpen);
  EXPECT_EQ(result.path, (dir / "file" / "pirvo3" / "history.sqlite").string());
  EXPECT_FALSE(result.detail.empty());
  // The failure text names the path, so the user can see which file it is about.
  EXPECT_NE(recordFailureText(result).find(result.path), std::string::npos);
}

TEST(Pirvo3Store, TheFileLivesInTheUsersDataFolder) {
  // HOME and XDG_DATA_HOME are saved and restored after the cases, because the other tests run in
  // the same process.
  const auto saved = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto home = saved("HOME");
  const auto data = saved("XDG_DATA_HOME");
  const struct {
    const char* home;
    const char* data;
    const char* path;
  } cases[] = {
      {"/home/pupil", "/tmp/data", "/tmp/data/pirvo3/history.sqlite"},
      {"/home/pupil", nullptr, "/home/pupil/.local/share/pirvo3/history.sqlite"},
      {"/home/pupil", "relative/data", "/home/pupil/.local/share/pirvo3/history.sqlite"},
      {"/home/pupil", "", "/home/pupil/.local/share/pirvo3/history.sqlite"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    c.data ? ::setenv("XDG_DATA_HOME", c.data, 1) : ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SqliteHistoryStore::defaultPath().string(), c.path);
  }
  home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
  data ? ::setenv("XDG_DATA_HOME", data->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  // A store given an empty path cannot open anything and reports CannotOpen.
  const StoreResult result = SqliteHistoryStore({}).add(sampleRun(0, 0));
  EXPECT_EQ(result.fault, HistoryFault::CannotOpen);
}

}  // namespace
}  // namespace pirvo3

int main(int argc, char** argv) {
  // Qt loads its SQL drivers through the application object, so it must exist before any test
  // opens a connection.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
