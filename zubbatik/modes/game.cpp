#include "modes/game.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/shared_resources.h"
#include "core/state_machine.h"
#include "engine/animation.h"
#include "engine/descriptor.h"
#include "engine/draw.h"
#include "engine/events.h"
#include "engine/sound.h"
#include "modes/game_status.h"
#include "modes/keyboard.h"
#include "persist/records.h"
#include "persist/settings.h"
#include "platform/platform.h"

namespace zb {

uint16_t playState = 0;
uint8_t gameKeyboardType = 0;
uint8_t gameLayout = 0;
uint8_t gameLevel = 0;
uint8_t introducedLetters = 0;
uint8_t maxLevel = 0;
uint16_t damage = 0;
uint16_t enemyDelay = 0;
uint16_t newestLetterHits = 0;
uint8_t track[kMaxTrackLength] = {};
uint8_t trackLength = 0;
uint8_t trackPos = 0;
uint16_t trackX = 0;
uint16_t groundY = 0;
uint16_t enemyStartX = 0;
uint16_t enemyX = 0;
uint16_t heroX = 0;
uint16_t heroTargetX = 0;

TextList newLetterTexts;
Image newLetterPanel;
Image damageBarPicture;
Image fieldFont;
Image letterOffPicture;
Image heroPicture;
Image groundPicture;
Image enemyPicture;
Image enemyCatchPicture;
Sound letterClip;
Sound wrongKeyClip;
Sound catchClip;
Sound trackDoneClip;
Sound newLetterClip;
Sound gameOverClip;

namespace {

// Animation slots and the tick timer of the game.
constexpr uint8_t kEnemySlot = 4;
constexpr uint8_t kHeroSlot = 5;
constexpr uint8_t kCatchSlot = 6;
constexpr uint8_t kLetterOffSlot = 7;
constexpr uint8_t kCaughtTimer = 2;

// Looping sprite that moves; once with save and restore; the same, leaving
// its last frame on screen.
constexpr uint8_t kMovingSprite = AnimSaveBackground | AnimRestoreBackground | AnimShowEndFrame;
constexpr uint8_t kOnceOverBackground = AnimSaveBackground | AnimRestoreBackground | AnimOnce;
constexpr uint8_t kOnceLeavingEndFrame = kOnceOverBackground | AnimShowEndFrame;

constexpr uint16_t kHeroDelay = 50;
constexpr uint16_t kLetterOffDelay = 50;
constexpr uint16_t kCatchDelay = 100;
constexpr uint32_t kCaughtPause = 1500;
constexpr uint16_t kSymbolPitch = 16;
// The first glyph of the field font is the space.
constexpr uint8_t kFirstGlyph = 32;
constexpr uint8_t kSpace = ' ';
// The random choice of a symbol takes the low byte of rand().
constexpr int kRandomByte = 255;

// The rules of play.
constexpr uint8_t kFirstLevel = 2;          // a game at this level presents its letters first
constexpr uint16_t kStartDelay = 150;       // ms per enemy step at game start
constexpr uint16_t kDelayStep = 10;         // each track makes the enemy this much faster
constexpr uint16_t kEnemyStep = 2;          // pixels per enemy step
constexpr uint32_t kTrackBonus = 50;        // points for a completed track
constexpr uint16_t kHitsForLevel = 5;       // hits of the newest letter that raise the level
constexpr uint16_t kWrongKeyDamage = 1;
constexpr uint16_t kCatchDamage = 30;
constexpr uint16_t kDamageLimit = 100;      // damage that ends the game

// The number boxes on the keyboard picture: columns left to right of
// rows kNumberBoxTop to kNumberBoxBottom (picture coordinates), and the
// centre of the number's text at screen y kNumberY.
struct NumberBox {
  uint16_t left;
  uint16_t right;
  uint16_t centre;
};
constexpr NumberBox kLevelBox{140, 192, 166};
constexpr NumberBox kScoreBox{239, 329, 284};
constexpr uint16_t kNumberBoxTop = 17;
constexpr uint16_t kNumberBoxBottom = 32;
constexpr uint16_t kNumberY = 200;
constexpr uint16_t kDamageBarX = 368;
constexpr uint16_t kDamageBarY = 206;

CursorId savedCursor = kArrowCursor;

void (*playObserver)(uint16_t) = nullptr;
void (*trackObserver)(const uint8_t*, uint8_t) = nullptr;
uint32_t timeSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }
uint32_t (*gameClock)() = timeSeconds;

uint16_t glyphWidth() { return fieldFont.width(0); }
uint16_t glyphHeight() { return fieldFont.height(0); }
uint16_t heroTop() { return static_cast<uint16_t>(groundY - heroPicture.height(0)); }
uint16_t enemyTop() { return static_cast<uint16_t>(groundY - enemyPicture.height(0)); }
uint16_t symbolX(int i) { return static_cast<uint16_t>(trackX + kSymbolPitch * i); }
uint16_t symbolTop() { return static_cast<uint16_t>(groundY - glyphHeight()); }
uint16_t glyphOf(uint8_t symbol) { return static_cast<uint16_t>(symbol - kFirstGlyph); }

// The track is complete: every symbol is typed and the last one has
// finished vanishing, or snapHero cut its vanishing short (on Esc, or when
// the enemy arrived), so that no AnimationDone of it will come. Before the
// first track is built there is no track to complete (a built track has
// at least one symbol).
bool trackTyped() {
  return trackLength > 0 && trackPos >= trackLength && !isAnimationRunning(kLetterOffSlot);
}

bool damageEndsGame() { return damage >= kDamageLimit; }

void addDamage(uint16_t amount) {
  damage = static_cast<uint16_t>(damage + amount);
  drawDamage();
}

// Paints the ground back over a rectangle of the playfield.
void repaintGround(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  drawImagePart(groundPicture, 0, 0, x, y, static_cast<uint16_t>(x + width), static_cast<uint16_t>(y + height),
                0);
}

// Paints the ground back over a rectangle and draws again the symbols
// still to type that it touched: a catch or a sprite wider than its place
// must never take a letter off the track.
void repaintPlayfield(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  repaintGround(x, y, width, height);
  const int right = x + width, bottom = y + height;
  for (int i = trackPos; i < trackLength; ++i) {
    const uint16_t glyph = glyphOf(track[i]);
    const int left = symbolX(i), top = symbolTop();
    if (left >= right || left + fieldFont.width(glyph) <= x) continue;
    if (top >= bottom || top + fieldFont.height(glyph) <= y) continue;
    drawImage(fieldFont, symbolX(i), symbolTop(), glyph);
  }
}

bool soundOn() { return settings.soundOn != 0; }
void playGameClip(const Sound& clip) {
  if (soundOn()) playClip(clip);
}

// The keys the child holds down now, as the game's key events tell it:
// clearing the keyboard between tracks must not unlight a Shift that is
// still held for the next letter.
std::array<bool, 256> heldKeys{};

void noteKeyEvent(uint16_t code, uint32_t keyWord) {
  if (code == KeyDown) heldKeys[keyByteOf(keyWord)] = true;
  if (code == KeyUp) heldKeys[keyByteOf(keyWord)] = false;
}

void forgetHeldKeys() { heldKeys.fill(false); }

void showHeldKeys() {
  for (int scan = 0; scan < 256; ++scan)
    if (heldKeys[static_cast<size_t>(scan)]) pressKey(keyboardPanel.layout.findKeyByScan(static_cast<uint8_t>(scan)));
}

// The vanishing symbol and the hero walking onto its place overlap, and
// each puts back what it saved under itself: pieces of the other stay
// behind on the ground. Once a symbol is gone the ground behind the hero
// (back to the enemy, or to the start of the track) is painted afresh, and
// the hero is drawn again over clean ground.
void tidyBehindHero() {
  const uint16_t heroWidth = heroPicture.width(0);
  const uint16_t height = std::max({heroPicture.height(0), glyphHeight(), letterOffPicture.height(0)});
  const int enemyRight = enemyX + enemyPicture.width(0);
  const int left = std::max<int>(std::max<int>(trackX - kSymbolPitch, enemyRight), 0);
  const int right = heroX + heroWidth;
  if (right <= left || height == 0) return;
  const auto top = static_cast<uint16_t>(std::max(groundY - height, 0));
  repaintPlayfield(static_cast<uint16_t>(left), top, static_cast<uint16_t>(right - left),
                static_cast<uint16_t>(groundY - top));
  if (isAnimationRunning(kHeroSlot)) {
    captureSlotBackground(kHeroSlot, heroX, heroTop(), heroWidth, heroPicture.height(0));
    redrawAnimation(kHeroSlot);
  }
}

void startSprites() {
  startAnimation(heroPicture, kHeroSlot, heroX, heroTop(), kHeroDelay, kMovingSprite);
  startAnimation(enemyPicture, kEnemySlot, enemyX, enemyTop(), enemyDelay, kMovingSprite);
}

// Draws a number centred in its box, after repainting the box from the
// keyboard picture.
void drawNumberBox(uint32_t value, const NumberBox& box) {
  drawImagePart(keyboardPanel.keyboardPicture, 0, keyboardTop, box.left, kNumberBoxTop, box.right,
                kNumberBoxBottom, 0);
  char text[12];
  int length = std::snprintf(text, sizeof text, "%u", value);
  int x = box.centre - length * menuFont.width(0) / 2;
  drawText(text, menuFont, static_cast<uint16_t>(std::max(x, 0)), kNumberY, kHighlightColour, kGlyphKeyColour);
}

void loadFirstGamePictures() {
  newLetterTexts.load("GDATA\\MSGS\\nwsmbl.lim");
  newLetterPanel.load("GDATA\\TRNSF\\nwltr.im3");
  keyboardPanel.fingerPicture.load("DDATA\\dmfng.im3");
  damageBarPicture.load("GDATA\\mtxim.im3");
  fieldFont.load("GDATA\\fldfnt.im3");
  letterOffPicture.load("GDATA\\ltroff.im3");
  heroPicture.load("GDATA\\fr.im3");
  letterClip.load("GDATA\\SNDS\\letter.sn");
  wrongKeyClip.load("GDATA\\SNDS\\wrong.sn");
  catchClip.load("GDATA\\SNDS\\catch.sn");
  trackDoneClip.load("GDATA\\SNDS\\track.sn");
  newLetterClip.load("GDATA\\SNDS\\newltr.sn");
  gameOverClip.load("GDATA\\SNDS\\over.sn");
}

void startNewGame() {
  gameStatus = GameRunning;
  gameKeyboardType = settings.keyboardType;
  gameLayout = settings.layout;
  gameLevel = settings.level;
  introducedLetters = gameLevel == kFirstLevel ? 0 : gameLevel;
  maxLevel = letterCount;
  score = 0;
  damage = 0;
  enemyDelay = kStartDelay;
  newestLetterHits = 0;
  forgetHeldKeys();
  loadKeyboard(gameKeyboardType, gameLayout, "GDATA\\KBDDFS\\kbdt.im3");
  loadFingerHomes(gameKeyboardType);
  drawKeyboard();
  buildTrack();
  savedCursor = platform().setCursor(kNoCursor);
}

void completeTrack() {
  stopAnimation(kHeroSlot, false);
  stopAnimation(kEnemySlot, false);
  score += kTrackBonus;
  if (newestLetterHits >= kHitsForLevel) {
    if (gameLevel < maxLevel) ++gameLevel;
    newestLetterHits = 0;
  }
  if (enemyDelay >= kDelayStep) enemyDelay -= kDelayStep;
  playGameClip(trackDoneClip);
  buildTrack();
}

void showTrack() {
  releaseAllKeys();
  showHeldKeys();
  drawTrack();
  drawLevel();
  drawScore();
  drawDamage();
}

void startRun() {
  showHeldKeys();
  markLetterKeys(track[trackPos]);
  startSprites();
}

void beCaught() {
  endWrongKeyFlash();
  releaseAllKeys();
  forgetHeldKeys();
  repaintPlayfield(enemyX, enemyTop(), enemyPicture.width(0), enemyPicture.height(0));
  stopAnimation(kHeroSlot, false);
  repaintPlayfield(heroX, heroTop(), heroPicture.width(0), heroPicture.height(0));
}

void startCatch() {
  playGameClip(catchClip);
  startAnimation(enemyCatchPicture, kCatchSlot, enemyX,
                 static_cast<uint16_t>(groundY - enemyCatchPicture.height(0)), kCatchDelay, kOnceLeavingEndFrame);
}

// The catching picture goes and the chase starts again from the enemy's
// starting place; the hero keeps its place.
void restartChase() {
  repaintPlayfield(enemyX, static_cast<uint16_t>(groundY - enemyCatchPicture.height(0)), enemyCatchPicture.width(0),
                   enemyCatchPicture.height(0));
  enemyX = enemyStartX;
  startSprites();
}

// A game lost by wrong keys: nothing keeps moving, and a symbol still
// vanishing must not report its end to the screens that follow the game.
void stopPlay() {
  endWrongKeyFlash();
  releaseAllKeys();
  stopAnimation(kLetterOffSlot, false);
  stopAnimation(kHeroSlot, false);
  stopAnimation(kEnemySlot, false);
}

void gameOver() {
  gameStatus = GameOver;
  endWrongKeyFlash();
  forgetHeldKeys();
  playGameClip(gameOverClip);
  drawImage(shadeMask, 0, 0, 0);
  platform().setCursor(savedCursor);
  EnterState(score > LowestScore() ? NameEntryOpening : RecordsOpening);
}

void resume() {
  gameStatus = GameRunning;
  resumeAnimation(kHeroSlot);
  resumeAnimation(kEnemySlot);
  savedCursor = platform().setCursor(kNoCursor);
}

void suspend() {
  gameStatus = GameSuspended;
  endWrongKeyFlash();
  releaseAllKeys();
  forgetHeldKeys();
  pauseAnimation(kHeroSlot);
  pauseAnimation(kEnemySlot);
  platform().setCursor(savedCursor);
  EnterState(MainMenuOpening);
}

// What a key pressed in play leads to.
enum class KeyOutcome {
  Nothing,   // a modifier, or nothing left to type
  Correct,   // the next symbol, typed
  Wrong,     // a wrong key, one more damage
  Suspend,   // Esc
  Lost,      // a wrong key that brought the damage to the limit
};

// The symbol at trackPos, typed: it vanishes and the hero walks onto its
// place.
void typeSymbol(uint8_t character) {
  if (gameLevel >= 1 && character == sequenceLetter(gameLayout, gameLevel - 1u)) ++newestLetterHits;
  unmarkLetterKeys(track[trackPos]);
  snapHero();
  const uint16_t x = symbolX(trackPos);
  const uint16_t top = symbolTop();
  // The whole glyph goes, a descender below the ground line included.
  const uint16_t glyph = glyphOf(track[trackPos]);
  repaintGround(x, top, std::max(glyphWidth(), fieldFont.width(glyph)),
                std::max(glyphHeight(), fieldFont.height(glyph)));
  platform().keyChangeDrawn();  // the symbol is gone
  heroTargetX = static_cast<uint16_t>(heroX + kSymbolPitch);
  startAnimation(letterOffPicture, kLetterOffSlot, x, top, kLetterOffDelay, kOnceOverBackground);
  ++trackPos;
  playGameClip(letterClip);
  if (trackPos < trackLength) {
    markLetterKeys(track[trackPos]);
    ++score;
    drawScore();
  }
}

KeyOutcome typeKey(uint32_t keyWord) {
  const uint8_t s = keyByteOf(keyWord);
  if (pressKey(keyboardPanel.layout.findKeyByScan(s))) platform().keyChangeDrawn();
  if (s == kKeyEsc) {
    snapHero();
    return KeyOutcome::Suspend;
  }
  if (isModifierKey(s)) return KeyOutcome::Nothing;  // never a wrong key
  if (trackPos >= trackLength) return KeyOutcome::Nothing;
  uint8_t character = 0;
  if (charForKey(s, modifiersOf(keyWord), character) && character == track[trackPos]) {
    typeSymbol(character);
    return KeyOutcome::Correct;
  }
  addDamage(kWrongKeyDamage);
  if (damageEndsGame()) return KeyOutcome::Lost;
  flashWrongKey(keyboardPanel.layout.findKeyByScan(s));
  playGameClip(wrongKeyClip);
  return KeyOutcome::Wrong;
}

void heroStep() {
  if (heroX == heroTargetX) return;
  const uint16_t frames = letterOffPicture.frameCount();
  heroX = static_cast<uint16_t>(heroX + (frames == 0 ? kSymbolPitch : kSymbolPitch / frames));
  if (heroX > heroTargetX) heroX = heroTargetX;
  moveAnimation(kHeroSlot, heroX, heroTop(), true);
}

// What a step of the enemy leads to.
enum class EnemyOutcome {
  Running,       // it stepped on
  TrackTyped,    // it reached the hero just as the last symbol was typed
  ReachedHero,   // it reached the hero
};

EnemyOutcome enemyStep() {
  if (advanceEnemy()) return EnemyOutcome::Running;
  snapHero();
  // The hero had just typed the last symbol: the enemy arrives too late.
  return trackTyped() ? EnemyOutcome::TrackTyped : EnemyOutcome::ReachedHero;
}

void onKeyDown(uint32_t keyWord) {
  switch (typeKey(keyWord)) {
    case KeyOutcome::Suspend: enterPlayState(PlaySuspend); break;
    case KeyOutcome::Lost: enterPlayState(PlayLost); break;
    case KeyOutcome::Nothing: case KeyOutcome::Correct: case KeyOutcome::Wrong: break;
  }
}

void onEnemyFrame() {
  switch (enemyStep()) {
    case EnemyOutcome::TrackTyped: enterPlayState(PlayTrackDone); break;
    // Comes back as AnimationDone of the enemy's slot: caught.
    case EnemyOutcome::ReachedHero: stopAnimation(kEnemySlot, true); break;
    case EnemyOutcome::Running: break;
  }
}

void onLetterOffDone() {
  if (trackTyped()) {
    enterPlayState(PlayTrackDone);
  } else {
    tidyBehindHero();
  }
}

// Sub-states 120 and 121: play.
void handleRunEvent(uint16_t code, uint32_t argument) {
  switch (code) {
    case KeyDown: onKeyDown(argument); break;
    case KeyUp: releaseKey(keyboardPanel.layout.findKeyByScan(keyByteOf(argument))); break;
    case AnimationFrame:
      if (argument == kEnemySlot) onEnemyFrame();
      if (argument == kLetterOffSlot) heroStep();
      break;
    case AnimationDone:
      if (argument == kEnemySlot) enterPlayState(PlayCaught);
      if (argument == kLetterOffSlot) onLetterOffDone();
      break;
    default: break;
  }
}

}  // namespace

void enterPlayState(uint16_t state) {
  playState = state;
  if (playObserver != nullptr) playObserver(state);
  switch (state) {
    case PlayLoad:
      loadFirstGamePictures();
      enterPlayState(PlayNewGame);
      break;
    case PlayNewGame:
      startNewGame();
      enterPlayState(PlayTrackShow);
      break;
    case PlayLost:
      stopPlay();
      enterPlayState(PlayOver);
      break;
    case PlayOver: gameOver(); break;
    case PlaySuspend: suspend(); break;
    case PlayResume:
      resume();
      enterPlayState(trackTyped() ? PlayTrackDone : PlayRun);
      break;
    case PlayTrackDone:
      completeTrack();
      enterPlayState(PlayTrackShow);
      break;
    case PlayTrackShow:
      showTrack();
      enterPlayState(PlayRun);
      break;
    case PlayRun:
      if (introducedLetters < gameLevel) {
        enterPlayState(PlayLetterOpen);
      } else {
        startRun();
      }
      break;
    case PlayRunOn: break;
    case PlayCaught:
      beCaught();
      enterPlayState(PlayEnemyCatch);
      break;
    case PlayEnemyCatch: startCatch(); break;
    case PlayCaughtWait: startTimer(kCaughtTimer, kCaughtPause); break;
    case PlayCaughtEnd:
      addDamage(kCatchDamage);
      if (damageEndsGame()) {
        enterPlayState(PlayOver);
      } else {
        restartChase();
        enterPlayState(PlayRunOn);
      }
      break;
    case PlayLetterOpen: case PlayLetterShow: case PlayLetterClose:
    case PlayDemoModifierDown: case PlayDemoKeyDown: case PlayDemoModifierUp: case PlayDemoKeyUp:
    case PlayDemoWait:
      enterNewLetterState(state);
      break;
    default: break;
  }
}

void handlePlayEvent(uint16_t code, uint32_t argument) {
  noteKeyEvent(code, argument);
  switch (playState) {
    case PlayRun: case PlayRunOn: handleRunEvent(code, argument); break;
    case PlayEnemyCatch:
      if (code == AnimationDone && argument == kCatchSlot) enterPlayState(PlayCaughtWait);
      break;
    case PlayCaughtWait:
      if (code == TimerTick && argument == kCaughtTimer) stopTimer(kCaughtTimer, true);
      if (code == TimerDone && argument == kCaughtTimer) enterPlayState(PlayCaughtEnd);
      break;
    case PlayLetterOpen: case PlayLetterShow: case PlayLetterClose:
    case PlayDemoModifierDown: case PlayDemoKeyDown: case PlayDemoModifierUp: case PlayDemoKeyUp:
    case PlayDemoWait:
      handleNewLetterEvent(code, argument);
      break;
    default: break;
  }
}

namespace {

// Loads member `next` of a numbered family that comes in pairs of files and
// moves `next` on; when either file is missing, the rotation starts again
// at member 0.
template <typename LoadFirst, typename LoadSecond>
void loadRotating(uint16_t& next, LoadFirst loadFirst, LoadSecond loadSecond) {
  const uint16_t n = next;
  if (loadFirst(n) && loadSecond(n)) {
    next = static_cast<uint16_t>(n + 1);
    return;
  }
  next = 0;
  loadFirst(0);
  next = 1;
  loadSecond(0);
}

}  // namespace

void buildTrack() {
  // The ground, rotating through its numbered family and back to 0.
  Descriptor descriptor;
  loadRotating(
      settings.nextBackground, [](uint16_t n) { return groundPicture.loadNumbered("GDATA\\GRNDS\\gmgrd.im3", n); },
      [&descriptor](uint16_t n) {
        descriptor = Descriptor{};
        return descriptor.loadNumbered("GDATA\\GRNDS\\gmgrd.adi", n);
      });
  // Little-endian fields, front to back; a field the file lacks keeps its value.
  auto readU16 = [&descriptor](uint16_t& field) {
    uint8_t b[2];
    if (descriptor.read(b, 2)) field = static_cast<uint16_t>(b[0] | b[1] << 8);
  };
  uint8_t length = trackLength;
  readU16(trackX);
  readU16(groundY);
  descriptor.read(&length, 1);
  readU16(enemyStartX);
  // A track has 1 to 100 symbols and never runs off the right edge.
  int fits = (platform().clientWidth() - trackX) / kSymbolPitch;
  trackLength = static_cast<uint8_t>(std::clamp<int>(std::min<int>(length, fits), 1, kMaxTrackLength));

  // The enemy and its catching picture, rotating likewise.
  loadRotating(
      settings.nextEnemySet, [](uint16_t m) { return enemyPicture.loadNumbered("GDATA\\ENMS\\enm.im3", m); },
      [](uint16_t m) { return enemyCatchPicture.loadNumbered("GDATA\\ENMS\\enmet.im3", m); });

  // The symbols: letters in play and spaces, never the same twice in a
  // row, never a space first or last.
  std::srand(gameClock != nullptr ? gameClock() : timeSeconds());
  int prev = gameLevel;
  for (int i = 0; i < trackLength; ++i) {
    int k = gameLevel + (i != trackLength - 1 ? 1 : 0);
    int c = 0;
    do {
      int r = std::rand() & kRandomByte;
      c = r % k;
    } while (c == prev);
    prev = c;
    track[i] = c < gameLevel ? sequenceLetter(gameLayout, static_cast<uint32_t>(c)) : kSpace;
  }
  trackPos = 0;
  heroX = static_cast<uint16_t>(trackX - heroPicture.width(0) - 1);
  enemyX = enemyStartX;
  if (trackObserver != nullptr) trackObserver(track, trackLength);
}

void drawTrack() {
  drawImage(groundPicture, 0, 0, 0);
  for (int i = trackPos; i < trackLength; ++i) drawImage(fieldFont, symbolX(i), symbolTop(), glyphOf(track[i]));
}

bool advanceEnemy() {
  if (enemyX + enemyPicture.width(0) >= heroX) return false;
  enemyX = static_cast<uint16_t>(enemyX + kEnemyStep);
  moveAnimation(kEnemySlot, enemyX, enemyTop(), false);
  return true;
}

void snapHero() {
  if (!isAnimationRunning(kLetterOffSlot)) return;
  stopAnimation(kLetterOffSlot, false);
  heroX = heroTargetX;
  moveAnimation(kHeroSlot, heroX, heroTop(), true);
  tidyBehindHero();
}

namespace {

// Marks or unmarks the key that types the character, then its modifier.
void changeLetterKeys(uint8_t character, bool (*change)(uint16_t)) {
  uint16_t key = NoKey;
  uint16_t modifier = NoKey;
  if (!keysForChar(character, key, modifier)) return;
  change(key);
  change(modifier);
}

}  // namespace

void markLetterKeys(uint8_t character) { changeLetterKeys(character, showTargetKey); }

void unmarkLetterKeys(uint8_t character) { changeLetterKeys(character, hideTargetKey); }

void drawLevel() { drawNumberBox(gameLevel, kLevelBox); }

void drawScore() { drawNumberBox(score, kScoreBox); }

void drawDamage() {
  const uint32_t w = damageBarPicture.width(0);
  const uint32_t h = damageBarPicture.height(0);
  const uint32_t shown = std::min<uint32_t>(w * damage / kDamageLimit, w);
  drawImagePart(damageBarPicture, kDamageBarX, kDamageBarY, 0, 0, static_cast<uint16_t>(shown), static_cast<uint16_t>(h), 0);
}

// The finger markers rest where this keyboard type has its home keys, not
// where the lesson's keyboard had them.
void reloadGameKeyboard() {
  loadKeyboard(gameKeyboardType, gameLayout, "GDATA\\KBDDFS\\kbdt.im3");
  loadFingerHomes(gameKeyboardType);
}

void redrawGame() {
  drawKeyboard();
  drawTrack();
  redrawAnimation(kHeroSlot);
  redrawAnimation(kEnemySlot);
  drawLevel();
  drawScore();
  drawDamage();
  // A typed track has no next symbol to mark.
  if (trackPos < trackLength) markLetterKeys(track[trackPos]);
}

void setPlayStateObserver(void (*observer)(uint16_t)) { playObserver = observer; }
void setTrackObserver(void (*observer)(const uint8_t*, uint8_t)) { trackObserver = observer; }
void setGameClock(uint32_t (*seconds)()) { gameClock = seconds != nullptr ? seconds : timeSeconds; }

void resetGame() {
  playState = 0;
  gameStatus = GameNone;
  gameKeyboardType = gameLayout = gameLevel = introducedLetters = maxLevel = 0;
  score = 0;
  damage = enemyDelay = newestLetterHits = 0;
  std::fill(std::begin(track), std::end(track), uint8_t{0});
  trackLength = trackPos = 0;
  trackX = groundY = enemyStartX = enemyX = heroX = heroTargetX = 0;
  savedCursor = kArrowCursor;
  forgetHeldKeys();
  for (Image* image : {&newLetterPanel, &damageBarPicture, &fieldFont, &letterOffPicture, &heroPicture,
                       &groundPicture, &enemyPicture, &enemyCatchPicture}) {
    *image = Image{};
  }
  for (Sound* clip : {&letterClip, &wrongKeyClip, &catchClip, &trackDoneClip, &newLetterClip, &gameOverClip}) {
    std::destroy_at(clip);
    std::construct_at(clip);
  }
  newLetterTexts = TextList{};
  resetNewLetter();
}

}  // namespace zb
