#include "core/shared_resources.h"

#include "engine/animation.h"

namespace zb {

TextList levelLetters;
Image shadeMask;
Image menuFont;
Image transitionPicture;

uint8_t letterCount = 0;

uint8_t sequenceLetter(uint8_t layout, uint32_t i) {
  return i < levelLetters.length(layout) ? static_cast<uint8_t>(levelLetters.text(layout)[i]) : 0;
}

void playPanel(const char* picture, uint16_t x, uint16_t y, uint8_t flags) {
  if (picture != nullptr) transitionPicture.load(picture);
  if (startAnimation(transitionPicture, 0, x, y, 40, flags)) return;
  // Slot 0 is still busy with an earlier animation that nobody waits for
  // any more; this transition's AnimationDone is what the screens wait
  // for, so the slot is taken over.
  stopAnimation(0, false);
  startAnimation(transitionPicture, 0, x, y, 40, flags);
}

}  // namespace zb
