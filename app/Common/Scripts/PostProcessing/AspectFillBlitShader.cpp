#include "app/Common/Scripts/PostProcessing/AspectFillBlitShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/RowScratch.h"
#include "engine/render/Sampler.h"
#include "engine/render/Shader.h"

namespace Vantori::Common::Postprocessing {

namespace {

constexpr const char* RotationProperty = "_Rotation";
constexpr const char* SourceOverTargetProperty = "_SourceAspectDividedByTargetAspect";
constexpr const char* TargetOverSourceProperty = "_TargetAspectDividedBySourceAspect";

// Source texture coordinates as an affine function of the target pixel: u = u0 + ux·x + uy·y and
// likewise v, with x from the left and y from the top row, both at pixel centres. Worked out once per
// draw; the pass and the reference evaluate it with the same arithmetic.
struct Mapping {
  float invWidth;
  float invHeight;
  // Target offsets from the centre (px to the right, py upwards) turned into the source's frame and
  // scaled: u = 0.5 + uFromX·px + uFromY·py, v = 0.5 + vFromX·px + vFromY·py.
  float uFromX;
  float uFromY;
  float vFromX;
  float vFromY;
};

Mapping MakeMapping(const Engine::MutablePixelView& target, const AspectFillBlitShader::Settings& settings) {
  // Turning the picture clockwise on the target is turning the target counter-clockwise in the
  // picture: (px, py) → (c·px − s·py, s·px + c·py).
  static constexpr float Cos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
  static constexpr float Sin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
  const int turn = ((settings.rotation % 4) + 4) % 4;
  // Covering: the overflowing axis shows only the part of the source the target's shape allows.
  const float scaleU = std::min(1.0f, settings.targetOverSource);
  const float scaleV = std::min(1.0f, settings.sourceOverTarget);
  return {1.0f / static_cast<float>(target.width),
          1.0f / static_cast<float>(target.height),
          scaleU * Cos[turn],
          -scaleU * Sin[turn],
          scaleV * Sin[turn],
          scaleV * Cos[turn]};
}

float OffsetX(const Mapping& m, int x) {
  return (static_cast<float>(x) + 0.5f) * m.invWidth - 0.5f;
}

float OffsetY(const Mapping& m, int y) {
  return 0.5f - (static_cast<float>(y) + 0.5f) * m.invHeight;
}

bool IsRatio(float value) {
  return std::isfinite(value) && value > 0.0f;
}

}  // namespace

void AspectFillBlitShader::Register() {
  std::vector<std::unique_ptr<Engine::ShaderPass>> passes;
  passes.push_back(std::make_unique<AspectFillBlitShader>());
  Engine::PropertyBlock defaults;
  defaults.SetInt(RotationProperty, 0);
  defaults.SetFloat(SourceOverTargetProperty, 1.0f);
  defaults.SetFloat(TargetOverSourceProperty, 1.0f);
  Engine::Shader::Register(Name, std::move(passes), std::move(defaults));
}

bool AspectFillBlitShader::Prepare(const Engine::DrawContext& draw) {
  Settings settings{draw.GetInt(RotationProperty), draw.GetFloat(SourceOverTargetProperty),
                    draw.GetFloat(TargetOverSourceProperty)};
  if (!IsRatio(settings.sourceOverTarget) || !IsRatio(settings.targetOverSource)) {
    Engine::Log::Warning("[AspectFillBlit] Draw refused, the aspect ratios must be positive numbers");
    return false;
  }
  settings_ = settings;
  return true;
}

void AspectFillBlitShader::Run(const Engine::DrawContext& draw, int begin, int end) const {
  const Engine::MutablePixelView& target = draw.Target();
  const Mapping m = MakeMapping(target, settings_);
  const int width = target.width;
  const std::size_t count = static_cast<std::size_t>(width);
  float* u = Engine::RowScratch::Floats(0, count);
  float* v = Engine::RowScratch::Floats(1, count);
  float* rgba = Engine::RowScratch::Floats(2, count * 4);
  for (int y = begin; y < end; ++y) {
    const float py = OffsetY(m, y);
    const float uRow = 0.5f + m.uFromY * py;
    const float vRow = 0.5f + m.vFromY * py;
    for (int x = 0; x < width; ++x) {
      const float px = OffsetX(m, x);
      u[x] = uRow + m.uFromX * px;
      v[x] = vRow + m.vFromX * px;
    }
    Engine::Sampler::SamplePoints(draw.Source(), Engine::Filter::Bilinear, u, v, width, rgba);
    Engine::Sampler::StoreRow(rgba, target, y);
  }
}

void AspectFillBlitShader::DrawReference(const Engine::PixelView& source,
                                         const Engine::MutablePixelView& target, const Settings& settings) {
  if (target.Empty()) return;
  const Mapping m = MakeMapping(target, settings);
  const std::size_t pixelBytes = Engine::BytesPerPixel(target.format);
  for (int y = 0; y < target.height; ++y) {
    const float py = OffsetY(m, y);
    const float uRow = 0.5f + m.uFromY * py;
    const float vRow = 0.5f + m.vFromY * py;
    for (int x = 0; x < target.width; ++x) {
      const float px = OffsetX(m, x);
      const float u = uRow + m.uFromX * px;
      const float v = vRow + m.vFromX * px;
      float rgba[4] = {};
      if (!source.Empty()) Engine::ReferenceKernels::BilinearPoints(source, &u, &v, rgba, 1);
      std::uint8_t* out = target.Row(y) + static_cast<std::size_t>(x) * pixelBytes;
      if (target.format == Engine::TextureFormat::RGBAFloat) {
        std::memcpy(out, rgba, sizeof rgba);
      } else {
        for (std::size_t c = 0; c < pixelBytes; ++c) out[c] = Engine::ReferenceKernels::ToByte(rgba[c]);
      }
    }
  }
}

}  // namespace Vantori::Common::Postprocessing
