#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace Testing {

// A PNG file read back for comparison: B, G, R, A bytes per pixel (premultiplied), rows packed.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;

  static std::optional<PngImage> Load(const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return std::nullopt;
    }
    cairo_surface_flush(surface);
    PngImage image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    image.bgra.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
      std::memcpy(image.bgra.data() + static_cast<std::size_t>(y) * image.width * 4,
                  data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(image.width) * 4);
    }
    cairo_surface_destroy(surface);
    return image;
  }

  // How many different colours the picture holds, counted up to `limit`.
  int DistinctColours(int limit) const {
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < bgra.size() && static_cast<int>(seen.size()) < limit; i += 4) {
      std::uint32_t colour;
      std::memcpy(&colour, bgra.data() + i, 4);
      if (std::find(seen.begin(), seen.end(), colour) == seen.end()) seen.push_back(colour);
    }
    return static_cast<int>(seen.size());
  }

  // The mean of the colour channels over the whole picture, in levels.
  double MeanLevel() const {
    double sum = 0.0;
    for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) sum += bgra[i] + bgra[i + 1] + bgra[i + 2];
    return bgra.empty() ? 0.0 : sum / (static_cast<double>(bgra.size()) / 4 * 3);
  }

  // How far another picture of the same size is from this one: the mean difference over every
  // channel in levels, and the share of pixels where some channel differs by more than `farOff`.
  struct Difference {
    double mean = 0.0;
    double farOffShare = 0.0;
  };
  Difference DifferenceFrom(const PngImage& other, int farOff = 32) const {
    double sum = 0.0;
    long far = 0;
    for (std::size_t i = 0; i + 3 < bgra.size() && i + 3 < other.bgra.size(); i += 4) {
      int worst = 0;
      for (std::size_t c = 0; c < 3; ++c) {
        const int difference = std::abs(int(bgra[i + c]) - int(other.bgra[i + c]));
        sum += difference;
        worst = std::max(worst, difference);
      }
      if (worst > farOff) ++far;
    }
    const double pixels = static_cast<double>(width) * height;
    return {sum / (pixels * 3.0), static_cast<double>(far) / pixels};
  }
};

}  // namespace Testing
