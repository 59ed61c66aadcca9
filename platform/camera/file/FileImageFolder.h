#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera/CameraFrame.h"

namespace Platform {

// The PNG and JPEG pictures of a folder, in the order of their names, decoded once into RGBA. Files
// that are not pictures are skipped with the loader's warning. Load on the main thread (the loader
// makes engine textures); the loaded folder is a plain value any thread may read.
class FileImageFolder {
 public:
  // Nothing, with the reason in `error`, when the folder cannot be listed or holds no picture.
  static std::optional<FileImageFolder> Load(const std::filesystem::path& folder, std::string* error);

  std::size_t Count() const { return images_.size(); }
  // Writes picture `index` (modulo the count) into `frame`: its size and pixels.
  void Copy(std::size_t index, CameraFrame& frame) const;

 private:
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };
  std::vector<Image> images_;
};

}  // namespace Platform
