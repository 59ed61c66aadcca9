/*
 * Hands out per-thread buffers by slot number, with floats and bytes kept apart, so slot 0 of one
 * never shares memory with slot 0 of the other.
 */
#include "engine/render/RowScratch.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Engine {

namespace {

struct Rows {
  std::array<std::vector<float>, RowScratch::Slots> floats;
  std::array<std::vector<std::uint8_t>, RowScratch::Slots> bytes;
};

Rows& Local() {
  thread_local Rows rows;
  return rows;
}

template <class T>
T* Grow(std::vector<T>& buffer, std::size_t count) {
  if (buffer.size() < count) buffer.resize(count);
  return buffer.data();
}

}  // namespace

// A slot out of range falls to the nearest valid one, so 7 gives the same memory as 3.
float* RowScratch::Floats(int slot, std::size_t count) {
  return Grow(Local().floats[static_cast<std::size_t>(std::clamp(slot, 0, Slots - 1))], count);
}

std::uint8_t* RowScratch::Bytes(int slot, std::size_t count) {
  return Grow(Local().bytes[static_cast<std::size_t>(std::clamp(slot, 0, Slots - 1))], count);
}

}  // namespace Engine
