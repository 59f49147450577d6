#include "keyboard_layer.h"

#include <QKeyEvent>

namespace pirvo3 {

QString KeyboardLayer::textFor(const QKeyEvent& event) const {
  const auto modifiers = event.modifiers();
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return event.text();
  const char32_t c =
      charAtKeycode(layout_, event.nativeScanCode(), (modifiers & Qt::ShiftModifier) != 0);
  if (c == 0) return event.text();
  return QString::fromUcs4(&c, 1);
}

}  // namespace pirvo3
