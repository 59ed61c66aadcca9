/*
 * Turns the bytes of a PNG or JPEG into a DecodedPicture and, for Load and Decode, moves that into
 * a Texture2D. Read fetches the file with ReadFile, and both it and Decode go through DecodeBytes,
 * which picks the decoder by signature, shrinks the result to the limits' box and names it. A
 * helper that fails returns an empty result or false, mostly with a reason string, and the warning
 * is logged further up, once per refused picture. Sizes are checked from the picture's header
 * before memory for its pixels is taken. No state is shared between calls.
 */
#include "engine/render/ImageLoader.h"

#include <fmt/format.h>
#include <libyuv/scale_argb.h>
#include <libyuv/scale_rgb.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// A file this large is not a picture the app ships or takes.
constexpr std::uintmax_t MaxFileBytes = 256ull * 1024 * 1024;

// The length is compared first because std::equal reads as many bytes as the signature has; empty
// or short input simply does not match.
bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> signature) {
  return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Gives the reason a size is refused, or nothing when it is acceptable. Both decoders call it with
// the size stated in the header, so maxPixels limits the picture as stored, not as shrunk.
std::optional<std::string> SizeProblem(std::uint64_t width, std::uint64_t height, const ReadLimits& limits) {
  if (width == 0 || height == 0) return "it has no pixels";
  if (width > MaxTextureSize || height > MaxTextureSize) {
    return fmt::format("{} x {} pixels is more than {} on a side", width, height, MaxTextureSize);
  }
  // Both sides are within MaxTextureSize by now, so the 64-bit product cannot overflow.
  if (limits.maxPixels > 0 && width * height > limits.maxPixels) {
    return fmt::format("{} x {} pixels is more than {:g} megapixels", width, height,
                       static_cast<double>(limits.maxPixels) / 1e6);
  }
  return std::nullopt;
}

// The size a picture is shown at within the limits' box (turned like the picture), never larger.
std::pair<int, int> FittedSize(int width, int height, const ReadLimits& limits) {
  // Either side of the box left at 0 switches fitting off altogether.
  if (limits.fitLong <= 0 || limits.fitShort <= 0) return {width, height};
  const bool wide = width >= height;
  // The box is turned to match the picture: with fitLong 1920 and fitShort 1080, 4000 x 3000 gives
  // min(1, 0.48, 0.36) = 0.36, so 1440 x 1080, and 3000 x 4000 gives 1080 x 1440. The 1.0 keeps
  // small pictures from being enlarged.
  const double scale = std::min({1.0, static_cast<double>(wide ? limits.fitLong : limits.fitShort) / width,
                                 static_cast<double>(wide ? limits.fitShort : limits.fitLong) / height});
  // A very thin picture could round to nothing: 10000 x 2 in a 100 x 100 box scales by 0.01, and
  // the height of 0.02 becomes 1 rather than 0.
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

// The size and format are set even when the allocation fails, so callers must drop the picture on
// false.
bool Allocate(DecodedPicture& picture, int width, int height, TextureFormat format) {
  picture.width = width;
  picture.height = height;
  picture.format = format;
  // Widened before multiplying, so the byte count is not worked out in int.
  return picture.pixels.Allocate(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                 BytesPerPixel(format));
}

// Averages the picture down to the fitted size when it is larger.
bool Shrink(DecodedPicture& picture, const ReadLimits& limits) {
  const auto [width, height] = FittedSize(picture.width, picture.height, limits);
  if (width == picture.width && height == picture.height) return true;
  DecodedPicture smaller;
  if (!Allocate(smaller, width, height, picture.format)) return false;
  const int channels = static_cast<int>(BytesPerPixel(picture.format));
  // Both scalers treat their pixels' bytes alike, so the order of the channels does not matter.
  const int failed =
      channels == 4
          ? libyuv::ARGBScale(picture.pixels.Data(), picture.width * 4, picture.width, picture.height,
                              smaller.pixels.Data(), width * 4, width, height, libyuv::kFilterBox)
          : libyuv::RGBScale(picture.pixels.Data(), picture.width * 3, picture.width, picture.height,
                             smaller.pixels.Data(), width * 3, width, height, libyuv::kFilterBox);
  if (failed != 0) return false;
  // The assignment below replaces the whole picture, so the name has to be carried over first.
  // Until then a failure leaves the original as it was.
  smaller.name = std::move(picture.name);
  picture = std::move(smaller);
  return true;
}

std::optional<DecodedPicture> DecodePng(std::span<const std::uint8_t> bytes, const ReadLimits& limits,
                                        std::string& reason) {
  png_image image;
  // libpng's simplified reader requires a zeroed structure with its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    reason = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  if (auto problem = SizeProblem(image.width, image.height, limits)) {
    reason = *problem;
    png_image_free(&image);
    return std::nullopt;
  }
  // Must be read before the next line overwrites the file's own format with the one wanted.
  // Setting it makes libpng convert palette, grey and 16-bit pictures to 8-bit RGB or RGBA.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  DecodedPicture picture;
  // The size libpng will write, which depends on the format just set, has to match the buffer
  // exactly, or the picture is refused.
  if (!Allocate(picture, static_cast<int>(image.width), static_cast<int>(image.height),
                alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24) ||
      picture.pixels.Size() != PNG_IMAGE_SIZE(image)) {
    reason = "no memory for its pixels";
    png_image_free(&image);
    return std::nullopt;
  }
  // No background colour is needed, since alpha is left out only when the file has none.
  if (!png_image_finish_read(&image, nullptr, picture.pixels.Data(),
                             static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)), nullptr)) {
    reason = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  png_image_free(&image);
  return picture;
}

// The decoder's own scaling (an eighth, a quarter, …) does most of a large shrink far faster than
// decoding whole; the smallest factor that still gives at least the fitted size is taken.
tjscalingfactor ScalingFor(int width, int height, const ReadLimits& limits) {
  // With 4000 x 3000 and a fitted size of 1440 x 1080, 3/8 gives 1500 x 1125 and is taken, while
  // 1/4 gives 1000 x 750 and is too small; Shrink does the rest. Without a box only the full size
  // passes.
  const auto [fittedWidth, fittedHeight] = FittedSize(width, height, limits);
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  tjscalingfactor best{1, 1};
  for (int i = 0; factors != nullptr && i < count; ++i) {
    const tjscalingfactor f = factors[i];
    // Factors above 1 would enlarge the picture.
    if (f.num > f.denom) continue;
    if (TJSCALED(width, f) >= fittedWidth && TJSCALED(height, f) >= fittedHeight &&
        TJSCALED(width, f) < TJSCALED(width, best))
      best = f;
  }
  return best;
}

// All paths after the handle is made meet at the single tjDestroy, and error texts are copied into
// `reason` before it. An empty `picture` means failure.
std::optional<DecodedPicture> DecodeJpeg(std::span<const std::uint8_t> bytes, const ReadLimits& limits,
                                         std::string& reason) {
  tjhandle handle = tjInitDecompress();
  if (handle == nullptr) {
    reason = tjGetErrorStr2(nullptr);
    return std::nullopt;
  }
  // The decoder wants a non-const pointer but only reads.
  auto* data = const_cast<unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  std::optional<DecodedPicture> picture;
  if (tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colorspace) != 0) {
    reason = tjGetErrorStr2(handle);
  } else if (auto problem = SizeProblem(static_cast<std::uint64_t>(std::max(width, 0)),
                                        static_cast<std::uint64_t>(std::max(height, 0)), limits)) {
    reason = *problem;
  } else {
    const tjscalingfactor scaling = ScalingFor(width, height, limits);
    // tjDecompress2 is given no factor but derives it from the requested size, so the size must
    // come from TJSCALED, which rounds up as the decoder does.
    const int scaledWidth = TJSCALED(width, scaling);
    const int scaledHeight = TJSCALED(height, scaling);
    picture.emplace();
    if (!Allocate(*picture, scaledWidth, scaledHeight, TextureFormat::RGB24)) {
      reason = "no memory for its pixels";
      picture.reset();
      // A damaged or cut-off file only draws a warning from the decoder, which would fill the rest
      // grey; such a picture is refused like a broken one.
    } else if (tjDecompress2(handle, data, size, picture->pixels.Data(), scaledWidth, scaledWidth * 3,
                             scaledHeight, TJPF_RGB, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
      reason = tjGetErrorStr2(handle);
      picture.reset();
    }
  }
  tjDestroy(handle);
  return picture;
}

std::optional<DecodedPicture> DecodeBytes(std::span<const std::uint8_t> bytes, const ReadLimits& limits,
                                          std::string_view name) {
  std::string reason;
  std::optional<DecodedPicture> picture;
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'})) {
    picture = DecodePng(bytes, limits, reason);
  } else if (StartsWith(bytes, {0xff, 0xd8, 0xff})) {
    picture = DecodeJpeg(bytes, limits, reason);
  } else {
    reason = "it is neither a PNG nor a JPEG picture";
  }
  // Runs for both formats; a JPEG is often close to its fitted size already, whereas a PNG arrives
  // whole.
  if (picture && !Shrink(*picture, limits)) {
    reason = "no memory to make it smaller";
    picture.reset();
  }
  if (!picture) {
    Log::Warning(
        fmt::format("[ImageLoader] Could not load {}: {}", name, reason.empty() ? "unknown fault" : reason));
    return std::nullopt;
  }
  picture->name = std::string(name);
  return picture;
}

// The error_code overloads are used so that file system faults become a reason instead of an
// exception.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path, std::string& reason) {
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
  // Checked before the buffer is made, since its length is taken from the file's size.
  if (size > MaxFileBytes) {
    reason = fmt::format("{} bytes is too large for a picture", size);
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that became shorter since it was measured fails here, as read must deliver the full
  // count. An empty file passes and is then refused by DecodeBytes for lacking a signature.
  if (!file ||
      !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    reason = "it could not be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<DecodedPicture> ImageLoader::Read(const std::filesystem::path& path, const ReadLimits& limits) {
  std::string reason;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path, reason);
  if (!bytes) {
    Log::Warning(fmt::format("[ImageLoader] Could not load {}: {}", path.string(), reason));
    return std::nullopt;
  }
  std::optional<DecodedPicture> picture = DecodeBytes(*bytes, limits, path.string());
  // DecodeBytes was given the full path so its warning can show it; the picture itself keeps just
  // the stem, "cat" for "art/cat.png".
  if (picture) picture->name = path.stem().string();
  return picture;
}

std::unique_ptr<Texture2D> ImageLoader::Load(const std::filesystem::path& path) {
  std::optional<DecodedPicture> picture = Read(path);
  if (!picture) return nullptr;
  return std::make_unique<Texture2D>(std::move(*picture));
}

// Default limits apply, so only MaxTextureSize restricts the picture and it is never shrunk. The
// name is kept as given, without removing an extension.
std::unique_ptr<Texture2D> ImageLoader::Decode(std::span<const std::uint8_t> bytes, std::string_view name) {
  std::optional<DecodedPicture> picture = DecodeBytes(bytes, {}, name);
  if (!picture) return nullptr;
  return std::make_unique<Texture2D>(std::move(*picture));
}

}  // namespace Engine
