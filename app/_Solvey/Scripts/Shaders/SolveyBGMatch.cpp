/*
 * Rates how far one live pixel is from the room's reference, from 0 for room to 1 for foreground.
 * The constructor turns a setting into the slope of that weight. Weight picks sharp or blurred
 * colours by how much the detail differs, then measures chroma, brightening and darkening apart,
 * and the largest of the three decides.
 */
#include "app/_Solvey/Scripts/Shaders/SolveyBGMatch.h"

#include <cmath>

#include "app/_Solvey/Scripts/Shaders/SolveyColorMath.h"

namespace Vantori::Solvey::PostProcessing {

namespace {

using M = SolveyColorMath;

}  // namespace

SolveyBGMatch::SolveyBGMatch(const SolveyBGShader::Settings& settings, float exposure) : exposure(exposure) {
  // The weight runs from 0 to 1 over a difference of 1 ± 1 / (1 + scalar): soft at 0, nearly a
  // step at 50.
  sharpness = (1.0f + SolveyColorMath::Setting(settings.scalar, 0.0f, 50.0f, 10.0f)) * 0.5f;
}

// The kernel's MatchStep one pixel at a time, with the same operations in the same order.
float SolveyBGMatch::Weight(const float* frame, const float* frameBox, const float* blurredFrame,
                            const float* referenceBox, const float* blurredReference) const {
  const float edge = M::Ramp(M::Abs(frame[0] - frameBox[0]) + M::Abs(frame[1] - frameBox[1]) +
                                 M::Abs(frame[2] - frameBox[2]) - referenceBox[3],
                             EdgeStart, EdgeInverseWidth);
  float sharpLive[3], liveDetail[3], roomDetail[3];
  for (int c = 0; c < 3; ++c) {
    sharpLive[c] = M::Lerp(frameBox[c], frame[c], edge);
    liveDetail[c] = sharpLive[c] - blurredFrame[c];
    roomDetail[c] = referenceBox[c] - blurredReference[c];
  }
  const float detail = M::Abs(liveDetail[0] - roomDetail[0]) + M::Abs(liveDetail[1] - roomDetail[1]) +
                       M::Abs(liveDetail[2] - roomDetail[2]);
  const float roomEdge = M::Abs(roomDetail[0]) + M::Abs(roomDetail[1]) + M::Abs(roomDetail[2]);
  const float sharp = M::Ramp(detail, DetailStart, DetailInverseWidth);
  // Both ramps must open, so in front of a plain wall a live edge leaves the room on its blurred
  // colour.
  const float roomSharp = sharp * M::Ramp(roomEdge, DetailStart, DetailInverseWidth);
  float l[3], p[3];
  for (int c = 0; c < 3; ++c) {
    l[c] = M::Lerp(blurredFrame[c], sharpLive[c], sharp);
    p[c] = M::Lerp(blurredReference[c], referenceBox[c], roomSharp);
  }
  const float liveMean = (l[0] + l[1] + l[2]) * OneThird;
  const float roomMean = (p[0] + p[1] + p[2]) * OneThird;
  const float live = M::Max(liveMean, 0.0f);
  const float room = M::Max(roomMean, 0.0f);
  // Scaling the room's colour offsets by this ratio keeps an even shadow from counting as chroma:
  // live (0.3, 0.2, 0.1) over room (0.6, 0.4, 0.2) has shade 0.5 and gives d = 0.
  const float shade = live / M::Max(room, ShadeFloor);
  float d[3];
  for (int c = 0; c < 3; ++c) d[c] = (l[c] - liveMean) - (p[c] - roomMean) * shade;
  const float norm = M::Max(M::Max(M::Max(l[0], l[1]), l[2]), ChromaFloor);
  const float chroma = (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / (norm * norm * ChromaToleranceSquared);
  const float expected = room * exposure;
  const float riseScale = M::Max(expected, BrightFloor) * BrighterTolerance;
  const float fallScale = M::Max(expected, DarkFloor) * DarkerTolerance;
  // One division serves both sides, and the floors keep it off zero. Expected 0.4 gives scales
  // 0.025 and 0.22, so live 0.45 is 2 steps brighter but 0.35 only 0.23 darker.
  const float inverse = 1.0f / (riseScale * fallScale);
  const float brighter = (live - expected) * fallScale * inverse;
  const float darker = (expected - live) * riseScale * inverse;
  const float difference = M::Max(M::Max(chroma, brighter), darker);
  // A difference of 1 gives 0.5 at any slope; at 5.5 the weight is 0 up to about 0.91 and 1 from
  // about 1.09.
  return M::Clamp01(0.5f + (difference - 1.0f) * sharpness);
}

}  // namespace Vantori::Solvey::PostProcessing
