// The letter chase game and its new-letter presentation, played through
// the window procedure on the headless backend with the real data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "core/state_machine.h"
#include "engine/animation.h"
#include "engine/draw.h"
#include "engine/events.h"
#include "engine/sound.h"
#include "engine/writers.h"
#include "modes/game.h"
#include "modes/game_status.h"
#include "modes/keyboard.h"
#include "persist/records.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "play_fixture.h"
#include "screens/menus.h"

namespace zb::test {
namespace {

// Russian, American, German, French, British, Swedish.
constexpr uint8_t kRussian = 0;
constexpr uint8_t kAmerican = 1;
constexpr uint8_t kFrench = 3;

// Fixture for the chase game: helpers to start play past any new-letter presentation, to type the
// track's symbols, to let the virtual clock run to a sub-state, and to find keys that are wrong
// for a symbol or marked as targets.
class GameTest : public PlayTest {
 protected:
  // Starts a game on a layout at a level and, when letters are presented
  // first, types each one so that play begins.
  void startGame(uint8_t layout, uint8_t level) {
    startWith(layout, level);
    enterGame();
    finishPresentations();
  }

  void finishPresentations() {
    // Sub-states numbered from PlayLetterOpen upward belong to the presentation, so the loop runs
    // while one is shown; 40 rounds of at least 600 ms bound it if the game never leaves them.
    for (int guard = 0; guard < 40 && playState >= PlayLetterOpen; ++guard) {
      wait(600);
      // From PlayDemoModifierDown on the letter can be typed; the letter being presented is the
      // one at index introducedLetters of the layout's letter text.
      if (playState >= PlayDemoModifierDown) {
        type(static_cast<uint8_t>(levelLetters.text(gameLayout)[introducedLetters]));
        wait(600);
      }
    }
    // A fatal assertion here leaves only this helper, so callers that must stop wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(playState == PlayRun || playState == PlayRunOn) << playState;
  }

  // Types the symbol at the current track position, which is always the right one.
  void typeNext() { type(track[trackPos]); }

  // Lets the virtual clock run until the game enters the sub-state.
  void waitFor(uint16_t state, int maxMs = 30000) {
    // Polls in 10 ms steps, so the default bound of 30000 ms allows up to 3000 waits before the
    // assertion.
    for (int t = 0; t < maxMs && playState != state; t += 10) wait(10);
    ASSERT_EQ(playState, state);
  }

  // Types what is left of the track and lets the last symbol vanish.
  void typeRestOfTrack() {
    while (trackPos < trackLength) typeNext();
    wait(1000);
  }

  uint8_t wrongKeyFor(uint8_t character) const {
    // A letter key of the home row that does not type the character.
    for (uint8_t scan : std::initializer_list<uint8_t>{0x1E, 0x1F, 0x20, 0x21}) {
      uint8_t c = 0;
      // A scan counts as wrong when it types nothing unshifted or types another character; the
      // first such scan of the four is returned.
      if (!charForKey(scan, 0, c) || c != character) return scan;
    }
    // Reached only when all four scans type the character; this fallback scan lies outside the
    // four.
    return 0x3B;
  }

  bool keyMarked(uint8_t character) const {
    uint16_t k = NoKey;
    uint16_t m = NoKey;
    // Only the letter key found for the character is checked for the KeyTarget bit; the modifier
    // index is ignored.
    return keysForChar(character, k, m) && (keyboardPanel.layout.keyState(k) & KeyTarget) != 0;
  }
};

// The generator's seed for the track tests, one per built track.
uint32_t trackSeed = 0;
// Stands in for the game clock, so buildTrack takes trackSeed as its seed.
uint32_t trackSeedClock() { return trackSeed; }
// Holds the seeded clock for its lifetime; the destructor hands clock selection back with nullptr.
struct SeededTracks {
  SeededTracks() { setGameClock(trackSeedClock); }
  ~SeededTracks() { setGameClock(nullptr); }
};

TEST_F(GameTest, TracksNeverStartOrEndWithASpaceAndNeverRepeatASymbol) {
  startGame(kRussian, 2);
  // Built after startGame, so the first track still comes from the normal clock and only the
  // builds below are seeded.
  const SeededTracks seeded;
  // Levels below, at and above the number of letters the layout has; 200
  // seeds each, so every letter in play and the space turn up.
  for (uint8_t level : {uint8_t{2}, uint8_t{5}, uint8_t{30}}) {
    // maxLevel caps the level, so 30 exercises a level above the layout's letter count.
    gameLevel = std::min<uint8_t>(level, maxLevel);
    // The symbols allowed in play: the first gameLevel letters of the layout plus the space.
    const std::string letters = std::string(levelLetters.text(gameLayout)).substr(0, gameLevel) + ' ';
    std::set<std::string> distinct;
    std::set<char> used;
    for (trackSeed = 0; trackSeed < 200; ++trackSeed) {
      buildTrack();
      const std::string symbols(reinterpret_cast<const char*>(track), trackLength);
      SCOPED_TRACE("level " + std::to_string(gameLevel) + ", seed " + std::to_string(trackSeed) + ": '" +
                   symbols + "'");
      ASSERT_GE(trackLength, 1);
      EXPECT_NE(symbols.front(), ' ');
      EXPECT_NE(symbols.back(), ' ');
      for (size_t i = 1; i < symbols.size(); ++i) EXPECT_NE(symbols[i], symbols[i - 1]);
      // find_first_not_of returns npos only when every symbol belongs to the allowed set.
      EXPECT_EQ(symbols.find_first_not_of(letters), std::string::npos);
      distinct.insert(symbols);
      used.insert(symbols.begin(), symbols.end());
    }
    SCOPED_TRACE("level " + std::to_string(gameLevel));
    EXPECT_EQ(used, std::set<char>(letters.begin(), letters.end()));
    // With 200 seeds, more than 150 distinct tracks shows the seed really drives the generator.
    EXPECT_GT(distinct.size(), 150u) << "the seed barely changes the track";
  }
}

TEST_F(GameTest, GroundsAndEnemiesRotateAndStartAgainAtZero) {
  startGame(kRussian, 4);
  settings.nextBackground = 3;
  settings.nextEnemySet = 2;
  // Ground 3 and enemy set 2 are loaded, and each counter then names the next file: 4 and 3.
  buildTrack();
  EXPECT_EQ(groundPicture.fileName(), "GDATA\\GRNDS\\gmgrd3.im3");
  EXPECT_EQ(enemyPicture.fileName(), "GDATA\\ENMS\\enm2.im3");
  EXPECT_EQ(settings.nextBackground, 4);
  EXPECT_EQ(settings.nextEnemySet, 3);
  // On a missing file the rotation falls back to file 0 and each counter moves on to 1, the one
  // after 0.
  buildTrack();  // neither ground 4 nor enemy 3 exists
  EXPECT_EQ(groundPicture.fileName(), "GDATA\\GRNDS\\gmgrd0.im3");
  EXPECT_EQ(enemyCatchPicture.fileName(), "GDATA\\ENMS\\enmet0.im3");
  EXPECT_EQ(settings.nextBackground, 1);
  EXPECT_EQ(settings.nextEnemySet, 1);
  // A ground whose descriptor is missing starts the rotation again too.
  removeDataFile("GDATA\\GRNDS\\gmgrd2.adi");
  settings.nextBackground = 2;
  buildTrack();
  EXPECT_EQ(groundPicture.fileName(), "GDATA\\GRNDS\\gmgrd0.im3");
  EXPECT_EQ(settings.nextBackground, 1);
}

TEST_F(GameTest, TheSameSecondBuildsTheSameTrack) {
  startGame(kAmerican, 6);
  buildTrack();
  std::string first(reinterpret_cast<const char*>(track), trackLength);
  // Resetting the rotation and building twice changes the ground between the two compared tracks
  // while the clock, not replaced here, stays in the same second.
  settings.nextBackground = 0;
  settings.nextEnemySet = 0;
  buildTrack();
  buildTrack();
  std::string again(reinterpret_cast<const char*>(track), trackLength);
  // Grounds of different lengths rotate, so compare the common start.
  size_t n = std::min(first.size(), again.size());
  // Equal prefixes show the seed is unchanged even though the ground sets a different track
  // length.
  EXPECT_EQ(first.substr(0, n), again.substr(0, n));
}

TEST_F(GameTest, ALevelTwoGamePresentsTheFirstTwoLettersAndAHigherLevelStartsAtOnce) {
  startWith(kRussian, 2);
  enterGame();
  finishPresentations();
  // playStates logs each sub-state as it is entered, so two PlayLetterOpen entries mean two
  // letters were presented.
  EXPECT_EQ(std::count(playStates.begin(), playStates.end(), PlayLetterOpen), 2);
  EXPECT_EQ(introducedLetters, 2);
  EXPECT_EQ(gameStatus, GameRunning);
  EXPECT_EQ(platform.cursor, kNoCursor);
}

TEST_F(GameTest, AGameAboveLevelTwoStartsTypingAtOnce) {
  startWith(kRussian, 5);
  enterGame();
  // At level 5 no presentation runs; play starts at once with the first symbol's key marked.
  EXPECT_EQ(playState, PlayRun);
  EXPECT_EQ(std::count(playStates.begin(), playStates.end(), PlayLetterOpen), 0);
  EXPECT_TRUE(keyMarked(track[0]));
}

TEST_F(GameTest, CorrectSymbolsScoreAndTheHeroStepsSixteenPixels) {
  startGame(kRussian, 4);
  uint16_t startX = heroX;
  typeNext();
  EXPECT_EQ(trackPos, 1);
  EXPECT_EQ(score, 1u);
  // The target moves 16 pixels at the keystroke; heroX itself only reaches it after the step
  // animation, checked after 1000 ms.
  EXPECT_EQ(heroTargetX, startX + 16);
  wait(1000);
  EXPECT_EQ(heroX, startX + 16);
  EXPECT_TRUE(keyMarked(track[1]));
  EXPECT_EQ(damage, 0);
}

TEST_F(GameTest, TypedSymbolsLeaveCleanGroundBehindTheHero) {
  startGame(kRussian, 4);
  for (int i = 0; i < 5; ++i) {
    typeNext();
    wait(i % 2 == 0 ? 1000 : 120);  // every other symbol cuts the vanishing short
  }
  wait(1000);
  // The strip from 16 pixels left of trackX up to the hero, 40 pixels high above groundY, is
  // captured, the ground is redrawn over it, and the two must be equal: no glyph remnant is left.
  const int left = trackX - 16;
  const int top = groundY - 40;
  const int width = heroX - left;
  Bytes behind = area(left, top, width, 40);
  drawImage(groundPicture, 0, 0, 0);
  EXPECT_EQ(behind, area(left, top, width, 40));
}

TEST_F(GameTest, TheLastSymbolEarnsNoPointAndTheTrackFifty) {
  startGame(kRussian, 4);
  uint8_t length = trackLength;
  typeRestOfTrack();
  // Each symbol but the last scores one and finishing the track adds 50; a 12-symbol track gives
  // 11 + 50 = 61.
  EXPECT_EQ(score, uint32_t{length} - 1 + 50);
  EXPECT_EQ(std::count(playStates.begin(), playStates.end(), PlayTrackDone), 1);
  // tracks records each built track; a second entry means finishing started the next one, with
  // trackPos back at 0.
  EXPECT_EQ(tracks.size(), 2u);
  EXPECT_EQ(trackPos, 0);
}

TEST_F(GameTest, ModifiersAndEscAreNeverWrongKeys) {
  startGame(kRussian, 4);
  // Six modifier scan codes pressed in turn must add no damage.
  for (uint8_t scan : std::initializer_list<uint8_t>{0x1D, 0x2A, 0x36, 0x38, 0x9D, 0xB8}) key(scan);
  EXPECT_EQ(damage, 0);
  key(kEsc);
  EXPECT_EQ(damage, 0);
  // Esc suspends the game instead of counting as a wrong key.
  EXPECT_EQ(gameStatus, GameSuspended);
}

TEST_F(GameTest, WrongKeysAndKeysOffTheLayoutAddOneDamageEach) {
  startGame(kRussian, 4);
  key(wrongKeyFor(track[trackPos]));
  key(keyTypingNothing());
  // One damage each for the wrong letter and for the key that types nothing, and the position does
  // not move.
  EXPECT_EQ(damage, 2);
  EXPECT_EQ(trackPos, 0);
}

TEST_F(GameTest, DamageOfAHundredFromWrongKeysEndsTheGame) {
  startGame(kRussian, 4);
  // 99 plus the one damage of the next wrong key reaches 100, which ends the game.
  damage = 99;
  key(keyTypingNothing());
  EXPECT_EQ(gameStatus, GameOver);
  EXPECT_EQ(currentState(), RecordsOpening);
  EXPECT_EQ(platform.cursor, kArrowCursor);
  // The game's animation slots 4 and 5 are stopped once the game is over.
  EXPECT_FALSE(isAnimationRunning(4));
  EXPECT_FALSE(isAnimationRunning(5));
}

TEST_F(GameTest, TheLevelRisesOnlyAtTheEndOfATrackAfterFiveHitsOfTheNewestLetter) {
  startGame(kRussian, 3);
  struct Case {
    uint16_t hits;
    uint8_t level;
    uint8_t max;
    uint8_t expectedLevel;
    uint16_t expectedHits;
  };
  // 4 hits keep level 3 and the count; 5 or 9 hits raise it to 4 and reset the count; at maxLevel
  // 3 the level stays but the count still resets to 0.
  for (Case c : {Case{4, 3, 30, 3, 4}, Case{5, 3, 30, 4, 0}, Case{9, 3, 30, 4, 0}, Case{5, 3, 3, 3, 0}}) {
    gameLevel = c.level;
    introducedLetters = c.level;
    maxLevel = c.max;
    newestLetterHits = c.hits;
    enterPlayState(PlayTrackDone);
    EXPECT_EQ(gameLevel, c.expectedLevel) << c.hits << " hits";
    EXPECT_EQ(newestLetterHits, c.expectedHits);
    // A raised level brings in a new letter, which is presented before play resumes.
    if (playState != PlayRun) {
      // A new letter joined: it is presented first.
      EXPECT_EQ(playState, PlayLetterOpen);
      finishPresentations();
    }
  }
}

TEST_F(GameTest, TypingTheNewestLetterCountsItsHits) {
  startGame(kRussian, 3);
  auto newest = static_cast<uint8_t>(levelLetters.text(gameLayout)[gameLevel - 1]);
  uint16_t expected = 0;
  // Types every symbol but the last, so the track never completes and the level check at its end
  // never runs.
  for (uint8_t i = 0; i + 1 < trackLength; ++i) {
    if (track[i] == newest) ++expected;
    typeNext();
  }
  EXPECT_EQ(newestLetterHits, expected);
  EXPECT_EQ(gameLevel, 3) << "the level waits for the end of the track";
}

TEST_F(GameTest, EveryTrackSpeedsTheEnemyUpByTenDownToTenThenZero) {
  startGame(kRussian, 4);
  // A new game starts with an enemy delay of 150.
  EXPECT_EQ(enemyDelay, 150);
  std::vector<uint16_t> delays;
  for (int i = 0; i < 17; ++i) {
    enterPlayState(PlayTrackDone);
    delays.push_back(enemyDelay);
  }
  // Each finished track takes 10 off the delay: 150 becomes 0 after fifteen tracks, and it stays
  // 0.
  std::vector<uint16_t> expected = {140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0, 0};
  EXPECT_EQ(delays, expected);
}

TEST_F(GameTest, TheEnemyStepsTwoPixelsAtOnceAndCatchesTheHero) {
  startGame(kRussian, 4);
  enterPlayState(PlayTrackDone);
  // Entering PlayTrackDone places the enemy at enemyStartX and its first step of 2 pixels happens
  // without waiting.
  EXPECT_EQ(enemyX, enemyStartX + 2) << "the first frame steps at once";
  uint16_t before = enemyX;
  // After one track the delay is 140, so 150 ms of virtual time allows exactly one more 2-pixel
  // step.
  wait(150);
  EXPECT_EQ(enemyX, before + 2);
  wait(60000);
  EXPECT_GE(std::count(playStates.begin(), playStates.end(), PlayCaught), 1);
}

TEST_F(GameTest, BeingCaughtAddsThirtyAfterThePauseAndRestartsTheChase) {
  startGame(kRussian, 4);
  typeNext();
  wait(1000);
  uint16_t hero = heroX;
  uint8_t pos = trackPos;
  // Puts the enemy's right edge one pixel short of the hero, so its next step makes contact.
  enemyX = static_cast<uint16_t>(heroX - enemyPicture.width(0) - 1);
  wait(500);
  ASSERT_EQ(playState, PlayEnemyCatch);
  // The catch picture plays its frames 100 ms apart; the extra 200 ms lets it finish into
  // PlayCaughtWait.
  wait(enemyCatchPicture.frameCount() * 100 + 200);
  ASSERT_EQ(playState, PlayCaughtWait);
  EXPECT_EQ(damage, 0);
  wait(1500);
  // The 30 damage is added only when the pause after the catch ends, and play continues in
  // PlayRunOn with hero and track position unchanged.
  EXPECT_EQ(damage, 30);
  EXPECT_EQ(playState, PlayRunOn);
  EXPECT_LT(enemyX, enemyStartX + 30) << "the chase starts again";
  EXPECT_EQ(heroX, hero);
  EXPECT_EQ(trackPos, pos);
  typeNext();
  EXPECT_EQ(trackPos, pos + 1) << "typing goes on in sub-state 121";
}

TEST_F(GameTest, CaughtWithSeventyDamageEndsTheGame) {
  startGame(kRussian, 4);
  // 70 plus the 30 of a catch makes 100, which ends the game.
  damage = 70;
  enemyX = static_cast<uint16_t>(heroX - enemyPicture.width(0) - 1);
  wait(6000);
  EXPECT_EQ(damage, 100);
  EXPECT_EQ(gameStatus, GameOver);
  // Depending on timing the records screen may still be opening or already open.
  EXPECT_EQ(currentState() == RecordsOpening || currentState() == Records, true);
}

TEST_F(GameTest, AScoreEqualToTheLowestRecordGoesToTheRecordsAndAHigherOneToNameEntry) {
  for (uint32_t extra : {0u, 1u}) {
    SCOPED_TRACE(extra);
    recordTable = RecordTable{};
    for (uint16_t i = 0; i < 10; ++i) {
      std::strcpy(recordTable.rows[i].name, "Ann");
      // Ten rows scored 100 down to 91, so LowestScore gives 91.
      recordTable.rows[i].score = 100 - i;
    }
    if (extra == 0) {
      startGame(kRussian, 4);
    } else {
      // The second pass starts a new game from the main menu, since the first pass ended in game
      // over.
      EnterState(MainMenu);
      wait(500);
      enterGame();
    }
    score = LowestScore() + extra;
    damage = 99;
    key(keyTypingNothing());
    // A score equal to the lowest record does not enter the table; one point more leads to name
    // entry.
    EXPECT_EQ(currentState(), extra == 0 ? RecordsOpening : NameEntryOpening);
  }
}

TEST_F(GameTest, SuspendAndResumeKeepPositionsSpeedAndMarks) {
  startGame(kRussian, 4);
  enterPlayState(PlayTrackDone);
  typeNext();
  wait(1000);
  key(kEsc);
  EXPECT_EQ(gameStatus, GameSuspended);
  EXPECT_EQ(platform.cursor, kArrowCursor);
  wait(1000);
  ASSERT_EQ(currentState(), MainMenu);
  uint16_t enemy = enemyX;
  uint16_t hero = heroX;
  uint16_t delay = enemyDelay;
  uint8_t pos = trackPos;
  wait(5000);
  // While suspended behind the menu the enemy does not move.
  EXPECT_EQ(enemyX, enemy) << "the enemy waits behind the menu";
  key(kEsc);
  wait(1000);
  EXPECT_EQ(currentState(), GameResume);
  EXPECT_EQ(gameStatus, GameRunning);
  EXPECT_EQ(platform.cursor, kNoCursor);
  EXPECT_EQ(heroX, hero);
  EXPECT_EQ(enemyDelay, delay);
  EXPECT_EQ(trackPos, pos);
  // After resume the enemy moves again, and slot 4 runs with the enemy delay kept from before.
  EXPECT_GT(enemyX, enemy);
  EXPECT_EQ(animationSlot(4)->delay, delay);
  EXPECT_TRUE(keyMarked(track[trackPos]));
  typeNext();
  EXPECT_EQ(trackPos, pos + 1);
}

TEST_F(GameTest, EscDuringTheVanishingPutsTheHeroOnItsTargetFirst) {
  startGame(kRussian, 4);
  uint16_t start = heroX;
  typeNext();
  ASSERT_TRUE(isAnimationRunning(7));
  key(kEsc);
  // Esc while the vanishing animation in slot 7 runs stops it and snaps the hero to its 16-pixel
  // target.
  EXPECT_EQ(heroX, start + 16);
  EXPECT_FALSE(isAnimationRunning(7));
}

// Cutting the last symbol's vanishing short still completes the track.
TEST_F(GameTest, EscDuringTheLastVanishingCompletesTheTrackOnResume) {
  startGame(kRussian, 4);
  while (trackPos + 1 < trackLength) typeNext();
  wait(1000);
  typeNext();
  ASSERT_TRUE(isAnimationRunning(7));
  key(kEsc);
  wait(1000);
  ASSERT_EQ(currentState(), MainMenu);
  // Suspending during the last symbol's vanishing leaves the track unfinished until resume.
  EXPECT_EQ(tracks.size(), 1u);
  key(kEsc);
  wait(1000);
  // Resuming finishes the cut-short track and builds the next one.
  EXPECT_EQ(tracks.size(), 2u);
  EXPECT_EQ(trackPos, 0);
  EXPECT_TRUE(playState == PlayRun || playState == PlayRunOn || playState >= PlayLetterOpen);
}

TEST_F(GameTest, TheEnemyArrivingDuringTheLastVanishingCompletesTheTrack) {
  startGame(kRussian, 4);
  while (trackPos + 1 < trackLength) typeNext();
  wait(1000);
  uint16_t damageBefore = damage;
  typeNext();
  ASSERT_TRUE(isAnimationRunning(7));
  // Places the enemy one pixel short of the hero's target, reaching it while the last symbol is
  // still vanishing.
  enemyX = static_cast<uint16_t>(heroX + 16 - enemyPicture.width(0) - 1);
  wait(400);
  EXPECT_EQ(tracks.size(), 2u);
  // Reaching the hero at that moment counts as finishing the track, not as a catch, and adds no
  // damage.
  EXPECT_EQ(std::count(playStates.begin(), playStates.end(), PlayCaught), 0);
  EXPECT_EQ(damage, damageBefore);
}

// After a catch the symbols still to type stand where they stood, pixel
// for pixel, whichever ground and chaser: the catch picture is wider than
// the chaser and reaches into the track, and the ground it repaints must
// not take a letter with it.
TEST_F(GameTest, ACatchLeavesTheTrackWholeOnEveryGroundWithEveryChaser) {
  for (uint16_t ground = 0; ground < 4; ++ground) {
    for (uint16_t chaser = 0; chaser < 3; ++chaser) {
      SCOPED_TRACE("ground " + std::to_string(ground) + ", chaser " + std::to_string(chaser));
      // The game is reset and the ground and chaser counters are set before enterGame, so that
      // game builds its first track with this pair.
      resetGame();
      startWith(kAmerican, 4);
      settings.nextBackground = ground;
      settings.nextEnemySet = chaser;
      enterGame();
      ASSERT_NO_FATAL_FAILURE(finishPresentations());
      typeNext();
      wait(1000);
      enemyX = static_cast<uint16_t>(heroX - enemyPicture.width(0) - 1);
      ASSERT_NO_FATAL_FAILURE(waitFor(PlayRunOn, 10000));
      // The rectangle covers the symbols still to type, at a 16-pixel pitch from trackX, cut to
      // the 630-pixel-wide screen.
      const int top = groundY - fieldFont.height(0);
      const int height = fieldFont.height(1);
      const int left = trackX + 16 * trackPos;
      const int width = std::min(630 - left, 16 * (trackLength - trackPos));
      const Bytes shown = area(left, top, width, height);
      // The expected picture is rebuilt by painting the ground part and then each remaining glyph,
      // the glyph index being the character code minus 32.
      drawImagePart(groundPicture, 0, 0, static_cast<uint16_t>(left), static_cast<uint16_t>(top),
                    static_cast<uint16_t>(left + width), static_cast<uint16_t>(top + height), 0);
      for (int i = trackPos; i < trackLength; ++i)
        drawImage(fieldFont, static_cast<uint16_t>(trackX + 16 * i), static_cast<uint16_t>(top),
                  static_cast<uint16_t>(track[i] - 32));
      EXPECT_EQ(shown, area(left, top, width, height));
      // Tearing down and setting up again gives each ground and chaser pair a fresh fixture.
      TearDown();
      SetUp();
    }
  }
}

// A track typed to its end and left at once (Esc within the last
// vanishing), then the lesson opened and left: the game's keyboard comes
// back with its home marks and no key to press, and its finger markers
// rest where the game's keyboard type has them.
TEST_F(GameTest, TheLessonGivesBackTheGamesKeyboardAsItWas) {
  startWith(kRussian, 4, 0);
  enterGame();
  ASSERT_NO_FATAL_FAILURE(finishPresentations());
  while (trackPos + 1 < trackLength) typeNext();
  wait(1000);
  typeNext();
  key(kEsc);
  wait(1000);
  ASSERT_EQ(currentState(), MainMenu);
  // The game's finger homes are kept before the lesson's keyboard type 2 replaces them.
  const auto gameHomes = keyboardPanel.fingerHomes;
  settings.keyboardType = 2;
  enterLesson();
  ASSERT_NE(keyboardPanel.fingerHomes, gameHomes) << "the lesson's keyboard type has other home keys";
  key(kEsc);  // the notice
  wait(3000);
  key(kEsc);  // the lesson
  wait(3000);
  ASSERT_EQ(currentState(), MainMenu);
  EXPECT_EQ(keyboardPanel.fingerHomes, gameHomes);
  const KeyboardLayout& layout = keyboardPanel.layout;
  for (uint16_t i = 0; i < layout.keyCount(); ++i) {
    SCOPED_TRACE("key " + std::to_string(i));
    EXPECT_EQ(layout.keyState(i) & KeyTarget, 0);
    // Home marks stand exactly on the keys that have a home finger, 255 meaning none.
    EXPECT_EQ((layout.keyState(i) & KeyHomeMark) != 0, layout.keyHomeFinger(i) != 255);
  }
}

// A Shift pressed for the next track while the last symbol still vanishes
// is lit on the new track's keyboard as long as it is held.
TEST_F(GameTest, AShiftHeldAcrossTheEndOfATrackStaysLit) {
  startGame(kAmerican, 4);
  while (trackPos + 1 < trackLength) typeNext();
  wait(1000);
  typeNext();
  // keyDown without keyUp holds Shift across the end of the track.
  window.keyDown(kShift);
  wait(1000);
  ASSERT_EQ(tracks.size(), 2u);
  const uint16_t shift = keyboardPanel.layout.findKeyByScan(kShift);
  EXPECT_NE(keyboardPanel.layout.keyState(shift) & KeyPressed, 0);
  window.keyUp(kShift);
  // Releasing Shift clears the pressed state on the new track's keyboard at once.
  EXPECT_EQ(keyboardPanel.layout.keyState(shift) & KeyPressed, 0);
}

// A wrong key turns its cap rose for a moment, then the cap is drawn as it
// stands; the flash never outlives the game's picture.
TEST_F(GameTest, AWrongKeyFlashesItsCapBriefly) {
  startGame(kAmerican, 4);
  const uint8_t wrong = wrongKeyFor(track[trackPos]);
  const uint16_t index = keyboardPanel.layout.findKeyByScan(wrong);
  const int x = keyboardPanel.layout.keyX(index), y = keyboardTop + keyboardPanel.layout.keyY(index);
  // A 30 x 30 area at the key's position under the keyboard top serves as the cap's picture.
  const Bytes before = area(x, y, 30, 30);
  key(wrong);
  EXPECT_EQ(flashingKey(), index);
  EXPECT_NE(area(x, y, 30, 30), before);
  wait(kWrongKeyFlashMs / 2);
  // Half the flash time on, the cap still differs from its picture before the key.
  EXPECT_NE(area(x, y, 30, 30), before) << "still rose after the key went up";
  wait(kWrongKeyFlashMs);
  EXPECT_EQ(flashingKey(), NoKey);
  // After the full flash time the cap is redrawn exactly as before and no key is flashing.
  EXPECT_EQ(area(x, y, 30, 30), before);
  key(wrong);
  key(kEsc);
  // Esc during a flash ends it before the menu covers the game.
  EXPECT_EQ(flashingKey(), NoKey) << "the menu opens over the cap as it stands";
}

// The clips: each heard where it belongs while the sound switch is on, and
// none while it is off.
TEST_F(GameTest, ClipsFollowThePlayAndTheSoundSwitch) {
  // Static, so the lambda can reach it without a capture.
  static std::vector<std::string> heard;
  heard.clear();
  setClipObserver([](const char* name) { heard.emplace_back(name); });
  startWith(kAmerican, 2);
  settings.soundOn = 1;
  enterGame();
  ASSERT_NO_FATAL_FAILURE(finishPresentations());
  // One "newltr" clip for each of the two letters presented at level 2.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "newltr"), 2);
  typeNext();
  EXPECT_EQ(heard.back(), "letter");
  key(wrongKeyFor(track[trackPos]));
  EXPECT_EQ(heard.back(), "wrong");
  typeRestOfTrack();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "track"), heard.end());
  enemyX = static_cast<uint16_t>(heroX - enemyPicture.width(0) - 1);
  ASSERT_NO_FATAL_FAILURE(waitFor(PlayEnemyCatch, 10000));
  EXPECT_EQ(heard.back(), "catch");
  damage = 99;
  key(wrongKeyFor(track[trackPos]));
  key(wrongKeyFor(track[trackPos]));
  wait(3000);
  EXPECT_EQ(heard.back(), "over");
  const size_t count = heard.size();
  settings.soundOn = 0;
  startWith(kAmerican, 4);
  settings.soundOn = 0;
  enterGame();
  typeNext();
  key(wrongKeyFor(track[trackPos]));
  // With the sound switch off, neither typing nor a wrong key adds a clip.
  EXPECT_EQ(heard.size(), count);
  setClipObserver(nullptr);
}

// Each parameter is a descriptor's trackX and track length.
class GameDescriptorTest : public GameTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Descriptor trackX and trackLength against the length the game uses.
TEST_P(GameDescriptorTest, TrackLengthIsClampedToWhatFits) {
  auto [x, length] = GetParam();
  // The length is what fits between trackX and the 630-pixel edge at 16 pixels a symbol, kept
  // within 1 to 100: x 200 and 12 give 12, x 200 and 255 give 430 / 16 = 26, x 620 gives 10 / 16 =
  // 0 and so 1, and x 700 gives -4 and so 1.
  int expected = std::clamp(std::min(length, (630 - x) / 16), 1, 100);
  // trackX goes into the descriptor low byte first and the length into its single byte.
  Bytes adi = {7, 0, 0, 0, static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(x >> 8), 150, 0,
               static_cast<uint8_t>(length), 10, 0};
  // With every other ground descriptor removed, the game has only this one to use.
  for (int n = 0; n < 8; ++n) removeDataFile("GDATA\\GRNDS\\gmgrd" + std::to_string(n) + ".adi");
  writeDataFile("GDATA\\GRNDS\\gmgrd0.adi", adi);
  startWith(kRussian, 4);
  enterGame();
  EXPECT_EQ(trackLength, expected);
  // A single symbol may reach past the edge when trackX leaves no room, as with 700 + 16 = 716.
  EXPECT_LE(trackX + 16 * trackLength, std::max(630, trackX + 16));
  typeRestOfTrack();
  EXPECT_EQ(tracks.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, GameDescriptorTest,
                         ::testing::Values(std::pair{200, 0}, std::pair{200, 12}, std::pair{200, 101},
                                           std::pair{200, 255}, std::pair{500, 30}, std::pair{620, 8},
                                           std::pair{700, 8}));

// --- The new-letter presentation ----------------------------------------

TEST_F(GameTest, ThePresentationLoopsWithoutAModifierAndIgnoresEsc) {
  startWith(kRussian, 2);
  enterGame();
  // A lowercase letter on this layout needs no modifier, so no modifier key is recorded.
  waitFor(PlayDemoWait);
  EXPECT_NE(presentedLetterKey, NoKey);
  EXPECT_EQ(presentedModifierKey, NoKey);
  playStates.clear();
  // Long enough for the presentation to run through its loop again, whose first three entered
  // sub-states are compared.
  wait(10000 + 1100);
  std::vector<uint16_t> loop(playStates.begin(), playStates.begin() + std::min<size_t>(3, playStates.size()));
  EXPECT_EQ(loop, (std::vector<uint16_t>{PlayDemoKeyDown, PlayDemoKeyUp, PlayDemoWait}));
  key(kEsc);
  click(300, 300);
  key(wrongKeyFor(static_cast<uint8_t>(levelLetters.text(gameLayout)[0])));
  // Esc, a click and a wrong key all leave the presentation running, with no damage and the game
  // state kept.
  EXPECT_GE(playState, PlayDemoModifierDown);
  EXPECT_EQ(damage, 0);
  EXPECT_EQ(currentState(), Game);
}

TEST_F(GameTest, ClosingThePresentationLeavesNoMarkersOrMarksBehind) {
  startWith(kRussian, 5);
  enterGame();
  // A clean picture of the playing keyboard before the presentation.
  Bytes keyboardBefore = area(0, 183, 630, 257);
  Bytes fieldBefore = area(129, 23, 371, 86);
  // Stopping slots 4 and 5, releasing keys and unmarking the current symbol gives a keyboard
  // picture free of play marks; only this second capture is compared.
  stopAnimation(4, false);
  stopAnimation(5, false);
  releaseAllKeys();
  unmarkLetterKeys(track[trackPos]);
  keyboardBefore = area(0, 183, 630, 257);
  fieldBefore = area(129, 23, 371, 86);
  // With four letters introduced, the presentation that follows shows the fifth, at index 4.
  introducedLetters = 4;
  enterPlayState(PlayLetterOpen);
  wait(2000);
  ASSERT_GE(playState, PlayDemoModifierDown);
  type(static_cast<uint8_t>(levelLetters.text(gameLayout)[4]));
  ASSERT_EQ(playState, PlayLetterClose);
  Bytes keyboardAfter = area(0, 183, 630, 257);
  // Records the bounding box of the changed pixels, so a failure shows where markers remained; the
  // capture is 630 pixels wide from row 183.
  int l = 630, t = 440, r = -1, b = -1, n = 0;
  for (size_t i = 0; i < keyboardAfter.size(); ++i) {
    if (keyboardAfter[i] != keyboardBefore[i]) {
      int x = static_cast<int>(i % 630), y = static_cast<int>(183 + i / 630);
      l = std::min(l, x); r = std::max(r, x); t = std::min(t, y); b = std::max(b, y); ++n;
    }
  }
  EXPECT_EQ(n, 0) << l << "," << t << " - " << r << "," << b;
  // Stop the game's sprites again as soon as the panel is gone.
  wait(1000);
  EXPECT_EQ(introducedLetters, 5);
  stopAnimation(4, false);
  stopAnimation(5, false);
  EXPECT_EQ(area(129, 23, 371, 86), fieldBefore);
}

// A small sequence with a capital and an AltGr letter on the French layout.
class PresentationFixtureTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Every layout but the French one gets lowercase home-row letters that need no modifier.
    std::vector<std::string> letters(6, "asdf");
    letters[kFrench] = "aA\x88";  // the euro sign is AltGr+E on the French layout
    useLetters(letters);
  }
};

TEST_F(PresentationFixtureTest, ACapitalIsPresentedWithItsShiftAndTypedOnlyWithIt) {
  startWith(kFrench, 2);
  enterGame();
  waitFor(PlayDemoWait);
  type('a');
  waitFor(PlayDemoModifierDown);
  ASSERT_EQ(introducedLetters, 1);
  EXPECT_NE(presentedModifierKey, NoKey);
  EXPECT_NE(keyboardPanel.layout.keyState(presentedModifierKey) & KeyTarget, 0);
  EXPECT_NE(keyboardPanel.layout.keyState(presentedLetterKey) & KeyTarget, 0);
  playStates.clear();
  // The first of these sub-states begins after the modifier has been down for up to 2000 ms, then
  // the loop runs once more.
  wait(2000 + 10000 + 100);
  std::vector<uint16_t> loop(playStates.begin(), playStates.begin() + std::min<size_t>(5, playStates.size()));
  EXPECT_EQ(loop, (std::vector<uint16_t>{PlayDemoKeyDown, PlayDemoKeyUp, PlayDemoModifierUp, PlayDemoWait,
                                         PlayDemoModifierDown}));
  waitFor(PlayDemoKeyDown);
  uint8_t keyByte = 0;
  uint8_t modifier = 0;
  ASSERT_TRUE(keyFor('A', keyByte, modifier));
  key(keyByte);
  // The capital's key alone is not accepted in the presentation.
  EXPECT_NE(playState, PlayLetterClose) << "without Shift the letter does not count";
  wait(250);
  keyWith(modifier, keyByte);
  EXPECT_EQ(playState, PlayLetterClose);
  wait(1000);
  EXPECT_EQ(playState, PlayRun);
  // In play, the capital needs its Shift too.
  gameLevel = 2;
  // Types on until 'A' is the next symbol, forcing a new track before the last symbol would finish
  // this one; 100 rounds bound the search.
  for (int i = 0; i < 100 && track[trackPos] != 'A'; ++i) {
    if (trackPos >= trackLength - 1) enterPlayState(PlayTrackDone);
    typeNext();
  }
  ASSERT_EQ(track[trackPos], 'A');
  uint16_t before = damage;
  key(keyByte);
  // Unshifted, the capital's key counts as one damage; with Shift it is typed and adds none.
  EXPECT_EQ(damage, before + 1);
  keyWith(modifier, keyByte);
  EXPECT_EQ(damage, before + 1);
}

TEST_F(PresentationFixtureTest, AnAltGrLetterIsPresentedWithAltGr) {
  startWith(kFrench, 3);
  enterGame();
  introducedLetters = 2;
  enterPlayState(PlayLetterOpen);
  wait(600);
  ASSERT_EQ(playState, PlayDemoModifierDown);
  KeyGeometry g;
  KeyLabels l;
  ASSERT_TRUE(keyboardPanel.layout.keyAt(presentedModifierKey, g, l));
  // The modifier presented for the euro sign is the AltGr key.
  EXPECT_EQ(g.scanCode, kAltGr);
  type(0x88);
  EXPECT_EQ(playState, PlayLetterClose);
}

TEST_F(GameTest, ALetterNoKeyTypesIsShownWithoutMarkersAndAnyKeyGoesOn) {
  std::vector<std::string> letters(6, "\xF0\xF1\xF2");
  // The explicit length keeps the third character in the string; no key on this layout types it.
  letters[kAmerican] = std::string("as\x01", 3);  // no key types the third
  useLetters(letters);
  startWith(kAmerican, 3);
  enterGame();
  introducedLetters = 2;
  Bytes keyboardBefore = area(0, 183, 630, 257);
  enterPlayState(PlayLetterOpen);
  wait(600);
  EXPECT_EQ(playState, PlayDemoWait);
  EXPECT_EQ(presentedLetterKey, NoKey);
  wait(25000);
  // Without a key to show, the presentation never loops or closes by itself and waits for any key.
  EXPECT_EQ(playState, PlayDemoWait) << "it waits for a key";
  key(0x1E);
  EXPECT_EQ(playState, PlayLetterClose);
  wait(1000);
  EXPECT_EQ(playState, PlayRun);
  EXPECT_EQ(introducedLetters, 3);
}

}  // namespace
}  // namespace zb::test
