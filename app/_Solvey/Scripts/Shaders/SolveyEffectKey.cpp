/*
 * Computes a chroma key one pixel at a time. The constructor clamps a draw's settings and derives
 * two chroma axes, with limits in squared distance; the const methods then read those values.
 * Pixel measures a colour on the axes, weighs it, and compares opposite neighbours to find how
 * much cloth is mixed in. Draw turns that result into a colour, so it needs the same neighbourhood
 * Pixel was given.
 */
#include "app/_Solvey/Scripts/Shaders/SolveyEffectKey.h"

#include <cmath>

#include "app/_Solvey/Scripts/Shaders/SolveyColorMath.h"

namespace Vantori::Solvey::PostProcessing {

namespace {

using M = SolveyColorMath;

}  // namespace

SolveyEffectKey::SolveyEffectKey(int pass, const SolveyEffectShader::Settings& settings) {
  const float threshold = M::Setting(settings.thresholdSensitivity, 0.3f, 0.7f, 0.5f);
  const float smoothing = M::Setting(settings.smoothing, 0.0f, 0.1f, 0.03f);
  const float scalar = M::Setting(settings.scalar, 0.0f, 50.0f, 10.0f);
  // With threshold 0.5 and smoothing 0.03, the ramp runs from 0.25 to 0.53² = 0.2809, and spillEnd
  // becomes 0.5809. Smoothing 0 makes it a step.
  const float edge = threshold + smoothing;
  thresholdSquared = threshold * threshold;
  inverseSmoothingSquared = M::InverseWidth(edge * edge - thresholdSquared);
  spillStrength = M::Min(scalar * 0.1f, 1.0f);
  spillEnd = edge * edge + SpillSpan;
  pro = pass == SolveyEffectShader::ProPass;
  const float colour[3] = {M::Setting(settings.keyRed, 0.0f, 1.0f, 0.0f),
                           M::Setting(settings.keyGreen, 0.0f, 1.0f, 1.0f),
                           M::Setting(settings.keyBlue, 0.0f, 1.0f, 0.0f)};
  const float mean = (colour[0] + colour[1] + colour[2]) / 3.0f;
  const float chroma[3] = {colour[0] - mean, colour[1] - mean, colour[2] - mean};
  // The early return below leaves both axes zero. Distance 1 lies beyond the largest possible
  // edge, 0.8² = 0.64, and beyond NearEnd, so spill and unmixing stop too.
  const float length = std::sqrt(chroma[0] * chroma[0] + chroma[1] * chroma[1] + chroma[2] * chroma[2]);
  // A grey key has no hue: it keys nothing (every pixel's key distance is 1).
  if (length < 1e-4f) return;
  // The components of e1 sum to zero, so adding equal grey to a pixel leaves its xa unchanged.
  for (int c = 0; c < 3; ++c) e1[c] = chroma[c] / length;
  const float across = 1.0f / std::sqrt(3.0f);  // the grey axis crossed with e1, normalised
  e2[0] = (e1[2] - e1[1]) * across;
  e2[1] = (e1[0] - e1[2]) * across;
  e2[2] = (e1[1] - e1[0]) * across;
  // For key (0, 1, 0) length is about 0.816 and the scale 1.225; the darker green (0, 0.5, 0)
  // still lands at xn = 1.
  saturationScale = M::Max(M::Max(colour[0], colour[1]), colour[2]) / length;
}

SolveyEffectKey::Place SolveyEffectKey::PlaceOf(const float* p) const {
  Place place;
  place.xa = p[0] * e1[0] + p[1] * e1[1] + p[2] * e1[2];
  place.ya = p[0] * e2[0] + p[1] * e2[1] + p[2] * e2[2];
  const float brightest = M::Max(M::Max(p[0], p[1]), p[2]);
  const float s = saturationScale / M::Max(brightest, BrightnessFloor);
  place.xn = place.xa * s;
  place.yn = place.ya * s;
  // Clamped so that colours more saturated than the key gain no distance.
  const float shortfall = M::Max(1.0f - place.xn, 0.0f);
  place.distance = shortfall * shortfall + place.yn * place.yn;
  return place;
}

float SolveyEffectKey::WeightAt(float distance) const {
  return 1.0f - M::Smooth(M::Ramp(distance, thresholdSquared, inverseSmoothingSquared));
}

// Works on chroma not divided by brightness, so Draw can subtract the result along e1 directly.
float SolveyEffectKey::SpillOf(float xa, float ya) {
  return M::Max(xa - SpillCone * M::Abs(ya) - SpillFloor, 0.0f);
}

// The returned pointers alias a and b; a tie keeps a as the cloth.
void SolveyEffectKey::SidesOf(const float* a, const float* b, const float*& cloth, const float*& other,
                              float& most) const {
  const float towardsA = PlaceOf(a).xa;
  const float towardsB = PlaceOf(b).xa;
  const bool takeB = towardsB > towardsA;
  cloth = takeB ? b : a;
  other = takeB ? a : b;
  most = takeB ? towardsB : towardsA;
}

// The kernel's KeyStep one pixel at a time, with the same operations in the same order.
SolveyEffectKey::Keyed SolveyEffectKey::Pixel(const SolveyEffectShader::Neighbourhood& at) const {
  const float* frame = at.frame;
  const float* blurred = at.blurredFrame;
  const float detail =
      M::Abs(frame[0] - blurred[0]) + M::Abs(frame[1] - blurred[1]) + M::Abs(frame[2] - blurred[2]);
  const float sharp = M::Ramp(detail, DetailStart, DetailInverseWidth);
  const float judged[3] = {M::Lerp(blurred[0], frame[0], sharp), M::Lerp(blurred[1], frame[1], sharp),
                           M::Lerp(blurred[2], frame[2], sharp)};
  const Place pixel = PlaceOf(judged);
  Keyed keyed;
  keyed.weight = WeightAt(pixel.distance);
  const float near = M::Clamp01((NearEnd - PlaceOf(blurred).distance) * InverseNearSpan);
  const float spillGate = M::Clamp01((spillEnd - pixel.distance) * InverseSpillSpan);
  float spill = SpillOf(pixel.xa, pixel.ya) * spillStrength * spillGate * near;
  // A fully keyed pixel is already replaced whole, so it is not unmixed.
  const float open =
      keyed.weight < 1.0f ? M::Clamp01((FringeEnd - pixel.distance) * InverseFringeSpan) * near : 0.0f;

  const float *clothAcross, *otherAcross, *clothDown, *otherDown;
  float mostAcross, mostDown;
  SidesOf(at.left, at.right, clothAcross, otherAcross, mostAcross);
  SidesOf(at.above, at.below, clothDown, otherDown, mostDown);
  const bool vertical = mostDown > mostAcross;
  const float* cloth = vertical ? clothDown : clothAcross;
  const float* other = vertical ? otherDown : otherAcross;
  // The more key-ward side may still not be cloth; its own key weight then brings the share down
  // to 0.
  const float clothKeys = WeightAt(PlaceOf(cloth).distance) * open;
  float along = 0.0f, length = 0.0f;
  for (int c = 0; c < 3; ++c) {
    const float step = cloth[c] - other[c];
    along = along + (frame[c] - other[c]) * step;
    length = length + step * step;
  }
  // Projects the pixel onto the line between the sides: (0.5, 0.5, 0) between cloth (0, 1, 0) and
  // (1, 0, 0) gives 1 / 2 = 0.5. The floor prevents division by zero for identical sides.
  keyed.share = M::Clamp01(along / M::Max(length, LeastContrast)) * clothKeys * spillStrength;
  if (pro) {
    const Place room = PlaceOf(at.reference);
    const float dx = pixel.xn - room.xn;
    const float dy = pixel.yn - room.yn;
    const float change = M::Ramp(dx * dx + dy * dy, ChangeStartSquared, ChangeInverseWidthSquared);
    keyed.weight = keyed.weight * change;
    spill = spill * change;
    keyed.share = keyed.share * change;
  }
  // The share applies to what the weight leaves: 0.5 and 0.5 report 0.75.
  keyed.total = keyed.weight + (1.0f - keyed.weight) * keyed.share;
  keyed.loose = spill * (1.0f - clothKeys);
  // Where the pixel may not be an edge the cloth's colour is not used: 0, as in the kernel.
  for (int c = 0; c < 3; ++c) keyed.cloth[c] = open > 0.0f ? cloth[c] : 0.0f;
  return keyed;
}

void SolveyEffectKey::Draw(const Keyed& keyed, const SolveyEffectShader::Neighbourhood& at,
                           float (&out)[4]) const {
  for (int c = 0; c < 3; ++c) {
    const float clean = at.frame[c] - keyed.loose * e1[c];
    // Swapping cloth for reference before the blend keeps the foreground's part: that half-green
    // pixel over blue (0, 0, 1), with weight and loose 0, becomes (0.5, 0, 0.5).
    out[c] = M::Lerp(clean + keyed.share * (at.reference[c] - keyed.cloth[c]), at.reference[c], keyed.weight);
  }
  out[3] = M::Lerp(at.frame[3], at.reference[3], keyed.total);
}

}  // namespace Vantori::Solvey::PostProcessing
