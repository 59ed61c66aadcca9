/*
 * Owns the memory of a drawable picture and remembers which one is the current target. The size is
 * fixed at construction, while the memory comes with Create and goes with Release, and created_
 * tells which state holds. Target creates on demand because it is about to be written; Pixels
 * never allocates and gives an empty view instead.
 */
#include "engine/render/RenderTexture.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Engine {

namespace {

Ref<RenderTexture>& ActiveTarget() {
  static Ref<RenderTexture> active;
  return active;
}

int ClampSize(int size) {
  if (size > MaxTextureSize) {
    Log::Warning(fmt::format("[RenderTexture] A side of {} pixels is more than {}; using {}", size,
                             MaxTextureSize, MaxTextureSize));
    return MaxTextureSize;
  }
  // A negative side becomes 0, which Create later refuses.
  return std::max(size, 0);
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, RenderTextureFormat format)
    : width_(ClampSize(width)), height_(ClampSize(height)), format_(format) {}

bool RenderTexture::Create() {
  if (created_) return true;
  if (width_ == 0 || height_ == 0) {
    Log::Warning(
        fmt::format("[RenderTexture] Cannot create a render texture of {} x {} pixels", width_, height_));
    return false;
  }
  // Widened before multiplying, so the byte count is not worked out in int.
  const std::size_t bytes =
      static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * BytesPerPixel(PixelFormat());
  if (!pixels_.Allocate(bytes)) {
    Log::Error(
        fmt::format("[RenderTexture] Out of memory for a render texture of {} x {} pixels", width_, height_));
    return false;
  }
  created_ = true;
  Touch();
  return true;
}

void RenderTexture::Release() {
  if (!created_) return;
  pixels_.Free();
  created_ = false;
  Touch();
}

std::span<const std::uint8_t> RenderTexture::Rgba() const {
  // This format needs no conversion, so the caller gets a view straight into pixels_, valid only
  // until Release.
  if (created_ && format_ == RenderTextureFormat::Default) return {pixels_.Data(), pixels_.Size()};
  return ConvertedRgba(Pixels());
}

PixelView RenderTexture::Pixels() const {
  if (!created_) return {};
  return {pixels_.Data(), width_, height_, PixelFormat(),
          static_cast<std::size_t>(width_) * BytesPerPixel(PixelFormat())};
}

MutablePixelView RenderTexture::Target() {
  if (!Create()) return {};
  return {pixels_.Data(), width_, height_, PixelFormat(),
          static_cast<std::size_t>(width_) * BytesPerPixel(PixelFormat())};
}

RenderTexture* RenderTexture::Active() {
  return ActiveTarget().Get();
}

void RenderTexture::SetActive(RenderTexture* target) {
  ActiveTarget() = target;
}

}  // namespace Engine
