#pragma once

#include <cstring>

#include "engine/core/Mathf.h"
#include "engine/render/PixelView.h"
#include "engine/render/ReferenceKernels.h"

namespace Platform {

// Where one picture of a packed texture lies, in texture coordinates (u to the right, v upwards), and
// the mapping of a target's texture coordinates onto it. Samples are held within the picture's
// outermost texel centres, so that bilinear taps never reach into the picture beside it.
struct PackedRegion {
  float u0 = 0.0f;
  float v0 = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
  float uMin = 0.0f;
  float uMax = 1.0f;
  float vMin = 0.0f;
  float vMax = 1.0f;

  // The part (u0, v0, width, height) of a texture of the given size in texels.
  static PackedRegion Of(float u0, float v0, float width, float height, int textureWidth, int textureHeight) {
    const float texelU = 0.5f / static_cast<float>(textureWidth > 0 ? textureWidth : 1);
    const float texelV = 0.5f / static_cast<float>(textureHeight > 0 ? textureHeight : 1);
    return {u0, v0, width, height, u0 + texelU, u0 + width - texelU, v0 + texelV, v0 + height - texelV};
  }
  float U(float u) const { return Engine::Mathf::Clamp(u0 + width * u, uMin, uMax); }
  float V(float v) const { return Engine::Mathf::Clamp(v0 + height * v, vMin, vMax); }

  // A target's texture coordinates at the centre of pixel (x, y), rows counted from the top.
  static float TargetU(int x, int width) {
    return (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
  }
  static float TargetV(int y, int height) {
    return 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
  }
  // Row y of RGBA floats into a render target (8-bit RGBA or float), rounded as the renderer rounds; for the
  // plain references of the kernels.
  static void StoreReferenceRow(const float* rgba, const Engine::MutablePixelView& target, int y) {
    const std::size_t values = static_cast<std::size_t>(target.width) * 4;
    if (target.format == Engine::TextureFormat::RGBAFloat) {
      std::memcpy(target.Row(y), rgba, values * sizeof(float));
    } else {
      Engine::ReferenceKernels::FloatsToBytes(rgba, target.Row(y), values);
    }
  }
};

}  // namespace Platform
