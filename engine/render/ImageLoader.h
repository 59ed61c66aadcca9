#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "engine/render/Texture2D.h"

namespace Engine {

// Reads PNG and JPEG pictures (told apart by their first bytes, not their names) into textures:
// RGBA32 when the picture has transparency, RGB24 otherwise, named after the file without its
// extension. A file that cannot be read, is not a whole and valid picture, or is larger than
// MaxTextureSize on a side is refused with one warning naming it. Main thread, as textures are
// engine objects; the caller owns the texture.
class ImageLoader {
 public:
  static std::unique_ptr<Texture2D> Load(const std::filesystem::path& path);
  // A picture already in memory; `name` names it in the warning and becomes the texture's name.
  static std::unique_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, std::string_view name);
};

}  // namespace Engine
