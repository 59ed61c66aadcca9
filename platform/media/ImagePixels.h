#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Texture2D.h"

namespace Platform {

// A texture's picture taken out of the engine, so that a worker can encode it while the texture goes on
// changing or is gone: rows top first (upright), red, green, blue and, for textures with alpha, alpha.
struct ImagePixels {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<std::uint8_t> bytes;

  // Main thread, as the texture is an engine object. Float textures are clamped to 8 bits.
  static ImagePixels CopyOf(const Engine::Texture2D& texture);
  bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace Platform
