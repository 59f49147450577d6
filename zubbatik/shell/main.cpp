// zubbatik: the process entry. Chooses the backend, finds the data and
// state folders, creates the window and runs the message loop.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "core/state_machine.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/framebuffer.h"
#include "engine/sound.h"
#include "modes/game.h"
#include "modes/lesson.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "screens/menus.h"
#include "shell/command_line.h"
#include "shell/exit_signals.h"
#include "shell/script.h"
#include "shell/window_procedure.h"

#ifndef ZUBBATIK_VERSION
#define ZUBBATIK_VERSION "unknown"
#endif

namespace fs = std::filesystem;

namespace {

using zb::Options;

int usageError(const std::string& message) {
  std::cerr << "zubbatik: " << message << "\nTry 'zubbatik --help' for more information.\n";
  return 2;
}

fs::path executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// The data set built beside the program, or the installed one.
fs::path defaultDataDir() {
  fs::path here = executableDir();
  if (fs::exists(here / "Zubbatik.pal")) return here;
  fs::path installed = here.parent_path() / "share" / "zubbatik";
  if (fs::exists(installed / "Zubbatik.pal")) return installed;
  return here;
}

fs::path defaultStateDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "zubbatik";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != 0) return fs::path(home) / ".local" / "share" / "zubbatik";
  return fs::current_path();
}

// The trace of a scripted run on standard output, flushed line by line so
// that a program driving the run through standard input can read it as
// it goes: the screens' states, the game's and the lesson's sub-states,
// and every track the game builds (its symbols in the data set's
// character code, in hex).
void printLine(const char* format, unsigned value) {
  std::printf(format, value);
  std::fflush(stdout);
}
void printState(uint16_t state) { printLine("state %u\n", state); }
void printPlayState(uint16_t state) { printLine("play %u\n", state); }
void printLessonState(uint16_t state) { printLine("lesson %u\n", state); }

std::string trackLine(const uint8_t* symbols, uint8_t length) {
  std::string line = "track";
  char hex[4];
  for (uint8_t i = 0; i < length; ++i) {
    std::snprintf(hex, sizeof hex, " %02X", symbols[i]);
    line += hex;
  }
  return line + "\n";
}

void printTrack(const uint8_t* symbols, uint8_t length) {
  std::fputs(trackLine(symbols, length).c_str(), stdout);
  std::fflush(stdout);
}

// In the window, the tracks go to the debug log.
void logTrack(const uint8_t* symbols, uint8_t length) {
  zb::platform().debugLog(trackLine(symbols, length).c_str());
}

// In the window the game's sub-states and clips go to the debug log too,
// so a trial in a real window can follow the play.
void logPlayState(uint16_t state) {
  char line[16];
  std::snprintf(line, sizeof line, "play %u\n", state);
  zb::platform().debugLog(line);
}
void logClip(const char* name) { zb::platform().debugLog(("clip " + std::string(name) + "\n").c_str()); }

// Scripted runs seed the game's generator from the virtual clock, so the
// same script always plays the same game.
const zb::HeadlessPlatform* scriptedPlatform = nullptr;
uint32_t virtualSeconds() { return static_cast<uint32_t>(scriptedPlatform->nowMs() / 1000); }

void wireProgram(zb::Platform& platform) {
  zb::setPlatform(&platform);
  zb::setEventSink(zb::HandleEvent);
  zb::registerScreens();
}

bool reportMissingPalette(const Options& options) {
  std::cerr << "zubbatik: cannot read the palette file \"Zubbatik.pal\" in the data folder "
            << options.dataDir << "\n";
  return false;
}

int runHeadless(const Options& options) {
  zb::HeadlessPlatform platform;
  zb::WindowProcedure window;
  platform.loop().setWindowEvents(&window);
  platform.setEchoLog(options.debug);
  platform.setRecording(false);  // nothing reads the records; a long run must not grow
  // The menus' click is reported as `sound`, the game's clips by name.
  platform.onWaveWrite = [](uint32_t) {
    if (zb::isPlayingClip()) return;
    std::printf("sound\n");
    std::fflush(stdout);
  };
  zb::setClipObserver([](const char* name) {
    std::printf("clip %s\n", name);
    std::fflush(stdout);
  });
  wireProgram(platform);
  zb::setStateObserver(printState);
  zb::setPlayStateObserver(printPlayState);
  zb::setLessonStateObserver(printLessonState);
  zb::setTrackObserver(printTrack);
  scriptedPlatform = &platform;
  zb::setGameClock(virtualSeconds);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  std::ifstream file;
  std::istream* in = &std::cin;
  if (options.script != "-") {
    file.open(options.script);
    if (!file) {
      std::cerr << "zubbatik: cannot open the script " << options.script << "\n";
      return 2;
    }
    in = &file;
  }
  if (!window.create()) {
    reportMissingPalette(options);
    return 1;
  }
  zb::EnterState(zb::Startup);
  int status = zb::runScript(*in, platform, window, std::cerr);
  zb::setPlatform(nullptr);
  return status;
}

int runWindow(const Options& options, std::chrono::steady_clock::time_point start) {
  zb::SdlPlatform platform;
  zb::WindowProcedure window;
  platform.loop().setWindowEvents(&window);
  zb::SdlPlatform::Options sdlOptions;
  sdlOptions.scale = options.scale;
  sdlOptions.fullscreen = options.fullscreen;
  sdlOptions.debug = options.debug;
  sdlOptions.processStart = start;
  std::string error;
  if (!platform.createWindow(sdlOptions, error)) {
    std::cerr << "zubbatik: " << error << "\n";
    return 1;
  }
  platform.setFrameSource([] {
    const zb::FrameBuffer& fb = zb::frameBuffer;
    return zb::FrameView{fb.pixels, fb.width, fb.height, static_cast<int>(fb.stride),
                         fb.colourTable.data()};
  });
  wireProgram(platform);
  if (options.debug) {
    zb::setTrackObserver(logTrack);
    zb::setPlayStateObserver(logPlayState);
    zb::setClipObserver(logClip);
  }
  if (!window.create()) {
    reportMissingPalette(options);
    return 1;
  }
  // From here on the session's settings and records are worth saving,
  // however it ends: a signal closes the window as the close box does,
  // and an exit from inside a library (Xlib's when the display connection
  // breaks) saves on its way out.
  zb::saveAtExit([&window] { window.save(); });
  zb::watchExitSignals([](int) { zb::SdlPlatform::requestClose(); });
  zb::EnterState(zb::Startup);
  platform.show();
  platform.run();
  zb::disarmSaveAtExit();
  zb::setPlatform(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto start = std::chrono::steady_clock::now();
  zb::CommandLine line = zb::parseCommandLine(argc, argv);
  switch (line.action) {
    case zb::CommandLine::Action::Help:
      std::cout << zb::kUsage;
      return 0;
    case zb::CommandLine::Action::Version:
      std::cout << "zubbatik " << ZUBBATIK_VERSION << "\n";
      return 0;
    case zb::CommandLine::Action::Error:
      return usageError(line.error);
    case zb::CommandLine::Action::Run:
      break;
  }
  Options& options = line.options;

  if (options.dataDir.empty()) options.dataDir = defaultDataDir();
  if (options.stateDir.empty()) options.stateDir = defaultStateDir();
  std::error_code ec;
  fs::create_directories(options.stateDir, ec);
  if (ec) {
    std::cerr << "zubbatik: cannot create the folder " << options.stateDir
              << " for the settings and high scores: " << ec.message() << "\n";
  }
  zb::setDataDir(options.dataDir);
  zb::setStateDir(options.stateDir);

  if (options.headless) return runHeadless(options);
  // Before SDL starts any thread of its own, so that every thread inherits
  // the mask and only the watcher takes these signals.
  zb::holdExitSignals();
  return runWindow(options, start);
}
