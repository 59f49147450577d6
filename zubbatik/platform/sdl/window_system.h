// Which window system SDL is about to open the window on, and what the
// program may ask of it. X11 and Wayland differ in what helps and what
// hurts: the X input-method variables that shorten the start on X11 make
// xkbcommon complain on Wayland, and SDL's Wayland driver has no window
// surface of its own, so there the picture goes through a renderer.
#pragma once

namespace zb {

enum class WindowSystem { X11, Wayland, Other };

// The window system SDL 2 picks for this environment: the first driver
// named in SDL_VIDEODRIVER (a comma-separated list), otherwise X11 when
// DISPLAY is set (SDL 2 prefers it, so a Wayland desktop runs the window
// through Xwayland), otherwise Wayland when WAYLAND_DISPLAY is set. Null
// and empty values count as unset.
WindowSystem expectedWindowSystem(const char* videoDriver, const char* display, const char* waylandDisplay);

// The window system of a running SDL video driver, by its name.
WindowSystem windowSystemOfDriver(const char* driverName);

// Whether SDL, asked for no driver in particular, fell back to one that
// shows nothing on any screen (offscreen, dummy): the display the
// environment names could not be reached, and a window nobody sees must
// not run on as if all were well.
bool fellBackToNoScreen(const char* driverName, const char* videoDriver);

// Whether the window should draw into SDL's own window surface (shared
// memory with the X server, no graphics stack) rather than a renderer.
// Only X11 offers one; elsewhere SDL needs a renderer behind the surface.
inline bool wantsPlainSurface(WindowSystem system) { return system == WindowSystem::X11; }

// Whether the X-only start-up variables (XCOMPOSEFILE, XMODIFIERS) may be
// set for this window system.
inline bool takesXVariables(WindowSystem system) { return system == WindowSystem::X11; }

}  // namespace zb
