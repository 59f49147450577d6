// The ways a window session ends other than its close box: a session
// manager's SIGTERM and SIGHUP at logout, Ctrl+C's SIGINT, and the display
// going away. Each must save the settings and records just as closing the
// window does.
#pragma once

#include <functional>

namespace zb {

// Blocks SIGHUP, SIGTERM and SIGINT in the calling thread, and so in
// every thread started after it (call it first thing, before any library
// starts one). Until watchExitSignals runs they stay pending.
void holdExitSignals();

// Starts a thread that takes the held signals. The first one calls
// onSignal(signal number) on that thread, which must only ask the window
// loop to close; more signals while the program closes change nothing.
// A program that has not ended graceSeconds after the first signal is
// stuck: it then ends at once with status 128 + signal.
void watchExitSignals(std::function<void(int)> onSignal, int graceSeconds = 10);

// Runs save at exit() from anywhere (Xlib ends the program that way when
// the display connection breaks), unless disarmed first. One at a time.
void saveAtExit(std::function<void()> save);
void disarmSaveAtExit();

}  // namespace zb
