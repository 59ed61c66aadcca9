#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Object.h"

namespace Engine {

// A picture held in memory as rows of RGBA pixels, 8 bits per channel, top row first. Every change of
// the pixels bumps the version, so whoever caches a converted copy (the painter) knows when to refresh it.
class Texture : public Object {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Width × Height × 4 bytes: red, green, blue, alpha.
  virtual std::span<const std::uint8_t> Rgba() const = 0;
  std::uint64_t Version() const { return version_; }

 protected:
  void Touch() { ++version_; }

 private:
  std::uint64_t version_ = 1;
};

}  // namespace Engine
