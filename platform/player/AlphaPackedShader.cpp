/*
 * Draws a picture with its transparency gathered from wherever the settings place it: the other
 * half of the same picture, a second texture, or the colour itself. Prepare reads the settings and
 * the second texture for a draw, and Run then fills the rows from begin up to, but not including,
 * end. LayoutOf turns the settings into sampling regions for both Run and DrawReference, so the
 * two differ only in how they sample and store.
 */
#include "platform/player/AlphaPackedShader.h"

#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/RowScratch.h"
#include "engine/render/Sampler.h"
#include "platform/player/PackedRegion.h"
#include "platform/player/PlayerShaders.h"

namespace Platform {

namespace {

// Where the colour and the transparency are sampled; no alpha picture when the colour keeps its own.
struct Layout {
  PackedRegion colour;
  const Engine::PixelView* alpha;
  PackedRegion alphaRegion;
};

Layout LayoutOf(const Engine::PixelView& source, const Engine::PixelView& second,
                const AlphaPackedShader::Settings& settings) {
  const int w = source.width;
  const int h = source.height;
  switch (settings.packing) {
    case AlphaPacking::TopBottom:
      // Regions are given as start and size in fractions of the picture: colour in the half from v
      // 0.5 to 1, transparency from 0 to 0.5.
      return {PackedRegion::Of(0.0f, 0.5f, 1.0f, 0.5f, w, h), &source,
              PackedRegion::Of(0.0f, 0.0f, 1.0f, 0.5f, w, h)};
    case AlphaPacking::LeftRight:
      return {PackedRegion::Of(0.0f, 0.0f, 0.5f, 1.0f, w, h), &source,
              PackedRegion::Of(0.5f, 0.0f, 0.5f, 1.0f, w, h)};
    case AlphaPacking::None:
      break;
  }
  const PackedRegion whole = PackedRegion::Of(0.0f, 0.0f, 1.0f, 1.0f, w, h);
  // Reached only without packing, so a packed picture ignores any second texture.
  if (!settings.separateAlpha) return {whole, nullptr, whole};
  // The second texture is measured by its own size, which may differ from the colour's.
  return {whole, &second, PackedRegion::Of(0.0f, 0.0f, 1.0f, 1.0f, second.width, second.height)};
}

AlphaPacking PackingOf(int value) {
  // A number outside the enum's range draws as unpacked instead of reaching the switch.
  return value >= 0 && value <= static_cast<int>(AlphaPacking::LeftRight) ? static_cast<AlphaPacking>(value)
                                                                          : AlphaPacking::None;
}

// The green of each alpha sample becomes the alpha of the colour sample beside it.
void TakeAlpha(float* rgba, const float* alpha, int count) {
  // Both rows hold four floats a pixel: for x = 2, alpha[9] goes to rgba[11].
  for (int x = 0; x < count; ++x) rgba[x * 4 + 3] = alpha[x * 4 + 1];
}

}  // namespace

bool AlphaPackedShader::Prepare(const Engine::DrawContext& draw) {
  settings_.packing = PackingOf(draw.GetInt(PlayerShaders::AlphaPackingProperty));
  // Whether the material has a second texture decides the mode; the view kept below is sampled
  // only when it does and nothing is packed.
  settings_.separateAlpha = draw.GetMaterial().GetTexture(PlayerShaders::SecondTextureProperty) != nullptr;
  second_ = draw.GetTexture(PlayerShaders::SecondTextureProperty);
  return true;
}

void AlphaPackedShader::Run(const Engine::DrawContext& draw, int begin, int end) const {
  const Engine::MutablePixelView& target = draw.Target();
  const Layout layout = LayoutOf(draw.Source(), second_, settings_);
  const int width = target.width;
  const std::size_t count = static_cast<std::size_t>(width);
  float* u = Engine::RowScratch::Floats(0, count);
  float* v = Engine::RowScratch::Floats(1, count);
  float* rgba = Engine::RowScratch::Floats(2, count * 4);
  float* alpha = Engine::RowScratch::Floats(3, count * 4);
  for (int y = begin; y < end; ++y) {
    const float rowV = PackedRegion::TargetV(y, target.height);
    for (int x = 0; x < width; ++x) {
      u[x] = layout.colour.U(PackedRegion::TargetU(x, width));
      // The row shares one v, but the sampler takes a coordinate pair for each point.
      v[x] = layout.colour.V(rowV);
    }
    Engine::Sampler::SamplePoints(draw.Source(), Engine::Filter::Bilinear, u, v, width, rgba);
    if (layout.alpha != nullptr) {
      for (int x = 0; x < width; ++x) {
        // u and v are reused here, so the colour must already be sampled.
        u[x] = layout.alphaRegion.U(PackedRegion::TargetU(x, width));
        v[x] = layout.alphaRegion.V(rowV);
      }
      Engine::Sampler::SamplePoints(*layout.alpha, Engine::Filter::Bilinear, u, v, width, alpha);
      TakeAlpha(rgba, alpha, width);
    }
    // Stored last, once the row has its final alpha.
    Engine::Sampler::StoreRow(rgba, target, y);
  }
}

void AlphaPackedShader::DrawReference(const Engine::PixelView& source, const Engine::PixelView& second,
                                      const Engine::MutablePixelView& target, const Settings& settings) {
  if (target.Empty()) return;
  const Layout layout = LayoutOf(source, second, settings);
  const std::size_t values = static_cast<std::size_t>(target.width) * 4;
  std::vector<float> row(values);
  std::vector<float> alpha(values);
  for (int y = 0; y < target.height; ++y) {
    const float rowV = PackedRegion::TargetV(y, target.height);
    for (int x = 0; x < target.width; ++x) {
      const float targetU = PackedRegion::TargetU(x, target.width);
      // The same coordinates as in Run, worked out point by point, so a difference in the result
      // comes from sampling or storing.
      const float u = layout.colour.U(targetU);
      const float v = layout.colour.V(rowV);
      Engine::ReferenceKernels::BilinearPoints(source, &u, &v, &row[x * 4u], 1);
      if (layout.alpha == nullptr) continue;
      const float au = layout.alphaRegion.U(targetU);
      const float av = layout.alphaRegion.V(rowV);
      Engine::ReferenceKernels::BilinearPoints(*layout.alpha, &au, &av, &alpha[x * 4u], 1);
    }
    if (layout.alpha != nullptr) TakeAlpha(row.data(), alpha.data(), target.width);
    PackedRegion::StoreReferenceRow(row.data(), target, y);
  }
}

}  // namespace Platform
