/*
 * Decodes a folder of pictures up front into plain pixel vectors, so that copying a picture into a
 * frame later needs neither the disk nor the loader.
 */
#include "platform/camera/file/FileImageFolder.h"

#include <algorithm>
#include <system_error>

#include "engine/render/ImageLoader.h"

namespace Platform {

std::optional<FileImageFolder> FileImageFolder::Load(const std::filesystem::path& folder,
                                                     std::string* error) {
  std::error_code failure;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end;
       it.increment(failure)) {
    if (it->is_regular_file(failure)) files.push_back(it->path());
  }
  if (failure) {
    if (error) *error = "the folder cannot be listed: " + failure.message();
    return std::nullopt;
  }
  // Directory iteration has no defined order, so the sort fixes it. Paths compare as text:
  // "10.png" comes before "2.png".
  std::sort(files.begin(), files.end());

  FileImageFolder result;
  for (const auto& file : files) {
    const auto texture = Engine::ImageLoader::Load(file);
    if (!texture) continue;
    const auto rgba = texture->Rgba();
    result.images_.push_back({texture->Width(), texture->Height(), {rgba.begin(), rgba.end()}});
  }
  if (result.images_.empty()) {
    if (error) *error = "the folder holds no PNG or JPEG picture";
    return std::nullopt;
  }
  return result;
}

void FileImageFolder::Copy(std::size_t index, CameraFrame& frame) const {
  // Load returns only folders with at least one picture, so the divisor is not zero. With 3
  // pictures, index 7 gives picture 1.
  const Image& image = images_[index % images_.size()];
  frame.rgba.assign(image.rgba.begin(), image.rgba.end());
  frame.image.width = image.width;
  frame.image.height = image.height;
  frame.clothMask.clear();
  frame.personMask.clear();
}

}  // namespace Platform
