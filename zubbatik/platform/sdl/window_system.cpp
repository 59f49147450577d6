#include "platform/sdl/window_system.h"

#include <strings.h>

#include <cstring>
#include <string>

namespace zb {

namespace {

bool isSet(const char* value) { return value != nullptr && value[0] != 0; }

}  // namespace

WindowSystem windowSystemOfDriver(const char* driverName) {
  if (!isSet(driverName)) return WindowSystem::Other;
  if (strcasecmp(driverName, "x11") == 0) return WindowSystem::X11;
  if (strcasecmp(driverName, "wayland") == 0) return WindowSystem::Wayland;
  return WindowSystem::Other;
}

bool fellBackToNoScreen(const char* driverName, const char* videoDriver) {
  if (isSet(videoDriver) || !isSet(driverName)) return false;
  return strcasecmp(driverName, "offscreen") == 0 || strcasecmp(driverName, "dummy") == 0;
}

WindowSystem expectedWindowSystem(const char* videoDriver, const char* display, const char* waylandDisplay) {
  if (isSet(videoDriver)) {
    // SDL tries the names in order, compared whole and without case.
    const std::string first(videoDriver, std::strcspn(videoDriver, ","));
    return windowSystemOfDriver(first.c_str());
  }
  if (isSet(display)) return WindowSystem::X11;
  if (isSet(waylandDisplay)) return WindowSystem::Wayland;
  return WindowSystem::Other;
}

}  // namespace zb
