/*
 * Checks one captured frame against its layout and writes it as RGBA into the caller's buffer,
 * using libyuv for YUYV and NV12 and TurboJPEG for MJPEG. ToRgba tests the format, then the
 * picture size, then the byte count, and converts only after all three, because the conversions
 * rely on the layout to know how far they may read and write. Refusals end in Refuse, which counts
 * them and logs the first of each kind. The JPEG decoder is created at the first MJPEG frame and
 * kept until RefuseJpeg or the destructor destroys it.
 */
#include "platform/camera/v4l2/FrameConverter.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <linux/videodev2.h>
#include <turbojpeg.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Platform {
namespace {

// libyuv names pixels by their order in a little-endian word, so its "ARGB" is B,G,R,A in memory
// and its "ABGR" is the R,G,B,A our textures hold.
constexpr int kYuyvBandRows = 16;

// Reads the code lowest byte first, so 0x56595559 gives "YUYV". Bytes outside printable ASCII
// become '?' to keep the log line readable.
std::string FourCcText(std::uint32_t fourcc) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>((fourcc >> (8 * i)) & 0xff);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

int Stride(const FrameLayout& layout, int packed) {
  return layout.bytesPerLine > 0 ? layout.bytesPerLine : packed;
}

}  // namespace

// The result is false every time, so a caller can return it directly. The message is built before
// Refuse returns, which lets the lambdas capture locals by reference.
template <class Describe>
bool FrameConverter::Refuse(Refusal reason, Describe&& describe) {
  ++refused_;
  bool& reported = reported_[static_cast<int>(reason)];
  if (!reported) {
    reported = true;
    Engine::Log::Warning("[Camera] " + std::string(describe()) +
                         "; further frames like it are dropped silently");
  }
  return false;
}

FrameConverter::FrameConverter() = default;

FrameConverter::~FrameConverter() {
  if (decoder_) tjDestroy(decoder_);
}

bool FrameConverter::Supports(std::uint32_t pixelFormat) {
  return pixelFormat == V4L2_PIX_FMT_YUYV || pixelFormat == V4L2_PIX_FMT_NV12 ||
         pixelFormat == V4L2_PIX_FMT_MJPEG;
}

// The last row counts without its padding, so a buffer that ends right after the last pixel
// passes: YUYV at 640x480 with a stride of 1344 needs 1344 × 479 + 1280 = 645056 bytes.
std::size_t FrameConverter::MinimumFrameBytes(const FrameLayout& layout) {
  if (layout.width <= 0 || layout.height <= 0) return 0;
  const auto height = static_cast<std::size_t>(layout.height);
  switch (layout.pixelFormat) {
    case V4L2_PIX_FMT_YUYV: {
      // Two pixels share four bytes, so an odd width rounds up to a whole pair: 641 pixels take
      // 1284 bytes.
      const int rowBytes = (layout.width + 1) / 2 * 4;
      return static_cast<std::size_t>(Stride(layout, rowBytes)) * (height - 1) +
             static_cast<std::size_t>(rowBytes);
    }
    case V4L2_PIX_FMT_NV12: {
      const auto stride = static_cast<std::size_t>(Stride(layout, layout.width));
      // One chroma row serves two luma rows, rounded up for odd heights. Packed 640x480 needs
      // 307200 + 640 × 239 + 640 = 460800 bytes.
      const std::size_t chromaRows = (height + 1) / 2;
      const std::size_t chromaRowBytes = static_cast<std::size_t>((layout.width + 1) / 2 * 2);
      return stride * height + stride * (chromaRows - 1) + chromaRowBytes;
    }
    default:
      return 0;
  }
}

bool FrameConverter::ToRgba(const FrameLayout& layout, std::span<const std::uint8_t> frame,
                            std::span<std::uint8_t> rgba) {
  if (!Supports(layout.pixelFormat)) {
    return Refuse(Refusal::UnknownFormat,
                  [&] { return "pixel format " + FourCcText(layout.pixelFormat) + " is not supported"; });
  }
  if (layout.width <= 0 || layout.height <= 0 ||
      rgba.size() < static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height) * 4) {
    return Refuse(Refusal::BadLayout, [] { return "the frame size does not match the picture buffer"; });
  }
  // The minimum is 0 for MJPEG, so the separate empty test is what refuses an MJPEG frame without
  // bytes.
  if (frame.size() < MinimumFrameBytes(layout) || frame.empty()) {
    return Refuse(Refusal::ShortFrame, [] { return "a frame arrived shorter than its format needs"; });
  }
  const int dstStride = layout.width * 4;
  switch (layout.pixelFormat) {
    case V4L2_PIX_FMT_YUYV: {
      // libyuv has no direct YUY2 to R,G,B,A; swapping each band while it is still in cache keeps the
      // second pass off main memory.
      const int srcStride = Stride(layout, (layout.width + 1) / 2 * 4);
      for (int row = 0; row < layout.height; row += kYuyvBandRows) {
        // The last band may be shorter: 1080 rows make 67 bands of 16 and one of 8.
        const int rows = std::min(kYuyvBandRows, layout.height - row);
        std::uint8_t* dst = rgba.data() + static_cast<std::size_t>(row) * dstStride;
        libyuv::YUY2ToARGB(frame.data() + static_cast<std::size_t>(row) * srcStride, srcStride, dst,
                           dstStride, layout.width, rows);
        // Swaps red and blue in place, which works because both formats take four bytes per pixel.
        libyuv::ARGBToABGR(dst, dstStride, dst, dstStride, layout.width, rows);
      }
      return true;
    }
    case V4L2_PIX_FMT_NV12: {
      const int stride = Stride(layout, layout.width);
      const std::uint8_t* chroma = frame.data() + static_cast<std::size_t>(stride) * layout.height;
      libyuv::NV12ToABGR(frame.data(), stride, chroma, stride, rgba.data(), dstStride, layout.width,
                         layout.height);
      return true;
    }
    // Only MJPEG reaches this case, since Supports has already refused everything else.
    default:
      return DecodeJpeg(layout, frame, rgba);
  }
}

bool FrameConverter::DecodeJpeg(const FrameLayout& layout, std::span<const std::uint8_t> frame,
                                std::span<std::uint8_t> rgba) {
  // If creation fails the pointer stays null, so the next MJPEG frame tries again.
  if (!decoder_) decoder_ = tjInitDecompress();
  if (!decoder_) return Refuse(Refusal::CorruptJpeg, [] { return "the JPEG decoder could not be created"; });
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  const auto size = static_cast<unsigned long>(frame.size());
  if (tjDecompressHeader3(decoder_, frame.data(), size, &width, &height, &subsampling, &colorspace) != 0) {
    return RefuseJpeg("a corrupt MJPEG frame was dropped: ");
  }
  // ToRgba checked the buffer against the layout's size, not the JPEG's own, so a larger picture
  // must be stopped here before decoding writes past the end.
  if (width != layout.width || height != layout.height) {
    return Refuse(Refusal::CorruptJpeg, [&] {
      return "an MJPEG frame of " + std::to_string(width) + "x" + std::to_string(height) + " arrived in a " +
             std::to_string(layout.width) + "x" + std::to_string(layout.height) + " stream";
    });
  }
  if (tjDecompress2(decoder_, frame.data(), size, rgba.data(), width, width * 4, height, TJPF_RGBA, 0) != 0) {
    // Some webcams pad their frames before the end marker; the picture itself is whole then.
    const bool harmless =
        tjGetErrorCode(decoder_) == TJERR_WARNING &&
        std::string_view(tjGetErrorStr2(decoder_)).find("extraneous bytes") != std::string_view::npos;
    if (!harmless) return RefuseJpeg("a corrupt MJPEG frame was dropped: ");
  }
  return true;
}

bool FrameConverter::RefuseJpeg(const char* what) {
  // The message must be built before tjDestroy, because the error text is read from the decoder.
  Refuse(Refusal::CorruptJpeg, [&] { return what + std::string(tjGetErrorStr2(decoder_)); });
  // A decoder that failed inside the headers keeps half-read state and misreads the next frame, so start
  // afresh.
  tjDestroy(decoder_);
  // Null makes the next DecodeJpeg create a new decoder and keeps the destructor from destroying
  // this one twice.
  decoder_ = nullptr;
  return false;
}

}  // namespace Platform
