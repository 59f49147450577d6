/*
 * Provides the shared fixture for the menu tests. SetUp resets the screens' process-wide globals
 * and hooks the window, the sound output and the state observer into the headless engine;
 * writeFixtureData writes a full set of small data files whose frames are each one solid colour. A
 * test then calls createWindow or startToMainMenu and drives the program through key, click and
 * rightClick. Each state entered is appended to states through observe, and each wave write raises
 * the counter that clicksHeard reads. TearDown removes the hooks again before the base fixture is
 * torn down.
 */
#include "menu_fixture.h"

#include <map>
#include <tuple>

#include "core/state_machine.h"
#include "engine/animation.h"
#include "engine/draw.h"
#include "engine/events.h"
#include "engine/writers.h"
#include "modes/game_status.h"
#include "persist/records.h"
#include "persist/settings.h"
#include "screens/menus.h"
#include "screens/name_records.h"

namespace zb::test {

namespace {

// observe is a capture-free function, so it reaches the running test's states vector through this
// pointer; while it is null, observe records nothing.
std::vector<uint16_t>* observed = nullptr;
void observe(uint16_t state) {
  if (observed != nullptr) observed->push_back(state);
}

// One colour all over; coded once per size and colour for all the tests.
FrameData solid(uint16_t w, uint16_t h, uint8_t colour) {
  // The cache is static, so it outlives each test and is shared by all of them; try_emplace
  // reports fresh only on the first request for a size and colour, and only then is the sprite
  // encoded.
  static std::map<std::tuple<uint16_t, uint16_t, uint8_t>, FrameData> coded;
  auto [it, fresh] = coded.try_emplace({w, h, colour});
  if (fresh) {
    // The pixel count is formed in size_t; for the 630 by 440 background that is 277200 bytes of
    // one colour.
    std::vector<uint8_t> pixels(size_t{w} * h, colour);
    it->second = {w, h, 0, 0, encodeSprite(pixels.data(), w, h, RowOrder::TopDown)};
  }
  return it->second;
}

Bytes picture(std::initializer_list<FrameData> frames) {
  // imageFileBytes is given a vector, so the braced list of frames is copied into one first.
  std::vector<FrameData> list(frames);
  return imageFileBytes(list);
}

Bytes texts(std::vector<std::string> strings) { return textListFileBytes(strings); }

}  // namespace

void MenuTest::SetUp() {
  // The base engine fixture runs first; the hooks below are installed on top of what it set up.
  EngineTest::SetUp();
  platform.loop().setWindowEvents(&window);
  // Every wave write counts, so clicksHeard reports all sounds played, not only menu clicks.
  platform.onWaveWrite = [this](uint32_t) { ++soundsWritten; };
  // The state machine is reset before the screens register, and only then are events and state
  // changes routed to HandleEvent and observe.
  resetStateMachine();
  registerScreens();
  setEventSink(HandleEvent);
  observed = &states;
  setStateObserver(observe);
  // The screens' globals live for the whole process; every test starts
  // them afresh, as a new run of the program would.
  mainMenuCursor = 0;
  pendingLanguage = pendingKeyboardType = pendingLayout = pendingLevel = 0;
  letterCount = 0;
  gameStatus = GameNone;
  score = 0;
  nameLength = 0;
  highlightedRecord = 0xFFFF;
  // Loaded pictures and text lists are emptied so that each test loads its own data files again.
  for (Image* image : {&shadeMask, &menuBackground, &menuFont, &transitionPicture, &keyboardMarker,
                       &layoutMarker, &soundMarker, &mouseMarker}) {
    *image = Image{};
  }
  for (Image& image : cursorPictures) image = Image{};
  for (Image& image : flagPictures) image = Image{};
  levelLetters = TextList{};
  menuTexts = TextList{};
  layoutNames = TextList{};
}

void MenuTest::TearDown() {
  // initAnimations runs first, so no animation carries over into the next test.
  initAnimations();
  setEventSink(nullptr);
  setStateObserver(nullptr);
  // observed is cleared together with the observer, so a late call to observe finds no vector.
  observed = nullptr;
  resetStateMachine();
  EngineTest::TearDown();
}

void MenuTest::writeFixtureData(const std::vector<std::string>& letters) {
  writeDataFile("Zubbatik.pal", greyPalette());
  std::vector<FrameData> glyphs;
  // One 8 by 15 glyph for each of the 256 byte values, all in the same key colour.
  for (int c = 0; c < 256; ++c) glyphs.push_back(solid(8, 15, kGlyphKeyColour));
  writeDataFile("MDATA\\mnfnt.im3", imageFileBytes(glyphs));
  writeDataFile("MDATA\\igrnd.im3", picture({solid(630, 440, kBackgroundColour)}));
  writeDataFile("GDATA\\shmsk.im3", picture({solid(630, 440, 254)}));
  // The click sound is 64 identical samples; its content does not matter, only that it is written.
  writeDataFile("MDATA\\slitm.sn", soundFileBytes(std::vector<uint8_t>(64, 128)));
  // One string per layout, in layout order; a string's length becomes that layout's letter count,
  // which the level tests rely on.
  writeDataFile("MDATA\\lvltrs.lim", texts(letters));

  // Each panel transition has two frames of panel colour, so a finished transition leaves
  // kPanelColour, which the tests use to recognise blank areas.
  for (const char* board : {"lgmnu", "lgtomn", "mnmnu", "kbmnmnu", "lgmnmnu", "lvmnmnu", "rdshw", "nmtord",
                            "rdmnmnu"}) {
    writeDataFile(std::string("MDATA\\TRNSF\\") + board + ".im3",
                  picture({solid(367, 293, kPanelColour), solid(367, 293, kPanelColour)}));
  }
  writeDataFile("MDATA\\TRNSF\\nmshw.im3", picture({solid(367, 160, 76), solid(367, 160, kNamePanelColour)}));
  // Switch transitions have an on frame and an off frame.
  for (const char* sw : {"snmnmnu", "msmnmnu"}) {
    writeDataFile(std::string("MDATA\\TRNSF\\") + sw + ".im3",
                  picture({solid(48, 22, kSoundOnColour), solid(48, 22, kSoundOffColour)}));
  }
  writeDataFile("MDATA\\CRSRS\\mncrs0.im3", picture({solid(138, 22, kCursorColour[0])}));
  writeDataFile("MDATA\\CRSRS\\mncrs1.im3", picture({solid(138, 22, kCursorColour[1])}));
  writeDataFile("MDATA\\CRSRS\\mncrs2.im3", picture({solid(138, 22, kCursorColour[2])}));
  writeDataFile("MDATA\\CRSRS\\lngcrs.im3", picture({solid(240, 24, kCursorColour[0])}));
  writeDataFile("MDATA\\CRSRS\\lgmncrs.im3", picture({solid(165, 24, kCursorColour[0])}));
  writeDataFile("MDATA\\CRSRS\\kbcrs.im3", picture({solid(84, 168, kCursorColour[0])}));
  const char* flags[6] = {"rus", "amr", "grm", "fr", "eng", "sw"};
  // Flag i is drawn in kFlagColour + i, so a single pixel tells which layout or language is shown;
  // each flag is written under both of its file names.
  for (int i = 0; i < 6; ++i) {
    auto colour = static_cast<uint8_t>(kFlagColour + i);
    writeDataFile(std::string("MDATA\\MRKRS\\aflg") + flags[i] + ".im3",
                  picture({solid(30, 24, colour), solid(30, 24, colour)}));
    writeDataFile(std::string("MDATA\\MRKRS\\flg") + flags[i] + ".im3", picture({solid(36, 24, colour)}));
  }
  // Three keyboard-type markers, in colours 81 to 83.
  for (int i = 1; i <= 3; ++i) {
    writeDataFile("MDATA\\MRKRS\\mnkbdt" + std::to_string(i) + ".im3",
                  picture({solid(40, 20, static_cast<uint8_t>(80 + i))}));
  }
  writeDataFile("MDATA\\MRKRS\\sndon.im3", picture({solid(48, 22, kSoundOnColour)}));
  writeDataFile("MDATA\\MRKRS\\sndoff.im3", picture({solid(48, 22, kSoundOffColour)}));
  // The mouse switch reuses the sound colours, so both switches are checked against kSoundOnColour
  // and kSoundOffColour.
  writeDataFile("MDATA\\MRKRS\\mscon.im3", picture({solid(48, 22, kSoundOnColour)}));
  writeDataFile("MDATA\\MRKRS\\mscoff.im3", picture({solid(48, 22, kSoundOffColour)}));

  writeDataFile("MDATA\\MSGS\\lngmsg.lim", texts({"Russkij", "English", "Deutsch", "Francais"}));
  // The same texts are written for all four languages; the main menu has nine items, so its cursor
  // runs from 0 to 8.
  for (const char* suffix : {"rus", "eng", "grm", "fr"}) {
    std::string s(suffix);
    writeDataFile("MDATA\\MSGS\\mnmnu" + s + ".lim",
                  texts({"Play", "Lesson", "Keyboard", "Layout", "Level", "Sound", "Mouse", "Records", "Exit"}));
    writeDataFile("MDATA\\MSGS\\lgmnu" + s + ".lim",
                  texts({"Layout", "Russian", "American", "German", "French", "English", "Swedish"}));
    writeDataFile("MDATA\\MSGS\\kbmnu" + s + ".lim", texts({"Keyboard"}));
    writeDataFile("MDATA\\MSGS\\rdmnu" + s + ".lim", texts({"Name", "Score"}));
  }
}

// An ASSERT failure here or in the helpers below returns only from the helper; the calling test
// carries on.
void MenuTest::createWindow() { ASSERT_TRUE(window.create()); }

void MenuTest::startToMainMenu() {
  createWindow();
  EnterState(Startup);
  wait(200);
  // Startup reaches the language menu within 200 ms; Enter takes the preselected language and its
  // closing transition ends in the main menu.
  ASSERT_EQ(currentState(), LanguageMenu);
  key(0x1C);
  wait(200);
  ASSERT_EQ(currentState(), MainMenu);
}

void MenuTest::key(uint8_t keyByte) {
  // Each call is one full press and release.
  window.keyDown(keyByte);
  window.keyUp(keyByte);
}

// Only the button-down is sent; no release follows.
void MenuTest::click(int x, int y) { window.buttonDown(MouseButton::Left, kMouseLeft, x, y); }
void MenuTest::rightClick(int x, int y) { window.buttonDown(MouseButton::Right, kMouseRight, x, y); }

size_t MenuTest::clicksHeard() const { return soundsWritten; }

}  // namespace zb::test
