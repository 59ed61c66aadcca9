#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/PixelView.h"

namespace Engine {

// A picture held in memory. Rgba() gives its pixels as RGBA bytes, top row first, for the painter;
// Pixels() gives them in the texture's own format for the renderer. Every published change bumps the
// version, so whoever caches a converted copy knows when to refresh it. Main thread only; deleting a
// texture makes every Ref to it read as null.
class Texture : public Object {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Width × Height × 4 bytes: red, green, blue, alpha.
  virtual std::span<const std::uint8_t> Rgba() const = 0;
  // The pixels in their own format; by default a view of Rgba(). Empty when there are none.
  virtual PixelView Pixels() const;
  std::uint64_t Version() const { return version_; }

  // Pictures loaded from files are named after the file, without its extension.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 protected:
  void Touch() { ++version_; }
  // Rgba() for pixels kept in another format: a converted copy held by the texture and redone only
  // when the version has changed since the last call. Transparent black when `pixels` is empty.
  std::span<const std::uint8_t> ConvertedRgba(const PixelView& pixels) const;

 private:
  std::uint64_t version_ = 1;
  std::string name_;
  mutable std::vector<std::uint8_t> rgbaCopy_;
  mutable std::uint64_t rgbaCopyVersion_ = 0;
};

}  // namespace Engine
