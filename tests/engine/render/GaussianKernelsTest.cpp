/*
 * Tests the Gaussian blur in two stages: the kernels of each available instruction set must
 * produce the same bytes as the plain reference, and the reference must stay within a computed
 * bound of a blur worked out in double precision. Both sides of the byte comparison use the same
 * weights from GaussianKernels::For, so a wrong weight cannot show there; the weight test and
 * ErrorBound cover that. Rows travel as byte vectors in either pixel format, and outputs carry
 * guard bytes that are compared along with the pixels. Random input comes from fixed seeds, so a
 * failure repeats. The choice of instruction set is global state, which TargetScope puts back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/render/GaussianKernels.h"
#include "engine/render/KernelTargets.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/ReferenceGaussianKernels.h"
#include "engine/render/ReferenceKernels.h"

namespace {

using Engine::GaussianKernels;
using Engine::ReferenceGaussianKernels;
using Engine::TextureFormat;
using Weights = GaussianKernels::Weights;

// The first and last values are the ends of the accepted range: 0.001 gives radius 0 and 10 gives
// MaxRadius.
constexpr float Sigmas[] = {0.001f, 0.3f, 1.0f, 4.0f, 10.0f};
// The narrow rows are shorter than the window of the larger sigmas, so one pixel can meet both
// edges. The sizes 7, 17 and 1023 are no multiple of 4, 8 or 16 and leave a remainder after whole
// vector blocks.
constexpr int Widths[] = {1, 2, 3, 7, 17, 1023};
constexpr TextureFormat Formats[] = {TextureFormat::RGBA32, TextureFormat::RGBAFloat};
// Guard bytes after every output show a vector store that runs past the end.
constexpr std::size_t Guard = 64;
// Fast and plain outputs both start filled with this value, so a different byte written past the
// end by one of them breaks the comparison.
constexpr std::uint8_t GuardByte = 0xA5;

const char* Name(TextureFormat format) {
  return format == TextureFormat::RGBA32 ? "8-bit" : "float";
}

// A row of `pixels` RGBA pixels: random bytes, or floats in 0..1 with exact rounding midpoints mixed
// in (they make any difference in the final rounding show).
std::vector<std::uint8_t> RandomRow(std::mt19937& random, TextureFormat format, int pixels) {
  const std::size_t values = static_cast<std::size_t>(pixels) * 4;
  if (format == TextureFormat::RGBA32) {
    std::vector<std::uint8_t> row(values);
    for (auto& v : row) v = static_cast<std::uint8_t>(random());
    return row;
  }
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  std::vector<float> floats(values);
  // Every fifth value is a midpoint (n + 0.5) / 255 with n in 0..254, which lies exactly between
  // two bytes. Since 5 and the 4 channels share no factor, the midpoints move through the
  // channels: value 0 is channel 0 of pixel 0, value 5 is channel 1 of pixel 1.
  for (std::size_t i = 0; i < values; ++i)
    floats[i] = i % 5 == 0 ? (static_cast<float>(random() % 255) + 0.5f) / 255.0f : value(random);
  // Floats are stored as raw bytes so that both formats share one row type; readers must go
  // through the format to interpret them.
  std::vector<std::uint8_t> row(values * sizeof(float));
  std::memcpy(row.data(), floats.data(), row.size());
  return row;
}

// The index counts channel values, not bytes or pixels. Bytes are scaled so that 255 becomes 1.0;
// floats are copied out with memcpy because the row is a byte array.
double ValueAt(const std::uint8_t* row, TextureFormat format, std::size_t index) {
  if (format == TextureFormat::RGBA32) return row[index] / 255.0;
  float value;
  std::memcpy(&value, row + index * sizeof value, sizeof value);
  return value;
}

std::vector<std::uint8_t> Output(TextureFormat to, int pixels) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(pixels) * Engine::BytesPerPixel(to) + Guard,
                                   GuardByte);
}

// The sampled Gaussian normalised over ±8 sigma: the blur without truncation or rounding.
std::vector<double> ExactWeights(float sigma) {
  const double s = std::clamp(static_cast<double>(sigma), 0.001, 10.0);
  // Sigma 1 gives a reach of 9, sigma 10 gives 81 and sigma 0.001 gives 2. The reach must exceed
  // the kernel's radius, because the weight test reads the entry at radius + 1.
  const int reach = static_cast<int>(std::ceil(8.0 * s)) + 1;
  // Holds one half of the symmetric kernel: w[0] is the centre and w[k] serves both the tap at +k
  // and the one at -k.
  std::vector<double> w(static_cast<std::size_t>(reach) + 1);
  double total = 0.0;
  for (int k = 0; k <= reach; ++k) {
    w[k] = std::exp(-static_cast<double>(k) * k / (2.0 * s * s));
    // Side taps count twice, so that after the division w[0] plus twice the rest comes to one.
    total += k == 0 ? w[k] : 2.0 * w[k];
  }
  for (double& v : w) v /= total;
  return w;
}

// How far a sum with these weights can be from the exact blur for values in 0..1: the total by which
// the weights that are too large exceed their exact values (the others make up the same amount).
double ErrorBound(const Weights& weights, bool fixed, float sigma) {
  const std::vector<double> exact = ExactWeights(sigma);
  double over = 0.0;
  // Runs over the exact weights, which reach further than the kernel. With exact weights 0.5 and
  // 0.25 and used weights 0.6 and 0.2, the centre is 0.1 too large and the two sides together 0.1
  // too small, so the bound is 0.1.
  for (std::size_t k = 0; k < exact.size(); ++k) {
    const int r = static_cast<int>(k);
    // A tap beyond the radius counts as zero, so truncation adds nothing here itself; it shows as
    // excess in the taps that took over its share.
    const double used = r > weights.radius ? 0.0
                        : fixed            ? weights.fixed[k] / static_cast<double>(GaussianKernels::FixedOne)
                                           : weights.taps[k];
    over += std::max(0.0, used - exact[k]) * (k == 0 ? 1.0 : 2.0);
  }
  return over;
}

// Checks output value `index` against the exact blur `expected` of 0..1 values.
void ExpectNear(const std::uint8_t* out, TextureFormat to, std::size_t index, double expected, double bound,
                const std::string& what) {
  // A byte output may be half a step off from rounding alone, on top of the weight error scaled to
  // 0..255. Float output has no such rounding step, so it gets the bare bound and a little slack
  // for float arithmetic.
  if (to == TextureFormat::RGBA32) {
    // The byte nearest to a value within the bound.
    ASSERT_LE(std::abs(out[index] - expected * 255.0), 0.5 + bound * 255.0 + 1e-3) << what << " at " << index;
  } else {
    ASSERT_LE(std::abs(ValueAt(out, to, index) - expected), bound + 1e-5) << what << " at " << index;
  }
}

void ExpectSame(const std::vector<std::uint8_t>& fast, const std::vector<std::uint8_t>& plain,
                const std::string& what) {
  // The sizes must be checked first, because this form of std::mismatch reads as many elements
  // from the second range as the first one has.
  ASSERT_EQ(fast.size(), plain.size());
  const auto [a, b] = std::mismatch(fast.begin(), fast.end(), plain.begin());
  EXPECT_TRUE(a == fast.end()) << what << ": first difference at byte " << (a - fast.begin()) << ": " << +*a
                               << " vs " << +*b;
}

// Pins the kernels to one instruction set for the length of a test.
class TargetScope {
 public:
  // The result is stored rather than asserted, since a fatal assertion cannot be used in a
  // constructor. Callers must check ok before trusting that the named set is active.
  explicit TargetScope(const std::string& name) { ok = Engine::KernelTargets::Use(name); }
  // Runs also when a fatal assertion leaves the test early, so a pinned set does not leak into
  // later tests.
  ~TargetScope() { Engine::KernelTargets::Reset(); }
  bool ok;
};

// 2·radius + 1 (+ extra) distinct random rows for the vertical kernels.
struct Window {
  Window(std::mt19937& random, TextureFormat format, int pixels, int radius, int extra = 0) {
    // The bound is inclusive, so radius 0 still gives one row and radius 3 with one extra gives
    // eight.
    for (int k = 0; k <= 2 * radius + extra; ++k) rows.push_back(RandomRow(random, format, pixels));
    for (const auto& row : rows) pointers.push_back(row.data());
  }
  std::vector<std::vector<std::uint8_t>> rows;
  // These point into rows, so they are valid only while this Window lives, and a copy would still
  // refer to the rows of the original.
  std::vector<const std::uint8_t*> pointers;
};

TEST(GaussianKernels, WeightsAreExactSumsWithinTheBudgetForEverySigma) {
  std::vector<float> sigmas(std::begin(Sigmas), std::end(Sigmas));
  // Steps through the whole range in small increments, since the radius and the rounding of the
  // fixed weights change with sigma and a handful of samples could miss a bad one.
  for (float s = 0.001f; s <= 10.0f; s += 0.0173f) sigmas.push_back(s);
  double worst = 0.0;
  for (const float sigma : sigmas) {
    SCOPED_TRACE(sigma);
    const Weights w = GaussianKernels::For(sigma);
    ASSERT_GE(w.radius, 0);
    ASSERT_LE(w.radius, GaussianKernels::MaxRadius);
    // At least three sigma, unless the taps beyond would round to nothing in a float.
    const double next = ExactWeights(sigma)[static_cast<std::size_t>(w.radius) + 1];
    EXPECT_TRUE(w.radius >= 3.0 * sigma || static_cast<float>(next) == 0.0f) << w.radius;
    // Starts with the centre, then adds each side weight twice. The sum must be exactly FixedOne,
    // or a flat area would change its brightness.
    std::int64_t total = w.fixed[0];
    for (int k = 1; k <= w.radius; ++k) {
      total += 2 * w.fixed[k];
      // The vectorised sums multiply 16-bit weights.
      EXPECT_LE(w.fixed[k], 32767) << k;
      EXPECT_GE(w.fixed[k], 0) << k;
    }
    EXPECT_EQ(total, GaussianKernels::FixedOne);
    // Either the centre holds the whole weight, which leaves zero for the non-negative sides, or
    // it is at most the sum of two weights that each fit in 16 bits.
    EXPECT_TRUE(w.fixed[0] == GaussianKernels::FixedOne || w.fixed[0] <= 2 * 32767) << w.fixed[0];
    for (const bool fixed : {false, true}) {
      const double bound = ErrorBound(w, fixed, sigma);
      // Less than half a byte step of weight error plus half a step of rounding keeps an output
      // byte less than one step from the exact blur.
      EXPECT_LT(bound, 0.5 / 255.0) << (fixed ? "fixed" : "float");
      worst = std::max(worst, bound);
    }
  }
  // Only recorded in the test report, in byte steps; the limit itself is checked per sigma above.
  RecordProperty("WorstErrorIn255ths", std::to_string(worst * 255.0));
}

TEST(GaussianKernels, SigmaOutsideTheRangeIsClamped) {
  struct Case {
    float sigma;
    float same;
  };
  // NaN must land on the lower end like zero and negatives. A plain std::clamp would hand NaN
  // back, because comparisons with it are false.
  const Case cases[] = {{0.0f, 0.001f},
                        {-3.0f, 0.001f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.001f},
                        {25.0f, 10.0f},
                        {std::numeric_limits<float>::infinity(), 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sigma);
    const Weights w = GaussianKernels::For(c.sigma);
    const Weights expected = GaussianKernels::For(c.same);
    EXPECT_EQ(w.radius, expected.radius);
    // Compares the whole arrays bit for bit, so entries beyond the radius must also be the same
    // for both calls.
    EXPECT_EQ(std::memcmp(w.taps, expected.taps, sizeof w.taps), 0);
    EXPECT_EQ(std::memcmp(w.fixed, expected.fixed, sizeof w.fixed), 0);
  }
  EXPECT_EQ(GaussianKernels::For(0.001f).radius, 0);
  EXPECT_EQ(GaussianKernels::For(10.0f).radius, GaussianKernels::MaxRadius);
}

TEST(GaussianKernels, EveryInstructionSetMatchesThePlainReference) {
  const std::vector<std::string> targets = Engine::KernelTargets::Available();
  ASSERT_FALSE(targets.empty());
  for (const std::string& target : targets) {
    const TargetScope scope(target);
    ASSERT_TRUE(scope.ok) << target;
    for (const float sigma : Sigmas) {
      const Weights w = GaussianKernels::For(sigma);
      for (const TextureFormat from : Formats) {
        for (const TextureFormat to : Formats) {
          for (const int width : Widths) {
            const std::string what = target + " sigma " + std::to_string(sigma) + " " + Name(from) + " to " +
                                     Name(to) + " width " + std::to_string(width);
            // The factor keeps the seeds of different widths apart, as the sigma part is at most
            // 100. The target is not part of the seed, so each instruction set sees the same
            // input.
            std::mt19937 random(static_cast<std::uint32_t>(width * 7919 + static_cast<int>(sigma * 10)));
            const std::vector<std::uint8_t> row = RandomRow(random, from, width);
            std::vector<std::uint8_t> fast = Output(to, width);
            std::vector<std::uint8_t> plain = Output(to, width);
            GaussianKernels::Horizontal(w, row.data(), from, fast.data(), to, width);
            ReferenceGaussianKernels::Horizontal(w, row.data(), from, plain.data(), to, width);
            ExpectSame(fast, plain, "horizontal, " + what);

            const Window window(random, from, width, w.radius);
            // Both outputs are made afresh, so that pixels left by the horizontal pass cannot hide
            // values the vertical one fails to write.
            fast = Output(to, width);
            plain = Output(to, width);
            GaussianKernels::Vertical(w, window.pointers.data(), from, fast.data(), to, width);
            ReferenceGaussianKernels::Vertical(w, window.pointers.data(), from, plain.data(), to, width);
            ExpectSame(fast, plain, "vertical, " + what);

            // Two rows at once: the second's window starts one row lower.
            const Window taller(random, from, width, w.radius, 1);
            std::vector<std::uint8_t> second = Output(to, width);
            std::vector<std::uint8_t> plainSecond = Output(to, width);
            fast = Output(to, width);
            plain = Output(to, width);
            // The pair reads 2·radius + 2 row pointers. With radius 3 the first output blends rows
            // 0 to 6 and the second rows 1 to 7, which is why the reference below runs twice, the
            // second time one pointer further on.
            GaussianKernels::VerticalPair(w, taller.pointers.data(), from, fast.data(), second.data(), to,
                                          width);
            ReferenceGaussianKernels::Vertical(w, taller.pointers.data(), from, plain.data(), to, width);
            ReferenceGaussianKernels::Vertical(w, taller.pointers.data() + 1, from, plainSecond.data(), to,
                                               width);
            ExpectSame(fast, plain, "vertical pair, first row, " + what);
            ExpectSame(second, plainSecond, "vertical pair, second row, " + what);
          }
        }
      }
    }
  }
}

TEST(GaussianKernels, ReferenceIsWithinTheBudgetOfTheExactBlur) {
  for (const float sigma : Sigmas) {
    const Weights w = GaussianKernels::For(sigma);
    const std::vector<double> exact = ExactWeights(sigma);
    const int reach = static_cast<int>(exact.size()) - 1;
    for (const TextureFormat from : Formats) {
      // The input format picks the weights for the bound: fixed ones for bytes, float taps for
      // floats, whatever the output format.
      const double bound = ErrorBound(w, from == TextureFormat::RGBA32, sigma);
      for (const TextureFormat to : Formats) {
        const std::string what = "sigma " + std::to_string(sigma) + " " + Name(from) + " to " + Name(to);
        // Along a row of each width.
        for (const int width : Widths) {
          std::mt19937 random(static_cast<std::uint32_t>(width));
          const std::vector<std::uint8_t> row = RandomRow(random, from, width);
          std::vector<std::uint8_t> out = Output(to, width);
          ReferenceGaussianKernels::Horizontal(w, row.data(), from, out.data(), to, width);
          for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
              double expected = 0.0;
              // Sums over the exact kernel's full reach rather than w.radius, so what the kernel
              // cuts off counts as error.
              for (int k = -reach; k <= reach; ++k) {
                // Positions outside the row repeat the edge pixel: at width 3, x = 0 and k = -2
                // read pixel 0, and x = 2 with k = 2 reads pixel 2.
                const std::size_t at = static_cast<std::size_t>(std::clamp(x + k, 0, width - 1)) * 4 + c;
                expected += exact[static_cast<std::size_t>(std::abs(k))] * ValueAt(row.data(), from, at);
              }
              ExpectNear(out.data(), to, static_cast<std::size_t>(x) * 4 + c, expected, bound,
                         what + " width " + std::to_string(width));
            }
          }
        }
        // Down the columns of short pictures, edge rows repeated as a pass does.
        for (const int height : {1, 2, 3, 7, 17}) {
          std::mt19937 random(static_cast<std::uint32_t>(height));
          constexpr int Width = 3;
          std::vector<std::vector<std::uint8_t>> picture;
          for (int y = 0; y < height; ++y) picture.push_back(RandomRow(random, from, Width));
          for (int y = 0; y < height; ++y) {
            // The vertical kernel gets no picture height; the caller handles the edges by
            // repeating pointers. At height 1 the entire window points at the same row.
            std::vector<const std::uint8_t*> rows;
            for (int k = -w.radius; k <= w.radius; ++k)
              rows.push_back(picture[std::clamp(y + k, 0, height - 1)].data());
            std::vector<std::uint8_t> out = Output(to, Width);
            ReferenceGaussianKernels::Vertical(w, rows.data(), from, out.data(), to, Width);
            for (std::size_t i = 0; i < Width * 4; ++i) {
              double expected = 0.0;
              for (int k = -reach; k <= reach; ++k)
                expected += exact[static_cast<std::size_t>(std::abs(k))] *
                            ValueAt(picture[std::clamp(y + k, 0, height - 1)].data(), from, i);
              ExpectNear(out.data(), to, i, expected, bound,
                         what + " height " + std::to_string(height) + " row " + std::to_string(y));
            }
          }
        }
      }
    }
  }
}

// Radius 0 leaves a single tap of full weight, so the blur reduces to a format conversion and must
// agree with the pixel kernels byte for byte.
TEST(GaussianKernels, TinySigmaGivesTheInputBack) {
  const Weights w = GaussianKernels::For(0.001f);
  constexpr int Width = 37;
  std::mt19937 random(5);
  for (const TextureFormat from : Formats) {
    const std::vector<std::uint8_t> row = RandomRow(random, from, Width);
    // One pointer is enough, as the window has 2·0 + 1 rows.
    const std::vector<const std::uint8_t*> rows(1, row.data());
    for (const TextureFormat to : Formats) {
      SCOPED_TRACE(std::string(Name(from)) + " to " + Name(to));
      // What a plain copy into the target's format gives.
      std::vector<std::uint8_t> copy = Output(to, Width);
      if (from == to) {
        std::memcpy(copy.data(), row.data(), row.size());
      } else if (from == TextureFormat::RGBA32) {
        // These kernels count channel values, so 37 pixels are passed as 148.
        Engine::PixelKernels::BytesToFloats(row.data(), reinterpret_cast<float*>(copy.data()), Width * 4);
      } else {
        Engine::PixelKernels::FloatsToBytes(reinterpret_cast<const float*>(row.data()), copy.data(),
                                            Width * 4);
      }
      std::vector<std::uint8_t> out = Output(to, Width);
      GaussianKernels::Horizontal(w, row.data(), from, out.data(), to, Width);
      // Compares the guard bytes too, as both vectors come from Output.
      EXPECT_EQ(out, copy) << "horizontal";
      out = Output(to, Width);
      GaussianKernels::Vertical(w, rows.data(), from, out.data(), to, Width);
      EXPECT_EQ(out, copy) << "vertical";
    }
  }
}

}  // namespace
