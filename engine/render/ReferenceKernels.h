#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/PixelView.h"

namespace Engine {

// PixelKernels written one value at a time, with the same arithmetic in the same order: the measure
// the vectorised kernels are checked against. Also a whole plain copy done pixel by pixel, the
// measure of Graphics::Blit. Any thread.
class ReferenceKernels {
 public:
  // A byte is read as byte × ByteScale; a float is written as ToByte(value).
  static constexpr float ByteScale = 1.0f / 255.0f;
  static std::uint8_t ToByte(float value);

  static void CopyBytes(const std::uint8_t* src, std::uint8_t* dst, std::size_t count);
  static void BytesToFloats(const std::uint8_t* src, float* dst, std::size_t count);
  static void FloatsToBytes(const float* src, std::uint8_t* dst, std::size_t count);
  static void RgbToRgba(const std::uint8_t* rgb, std::uint8_t* rgba, std::size_t pixels);
  static void RgbaToRgb(const std::uint8_t* rgba, std::uint8_t* rgb, std::size_t pixels);
  static void LerpBytes(const std::uint8_t* a, const std::uint8_t* b, float t, float* dst, std::size_t count);
  static void LerpFloats(const float* a, const float* b, float t, float* dst, std::size_t count);
  static void BilinearTaps(int width, float u0, float du, int count, std::int32_t* first,
                           std::int32_t* second, float* weight);
  static void LerpPixels(const float* row, const std::int32_t* first, const std::int32_t* second,
                         const float* weight, float* dst, int count);
  static void NearestRow(const float* row, int width, float u0, float du, float* dst, int count);
  static void BilinearPoints(const PixelView& src, const float* u, const float* v, float* dst, int count);
  static void NearestPoints(const PixelView& src, const float* u, const float* v, float* dst, int count);
  static void FillBytes(std::uint8_t* dst, const std::uint8_t (&rgba)[4], std::size_t pixels);
  static void FillFloats(float* dst, const float (&rgba)[4], std::size_t pixels);

  // The plain copy of Graphics::Blit: `src` over the whole of `dst`, bilinear when the sizes differ,
  // converted to the target's format. An empty source gives transparent black.
  static void Blit(const PixelView& src, const MutablePixelView& dst);
  // One texel of `src` as RGBA floats (x from the left, y from the top row), clamped to the edges.
  static void Texel(const PixelView& src, int x, int y, float (&rgba)[4]);
};

}  // namespace Engine
