#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

// Working rows for kernels: each thread has its own slots, grown to the largest size asked for and
// then kept, so a warm kernel allocates nothing. A slot's memory stays valid until the same thread
// asks for that slot again; the code running the rows owns all slots for that time.
class RowScratch {
 public:
  static constexpr int Slots = 4;
  // `count` floats (or bytes) in slot 0..Slots-1.
  static float* Floats(int slot, std::size_t count);
  static std::uint8_t* Bytes(int slot, std::size_t count);
};

}  // namespace Engine
