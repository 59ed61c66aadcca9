/*
 * Keeps a picture's pixels in memory, rows packed top first, while pixel coordinates count y
 * upwards from the bottom row; Offset turns one into the other. Single colours go in through
 * Encode and out through Decode, and whole rows pass through Sampler::ConvertRow. SetPixel,
 * SetPixels, Fill and ReadPixels change the memory without bumping the version, so the converted
 * copy behind Rgba() stays old until something else bumps it. SetRgba, Replace and Reinitialize
 * bump it themselves.
 */
#include "engine/render/Texture2D.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sampler.h"

namespace Engine {

namespace {

// A negative size becomes 0, which gives an empty texture without a warning.
int ClampSize(int size, const char* what) {
  if (size > MaxTextureSize) {
    Log::Warning(fmt::format("[Texture2D] A {} of {} pixels is more than {}; using {}", what, size,
                             MaxTextureSize, MaxTextureSize));
    return MaxTextureSize;
  }
  return std::max(size, 0);
}

// Rectangle coordinates in whole pixels; values far outside any picture are cut down before rounding.
int ToPixel(float value) {
  // NaN and infinities become 0 here, since lround has no defined result for them; an infinite
  // width therefore reads as an empty rectangle.
  if (!std::isfinite(value)) return 0;
  // With both terms held to this limit, x + w in ReadPixels stays within 8 × MaxTextureSize.
  // Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
  const float limit = 4.0f * static_cast<float>(MaxTextureSize);
  return static_cast<int>(std::lround(std::clamp(value, -limit, limit)));
}

// Byte formats clamp and round, the float format keeps the value as it is: a red of 1.5 is stored
// as 255 in RGBA32 but as 1.5 in RGBAFloat. RGB24 drops alpha.
void Encode(Color color, TextureFormat format, std::uint8_t* pixel) {
  switch (format) {
    case TextureFormat::RGB24:
      pixel[0] = ReferenceKernels::ToByte(color.r);
      pixel[1] = ReferenceKernels::ToByte(color.g);
      pixel[2] = ReferenceKernels::ToByte(color.b);
      break;
    case TextureFormat::RGBA32:
      pixel[0] = ReferenceKernels::ToByte(color.r);
      pixel[1] = ReferenceKernels::ToByte(color.g);
      pixel[2] = ReferenceKernels::ToByte(color.b);
      pixel[3] = ReferenceKernels::ToByte(color.a);
      break;
    case TextureFormat::RGBAFloat: {
      const float values[4] = {color.r, color.g, color.b, color.a};
      std::memcpy(pixel, values, sizeof values);
      break;
    }
  }
}

// Bytes read the way the renderer reads them.
Color Decode(const std::uint8_t* pixel, TextureFormat format) {
  constexpr float Scale = ReferenceKernels::ByteScale;
  switch (format) {
    case TextureFormat::RGB24:
      // RGB24 stores no alpha, so a colour written with alpha 0.5 comes back opaque.
      return {pixel[0] * Scale, pixel[1] * Scale, pixel[2] * Scale, 1.0f};
    case TextureFormat::RGBA32:
      return {pixel[0] * Scale, pixel[1] * Scale, pixel[2] * Scale, pixel[3] * Scale};
    case TextureFormat::RGBAFloat: {
      float values[4];
      std::memcpy(values, pixel, sizeof values);
      return {values[0], values[1], values[2], values[3]};
    }
  }
  return Color::Clear;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
  Allocate(width, height, format);
}

// Built at the first call and shared by all callers. The static owns it, so callers must not
// delete it.
const Texture2D* Texture2D::WhiteTexture() {
  static const std::unique_ptr<Texture2D> white = [] {
    auto texture = std::make_unique<Texture2D>(4, 4);
    texture->Fill(Color::White);
    texture->Apply();
    texture->SetName("White");
    return texture;
  }();
  return white.get();
}

// Moving the name out first leaves the sizes, format and pixels in place for Replace. If Replace
// refuses the picture, its name and format have been taken over all the same.
Texture2D::Texture2D(DecodedPicture&& picture) : format_(picture.format) {
  SetName(std::move(picture.name));
  Replace(std::move(picture));
}

// Takes over the picture's memory instead of copying it. The byte count must match exactly: 4 x 3
// pixels of RGBA32 need 48. A side above MaxTextureSize is refused rather than cut as in Allocate,
// because the pixels are already laid out for that width.
void Texture2D::Replace(DecodedPicture&& picture) {
  const std::size_t bytes = static_cast<std::size_t>(std::max(picture.width, 0)) *
                            static_cast<std::size_t>(std::max(picture.height, 0)) *
                            BytesPerPixel(picture.format);
  if (picture.pixels.Size() != bytes || picture.width > MaxTextureSize || picture.height > MaxTextureSize) {
    Log::Error(
        fmt::format("[Texture2D] A picture of {} x {} pixels came with {} bytes; the texture stays as it was",
                    picture.width, picture.height, picture.pixels.Size()));
    return;
  }
  width_ = picture.width;
  height_ = picture.height;
  format_ = picture.format;
  pixels_ = std::move(picture.pixels);
  Touch();
}

// The old pixels are lost even when the size stays the same. The version is left alone;
// Reinitialize bumps it afterwards.
void Texture2D::Allocate(int width, int height, TextureFormat format) {
  width_ = ClampSize(width, "width");
  height_ = ClampSize(height, "height");
  format_ = format;
  const std::size_t bytes =
      static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * BytesPerPixel(format_);
  if (!pixels_.Allocate(bytes)) {
    Log::Error(fmt::format("[Texture2D] Out of memory for a texture of {} x {} pixels; it stays empty",
                           width_, height_));
    // With both sizes 0, the range checks in GetPixel, SetPixel and Pixels keep them off the
    // memory that could not be had.
    width_ = 0;
    height_ = 0;
  }
}

std::span<const std::uint8_t> Texture2D::Rgba() const {
  if (format_ == TextureFormat::RGBA32) return RawData();
  return ConvertedRgba(Pixels());
}

PixelView Texture2D::Pixels() const {
  if (width_ == 0 || height_ == 0) return {};
  // Rows have no padding: 5 pixels of RGB24 give a stride of 15 bytes. The view goes stale once
  // Allocate or Replace changes the memory.
  return {pixels_.Data(), width_, height_, format_,
          static_cast<std::size_t>(width_) * BytesPerPixel(format_)};
}

// Requires x and y inside the picture; callers clamp or check first. In a 4 x 3 RGBA32 texture,
// (1, 0) lies in the last stored row: (2 × 4 + 1) × 4 = 36, while (0, 2) is byte 0.
std::size_t Texture2D::Offset(int x, int y) const {
  return (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)) *
         BytesPerPixel(format_);
}

Color Texture2D::GetPixel(int x, int y) const {
  // Must come before the clamps: with a size of 0 the upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  if (width_ == 0 || height_ == 0) return Color::Clear;
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return Decode(pixels_.Data() + Offset(x, y), format_);
}

void Texture2D::SetPixel(int x, int y, Color color) {
  // Writes outside are dropped, whereas GetPixel reads the nearest edge pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Encode(color, format_, pixels_.Data() + Offset(x, y));
}

// Bottom row first, left to right, the order SetPixels expects, so the result can be handed
// straight back to it.
std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> colors;
  colors.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) colors.push_back(Decode(pixels_.Data() + Offset(x, y), format_));
  }
  return colors;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (colors.size() != count) {
    Log::Warning(
        fmt::format("[Texture2D] SetPixels got {} colours for a texture of {} x {} pixels; nothing changed",
                    colors.size(), width_, height_));
    return;
  }
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Encode(colors[static_cast<std::size_t>(y) * width_ + x], format_, pixels_.Data() + Offset(x, y));
    }
  }
}

void Texture2D::Fill(Color color) {
  const std::size_t step = BytesPerPixel(format_);
  if (pixels_.Size() == 0) return;
  std::uint8_t* data = pixels_.Data();
  Encode(color, format_, data);
  // The first pixel is encoded once and its bytes repeated. For 2 x 2 pixels of RGB24 the copies
  // go to bytes 3, 6 and 9.
  for (std::size_t i = step; i < pixels_.Size(); i += step) std::memcpy(data + i, data, step);
}

void Texture2D::SetRgba(std::span<const std::uint8_t> rgba) {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (rgba.size() != count * 4) {
    Log::Warning(
        fmt::format("[Texture2D] SetRgba got {} bytes for a texture of {} x {} pixels; nothing changed",
                    rgba.size(), width_, height_));
    return;
  }
  // The input is top row first, unlike SetPixels. That is the stored order and rows have no
  // padding, so the whole picture converts as one long row.
  Sampler::ConvertRow(rgba.data(), TextureFormat::RGBA32, pixels_.Data(), format_, static_cast<int>(count));
  Touch();
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  Allocate(width, height, format);
  // Bumped even when the allocation failed, so cached copies do not go on showing the old picture.
  Touch();
}

// The rectangle and the destination both count y from the bottom.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  const RenderTexture* active = RenderTexture::Active();
  if (active == nullptr) {
    Log::Warning("[Texture2D] ReadPixels: there is no active render target; nothing read");
    return;
  }
  const PixelView src = active->Pixels();
  if (src.Empty()) {
    Log::Warning(
        fmt::format("[Texture2D] ReadPixels: the active render target of {} x {} pixels is not created; "
                    "nothing read",
                    active->Width(), active->Height()));
    return;
  }
  const int x = ToPixel(source.x);
  const int y = ToPixel(source.y);
  const int w = std::max(ToPixel(source.width), 0);
  const int h = std::max(ToPixel(source.height), 0);
  // The part of the rectangle inside the target, then the part of that which lands inside this texture.
  int left = std::max(x, 0);
  int bottom = std::max(y, 0);
  int right = std::min(x + w, src.width);
  int top = std::min(y + h, src.height);
  // Adding the shift turns a target coordinate into one of this texture. With x = 10 and destX =
  // -3 it is -13, so left rises to 13 and the first three columns are skipped; a texture 8 wide
  // then ends the copy at column 21.
  const int shiftX = destX - x;
  const int shiftY = destY - y;
  left = std::max(left, -shiftX);
  bottom = std::max(bottom, -shiftY);
  right = std::min(right, width_ - shiftX);
  top = std::min(top, height_ - shiftY);
  // Also catches a rectangle without area and an empty texture, so the loop below has at least one
  // pixel a row.
  if (left >= right || bottom >= top) {
    Log::Warning(
        fmt::format("[Texture2D] ReadPixels: the rectangle ({}, {}, {}, {}) at ({}, {}) lies outside the "
                    "{} x {} render target or the {} x {} texture; nothing read",
                    x, y, w, h, destX, destY, src.width, src.height, width_, height_));
    return;
  }
  if (left != x || bottom != y || right != x + w || top != y + h) {
    Log::Warning(
        fmt::format("[Texture2D] ReadPixels: the rectangle ({}, {}, {}, {}) at ({}, {}) reaches outside the "
                    "{} x {} render target or the {} x {} texture; reading the part inside",
                    x, y, w, h, destX, destY, src.width, src.height, width_, height_));
  }
  const std::size_t srcStep = BytesPerPixel(src.format);
  for (int row = bottom; row < top; ++row) {
    // Row counts from the top, so the row is flipped here, as Offset does for the destination, and
    // the picture stays upright.
    const std::uint8_t* from = src.Row(src.height - 1 - row) + static_cast<std::size_t>(left) * srcStep;
    std::uint8_t* to = pixels_.Data() + Offset(left + shiftX, row + shiftY);
    Sampler::ConvertRow(from, src.format, to, format_, right - left);
  }
}

}  // namespace Engine
