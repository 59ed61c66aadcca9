#pragma once

#include "engine/render/PixelView.h"
#include "engine/render/ShaderPass.h"

namespace Vantori::Solvey::PostProcessing {

// "Custom/SolveyEffect": where the live frame (main texture) shows the key colour
// ("colorToReplace_r/_g/_b"), the reference image "_bg" shows, the cloth's edge unmixed; pass 1 (pro)
// keys only colours that also differ from the reference. "thresholdSensitivity" is how far from the
// key still counts, "smoothing" the soft edge, "scalar" the strength of the fringe and spill removal
// (full from 10), "_fgblur" the blurred frame; values are clamped to their ranges, inputs of any
// size sampled at the target's pixels. Draws run on the renderer's threads.
class SolveyEffectShader : public Engine::ShaderPass {
 public:
  static constexpr const char* Name = "Custom/SolveyEffect";
  static constexpr int ThemedPass = 0;
  static constexpr int ProPass = 1;

  // The values one draw works with, as read from a material, with their defaults and ranges.
  struct Settings {
    float scalar = 10.0f;               // 0 to 50
    float thresholdSensitivity = 0.5f;  // 0.3 to 0.7
    float smoothing = 0.03f;            // 0 to 0.1
    float keyRed = 0.0f;
    float keyGreen = 1.0f;
    float keyBlue = 0.0f;
  };
  // The pictures one draw reads: the main texture, "_bg" and "_fgblur".
  struct Inputs {
    Engine::PixelView frame;
    Engine::PixelView reference;
    Engine::PixelView blurredFrame;
  };

  // Adds the shader (passes 0 and 1, the defaults above) to the registry, replacing an earlier
  // one. Main thread.
  static void Register();

  // One pixel as the key sees it, colours RGBA 0 to 1: the live frame there and two pixels to its
  // left, right, above and below (the picture's edge pixels repeated; a fringe pixel takes the
  // cloth's colour from them), the blurred frame and the reference there.
  struct Neighbourhood {
    float frame[4];
    float left[4];
    float right[4];
    float above[4];
    float below[4];
    float blurredFrame[4];
    float reference[4];
  };

  // The key weight of one pixel: 0 keeps the live frame, 1 shows the reference, between is how much
  // of the output is the reference's (at the cloth's edge, the cloth's share of the pixel, which is
  // given to the room). It is the number that decides the pixel, in the pass and in its reference
  // alike. Any thread.
  static float KeyWeight(int pass, const Settings& settings, const Neighbourhood& pixel);
  // KeyWeight of every pixel of a width × height picture (rows top first, `weights` holds
  // width × height floats), computed by the pass's own vector code: the mask it draws with.
  // Main thread (rows go to the renderer's workers).
  static void DrawKeyWeights(const Inputs& inputs, int pass, const Settings& settings, int width, int height,
                             float* weights);
  // The pass drawn pixel by pixel in plain code: the measure the pass is checked against. When
  // `weights` is not null it receives each pixel's KeyWeight as DrawKeyWeights lays them out. Any
  // thread.
  static void DrawReference(const Inputs& inputs, const Engine::MutablePixelView& target, int pass,
                            const Settings& settings, float* weights = nullptr);

  explicit SolveyEffectShader(int pass) : pass_(pass) {}

  bool Prepare(const Engine::DrawContext& draw) override;
  void Run(const Engine::DrawContext& draw, int begin, int end) const override;

 private:
  int pass_;
  Inputs inputs_;
  Settings settings_;
};

}  // namespace Vantori::Solvey::PostProcessing
