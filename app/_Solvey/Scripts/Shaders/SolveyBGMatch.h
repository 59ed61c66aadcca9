#pragma once

#include "app/_Solvey/Scripts/Shaders/SolveyBGShader.h"

namespace Vantori::Solvey::PostProcessing {

// How "Custom/SolveyBG" tells the room from what is not: its fixed tolerances, the values of one
// draw and the plain arithmetic of one pixel, which the vector kernel repeats operation for
// operation. A plain value; any thread.
class SolveyBGMatch {
 public:
  // Detail: the sum over red, green and blue of |sharp − blurred|, the live frame's less the
  // reference's (the sharp reference is its 3 × 3 mean, the sharp live pixel as below). Below DetailStart it
  // is noise (a third of the sensor's, in the means) and a pixel is judged on the blurred pictures; from
  // DetailStart + 1 / DetailInverseWidth on the live frame has an edge the room lacks, and the pixel is
  // judged on the sharp ones.
  static constexpr float DetailStart = 0.05f;
  static constexpr float DetailInverseWidth = 20.0f;
  // The sharp live pixel is its 3 × 3 mean, unless it differs from that mean by more than the noise
  // does (the sum over the channels from EdgeStart, fully from EdgeStart + 1 / EdgeInverseWidth): a
  // pixel on an edge is judged as itself, so the mean of two colours of a person never passes for the
  // wall between them.
  static constexpr float EdgeStart = 0.1f;
  static constexpr float EdgeInverseWidth = 10.0f;
  // One full step towards "not the room" is a chroma change of 0.08 times the live pixel's brightest
  // channel (never less than ChromaFloor: below that the tolerance is a fixed number of levels, as the
  // sensor noise of dark pixels is), a brightness rise of BrighterTolerance (nothing in the room gets
  // brighter when a person walks in) or a fall of DarkerTolerance (the person's shadow darkens the room
  // by less, dark clothes in front of a light wall by far more). Below BrightFloor a rise is measured
  // in levels, again for the noise of dark pixels. Chroma is compared squared.
  static constexpr float ChromaToleranceSquared = 0.08f * 0.08f;
  static constexpr float ChromaFloor = 0.6f;
  static constexpr float BrighterTolerance = 0.05f;
  static constexpr float BrightFloor = 0.5f;
  static constexpr float DarkerTolerance = 0.55f;
  static constexpr float DarkFloor = 0.05f;
  // The room's brightness a shading ratio is taken against, at least.
  static constexpr float ShadeFloor = 1e-3f;
  static constexpr float OneThird = 1.0f / 3.0f;
  // The 3 × 3 mean: of float values, and of the sum of nine bytes.
  static constexpr float OneNinth = 1.0f / 9.0f;
  static constexpr float NineBytes = 1.0f / (9.0f * 255.0f);

  SolveyBGMatch(const SolveyBGShader::Settings& settings, float exposure);

  float sharpness = 5.5f;  // slope of the weight around a difference of 1
  float exposure = 1.0f;   // the live frame's brightness over the reference's, across the room

  // The foreground weight of one pixel from the live pixel, the 3 × 3 means of the frame and the
  // reference (the room's edge strength in its alpha) and the blurred frame and reference.
  float Weight(const float* frame, const float* frameBox, const float* blurredFrame,
               const float* referenceBox, const float* blurredReference) const;
};

}  // namespace Vantori::Solvey::PostProcessing
