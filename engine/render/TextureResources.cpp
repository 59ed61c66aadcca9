/*
 * Loads the pictures of one asset folder by filtering the resource list by extension and passing
 * each path to ImageLoader. Names without a path and pictures that fail to load are skipped, so
 * the result can be shorter than the list.
 */
#include "engine/render/TextureResources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/ImageLoader.h"

namespace Engine {

namespace {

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
  std::vector<std::unique_ptr<Texture2D>> textures;
  for (const std::string& name : Resources::List(folder)) {
    if (!IsPicture(name)) continue;
    const std::optional<std::filesystem::path> path = Resources::PathOf(name);
    if (!path) continue;
    if (std::unique_ptr<Texture2D> texture = ImageLoader::Load(*path)) textures.push_back(std::move(texture));
  }
  return textures;
}

}  // namespace Engine
