#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/PixelView.h"
#include "engine/render/ShaderPass.h"

namespace Vantori::Solvey::PostProcessing {

// "Custom/SolveyBG": keeps the live frame (main texture) where it differs from the reference image
// "_bg" (the person) and shows "_background" where it still shows the room, tolerant of exposure
// changes and of the person's shadow; "_fgblur" and "_bgblur" are the blurred frame and reference,
// "scalar" (0 to 50) how sharply the difference decides. Inputs of any size are sampled at the
// target's pixels. The pass keeps the room's pictures as bytes between draws (12 bytes a pixel),
// remade when one of their textures is published again. Draws run on the renderer's threads.
class SolveyBGShader : public Engine::ShaderPass {
 public:
  static constexpr const char* Name = "Custom/SolveyBG";

  // The values one draw works with, as read from a material.
  struct Settings {
    float scalar = 10.0f;  // 0 to 50; clamped to that range
  };
  // The pictures one draw reads: the main texture, "_bg", "_fgblur", "_bgblur" and "_background".
  struct Inputs {
    Engine::PixelView frame;
    Engine::PixelView reference;
    Engine::PixelView blurredFrame;
    Engine::PixelView blurredReference;
    Engine::PixelView background;
  };

  // Adds the shader (one pass, scalar 10 by default) to the registry, replacing an earlier one.
  // Main thread.
  static void Register();

  // The live frame's brightness over the reference's across the room: the median ratio of the two
  // blurred pictures over a grid of points, so that a change of exposure or light over the whole
  // frame is not taken for a person, while a person covering part of it does not move the median.
  // Within 0.8 to 1.25; 1 when too little of the picture is bright enough to tell. The pass works it
  // out once a draw. Any thread.
  static float ExposureRatio(const Engine::PixelView& blurredFrame,
                             const Engine::PixelView& blurredReference);
  // The foreground weight of one pixel from its colours (RGBA, 0 to 1): 0 shows the background
  // picture, 1 keeps the live frame, between blends them. The frame comes as the pixel and as the
  // mean of the 3 × 3 pixels around it (edge pixels repeated), the reference as that mean; the
  // reference's two pictures rounded to 8 bits as the pass keeps them; `exposureRatio` as
  // ExposureRatio gives it for the draw. It is the number that decides the pixel, in the pass and
  // in its reference alike. Any thread.
  static float ForegroundWeight(const Settings& settings, float exposureRatio, const float (&frame)[4],
                                const float (&frameBox)[4], const float (&blurredFrame)[4],
                                const float (&referenceBox)[4], const float (&blurredReference)[4]);
  // ForegroundWeight of every pixel of a width × height picture (rows top first, `weights` holds
  // width × height floats), computed by the pass's own vector code: the mask it draws with.
  // Main thread (rows go to the renderer's workers).
  static void DrawForegroundWeights(const Inputs& inputs, const Settings& settings, int width, int height,
                                    float* weights);
  // The pass drawn pixel by pixel in plain code: the measure the pass is checked against. When
  // `weights` is not null it receives each pixel's ForegroundWeight as DrawForegroundWeights lays
  // them out. Any thread.
  static void DrawReference(const Inputs& inputs, const Engine::MutablePixelView& target,
                            const Settings& settings, float* weights = nullptr);

  bool Prepare(const Engine::DrawContext& draw) override;
  void Run(const Engine::DrawContext& draw, int begin, int end) const override;

 private:
  // Which published texture a kept picture was made from.
  struct KeptFrom {
    Engine::ObjectHandle texture;
    std::uint64_t version = 0;
    const std::uint8_t* data = nullptr;
    friend bool operator==(const KeptFrom&, const KeptFrom&) = default;
  };

  Inputs inputs_;
  Settings settings_;
  float exposure_ = 1.0f;
  std::array<KeptFrom, 3> keptFrom_{};
  int keptWidth_ = 0;
  int keptHeight_ = 0;
  // The reference's 3 × 3 means, the blurred reference and the background, RGBA bytes.
  std::vector<std::uint8_t> roomBox_;
  std::vector<std::uint8_t> roomBlur_;
  std::vector<std::uint8_t> picture_;
};

}  // namespace Vantori::Solvey::PostProcessing
