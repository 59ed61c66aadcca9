/*
 * Decodes a JPEG or PNG file into one common RGBA form, so that tests can check pixels without
 * regard to the file type. Jpeg() and Png() give nullopt on failure, and At() finds a pixel in the
 * result.
 */
#pragma once

#include <png.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace Testing {

// A JPEG or PNG file read back with the libraries themselves: RGBA bytes, rows top first.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Points at the four bytes of a pixel, which must lie inside the picture. At width 10, pixel (3,
  // 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }

  // The header is read first because the buffer needs its size. A row pitch of 0 means rows
  // without padding, as At() expects.
  static std::optional<DecodedImage> Jpeg(const std::filesystem::path& path) {
    std::vector<unsigned char> bytes = Bytes(path);
    tjhandle handle = tjInitDecompress();
    DecodedImage image;
    int subsampling = 0;
    int colorspace = 0;
    bool ok = tjDecompressHeader3(handle, bytes.data(), bytes.size(), &image.width, &image.height,
                                  &subsampling, &colorspace) == 0;
    if (ok) {
      image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
      ok = tjDecompress2(handle, bytes.data(), bytes.size(), image.rgba.data(), image.width, 0, image.height,
                         TJPF_RGBA, 0) == 0;
    }
    tjDestroy(handle);
    return ok ? std::optional(image) : std::nullopt;
  }

  static std::optional<DecodedImage> Png(const std::filesystem::path& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // On failure libpng has already released its own data, so there is nothing to free here.
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    png.format = PNG_FORMAT_RGBA;
    DecodedImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok ? std::optional(image) : std::nullopt;
  }

 private:
  // A file that cannot be opened gives no bytes, which then fails in the header step of Jpeg().
  static std::vector<unsigned char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace Testing
