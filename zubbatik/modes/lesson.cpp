// The guided keyboard lesson.
//
// The screen shows the lesson background, the keyboard of the chosen type
// and layout with two hands laid on it, and above it a notice. Once the
// child has dismissed the notice the hands lift away, leaving the ten
// finger markers on their home keys, and a board with the layout's letter
// sequence opens. For the selected letter the markers demonstrate the
// keystroke: the modifier's finger glides to Shift or AltGr and holds it,
// the letter's finger glides to its key and presses it, then both let go
// and glide home. Left alone, the lesson moves on by one letter every two
// seconds; the child picks letters with the arrows, the mouse, Enter or by
// typing them. Esc or a right click on the board closes it.
//
// Tick timer 0 is the pause between demonstrations, tick timer 1 steps
// the gliding finger. Everything runs on the event loop's one thread: a
// stop with notification from a tick comes back as TimerDone after the
// tick, from anywhere else at once, nested.
#include "modes/lesson.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/shared_resources.h"
#include "core/state_machine.h"
#include "engine/animation.h"
#include "engine/draw.h"
#include "engine/events.h"
#include "engine/framebuffer.h"
#include "modes/game.h"
#include "modes/game_status.h"
#include "modes/keyboard.h"
#include "persist/settings.h"

namespace zb {

uint16_t lessonState = 0;
uint8_t lessonPicturesLoaded = 0;
uint8_t userActive = 0;
uint16_t lessonStep = 0;
uint16_t lessonNextStep = 0;
uint8_t moveMode = 0;
FingerGlide lessonGlide;
uint16_t letterKey = NoKey;
uint16_t modifierKey = NoKey;
Image lessonBackground;
Image handsPicture;
TextList lessonNoticeTexts;
Image noticeBackground;

namespace {

void (*lessonObserver)(uint16_t) = nullptr;

// Where noticeBackground was taken.
uint16_t noticeBackgroundX = 0;
uint16_t noticeBackgroundY = 0;

constexpr uint16_t kHandsX[3] = {36, 29, 33};
constexpr uint8_t kSlotPanel = 0;
constexpr uint8_t kSlotHands = 3;
constexpr uint8_t kPauseTimer = 0;
constexpr uint8_t kFingerTimer = 1;
constexpr uint8_t kNoticeFlags = AnimOnce;
constexpr uint8_t kHandsFlags = AnimSaveBackground | AnimKeepCapturedBackground | AnimRestoreBackground | AnimOnce;
constexpr uint8_t kCloseFlags = AnimReverse | AnimSaveBackground | AnimKeepCapturedBackground |
                                AnimRestoreBackground | AnimOnce | AnimShowEndFrame;
constexpr uint8_t kCarriedLift = 10;

constexpr const char* kNoticeTextFiles[4] = {
    "DDATA\\MSGS\\wrngrus.lim",
    "DDATA\\MSGS\\wrngeng.lim",
    "DDATA\\MSGS\\wrnggrm.lim",
    "DDATA\\MSGS\\wrngfr.lim",
};

uint8_t selectedLetter() { return settings.lessonLetter; }

// Letter i of the current layout's sequence; 0 past its end.
uint8_t letterAt(uint32_t i) { return i < letterCount ? sequenceLetter(settings.layout, i) : 0; }

void drawLetter(uint32_t i) {
  if (i >= letterCount) return;
  const uint8_t colour = i == selectedLetter() ? kHighlightColour : kTextColour;
  drawGlyphColoured(letterAt(i), menuFont, letterCellX(i), letterCellY(i), colour, kGlyphKeyColour);
}

// Moves the selection to letter b (a letter of the sequence).
void selectLetter(uint32_t b) {
  if (b >= letterCount) return;
  const uint8_t a = selectedLetter();
  settings.lessonLetter = static_cast<uint8_t>(b);
  drawLetter(a);
  drawLetter(b);
}

void restartPause() {
  stopTimer(kPauseTimer, false);
  userActive = 1;
  startTimer(kPauseTimer, kLessonUserPause);
}

void demonstrateNow() {
  stopTimer(kPauseTimer, false);
  userActive = 1;
  enterLessonState(LessonFindKeys);
}

FingerMarker& marker() { return keyboardPanel.fingerMarkers[lessonGlide.movingFinger % 10]; }

// The finger that presses key k glides to where a marker on k sits.
void aimAtKey(uint16_t k) {
  const KeyboardLayout& layout = keyboardPanel.layout;
  lessonGlide = FingerGlide{static_cast<uint8_t>(layout.keyFinger(k) % 10), static_cast<uint16_t>(layout.keyX(k) + 5),
                            static_cast<uint16_t>(layout.keyY(k) + keyboardTop + 5)};
}

// The finger that presses key k glides to its home.
void aimHome(uint16_t k) {
  const auto finger = static_cast<uint8_t>(keyboardPanel.layout.keyFinger(k) % 10);
  lessonGlide = FingerGlide{finger, keyboardPanel.fingerHomes[finger][0], keyboardPanel.fingerHomes[finger][1]};
}

// The other markers, painted again over the caps that marking or
// pressing key k has just redrawn.
void repaintMarkersAround(uint16_t k) { repaintMarkersAroundTarget(k, lessonGlide.movingFinger); }
void repaintMarkersOn(uint16_t k) { repaintMarkersOnKey(k, lessonGlide.movingFinger); }

// The key of the step under way: the modifier's while it goes down or up.
uint16_t stepKey(uint16_t modifierStep) { return lessonStep == modifierStep ? modifierKey : letterKey; }

// The rectangle the notice panel covers at (118, 128), all frames together.
void captureNoticeBackground() {
  noticeBackground.release();
  const auto box = framesBounds(transitionPicture, kLessonPanelX, kLessonNoticeY);
  if (box) captureRect(noticeBackground, *box, noticeBackgroundX, noticeBackgroundY);
}

void restoreNoticeBackground() {
  putBackImage(noticeBackground, noticeBackgroundX, noticeBackgroundY);
  noticeBackground.release();
}

// Entry actions.

void enterLoad() {
  lessonBackground.load("DDATA\\dmgrd.im3");
  handsPicture.load("DDATA\\imhnd.im3");
  keyboardPanel.fingerPicture.load("DDATA\\dmfng.im3");
  lessonPicturesLoaded = 1;
  enterLessonState(LessonStart);
}

void enterStart() {
  // A layout change may have left the letter beyond a shorter sequence.
  // An empty sequence has no last letter: the board stays empty.
  if (letterCount > 0 && settings.lessonLetter >= letterCount) {
    settings.lessonLetter = static_cast<uint8_t>(letterCount - 1);
  }
  drawImage(lessonBackground, 0, 0, 0);
  loadKeyboard(settings.keyboardType, settings.layout, "DDATA\\KBDDFS\\dmkbdt.im3");
  loadFingerHomes(settings.keyboardType);
  resetFingerMarkers();
  drawKeyboard();
  const uint16_t hx = handsX(settings.keyboardType);
  captureSlotBackground(kSlotHands, hx, kLessonHandsY, kLessonHandsWidth, kLessonHandsHeight);
  captureSlotBackground(kSlotPanel, kLessonPanelX, kLessonBoardY, kLessonBoardWidth, kLessonBoardHeight);
  drawImage(handsPicture, static_cast<uint16_t>(hx - 1), kLessonHandsY - 1, 0);
  userActive = 1;
  enterLessonState(LessonNoticeOpen);
}

void enterNoticeOpen() {
  transitionPicture.load("DDATA\\TRNSF\\dmwrng.im3");
  // Nothing else would ever clear the notice's lower part, which lies over
  // the keyboard below the board: keep what it covers.
  captureNoticeBackground();
  playPanel(nullptr, kLessonPanelX, kLessonNoticeY, kNoticeFlags);
}

void enterNotice() {
  if (settings.language < 4) lessonNoticeTexts.load(kNoticeTextFiles[settings.language]);
  const int w = menuFont.width(0);
  for (uint32_t i = 0; i < lessonNoticeTexts.count(); ++i) {
    const int x = 305 - static_cast<int>(lessonNoticeTexts.length(i)) * w / 2;
    drawText(lessonNoticeTexts.text(i), menuFont, static_cast<uint16_t>(x), static_cast<uint16_t>(155 + 15 * i),
             kHighlightColour, kGlyphKeyColour);
  }
}

void enterHandsOpen() {
  restoreNoticeBackground();
  transitionPicture.load("DDATA\\TRNSF\\dmhnds.im3");
  stopAnimation(kSlotHands, false);
  startAnimation(transitionPicture, kSlotHands, handsX(settings.keyboardType), kLessonHandsY, 40, kHandsFlags);
}

void enterHandsDown() {
  const KeyboardPanel& panel = keyboardPanel;
  for (const auto& home : panel.fingerHomes) {
    drawImage(panel.fingerPicture, home[0], home[1], 1);
    drawImage(panel.fingerPicture, static_cast<uint16_t>(home[0] - kRestingLift),
              static_cast<uint16_t>(home[1] - kRestingLift), 0);
  }
  enterLessonState(LessonBoardOpen);
}

void enterBoardOpen() {
  transitionPicture.load("DDATA\\TRNSF\\dmbrd.im3");
  playPanel(nullptr, kLessonPanelX, kLessonBoardY, kNoticeFlags);
}

void enterChoose() {
  for (uint32_t i = 0; i < letterCount; ++i) drawLetter(i);
  startTimer(kPauseTimer, userActive == 1 ? kLessonUserPause : kLessonAutoPause);
}

void enterClose() {
  transitionPicture.load("DDATA\\TRNSF\\dmcls.im3");
  playPanel(nullptr, kLessonPanelX, kLessonBoardY, kCloseFlags);
}

void enterLeave() {
  if (gameStatus == GameSuspended) {
    reloadGameKeyboard();
    redrawGame();
  } else {
    // The rolled-up board leaves with the lesson: the menu opens over the
    // lesson's own background, shaded.
    drawImagePart(lessonBackground, 0, 0, 0, 0, static_cast<uint16_t>(frameBuffer.width), keyboardTop, 0);
    drawImage(shadeMask, 0, 0, 0);
  }
  EnterState(MainMenuOpening);
}

void enterFindKeys() {
  // An empty sequence has no letter to show.
  if (selectedLetter() < letterCount && keysForChar(letterAt(selectedLetter()), letterKey, modifierKey)) {
    enterLessonState(LessonModifierDown);
  } else {
    enterLessonState(LessonStepsDone);
  }
}

void enterModifierDown() {
  lessonStep = LessonModifierDown;
  lessonNextStep = LessonKeyDown;
  if (modifierKey == NoKey) {
    enterLessonState(LessonKeyDown);
    return;
  }
  showTargetKey(modifierKey);
  aimAtKey(modifierKey);
  repaintMarkersAround(modifierKey);
  moveMode = MoveToPress;
  enterLessonState(FingerLift);
}

void enterKeyDown() {
  lessonStep = LessonKeyDown;
  lessonNextStep = LessonKeyUp;
  showTargetKey(letterKey);
  aimAtKey(letterKey);
  repaintMarkersAround(letterKey);
  if (keyboardPanel.layout.keyHomeFinger(letterKey) == lessonGlide.movingFinger) {
    moveMode = MovePressHome;
    enterLessonState(FingerPress);
  } else {
    moveMode = MoveToPress;
    enterLessonState(FingerLift);
  }
}

void enterKeyUp() {
  lessonStep = LessonKeyUp;
  lessonNextStep = LessonModifierUp;
  hideTargetKey(letterKey);
  aimHome(letterKey);
  repaintMarkersAround(letterKey);
  moveMode = moveMode == MovePressHome ? MoveReleaseHome : MoveHome;
  enterLessonState(FingerRelease);
}

void enterModifierUp() {
  lessonStep = LessonModifierUp;
  lessonNextStep = LessonStepsDone;
  if (modifierKey == NoKey) {
    enterLessonState(LessonStepsDone);
    return;
  }
  hideTargetKey(modifierKey);
  aimHome(modifierKey);
  repaintMarkersAround(modifierKey);
  moveMode = MoveHome;
  enterLessonState(FingerRelease);
}

void enterGlide(uint16_t state) {
  drawFingerMarker(lessonGlide.movingFinger);
  startTimer(kFingerTimer, state == FingerHold ? kLessonKeyHold : kLessonFingerStep);
}

// Events.

void chooseOnKey(uint32_t keyWord) {
  restartPause();
  const uint8_t scan = keyByteOf(keyWord);
  const uint8_t selected = selectedLetter();
  if (scan == kKeyEsc) {
    stopTimer(kPauseTimer, false);
    enterLessonState(LessonClose);
    return;
  }
  if (isModifierKey(scan)) return;
  // An empty board has nothing to choose or show.
  if (letterCount == 0) return;
  if (scan == kKeyEnter) {
    demonstrateNow();
    return;
  }
  switch (scan) {
    case 0x4D: case 0xCD:  // Right
      if (selected + 1 < letterCount) selectLetter(selected + 1u);
      return;
    case 0x4B: case 0xCB:  // Left
      if (selected > 0) selectLetter(selected - 1u);
      return;
    case 0x50: case 0xD0:  // Down
      if (selected + kLessonGridColumns < letterCount) {
        selectLetter(selected + uint32_t{kLessonGridColumns});
      } else if (selected != letterCount - 1) {
        selectLetter(letterCount - 1u);
      }
      return;
    case 0x48: case 0xC8:  // Up
      if (selected > kLessonGridColumns) {
        selectLetter(selected - uint32_t{kLessonGridColumns});
      } else if (selected != 0) {
        selectLetter(0);
      }
      return;
    default:
      break;
  }
  uint8_t character = 0;
  if (!charForKey(scan, modifiersOf(keyWord), character)) return;
  for (uint32_t i = 0; i < letterCount; ++i) {
    if (letterAt(i) != character) continue;
    selectLetter(i);
    demonstrateNow();
    return;
  }
}

void chooseOnClick(uint32_t argument) {
  restartPause();
  const int x = clickX(argument);
  const int y = clickY(argument);
  if (!(x > kLessonGridLeft && x < 444 && y > kLessonGridTop && y < 204)) return;
  if (letterCount == 0) return;
  uint32_t i = static_cast<uint32_t>((x - kLessonGridLeft) / kLessonGridPitchX +
                                     kLessonGridColumns * ((y - kLessonGridTop) / kLessonGridPitchY));
  if (i >= letterCount) i = letterCount - 1u;
  if (i == selectedLetter()) {
    demonstrateNow();
  } else {
    selectLetter(i);
  }
}

void chooseOnTick() {
  stopTimer(kPauseTimer, true);
  if (letterCount == 0) {
    // An empty board has nothing to demonstrate: the pause just ends.
    userActive = 0;
    return;
  }
  if (userActive == 1) {
    userActive = 0;
    return;
  }
  const uint32_t next = selectedLetter() + 1u;
  selectLetter(next >= letterCount ? 0 : next);
}

void handleChoose(uint16_t code, uint32_t argument) {
  switch (code) {
    case KeyDown: chooseOnKey(argument); break;
    case LeftClick: chooseOnClick(argument); break;
    case RightClick:
      stopTimer(kPauseTimer, false);
      enterLessonState(LessonClose);
      break;
    case TimerTick: chooseOnTick(); break;
    case TimerDone:
      // An empty board lets its pause run out without a demonstration.
      if (letterCount == 0) {
        enterLessonState(LessonChoose);
      } else {
        enterLessonState(LessonFindKeys);
      }
      break;
    default: break;
  }
}

// A tick of FingerLift, FingerMove or FingerLower: the marker is erased
// and changed by `change`, which says whether the change is over; until
// then it is drawn again, and then tick timer 1 stops with notification.
template <typename Change>
void glideTick(Change change) {
  eraseFingerMarker(lessonGlide.movingFinger);
  if (change(marker())) {
    stopTimer(kFingerTimer, true);
  } else {
    drawFingerMarker(lessonGlide.movingFinger);
  }
}

// A tick of FingerPress or FingerRelease: the step's key goes down or up
// under the marker, whose lift changes without erasing it first.
void pressTick(bool down) {
  const uint16_t key = stepKey(down ? LessonModifierDown : LessonModifierUp);
  if (down) {
    pressKey(key);
  } else {
    releaseKey(key);
  }
  repaintMarkersOn(key);
  marker().lift = down ? kPressingLift : kRestingLift;
  stopTimer(kFingerTimer, true);
}

bool liftOne(FingerMarker& m) { return ++m.lift >= kCarriedLift; }
bool moveOne(FingerMarker& m) { return glideStep(m.x, m.y, lessonGlide.fingerTargetX, lessonGlide.fingerTargetY); }
bool lowerOne(FingerMarker& m) { return --m.lift <= kRestingLift; }

void glideOnTick() {
  switch (lessonState) {
    case FingerLift: glideTick(liftOne); break;
    case FingerMove: glideTick(moveOne); break;
    case FingerLower: glideTick(lowerOne); break;
    case FingerPress: pressTick(true); break;
    case FingerHold: stopTimer(kFingerTimer, true); break;
    case FingerRelease: pressTick(false); break;
    default: break;
  }
}

void glideOnDone() {
  switch (lessonState) {
    case FingerLift: enterLessonState(FingerMove); break;
    case FingerMove: enterLessonState(FingerLower); break;
    case FingerLower:
      if (moveMode == MoveToPress) {
        enterLessonState(FingerPress);
      } else {
        drawFingerMarker(lessonGlide.movingFinger);
        enterLessonState(lessonNextStep);
      }
      break;
    case FingerPress: enterLessonState(FingerHold); break;
    case FingerHold: enterLessonState(lessonNextStep); break;
    case FingerRelease:
      if (moveMode == MoveReleaseHome) {
        drawFingerMarker(lessonGlide.movingFinger);
        enterLessonState(lessonNextStep);
      } else {
        enterLessonState(FingerLift);
      }
      break;
    default:
      break;
  }
}

bool isInput(uint16_t code) { return code == KeyDown || code == LeftClick || code == RightClick; }

// Sub-states 220 to 250: the demonstration cannot be interrupted.
void handleGlide(uint16_t code) {
  if (isInput(code)) {
    userActive = 1;
  } else if (code == TimerTick) {
    glideOnTick();
  } else if (code == TimerDone) {
    glideOnDone();
  }
}

}  // namespace

uint16_t handsX(uint8_t keyboardType) { return kHandsX[std::min<uint8_t>(keyboardType, 2)]; }

uint16_t letterCellX(uint32_t i) {
  return static_cast<uint16_t>(kLessonGridLeft + kLessonGridPitchX * (i % kLessonGridColumns));
}
uint16_t letterCellY(uint32_t i) {
  return static_cast<uint16_t>(kLessonGridTop + kLessonGridPitchY * (i / kLessonGridColumns));
}

bool glideStep(uint16_t& x, uint16_t& y, uint16_t targetX, uint16_t targetY) {
  const int dx = int{targetX} - int{x};
  const int dy = int{targetY} - int{y};
  const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
  if (d > std::sqrt(2.0f)) {
    x = static_cast<uint16_t>(static_cast<int>(static_cast<float>(x) + 3.0f * static_cast<float>(dx) / d));
    y = static_cast<uint16_t>(static_cast<int>(static_cast<float>(y) + 3.0f * static_cast<float>(dy) / d));
    return false;
  }
  x = targetX;
  y = targetY;
  return true;
}

void setLessonStateObserver(void (*observer)(uint16_t)) { lessonObserver = observer; }

void enterLessonState(uint16_t state) {
  lessonState = state;
  if (lessonObserver != nullptr) lessonObserver(state);
  switch (state) {
    case LessonLoad: enterLoad(); break;
    case LessonStart: enterStart(); break;
    case LessonNoticeOpen: enterNoticeOpen(); break;
    case LessonNotice: enterNotice(); break;
    case LessonHandsOpen: enterHandsOpen(); break;
    case LessonHandsDown: enterHandsDown(); break;
    case LessonBoardOpen: enterBoardOpen(); break;
    case LessonChoose: enterChoose(); break;
    case LessonClose: enterClose(); break;
    case LessonLeave: enterLeave(); break;
    case LessonFindKeys: enterFindKeys(); break;
    case LessonModifierDown: enterModifierDown(); break;
    case LessonKeyDown: enterKeyDown(); break;
    case LessonKeyUp: enterKeyUp(); break;
    case LessonModifierUp: enterModifierUp(); break;
    case LessonStepsDone: enterLessonState(LessonChoose); break;
    case FingerLift: case FingerMove: case FingerLower:
    case FingerPress: case FingerHold: case FingerRelease:
      enterGlide(state);
      break;
    default: break;
  }
}

void handleLessonEvent(uint16_t code, uint32_t argument) {
  switch (lessonState) {
    case LessonNoticeOpen:
      if (code == AnimationDone) enterLessonState(LessonNotice);
      break;
    case LessonNotice:
      if (isInput(code)) enterLessonState(LessonHandsOpen);
      break;
    case LessonHandsOpen:
      if (code == AnimationDone) enterLessonState(LessonHandsDown);
      break;
    case LessonBoardOpen:
      if (code == AnimationDone) enterLessonState(LessonChoose);
      break;
    case LessonChoose:
      handleChoose(code, argument);
      break;
    case LessonClose:
      if (code == AnimationDone) enterLessonState(LessonLeave);
      break;
    case LessonFindKeys: case LessonModifierDown: case LessonKeyDown:
    case LessonKeyUp: case LessonModifierUp: case LessonStepsDone:
      if (isInput(code)) userActive = 1;
      break;
    case FingerLift: case FingerMove: case FingerLower:
    case FingerPress: case FingerHold: case FingerRelease:
      handleGlide(code);
      break;
    default:
      break;
  }
}

void resetLesson() {
  lessonState = 0;
  lessonPicturesLoaded = 0;
  userActive = 0;
  lessonStep = lessonNextStep = 0;
  moveMode = 0;
  lessonGlide = FingerGlide{};
  letterKey = modifierKey = NoKey;
  noticeBackground.release();
  lessonBackground.release();
  handsPicture.release();
  lessonNoticeTexts = TextList{};
}

}  // namespace zb
