// The lesson history in an SQLite database file, through Qt SQL.
//
// The file lives in $XDG_DATA_HOME/pirvo3 (~/.local/share/pirvo3). Its
// schema carries a version (PRAGMA user_version) and older files are
// brought up to date when first opened. Every write is one transaction.
//
// The file is opened for an operation and closed after it, unless a
// window holds the store (hold/release), which keeps it open until the
// window closes. An open file holds no lock between operations; a file
// made read-only while nothing holds it is found so at the next write.
// The file's integrity is checked when it is first opened and again after
// any failure, not at every operation: the check reads the whole file.
//
// Faults are reported, never thrown: a file that cannot be opened or
// written, or that another copy of the program holds longer than the busy
// timeout, leaves the history as it was. A damaged file is renamed aside
// with the date and time in its name and a fresh history begins beside it.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "history.h"

class QSqlDatabase;
class QSqlError;

namespace pirvo3 {

class SqliteHistoryStore : public HistoryStore {
 public:
  static constexpr int kSchemaVersion = 3;
  static constexpr int kDefaultBusyTimeoutMs = 2000;

  // The history file of a user: $XDG_DATA_HOME/pirvo3/history.sqlite, with
  // ~/.local/share when XDG_DATA_HOME is unset or not absolute; empty when
  // neither that nor HOME is known.
  static std::filesystem::path defaultPath();

  // localSeconds: the clock that dates the name of a damaged file put
  // aside (TimerService::localSeconds); the system's local time if empty.
  explicit SqliteHistoryStore(std::filesystem::path path,
                              int busyTimeoutMs = kDefaultBusyTimeoutMs,
                              std::function<std::int64_t()> localSeconds = {});
  ~SqliteHistoryStore() override;
  SqliteHistoryStore(const SqliteHistoryStore&) = delete;
  SqliteHistoryStore& operator=(const SqliteHistoryStore&) = delete;

  const std::filesystem::path& path() const { return path_; }

  StoreResult add(const RunRecord& run) override;
  StoreResult runs(int lesson, std::size_t limit, std::vector<RunRecord>& out) override;
  StoreResult summary(HistorySummary& out) override;
  StoreResult marks(std::int64_t targetMilli, std::vector<LessonMark>& out) override;
  StoreResult lessonStatistics(int lesson, std::size_t limit, std::size_t mistakes,
                               LessonStatistics& out) override;
  StoreResult practiceFigures(const std::string& practiceFile, std::size_t runs,
                              PracticeFigures& out) override;
  void hold() override;
  void release() override;

  // Checks the file's integrity now (if there is a file), so that the
  // operations that follow need not; a damaged file is put aside.
  StoreResult checkNow();

  // Starts that check on a thread of its own, so that no operation waits
  // for it: the program does this at start, while the user is choosing a
  // lesson. An operation that comes while it runs goes without the check;
  // the first one after it takes its outcome (a damaged file is then put
  // aside as usual).
  void checkInBackground();
  // Waits for a check started in the background to end.
  void finishCheck();

  // Whether the file is open now (between operations only while held).
  bool isOpen() const { return open_; }

 private:
  enum class Use { Read, Write };
  // Closes the file when an operation is over, unless the store is held
  // and the operation went well.
  struct Session {
    Session(SqliteHistoryStore& s, const StoreResult& r) : store(s), result(r) {}
    ~Session() {
      if (store.holds_ == 0 || !result.ok) store.close();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    SqliteHistoryStore& store;
    const StoreResult& result;
  };
  // Opens the file and brings its schema up to date. For reading, a file
  // that does not exist yet is not created: `exists` is then false.
  bool ready(Use use, StoreResult& result, bool& exists);
  bool openFile(StoreResult& result);
  bool prepareSchema(StoreResult& result);
  bool migrate(int from, StoreResult& result);
  // Renames a damaged file aside and opens a fresh one.
  bool setAside(StoreResult& result);
  void close();
  // Fills the result from a database error; false.
  bool fail(const QSqlError& error, StoreResult& result);
  bool exec(const char* sql, StoreResult& result);
  bool readRuns(int lesson, std::size_t limit, bool withKeys, std::vector<RunRecord>& out,
                StoreResult& result);
  bool readStatistics(int lesson, std::size_t limit, std::size_t mistakes, LessonStatistics& out,
                      StoreResult& result);
  bool readPractice(const std::string& practiceFile, std::size_t runs, PracticeFigures& out,
                    StoreResult& result);
  bool insert(const RunRecord& run, StoreResult& result);
  // One reading of the history: `read(exists, result)` fills `out` from the
  // open file (exists false: there is no file yet) and says whether it
  // could. A damaged file is put aside once and the reading tried again on
  // a fresh one; `out` holds `empty` whenever nothing could be read.
  template <typename Out, typename Read>
  StoreResult readHistory(Out& out, const Out& empty, Read read);
  std::int64_t now() const;

  std::filesystem::path path_;
  int busyTimeoutMs_;
  std::function<std::int64_t()> localSeconds_;
  std::string connection_;
  // The check in the background, and what it found.
  enum class Check { None, Running, Passed, Damaged };
  std::thread checker_;
  std::atomic<Check> background_{Check::None};
  std::string backgroundDetail_;  // written before Damaged is stored

  bool open_ = false;
  bool prepared_ = false;  // the open file's schema is up to date
  bool checked_ = false;   // its integrity was checked since the last failure
  int holds_ = 0;
};

}  // namespace pirvo3
