#pragma once

namespace Engine {
class Texture;
}

namespace Platform {

class MediaPlayer;

// What a display asks of a player beyond its texture producer. The answers are fixed here: this
// desktop has no external (OES) texture path, and the player decodes each frame straight into its
// texture, with no resampler in between. Main thread.
class PlayerDisplayPath {
 public:
  static bool UsesExternalTextures(const MediaPlayer& player);
  static bool UsesResampler(const MediaPlayer& player);
  // The resampler's first output texture; null without a resampler.
  static Engine::Texture* ResamplerTexture(const MediaPlayer& player);
};

}  // namespace Platform
