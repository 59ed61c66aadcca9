#pragma once

#include "engine/render/PixelView.h"
#include "engine/render/ShaderPass.h"

namespace Vantori::Common::Postprocessing {

// "Custom/AspectFillBlit": draws the main texture over the whole target, turned by "_Rotation"
// quarter turns and scaled uniformly to cover it, the overflow cropped evenly on both sides; sampled
// bilinearly with clamped edges, into an 8-bit or float target.
//
// One convention for every caller: a positive quarter turn turns the picture clockwise on the target
// (the picture's top moves to the target's right edge), which keeps it upright for a user who has
// turned the phone counter-clockwise into LandscapeLeft. "_SourceAspectDividedByTargetAspect" and
// "_TargetAspectDividedBySourceAspect" compare the source with the target as seen after that turn
// (width and height swapped for an odd number of turns): above 1 the source's width overflows,
// below 1 its height does. Negative or large turns count modulo 4; an aspect ratio that is not a
// positive number refuses the draw with a warning.
class AspectFillBlitShader : public Engine::ShaderPass {
 public:
  static constexpr const char* Name = "Custom/AspectFillBlit";

  // The values one draw works with, as read from a material.
  struct Settings {
    int rotation = 0;
    float sourceOverTarget = 1.0f;
    float targetOverSource = 1.0f;
  };

  // Adds the shader (one pass, rotation 0 and both ratios 1 by default) to the registry, replacing
  // an earlier one. Main thread.
  static void Register();
  // The same drawing one pixel at a time with the plain reference kernels: the measure the pass is
  // checked against. Any thread.
  static void DrawReference(const Engine::PixelView& source, const Engine::MutablePixelView& target,
                            const Settings& settings);

  bool Prepare(const Engine::DrawContext& draw) override;
  void Run(const Engine::DrawContext& draw, int begin, int end) const override;

 private:
  Settings settings_;
};

}  // namespace Vantori::Common::Postprocessing
