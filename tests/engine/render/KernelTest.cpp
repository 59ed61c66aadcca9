/*
 * Compares each vectorised pixel kernel with its plain reference, byte for byte, on each available
 * instruction set and at widths that leave remainders after whole vector blocks. Cases() builds a
 * table of closures; each one generates its input from the seed, runs either the fast or the plain
 * version and returns the output with its guards as bytes. The main test calls each closure twice
 * with the same seed and compares the results. Two further tests check the choice of instruction
 * set and the exact rounding from floats to bytes. The active set is global, so TargetScope
 * restores it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/render/KernelTargets.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/ReferenceKernels.h"

namespace {

using Engine::PixelKernels;
using Engine::ReferenceKernels;
using Engine::TextureFormat;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// Guard values after every output show a vector store that runs past the end.
constexpr std::size_t Guard = 64;
constexpr std::uint8_t GuardByte = 0xA5;
// Exactly representable and far outside the range of the generated inputs, so an untouched guard
// cannot be mistaken for a result.
constexpr float GuardFloat = -12345.0f;

// Inputs start one element past an aligned allocation, so no kernel may rely on alignment.
template <class T>
struct Buffer {
  // The storage is one leading element, then count elements for the kernel, then the trailing
  // guards. As the whole storage is compared, a write just before the start shows too.
  explicit Buffer(std::size_t count, T guard = T{}) : storage(count + Guard + 1, guard) {}
  T* data() { return storage.data() + 1; }
  std::vector<T> storage;
};

std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t count) {
  // Draws ints and narrows them, because the standard does not define this distribution for 8-bit
  // types.
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> values(count);
  for (auto& v : values) v = static_cast<std::uint8_t>(byte(random));
  return values;
}

// Mostly 0..1 with values outside it, exact rounding midpoints and NaN mixed in.
std::vector<float> RandomFloats(std::mt19937& random, std::size_t count, bool specials) {
  std::uniform_real_distribution<float> value(-0.25f, 1.25f);
  std::uniform_int_distribution<int> pick(0, 9);
  std::vector<float> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    values[i] = value(random);
    // Without specials the values still leave 0..1 by up to a quarter, but stay finite.
    if (!specials) continue;
    // Three picks out of ten replace the value. The midpoint follows the index, so element 2
    // becomes 2.5 / 255; the third kind gives infinity at odd positions and -2 at even ones.
    switch (pick(random)) {
      case 0:
        values[i] = (static_cast<float>(i % 255) + 0.5f) / 255.0f;
        break;
      case 1:
        values[i] = NaN;
        break;
      case 2:
        values[i] = i % 2 ? std::numeric_limits<float>::infinity() : -2.0f;
        break;
      default:
        break;
    }
  }
  return values;
}

template <class T>
void ExpectSame(const std::vector<T>& fast, const std::vector<T>& plain, const std::string& what) {
  ASSERT_EQ(fast.size(), plain.size());
  for (std::size_t i = 0; i < fast.size(); ++i) {
    // Compares bit patterns, so floats would have to match exactly, and a NaN would equal an
    // identical NaN. The tests here pass bytes, so the reported index is a byte offset that
    // includes the leading element: for float output, offset 4 is the first byte of the first
    // value.
    if (std::memcmp(&fast[i], &plain[i], sizeof(T)) != 0) {
      ADD_FAILURE() << what << ": first difference at " << i << ": " << +fast[i] << " vs " << +plain[i];
      // Stops at the first difference, so a broken kernel does not flood the report.
      return;
    }
  }
}

// Each call to run rebuilds its input from the seed, so the fast and plain results are comparable
// only if both calls get the same width and seed.
struct KernelCase {
  const char* name;
  // Runs the kernel and its reference on inputs for a row `width` pixels wide; returns the outputs
  // (guards included) as bytes.
  std::function<std::vector<std::uint8_t>(bool fast, std::size_t width, std::uint32_t seed)> run;
};

// Takes the whole storage rather than data(), which is what brings the guards into the comparison.
template <class T>
std::vector<std::uint8_t> Bytes(const Buffer<T>& buffer) {
  std::vector<std::uint8_t> bytes(buffer.storage.size() * sizeof(T));
  std::memcpy(bytes.data(), buffer.storage.data(), bytes.size());
  return bytes;
}

// Pictures of `width` × 5 pixels in the three formats, for the point samplers.
struct Picture {
  Picture(std::mt19937& random, std::size_t width, TextureFormat format)
      : bytes(RandomBytes(random, width * 5 * Engine::BytesPerPixel(format) + 16)) {
    // Arbitrary bytes read as floats could be NaN or huge, so for this format they are overwritten
    // with ordinary values. The 16 spare bytes at the end stay outside the view.
    if (format == TextureFormat::RGBAFloat) {
      floats = RandomFloats(random, width * 5 * 4, false);
      std::memcpy(bytes.data(), floats.data(), floats.size() * sizeof(float));
    }
    // Rows are packed without padding, so the stride is the width times the pixel size. The view
    // points into bytes, so it must not outlive this Picture.
    view = {bytes.data(), static_cast<int>(width), 5, format, width * Engine::BytesPerPixel(format)};
  }
  std::vector<std::uint8_t> bytes;
  std::vector<float> floats;
  Engine::PixelView view;
};

std::vector<KernelCase> Cases() {
  using Run = std::function<std::vector<std::uint8_t>(bool, std::size_t, std::uint32_t)>;
  // Builds a case that resamples one row to about scale times its width. The offset shifts the
  // first sample, and a negative one starts left of the row.
  const auto rowSampler = [](float scale, float offset, bool bilinear) -> Run {
    return [=](bool fast, std::size_t width, std::uint32_t seed) {
      std::mt19937 random(seed);
      const std::vector<float> row = RandomFloats(random, width * 4, false);
      // One more sample than fits, so the last lies past the right edge: width 7 at scale 2.3
      // gives 17 samples, and with no offset the last is at 16.5 / 16.1, about 1.02. It also keeps
      // the count above zero for width 1 at scale 0.4.
      const int count = static_cast<int>(static_cast<float>(width) * scale) + 1;
      Buffer<float> out(static_cast<std::size_t>(count) * 4, GuardFloat);
      const float du = 1.0f / (static_cast<float>(width) * scale);
      const int w = static_cast<int>(width);
      if (!bilinear) {
        (fast ? PixelKernels::NearestRow : ReferenceKernels::NearestRow)(row.data(), w, offset + du / 2.0f,
                                                                         du, out.data(), count);
        return Bytes(out);
      }
      // The taps, then the row sampled through them.
      Buffer<std::int32_t> first(static_cast<std::size_t>(count), -1);
      // Tap indices are prefilled with -1, so entries not written by one version stand out.
      Buffer<std::int32_t> second(static_cast<std::size_t>(count), -1);
      Buffer<float> weight(static_cast<std::size_t>(count), GuardFloat);
      (fast ? PixelKernels::BilinearTaps : ReferenceKernels::BilinearTaps)(
          w, offset + du / 2.0f, du, count, first.data(), second.data(), weight.data());
      (fast ? PixelKernels::LerpPixels : ReferenceKernels::LerpPixels)(
          row.data(), first.data(), second.data(), weight.data(), out.data(), count);
      // The taps are appended after the pixels. Each version samples through its own taps, so
      // comparing them as well catches a tap that differs without changing a pixel.
      std::vector<std::uint8_t> all = Bytes(out);
      for (const auto& part : {Bytes(first), Bytes(second), Bytes(weight)})
        all.insert(all.end(), part.begin(), part.end());
      return all;
    };
  };
  const auto pointSampler = [](TextureFormat format, bool bilinear) -> Run {
    return [=](bool fast, std::size_t width, std::uint32_t seed) {
      std::mt19937 random(seed);
      const Picture picture(random, width, format);
      // Twice the width plus three is odd, so a remainder is left after any block of two or more
      // points.
      const std::size_t count = width * 2 + 3;
      // Coordinates include NaN, infinities and values outside 0..1, so both versions must treat
      // these alike. The picture itself holds none of the special values.
      std::vector<float> u = RandomFloats(random, count, true);
      std::vector<float> v = RandomFloats(random, count, true);
      Buffer<float> out(count * 4, GuardFloat);
      auto kernel = bilinear ? (fast ? PixelKernels::BilinearPoints : ReferenceKernels::BilinearPoints)
                             : (fast ? PixelKernels::NearestPoints : ReferenceKernels::NearestPoints);
      kernel(picture.view, u.data(), v.data(), out.data(), static_cast<int>(count));
      return Bytes(out);
    };
  };
  // The kernels differ in what they count: CopyBytes takes bytes, the byte and float conversions
  // and the lerps take channel values, and the RGB conversions and fills take pixels. Buffer sizes
  // here follow that.
  return {
      {"CopyBytes",
       [](bool fast, std::size_t width, std::uint32_t seed) {
         std::mt19937 random(seed);
         // Sixteen bytes per pixel is the size of four floats, the largest pixel used here.
         const auto in = RandomBytes(random, width * 16);
         Buffer<std::uint8_t> out(width * 16, GuardByte);
         (fast ? PixelKernels::CopyBytes : ReferenceKernels::CopyBytes)(in.data(), out.data(), width * 16);
         return Bytes(out);
       }},
      {"BytesToFloats",
       [](bool fast, std::size_t width, std::uint32_t seed) {
         std::mt19937 random(seed);
         const auto in = RandomBytes(random, width * 4);
         Buffer<float> out(width * 4, GuardFloat);
         (fast ? PixelKernels::BytesToFloats : ReferenceKernels::BytesToFloats)(in.data(), out.data(),
                                                                                width * 4);
         return Bytes(out);
       }},
      {"FloatsToBytes",
       [](bool fast, std::size_t width, std::uint32_t seed) {
         std::mt19937 random(seed);
         const auto in = RandomFloats(random, width * 4, true);
         Buffer<std::uint8_t> out(width * 4, GuardByte);
         (fast ? PixelKernels::FloatsToBytes : ReferenceKernels::FloatsToBytes)(in.data(), out.data(),
                                                                                width * 4);
         return Bytes(out);
       }},
      {"RgbToRgba",
       [](bool fast, std::size_t width, std::uint32_t seed) {
         std::mt19937 random(seed);
         const auto in = RandomBytes(random, width * 3);
         Buffer<std::uint8_t> out(width * 4, GuardByte);
         (fast ? PixelKernels::RgbToRgba : ReferenceKernels::RgbToRgba)(in.data(), out.data(), width);
         return Bytes(out);
       }},
      {"RgbaToRgb",
       [](bool fast, std::size_t width, std::uint32_t seed) {
         std::mt19937 random(seed);
         const auto in = RandomBytes(random, width * 4);
         // Exactly three bytes per pixel, so a four-byte store for the last pixel would run into
         // the guard.
         Buffer<std::uint8_t> out(width * 3, GuardByte);
         (fast ? PixelKernels::RgbaToRgb : ReferenceKernels::RgbaToRgb)(in.data(), out.data(), width);
         return Bytes(out);
       }},
      {"LerpBytes",
       [](bool fast, std::size_t width, std::uint32_t seed) {
         std::mt19937 random(seed);
         const auto a = RandomBytes(random, width * 4);
         const auto b = RandomBytes(random, width * 4);
         // The blend of two byte rows is delivered as floats, so no rounding to bytes can cover up
         // a difference.
         Buffer<float> out(width * 4, GuardFloat);
         (fast ? PixelKernels::LerpBytes : ReferenceKernels::LerpBytes)(a.data(), b.data(), 0.3f, out.data(),
                                                                        width * 4);
         return Bytes(out);
       }},
      {"LerpFloats",
       [](bool fast, std::size_t width, std::uint32_t seed) {
         std::mt19937 random(seed);
         const auto a = RandomFloats(random, width * 4, false);
         const auto b = RandomFloats(random, width * 4, false);
         Buffer<float> out(width * 4, GuardFloat);
         (fast ? PixelKernels::LerpFloats : ReferenceKernels::LerpFloats)(a.data(), b.data(), 0.7f,
                                                                          out.data(), width * 4);
         return Bytes(out);
       }},
      {"BilinearTapsUp", rowSampler(2.3f, 0.0f, true)},
      {"BilinearTapsDown", rowSampler(0.4f, 0.0f, true)},
      {"BilinearTapsPastTheEdges", rowSampler(1.5f, -0.3f, true)},
      {"NearestRowUp", rowSampler(2.3f, 0.0f, false)},
      {"NearestRowPastTheEdges", rowSampler(1.5f, -0.3f, false)},
      {"BilinearPointsRgba32", pointSampler(TextureFormat::RGBA32, true)},
      {"BilinearPointsFloat", pointSampler(TextureFormat::RGBAFloat, true)},
      {"BilinearPointsRgb24", pointSampler(TextureFormat::RGB24, true)},
      {"NearestPointsRgba32", pointSampler(TextureFormat::RGBA32, false)},
      {"NearestPointsFloat", pointSampler(TextureFormat::RGBAFloat, false)},
      {"FillBytes",
       [](bool fast, std::size_t width, std::uint32_t) {
         // Four different values, so channels written in the wrong order show. The fills need no
         // random input and ignore the seed.
         const std::uint8_t rgba[4] = {1, 2, 3, 250};
         Buffer<std::uint8_t> out(width * 4, GuardByte);
         (fast ? PixelKernels::FillBytes : ReferenceKernels::FillBytes)(out.data(), rgba, width);
         return Bytes(out);
       }},
      {"FillFloats",
       [](bool fast, std::size_t width, std::uint32_t) {
         // Values outside 0..1 reveal a version that clamps when the other does not.
         const float rgba[4] = {0.25f, -1.0f, 7.5f, 1.0f};
         Buffer<float> out(width * 4, GuardFloat);
         (fast ? PixelKernels::FillFloats : ReferenceKernels::FillFloats)(out.data(), rgba, width);
         return Bytes(out);
       }},
  };
}

// Pins the kernels to one instruction set for the length of a test.
class TargetScope {
 public:
  explicit TargetScope(const std::string& name) { ok = Engine::KernelTargets::Use(name); }
  // Restores the default choice even when a fatal assertion ends the test early; the last test on
  // target selection depends on that.
  ~TargetScope() { Engine::KernelTargets::Reset(); }
  bool ok;
};

TEST(PixelKernels, EveryInstructionSetMatchesThePlainReferenceAtOddWidths) {
  const std::vector<std::string> targets = Engine::KernelTargets::Available();
  ASSERT_FALSE(targets.empty());
  for (const std::string& target : targets) {
    const TargetScope scope(target);
    ASSERT_TRUE(scope.ok) << target;
    // Confirms that the switch took effect; otherwise the loop could test one instruction set
    // repeatedly under different names.
    ASSERT_EQ(Engine::KernelTargets::Current(), target);
    for (const KernelCase& kernel : Cases()) {
      for (const std::size_t width : {1u, 3u, 7u, 17u, 1023u}) {
        // Depends on the width alone, so each kernel and each target gets the same input at a
        // given width.
        const std::uint32_t seed = static_cast<std::uint32_t>(width * 7919);
        const std::vector<std::uint8_t> fast = kernel.run(true, width, seed);
        const std::vector<std::uint8_t> plain = kernel.run(false, width, seed);
        ExpectSame(fast, plain,
                   std::string(kernel.name) + " on " + target + " at width " + std::to_string(width));
      }
    }
  }
}

TEST(PixelKernels, UnknownInstructionSetIsRefusedAndTheBestStays) {
  // The first available entry is expected to be the default. No TargetScope is active here, so
  // this relies on earlier tests having reset their choice.
  const std::string best = Engine::KernelTargets::Available().front();
  EXPECT_FALSE(Engine::KernelTargets::Use("NoSuchTarget"));
  EXPECT_EQ(Engine::KernelTargets::Current(), best);
}

TEST(PixelKernels, ByteConversionRoundsToNearestAndClamps) {
  struct Case {
    float value;
    std::uint8_t byte;
  };
  // Midpoints go up: 0.5 / 255 must give 1, where rounding halves to even would give 0. NaN must
  // give 0, and infinity the upper limit.
  const Case cases[] = {{0.0f, 0},
                        {1.0f, 255},
                        {-0.5f, 0},
                        {1.5f, 255},
                        {NaN, 0},
                        {0.5f / 255.0f, 1},
                        {0.49f / 255.0f, 0},
                        {127.5f / 255.0f, 128},
                        {200.0f / 255.0f, 200},
                        {std::numeric_limits<float>::infinity(), 255}};
  for (const Case& c : cases) {
    std::uint8_t out = 0;
    // A count of one exercises the shortest possible run; longer ones are covered by the round
    // trip below.
    PixelKernels::FloatsToBytes(&c.value, &out, 1);
    EXPECT_EQ(out, c.byte) << c.value;
  }
  // Every byte survives the trip through a float.
  std::vector<std::uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  std::vector<float> floats(256);
  std::vector<std::uint8_t> back(256);
  PixelKernels::BytesToFloats(bytes.data(), floats.data(), 256);
  PixelKernels::FloatsToBytes(floats.data(), back.data(), 256);
  EXPECT_EQ(back, bytes);
  // Full intensity must be exactly one, not merely close to it.
  EXPECT_EQ(floats[255], 1.0f);
}

}  // namespace
