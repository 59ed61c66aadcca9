#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace Engine {

// Textures converted to Cairo's premultiplied pixels, kept between frames and converted again when a
// texture's version changes. A coloured texture drawn with a tint other than white gets a tinted copy
// of its own. A texture drawn at half its size or less gets a reduced copy (a halving per level, box
// filtered), so a photo shown as a thumbnail is neither sampled whole in every frame nor held whole in
// memory. Owned by the painter; main thread only.
class CairoTextureCache {
 public:
  struct Picture {
    // A padded surface pattern over the pixels (top row first); null for an empty texture.
    cairo_pattern_t* pattern = nullptr;
    // The picture's size: the texture's own, or less for a reduced copy.
    int width = 0;
    int height = 0;
    // Every visible pixel is white, so a tint can be painted through the texture as a mask.
    bool white = false;
  };

  CairoTextureCache() = default;
  ~CairoTextureCache();
  CairoTextureCache(const CairoTextureCache&) = delete;
  CairoTextureCache& operator=(const CairoTextureCache&) = delete;

  // The texture's pixels; with a tint whose colour is not white, the pixels of a coloured texture
  // multiplied by it (the tint's alpha is ignored). `shrink` is how many texels fall on a pixel where it
  // is drawn: from 2 on, a reduced copy comes back. Valid until the next Sweep.
  const Picture& Get(const Texture& texture, Color tint = Color::White, double shrink = 1.0);
  // Once a frame: forgets textures that are gone and tinted copies not asked for since the last sweep.
  void Sweep();
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Key {
    ObjectHandle texture;
    std::uint32_t tint;  // 0xRRGGBB
    int level;           // halvings of the size
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    Ref<const Texture> texture;
    std::uint64_t version = 0;
    bool used = true;
    cairo_surface_t* surface = nullptr;
    Picture picture;
  };

  static void Convert(const Texture& texture, std::uint32_t tint, int level, Entry& entry);
  static void Release(Entry& entry);

  std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace Engine
