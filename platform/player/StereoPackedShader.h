#pragma once

#include "engine/render/PixelView.h"
#include "engine/render/ShaderPass.h"
#include "platform/player/PlayerTypes.h"

namespace Platform {

// The pass of the player's stereo shaders: draws one view of a stereo video over the whole target,
// sampled bilinearly. Top-bottom packing has the left view on top, left-right packing on the left;
// a two-texture video has the right view in the second texture. Any other packing is drawn as it is.
class StereoPackedShader : public Engine::ShaderPass {
 public:
  // The values one draw works with, as read from a material.
  struct Settings {
    StereoPacking packing = StereoPacking::None;
    bool rightEye = false;
  };

  // The same drawing one pixel at a time with the plain reference kernels: the measure the pass is
  // checked against. `second` is the second texture (may be empty). Any thread.
  static void DrawReference(const Engine::PixelView& source, const Engine::PixelView& second,
                            const Engine::MutablePixelView& target, const Settings& settings);

  bool Prepare(const Engine::DrawContext& draw) override;
  void Run(const Engine::DrawContext& draw, int begin, int end) const override;

 private:
  Settings settings_;
  Engine::PixelView second_;
};

}  // namespace Platform
