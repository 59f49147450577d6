// The level menu: the grid of the layout's letters, the first `level` of
// them lit, moved by arrow keys and clicks.
#include <gtest/gtest.h>

#include "core/state_machine.h"
#include "menu_fixture.h"
#include "persist/settings.h"
#include "screens/menus.h"

namespace zb::test {
namespace {

constexpr uint8_t kUp = 0xC8, kDown = 0xD0, kLeft = 0xCB, kRight = 0xCD, kEnter = 0x1C, kEsc = 0x01;

class LevelMenuTest : public MenuTest {
 protected:
  // Writes a letters file whose first layout has `letters` letters and the other five two each,
  // starts with the given saved level, takes the language with Enter, steps the main menu down
  // four items to the level entry and opens it.
  void openLevelMenu(uint8_t level, int letters = 30) {
    writeFixtureData({std::string(letters, 'x'), "yy", "zz", "zz", "zz", "zz"});
    createWindow();
    settings.level = level;
    // Sound is on so that any click the level menu played would be counted against heardBefore.
    settings.soundOn = 1;
    EnterState(Startup);
    wait(200);
    key(kEnter);
    wait(200);
    for (int i = 0; i < 4; ++i) key(kDown);
    key(kEnter);
    wait(200);
    ASSERT_EQ(currentState(), LevelMenu);
    heardBefore = clicksHeard();
  }

  // The colour letter i is drawn in.
  uint8_t letter(int i) const { return cell(216 + 19 * (i % 11), 130 + 17 * (i / 11)); }
  // Letters lit, as a string of '1' and '0'.
  std::string lit() const {
    std::string s;
    // 107 counts as lit and 191 as unlit; any other colour gives '?', so an undrawn letter fails
    // the comparison. With 11 letters a row, 19 pixels apart, and rows 17 apart, letter 14 is
    // sampled at (273, 147).
    for (int i = 0; i < letterCount; ++i) s += letter(i) == 107 ? '1' : letter(i) == 191 ? '0' : '?';
    return s;
  }
  // Expected lit() for level n: n ones, then count - n zeros; n must not exceed count.
  static std::string litUpTo(int n, int count = 30) { return std::string(n, '1') + std::string(count - n, '0'); }

  // Sounds written by the end of openLevelMenu; an equal count later shows the level menu itself
  // played none.
  size_t heardBefore = 0;
};

TEST_F(LevelMenuTest, DownAndUpStepByRowsAndStopAtTheEnds) {
  openLevelMenu(25);
  EXPECT_EQ(letterCount, 30);
  EXPECT_EQ(lit(), litUpTo(25));
  EXPECT_EQ(letter(30), kPanelColour) << "no letter beyond the sequence";

  // Down adds one row of 11 and clamps at the last letter: 25 + 11 = 36 becomes 30.
  key(kDown);
  EXPECT_EQ(pendingLevel, 30);
  EXPECT_EQ(lit(), litUpTo(30));
  // Records are cleared so the second Down, already at the end, can be shown to invalidate
  // nothing.
  platform.clearRecords();
  key(kDown);
  EXPECT_EQ(pendingLevel, 30);
  EXPECT_TRUE(platform.invalidated.empty()) << "nothing to redraw";

  // Up subtracts 11: 30, 19, 8, then 8 - 11 = -3 is raised to the floor of 2, where Up and Left
  // change nothing.
  key(kUp);
  EXPECT_EQ(pendingLevel, 19);
  EXPECT_EQ(lit(), litUpTo(19));
  key(kUp);
  EXPECT_EQ(pendingLevel, 8);
  key(kUp);
  EXPECT_EQ(pendingLevel, 2) << "never below 2";
  EXPECT_EQ(lit(), litUpTo(2));
  key(kUp);
  key(kLeft);
  EXPECT_EQ(pendingLevel, 2);
  key(kRight);
  EXPECT_EQ(pendingLevel, 3);
  // Right took 2 to 3, so Down gives 3 + 11 = 14.
  key(kDown);
  EXPECT_EQ(pendingLevel, 14);
  EXPECT_EQ(lit(), litUpTo(14));
  EXPECT_EQ(clicksHeard(), heardBefore) << "the level menu plays no click";
  EXPECT_EQ(settings.level, 25);
  // Only Enter copies the pending level into settings; until then settings.level keeps 25.
  key(kEnter);
  EXPECT_EQ(settings.level, 14);
  EXPECT_EQ(currentState(), LevelMenuClosing);
}

TEST_F(LevelMenuTest, RightStopsAtTheLastLetter) {
  openLevelMenu(29);
  // From 29 the first Right reaches 30 and the second is clamped there.
  key(kRight);
  key(kRight);
  EXPECT_EQ(pendingLevel, 30);
  EXPECT_EQ(lit(), litUpTo(30));
  key(kLeft);
  EXPECT_EQ(pendingLevel, 29);
  EXPECT_EQ(lit(), litUpTo(29));
}

TEST_F(LevelMenuTest, ClicksPickALetterAndTheCurrentOneIsTaken) {
  openLevelMenu(5);
  // A click on letter i gives level i + 1, raised to at least 2.
  click(217, 131);
  EXPECT_EQ(pendingLevel, 2) << "the first cell gives 2, never 1";
  EXPECT_EQ(lit(), litUpTo(2));
  const struct {
    int x, y;
    int level;
  } clicks[] = {
      {216, 140, 2},  {425, 140, 2}, {300, 130, 2}, {300, 317, 2},  // bounds are exclusive
      {217 + 19 * 7, 131 + 17 * 2, 30},                             // letter 29
      {236, 131, 2},                                                // letter 1 still gives 2
      {424, 316, 30},                                               // past the sequence: its end
      {217 + 19 * 3, 147, 15},                                      // letter 14 (second row)
  };
  // Each click here lands on a letter other than the one ending the lit run, so it only moves the
  // pending level.
  for (const auto& c : clicks) {
    click(c.x, c.y);
    EXPECT_EQ(pendingLevel, c.level) << c.x << "," << c.y;
    EXPECT_EQ(lit(), litUpTo(c.level)) << c.x << "," << c.y;
    EXPECT_EQ(currentState(), LevelMenu);
  }
  EXPECT_EQ(settings.level, 5);
  // (284, 157) is column 3, row 1 again, letter 14, whose level 15 is already pending, so this
  // click chooses it.
  click(217 + 19 * 3 + 10, 147 + 10);  // the same letter again
  EXPECT_EQ(currentState(), LevelMenuClosing);
  EXPECT_EQ(settings.level, 15);
  wait(200);
  EXPECT_EQ(currentState(), MainMenu);
}

TEST_F(LevelMenuTest, EscAndRightClickKeepTheLevel) {
  openLevelMenu(6);
  // Down makes the pending level 17, but Esc closes without saving it.
  key(kDown);
  key(kEsc);
  EXPECT_EQ(settings.level, 6);
  wait(200);
  // Enter reopens the level menu because the main menu keeps its cursor on the level item.
  key(kEnter);
  wait(200);
  ASSERT_EQ(currentState(), LevelMenu);
  EXPECT_EQ(lit(), litUpTo(6)) << "the pending level starts from the saved one";
  key(kRight);
  rightClick(300, 200);
  EXPECT_EQ(currentState(), LevelMenuClosing);
  EXPECT_EQ(settings.level, 6);
}

TEST_F(LevelMenuTest, WithoutALetterSequenceTheLevelStaysAsItWas) {
  openLevelMenu(5, 0);
  EXPECT_EQ(letterCount, 0);
  // With no letters, every arrow key and the click on the first cell change nothing, and Enter
  // keeps the saved 5.
  for (uint8_t k : {kDown, kRight, kUp, kLeft}) key(k);
  click(217, 131);
  EXPECT_EQ(currentState(), LevelMenu);
  key(kEnter);
  EXPECT_EQ(settings.level, 5);
}

}  // namespace
}  // namespace zb::test
