// Starts a program on the X display and tells when its first window is
// first drawn, and what the process holds a while later.
//
//   pirvo3_first_window [--settle MS] -- PROGRAM [ARGS...]
//
// Prints one line: paint_ms (from the start of the process to the first
// drawing in its first top-level window, seen through the X DAMAGE
// extension), rss_kb (resident size after MS more milliseconds, default
// 1000) and libs (shared objects mapped by then, counted from
// /proc/PID/maps). The program is then ended with SIGTERM.
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The few calls of libXdamage, whose headers need not be installed.
using DamageQuery = Bool (*)(Display*, int*, int*);
using DamageCreate = XID (*)(Display*, Drawable, int);
constexpr int kDamageReportNonEmpty = 3;
constexpr int kDamageNotify = 0;

long rssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

std::size_t libraries(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(in, line);) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string file = line.substr(slash);
    if (file.find(".so") != std::string::npos) files.insert(file);
  }
  return files.size();
}

}  // namespace

int main(int argc, char** argv) {
  int settleMs = 1000;
  int first = 1;
  for (; first < argc; ++first) {
    if (std::strcmp(argv[first], "--settle") == 0 && first + 1 < argc) {
      settleMs = std::atoi(argv[++first]);
    } else if (std::strcmp(argv[first], "--") == 0) {
      ++first;
      break;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: pirvo3_first_window [--settle MS] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "pirvo3_first_window: no X display\n");
    return 2;
  }
  void* damageLib = dlopen("libXdamage.so.1", RTLD_NOW);
  auto query = damageLib ? reinterpret_cast<DamageQuery>(dlsym(damageLib, "XDamageQueryExtension")) : nullptr;
  auto create = damageLib ? reinterpret_cast<DamageCreate>(dlsym(damageLib, "XDamageCreate")) : nullptr;
  int damageEvent = 0;
  int damageError = 0;
  if (!query || !create || !query(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "pirvo3_first_window: the display has no DAMAGE extension\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[first], argv + first);
    _exit(127);
  }
  double paintMs = -1;
  Window watched = 0;
  while (paintMs < 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !watched && !event.xmap.override_redirect) {
      watched = event.xmap.window;
      create(display, watched, kDamageReportNonEmpty);
      XSync(display, False);
    } else if (event.type == damageEvent + kDamageNotify && watched) {
      paintMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "pirvo3_first_window: the program ended before drawing a window\n");
      return 1;
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  const long rss = rssKb(pid);
  const std::size_t libs = libraries(pid);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::printf("paint_ms=%.1f rss_kb=%ld libs=%zu\n", paintMs, rss, libs);
  XCloseDisplay(display);
  return 0;
}
