#pragma once

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Testing {

// SDL reads its audio driver from the environment when its audio starts: set for one test, then put
// back (with the disk driver's input file, which a test may set beside it).
class SdlAudioDriver {
 public:
  explicit SdlAudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    ::setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~SdlAudioDriver() {
    if (old_) {
      ::setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    } else {
      ::unsetenv("SDL_AUDIODRIVER");
    }
    ::unsetenv("SDL_DISKAUDIOFILEIN");
  }
  SdlAudioDriver(const SdlAudioDriver&) = delete;
  SdlAudioDriver& operator=(const SdlAudioDriver&) = delete;

  // Another part of the process already runs SDL's audio: its driver is fixed for this run.
  static bool Taken() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

 private:
  std::optional<std::string> old_;
};

}  // namespace Testing
