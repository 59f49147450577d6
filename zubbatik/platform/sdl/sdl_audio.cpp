#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/sdl/sound_probe.h"

namespace zb {

void SdlPlatform::Audio::fill(void* userdata, Uint8* stream, int length) {
  auto* audio = static_cast<Audio*>(userdata);
  auto wanted = static_cast<uint32_t>(length);
  uint32_t copied = 0;
  if (audio->samples != nullptr) {
    copied = std::min(wanted, audio->count - audio->position);
    std::memcpy(stream, audio->samples + audio->position, copied);
    audio->position += copied;
    if (audio->position >= audio->count) {
      audio->samples = nullptr;
      SDL_Event event{};
      event.type = audio->finishedEvent;
      event.user.code = static_cast<Sint32>(audio->generation);
      SDL_PushEvent(&event);
    }
  }
  std::memset(stream + copied, 0x80, wanted - copied);  // 8-bit silence
}

namespace {

// How long the wave device stays open after the last clip has ended, so
// that a burst of clicks does not reopen it for each one.
constexpr EventLoop::Micros kAudioIdleClose = 2'000'000;

// The sound libraries under SDL complain on standard error when a machine
// has no sound card; a missing card only means a silent game here.
class QuietStderr {
 public:
  explicit QuietStderr(bool quiet) {
    if (!quiet) return;
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

bool SdlPlatform::openAudioDevice() {
  SDL_AudioSpec want{};
  want.freq = 11025;
  want.format = AUDIO_U8;
  want.channels = 1;
  want.samples = 256;
  want.callback = &Audio::fill;
  want.userdata = audio_.get();
  SDL_AudioSpec have{};
  QuietStderr quiet(!options_.debug);
  audio_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  return audio_->device != 0;
}

void SdlPlatform::closeAudioDevice() {
  if (audio_->device == 0) return;
  SDL_CloseAudioDevice(audio_->device);
  audio_->device = 0;
  audio_->samples = nullptr;
  ++audio_->idleToken;
}

bool SdlPlatform::soundIdle() const {
  if (!audio_ || audio_->device == 0) return true;
  SDL_LockAudioDevice(audio_->device);
  bool idle = audio_->samples == nullptr;
  SDL_UnlockAudioDevice(audio_->device);
  return idle;
}

void SdlPlatform::audioIdle() {
  // Nothing plays: close the device a while from now unless a clip starts.
  if (!audio_ || audio_->device == 0) return;
  uint32_t token = ++audio_->idleToken;
  loop_.setNow(clockNow());
  loop_.postAt(loop_.now() + kAudioIdleClose, [this, token] {
    if (audio_ && audio_->idleToken == token && soundIdle()) closeAudioDevice();
  });
}

bool SdlPlatform::waveOpen() {
  if (nothingToPlayOn(realSoundProbeSystem())) {
    debugLog("no sound card and no sound server: the game is silent\n");
    return false;
  }
  QuietStderr quiet(!options_.debug);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audio_ = std::make_unique<Audio>();
  audio_->finishedEvent = clipEvent_;
  if (!openAudioDevice()) {
    audio_.reset();
    // Without a sound card, shutting SDL's audio down can wait for a device
    // watcher thread for a tenth of a second: do it once the first frame
    // is on screen.
    loop_.setNow(clockNow());
    loop_.postAt(loop_.now(), [this] {
      if (!audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    });
    return false;
  }
  audioIdle();
  return true;
}

bool SdlPlatform::waveWrite(const uint8_t* samples, uint32_t count) {
  if (!audio_ || samples == nullptr || count == 0) return false;
  if (audio_->device == 0 && !openAudioDevice()) return false;
  SDL_LockAudioDevice(audio_->device);
  audio_->samples = samples;
  audio_->count = count;
  audio_->position = 0;
  ++audio_->generation;
  ++audio_->idleToken;  // a close planned before this clip no longer applies
  SDL_UnlockAudioDevice(audio_->device);
  SDL_PauseAudioDevice(audio_->device, 0);
  return true;
}

bool SdlPlatform::waveReset() {
  if (!audio_) return false;
  if (audio_->device != 0) {
    SDL_LockAudioDevice(audio_->device);
    audio_->samples = nullptr;
    ++audio_->generation;
    SDL_UnlockAudioDevice(audio_->device);
    audioIdle();
  } else {
    ++audio_->generation;
  }
  return true;
}

bool SdlPlatform::waveClose() {
  if (!audio_) return false;
  closeAudioDevice();
  audio_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return true;
}

}  // namespace zb
