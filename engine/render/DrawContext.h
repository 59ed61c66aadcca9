#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/PixelView.h"

namespace Engine {

class Material;
class RenderTexture;

// One draw through a material as its shader pass sees it: the main texture, the target and the
// material's values. Made by Graphics::Blit for the length of one draw; read-only, so worker threads
// may share it.
class DrawContext {
 public:
  DrawContext(const PixelView& source, const MutablePixelView& target, const Material& material,
              const RenderTexture& targetTexture);

  // The main texture. A missing or empty one reads as one transparent black pixel, so it is never
  // empty; sample it with Sampler::ResampleRow or SamplePoints, which fit any size.
  const PixelView& Source() const { return source_; }
  const MutablePixelView& Target() const { return target_; }
  const Material& GetMaterial() const { return material_; }

  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  // A texture property's pixels. A missing, deleted or uncreated texture reads as one transparent
  // black pixel; so does the draw's own target, which cannot be read while it is written (with a warning).
  // Main thread, in ShaderPass::Prepare.
  PixelView GetTexture(std::string_view name) const;

  // One transparent black pixel.
  static const PixelView& Blank();

 private:
  PixelView source_;
  MutablePixelView target_;
  const Material& material_;
  const RenderTexture& targetTexture_;
};

}  // namespace Engine
