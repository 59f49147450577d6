/*
 * Keeps the typing history in an SQLite file through Qt's SQL module, with one named connection
 * per store object. Every public operation opens a session and calls ready(), which opens the
 * file, checks its integrity (taking the result of a background check when one has finished) and
 * creates or migrates the schema inside one transaction; only then does it read or write. fail()
 * turns each SQLite error into a HistoryFault. When the fault is Damaged, add(), readHistory() and
 * checkNow() rename the file aside together with its journals and go on with a fresh file. Reads
 * that need several figures run in one transaction so that all of them come from one snapshot of
 * the file.
 */
#include "sqlite_history.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace pirvo3 {

namespace fs = std::filesystem;

namespace {

// The current schema, version 3. Times are local, "YYYY-MM-DD HH:MM:SS";
// speeds in thousandths of a character per second, and as the typing
// screen's captions read ('' when it had shown none). Every run is a
// learner's (their number in the list of learners); the runs of files
// older than version 3 are the default learner's.
constexpr const char* kSchema[] = {
    "CREATE TABLE runs ("
    " id INTEGER PRIMARY KEY,"
    " started TEXT NOT NULL,"
    " finished TEXT NOT NULL,"
    " lesson INTEGER NOT NULL,"
    " lesson_file TEXT NOT NULL,"
    " test INTEGER NOT NULL,"
    " complete INTEGER NOT NULL,"
    " tasks INTEGER NOT NULL,"
    " seconds INTEGER NOT NULL,"
    " keystrokes INTEGER NOT NULL,"
    " errors INTEGER NOT NULL,"
    " nominal_milli INTEGER NOT NULL,"
    " real_milli INTEGER NOT NULL,"
    " nominal_shown TEXT NOT NULL,"
    " real_shown TEXT NOT NULL,"
    " learner INTEGER NOT NULL DEFAULT 1)",
    "CREATE INDEX runs_by_learner ON runs (learner, lesson, id)",
    // Keystrokes made while a character was expected, and the wrong ones.
    "CREATE TABLE key_stats ("
    " run_id INTEGER NOT NULL REFERENCES runs (id),"
    " expected TEXT NOT NULL,"
    " presses INTEGER NOT NULL,"
    " errors INTEGER NOT NULL,"
    " PRIMARY KEY (run_id, expected))",
    // What was typed instead of an expected character, how often.
    "CREATE TABLE key_typed ("
    " run_id INTEGER NOT NULL REFERENCES runs (id),"
    " expected TEXT NOT NULL,"
    " typed TEXT NOT NULL,"
    " count INTEGER NOT NULL,"
    " PRIMARY KEY (run_id, expected, typed))",
    // A learner's latest run, whatever its lesson, without walking theirs.
    "CREATE INDEX runs_by_learner_latest ON runs (learner, id)",
};

// Version 1 kept the speeds as real numbers, only the end time, no lesson
// file, no sign of a run closed midway, and per key only the counts (table
// key_errors): version 2 adds what was typed instead. The runs' table is
// made anew in the current form, so this step lands on the current
// version at once.
std::vector<std::string> migrationFrom1() {
  // Builds an SQL CASE that gives a version 1 run of lesson n the file of lesson n from lessons(),
  // and '' for any lesson number that list lacks.
  std::string files = "CASE lesson";
  for (const Lesson& lesson : lessons()) {
    files += " WHEN " + std::to_string(lesson.index) + " THEN '" + lesson.file + "'";
  }
  files += " ELSE '' END";
  std::vector<std::string> steps;
  // "CREATE TABLE " is 13 characters long, so replacing the 4 after it turns "CREATE TABLE runs ("
  // into "CREATE TABLE runs_v2 (": the new table is built beside the old one, filled from it, then
  // renamed.
  steps.push_back(std::string(kSchema[0]).replace(13, 4, "runs_v2"));
  // started is recovered as finished minus the run's seconds (finished at 10:05:00 after 300
  // seconds gives 10:00:00); a run with at least 85 tasks counts as complete; real-number speeds
  // become thousandths, 2.5 giving 2500; the shown captions are ''; the learner column takes its
  // default 1.
  steps.push_back(
      "INSERT INTO runs_v2 (id, started, finished, lesson, lesson_file, test, complete, tasks,"
      " seconds, keystrokes, errors, nominal_milli, real_milli, nominal_shown, real_shown)"
      " SELECT id, datetime(finished, printf('-%d seconds', seconds)), finished, lesson, " +
      files +
      ", test, tasks >= 85, tasks, seconds, keystrokes, errors,"
      " CAST(round(nominal * 1000) AS INTEGER), CAST(round(real * 1000) AS INTEGER), '', ''"
      " FROM runs");
  steps.push_back("DROP TABLE runs");
  steps.push_back("ALTER TABLE runs_v2 RENAME TO runs");
  // The index is created after the rename so that it belongs to the final runs table.
  steps.push_back(kSchema[1]);
  steps.push_back(kSchema[2]);
  // The old per-key counts move into key_stats before key_errors is dropped; key_typed starts
  // empty, since version 1 kept nothing of what was typed instead.
  steps.push_back(
      "INSERT INTO key_stats (run_id, expected, presses, errors)"
      " SELECT run_id, expected, presses, errors FROM key_errors");
  steps.push_back("DROP TABLE key_errors");
  steps.push_back(kSchema[3]);
  steps.push_back(kSchema[4]);
  return steps;
}

// Version 2 knew one learner: its runs become the default learner's, and
// the index leads with the learner.
std::vector<std::string> migrationFrom2() {
  // The new column's default puts every existing run under learner 1; runs_by_lesson is dropped if
  // present, and both current indexes are created.
  return {"ALTER TABLE runs ADD COLUMN learner INTEGER NOT NULL DEFAULT 1",
          "DROP INDEX IF EXISTS runs_by_lesson", kSchema[1], kSchema[4]};
}

// Both conversions go through UTF-8, so Cyrillic keys, captions and file names come back from the
// file unchanged.
QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string str(const QVariant& v) { return v.toString().toStdString(); }

// SQLite's primary result codes.
enum SqliteCode {
  // fail() and the background check mask the native code with 0xFF, since SQLite's extended codes
  // keep the primary code in their low byte.
  kBusy = 5,
  kLocked = 6,
  kReadOnly = 8,
  kCorrupt = 11,
  kCantOpen = 14,
  kNotADatabase = 26,
};

// Tells a folder that cannot be written from other reasons an open fails, for the kCantOpen case
// of fail().
bool writableFolder(const fs::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

// Local time as a count of seconds: the UTC seconds plus the current offset, so isoDateTime of the
// result reads as the local clock.
std::int64_t systemLocalSeconds() {
  const QDateTime now = QDateTime::currentDateTime();
  return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

}  // namespace

// XDG_DATA_HOME is used only when absolute, otherwise HOME/.local/share; with neither, the empty
// path returned is reported by openFile as CannotOpen.
fs::path SqliteHistoryStore::defaultPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (data && fs::path(data).is_absolute()) {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return base / "pirvo3" / "history.sqlite";
}

SqliteHistoryStore::SqliteHistoryStore(fs::path path, int busyTimeoutMs,
                                       std::function<std::int64_t()> localSeconds)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs),
      localSeconds_(std::move(localSeconds)) {
  // Qt keys connections by name, so each store gets its own, numbered by an atomic counter that
  // stays unique when stores are made on several threads.
  static std::atomic<int> counter{0};
  connection_ = "pirvo3-history-" + std::to_string(++counter);
}

SqliteHistoryStore::~SqliteHistoryStore() {
  // The check thread is joined first, since it reads path_ and connection_ and writes members of
  // this object; the connection is closed before its name is removed.
  finishCheck();
  close();
  QSqlDatabase::removeDatabase(qs(connection_));
}

std::int64_t SqliteHistoryStore::now() const {
  // A clock given at construction replaces the system one, so time stamps such as the set-aside
  // file name can be fixed in advance.
  return localSeconds_ ? localSeconds_() : systemLocalSeconds();
}

// Any earlier check is joined first, since checker_ holds one thread only. With no file there is
// nothing to check, and background_ is left as it was.
void SqliteHistoryStore::checkInBackground() {
  finishCheck();
  std::error_code ec;
  if (path_.empty() || !fs::exists(path_, ec)) return;  // nothing to check
  background_ = Check::Running;
  // The thread opens its own read-only connection, since a Qt connection is used only in the
  // thread that made it; its result reaches later operations through background_ and
  // backgroundDetail_.
  checker_ = std::thread([this] {
    // A connection of this thread's own, reading only.
    const QString name = qs(connection_ + "-check");
    Check found = Check::None;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(QString::fromStdString(path_.string()));
      db.setConnectOptions(
          QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
      if (db.open()) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA quick_check")) && q.next()) {
          found = q.value(0).toString() == QLatin1String("ok") ? Check::Passed : Check::Damaged;
          if (found == Check::Damaged) backgroundDetail_ = str(q.value(0));
        } else {
          // A failed quick_check counts as damage only with the corrupt and not-a-database codes;
          // any other failure, a busy file for example, leaves None.
          const int code = q.lastError().nativeErrorCode().toInt() & 0xFF;
          if (code == kCorrupt || code == kNotADatabase) {
            found = Check::Damaged;
            backgroundDetail_ = q.lastError().text().trimmed().toStdString();
          }
        }
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // backgroundDetail_ is written before this store to the atomic, so a reader that loads Damaged
    // also sees the detail.
    background_ = found;  // None: not found out; the next operation checks
  });
}

// Blocks until the background check, if any, has finished.
void SqliteHistoryStore::finishCheck() {
  if (checker_.joinable()) checker_.join();
}

// Holds nest: the file stays open until there have been as many releases as holds, and the last
// one closes it; a release with no hold does nothing.
void SqliteHistoryStore::hold() { ++holds_; }

void SqliteHistoryStore::release() {
  if (holds_ > 0 && --holds_ == 0) close();
}

void SqliteHistoryStore::close() {
  // prepared_ is cleared even when nothing was open, so the next use reads the schema version
  // again.
  prepared_ = false;
  if (!open_) return;
  {
    // Scoped so the handle is gone before open_ changes; the connection keeps its name and
    // openFile reuses it.
    QSqlDatabase db = QSqlDatabase::database(qs(connection_), false);
    db.close();
  }
  open_ = false;
}

// Always returns false, so callers can write `return fail(...)`. checked_ is cleared and a passed
// background check dropped, so the next schema preparation runs quick_check again.
bool SqliteHistoryStore::fail(const QSqlError& error, StoreResult& result) {
  result.ok = false;
  checked_ = false;
  // A check passed before the failure no longer counts.
  Check passed = Check::Passed;
  // Only Passed turns into None; a Running or Damaged state stays for prepareSchema to read.
  background_.compare_exchange_strong(passed, Check::None);
  result.detail = error.text().trimmed().toStdString();
  switch (error.nativeErrorCode().toInt() & 0xFF) {
    case kBusy:
    case kLocked:
      result.fault = HistoryFault::Locked;
      break;
    case kReadOnly:
      result.fault = HistoryFault::ReadOnly;
      break;
    case kCorrupt:
    case kNotADatabase:
      result.fault = HistoryFault::Damaged;
      break;
    case kCantOpen:
      // Typically the journal beside the file cannot be created.
      result.fault = writableFolder(path_.parent_path()) ? HistoryFault::CannotOpen
                                                         : HistoryFault::ReadOnly;
      break;
    default:
      result.fault = HistoryFault::Failed;
      break;
  }
  return false;
}

// Runs one statement on this store's connection; an error goes through fail() into result.
bool SqliteHistoryStore::exec(const char* sql, StoreResult& result) {
  QSqlQuery q(QSqlDatabase::database(qs(connection_), false));
  if (!q.exec(QString::fromUtf8(sql))) return fail(q.lastError(), result);
  return true;
}

// Opens at most once until close(); the folders are made first, since SQLite does not create them.
bool SqliteHistoryStore::openFile(StoreResult& result) {
  if (open_) return true;
  if (path_.empty()) {
    result.ok = false;
    result.fault = HistoryFault::CannotOpen;
    result.detail = "не задана ни XDG_DATA_HOME, ни HOME";
    return false;
  }
  std::error_code ec;
  fs::create_directories(path_.parent_path(), ec);
  if (ec) {
    result.ok = false;
    // A permission or read-only file system error is ReadOnly; any other, such as a file standing
    // where the folder should be, is CannotOpen.
    result.fault = ec == std::errc::permission_denied || ec == std::errc::read_only_file_system
                       ? HistoryFault::ReadOnly
                       : HistoryFault::CannotOpen;
    result.detail = ec.message();
    return false;
  }
  // After close() the connection is still registered under its name and is reused; a new one is
  // added only on the first open.
  QSqlDatabase db = QSqlDatabase::contains(qs(connection_))
                        ? QSqlDatabase::database(qs(connection_), false)
                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qs(connection_));
  // An invalid handle means Qt has no QSQLITE driver to load.
  if (!db.isValid()) {
    result.ok = false;
    result.fault = HistoryFault::CannotOpen;
    result.detail = "нет драйвера SQLite для Qt (QSQLITE)";
    return false;
  }
  db.setDatabaseName(QString::fromStdString(path_.string()));
  // busyTimeoutMs_ lets SQLite wait that long on a locked file before an operation fails with
  // Busy, which fail() maps to Locked.
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
  if (!db.open()) return fail(db.lastError(), result);
  open_ = true;
  return true;
}

// In order: reads user_version, takes a finished background check or runs quick_check, counts the
// schema's objects, then decides. The current version is ready, a newer one is refused, version 0
// with objects is a foreign file, and anything else goes to migrate(). prepared_ keeps a success
// until close().
bool SqliteHistoryStore::prepareSchema(StoreResult& result) {
  if (prepared_) return true;
  int version = 0;
  int tables = 0;
  {
    QSqlQuery q(QSqlDatabase::database(qs(connection_), false));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
      return fail(q.lastError(), result);
    }
    version = q.value(0).toInt();
    // A finished background check is taken only while this connection has not checked yet; after
    // that, background_ is ignored.
    const Check background = checked_ ? Check::None : background_.load();
    if (background == Check::Passed) {
      background_ = Check::None;
      checked_ = true;
    } else if (background == Check::Damaged) {
      background_ = Check::None;
      result.ok = false;
      result.fault = HistoryFault::Damaged;
      result.detail = backgroundDetail_;
      return false;
    }
    // While the check runs in the background, this operation goes without.
    if (!checked_ && background != Check::Running) {
      // quick_check returns the single row "ok" for a sound file; otherwise its first row, the
      // first problem found, becomes the detail.
      if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) {
        return fail(q.lastError(), result);
      }
      if (q.value(0).toString() != QLatin1String("ok")) {
        result.ok = false;
        result.fault = HistoryFault::Damaged;
        result.detail = str(q.value(0));
        return false;
      }
      checked_ = true;
    }
    // sqlite_master lists tables, indexes and other objects, so a count above 0 means the file
    // already holds a schema.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
      return fail(q.lastError(), result);
    }
    tables = q.value(0).toInt();
  }
  // The assignment yields true and marks the schema ready at once.
  if (version == kSchemaVersion) return prepared_ = true;
  if (version > kSchemaVersion) {
    result.ok = false;
    result.fault = HistoryFault::Newer;
    result.detail = "версия " + std::to_string(version);
    return false;
  }
  if (version == 0 && tables > 0) {
    // Tables without a version: not a file this program wrote.
    result.ok = false;
    result.fault = HistoryFault::Damaged;
    result.detail = "в файле чужие таблицы";
    return false;
  }
  return prepared_ = migrate(version, result);
}

// from 0 means an empty file, so the whole current schema is created. From 1 the first migration
// is taken, which reaches the current version at once; any other older version takes the second.
bool SqliteHistoryStore::migrate(int from, StoreResult& result) {
  std::vector<std::string> steps;
  if (from == 0) {
    steps.assign(std::begin(kSchema), std::end(kSchema));
  } else {
    // One step per version, each bringing the schema to the current one
    // from there.
    const std::vector<std::string> step = from <= 1 ? migrationFrom1() : migrationFrom2();
    steps.insert(steps.end(), step.begin(), step.end());
  }
  // The version is set inside the same transaction, so a failed step leaves the tables and the
  // version as they were.
  steps.push_back("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  // IMMEDIATE takes the write lock at once, so no other writer can change the file between the
  // steps.
  if (!exec("BEGIN IMMEDIATE", result)) return false;
  for (const std::string& step : steps) {
    if (!exec(step.c_str(), result)) {
      // The rollback's own result is thrown away so that result keeps the error of the failed
      // step.
      StoreResult ignored;
      exec("ROLLBACK", ignored);
      return false;
    }
  }
  if (!exec("COMMIT", result)) {
    StoreResult ignored;
    exec("ROLLBACK", ignored);
    return false;
  }
  return true;
}

// Reading a file that does not exist creates nothing and leaves exists false. Every other case
// opens the file, creating it on a write, and reports exists as true.
bool SqliteHistoryStore::ready(Use use, StoreResult& result, bool& exists) {
  std::error_code ec;
  exists = open_ || fs::exists(path_, ec);
  if (!exists && use == Use::Read) return true;
  exists = true;
  return openFile(result) && prepareSchema(result);
}

bool SqliteHistoryStore::setAside(StoreResult& result) {
  // The connection is closed before the rename so nothing of this store writes to the file being
  // moved.
  close();
  // A check of the damaged file still running would speak of it, not of
  // the fresh one.
  finishCheck();
  background_ = Check::None;
  const std::string stamp = [&] {
    std::string iso = isoDateTime(now());  // "2024-09-02 09:15:00"
    std::string out;
    for (char c : iso) {
      if (c == ' ') {
        out += '-';
      } else if (c != ':' && c != '-') {
        out += c;
      }
    }
    return out;  // "20240902-091500"
  }();
  fs::path aside;
  std::error_code ec;
  // Takes the first free name: "history.sqlite.damaged-STAMP", then "-2", "-3" and so on when
  // files were set aside in the same second.
  for (int n = 1;; ++n) {
    aside = path_;
    aside += ".damaged-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    if (!fs::exists(aside, ec)) break;
  }
  // A failed rename keeps the fault Damaged with the system's message, so add() and readHistory()
  // stop instead of trying the same file again.
  fs::rename(path_, aside, ec);
  if (ec) {
    result.ok = false;
    result.fault = HistoryFault::Damaged;
    result.detail = ec.message();
    return false;
  }
  // A journal left beside the damaged file belongs to it, not to the new one.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path journal = path_;
    journal += suffix;
    if (fs::exists(journal, ec)) {
      fs::path journalAside = aside;
      journalAside += suffix;
      fs::rename(journal, journalAside, ec);
    }
  }
  // Success clears the fault left by the failure that led here and names the set-aside file for
  // the caller to report.
  result.ok = true;
  result.fault = HistoryFault::None;
  result.detail.clear();
  result.setAside = aside.filename().string();
  return true;
}

// One IMMEDIATE transaction writes the run, then a key_stats row per expected character and a
// key_typed row per character typed instead of it, so a failure anywhere leaves none of the run's
// rows.
bool SqliteHistoryStore::insert(const RunRecord& run, StoreResult& result) {
  if (!exec("BEGIN IMMEDIATE", result)) return false;
  const QSqlDatabase db = QSqlDatabase::database(qs(connection_), false);
  // The error goes through fail() before the rollback, so result holds the insert's error rather
  // than the rollback's.
  auto rollback = [&](const QSqlError& error) {
    fail(error, result);
    StoreResult ignored;
    exec("ROLLBACK", ignored);
    return false;
  };
  std::int64_t id = 0;
  {
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO runs (started, finished, lesson, lesson_file, test, complete, tasks, seconds,"
        " keystrokes, errors, nominal_milli, real_milli, nominal_shown, real_shown, learner)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(qs(isoDateTime(run.started)));
    q.addBindValue(qs(isoDateTime(run.finished)));
    q.addBindValue(run.lesson);
    q.addBindValue(qs(run.lessonFile));
    q.addBindValue(run.test ? 1 : 0);
    q.addBindValue(run.complete ? 1 : 0);
    q.addBindValue(run.tasks);
    q.addBindValue(run.seconds);
    q.addBindValue(run.keystrokes);
    q.addBindValue(run.errors);
    q.addBindValue(static_cast<qlonglong>(run.nominalMilli));
    q.addBindValue(static_cast<qlonglong>(run.realMilli));
    q.addBindValue(qs(run.nominalShown));
    q.addBindValue(qs(run.realShown));
    q.addBindValue(static_cast<qlonglong>(learner_));
    if (!q.exec()) return rollback(q.lastError());
    // The new run's id ties its key rows to it.
    id = q.lastInsertId().toLongLong();
  }
  for (const auto& [expected, tally] : run.keys) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO key_stats (run_id, expected, presses, errors) VALUES (?, ?, ?, ?)"));
    q.addBindValue(static_cast<qlonglong>(id));
    q.addBindValue(qs(expected));
    q.addBindValue(tally.presses);
    q.addBindValue(tally.errors);
    if (!q.exec()) return rollback(q.lastError());
    for (const auto& [typed, count] : tally.typedInstead) {
      QSqlQuery t(db);
      t.prepare(QStringLiteral(
          "INSERT INTO key_typed (run_id, expected, typed, count) VALUES (?, ?, ?, ?)"));
      t.addBindValue(static_cast<qlonglong>(id));
      t.addBindValue(qs(expected));
      t.addBindValue(qs(typed));
      t.addBindValue(count);
      if (!t.exec()) return rollback(t.lastError());
    }
  }
  if (!exec("COMMIT", result)) {
    StoreResult ignored;
    exec("ROLLBACK", ignored);
    return false;
  }
  return true;
}

StoreResult SqliteHistoryStore::add(const RunRecord& run) {
  StoreResult result;
  const Session session(*this, result);
  result.path = path_.string();
  // A damaged file is put aside once and the run written to a fresh one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool exists = false;
    // ready and insert both report into result; the loop goes round again only for Damaged, and
    // only after the file was set aside.
    if (ready(Use::Write, result, exists) && insert(run, result)) return result;
    if (result.fault != HistoryFault::Damaged || attempt == 1 || !setAside(result)) break;
  }
  return result;
}

// Selects the newest `limit` runs of the learner and lesson, then reverses them so they end up
// oldest first: with 50 runs and limit 30, runs 21 to 50 in that order. Runs are appended to what
// out already holds. withKeys adds each run's tallies and typed-instead counts, with two queries
// per run.
bool SqliteHistoryStore::readRuns(int lesson, std::size_t limit, bool withKeys,
                                  std::vector<RunRecord>& out, StoreResult& result) {
  const QSqlDatabase db = QSqlDatabase::database(qs(connection_), false);
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "SELECT id, started, finished, lesson, lesson_file, test, complete, tasks, seconds,"
      " keystrokes, errors, nominal_milli, real_milli, nominal_shown, real_shown, learner"
      " FROM runs WHERE learner = ? AND lesson = ? ORDER BY id DESC LIMIT ?"));
  q.addBindValue(static_cast<qlonglong>(learner_));
  q.addBindValue(lesson);
  // The cap keeps a huge limit such as SIZE_MAX in range; it becomes 1073741824.
  q.addBindValue(static_cast<qlonglong>(std::min<std::size_t>(limit, 1u << 30)));
  if (!q.exec()) return fail(q.lastError(), result);
  while (q.next()) {
    RunRecord run;
    run.id = q.value(0).toLongLong();
    parseIsoDateTime(str(q.value(1)), run.started);
    parseIsoDateTime(str(q.value(2)), run.finished);
    run.lesson = q.value(3).toInt();
    run.lessonFile = str(q.value(4));
    run.test = q.value(5).toInt() != 0;
    run.complete = q.value(6).toInt() != 0;
    run.tasks = q.value(7).toInt();
    run.seconds = q.value(8).toInt();
    run.keystrokes = q.value(9).toInt();
    run.errors = q.value(10).toInt();
    run.nominalMilli = q.value(11).toLongLong();
    run.realMilli = q.value(12).toLongLong();
    run.nominalShown = str(q.value(13));
    run.realShown = str(q.value(14));
    run.learner = q.value(15).toLongLong();
    out.push_back(std::move(run));
  }
  // next() stops both at the end and on an error, so the error is checked after the loop.
  if (q.lastError().isValid()) return fail(q.lastError(), result);
  std::reverse(out.begin(), out.end());
  if (!withKeys) return true;
  for (RunRecord& run : out) {
    QSqlQuery k(db);
    k.prepare(QStringLiteral("SELECT expected, presses, errors FROM key_stats WHERE run_id = ?"));
    k.addBindValue(static_cast<qlonglong>(run.id));
    if (!k.exec()) return fail(k.lastError(), result);
    while (k.next()) {
      // operator[] creates the tally; the key_typed rows below then add their counts to the same
      // entries.
      KeyTally& tally = run.keys[str(k.value(0))];
      tally.presses = k.value(1).toInt();
      tally.errors = k.value(2).toInt();
    }
    QSqlQuery t(db);
    t.prepare(QStringLiteral("SELECT expected, typed, count FROM key_typed WHERE run_id = ?"));
    t.addBindValue(static_cast<qlonglong>(run.id));
    if (!t.exec()) return fail(t.lastError(), result);
    while (t.next()) run.keys[str(t.value(0))].typedInstead[str(t.value(1))] = t.value(2).toInt();
  }
  return true;
}

// Runs `read` after ready(Use::Read), resetting out to `empty` before each attempt and after a
// failure, so a caller never sees partial figures. On Damaged the file is set aside once and read
// again, which then finds no file and reads as empty.
template <typename Out, typename Read>
StoreResult SqliteHistoryStore::readHistory(Out& out, const Out& empty, Read read) {
  StoreResult result;
  const Session session(*this, result);
  result.path = path_.string();
  for (int attempt = 0; attempt < 2; ++attempt) {
    out = empty;
    bool exists = false;
    if (ready(Use::Read, result, exists) && read(exists, result)) return result;
    if (result.fault != HistoryFault::Damaged || attempt == 1 || !setAside(result)) break;
  }
  out = empty;
  return result;
}

StoreResult SqliteHistoryStore::runs(int lesson, std::size_t limit, std::vector<RunRecord>& out) {
  return readHistory(out, {}, [&](bool exists, StoreResult& result) {
    // A missing file reads as no runs.
    return !exists || readRuns(lesson, limit, true, out, result);
  });
}

// Counts the learner's runs per lesson and finds the lesson of their latest run.
StoreResult SqliteHistoryStore::summary(HistorySummary& out) {
  return readHistory(out, {}, [&](bool exists, StoreResult& result) {
    if (!exists) return true;
    QSqlQuery q(QSqlDatabase::database(qs(connection_), false));
    q.prepare(QStringLiteral("SELECT lesson, count(*) FROM runs WHERE learner = ? GROUP BY lesson"));
    q.addBindValue(static_cast<qlonglong>(learner_));
    bool ok = q.exec();
    while (ok && q.next()) {
      const int lesson = q.value(0).toInt();
      // Lesson numbers outside 0 to kLessonCount - 1, such as the -1 of runs without a lesson, are
      // not counted.
      if (lesson >= 0 && lesson < kLessonCount) out.runs[static_cast<std::size_t>(lesson)] = q.value(1).toInt();
    }
    if (ok) {
      q.prepare(QStringLiteral("SELECT lesson FROM runs WHERE learner = ? ORDER BY id DESC LIMIT 1"));
      q.addBindValue(static_cast<qlonglong>(learner_));
      ok = q.exec();
    }
    if (ok && q.next()) out.latestLesson = q.value(0).toInt();
    // `ok ||` short-circuits, so fail() is called only after a failed query and reports that
    // query's error.
    return ok || fail(q.lastError(), result);
  });
}

// One walk over the runs, at most once per program start: later runs are
// added to the marks as they are recorded.
StoreResult SqliteHistoryStore::marks(std::int64_t targetMilli, std::vector<LessonMark>& out) {
  return readHistory(out, {}, [&](bool exists, StoreResult& result) {
    if (!exists) return true;
    QSqlQuery q(QSqlDatabase::database(qs(connection_), false));
    // A run counts only when it is no test, was complete, had keystrokes, was accurate enough and
    // reached targetMilli; each lesson file gives its best real speed, files in order of their
    // first such run. The accuracy test stays in integers: 200 keystrokes with 10 errors compare
    // 19000 with kPassPercent * 200.
    q.prepare(QStringLiteral(
        "SELECT lesson_file, max(real_milli) FROM runs"
        " WHERE learner = ? AND test = 0 AND complete = 1 AND keystrokes > 0"
        " AND (keystrokes - errors) * 100 >= ? * keystrokes AND real_milli >= ?"
        " GROUP BY lesson_file ORDER BY min(id)"));
    q.addBindValue(static_cast<qlonglong>(learner_));
    q.addBindValue(kPassPercent);
    q.addBindValue(static_cast<qlonglong>(targetMilli));
    const bool ok = q.exec();
    while (ok && q.next()) out.push_back({str(q.value(0)), q.value(1).toLongLong()});
    return ok || fail(q.lastError(), result);
  });
}

// Reads through ready() with no retry loop: a damaged file is set aside and a fresh one created at
// once with Use::Write, while success or any other fault is returned as it is.
StoreResult SqliteHistoryStore::checkNow() {
  StoreResult result;
  const Session session(*this, result);
  result.path = path_.string();
  bool exists = false;
  if (ready(Use::Read, result, exists) || result.fault != HistoryFault::Damaged) return result;
  if (setAside(result)) ready(Use::Write, result, exists);
  return result;
}

// The figures come from the indexes: the lesson's runs by (learner, lesson, id),
// their tallies by run. Nothing reads more than the latest runs' rows but
// the count of the lesson's runs, which walks its part of the index.
bool SqliteHistoryStore::readStatistics(int lesson, std::size_t limit, std::size_t mistakes,
                                        LessonStatistics& out, StoreResult& result) {
  const QSqlDatabase db = QSqlDatabase::database(qs(connection_), false);
  const auto cap = [](std::size_t n) { return static_cast<qlonglong>(std::min<std::size_t>(n, 1u << 30)); };
  const auto learner = static_cast<qlonglong>(learner_);
  const QString latest = QStringLiteral(
      "run_id IN (SELECT id FROM runs WHERE learner = ? AND lesson = ? ORDER BY id DESC LIMIT ?)");
  QSqlQuery q(db);
  if (lesson < 0) {
    // The lesson of the latest run of a lesson (own texts and practice
    // have none): each lesson's newest run is one step down the index,
    // where "the newest run with a lesson" would sort all of the
    // learner's runs.
    qlonglong newest = 0;
    // Prepared once and bound anew for each lesson in turn.
    q.prepare(QStringLiteral("SELECT max(id) FROM runs WHERE learner = ? AND lesson = ?"));
    for (int each = 0; each < kLessonCount; ++each) {
      q.addBindValue(learner);
      q.addBindValue(each);
      if (!q.exec() || !q.next()) return fail(q.lastError(), result);
      // A lesson with no runs gives NULL and is passed over; the largest id decides the lesson.
      if (!q.value(0).isNull() && q.value(0).toLongLong() > newest) {
        newest = q.value(0).toLongLong();
        lesson = each;
      }
    }
    // No lesson has any run: no lesson is chosen and out gets no figures.
    if (lesson < 0) return true;
  }
  out.lesson = lesson;
  // One query gives both the number of this lesson's runs and whether the learner has any run at
  // all.
  q.prepare(QStringLiteral("SELECT (SELECT count(*) FROM runs WHERE learner = ? AND lesson = ?),"
                           " EXISTS (SELECT 1 FROM runs WHERE learner = ?)"));
  q.addBindValue(learner);
  q.addBindValue(lesson);
  q.addBindValue(learner);
  if (!q.exec() || !q.next()) return fail(q.lastError(), result);
  out.recorded = q.value(0).toInt();
  out.any = q.value(1).toInt() != 0;
  // The runs are read without keys; the per-key figures below are summed in SQL instead.
  if (!readRuns(lesson, limit, false, out.latest, result)) return false;
  // No runs of the lesson means no key figures.
  if (out.latest.empty()) return true;

  // Sums presses and errors per expected character over the same latest `limit` runs that readRuns
  // returned, through the `latest` subquery.
  q.prepare(QStringLiteral("SELECT expected, sum(presses), sum(errors) FROM key_stats WHERE ") +
            latest + QStringLiteral(" GROUP BY expected"));
  q.addBindValue(learner);
  q.addBindValue(lesson);
  q.addBindValue(cap(limit));
  if (!q.exec()) return fail(q.lastError(), result);
  while (q.next()) {
    KeyTally& tally = out.keys[str(q.value(0))];
    tally.presses = q.value(1).toInt();
    tally.errors = q.value(2).toInt();
  }
  if (q.lastError().isValid()) return fail(q.lastError(), result);

  // The `mistakes` most frequent expected/typed pairs; ties are ordered by the characters, so the
  // list comes out the same on every read.
  q.prepare(QStringLiteral("SELECT expected, typed, sum(count) AS n FROM key_typed WHERE ") +
            latest +
            QStringLiteral(" GROUP BY expected, typed ORDER BY n DESC, expected, typed LIMIT ?"));
  q.addBindValue(learner);
  q.addBindValue(lesson);
  q.addBindValue(cap(limit));
  q.addBindValue(cap(mistakes));
  if (!q.exec()) return fail(q.lastError(), result);
  while (q.next()) out.mistakes.push_back({q.value(2).toInt(), str(q.value(0)), str(q.value(1))});
  if (q.lastError().isValid()) return fail(q.lastError(), result);
  return true;
}

StoreResult SqliteHistoryStore::lessonStatistics(int lesson, std::size_t limit,
                                                 std::size_t mistakes, LessonStatistics& out) {
  return readHistory(out, {}, [&](bool exists, StoreResult& result) {
    if (!exists) {
      // Without a file, a negative lesson is reported as -1 and any other as asked.
      out.lesson = std::max(lesson, -1);
      return true;
    }
    // One snapshot of the file for all the figures.
    if (!exec("BEGIN", result)) return false;
    const bool read = readStatistics(lesson, limit, mistakes, out, result);
    StoreResult ignored;
    // COMMIT reports into result only after a successful read, and a failed commit then fails the
    // read; after a failed read the rollback's error is ignored so the read's error stays.
    exec(read ? "COMMIT" : "ROLLBACK", read ? result : ignored);
    return read && result.ok;
  });
}

// Every figure is the chosen learner's and comes from an index: their runs
// by (learner, id), the practice file's first run by (learner, lesson, id)
// among the runs of no lesson, the tallies by run. Each span sums the key
// rows of at most `runs` runs.
bool SqliteHistoryStore::readPractice(const std::string& practiceFile, std::size_t runs,
                                      PracticeFigures& out, StoreResult& result) {
  const QSqlDatabase db = QSqlDatabase::database(qs(connection_), false);
  const auto limit = static_cast<qlonglong>(std::min<std::size_t>(runs, 1u << 30));
  const auto learner = static_cast<qlonglong>(learner_);
  QSqlQuery q(db);
  // Whether any run has an error: the walk stops at the first one.
  q.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM runs WHERE learner = ? AND errors > 0)"));
  q.addBindValue(learner);
  if (!q.exec() || !q.next()) return fail(q.lastError(), result);
  out.anyError = q.value(0).toInt() != 0;
  // firstPractice is the id of the learner's first run recorded under the practice file, among the
  // runs stored with lesson -1.
  q.prepare(QStringLiteral("SELECT id FROM runs WHERE learner = ? AND lesson = -1"
                           " AND lesson_file = ? ORDER BY id LIMIT 1"));
  q.addBindValue(learner);
  q.addBindValue(qs(practiceFile));
  if (!q.exec()) return fail(q.lastError(), result);
  if (q.next()) out.firstPractice = q.value(0).toLongLong();
  if (q.lastError().isValid()) return fail(q.lastError(), result);

  // The tallies and the number of the latest `runs` runs with from <= id < to.
  auto span = [&](std::int64_t from, std::int64_t to, std::map<std::string, KeyTally>& keys,
                  int* count) {
    // `latest` selects the newest `runs` ids within the span; both queries bind its four values in
    // the same order.
    const QString latest = QStringLiteral(
        "SELECT id FROM runs WHERE learner = ? AND id >= ? AND id < ? ORDER BY id DESC LIMIT ?");
    QSqlQuery k(db);
    k.prepare(QStringLiteral("SELECT expected, sum(presses), sum(errors) FROM key_stats"
                             " WHERE run_id IN (") +
              latest + QStringLiteral(") GROUP BY expected"));
    k.addBindValue(learner);
    k.addBindValue(static_cast<qlonglong>(from));
    k.addBindValue(static_cast<qlonglong>(to));
    k.addBindValue(limit);
    if (!k.exec()) return fail(k.lastError(), result);
    while (k.next()) {
      KeyTally& tally = keys[str(k.value(0))];
      tally.presses = k.value(1).toInt();
      tally.errors = k.value(2).toInt();
    }
    if (k.lastError().isValid()) return fail(k.lastError(), result);
    // Only the spans before and since the first practice run need their number of runs.
    if (!count) return true;
    k.prepare(QStringLiteral("SELECT count(*) FROM (") + latest + QStringLiteral(")"));
    k.addBindValue(learner);
    k.addBindValue(static_cast<qlonglong>(from));
    k.addBindValue(static_cast<qlonglong>(to));
    k.addBindValue(limit);
    if (!k.exec() || !k.next()) return fail(k.lastError(), result);
    *count = k.value(0).toInt();
    return true;
  };
  constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();
  // recent covers the latest runs overall. With the first practice run at id 40 and runs = 30,
  // before sums the latest 30 runs with ids below 40 and since the latest 30 from id 40 on.
  if (!span(0, kAll, out.recent, nullptr)) return false;
  // 0 is taken as no practice run found, so there is no before or since.
  if (out.firstPractice == 0) return true;
  return span(0, out.firstPractice, out.before, &out.runsBefore) &&
         span(out.firstPractice, kAll, out.since, &out.runsSince);
}

StoreResult SqliteHistoryStore::practiceFigures(const std::string& practiceFile,
                                                std::size_t runs, PracticeFigures& out) {
  // A missing file gives empty figures.
  return readHistory(out, {}, [&](bool exists, StoreResult& result) {
    if (!exists) return true;
    // One snapshot of the file for all the figures.
    if (!exec("BEGIN", result)) return false;
    const bool read = readPractice(practiceFile, runs, out, result);
    StoreResult ignored;
    exec(read ? "COMMIT" : "ROLLBACK", read ? result : ignored);
    return read && result.ok;
  });
}

}  // namespace pirvo3
