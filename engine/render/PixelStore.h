#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// The memory of one picture. It is held as 32-bit floats, so float pixels are aligned and typed;
// the bytes of 8-bit formats are reached as unsigned char, which may look at any object.
class PixelStore {
 public:
  // `bytes` bytes, all zero. False, holding nothing, when the memory cannot be had.
  bool Allocate(std::size_t bytes);
  void Free();

  std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(words_.data()); }
  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(words_.data()); }
  std::size_t Size() const { return bytes_; }

 private:
  std::vector<float> words_;
  std::size_t bytes_ = 0;
};

}  // namespace Engine
