#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Texture2D.h"

namespace Engine {

// Pictures among the app's built-in resources (the assets folder of Resources).
class TextureResources {
 public:
  // Every PNG and JPEG file (by extension, any case) directly in an asset folder such as
  // "Backgrounds/", sorted by file name, each texture named after its file without the extension.
  // Pictures that cannot be loaded are left out with a warning each; a missing folder gives an empty
  // list with a warning. Each call reads the files again (side by side on the renderer's workers); the
  // caller owns the textures. Main thread.
  static std::vector<std::unique_ptr<Texture2D>> LoadAll(std::string_view folder);
};

}  // namespace Engine
