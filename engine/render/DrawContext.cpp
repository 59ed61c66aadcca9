/*
 * Gives a shader pass its view of one draw, forwarding value lookups to the material and putting a
 * shared one-pixel view in place of textures that cannot be read. The material and the target
 * texture are held by reference, so both must outlive the context.
 */
#include "engine/render/DrawContext.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace Engine {

DrawContext::DrawContext(const PixelView& source, const MutablePixelView& target, const Material& material,
                         const RenderTexture& targetTexture)
    : source_(source.Empty() ? Blank() : source),
      target_(target),
      material_(material),
      targetTexture_(targetTexture) {}

const PixelView& DrawContext::Blank() {
  // Sixteen bytes hold one RGBAFloat pixel of four floats. Being static, the pixel stays valid for
  // views that are kept after the call.
  alignas(16) static const std::uint8_t pixel[16] = {};
  static const PixelView blank{pixel, 1, 1, TextureFormat::RGBAFloat, sizeof pixel};
  return blank;
}

float DrawContext::GetFloat(std::string_view name) const {
  return material_.GetFloat(name);
}

int DrawContext::GetInt(std::string_view name) const {
  return material_.GetInt(name);
}

Color DrawContext::GetColor(std::string_view name) const {
  return material_.GetColor(name);
}

PixelView DrawContext::GetTexture(std::string_view name) const {
  const Texture* texture = material_.GetTexture(name);
  if (texture == nullptr) return Blank();
  // Compares addresses, so only the very same texture object counts as the target. The test comes
  // before Pixels() is called.
  if (texture == &targetTexture_) {
    // Without a shader the warning is still logged, with an empty name.
    const Shader* shader = material_.GetShader();
    Log::Warning(
        fmt::format("[Graphics] The texture \"{}\" of shader \"{}\" is the draw's own target; it reads as "
                    "transparent black",
                    name, shader != nullptr ? shader->Name() : std::string()));
    return Blank();
  }
  const PixelView pixels = texture->Pixels();
  return pixels.Empty() ? Blank() : pixels;
}

}  // namespace Engine
