/*
 * Turns PNG or JPEG bytes into a named texture, or gives null and logs one warning. Load reads the
 * file into memory and passes it to Decode, which picks a decoder by the leading bytes. The
 * helpers do not log: they put the cause into a reason string, and the public method that called
 * them writes the warning. Both decoders check the size found in the header before creating the
 * texture, then decode straight into its RawData.
 */
#include "engine/render/ImageLoader.h"

#include <fmt/format.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// A file this large is not a picture the app ships or takes.
constexpr std::uintmax_t MaxFileBytes = 256ull * 1024 * 1024;

// The length is tested first, so input shorter than the signature, even empty input, gives false
// without being read past its end.
bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> signature) {
  return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Gives the text of the problem, or nothing when the size is acceptable; a side of exactly
// MaxTextureSize passes.
std::optional<std::string> SizeProblem(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) return "it has no pixels";
  if (width > MaxTextureSize || height > MaxTextureSize) {
    return fmt::format("{} x {} pixels is more than {} on a side", width, height, MaxTextureSize);
  }
  return std::nullopt;
}

std::unique_ptr<Texture2D> DecodePng(std::span<const std::uint8_t> bytes, std::string& reason) {
  png_image image;
  // libpng expects a zeroed structure with its version set before the read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    reason = image.message;
    png_image_free(&image);
    return nullptr;
  }
  // Only the header has been read so far, so an oversized picture is refused before memory is
  // taken for its pixels.
  if (auto problem = SizeProblem(image.width, image.height)) {
    reason = *problem;
    png_image_free(&image);
    return nullptr;
  }
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Setting the format asks libpng to convert whatever the file holds, such as palette, grey or
  // 16-bit samples, to 8-bit channels. It must come before the size and stride macros below, which
  // compute from it.
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  auto texture = std::make_unique<Texture2D>(static_cast<int>(image.width), static_cast<int>(image.height),
                                             alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
  const std::span<std::uint8_t> pixels = texture->RawData();
  // The buffer must match exactly what libpng will write: 100 x 50 pixels of RGB need 15000 bytes.
  if (pixels.size() != PNG_IMAGE_SIZE(image)) {
    reason = "no memory for its pixels";
    png_image_free(&image);
    return nullptr;
  }
  // No background colour is passed, because alpha is left out only when the picture has none. The
  // positive stride stores the top row first.
  if (!png_image_finish_read(&image, nullptr, pixels.data(),
                             static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)), nullptr)) {
    reason = image.message;
    png_image_free(&image);
    return nullptr;
  }
  png_image_free(&image);
  return texture;
}

std::unique_ptr<Texture2D> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string& reason) {
  tjhandle handle = tjInitDecompress();
  if (handle == nullptr) {
    // There is no handle to ask yet, so the library's general error text is used.
    reason = tjGetErrorStr2(nullptr);
    return nullptr;
  }
  // The decoder wants a non-const pointer but only reads.
  auto* data = const_cast<unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  std::unique_ptr<Texture2D> texture;
  // Each branch sets the reason and falls through instead of returning, so that tjDestroy below is
  // reached. Negative sizes are raised to 0 before widening: -1 is then reported as having no
  // pixels instead of wrapping to a huge number.
  if (tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colorspace) != 0) {
    reason = tjGetErrorStr2(handle);
  } else if (auto problem = SizeProblem(static_cast<std::uint64_t>(std::max(width, 0)),
                                        static_cast<std::uint64_t>(std::max(height, 0)))) {
    reason = *problem;
  } else {
    // JPEG carries no alpha, so three bytes a pixel are enough. Rows are packed without padding: a
    // width of 640 gives a pitch of 1920 bytes.
    texture = std::make_unique<Texture2D>(width, height, TextureFormat::RGB24);
    const std::span<std::uint8_t> pixels = texture->RawData();
    // A damaged or cut-off file only draws a warning from the decoder, which would fill the rest
    // grey; such a picture is refused like a broken one.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
      reason = "no memory for its pixels";
      texture.reset();
    } else if (tjDecompress2(handle, data, size, pixels.data(), width, width * 3, height, TJPF_RGB,
                             TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
      // Rows may already have been written when decoding stops, so the texture is dropped; a
      // non-null result means the whole picture was decoded. A progressive file with an excessive
      // number of scans also ends here.
      reason = tjGetErrorStr2(handle);
      texture.reset();
    }
  }
  tjDestroy(handle);
  return texture;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path, std::string& reason) {
  // The overloads taking an error code report file system faults through it instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    reason = error ? error.message() : "no such file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    reason = error.message();
    return std::nullopt;
  }
  // Tested before the buffer is allocated; a file of exactly MaxFileBytes is still accepted.
  if (size > MaxFileBytes) {
    reason = fmt::format("{} bytes is too large for a picture", size);
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that shrank after its size was taken gives a short read, which fails here. An empty
  // file passes with no bytes and is refused later by Decode, as it matches neither signature.
  if (!file ||
      !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    reason = "it could not be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::unique_ptr<Texture2D> ImageLoader::Load(const std::filesystem::path& path) {
  std::string reason;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path, reason);
  if (!bytes) {
    Log::Warning(fmt::format("[ImageLoader] Could not load {}: {}", path.string(), reason));
    return nullptr;
  }
  std::unique_ptr<Texture2D> texture = Decode(*bytes, path.string());
  // Decode has named the texture after the full path, which its warning needs; this replaces it
  // with the stem, so "art/logo.png" becomes "logo". On null, Decode has already logged the cause.
  if (texture) texture->SetName(path.stem().string());
  return texture;
}

std::unique_ptr<Texture2D> ImageLoader::Decode(std::span<const std::uint8_t> bytes, std::string_view name) {
  std::string reason;
  std::unique_ptr<Texture2D> texture;
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'})) {
    texture = DecodePng(bytes, reason);
  } else if (StartsWith(bytes, {0xff, 0xd8, 0xff})) {
    texture = DecodeJpeg(bytes, reason);
  } else {
    reason = "it is neither a PNG nor a JPEG picture";
  }
  // The null texture marks the failure, not the reason, which a library may have left empty.
  if (!texture) {
    Log::Warning(
        fmt::format("[ImageLoader] Could not load {}: {}", name, reason.empty() ? "unknown fault" : reason));
    return nullptr;
  }
  texture->SetName(std::string(name));
  // Apply follows the decoding because the pixels were written directly through RawData.
  texture->Apply();
  return texture;
}

}  // namespace Engine
