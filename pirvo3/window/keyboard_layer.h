// The input language of a lesson on a Linux desktop.
//
// The typing field types by key position: the physical key pressed (its
// native scan code, the XKB keycode that X11, Xwayland and Wayland all
// report) gives the character of the lesson's layout, whatever layout the
// desktop has active. The desktop's own keyboard setting is never touched,
// so the user's other programs keep their layout while a lesson runs.
#pragma once

#include <cstdint>

#include <QString>

#include "key_positions.h"

class QKeyEvent;

namespace pirvo3 {

class KeyboardLayer {
 public:
  // Types the layout of a lesson (a Windows layout handle) from now on.
  void activate(std::uint32_t layoutHandle) { layout_ = keyLayoutOf(layoutHandle); }
  KeyLayout layout() const { return layout_; }

  // The text a key press types into the lesson: the lesson layout's
  // character at the key's position, or the event's own text for a key
  // with no position the layout knows (the keypad, Enter, a synthetic
  // event without a scan code) and for chords with Ctrl, Alt or Meta.
  QString textFor(const QKeyEvent& event) const;

 private:
  KeyLayout layout_ = KeyLayout::Russian;
};

}  // namespace pirvo3
