// The window's picture: the scale the window opens at, where the picture
// sits on a larger surface (full screen), how it is enlarged between whole
// factors, which window system the environment leads SDL to, and which key
// presses the debug log times to the screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/picture_layout.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window_system.h"
#include "platform/window_events.h"

namespace {

constexpr int kW = 630;
constexpr int kH = 440;

TEST(WindowScale, LargestWholeScaleWhoseFramedWindowFits) {
  struct Case {
    int usableW, usableH, frameW, frameH;
    int scale;
  } cases[] = {
      {1920, 1080, 2, 28, 2},   // a full HD desktop without panels
      {1920, 1040, 16, 64, 2},  // with a taskbar and a tall title bar
      {1366, 768, 2, 28, 1},
      {2560, 1440, 10, 40, 3},
      {3840, 2160, 10, 40, 4},
      {1280, 901, 0, 21, 2},    // the frame just fits
      {1280, 900, 0, 21, 1},    // one pixel short: the frame counts
      {1260, 1024, 1, 0, 1},    // too narrow by the frame's width
      {640, 480, 50, 100, 1},   // never below 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zb::windowScale(c.usableW, c.usableH, c.frameW, c.frameH, kW, kH), c.scale)
        << c.usableW << "x" << c.usableH << " frame " << c.frameW << "x" << c.frameH;
  }
}

// The picture fills the surface's height or width, centred; whole factors
// stay whole.
TEST(PictureLayout, FillsTheSurfaceKeepingItsProportions) {
  struct Case {
    int w, h;
    bool smooth;
    int scale, left, top, width, height;
    bool whole;
  } cases[] = {
      {630, 440, true, 1, 0, 0, 630, 440, true},        // a window at scale 1
      {1260, 880, true, 2, 0, 0, 1260, 880, true},      // a window at scale 2
      {1920, 1080, true, 2, 187, 0, 1546, 1080, false},  // full HD: the height, 2.45 times
      {1366, 768, true, 1, 133, 0, 1100, 768, false},    // the height, 1.75 times
      {2520, 1760, true, 4, 0, 0, 2520, 1760, true},
      {3840, 2160, true, 4, 373, 0, 3093, 2160, false},
      {1280, 1024, true, 2, 0, 65, 1280, 894, false},    // the width decides
      {1261, 880, true, 2, 0, 0, 1260, 880, true},       // the rounding keeps a whole factor
      {1920, 1080, false, 2, 330, 100, 1260, 880, true},  // no blending: the largest whole factor
      {600, 400, true, 1, 0, 0, 630, 440, true},         // smaller: its top left part
  };
  for (const Case& c : cases) {
    const zb::PictureLayout layout = zb::fitPicture(c.w, c.h, kW, kH, c.smooth);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.smooth ? "" : " whole only");
    EXPECT_EQ(layout.scale, c.scale) << what;
    EXPECT_EQ(layout.left, c.left) << what;
    EXPECT_EQ(layout.top, c.top) << what;
    EXPECT_EQ(layout.width, c.width) << what;
    EXPECT_EQ(layout.height, c.height) << what;
    EXPECT_EQ(layout.whole(), c.whole) << what;
  }
  EXPECT_FALSE(zb::fitPicture(1260, 880, kW, kH).hasBorder(1260, 880));
  EXPECT_TRUE(zb::fitPicture(1920, 1080, kW, kH).hasBorder(1920, 1080));
  EXPECT_FALSE(zb::fitPicture(1546, 1080, kW, kH).hasBorder(1546, 1080));
}

TEST(PictureLayout, ClicksMapToThePictureAndNotTheBorder) {
  struct Case {
    int surfaceW, surfaceH, x, y;
    bool inside;
    int pictureX, pictureY;
  } cases[] = {
      {1920, 1080, 187, 0, true, 0, 0},
      {1920, 1080, 187 + 1545, 1079, true, 629, 439},
      {1920, 1080, 433, 123, true, 100, 50},  // inside picture pixel (100, 50)
      {1920, 1080, 186, 500, false, 0, 0},    // left border
      {1920, 1080, 187 + 1546, 500, false, 0, 0},  // right border
      {1280, 1024, 640, 64, false, 0, 0},     // top border
      {1280, 1024, 640, 65 + 894, false, 0, 0},  // bottom border
      {1260, 880, 2 * 100 + 1, 2 * 50 + 1, true, 100, 50},
      {630, 440, 629, 439, true, 629, 439},
      {630, 440, 630, 10, false, 0, 0},
  };
  for (const Case& c : cases) {
    const zb::PictureLayout layout = zb::fitPicture(c.surfaceW, c.surfaceH, kW, kH);
    int x = -1, y = -1;
    const bool inside = zb::surfaceToPicture(layout, c.x, c.y, kW, kH, x, y);
    EXPECT_EQ(inside, c.inside) << c.surfaceW << "x" << c.surfaceH << " at " << c.x << "," << c.y;
    if (inside && c.inside) {
      EXPECT_EQ(x, c.pictureX) << c.surfaceW << "x" << c.surfaceH << " at " << c.x << "," << c.y;
      EXPECT_EQ(y, c.pictureY) << c.surfaceW << "x" << c.surfaceH << " at " << c.x << "," << c.y;
    }
  }
}

// A picture in a frame-buffer-like block (rows bottom-up) with a palette
// already in 32-bit pixels, and a surface with a guard colour around the
// picture's place.
class SmoothPicture : public ::testing::Test {
 protected:
  static constexpr uint32_t kGuard = 0xA5A5A5A5u;

  void SetUp() override {
    pixels.assign(static_cast<size_t>(stride) * kH, 0);
    for (int i = 0; i < 256; ++i) {
      colours[i] = static_cast<uint32_t>(i) * 0x00010203u + 0x00100000u;  // distinct, no byte overflows
    }
  }
  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(kH - 1 - y) * stride + static_cast<size_t>(x)]; }
  zb::IndexedPicture picture() const { return zb::IndexedPicture{pixels.data(), kW, kH, stride, colours}; }

  std::vector<uint32_t> surface(int w, int h) const { return std::vector<uint32_t>(static_cast<size_t>(w) * h, kGuard); }
  void paint(const zb::PictureLayout& layout, const zb::Rect& r, std::vector<uint32_t>& out, int w) const {
    zb::paintSmooth(layout, picture(), r, reinterpret_cast<uint8_t*>(out.data()), w * 4);
  }

  int stride = 632;
  std::vector<uint8_t> pixels;
  uint32_t colours[256] = {};
};

// Between whole factors every picture pixel keeps a flat inside and only
// the shown pixel on an edge between two picture pixels is blended, all
// of its colour bytes by the same share.
TEST_F(SmoothPicture, OnlyEdgesBetweenPicturePixelsAreBlended) {
  colours[1] = 0x00102030u;
  colours[2] = 0x00F0E0D0u;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) at(x, y) = static_cast<uint8_t>(1 + (x % 2));  // stripes one pixel wide
  for (int size : {0, 1}) {
    const int w = size == 0 ? 1920 : 1366, h = size == 0 ? 1080 : 768;
    const zb::PictureLayout layout = zb::fitPicture(w, h, kW, kH);
    ASSERT_FALSE(layout.whole());
    std::vector<uint32_t> out = surface(w, h);
    paint(layout, zb::Rect{0, 0, kW, kH}, out, w);
    const uint32_t* row = out.data() + static_cast<size_t>(h / 2) * w + layout.left;
    int blended = 0, flatRun = 0, shortestFlatRun = 1000;
    for (int x = 0; x < layout.width; ++x) {
      const uint32_t p = row[x];
      if (p == colours[1] || p == colours[2]) {
        ++flatRun;
        continue;
      }
      ASSERT_NE(p, kGuard) << w << "x" << h << " column " << x;
      if (x > 0) shortestFlatRun = std::min(shortestFlatRun, flatRun);
      flatRun = 0;
      ++blended;
      // The same share of the second colour in each byte.
      const double shares[3] = {((p >> 16 & 0xFF) - 0x10) / double(0xF0 - 0x10),
                                ((p >> 8 & 0xFF) - 0x20) / double(0xE0 - 0x20),
                                ((p & 0xFF) - 0x30) / double(0xD0 - 0x30)};
      for (double share : shares) {
        EXPECT_GE(share, 0.0);
        EXPECT_LE(share, 1.0);
        EXPECT_NEAR(share, shares[0], 0.02) << w << "x" << h << " column " << x;
      }
      EXPECT_EQ(p >> 24, 0u);
    }
    // At most one blended pixel on each of the 629 edges (plain bilinear
    // smoothing would blend nearly all), and each stripe keeps a flat
    // inside of at least the whole factor below less the two edges' shares.
    EXPECT_GT(blended, 0) << w << "x" << h;
    EXPECT_LE(blended, kW - 1) << w << "x" << h;
    EXPECT_GE(shortestFlatRun, layout.scale - 1) << w << "x" << h;
  }
}

// Painting only a changed rectangle gives the picture a whole repaint
// gives, and touches nothing outside the picture's place.
TEST_F(SmoothPicture, ARectangleRepaintMatchesAWholeRepaint) {
  std::mt19937 random(7);
  for (auto& p : pixels) p = static_cast<uint8_t>(random());
  const zb::Rect rects[] = {
      {0, 0, 1, 1}, {629, 439, 630, 440}, {100, 183, 137, 220}, {0, 0, 630, 12}, {311, 0, 312, 440}, {500, 300, 630, 440},
  };
  for (int size : {0, 1}) {
    const int w = size == 0 ? 1920 : 1366, h = size == 0 ? 1080 : 768;
    const zb::PictureLayout layout = zb::fitPicture(w, h, kW, kH);
    std::vector<uint32_t> updated = surface(w, h);
    paint(layout, zb::Rect{0, 0, kW, kH}, updated, w);
    for (const zb::Rect& r : rects) {
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) at(x, y) = static_cast<uint8_t>(random());
      paint(layout, r, updated, w);
      std::vector<uint32_t> whole = surface(w, h);
      paint(layout, zb::Rect{0, 0, kW, kH}, whole, w);
      ASSERT_EQ(updated, whole) << w << "x" << h << " after the rectangle " << r.left << "," << r.top << " "
                                << r.right << "," << r.bottom;
      // What the rectangle changed lies inside what is sent for it.
      const zb::Rect sent = layout.shown(r);
      EXPECT_GE(sent.left, layout.left);
      EXPECT_LE(sent.right, layout.left + layout.width);
      EXPECT_LE(sent.bottom, layout.top + layout.height);
    }
    for (int y = 0; y < h; ++y) {
      ASSERT_EQ(updated[static_cast<size_t>(y) * w + layout.left - 1], kGuard);
      ASSERT_EQ(updated[static_cast<size_t>(y) * w + layout.left + layout.width], kGuard);
    }
  }
}

// The rectangle sent to the screen covers every shown pixel whose colour
// reads a changed picture pixel.
TEST(PictureAxis, ShownRangeCoversEveryReader) {
  zb::PictureAxis axis;
  axis.build(kH, 1080, 2);
  for (int first : {0, 1, 17, 438, 439}) {
    int a = 0, b = 0;
    axis.shownRange(first, first + 1, a, b);
    for (int i = 0; i < 1080; ++i) {
      const bool reads = axis.from[static_cast<size_t>(i)] == first ||
                         (axis.to[static_cast<size_t>(i)] == first && axis.weight[static_cast<size_t>(i)] != 0);
      if (reads) {
        EXPECT_GE(i, a) << "picture row " << first;
        EXPECT_LT(i, b) << "picture row " << first;
      }
    }
    EXPECT_LT(a, b);
  }
}

TEST(WindowSystem, TheEnvironmentNamesTheDriverSdlPicks) {
  struct Case {
    const char* videoDriver;
    const char* display;
    const char* waylandDisplay;
    zb::WindowSystem system;
  } cases[] = {
      {nullptr, ":0", "wayland-0", zb::WindowSystem::X11},  // a Wayland desktop runs Xwayland by default
      {"wayland", ":0", "wayland-0", zb::WindowSystem::Wayland},
      {"WAYLAND", ":0", nullptr, zb::WindowSystem::Wayland},
      {"wayland,x11", ":0", "wayland-0", zb::WindowSystem::Wayland},
      {"x11,wayland", nullptr, "wayland-0", zb::WindowSystem::X11},
      {"", nullptr, "wayland-0", zb::WindowSystem::Wayland},  // empty counts as unset
      {nullptr, "", "wayland-0", zb::WindowSystem::Wayland},
      {nullptr, nullptr, nullptr, zb::WindowSystem::Other},
      {"kmsdrm", ":0", nullptr, zb::WindowSystem::Other},
      {"waylandx", ":0", nullptr, zb::WindowSystem::Other},  // names are compared whole
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zb::expectedWindowSystem(c.videoDriver, c.display, c.waylandDisplay), c.system)
        << (c.videoDriver ? c.videoDriver : "(unset)") << " / " << (c.display ? c.display : "(unset)");
  }
}

// Unasked, SDL falls back to drivers that show nothing when no display can
// be reached; the program must then say so rather than run unseen.
TEST(WindowSystem, AFallbackToNoScreenIsCaughtUnlessAskedFor) {
  struct Case {
    const char* driver;
    const char* videoDriver;
    bool caught;
  } cases[] = {
      {"offscreen", nullptr, true}, {"dummy", nullptr, true},     {"offscreen", "", true},
      {"x11", nullptr, false},      {"wayland", nullptr, false},  {"dummy", "dummy", false},
      {"offscreen", "offscreen", false}, {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zb::fellBackToNoScreen(c.driver, c.videoDriver), c.caught)
        << (c.driver ? c.driver : "(none)") << " / " << (c.videoDriver ? c.videoDriver : "(unset)");
  }
}

// A window whose screens answer the A key by drawing (its key cap) and
// every other key with nothing, on SDL's dummy video driver.
class KeyAnswers : public zb::WindowEvents {
 public:
  explicit KeyAnswers(zb::SdlPlatform& window) : window_(window) {}
  void keyDown(uint8_t keyByte) override {
    if (keyByte != 0x1E) return;
    window_.invalidate(zb::Rect{10, 10, 40, 40});
    window_.keyChangeDrawn();
  }
  void keyUp(uint8_t) override {}
  void buttonDown(zb::MouseButton, uint32_t, int, int) override {}
  void notification(zb::Notification, uint32_t) override {}
  void clipFinished() override {}
  void activate(bool) override {}
  void closeRequested() override {}
  void destroyed() override {}

 private:
  zb::SdlPlatform& window_;
};

zb::SdlPlatform* keyWindow = nullptr;
int keyTicks = 0;

void pushKey(SDL_Scancode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = key;
  SDL_PushEvent(&event);
}

// Every 10 ms: an animation step draws something (tick 1), A is pressed
// (tick 2), the window closes (tick 4).
void keyScript(uint32_t) {
  switch (++keyTicks) {
    case 1: keyWindow->invalidate(zb::Rect{300, 300, 340, 340}); break;
    case 2: pushKey(SDL_SCANCODE_A); break;
    case 4: keyWindow->destroyWindow(); break;
    default: break;
  }
}

// B changes nothing and is not timed, though an animation step is sent
// after it; A's key cap is drawn and A is timed once.
TEST(KeyToScreen, OnlyKeysWhoseAnswerIsDrawnAreTimed) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  zb::SdlPlatform window;
  KeyAnswers answers(window);
  window.loop().setWindowEvents(&answers);
  zb::SdlPlatform::Options options;
  options.scale = 1;
  options.debug = true;
  std::string error;
  ::testing::internal::CaptureStderr();
  const bool created = window.createWindow(options, error);
  if (!created) ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(created) << error;
  std::vector<uint8_t> pixels(632 * 440, 3);
  std::array<uint8_t, 1024> colours{};
  window.setFrameSource([&] { return zb::FrameView{pixels.data(), 630, 440, 632, colours.data()}; });
  keyWindow = &window;
  keyTicks = 0;
  pushKey(SDL_SCANCODE_B);
  window.createTimer(10, keyScript, 0);
  window.run();
  const std::string log = ::testing::internal::GetCapturedStderr();
  keyWindow = nullptr;
  std::istringstream lines(log);
  std::string line;
  int timed = 0;
  while (std::getline(lines, line)) timed += line.rfind("key to screen ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(timed, 1) << log;
}

}  // namespace
