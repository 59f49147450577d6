// The message loop of the window backend and the translation of SDL's
// events into window events.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_audio.h"

namespace zb {

void SdlPlatform::run() {
  while (!loop_.quitRequested()) {
    if (!dirty_.empty()) present();
    // Sleep until the next step or task is due, or for good when none is:
    // any event (input, a clip's end) still wakes the loop.
    int timeout = -1;
    if (auto due = loop_.nextDue()) {
      EventLoop::Micros now = clockNow();
      EventLoop::Micros wait = *due > now ? *due - now : 0;
      if (wait >= 1000) {
        // The wait counts whole milliseconds: wake up to one early and
        // sleep the rest below, rather than up to one late.
        timeout = static_cast<int>(std::min<EventLoop::Micros>(wait / 1000, 60'000));
      } else {
        if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
        timeout = 0;
      }
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) != 0) {
      loop_.setNow(clockNow());
      handle(event);
      while (!loop_.quitRequested() && SDL_PollEvent(&event) != 0) handle(event);
    }
    if (loop_.quitRequested()) break;
    loop_.setNow(clockNow());
    loop_.runDue();
  }
}

void SdlPlatform::requestClose() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void SdlPlatform::handle(const SDL_Event& event) {
  WindowEvents* events = loop_.windowEvents();
  if (events == nullptr || destroyed_) return;
  switch (event.type) {
    case SDL_QUIT:
      events->closeRequested();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: events->closeRequested(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: events->activate(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          events->activate(false);
          // An inactive window plays no clip: let the sound device sleep.
          if (audio_ && audio_->device != 0 && soundIdle()) closeAudioDevice();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          surface_ = nullptr;  // SDL makes a new one of the new size
          invalidateAll();
          break;
        case SDL_WINDOWEVENT_EXPOSED: invalidateAll(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // F11 belongs to the window: full screen and back.
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) toggleFullscreen();
        break;
      }
      uint8_t key = keyByteForScancode(event.key.keysym.scancode);
      if (key == 0) break;
      if (event.type == SDL_KEYDOWN) {
        // A later key replaces one that changed nothing on screen.
        if (options_.debug) keyWaiting_ = std::chrono::steady_clock::now();
        events->keyDown(key);
      } else {
        events->keyUp(key);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) break;
      uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
      SDL_Keymod mods = SDL_GetModState();
      uint32_t bits = 0;
      if (buttons & SDL_BUTTON_LMASK) bits |= kMouseLeft;
      if (buttons & SDL_BUTTON_RMASK) bits |= kMouseRight;
      if (buttons & SDL_BUTTON_MMASK) bits |= kMouseMiddle;
      if (mods & KMOD_SHIFT) bits |= kMouseShift;
      if (mods & KMOD_CTRL) bits |= kMouseControl;
      // The button that went down counts even if the state lags behind.
      bits |= event.button.button == SDL_BUTTON_LEFT ? kMouseLeft : kMouseRight;
      int x = 0, y = 0;
      if (!surfaceToPicture(layout_, event.button.x, event.button.y, clientWidth(), clientHeight(), x, y)) break;
      events->buttonDown(event.button.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right,
                         bits, x, y);
      break;
    }
    default:
      if (event.type == clipEvent_ && clipEvent_ != 0 && audio_) {
        // A clip reset since has no end to report.
        if (static_cast<uint32_t>(event.user.code) == audio_->generation) {
          audioIdle();
          events->clipFinished();
        }
      }
      break;
  }
}

}  // namespace zb
