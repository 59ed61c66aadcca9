/*
 * Draws one view of a packed stereo picture over the target, row by row. Prepare copies the
 * packing, the eye and the second texture out of the draw, and Run, which is const, only reads
 * them, so Prepare has to come first. ViewOf turns those settings into a picture and a region
 * within it, and both Run and DrawReference map target pixels through that region before sampling.
 */
#include "platform/player/StereoPackedShader.h"

#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/RowScratch.h"
#include "engine/render/Sampler.h"
#include "platform/player/PackedRegion.h"
#include "platform/player/PlayerShaders.h"

namespace Platform {

namespace {

// The picture a view is sampled from and where in it the view lies.
struct View {
  const Engine::PixelView* pixels;
  PackedRegion region;
};

// The pointer in the result refers to one of the two arguments, so those must outlive the view.
View ViewOf(const Engine::PixelView& source, const Engine::PixelView& second,
            const StereoPackedShader::Settings& settings) {
  const bool right = settings.rightEye;
  switch (settings.packing) {
    case StereoPacking::TopBottom:
      // V grows upwards: the top half, which holds the left view, starts at 0.5 and the bottom
      // half at 0.
      return {&source, PackedRegion::Of(0.0f, right ? 0.0f : 0.5f, 1.0f, 0.5f, source.width, source.height)};
    case StereoPacking::LeftRight:
      return {&source, PackedRegion::Of(right ? 0.5f : 0.0f, 0.0f, 0.5f, 1.0f, source.width, source.height)};
    case StereoPacking::TwoTextures:
      if (right) return {&second, PackedRegion::Of(0.0f, 0.0f, 1.0f, 1.0f, second.width, second.height)};
      // The left view of a two-texture video is the whole first texture, which the common return
      // below gives.
      break;
    case StereoPacking::None:
    case StereoPacking::CustomUV:
      break;
  }
  return {&source, PackedRegion::Of(0.0f, 0.0f, 1.0f, 1.0f, source.width, source.height)};
}

// The integer comes from a material and may be anything, so it is checked before the cast: 4 is
// the last packing, while 5 or -1 gives None.
StereoPacking PackingOf(int value) {
  return value >= 0 && value <= static_cast<int>(StereoPacking::TwoTextures)
             ? static_cast<StereoPacking>(value)
             : StereoPacking::None;
}

}  // namespace

bool StereoPackedShader::Prepare(const Engine::DrawContext& draw) {
  settings_.packing = PackingOf(draw.GetInt(PlayerShaders::StereoPackingProperty));
  // Any value other than 1 selects the left view.
  settings_.rightEye = draw.GetInt(PlayerShaders::StereoEyeProperty) == 1;
  second_ = draw.GetTexture(PlayerShaders::SecondTextureProperty);
  return true;
}

// Draws rows begin (inclusive) to end (exclusive). The view is worked out from the whole target
// height, so a range of rows gets the same picture as it would in a full draw.
void StereoPackedShader::Run(const Engine::DrawContext& draw, int begin, int end) const {
  const Engine::MutablePixelView& target = draw.Target();
  const View view = ViewOf(draw.Source(), second_, settings_);
  const int width = target.width;
  const std::size_t count = static_cast<std::size_t>(width);
  float* u = Engine::RowScratch::Floats(0, count);
  float* v = Engine::RowScratch::Floats(1, count);
  float* rgba = Engine::RowScratch::Floats(2, count * 4);
  // U depends on the column alone, so one row of values serves every row.
  for (int x = 0; x < width; ++x) u[x] = view.region.U(PackedRegion::TargetU(x, width));
  for (int y = begin; y < end; ++y) {
    const float row = view.region.V(PackedRegion::TargetV(y, target.height));
    // The sampler takes a coordinate pair per point, so the row's single V is repeated across the
    // width.
    for (int x = 0; x < width; ++x) v[x] = row;
    Engine::Sampler::SamplePoints(*view.pixels, Engine::Filter::Bilinear, u, v, width, rgba);
    Engine::Sampler::StoreRow(rgba, target, y);
  }
}

// Shares ViewOf and the coordinate mapping with Run, so a difference between the two results comes
// from sampling or storing and not from the choice of region.
void StereoPackedShader::DrawReference(const Engine::PixelView& source, const Engine::PixelView& second,
                                       const Engine::MutablePixelView& target, const Settings& settings) {
  if (target.Empty()) return;
  const View view = ViewOf(source, second, settings);
  std::vector<float> row(static_cast<std::size_t>(target.width) * 4);
  for (int y = 0; y < target.height; ++y) {
    const float v = view.region.V(PackedRegion::TargetV(y, target.height));
    for (int x = 0; x < target.width; ++x) {
      const float u = view.region.U(PackedRegion::TargetU(x, target.width));
      Engine::ReferenceKernels::BilinearPoints(*view.pixels, &u, &v, &row[x * 4u], 1);
    }
    PackedRegion::StoreReferenceRow(row.data(), target, y);
  }
}

}  // namespace Platform
