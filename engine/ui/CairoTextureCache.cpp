#include "engine/ui/CairoTextureCache.h"

#include <cairo.h>
#include <libyuv/scale_argb.h>
#include <libyuv/scale_rgb.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr std::uint32_t White = 0xffffff;
// A texture is drawn at most 64 times smaller from a copy of its own.
constexpr int MaxLevel = 6;

std::uint32_t Channel(float value) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Alpha is left out, so tints that differ only in opacity share one entry.
std::uint32_t PackTint(Color tint) {
  return Channel(tint.r) << 16 | Channel(tint.g) << 8 | Channel(tint.b);
}

// Texture bytes come in memory order R, G, B, A; read as a word they must look little-endian.
inline std::uint32_t Little(std::uint32_t word) {
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap32(word);
  return word;
}

// x * y / 255, rounded, for bytes.
inline std::uint32_t Multiply(std::uint32_t x, std::uint32_t y) {
  // The shifts replace a division by 255: for 255 * 255, t = 65153, t >> 8 = 254, and (65153 +
  // 254) >> 8 = 255.
  const std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// Both start true and are cleared by the first row that disagrees. White refers to the source
// pixels, before any tint.
struct Flags {
  bool opaque = true;
  bool white = true;
};

// Swaps red and blue of one row, for pixels that need no premultiplying; returns the AND of all
// source pixels, whose top byte tells whether the row is opaque.
std::uint32_t SwizzleRow(const std::uint8_t* __restrict src, std::uint32_t* __restrict dst, int width) {
  std::uint32_t all = 0xffffffff;
  for (int x = 0; x < width; ++x) {
    std::uint32_t p;
    std::memcpy(&p, src + static_cast<std::size_t>(x) * 4, sizeof p);
    p = Little(p);
    all &= p;
    // Bytes 11 22 33 44 (hex) read as 0x44332211 and are written as 0x44112233: alpha and green
    // stay, red and blue trade places.
    dst[x] = (p & 0xff00ff00u) | (p & 0xff) << 16 | (p >> 16 & 0xff);
  }
  return all;
}

// Straight RGBA bytes to Cairo's premultiplied native-endian ARGB words, the colour multiplied by
// a tint (0..255 per channel) on the way.
Flags ConvertRows(const std::uint8_t* src, int width, int height, std::uint8_t* dst, int stride,
                  std::uint32_t tint) {
  const std::uint32_t tr = tint >> 16 & 0xff;
  const std::uint32_t tg = tint >> 8 & 0xff;
  const std::uint32_t tb = tint & 0xff;
  Flags flags;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* s = src + static_cast<std::size_t>(y) * width * 4;
    auto* d = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::size_t>(y) * stride);
    // Camera frames and photos are opaque: their rows only need the channels swapped.
    const std::uint32_t all = SwizzleRow(s, d, width);
    // The top byte of the AND is 0xff only if each pixel's alpha is 255, and then premultiplying
    // would change nothing. Otherwise the loop below writes the whole row again from the source.
    if (all >> 24 == 0xff && tint == White) {
      flags.white = flags.white && (all & 0xffffff) == 0xffffff;
      continue;
    }
    std::uint32_t alphaAnd = 0xff;
    std::uint32_t whiteAnd = 0xff;
    for (int x = 0; x < width; ++x, s += 4) {
      const std::uint32_t a = s[3];
      std::uint32_t r = s[0];
      std::uint32_t g = s[1];
      std::uint32_t b = s[2];
      alphaAnd &= a;
      // A fully transparent pixel counts as white: only visible colour matters for masking.
      whiteAnd &= (r & g & b) | (a == 0 ? 0xff : 0);
      if (tint != White) {
        // The tint comes before the premultiplying: red 200 with tint 128 gives 100, and with
        // alpha 128 the stored value is 50.
        r = Multiply(r, tr);
        g = Multiply(g, tg);
        b = Multiply(b, tb);
      }
      d[x] = a << 24 | Multiply(r, a) << 16 | Multiply(g, a) << 8 | Multiply(b, a);
    }
    flags.opaque = flags.opaque && alphaAnd == 0xff;
    flags.white = flags.white && whiteAnd == 0xff;
  }
  return flags;
}

// The texture's RGBA bytes box filtered down to `width` × `height`; empty when its pixels are too few.
// Three-byte pictures (photos) are reduced before they are widened, without a whole-size RGBA copy. The
// bytes stay valid until the next call: a video drawn small is reduced every frame, into the same memory.
std::span<const std::uint8_t> Reduced(const Texture& texture, int width, int height) {
  static std::vector<std::uint8_t> rgba;
  static std::vector<std::uint8_t> rgb;
  const PixelView pixels = texture.Pixels();
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  rgba.resize(count * 4);
  if (!pixels.Empty() && pixels.format == TextureFormat::RGB24 && pixels.width == texture.Width() &&
      pixels.height == texture.Height()) {
    rgb.resize(count * 3);
    libyuv::RGBScale(pixels.data, static_cast<int>(pixels.stride), pixels.width, pixels.height, rgb.data(),
                     width * 3, width, height, libyuv::kFilterBox);
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(&rgba[i * 4], &rgb[i * 3], 3);
      rgba[i * 4 + 3] = 0xff;
    }
    return rgba;
  }
  const std::span<const std::uint8_t> whole = texture.Rgba();
  if (whole.size() <
      static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height()) * 4)
    return {};
  // The bytes are scaled alike whatever their order.
  libyuv::ARGBScale(whole.data(), texture.Width() * 4, texture.Width(), texture.Height(), rgba.data(),
                    width * 4, width, height, libyuv::kFilterBox);
  return rgba;
}

}  // namespace

std::size_t CairoTextureCache::KeyHash::operator()(const Key& key) const {
  std::uint64_t h = (static_cast<std::uint64_t>(key.texture.index) << 32 | key.texture.generation) ^
                    (static_cast<std::uint64_t>(key.tint) * 0x9e3779b97f4a7c15ull) ^
                    (static_cast<std::uint64_t>(key.level) << 56);
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

CairoTextureCache::~CairoTextureCache() {
  for (auto& [key, entry] : entries_) Release(entry);
}

const CairoTextureCache::Picture& CairoTextureCache::Get(const Texture& texture, Color tint, double shrink) {
  int level = 0;
  while (level < MaxLevel && shrink >= 2.0 && (texture.Width() >> (level + 1)) > 0 &&
         (texture.Height() >> (level + 1)) > 0) {
    shrink /= 2.0;
    ++level;
  }
  const auto lookup = [&](std::uint32_t packed) -> Entry& {
    auto [it, added] = entries_.try_emplace(Key{texture.Handle(), packed, level});
    Entry& entry = it->second;
    if (added) entry.texture = Ref<const Texture>(texture);
    if (added || entry.version != texture.Version()) Convert(texture, packed, level, entry);
    entry.used = true;
    return entry;
  };
  const Entry& plain = lookup(White);
  const std::uint32_t packed = PackTint(tint);
  if (packed == White || plain.picture.white) return plain.picture;
  return lookup(packed).picture;
}

void CairoTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& entry = it->second;
    // Untinted entries stay as long as their texture lives, even when unused, whereas a tint that
    // changes from frame to frame would otherwise pile up copies.
    if (!entry.texture || (it->first.tint != White && !entry.used)) {
      Release(entry);
      it = entries_.erase(it);
    } else {
      // Starts the next period: a tinted entry has to be fetched again before the following sweep
      // to survive it.
      entry.used = false;
      ++it;
    }
  }
}

void CairoTextureCache::Convert(const Texture& texture, std::uint32_t tint, int level, Entry& entry) {
  entry.version = texture.Version();
  const int fullWidth = texture.Width();
  const int fullHeight = texture.Height();
  std::span<const std::uint8_t> rgba;
  if (level == 0) {
    rgba = texture.Rgba();
  } else if (fullWidth > 0 && fullHeight > 0) {
    rgba = Reduced(texture, std::max(1, fullWidth >> level), std::max(1, fullHeight >> level));
  }
  const int width = level == 0 ? fullWidth : std::max(1, fullWidth >> level);
  const int height = level == 0 ? fullHeight : std::max(1, fullHeight >> level);
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    if (width > 0 && height > 0) {
      Log::Warning("Texture of " + std::to_string(fullWidth) + " x " + std::to_string(fullHeight) +
                   " pixels holds too few bytes; drawing nothing for it");
    }
    Release(entry);
    return;
  }
  if (entry.surface && (cairo_image_surface_get_width(entry.surface) != width ||
                        cairo_image_surface_get_height(entry.surface) != height)) {
    Release(entry);
  }
  if (!entry.surface) entry.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(entry.surface) != CAIRO_STATUS_SUCCESS) {
    Log::Error("Could not make a picture of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels: " + cairo_status_to_string(cairo_surface_status(entry.surface)));
    Release(entry);
    return;
  }
  cairo_surface_flush(entry.surface);
  const Flags flags = ConvertRows(rgba.data(), width, height, cairo_image_surface_get_data(entry.surface),
                                  cairo_image_surface_get_stride(entry.surface), tint);
  cairo_surface_mark_dirty(entry.surface);

  // Both formats share one pixel layout; an opaque picture in RGB24 lets Cairo copy instead of blend.
  const cairo_format_t format = flags.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  if (cairo_image_surface_get_format(entry.surface) != format) {
    cairo_surface_t* other = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(other) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(other);
      const int from = cairo_image_surface_get_stride(entry.surface);
      const int to = cairo_image_surface_get_stride(other);
      for (int y = 0; y < height; ++y) {
        std::memcpy(cairo_image_surface_get_data(other) + static_cast<std::size_t>(y) * to,
                    cairo_image_surface_get_data(entry.surface) + static_cast<std::size_t>(y) * from,
                    static_cast<std::size_t>(width) * 4);
      }
      cairo_surface_mark_dirty(other);
      Release(entry);
      entry.surface = other;
    } else {
      cairo_surface_destroy(other);
    }
  }
  if (!entry.picture.pattern) {
    entry.picture.pattern = cairo_pattern_create_for_surface(entry.surface);
    cairo_pattern_set_extend(entry.picture.pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(entry.picture.pattern, CAIRO_FILTER_GOOD);
  }
  entry.picture.width = width;
  entry.picture.height = height;
  entry.picture.white = flags.white;
}

// Leaves an empty picture whose null pattern tells the painter to draw nothing. The version is
// kept, and the entry can be filled again by Convert.
void CairoTextureCache::Release(Entry& entry) {
  if (entry.picture.pattern) cairo_pattern_destroy(entry.picture.pattern);
  if (entry.surface) cairo_surface_destroy(entry.surface);
  entry.surface = nullptr;
  entry.picture = {};
}

}  // namespace Engine
