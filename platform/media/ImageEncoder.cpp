/*
 * Compresses raw pixels in memory to JPEG or PNG. Encode checks the pixel buffer before either
 * library reads it, and both encoders write into a worst-case buffer that is then cut to the size
 * used. Failures are thrown as std::runtime_error.
 */
#include "platform/media/ImageEncoder.h"

#include <fmt/format.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <stdexcept>

namespace Platform {

namespace {

std::vector<std::uint8_t> EncodeJpeg(const ImagePixels& pixels) {
  tjhandle handle = tjInitCompress();
  if (handle == nullptr) throw std::runtime_error(fmt::format("JPEG encoder: {}", tjGetErrorStr2(nullptr)));
  // Sized for the worst case, so the encoder never has to grow it.
  std::vector<std::uint8_t> bytes(tjBufSize(pixels.width, pixels.height, TJSAMP_420));
  unsigned char* out = bytes.data();
  unsigned long size = bytes.size();
  // JPEG stores no alpha, so the fourth byte of each pixel is skipped.
  const int format = pixels.channels == 4 ? TJPF_RGBA : TJPF_RGB;
  // `size` goes in as the buffer's capacity and comes back as the bytes written. TJFLAG_NOREALLOC
  // matters because the vector owns the memory, which the library must not reallocate.
  const int failed =
      tjCompress2(handle, pixels.bytes.data(), pixels.width, pixels.width * pixels.channels, pixels.height,
                  format, &out, &size, TJSAMP_420, ImageEncoder::JpegQuality, TJFLAG_NOREALLOC);
  // Copied before tjDestroy, as the message may live in the handle.
  const std::string error = failed != 0 ? tjGetErrorStr2(handle) : "";
  tjDestroy(handle);
  if (failed != 0) throw std::runtime_error(fmt::format("JPEG encoder: {}", error));
  bytes.resize(size);
  return bytes;
}

std::vector<std::uint8_t> EncodePng(const ImagePixels& pixels) {
  png_image image;
  // libpng's simplified API requires a zeroed structure with its version set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = pixels.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // libpng counts the stride in components, which equal bytes in these 8-bit formats.
  const auto stride = static_cast<png_int_32>(pixels.width * pixels.channels);
  // Sized for the worst case: compressing once to measure would double the time.
  std::vector<std::uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = bytes.size();
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.bytes.data(), stride, nullptr)) {
    const std::string error = image.message;
    png_image_free(&image);
    throw std::runtime_error(fmt::format("PNG encoder: {}", error));
  }
  png_image_free(&image);
  bytes.resize(size);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> ImageEncoder::Encode(const ImagePixels& pixels, ImageFormat format) {
  // Widened before multiplying, so large pictures don't overflow int. A 1920 x 1080 picture with 3
  // channels must hold exactly 6220800 bytes; a shorter buffer would be read past its end.
  const auto expected = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) *
                        static_cast<std::size_t>(pixels.channels);
  if (pixels.Empty() || pixels.bytes.size() != expected) {
    throw std::runtime_error(
        fmt::format("a picture of {} x {} pixels cannot be encoded", pixels.width, pixels.height));
  }
  return format == ImageFormat::Png ? EncodePng(pixels) : EncodeJpeg(pixels);
}

std::string_view ImageEncoder::Extension(ImageFormat format) {
  return format == ImageFormat::Png ? ".png" : ".jpg";
}

}  // namespace Platform
