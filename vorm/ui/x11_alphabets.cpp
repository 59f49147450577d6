// Xlib's headers define names (None, Bool, KeyPress...) that clash with Qt's,
// so this file includes no Qt.
#include "ui/x11_alphabets.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vorm::ui {

namespace {

std::optional<Alphabet> alphabetOfKeysym(KeySym sym) {
  if ((sym >= XK_a && sym <= XK_z) || (sym >= XK_A && sym <= XK_Z)) return Alphabet::Latin;
  // The legacy Cyrillic keysyms and the Unicode ones of the Cyrillic block.
  if (sym >= XK_Cyrillic_yu && sym <= XK_Cyrillic_HARDSIGN) return Alphabet::Cyrillic;
  if (sym >= 0x1000410 && sym <= 0x100044F) return Alphabet::Cyrillic;
  return std::nullopt;
}

}  // namespace

std::optional<std::set<Alphabet>> x11KeyboardAlphabets(void* handle) {
  auto* display = static_cast<Display*>(handle);
  int opcode = 0, event = 0, error = 0;
  int major = XkbMajorVersion, minor = XkbMinorVersion;
  if (display == nullptr || !XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) {
    return std::nullopt;
  }
  // The map as the server holds it now. Xlib's own copy (behind
  // XkbKeycodeToKeysym) is loaded once and refreshed only by keyboard
  // events that pass through Xlib's queue, which Qt's event loop never
  // reads: a map that gained its groups after that first load (Xwayland
  // takes the compositor's map once it runs; a layout added later) would
  // never show them.
  XkbDescPtr map = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (map == nullptr || map->map == nullptr) {
    if (map != nullptr) XkbFreeKeyboard(map, 0, True);
    return std::nullopt;
  }
  std::set<Alphabet> found;
  for (int key = map->min_key_code; key <= map->max_key_code; ++key) {
    const auto code = static_cast<KeyCode>(key);
    for (int group = 0; group < XkbKeyNumGroups(map, code); ++group) {
      const int levels = XkbKeyGroupWidth(map, code, group);
      for (int level = 0; level < levels && level < 2; ++level) {
        if (auto alphabet = alphabetOfKeysym(XkbKeySymEntry(map, code, level, group))) {
          found.insert(*alphabet);
        }
      }
    }
  }
  XkbFreeKeyboard(map, 0, True);
  return found;
}

}  // namespace vorm::ui
