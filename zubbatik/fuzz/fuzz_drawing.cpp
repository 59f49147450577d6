// Pictures through what the screens do with them, not just the loader:
// every frame drawn, an animation slot played through all its frames with
// each flag, captures under it, the finger markers captured, painted,
// repainted inside a key and erased, and glyphs and text drawn with the
// picture as a font. Run with libFuzzer's -malloc_limit_mb and -timeout
// (scripts/fuzz.sh), a picture that makes a buffer larger than the screen
// or an animation that plays for minutes is a finding.
#include "engine/animation.h"
#include "engine/draw.h"
#include "engine/framebuffer.h"
#include "engine/image.h"
#include "fuzz_support.h"
#include "modes/keyboard.h"
#include "modes/lesson.h"
#include "platform/headless/headless_platform.h"

namespace {

zb::HeadlessPlatform& headless() {
  static zb::HeadlessPlatform* platform = [] {
    auto* p = new zb::HeadlessPlatform;
    p->setRecording(false);
    zb::setPlatform(p);
    return p;
  }();
  return *platform;
}

constexpr uint16_t kDelay = 10;

// Plays image once on a slot with flags and checks that it ends after
// its frames, as a screen waiting for AnimationDone expects.
void playOnce(const zb::Image& image, uint8_t flags, uint16_t x, uint16_t y) {
  using namespace zb;
  if (!startAnimation(image, 3, x, y, kDelay, static_cast<uint8_t>(flags | AnimOnce))) return;
  const uint64_t frames = image.frameCount() == 0 ? 1 : image.frameCount();
  headless().advance((frames + 2) * kDelay);
  if (isAnimationRunning(3)) fuzz::broken("an animation played once did not end after its frames");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb;
  headless();
  fuzz::ensureFrameBuffer();
  initAnimations();
  fuzz::writeInput("DDATA\\dmfng.im3", data, size);
  static Image image;
  image.release();
  if (!image.load("DDATA\\dmfng.im3")) fuzz::broken("an existing picture file failed to load");
  // The loader keeps only the frames the file holds: each takes at least
  // its 12-byte header.
  if (size_t{image.frameCount()} * kFrameHeaderSize > size) fuzz::broken("more frames than the file holds");

  for (uint16_t f = 0; f < image.frameCount(); ++f) {
    drawImage(image, 3, 5, f);
    drawImage(image, 620, 430, f);
    drawImagePart(image, 10, 10, 1, 2, 40, 30, f);
    Image capture;
    captureImage(capture, 600, 400, image.width(f), image.height(f));
    if (capture.dataSize(0) > size_t{630} * 440) fuzz::broken("a capture larger than the screen");
    putBackImage(capture, 600, 400);
  }

  // Each flag alone and the combinations the screens use.
  const uint8_t flagSets[] = {0,
                              AnimReverse,
                              AnimSaveBackground,
                              AnimRestoreBackground,
                              AnimShowEndFrame,
                              AnimSaveBackground | AnimRestoreBackground,
                              AnimSaveBackground | AnimRestoreBackground | AnimShowEndFrame | AnimReverse,
                              AnimKeepCapturedBackground | AnimRestoreBackground};
  for (uint8_t flags : flagSets) {
    if (flags & AnimKeepCapturedBackground) captureSlotBackground(3, 100, 100, image.width(0), image.height(0));
    playOnce(image, flags, 118, 128);
  }
  // A looping slot, moved about and stopped.
  if (startAnimation(image, 5, 600, 420, kDelay, AnimSaveBackground | AnimRestoreBackground)) {
    headless().advance(5 * kDelay);
    moveAnimation(5, 20, 30, false);
    redrawAnimation(5);
    headless().advance(5 * kDelay);
    stopAnimation(5, false);
  }
  const AnimationSlot* slot = animationSlot(5);
  if (slot != nullptr && slot->save.dataSize(0) > size_t{630} * 440) fuzz::broken("a save buffer larger than the screen");

  // The finger markers, with the picture as the finger.
  keyboardPanel.fingerPicture.release();
  keyboardPanel.fingerPicture.load("DDATA\\dmfng.im3");
  const uint16_t homes[][2] = {{40, 250}, {300, 300}, {625, 435}, {0, 0}};
  for (uint8_t f = 0; f < 4; ++f) {
    FingerMarker& marker = keyboardPanel.fingerMarkers[f];
    marker.x = homes[f][0];
    marker.y = homes[f][1];
    marker.lift = static_cast<uint8_t>(f * 3);
    drawFingerMarker(f);
    if (marker.background.dataSize(0) > size_t{630} * 440) fuzz::broken("a marker background larger than the screen");
    paintMarkerInside(f, homes[f][0], homes[f][1], homes[f][0] + 30, homes[f][1] + 30);
    eraseFingerMarker(f);
  }

  // The picture as a font.
  for (int c = 0; c < 256; c += 17) {
    drawGlyph(static_cast<uint8_t>(c), image, 300, 200);
    drawGlyphColoured(static_cast<uint8_t>(c), image, 600, 430, 107, 16);
  }
  drawText("Zz\xC0\x01 text", image, 590, 420, 191, 16);
  drawText("abc", image, 10, 10, 191, 16);
  initAnimations();
  return 0;
}
