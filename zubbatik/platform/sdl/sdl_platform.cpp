#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_environment.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/window_system.h"

namespace zb {

namespace {

// The frame a window manager usually puts around a window (a title bar and
// thin borders), allowed for before the real one is known.
constexpr int kFrameGuessWidth = 16;
constexpr int kFrameGuessHeight = 40;

// Asks the kernel for all pages of a fresh window surface at once: the
// first picture would otherwise fault them in one by one.
void populatePixels(SDL_Surface* surface) {
#ifdef MADV_POPULATE_WRITE
  if (surface == nullptr || surface->pixels == nullptr) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (page == 0) return;
  auto begin = reinterpret_cast<uintptr_t>(surface->pixels) & ~(page - 1);
  auto end = reinterpret_cast<uintptr_t>(surface->pixels) +
             static_cast<uintptr_t>(surface->pitch) * static_cast<uintptr_t>(surface->h);
  end = (end + page - 1) & ~(page - 1);
  // Only a hint: older kernels refuse it and the pages come on first touch.
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)surface;
#endif
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  if (audio_ && audio_->device != 0) SDL_CloseAudioDevice(audio_->device);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

EventLoop::Micros SdlPlatform::clockNow() const {
  auto elapsed = std::chrono::steady_clock::now() - clockStart_;
  return static_cast<EventLoop::Micros>(
      std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

bool SdlPlatform::createWindow(const Options& options, std::string& error) {
  options_ = options;
  prepareSdlEnvironment();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // A 630 x 440 picture that changes a few small rectangles at a time needs
  // no graphics card: on X11 the window's own surface (shared memory with
  // the X server) starts faster and takes far less memory than a GL stack,
  // and sends only the rectangles asked for. Other window systems have no
  // such surface and SDL needs a renderer for it. The environment
  // (SDL_FRAMEBUFFER_ACCELERATION) can still choose.
  if (fellBackToNoScreen(SDL_GetCurrentVideoDriver(), getenv("SDL_VIDEODRIVER"))) {
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    error = std::string("cannot open a window: no display could be reached (DISPLAY=") +
            (display != nullptr ? display : "unset") + ", WAYLAND_DISPLAY=" + (wayland != nullptr ? wayland : "unset") +
            ")";
    return false;
  }
  const WindowSystem system = windowSystemOfDriver(SDL_GetCurrentVideoDriver());
  if (wantsPlainSurface(system)) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  }
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  scale_ = options.scale;
  if (scale_ <= 0) {
    // The frame is known only once the window is shown (show corrects
    // the scale then); until then allow for a usual title bar and border.
    scale_ = windowScale(usable.w, usable.h, kFrameGuessWidth, kFrameGuessHeight, clientWidth(), clientHeight());
  }
  // The window's size outside full screen, which it keeps when F11 brings
  // it back.
  int w = clientWidth() * scale_;
  int h = clientHeight() * scale_;
  fullscreen_ = options.fullscreen;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Zubbatik", usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h,
                             flags);
  if (window_ == nullptr) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  setWindowIcon(window_);
  if (!takeSurface()) {
    const char* reason = SDL_GetError();
    error = std::string("cannot draw into the window: ") +
            (reason != nullptr && reason[0] != 0 ? reason : "the video driver gives it no picture");
    return false;
  }
  clipEvent_ = SDL_RegisterEvents(1);
  SDL_StopTextInput();
  return true;
}

void SdlPlatform::show() {
  if (window_ == nullptr) return;
  SDL_ShowWindow(window_);
  // The picture first: the window is already where it will stay, give or
  // take half its frame.
  invalidateAll();
  present();
  // A window started on the whole screen gets its frame when it first
  // leaves it.
  if (!fullscreen_) fitWindowToDesktop();
}

// Sizes (when the scale is the program's choice) and centres the whole
// window, frame included, on the usable area. A window manager frames the
// window after it is mapped and then announces the frame's size
// (_NET_FRAME_EXTENTS), often after SDL_ShowWindow has returned: wait a
// moment for it. Without a window manager there is no frame and the sizes
// stay 0.
void SdlPlatform::fitWindowToDesktop() {
  fitted_ = true;
  int top = 0, left = 0, bottom = 0, right = 0;
  const Uint32 started = SDL_GetTicks();
  for (;;) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
      top = left = bottom = right = 0;
      break;
    }
    if (top + left + bottom + right > 0 || SDL_GetTicks() - started >= 300) break;
    SDL_Delay(5);
  }
  if (top + left + bottom + right == 0) return;  // no frame: nothing to correct
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable);
  if (options_.scale <= 0) {
    // The frame is known now: the largest scale that fits with it.
    const int fits = windowScale(usable.w, usable.h, left + right, top + bottom, clientWidth(), clientHeight());
    if (fits != scale_) {
      scale_ = fits;
      SDL_SetWindowSize(window_, clientWidth() * scale_, clientHeight() * scale_);
      surface_ = nullptr;
      invalidateAll();
    }
  }
  int clientW = 0, clientH = 0;
  SDL_GetWindowSize(window_, &clientW, &clientH);
  int outerW = clientW + left + right;
  int outerH = clientH + top + bottom;
  // SDL places the client area; it asks the window manager for the frame
  // at that position less the frame's left and top.
  SDL_SetWindowPosition(window_, usable.x + (usable.w - outerW) / 2 + left,
                        usable.y + (usable.h - outerH) / 2 + top);
}

void SdlPlatform::invalidateAll() { dirty_.setWhole(clientWidth(), clientHeight()); }

void SdlPlatform::invalidate(const Rect& r) { dirty_.add(r, clientWidth(), clientHeight()); }

// Fetches the window's surface (new after every size change) and places
// the picture in it. A surface larger than the picture gets its border
// painted black and sent once.
bool SdlPlatform::takeSurface() {
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) return false;
  populatePixels(surface_);
  // Blending works on 32-bit pixels; other surfaces keep whole factors.
  const bool smooth = surface_->format->BytesPerPixel == 4;
  layout_ = fitPicture(surface_->w, surface_->h, clientWidth(), clientHeight(), smooth);
  char line[120];
  std::snprintf(line, sizeof line, "picture %d x %d at %d, %d on a %d x %d surface (%s)\n", layout_.width,
                layout_.height, layout_.left, layout_.top, surface_->w, surface_->h,
                layout_.whole() ? "whole factor" : "smoothly enlarged");
  debugLog(line);
  if (layout_.hasBorder(surface_->w, surface_->h)) {
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    sendWhole_ = true;
  }
  invalidateAll();
  return true;
}

void SdlPlatform::toggleFullscreen() {
  if (window_ == nullptr) return;
  const bool wanted = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::string line = std::string("cannot switch full screen: ") + SDL_GetError() + "\n";
    debugLog(line.c_str());
    return;
  }
  fullscreen_ = wanted;
  // The size changes (SDL says so with an event too): a new surface.
  surface_ = nullptr;
  invalidateAll();
  if (!fullscreen_ && !fitted_) fitWindowToDesktop();
}

void SdlPlatform::present() {
  if (destroyed_ || window_ == nullptr || dirty_.empty()) return;
  if (surface_ == nullptr && !takeSurface()) return;
  FrameView view = frameSource_ ? frameSource_() : FrameView{};
  SDL_Rect sent[DirtyRects::kMax];
  int sentCount = 0;
  if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
  for (const Rect& r : dirty_) {
    if (view.pixels != nullptr && view.colours != nullptr) paint(view, r);
    // Rectangles outside the surface (a window resized by someone else)
    // are clipped by SDL.
    const Rect shown = layout_.shown(r);
    sent[sentCount++] = SDL_Rect{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  dirty_.clear();
  const bool sentAll =
      (sendWhole_ ? SDL_UpdateWindowSurface(window_) : SDL_UpdateWindowSurfaceRects(window_, sent, sentCount)) == 0;
  sendWhole_ = false;
  if (sentAll) {
    logKeysShown();
  } else {
    surface_ = nullptr;  // fetched again at the next present
    keysDrawnCount_ = 0;
  }
  if (!firstFramePresented_) {
    firstFramePresented_ = true;
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                        options_.processStart)
                  .count();
    char line[80];
    std::snprintf(line, sizeof line, "first frame presented %.1f ms after start\n", ms);
    debugLog(line);
  }
}

// The palette in the surface's pixel format, remade only when it changes.
void SdlPlatform::updatePixelColours(const FrameView& view) {
  SDL_PixelFormat* format = surface_->format;
  if (pixelFormat_ == format->format &&
      std::memcmp(pixelColours_.data(), view.colours, pixelColours_.size()) == 0) {
    return;
  }
  std::memcpy(pixelColours_.data(), view.colours, pixelColours_.size());
  pixelFormat_ = format->format;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = view.colours + 4 * i;
    pixelOf_[static_cast<size_t>(i)] = SDL_MapRGB(format, c[2], c[1], c[0]);
  }
}

void SdlPlatform::paint(const FrameView& view, const Rect& dirty) {
  const int bytes = surface_->format->BytesPerPixel;
  if (bytes < 2 || bytes > 4) return;
  updatePixelColours(view);
  if (!layout_.whole()) {
    const IndexedPicture picture{view.pixels, view.width, view.height, view.stride, pixelOf_.data()};
    paintSmooth(layout_, picture, dirty, static_cast<uint8_t*>(surface_->pixels), surface_->pitch);
    return;
  }
  const int scale = layout_.scale;
  Rect r{dirty.left, dirty.top, std::min({dirty.right, view.width, (surface_->w - layout_.left) / scale}),
         std::min({dirty.bottom, view.height, (surface_->h - layout_.top) / scale})};
  if (r.empty()) return;
  auto* base = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(layout_.top) * surface_->pitch +
               static_cast<size_t>(layout_.left) * bytes;
  const size_t rowBytes = static_cast<size_t>(r.right - r.left) * scale * bytes;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* src = view.pixels + static_cast<size_t>(view.height - 1 - y) * view.stride + r.left;
    uint8_t* row = base + static_cast<size_t>(y) * scale * surface_->pitch +
                   static_cast<size_t>(r.left) * scale * bytes;
    if (bytes == 4) {
      auto* dst = reinterpret_cast<uint32_t*>(row);
      if (scale == 1) {
        for (int x = r.left; x < r.right; ++x) *dst++ = pixelOf_[*src++];
      } else {
        for (int x = r.left; x < r.right; ++x) {
          uint32_t p = pixelOf_[*src++];
          for (int k = 0; k < scale; ++k) *dst++ = p;
        }
      }
    } else {
      uint8_t* dst = row;
      for (int x = r.left; x < r.right; ++x) {
        uint32_t p = pixelOf_[*src++];
        for (int k = 0; k < scale; ++k, dst += bytes) std::memcpy(dst, &p, static_cast<size_t>(bytes));
      }
    }
    // The other rows of this pixel row are copies of the first.
    for (int k = 1; k < scale; ++k) std::memcpy(row + static_cast<size_t>(k) * surface_->pitch, row, rowBytes);
  }
}

CursorId SdlPlatform::setCursor(CursorId cursor) {
  CursorId old = cursor_;
  cursor_ = cursor;
  SDL_ShowCursor(cursor == kNoCursor ? SDL_DISABLE : SDL_ENABLE);
  return old;
}

void SdlPlatform::destroyWindow() {
  if (destroyed_) return;
  if (WindowEvents* events = loop_.windowEvents()) events->destroyed();
  destroyed_ = true;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  surface_ = nullptr;
  window_ = nullptr;
  loop_.requestQuit();
}

void SdlPlatform::notify(Notification kind, uint32_t number) { loop_.notify(kind, number); }

TimerId SdlPlatform::createTimer(uint32_t periodMs, TimerCallback cb, uint32_t user) {
  loop_.setNow(clockNow());
  return loop_.addTimer(periodMs, cb, user);
}

void SdlPlatform::killTimer(TimerId id) { loop_.killTimer(id); }

void SdlPlatform::debugLog(const char* text) {
  if (options_.debug) std::fputs(text, stderr);
}

void SdlPlatform::keyChangeDrawn() {
  if (keyWaiting_ == std::chrono::steady_clock::time_point{}) return;
  if (keysDrawnCount_ < kMaxKeysDrawn) keysDrawn_[static_cast<size_t>(keysDrawnCount_++)] = keyWaiting_;
  keyWaiting_ = {};
}

// Called once a present has reached the screen: the keys whose answer it
// carried have their figure.
void SdlPlatform::logKeysShown() {
  if (keysDrawnCount_ == 0) return;
  const auto now = std::chrono::steady_clock::now();
  for (int i = 0; i < keysDrawnCount_; ++i) {
    auto ms = std::chrono::duration<double, std::milli>(now - keysDrawn_[static_cast<size_t>(i)]).count();
    char line[64];
    std::snprintf(line, sizeof line, "key to screen %.3f ms\n", ms);
    debugLog(line);
  }
  keysDrawnCount_ = 0;
}

}  // namespace zb
