/*
 * Keeps a block of premultiplied 32-bit pixels in Cairo's row layout, reads single pixels back as
 * straight colours and saves the block as a PNG. Width, height and stride change together with the
 * buffer in Resize, and both readers rely on the four agreeing.
 */
#include "engine/ui/PaintSurface.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

PaintSurface::PaintSurface(int width, int height) {
  Resize(width, height);
}

void PaintSurface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_ && !pixels_.empty()) return;
  // Cairo chooses the bytes per row and answers -1 for a width it cannot handle. Rows must be
  // stepped by this stride, not by width * 4.
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride < 0) {
    Log::Error("Paint surface of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is too large; using an empty one");
    width = height = stride = 0;
  }
  width_ = width;
  height_ = height;
  stride_ = stride;
  pixels_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_), 0);
}

Color PaintSurface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear;
  std::uint32_t pixel;
  std::memcpy(&pixel, pixels_.data() + static_cast<std::size_t>(y) * stride_ + x * 4, sizeof pixel);
  const float a = static_cast<float>(pixel >> 24);
  if (a == 0.0f) return Color::Clear;
  // Divides the alpha back out: a stored 64 with alpha 128 gives 0.5. The cap holds a channel that
  // exceeds its alpha at 1.
  const auto channel = [&](int shift) {
    return std::min(static_cast<float>((pixel >> shift) & 0xff) / a, 1.0f);
  };
  return {channel(16), channel(8), channel(0), a / 255.0f};
}

bool PaintSurface::WritePng(const std::filesystem::path& path) const {
  // Cairo only reads the pixels here, but its constructor takes them as mutable.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      const_cast<unsigned char*>(pixels_.data()), CAIRO_FORMAT_ARGB32, width_, height_, stride_);
  // On failure Cairo returns a surface in an error state rather than null, so the status is asked
  // first and the destroy below is right in both cases.
  cairo_status_t status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, path.string().c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    Log::Warning("Could not write the picture " + path.string() + ": " + cairo_status_to_string(status));
    return false;
  }
  return true;
}

}  // namespace Engine
