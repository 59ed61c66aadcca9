#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace Engine {

// Named values handed to a shader: numbers (floats and integers), colours and textures. Setting a
// name again replaces its value, whatever its kind. Numbers read across kinds: an integer reads as a
// float and a float as an integer (truncated). Textures are held weakly and read as null once deleted.
// Main thread only; setting a name that exists allocates nothing.
class PropertyBlock {
 public:
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetColor(std::string_view name, Color value);
  void SetTexture(std::string_view name, Texture* value);

  std::optional<float> FindFloat(std::string_view name) const;
  std::optional<int> FindInt(std::string_view name) const;
  std::optional<Color> FindColor(std::string_view name) const;
  // Nothing for a name without a texture; null for a texture set to null or deleted since.
  std::optional<Texture*> FindTexture(std::string_view name) const;
  bool Has(std::string_view name) const;

 private:
  enum class Kind { Float, Int, Color, Texture };
  struct Entry {
    std::string name;
    Kind kind = Kind::Float;
    float number = 0.0f;
    int integer = 0;
    Color color;
    Ref<Texture> texture;
  };

  Entry& Slot(std::string_view name);
  const Entry* Lookup(std::string_view name) const;

  std::vector<Entry> entries_;
};

}  // namespace Engine
