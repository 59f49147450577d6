// pirvo3: a lesson-based touch-typing course.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QLocale>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>

#include "app.h"
#include "command_line.h"
#include "first_frame.h"
#include "keyboard_layer.h"
#include "learners.h"
#include "script.h"
#include "sqlite_history.h"
#include "virtual_clock.h"
#include "window_host.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersion = PIRVO3_VERSION;

// The data folder: beside the program (a build tree), then the installed
// ../share/pirvo3.
fs::path defaultDataDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec);
  const fs::path dir = exe.parent_path();
  if (fs::exists(dir / "1.txt", ec)) return dir;
  const fs::path shared = dir.parent_path() / "share" / "pirvo3";
  if (fs::exists(shared, ec)) return shared;
  std::cerr << "pirvo3: no lesson files beside the program or in " << shared.string()
            << "; using the current folder\n";
  return fs::current_path(ec);
}

int runScript(pirvo3::AppConfig config, const std::string& file, const fs::path& startDir) {
  std::ifstream in;
  std::istream* script = &std::cin;
  if (file != "-") {
    in.open(file);
    if (!in) {
      std::cerr << "pirvo3: cannot read the script " << file << '\n';
      return 2;
    }
    script = &in;
  }
  pirvo3::VirtualClock clock;
  pirvo3::SqliteHistoryStore history(pirvo3::SqliteHistoryStore::defaultPath(),
                                     pirvo3::SqliteHistoryStore::kDefaultBusyTimeoutMs,
                                     [&clock] { return clock.localSeconds(); });
  config.history = &history;
  config.textsDir = pirvo3::SqliteHistoryStore::defaultPath().parent_path() / "texts";
  if (const fs::path home = pirvo3::SqliteHistoryStore::defaultPath(); !home.empty()) {
    config.learnersFile = home.parent_path() / "learners.txt";
  }
  pirvo3::WindowHost windows(nullptr, {}, false);
  pirvo3::ScriptOutput output(std::cout, &windows);
  pirvo3::App app(clock, output, output, output, std::move(config));
  windows.attach(app);
  pirvo3::ScriptRunner runner(app, clock, std::cout, std::cerr,
                              [&](pirvo3::Form& form, const std::string& path, std::string& error) {
                                return windows.shot(form, (startDir / path).string(), error);
                              });
  runner.setStartDir(startDir);
  return runner.run(*script);
}

// SIGINT, SIGTERM and SIGHUP end the program as closing its windows
// would: the run on the typing screen is recorded, then the program ends.
// The handler only writes the signal's number to a pipe, which the event
// loop reads.
int signalPipe[2] = {-1, -1};
// The exit status a signal asked for, or -1.
int signalStatus = -1;

void onSignal(int sig) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

// onSignalled runs in the event loop when a signal has come, before the loop
// is left; the notifier lives as long as `owner`.
void quitOnSignals(QObject* owner, std::function<void()> onSignalled) {
  if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, [onSignalled = std::move(onSignalled)] {
    unsigned char sig = 0;
    unsigned char more = 0;
    if (::read(signalPipe[0], &sig, 1) != 1) return;
    while (::read(signalPipe[0], &more, 1) > 0) {
    }
    onSignalled();
    // Not quit(), which first asks every window to close and gives up
    // when one declines (the forms decide their closing themselves). The
    // signal may come while a message box waits, inside a handler or
    // before the event loop has started: exit() leaves every running loop,
    // and the status keeps the main loop from starting afterwards.
    signalStatus = 128 + sig;
    QCoreApplication::exit(signalStatus);
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

int runWindows(QApplication& qapp, pirvo3::AppConfig config) {
  pirvo3::KeyboardLayer keys;
  pirvo3::QtTimerService timers;
  pirvo3::SqliteHistoryStore history(pirvo3::SqliteHistoryStore::defaultPath());
  // The file's one check, in the background once the menu is up: the start
  // loads neither the SQLite driver nor reads the file.
  QTimer::singleShot(1000, &qapp, [&history] { history.checkInBackground(); });
  config.history = &history;
  config.textsDir = pirvo3::SqliteHistoryStore::defaultPath().parent_path() / "texts";
  if (const fs::path home = pirvo3::SqliteHistoryStore::defaultPath(); !home.empty()) {
    config.learnersFile = home.parent_path() / "learners.txt";
  }
  pirvo3::WindowHost windows(&keys, [] { QCoreApplication::quit(); });
  pirvo3::QtMessages messages(windows);
  pirvo3::QtDesktop desktop(keys);
  pirvo3::App app(timers, messages, desktop, windows, std::move(config));
  windows.attach(app);
  // A box open when the signal comes is left at once, and no other opens:
  // the handler it held up runs to its end without waiting for anyone.
  QObject signalGuard;
  quitOnSignals(&signalGuard, [&messages] { messages.silence(); });
  qapp.setQuitOnLastWindowClosed(false);
  app.start();
  // The window icon: the program's own pictures, built into it (the
  // desktop's launcher and task bar find the installed copies through the
  // desktop file). A window's icon is shown at most 128 pixels wide (task
  // switchers); the 256-pixel picture, a quarter of a megabyte once
  // decoded, is left to the launcher. The icon is set once the menu's
  // first frame is up, which does not wait for it. Each picture is read as
  // the PNG it is: a reader left to guess asks every image plugin of Qt
  // first, loading them all (JPEG among them) for good.
  auto setIcon = [] {
    constexpr int kLargestWindowIcon = 128;
    QIcon icon;
    const QDir theme(QStringLiteral(":/icons/hicolor"));
    for (const QString& size : theme.entryList(QDir::Dirs)) {
      if (size.section(QLatin1Char('x'), 0, 0).toInt() > kLargestWindowIcon) continue;
      QImageReader reader(theme.filePath(size + QStringLiteral("/apps/org.typingtrainers.Pirvo3.png")),
                          "png");
      reader.setAutoDetectImageFormat(false);
      const QImage picture = reader.read();
      if (!picture.isNull()) icon.addPixmap(QPixmap::fromImage(picture));
    }
    QApplication::setWindowIcon(icon);
  };
  QWidget* menu = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) {
      menu = w;
      break;
    }
  }
  if (menu) {
    pirvo3::afterFirstFrame(*menu, setIcon);
  } else if (!app.ended()) {
    setIcon();
  }
  int status = app.ended() || signalStatus >= 0 ? 0 : qapp.exec();
  if (signalStatus >= 0) {
    app.shutDown();
    status = signalStatus;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  pirvo3::CommandLine options = pirvo3::parseCommandLine({argv + 1, argv + argc});
  if (options.help) {
    std::cout << pirvo3::usageText();
    return 0;
  }
  if (options.version) {
    std::cout << "pirvo3 " << kVersion << '\n';
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << "pirvo3: " << options.error << "\nTry 'pirvo3 --help' for more information.\n";
    return 2;
  }

  std::error_code ec;
  // Paths the user gives (the script, its pictures) stay relative to the
  // folder the program was started in.
  const fs::path startDir = fs::current_path(ec);
  if (options.scripted && options.script != "-") options.script = (startDir / options.script).string();
  const fs::path dataDir = options.dataDir.empty() ? defaultDataDir() : fs::path(options.dataDir);
  if (!fs::is_directory(dataDir, ec)) {
    std::cerr << "pirvo3: the data folder " << dataDir.string() << " does not exist\n";
    return 2;
  }
  // Lessons and pictures are opened relative to the data folder.
  fs::current_path(dataDir, ec);
  if (ec) {
    std::cerr << "pirvo3: cannot enter " << dataDir.string() << ": " << ec.message() << '\n';
    return 2;
  }

  if (options.scripted && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  int qargc = 1;
  QApplication qapp(qargc, argv);
  QApplication::setApplicationName(QStringLiteral("pirvo3"));
  QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);

  pirvo3::AppConfig config;
  config.decimalSeparator = QLocale::system().decimalPoint().toStdString();
  config.dataDir = fs::current_path(ec);
  config.accountName = pirvo3::accountName();
  if (options.scripted) return runScript(std::move(config), options.script, startDir);
  return runWindows(qapp, std::move(config));
}
