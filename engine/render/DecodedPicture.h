#pragma once

#include <string>

#include "engine/render/PixelStore.h"
#include "engine/render/TextureFormat.h"

namespace Engine {

// A picture read from a file but not yet a texture: plain memory, so any thread may make and hold it;
// a texture takes it over on the main thread. Rows top first, BytesPerPixel(format) bytes a pixel.
struct DecodedPicture {
  std::string name;
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGB24;
  PixelStore pixels;
};

}  // namespace Engine
