#pragma once

#include "engine/render/PixelStore.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFormat.h"

namespace Engine {

// A texture the renderer draws into. Its memory is allocated once, at Create (or at the first draw
// into it), as transparent black, and freed at Release; until then it reads as transparent black and
// Pixels() is empty. Main thread only.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::Default);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  RenderTextureFormat Format() const { return format_; }
  TextureFormat PixelFormat() const { return PixelFormatOf(format_); }

  // True when the memory exists afterwards; a texture without area, or without memory to be had, is
  // refused with a log line.
  bool Create();
  void Release();
  bool IsCreated() const { return created_; }

  std::span<const std::uint8_t> Rgba() const override;
  PixelView Pixels() const override;
  // For the renderer: the memory to draw into, created if needed (empty when that fails); after
  // drawing, Changed() publishes the new pixels.
  MutablePixelView Target();
  void Changed() { Touch(); }

  // The render target that draws and ReadPixels work on; null when none (or once it is deleted).
  static RenderTexture* Active();
  static void SetActive(RenderTexture* target);

 private:
  int width_;
  int height_;
  RenderTextureFormat format_;
  bool created_ = false;
  PixelStore pixels_;
};

}  // namespace Engine
