#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/DecodedPicture.h"
#include "engine/render/PixelStore.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFormat.h"

namespace Engine {

// A texture whose pixels code reads and writes on the main thread, in one of three formats. Pixel
// (0, 0) is the bottom-left corner, as texture coordinates count; the memory holds rows top first.
// Changes made through the pixel operations reach the painter at Apply; the renderer reads the
// memory as it is. Sizes are clamped to 0..MaxTextureSize.
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  // Takes over a decoded picture's memory without a copy, and its name.
  explicit Texture2D(DecodedPicture&& picture);

  // A small opaque white picture shared by the whole process, for what draws a plain colour where
  // a texture is expected.
  static const Texture2D* WhiteTexture();

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  TextureFormat Format() const { return format_; }
  // RGBA bytes: the memory itself for RGBA32, a converted copy for the other formats.
  std::span<const std::uint8_t> Rgba() const override;
  PixelView Pixels() const override;

  // Coordinates outside the texture read the nearest edge pixel. A three-byte texture reads opaque;
  // a float texture keeps values outside 0..1, the 8-bit formats clamp and round them.
  Color GetPixel(int x, int y) const;
  // Coordinates outside the texture are ignored.
  void SetPixel(int x, int y, Color color);
  // Every pixel, bottom row first: index y × Width + x, as GetPixel counts.
  std::vector<Color> GetPixels() const;
  // Width × Height colours in GetPixels order; any other count is refused with a warning.
  void SetPixels(std::span<const Color> colors);
  void Fill(Color color);
  // Replaces the pixels with rows of RGBA bytes, top row first, converted to the texture's format;
  // the size must match (else a warning and no change). Published at once.
  void SetRgba(std::span<const std::uint8_t> rgba);
  // The memory in the texture's format, rows top first, BytesPerPixel(Format()) bytes a pixel.
  std::span<std::uint8_t> RawData() { return {pixels_.Data(), pixels_.Size()}; }
  std::span<const std::uint8_t> RawData() const { return {pixels_.Data(), pixels_.Size()}; }
  // A new size and format; the pixels become transparent black. Published at once.
  void Reinitialize(int width, int height, TextureFormat format);
  // Another picture in this texture's place, without a copy: its size, format and pixels (the name
  // stays). Published at once, so whoever shows or draws the texture sees the new picture.
  void Replace(DecodedPicture&& picture);

  // Copies a rectangle of the active render target (in its pixels, origin bottom-left) into this
  // texture with its bottom-left corner at (destX, destY), converting the format. Parts outside
  // either picture are left out with a warning; no active target is refused with a warning.
  void ReadPixels(const Rect& source, int destX, int destY);
  // Publishes the changes made since the last Apply.
  void Apply() { Touch(); }

 private:
  std::size_t Offset(int x, int y) const;
  void Allocate(int width, int height, TextureFormat format);

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_;
  PixelStore pixels_;
};

}  // namespace Engine
