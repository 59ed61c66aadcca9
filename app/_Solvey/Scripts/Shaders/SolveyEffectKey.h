#pragma once

#include "app/_Solvey/Scripts/Shaders/SolveyEffectShader.h"

namespace Vantori::Solvey::PostProcessing {

// The key of one draw of "Custom/SolveyEffect": its fixed limits, the values worked out once from a
// draw's settings, and the plain arithmetic of one pixel, which the vector kernel repeats operation
// for operation. A plain value; any thread.
class SolveyEffectKey {
 public:
  // Detail of a pixel: the sum over red, green and blue of |frame − blurred frame|. Below DetailStart
  // it is sensor noise and the pixel is judged on the blurred frame, which carries about a fourteenth
  // of the noise; from DetailStart + 1 / DetailInverseWidth on it is an edge, judged on the frame
  // itself, so the key follows the edge to the pixel instead of the blur's spread.
  static constexpr float DetailStart = 0.08f;
  static constexpr float DetailInverseWidth = 12.5f;
  // Pixels darker than this (their brightest channel) count as this bright when their chroma is
  // measured against their brightness, so the noise of near-black pixels cannot look like saturation.
  static constexpr float BrightnessFloor = 0.1f;
  // Spill is the part of a pixel's key-ward chroma beyond SpillCone × its chroma across the key
  // direction: hues more than 45° from the key (yellows and cyans next to a green key) have none.
  static constexpr float SpillCone = 1.0f;
  // Away from the cloth, spill suppression fades out over this much squared key distance beyond the
  // edge of the key: it reaches colours that are nearly key, not merely greenish ones.
  static constexpr float SpillSpan = 0.3f;
  static constexpr float InverseSpillSpan = 1.0f / SpillSpan;
  // Key-ward chroma of up to about two levels is a colour's own tint or noise, not spill.
  static constexpr float SpillFloor = 2.0f / 255.0f;
  // A pixel at the cloth's edge is unmixed from the two colours on either side of it, this many
  // pixels away: past the one-pixel soft edge, near enough to share the cloth's shading.
  static constexpr int Reach = 2;
  // Pixels count as a possible edge of the cloth up to a squared key distance of FringeEnd (fully up
  // to 0.8): a mix of cloth and any other colour, down to a tenth of cloth, lies within.
  static constexpr float FringeEnd = 0.95f;
  static constexpr float InverseFringeSpan = 1.0f / (0.95f - 0.8f);
  // The cloth is near where the blurred frame holds some of its colour: up to a squared key distance
  // of NearEnd there (fully up to 0.8), a few pixels around the cloth. Only there do edges get
  // unmixed and spill come out: the cloth is what casts it.
  static constexpr float NearEnd = 0.92f;
  static constexpr float InverseNearSpan = 1.0f / (0.92f - 0.8f);
  // The squared colour difference of the two sides below which they are too alike to unmix by.
  static constexpr float LeastContrast = 1e-4f;
  // The pro pass keys a pixel only when its brightness-relative chroma differs from the reference's
  // by more than 0.2, fully from 0.35: above the noise of a single reference frame in a dark key-
  // coloured thing, far below the difference of the cloth and the room. Compared squared, as every
  // distance here.
  static constexpr float ChangeStartSquared = 0.2f * 0.2f;
  static constexpr float ChangeInverseWidthSquared = 1.0f / (0.35f * 0.35f - 0.2f * 0.2f);

  SolveyEffectKey(int pass, const SolveyEffectShader::Settings& settings);

  // The values every pixel of the draw is keyed with.
  float e1[3] = {};  // unit direction of the key colour in the chroma plane (RGB minus its mean)
  float e2[3] = {};  // unit direction across it in that plane
  // Turns chroma ÷ brightness into a fraction of the key colour's own: the key lands at 1.
  float saturationScale = 0.0f;
  // The soft edge runs from threshold² to (threshold + smoothing)² in squared key distance.
  float thresholdSquared = 0.25f;
  float inverseSmoothingSquared = 0.0f;
  float spillStrength = 1.0f;
  // Away from the cloth, spill comes out of colours up to spillEnd in squared key distance.
  float spillEnd = 1.0f;
  bool pro = false;

  // What the key makes of one pixel: its reference weight as reported (total), and what the output
  // is made from.
  struct Keyed {
    float total;
    float weight;
    float loose;  // spill taken out where no keyed cloth is beside
    float share;  // the cloth's share, given to the room
    float cloth[3];
  };

  // One pixel, as the kernel keys it.
  Keyed Pixel(const SolveyEffectShader::Neighbourhood& at) const;
  // The output pixel the kernel draws from a keyed pixel.
  void Draw(const Keyed& keyed, const SolveyEffectShader::Neighbourhood& at, float (&out)[4]) const;

 private:
  // A colour's place relative to the key, as the kernel's PlaceOf.
  struct Place {
    float xa, ya, xn, yn, distance;  // distance squared
  };

  Place PlaceOf(const float* p) const;
  float WeightAt(float distance) const;
  static float SpillOf(float xa, float ya);
  // The cloth side and the other side of a pixel from two opposite neighbours, as the kernel's.
  void SidesOf(const float* a, const float* b, const float*& cloth, const float*& other, float& most) const;
};

}  // namespace Vantori::Solvey::PostProcessing
