/*
 * Builds the pictures used to look at results: blends, grey masks, a striped test background and a
 * PNG strip of panels side by side. Pixels are tightly packed RGBA bytes until WriteStrip reorders
 * them for the paint surface.
 */
#include "tools/effect_quality/Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/PaintSurface.h"

namespace EffectQuality::Pictures {

// The shortest input sets the pixel count, so mismatched sizes shorten the result and nothing is
// read past an end.
void Blend(std::span<const std::uint8_t> under, std::span<const std::uint8_t> over,
           std::span<const std::uint8_t> coverage, std::vector<std::uint8_t>& out) {
  const std::size_t n = std::min({under.size() / 4, over.size() / 4, coverage.size()});
  out.resize(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    const int a = coverage[i];
    for (std::size_t c = 0; c < 3; ++c) {
      // Adding 127 before dividing rounds to nearest: 100 under 200 at coverage 128 is (12700 +
      // 25600 + 127) / 255, which gives 150.
      out[i * 4 + c] =
          static_cast<std::uint8_t>((under[i * 4 + c] * (255 - a) + over[i * 4 + c] * a + 127) / 255);
    }
    out[i * 4 + 3] = 255;
  }
}

std::vector<std::uint8_t> MaskPicture(std::span<const std::uint8_t> mask) {
  std::vector<std::uint8_t> rgba(mask.size() * 4);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = mask[i];
    rgba[i * 4 + 3] = 255;
  }
  return rgba;
}

std::vector<std::uint8_t> TestBackground(int width, int height) {
  static constexpr std::array<std::array<std::uint8_t, 3>, 4> kStripes{
      {{200, 40, 160}, {40, 60, 200}, {250, 150, 30}, {120, 20, 60}}};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  const double period = std::max(height, 1) / 4.0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Half of y is added to x, so the stripes slant. At height 240 a stripe is 60 pixels wide,
      // and row 120 is shifted by exactly one stripe.
      const auto band = static_cast<std::size_t>(std::floor((x + 0.5 * y) / period)) % kStripes.size();
      // A gentle ramp inside each stripe, so that the picture is not flat.
      const double ramp = 0.8 + 0.2 * static_cast<double>(y) / std::max(height - 1, 1);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      for (std::size_t c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(kStripes[band][c] * ramp + 0.5);
      p[3] = 255;
    }
  }
  return rgba;
}

// Panel k starts at column k * width. With no panels or a zero size the surface is still at least
// one pixel each way.
bool WriteStrip(const std::filesystem::path& path, std::span<const std::span<const std::uint8_t>> panels,
                int width, int height) {
  const int count = static_cast<int>(panels.size());
  Engine::PaintSurface strip(std::max(width * count, 1), std::max(height, 1));
  // The surface is B, G, R, A with premultiplied alpha; every pixel here is opaque.
  for (int k = 0; k < count; ++k) {
    const std::span<const std::uint8_t> panel = panels[static_cast<std::size_t>(k)];
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = strip.Data() + static_cast<std::size_t>(y) * strip.Stride();
      for (int x = 0; x < width; ++x) {
        const std::size_t from = (static_cast<std::size_t>(y) * width + x) * 4;
        std::uint8_t* to = row + (static_cast<std::size_t>(k) * width + x) * 4;
        // A panel that is too short or empty shows black where its pixels are missing, and the
        // other panels keep their places.
        const bool present = from + 3 < panel.size();
        to[0] = present ? panel[from + 2] : 0;
        to[1] = present ? panel[from + 1] : 0;
        to[2] = present ? panel[from] : 0;
        to[3] = 255;
      }
    }
  }
  return strip.WritePng(path);
}

}  // namespace EffectQuality::Pictures
