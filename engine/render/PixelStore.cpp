/*
 * Sizes, zeroes and releases one picture's memory, refilling the same buffer when the word count
 * is unchanged.
 */
#include "engine/render/PixelStore.h"

#include <algorithm>
#include <new>

namespace Engine {

bool PixelStore::Allocate(std::size_t bytes) {
  // Rounded up to whole floats: 5 bytes take 2 words.
  const std::size_t words = (bytes + sizeof(float) - 1) / sizeof(float);
  try {
    if (words_.size() == words) {
      std::fill(words_.begin(), words_.end(), 0.0f);
    } else {
      std::vector<float>(words, 0.0f).swap(words_);
    }
  } catch (const std::bad_alloc&) {
    Free();
    return false;
  }
  bytes_ = bytes;
  return true;
}

void PixelStore::Free() {
  std::vector<float>().swap(words_);
  bytes_ = 0;
}

}  // namespace Engine
