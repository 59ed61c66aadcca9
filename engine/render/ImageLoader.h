#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/render/DecodedPicture.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// What a read may take and give: pictures of more pixels are refused (0: any that fits
// MaxTextureSize), and a picture larger than a box of fitLong × fitShort pixels, turned like the
// picture, is made smaller to fit it (0: the whole size).
struct ReadLimits {
  std::uint64_t maxPixels = 0;
  int fitLong = 0;
  int fitShort = 0;
};

// Reads PNG and JPEG pictures (told apart by their first bytes, not their names) into textures:
// RGBA32 when the picture has transparency, RGB24 otherwise, named after the file without its
// extension. A file that cannot be read, is not a whole and valid picture, or is larger than
// MaxTextureSize on a side is refused with one warning naming it. Textures are engine objects, so
// Load and Decode are for the main thread; Read is for any; the caller owns what they give.
class ImageLoader {
 public:
  // The picture's memory, within `limits`, named after the file without its extension.
  static std::optional<DecodedPicture> Read(const std::filesystem::path& path, const ReadLimits& limits = {});
  static std::unique_ptr<Texture2D> Load(const std::filesystem::path& path);
  // A picture already in memory; `name` names it in the warning and becomes the texture's name.
  static std::unique_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, std::string_view name);
};

}  // namespace Engine
