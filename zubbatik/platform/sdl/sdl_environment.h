// What the window backend sets in the process environment and in SDL's
// hints before SDL starts.
#pragma once

namespace zb {

// Called once, before SDL_Init: on X11 no compose table and no input
// method (keys are read as scan codes), no D-Bus started for SDL's helpers
// where the session has none, the screen saver allowed, Alt+F4 left to the
// window manager, and a click that focuses the window taken as a click.
void prepareSdlEnvironment();

}  // namespace zb
