#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

// How one captured frame lies in its buffer: the V4L2 fourcc, the picture size and the stride of the
// first plane (0 = rows packed without padding). NV12 keeps its interleaved chroma right after the luma.
struct FrameLayout {
  std::uint32_t pixelFormat = 0;
  int width = 0;
  int height = 0;
  int bytesPerLine = 0;
};

// Turns YUYV, NV12 and MJPEG frames into RGBA bytes (red, green, blue, alpha in memory, rows top
// first) in a buffer the caller owns, so a stream converts without allocating. After a refusal the
// buffer holds no new picture (a broken JPEG may have half-filled it), so the caller does not publish it;
// the first refusal of each kind is logged, the rest only counted.
// One converter per stream and thread; it keeps its JPEG decoder between frames.
class FrameConverter {
 public:
  FrameConverter();
  ~FrameConverter();
  FrameConverter(const FrameConverter&) = delete;
  FrameConverter& operator=(const FrameConverter&) = delete;

  static bool Supports(std::uint32_t pixelFormat);
  // Bytes the frame must at least hold (MJPEG: 0, its size varies).
  static std::size_t MinimumFrameBytes(const FrameLayout& layout);

  // rgba must hold width × height × 4 bytes. Returns false when the frame was refused.
  bool ToRgba(const FrameLayout& layout, std::span<const std::uint8_t> frame, std::span<std::uint8_t> rgba);

  std::uint64_t RefusedFrames() const { return refused_; }

 private:
  enum class Refusal { UnknownFormat, ShortFrame, CorruptJpeg, BadLayout, Count };

  bool DecodeJpeg(const FrameLayout& layout, std::span<const std::uint8_t> frame,
                  std::span<std::uint8_t> rgba);
  // Describe builds the message only for the first refusal of its kind.
  template <class Describe>
  bool Refuse(Refusal reason, Describe&& describe);
  bool RefuseJpeg(const char* what);

  void* decoder_ = nullptr;
  bool reported_[static_cast<int>(Refusal::Count)] = {};
  std::uint64_t refused_ = 0;
};

}  // namespace Platform
