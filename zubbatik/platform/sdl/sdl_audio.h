// The window backend's wave device, shared by its audio code (sdl_audio.cpp)
// and the event translation that reports a clip's end (sdl_events.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/sdl_platform.h"

namespace zb {

// The wave device: SDL audio at 11025 samples per second, unsigned 8-bit
// mono, playing one clip at a time straight from the caller's samples.
struct SdlPlatform::Audio {
  SDL_AudioDeviceID device = 0;  // 0 while closed
  uint32_t finishedEvent = 0;
  // Counts the closes planned; a planned close runs only if no clip was
  // played (and no other close planned) since.
  uint32_t idleToken = 0;
  // Shared with the audio thread; guarded by SDL_LockAudioDevice.
  const uint8_t* samples = nullptr;
  uint32_t count = 0;
  uint32_t position = 0;
  uint32_t generation = 0;

  // SDL's audio callback: copies the clip's next samples, silence past its
  // end, and posts finishedEvent once the clip has been copied whole.
  static void fill(void* userdata, Uint8* stream, int length);
};

}  // namespace zb
