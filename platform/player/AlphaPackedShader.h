#pragma once

#include "engine/render/PixelView.h"
#include "engine/render/ShaderPass.h"
#include "platform/player/PlayerTypes.h"

namespace Platform {

// The pass of the player's transparent-packed shaders: draws a video whose transparency travels
// beside its colour over the whole target, sampled bilinearly. Top-bottom packing has the colour on
// top and the transparency below, left-right packing the colour on the left; without packing, a
// second texture holds the transparency, else the picture keeps its own alpha. Transparency is read
// from the green channel, which a video's decoding from YUV disturbs least for a grey picture.
class AlphaPackedShader : public Engine::ShaderPass {
 public:
  // The values one draw works with, as read from a material.
  struct Settings {
    AlphaPacking packing = AlphaPacking::None;
    // The transparency is in a second texture (used only without packing).
    bool separateAlpha = false;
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
