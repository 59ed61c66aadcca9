/*
 * Checks that FrameConverter turns webcam frames into RGBA. The YUYV and NV12 cases build a frame
 * of colour bars, work out the expected RGBA from that frame's own samples in floating point, and
 * compare the output channel by channel. The MJPEG cases encode bars with TurboJPEG and compare
 * the decoded picture with the bars that went in. The remaining cases feed corrupt, unknown and
 * truncated frames and count refusals and warnings, for which a LogCapture must be in place before
 * the converter is used.
 */
#include <gtest/gtest.h>
#include <linux/videodev2.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/CaptureLogSink.h"
#include "engine/core/Log.h"
#include "platform/camera/v4l2/FrameConverter.h"

namespace {

using Platform::FrameConverter;
using Platform::FrameLayout;

struct Rgb {
  int r, g, b;
};

// 75% colour bars; R differs from B in most, so swapped channels show.
constexpr std::array<Rgb, 8> kBars = {{{191, 191, 191},
                                       {191, 191, 0},
                                       {0, 191, 191},
                                       {0, 191, 0},
                                       {191, 0, 191},
                                       {191, 0, 0},
                                       {0, 0, 191},
                                       {16, 16, 16}}};

// Bars that run diagonally in 2×2 blocks, so both chroma columns and chroma rows change across the picture.
Rgb BarAt(int x, int y) {
  // The four pixels of a 2×2 block get the same bar, so sharing one chroma sample between them
  // loses nothing. Pixel (5, 3) gives 2 + 1 = 3, the green bar.
  return kBars[static_cast<std::size_t>((x / 2 + y / 2) % 8)];
}

std::uint8_t Clamp8(double v) {
  // Clamps before the cast, since casting -1 or 256 to eight bits would wrap. The bounds are long
  // because std::clamp needs one type and lround returns long.
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// BT.601 studio range, as webcams send it.
std::uint8_t LumaOf(Rgb c) {
  // Black lands on 16 and full white on 235, as the weights add up to 0.859 and 0.859 × 255 is
  // 219. The red bar (191, 0, 0) gives 16 + 49.1, so 65.
  return Clamp8(16 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b);
}
std::uint8_t CbOf(Rgb c) {
  // Greys give 128 because the weights cancel out. The red bar gives 128 - 28.3, so 100.
  return Clamp8(128 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b);
}
std::uint8_t CrOf(Rgb c) {
  return Clamp8(128 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b);
}

// Goes back from 8-bit samples to RGB. The red bar's samples are Y 65, U 100, V 212 and return as
// (191, 0, 1): rounding the samples already costs a step, so the expected picture has to come from
// the samples and not from kBars.
std::array<std::uint8_t, 3> ReferenceRgb(int y, int u, int v) {
  const double luma = 1.164 * (y - 16);
  return {Clamp8(luma + 1.596 * (v - 128)), Clamp8(luma - 0.813 * (v - 128) - 0.391 * (u - 128)),
          Clamp8(luma + 2.018 * (u - 128))};
}

// Replaces the process-wide log sinks for its lifetime; the destructor resets them so that later
// tests do not log into this one's sink. sink_ has a default initialiser and is therefore ready
// when the constructor body adds it.
class LogCapture {
 public:
  LogCapture() {
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(sink_);
  }
  ~LogCapture() { Engine::Log::ResetSinks(); }
  int Warnings() const { return static_cast<int>(sink_->Lines(Engine::LogLevel::Warning).size()); }

 private:
  std::shared_ptr<Engine::CaptureLogSink> sink_ = std::make_shared<Engine::CaptureLogSink>();
};

// A YUV frame with the expected RGBA worked out pixel by pixel from its own samples.
struct TestFrame {
  FrameLayout layout;
  std::vector<std::uint8_t> bytes;
  // Tightly packed, width × height × 4 bytes, without the row padding that bytes may carry.
  std::vector<std::uint8_t> expected;
};

// Fills the row tails beyond the picture. Read as luma it is 238, far above the 180 of the
// brightest bar, so a converter that ignores the stride misses the expected colours.
constexpr std::uint8_t kPadding = 0xEE;

TestFrame MakeYuyv(int width, int height, int stride) {
  TestFrame f{
      {V4L2_PIX_FMT_YUYV, width, height, stride}, std::vector<std::uint8_t>(stride * height, kPadding), {}};
  f.expected.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // Rounds up so that an odd width still gets a full four-byte group for its last pixel: width
    // 17 makes 9 pairs, 36 bytes a row, and the stride must hold at least that.
    for (int pair = 0; pair < (width + 1) / 2; ++pair) {
      const int x0 = pair * 2;
      const Rgb left = BarAt(x0, y);
      std::uint8_t* p = &f.bytes[static_cast<std::size_t>(y) * stride + pair * 4];
      p[0] = LumaOf(left);
      p[1] = CbOf(left);
      p[2] = LumaOf(BarAt(x0 + 1, y));
      p[3] = CrOf(left);
      // With an odd width the second luma of the last pair has no pixel; the bound keeps it from
      // spilling into the next row of expected.
      for (int i = 0; i < 2 && x0 + i < width; ++i) {
        const auto rgb = ReferenceRgb(p[i * 2], p[1], p[3]);
        std::uint8_t* e = &f.expected[(static_cast<std::size_t>(y) * width + x0 + i) * 4];
        std::copy(rgb.begin(), rgb.end(), e);
        e[3] = 255;
      }
    }
  }
  return f;
}

TestFrame MakeNv12(int width, int height, int stride) {
  // Chroma is halved both ways and rounded up. A 17×7 frame at stride 18 has 7 luma rows and 4
  // chroma rows, 198 bytes.
  const int chromaRows = (height + 1) / 2;
  TestFrame f{{V4L2_PIX_FMT_NV12, width, height, stride},
              std::vector<std::uint8_t>(static_cast<std::size_t>(stride) * (height + chromaRows), kPadding),
              {}};
  f.expected.resize(static_cast<std::size_t>(width) * height * 4);
  std::uint8_t* chroma = f.bytes.data() + static_cast<std::size_t>(stride) * height;
  for (int cy = 0; cy < chromaRows; ++cy) {
    for (int cx = 0; cx < (width + 1) / 2; ++cx) {
      const Rgb c = BarAt(cx * 2, cy * 2);
      chroma[cy * stride + cx * 2] = CbOf(c);
      chroma[cy * stride + cx * 2 + 1] = CrOf(c);
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t luma = LumaOf(BarAt(x, y));
      f.bytes[static_cast<std::size_t>(y) * stride + x] = luma;
      // Pixel (5, 3) reads chroma row 1 at byte 4, the pair written above for cx 2 and cy 1.
      const std::uint8_t* uv = &chroma[(y / 2) * stride + (x / 2) * 2];
      const auto rgb = ReferenceRgb(luma, uv[0], uv[1]);
      std::uint8_t* e = &f.expected[(static_cast<std::size_t>(y) * width + x) * 4];
      std::copy(rgb.begin(), rgb.end(), e);
      e[3] = 255;
    }
  }
  return f;
}

// The largest channel difference, and where it is, so a failure names the pixel.
struct Difference {
  int value = 0;
  int x = -1;
  int y = -1;
  int channel = -1;
};

// Keeps the first of equal maxima and leaves the position at -1 when the buffers match. With width
// 32, byte 135 belongs to pixel 33, so x 1, y 1, channel 3. The loop runs over expected, so actual
// must be at least as long.
Difference MaxDifference(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected,
                         int width) {
  Difference worst;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int d = std::abs(actual[i] - expected[i]);
    if (d > worst.value) {
      const int pixel = static_cast<int>(i / 4);
      worst = {d, pixel % width, pixel / width, static_cast<int>(i % 4)};
    }
  }
  return worst;
}

struct YuvCase {
  const char* name;
  std::uint32_t format;
  int width;
  int height;
  int stride;
};

// GoogleTest finds this through the argument type and prints the case name instead of the struct's
// raw bytes.
void PrintTo(const YuvCase& c, std::ostream* os) {
  *os << c.name;
}

class FrameConverterYuv : public testing::TestWithParam<YuvCase> {};

TEST_P(FrameConverterYuv, MatchesScalarReference) {
  const YuvCase& c = GetParam();
  const TestFrame frame = c.format == V4L2_PIX_FMT_YUYV ? MakeYuyv(c.width, c.height, c.stride)
                                                        : MakeNv12(c.width, c.height, c.stride);
  // Starts at zero while the expected alpha is 255, so a pixel left unwritten shows as a
  // difference of 255.
  std::vector<std::uint8_t> rgba(frame.expected.size(), 0);
  FrameConverter converter;
  ASSERT_TRUE(converter.ToRgba(frame.layout, frame.bytes, rgba));
  // libyuv works in fixed point; two steps of 8 bits is the usual distance from the exact formula.
  const Difference d = MaxDifference(rgba, frame.expected, c.width);
  EXPECT_LE(d.value, 2) << "at x " << d.x << " y " << d.y << " channel " << d.channel;
  EXPECT_EQ(converter.RefusedFrames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameConverterYuv,
                         testing::Values(YuvCase{"YuyvPacked", V4L2_PIX_FMT_YUYV, 32, 8, 64},
                                         YuvCase{"YuyvPaddedRows", V4L2_PIX_FMT_YUYV, 18, 35, 48},
                                         YuvCase{"YuyvOddWidth", V4L2_PIX_FMT_YUYV, 17, 5, 36},
                                         YuvCase{"Nv12Packed", V4L2_PIX_FMT_NV12, 32, 8, 32},
                                         YuvCase{"Nv12PaddedRows", V4L2_PIX_FMT_NV12, 20, 6, 32},
                                         YuvCase{"Nv12OddSize", V4L2_PIX_FMT_NV12, 17, 7, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

// Colour bars in 8×8 blocks, so each JPEG block is flat and decodes close to its colour.
std::vector<std::uint8_t> BlockBars(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A 64×24 picture has 8 by 3 blocks; the block at column 7, row 1 is (7 + 1) % 8, bar 0.
      const Rgb c = kBars[static_cast<std::size_t>((x / 8 + y / 8) % 8)];
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(c.r);
      p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b);
      p[3] = 255;
    }
  }
  return rgba;
}

// Returns an empty vector when encoding fails. TurboJPEG allocates the output because jpeg starts
// as null, so the bytes are copied out before tjFree releases them. Quality 95 without chroma
// subsampling keeps the loss small.
std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgba, int width, int height) {
  tjhandle encoder = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int status =
      tjCompress2(encoder, rgba.data(), width, width * 4, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444, 95, 0);
  std::vector<std::uint8_t> bytes;
  if (status == 0) bytes.assign(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(encoder);
  return bytes;
}

constexpr int kJpegWidth = 64;
constexpr int kJpegHeight = 24;
const FrameLayout kMjpeg{V4L2_PIX_FMT_MJPEG, kJpegWidth, kJpegHeight, 0};

TEST(FrameConverterMjpeg, DecodesToRgbaInPlace) {
  const auto source = BlockBars(kJpegWidth, kJpegHeight);
  const auto jpeg = EncodeJpeg(source, kJpegWidth, kJpegHeight);
  ASSERT_FALSE(jpeg.empty());
  std::vector<std::uint8_t> rgba(source.size(), 0);
  FrameConverter converter;
  ASSERT_TRUE(converter.ToRgba(kMjpeg, jpeg, rgba));
  const Difference d = MaxDifference(rgba, source, kJpegWidth);
  // The comparison is with the picture before encoding, so the allowance covers the loss of the
  // JPEG round trip as well as rounding.
  EXPECT_LE(d.value, 6) << "at x " << d.x << " y " << d.y << " channel " << d.channel;
}

TEST(FrameConverterMjpeg, CorruptFramesAreRefusedAndReportedOnce) {
  LogCapture log;
  const auto source = BlockBars(kJpegWidth, kJpegHeight);
  const auto jpeg = EncodeJpeg(source, kJpegWidth, kJpegHeight);
  ASSERT_FALSE(jpeg.empty());
  // Cut inside the headers, and inside the picture data.
  const std::vector<std::uint8_t> headless(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
  const std::vector<std::uint8_t> cutShort(jpeg.begin(), jpeg.end() - 40);
  const std::vector<std::uint8_t> garbage(jpeg.size(), 0x5A);
  // A complete JPEG whose 32×24 picture disagrees with the 64×24 of the layout, so the size is the
  // reason to refuse it.
  const auto otherSize = EncodeJpeg(BlockBars(32, 24), 32, 24);

  FrameConverter converter;
  std::vector<std::uint8_t> rgba(source.size(), 0);
  int refusals = 0;
  // One converter takes the five frames in a row, with headless at both ends, so the single
  // warning below spans different causes and a repeat.
  for (const auto* bad : {&headless, &garbage, &otherSize, &cutShort, &headless}) {
    EXPECT_FALSE(converter.ToRgba(kMjpeg, *bad, rgba)) << "case " << refusals;
    ++refusals;
  }
  EXPECT_EQ(converter.RefusedFrames(), 5u);
  EXPECT_EQ(log.Warnings(), 1);
  EXPECT_TRUE(converter.ToRgba(kMjpeg, jpeg, rgba)) << "the decoder recovers after corrupt frames";
}

TEST(FrameConverterTest, UnknownFormatIsRefusedWithOneWarning) {
  LogCapture log;
  FrameConverter converter;
  const FrameLayout bayer{V4L2_PIX_FMT_SRGGB8, 4, 4, 4};
  // Sixteen bytes are a full 4×4 frame at one byte a pixel, and 64 a full RGBA picture, so neither
  // size explains the refusal.
  std::vector<std::uint8_t> frame(16, 0x80);
  std::vector<std::uint8_t> rgba(64, 7);
  EXPECT_FALSE(FrameConverter::Supports(bayer.pixelFormat));
  EXPECT_FALSE(converter.ToRgba(bayer, frame, rgba));
  EXPECT_FALSE(converter.ToRgba(bayer, frame, rgba));
  EXPECT_EQ(log.Warnings(), 1);
  EXPECT_EQ(converter.RefusedFrames(), 2u);
  EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](std::uint8_t b) { return b == 7; }));
}

TEST(FrameConverterTest, ShortFramesAreRefused) {
  LogCapture log;
  FrameConverter converter;
  const TestFrame yuyv = MakeYuyv(16, 4, 32);
  const TestFrame nv12 = MakeNv12(16, 4, 16);
  std::vector<std::uint8_t> rgba(kJpegWidth * kJpegHeight * 4);
  EXPECT_FALSE(converter.ToRgba(yuyv.layout, std::span(yuyv.bytes).first(yuyv.bytes.size() - 1), rgba));
  // 64 bytes are the complete luma plane; the two chroma rows, another 32 bytes, are cut off.
  EXPECT_FALSE(converter.ToRgba(nv12.layout, std::span(nv12.bytes).first(16 * 4), rgba))
      << "luma without chroma";
  EXPECT_FALSE(converter.ToRgba(kMjpeg, {}, rgba));
  // Three refusals in three formats still share one warning.
  EXPECT_EQ(log.Warnings(), 1);
}

}  // namespace
