/*
 * Registers the clear shader and fills rows of a target with one colour. Prepare looks the colour
 * up once and must come before Run, which only reads the stored values, so separate ranges of rows
 * can be filled independently.
 */
#include "engine/render/ClearShader.h"

#include <memory>
#include <vector>

#include "engine/render/PixelKernels.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/Shader.h"

namespace Engine {

void ClearShader::Register() {
  std::vector<std::unique_ptr<ShaderPass>> passes;
  passes.push_back(std::make_unique<ClearShader>());
  PropertyBlock defaults;
  defaults.SetColor("_Color", Color::Clear);
  Shader::Register(Name, std::move(passes), std::move(defaults));
}

bool ClearShader::Prepare(const DrawContext& draw) {
  const Color color = draw.GetColor("_Color");
  const float values[4] = {color.r, color.g, color.b, color.a};
  for (int c = 0; c < 4; ++c) {
    floats_[c] = values[c];
    // Both forms are stored because the target's format is not looked at until Run.
    bytes_[c] = ReferenceKernels::ToByte(values[c]);
  }
  return true;
}

void ClearShader::Run(const DrawContext& draw, int begin, int end) const {
  const MutablePixelView& target = draw.Target();
  const std::size_t width = static_cast<std::size_t>(target.width);
  // The end row is left out, so ranges such as 0 to 8 and 8 to 16 meet without overlapping.
  for (int y = begin; y < end; ++y) {
    if (target.format == TextureFormat::RGBAFloat) {
      PixelKernels::FillFloats(reinterpret_cast<float*>(target.Row(y)), floats_, width);
    } else {
      // Any format other than RGBAFloat is filled with the byte form.
      PixelKernels::FillBytes(target.Row(y), bytes_, width);
    }
  }
}

}  // namespace Engine
