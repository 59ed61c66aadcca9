#include "engine/render/TextureResources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/RowPool.h"

namespace Engine {

namespace {

// Tells the pool that one file is a whole picture's work.
constexpr int PixelsPerFile = 1 << 20;

bool IsPicture(const std::string& name) {
  std::string extension = std::filesystem::path(name).extension().string();
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

std::vector<std::unique_ptr<Texture2D>> TextureResources::LoadAll(std::string_view folder) {
  std::vector<std::filesystem::path> paths;
  for (const std::string& name : Resources::List(folder)) {
    if (!IsPicture(name)) continue;
    if (const std::optional<std::filesystem::path> path = Resources::PathOf(name)) paths.push_back(*path);
  }
  // Decoding is most of the time and needs no engine object, so the files are read side by side; the
  // textures are made here, in name order.
  std::vector<std::optional<DecodedPicture>> pictures(paths.size());
  RowPool::Run(static_cast<int>(paths.size()), PixelsPerFile, [&](int begin, int end) {
    for (int i = begin; i < end; ++i)
      pictures[static_cast<std::size_t>(i)] = ImageLoader::Read(paths[static_cast<std::size_t>(i)]);
  });
  std::vector<std::unique_ptr<Texture2D>> textures;
  for (std::optional<DecodedPicture>& picture : pictures) {
    if (picture) textures.push_back(std::make_unique<Texture2D>(std::move(*picture)));
  }
  return textures;
}

}  // namespace Engine
