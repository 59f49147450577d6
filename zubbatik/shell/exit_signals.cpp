#include "shell/exit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace zb {

namespace {

sigset_t exitSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

std::function<void()>& exitSave() {
  static std::function<void()> save;
  return save;
}

void runExitSave() {
  // Taken out first, so that it runs once even if saving itself exits.
  std::function<void()> save = std::move(exitSave());
  exitSave() = nullptr;
  if (save) save();
}

}  // namespace

void holdExitSignals() {
  sigset_t set = exitSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchExitSignals(std::function<void(int)> onSignal, int graceSeconds) {
  std::thread([onSignal = std::move(onSignal), graceSeconds] {
    const sigset_t set = exitSignals();
    int first = 0;
    while (first == 0) {
      int taken = 0;
      if (sigwait(&set, &taken) == 0) first = taken;
    }
    onSignal(first);
    // Later signals are taken and dropped; the close already under way
    // saves once. Only a program that never gets there is ended.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += graceSeconds;
    for (;;) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec)) break;
      timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
      if (left.tv_nsec < 0) {
        left.tv_sec -= 1;
        left.tv_nsec += 1'000'000'000;
      }
      sigtimedwait(&set, nullptr, &left);
    }
    _exit(128 + first);
  }).detach();
}

void saveAtExit(std::function<void()> save) {
  static const bool registered = std::atexit(runExitSave) == 0;
  (void)registered;
  exitSave() = std::move(save);
}

void disarmSaveAtExit() { exitSave() = nullptr; }

}  // namespace zb
