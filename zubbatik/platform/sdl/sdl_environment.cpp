#include "platform/sdl/sdl_environment.h"

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/sdl/window_system.h"

namespace zb {

namespace {

// The per-user bus socket that the D-Bus library finds by itself when the
// session bus address is not in the environment.
bool sessionBusSocketExists() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == 0) return false;
  std::string path = std::string(runtime) + "/bus";
  return access(path.c_str(), F_OK) == 0;
}

}  // namespace

void prepareSdlEnvironment() {
  const WindowSystem expected =
      expectedWindowSystem(getenv("SDL_VIDEODRIVER"), getenv("DISPLAY"), getenv("WAYLAND_DISPLAY"));
  if (takesXVariables(expected)) {
    // Keys are read as scan codes and no text is ever typed through the
    // input method, so its compose table (Xlib reads thousands of lines of
    // it for a UTF-8 locale while SDL starts, a third of the start-up time)
    // is not needed. A table the user chose is kept. (xkbcommon, which
    // reads keys on Wayland, takes /dev/null for a broken table.)
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // For the same reason no input method server: it would only add round
    // trips at start and could take keys that belong to the game.
    setenv("XMODIFIERS", "@im=none", 1);
  }
  // SDL joins the session's D-Bus for its input-method and screen-saver
  // helpers, which this program does not use. Where the session has no bus
  // the D-Bus library would start one (forking dbus-launch) before the
  // window can open: ask for none instead. A session bus is still joined.
  if (getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && !sessionBusSocketExists()) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  }
  // Typing keeps the screen awake; a window left open all afternoon lets
  // the screen saver and power saving do their work.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

}  // namespace zb
