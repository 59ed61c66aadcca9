#pragma once

#include <cstdint>

#include "engine/render/GaussianKernels.h"
#include "engine/render/PixelView.h"
#include "engine/render/ShaderPass.h"

namespace Vantori::Common::Postprocessing {

// "Custom/TwoPassGaussianBlurH" and "Custom/TwoPassGaussianBlurV": the two halves of a Gaussian blur
// with standard deviation "_Sigma" pixels (0.001 to 10, clamped with a warning). The first blurs along
// the rows, the second down the columns, edges clamped; drawn one after the other they blur the picture
// in both directions, and each pass costs a few taps a pixel instead of the square of that. Each pass
// reads an 8-bit or float main texture and writes an 8-bit or float target, alpha blurred like the
// colours; a main texture of another size is first scaled to the target's as a plain blit would.
class TwoPassGaussianBlurShader : public Engine::ShaderPass {
 public:
  static constexpr const char* HorizontalName = "Custom/TwoPassGaussianBlurH";
  static constexpr const char* VerticalName = "Custom/TwoPassGaussianBlurV";

  enum class Direction { Horizontal, Vertical };

  explicit TwoPassGaussianBlurShader(Direction direction) : direction_(direction) {}

  // Adds both shaders (one pass each, "_Sigma" 4 by default) to the registry, replacing earlier ones.
  // Main thread.
  static void Register();
  // The same pass drawn with the plain reference kernels: the measure the pass is checked against.
  // Any thread.
  static void DrawReference(const Engine::PixelView& source, const Engine::MutablePixelView& target,
                            Direction direction, float sigma);

  bool Prepare(const Engine::DrawContext& draw) override;
  void Run(const Engine::DrawContext& draw, int begin, int end) const override;

 private:
  void RunScaled(const Engine::DrawContext& draw, int begin, int end) const;

  Direction direction_;
  // The weights of the last sigma drawn with, made again only when it changes.
  bool hasWeights_ = false;
  float sigma_ = 0.0f;
  Engine::GaussianKernels::Weights weights_;
  // The last refused value warned about.
  bool warned_ = false;
  std::uint32_t warnedBits_ = 0;
};

}  // namespace Vantori::Common::Postprocessing
