/*
 * Times how fast one 1080p camera frame in YUYV, NV12 or MJPEG becomes RGBA, next to a plain copy
 * of the same output size. Each format's benchmark builds its input once and hands it, with a
 * matching layout, to the shared Convert loop, so making the input is not timed. Throughput is
 * counted in RGBA bytes written, not input bytes, so the rates compare directly.
 */
#include <benchmark/benchmark.h>
#include <linux/videodev2.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/camera/v4l2/FrameConverter.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kRgbaBytes = static_cast<std::size_t>(kWidth) * kHeight * 4;

std::vector<std::uint8_t> Noise(std::size_t size) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(size);
  // The remainder 0 to 219 plus 16 keeps each byte between 16 and 235, and the fixed seed gives
  // the same bytes in every run.
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 220 + 16);
  return bytes;
}

void Convert(benchmark::State& state, Platform::FrameLayout layout, const std::vector<std::uint8_t>& frame) {
  // The converter and the output buffer live outside the loop, so later iterations reuse them and
  // their set-up is not timed.
  Platform::FrameConverter converter;
  std::vector<std::uint8_t> rgba(kRgbaBytes);
  for (auto _ : state) {
    if (!converter.ToRgba(layout, frame, rgba)) state.SkipWithError("frame refused");
    benchmark::DoNotOptimize(rgba.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRgbaBytes));
}

void YuyvToRgba(benchmark::State& state) {
  const auto frame = Noise(static_cast<std::size_t>(kWidth) * kHeight * 2);
  Convert(state, {V4L2_PIX_FMT_YUYV, kWidth, kHeight, kWidth * 2}, frame);
}
BENCHMARK(YuyvToRgba)->Unit(benchmark::kMillisecond);

void Nv12ToRgba(benchmark::State& state) {
  // A full luma plane plus chroma at half that size: 2,073,600 + 1,036,800 = 3,110,400 bytes. The
  // row length passed below is kWidth because luma takes one byte a pixel.
  const auto frame = Noise(static_cast<std::size_t>(kWidth) * kHeight * 3 / 2);
  Convert(state, {V4L2_PIX_FMT_NV12, kWidth, kHeight, kWidth}, frame);
}
BENCHMARK(Nv12ToRgba)->Unit(benchmark::kMillisecond);

// A webcam's MJPEG frame: a smooth picture at the quality cameras send (4:2:2, quality 80).
void MjpegToRgba(benchmark::State& state) {
  std::vector<std::uint8_t> picture(kRgbaBytes);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = &picture[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
      p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
      p[2] = static_cast<std::uint8_t>((x + y) % 256);
      p[3] = 255;
    }
  }
  tjhandle encoder = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(encoder, picture.data(), kWidth, kWidth * 4, kHeight, TJPF_RGBA, &jpeg, &size, TJSAMP_422, 80,
              0);
  // The encoder allocated this buffer itself, as it was given a null pointer, so the bytes are
  // copied out before tjFree releases it.
  const std::vector<std::uint8_t> frame(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(encoder);
  Convert(state, {V4L2_PIX_FMT_MJPEG, kWidth, kHeight, 0}, frame);
}
BENCHMARK(MjpegToRgba)->Unit(benchmark::kMillisecond);

// The floor: writing the same RGBA bytes with a plain copy.
void CopyRgba(benchmark::State& state) {
  const auto source = Noise(kRgbaBytes);
  std::vector<std::uint8_t> rgba(kRgbaBytes);
  for (auto _ : state) {
    std::memcpy(rgba.data(), source.data(), kRgbaBytes);
    benchmark::DoNotOptimize(rgba.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRgbaBytes));
}
BENCHMARK(CopyRgba)->Unit(benchmark::kMillisecond);

}  // namespace
