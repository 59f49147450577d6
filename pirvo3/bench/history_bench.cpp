// The history at 10, 10,000 and 100,000 recorded runs: how long the
// statistics window takes to open, and a run to be recorded.
//
//   pirvo3_history_bench [RUNS...]    (default 10 10000 100000)
//
// Builds each history itself in a temporary folder (the runs copied in SQL
// from one typical recorded run: 36 keys, 4 kinds of mistakes, all of one
// lesson), then opens the statistics window on Qt's offscreen platform, as
// a click on the menu's link does: the window is made, filled from the
// history and drawn (chart, keyboard, table). Printed per size:
//   file MB       the history file's size
//   check         the file's integrity check, which the program starts in
//                 the background at start
//   first open    the first opening in a program run, made at once while
//                 that check still runs (a scripted run, which checks
//                 first thing, waits for the check instead: "open+check")
//   open          the median of 31 later openings in the same run
//   record        the median and the worst of 20 recordings of a run
// The first opening of the first size also loads the chart plugin.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "app.h"
#include "form_view.h"
#include "frmstat.h"
#include "practice.h"
#include "script.h"
#include "sqlite_history.h"
#include "virtual_clock.h"
#include "window_host.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

pirvo3::RunRecord typicalRun(int n) {
  pirvo3::RunRecord run;
  run.started = 1725267600 + 600 * n;
  run.finished = run.started + 400;
  run.lesson = 1;
  run.lessonFile = "2.txt";
  run.complete = true;
  run.tasks = 85;
  run.seconds = 400;
  run.keystrokes = 1400;
  run.errors = 9;
  run.nominalMilli = 3500;
  run.realMilli = -23500;
  run.nominalShown = "3,5";
  run.realShown = "-23,5";
  const char* keys[] = {"ф", "ы", "в", "а", "п", "р", "о", "л", "д", "ж", "к", "е",
                        "н", "г", "м", "и", "т", "ь", " ", "й", "ц", "у", "ш", "щ",
                        "з", "х", "ъ", "я", "ч", "с", "б", "ю", "э", ".", ",", "ё"};
  for (const char* k : keys) run.keys[k] = {40, 0, {}};
  run.keys["л"] = {60, 4, {{"д", 3}, {"о", 1}}};
  run.keys["а"] = {50, 3, {{"ф", 2}, {"в", 1}}};
  run.keys[" "].errors = 2;
  run.keys[" "].typedInstead = {{"м", 2}};
  return run;
}

bool sql(const QString& connection, const char* text) {
  QSqlQuery q(QSqlDatabase::database(connection));
  if (q.exec(QString::fromUtf8(text))) return true;
  std::fprintf(stderr, "history_bench: %s: %s\n", text, q.lastError().text().toUtf8().constData());
  return false;
}

// A history of `runs` runs: one recorded by the store, the rest copied.
bool buildHistory(const fs::path& file, int runs) {
  {
    pirvo3::SqliteHistoryStore store(file);
    if (!store.add(typicalRun(0)).ok) return false;
  }
  const QString name = QStringLiteral("bench-build");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QString::fromStdString(file.string()));
    if (!db.open()) return false;
    const std::string copies = std::to_string(runs - 1);
    const std::string runsSql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + copies +
        ") INSERT INTO runs (started, finished, lesson, lesson_file, test, complete, tasks,"
        " seconds, keystrokes, errors, nominal_milli, real_milli, nominal_shown, real_shown)"
        " SELECT datetime(r.started, printf('+%d minutes', 10 * i)),"
        " datetime(r.finished, printf('+%d minutes', 10 * i)), lesson, lesson_file, i % 5 = 0,"
        " complete, tasks, seconds, keystrokes + i % 300, errors + i % 7, nominal_milli + i % 900,"
        " real_milli + i % 900, nominal_shown, real_shown FROM n, runs r WHERE r.id = 1";
    const bool ok = sql(name, "PRAGMA synchronous = OFF") && sql(name, "BEGIN") &&
                    sql(name, runsSql.c_str()) &&
                    sql(name, "INSERT INTO key_stats SELECT r.id, k.expected, k.presses, k.errors"
                              " FROM runs r, key_stats k WHERE k.run_id = 1 AND r.id > 1") &&
                    sql(name, "INSERT INTO key_typed SELECT r.id, k.expected, k.typed, k.count"
                              " FROM runs r, key_typed k WHERE k.run_id = 1 AND r.id > 1") &&
                    sql(name, "COMMIT");
    db.close();
    if (!ok) return false;
  }
  QSqlDatabase::removeDatabase(name);
  return true;
}

// One program run: the statistics window opened `count` times. With
// `background`, the check starts as the program does at start; `check`
// gets how long it took.
std::vector<double> openings(const fs::path& file, int count, bool background, double* check) {
  pirvo3::SqliteHistoryStore store(file);
  const auto started = Clock::now();
  if (background) store.checkInBackground();
  pirvo3::VirtualClock clock;
  pirvo3::WindowHost windows(nullptr, {}, false);
  std::ostringstream printed;
  pirvo3::ScriptOutput quiet(printed, &windows);
  pirvo3::App app(clock, quiet, quiet, quiet, pirvo3::AppConfig{",", fs::current_path(), &store});
  windows.attach(app);
  app.start();
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    app.showFrmstat();
    pirvo3::FormView* view = windows.view(*app.frmstat());
    QApplication::processEvents();
    const QPixmap drawn = view->grab();
    times.push_back(ms(Clock::now() - start));
    if (drawn.isNull() || app.frmstat()->control("Table1").cells.size() < 2) {
      std::fprintf(stderr, "history_bench: the window showed no runs\n");
      return {};
    }
    app.close(*app.frmstat());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (i == 0 && background) {
      store.finishCheck();
      if (check) *check = ms(Clock::now() - started);
    }
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QApplication qapp(qargc, argv);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::stoi(argv[i]));
  if (sizes.empty()) sizes = {10, 10000, 100000};

  const fs::path dir = fs::temp_directory_path() / ("pirvo3-history-bench-" + std::to_string(::getpid()));
  std::printf("%9s %8s %11s %11s %11s %11s %11s %11s %11s\n", "runs", "file MB", "check",
              "first open", "open+check", "open", "record", "record max", "practice");
  for (int runs : sizes) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "history.sqlite";
    if (!buildHistory(file, runs)) return 1;
    const double mb = static_cast<double>(fs::file_size(file)) / 1e6;
    double check = 0;
    const std::vector<double> background = openings(file, 32, true, &check);
    const std::vector<double> scripted = openings(file, 1, false, nullptr);
    if (background.empty() || scripted.empty()) return 1;
    const std::vector<double> later(background.begin() + 1, background.end());

    std::vector<double> records;
    std::vector<double> practice;
    {
      pirvo3::SqliteHistoryStore store(file);
      for (int i = 0; i < 21; ++i) {
        const auto start = Clock::now();
        if (!store.add(typicalRun(runs + i)).ok) return 1;
        if (i > 0) records.push_back(ms(Clock::now() - start));  // the first one checks the file
      }
      // The figures of practice (making a lesson, the statistics window's
      // line), with the first practice run now among the latest.
      pirvo3::RunRecord drill = typicalRun(runs + 21);
      drill.lesson = -1;
      drill.lessonFile = pirvo3::practiceFile(pirvo3::KeyLayout::Russian);
      if (!store.add(drill).ok || !store.add(typicalRun(runs + 22)).ok) return 1;
      for (int i = 0; i < 21; ++i) {
        pirvo3::PracticeFigures figures;
        const auto start = Clock::now();
        if (!store.practiceFigures(drill.lessonFile, pirvo3::kPracticeRuns, figures).ok ||
            figures.firstPractice == 0 || figures.recent.empty()) {
          return 1;
        }
        practice.push_back(ms(Clock::now() - start));
      }
    }
    std::printf("%9d %8.1f %8.1f ms %8.1f ms %8.1f ms %8.1f ms %8.2f ms %8.2f ms %8.2f ms\n", runs,
                mb, check, background[0], scripted[0], median(later), median(records),
                *std::max_element(records.begin(), records.end()), median(practice));
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  return 0;
}
