/*
 * Draws the horizontal and vertical blur passes through the engine's blit and compares the result
 * byte for byte with a plain reference implementation. The point test measures the spread itself,
 * so it does not rely on that reference being right. Both passes are registered once for the suite
 * and then looked up by name, as a material needs its shader. Sources are seeded noise, so a
 * failure repeats, and the captured log is checked for unexpected or missing warnings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Common/Scripts/PostProcessing/TwoPassGaussianBlurShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::LogLevel;
using Engine::Material;
using Engine::RenderTexture;
using Engine::RenderTextureFormat;
using Engine::Texture2D;
using Engine::TextureFormat;
using Vantori::Common::Postprocessing::TwoPassGaussianBlurShader;
using Direction = TwoPassGaussianBlurShader::Direction;

// Wider than one strip of the vertical pass, large enough to be split over the worker threads, and an
// odd number of rows, which the vertical pass does two at a time.
constexpr int Width = 600;
// 61 rows make 30 pairs and one left over, so the single last row is covered as well.
constexpr int Height = 61;

const char* NameOf(Direction direction) {
  return direction == Direction::Horizontal ? TwoPassGaussianBlurShader::HorizontalName
                                            : TwoPassGaussianBlurShader::VerticalName;
}

// The same size, format and seed give the same picture on every run. Float pictures get values
// from 0 to 1, because random bytes read as floats could be NaN or infinite.
std::unique_ptr<Texture2D> Noise(int width, int height, TextureFormat format, std::uint32_t seed) {
  auto texture = std::make_unique<Texture2D>(width, height, format);
  std::mt19937 random(seed);
  std::span<std::uint8_t> raw = texture->RawData();
  if (format == TextureFormat::RGBAFloat) {
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (std::size_t i = 0; i < raw.size(); i += sizeof(float)) {
      const float v = value(random);
      // Copied as bytes, since the raw data is a byte array and not an array of floats.
      std::memcpy(raw.data() + i, &v, sizeof v);
    }
  } else {
    // The cast keeps the low eight bits of each random number.
    for (std::uint8_t& byte : raw) byte = static_cast<std::uint8_t>(random());
  }
  return texture;
}

std::vector<std::uint8_t> Bytes(const Engine::PixelView& view) {
  std::vector<std::uint8_t> bytes;
  // Only the visible part of each row is copied, so padding between rows cannot make equal
  // pictures differ.
  const std::size_t row = static_cast<std::size_t>(view.width) * Engine::BytesPerPixel(view.format);
  for (int y = 0; y < view.height; ++y) bytes.insert(bytes.end(), view.Row(y), view.Row(y) + row);
  return bytes;
}

// What the pass must draw: the plain reference into a picture of the target's size and format.
std::vector<std::uint8_t> Reference(const Engine::PixelView& source, const RenderTexture& target,
                                    Direction direction, float sigma) {
  // Rows are packed without padding, matching what Bytes returns, so the two can be compared
  // directly. A row of 600 pixels takes 2400 bytes at four bytes a pixel and 9600 at sixteen.
  const std::size_t stride =
      static_cast<std::size_t>(target.Width()) * Engine::BytesPerPixel(target.PixelFormat());
  std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(target.Height()));
  const Engine::MutablePixelView view{pixels.data(), target.Width(), target.Height(), target.PixelFormat(),
                                      stride};
  TwoPassGaussianBlurShader::DrawReference(source, view, direction, sigma);
  return pixels;
}

// Reads the first of a pixel's four floats. The step of 16 bytes fits only a target with four
// floats per pixel, as ARGBFloat has.
float FloatAt(const RenderTexture& texture, int x, int y) {
  float value;
  std::memcpy(&value, texture.Pixels().Row(y) + static_cast<std::size_t>(x) * 16, sizeof value);
  return value;
}

class TwoPassGaussianBlur : public ::testing::Test {
 protected:
  // Before any scene captures the log: registering again warns that the passes were replaced.
  static void SetUpTestSuite() { TwoPassGaussianBlurShader::Register(); }
  // The fixture is built anew for each test, so log checks see only the lines of the current one.
  Testing::TestScene scene_;
};

TEST_F(TwoPassGaussianBlur, RegistersBothHalvesWithOnePassAndSigmaFour) {
  for (const Direction direction : {Direction::Horizontal, Direction::Vertical}) {
    SCOPED_TRACE(NameOf(direction));
    Engine::Shader* shader = Engine::Shader::Find(NameOf(direction));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->PassCount(), 1);
    // Nothing has been set on this material, so the value read is the shader's default.
    EXPECT_EQ(Material(shader).GetFloat("_Sigma"), 4.0f);
  }
}

// Every pairing of formats the effect draws (and the others), a source that must be scaled first and
// one that is not there yet: the drawn pixels are exactly the reference's.
TEST_F(TwoPassGaussianBlur, DrawsExactlyWhatTheReferenceDraws) {
  struct Case {
    const char* name;
    Direction direction;
    TextureFormat from;
    RenderTextureFormat to;
    float sigma;
    // A case that names no size gets a source as large as the target, so only the cases with their
    // own sizes need scaling.
    int sourceWidth = Width;
    int sourceHeight = Height;
  };
  const Case cases[] = {
      {"camera frame across", Direction::Horizontal, TextureFormat::RGBA32, RenderTextureFormat::Default,
       4.0f},
      {"reference across", Direction::Horizontal, TextureFormat::RGBAFloat, RenderTextureFormat::Default,
       4.0f},
      {"intermediate down", Direction::Vertical, TextureFormat::RGBA32, RenderTextureFormat::ARGBFloat, 4.0f},
      {"8-bit across to float", Direction::Horizontal, TextureFormat::RGBA32, RenderTextureFormat::ARGBFloat,
       10.0f},
      {"float down to 8-bit", Direction::Vertical, TextureFormat::RGBAFloat, RenderTextureFormat::Default,
       1.0f},
      {"float down", Direction::Vertical, TextureFormat::RGBAFloat, RenderTextureFormat::ARGBFloat, 0.3f},
      {"8-bit down", Direction::Vertical, TextureFormat::RGBA32, RenderTextureFormat::Default, 10.0f},
      {"no blur", Direction::Vertical, TextureFormat::RGBA32, RenderTextureFormat::ARGBFloat, 0.001f},
      {"three bytes a pixel", Direction::Vertical, TextureFormat::RGB24, RenderTextureFormat::Default, 4.0f},
      {"smaller source across", Direction::Horizontal, TextureFormat::RGBA32, RenderTextureFormat::Default,
       4.0f, 97, 61},
      {"larger source down", Direction::Vertical, TextureFormat::RGBAFloat, RenderTextureFormat::ARGBFloat,
       4.0f, 640, 360},
      {"source one row high down", Direction::Vertical, TextureFormat::RGBA32, RenderTextureFormat::Default,
       10.0f, Width, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto source = Noise(c.sourceWidth, c.sourceHeight, c.from, 17);
    RenderTexture target(Width, Height, c.to);
    Material material(Engine::Shader::Find(NameOf(c.direction)));
    material.SetFloat("_Sigma", c.sigma);

    Engine::Graphics::Blit(source.get(), &target, &material);

    // Equality is exact, without a tolerance: even a reordering of float operations in a pass that
    // changes one bit of the result fails here.
    EXPECT_TRUE(Bytes(target.Pixels()) == Reference(source->Pixels(), target, c.direction, c.sigma));
    // Each sigma in the table lies within 0.001 to 10, both ends included, so no clamping warning
    // is due.
    EXPECT_TRUE(scene_.Log().Entries().empty());
  }
}

TEST_F(TwoPassGaussianBlur, ASourceNotYetCreatedGivesTransparentBlack) {
  // Nothing is ever drawn into this texture, which leaves it not yet created when it serves as the
  // source.
  RenderTexture missing(Width, Height, RenderTextureFormat::ARGBFloat);
  for (const Direction direction : {Direction::Horizontal, Direction::Vertical}) {
    SCOPED_TRACE(NameOf(direction));
    RenderTexture target(Width, Height);
    const auto noise = Noise(Width, Height, TextureFormat::RGBA32, 3);
    // The target is filled with noise first, so zeros afterwards prove that the pass wrote every
    // pixel and did not just leave a fresh target alone.
    Engine::Graphics::Blit(noise.get(), &target);
    Material material(Engine::Shader::Find(NameOf(direction)));

    Engine::Graphics::Blit(&missing, &target, &material);

    EXPECT_EQ(Bytes(target.Pixels()),
              std::vector<std::uint8_t>(static_cast<std::size_t>(Width) * Height * 4, 0));
  }
}

// A single lit pixel through one pass spreads along that pass's direction only, as far as sigma says:
// the spread's standard deviation is sigma (a little less, the taps end at 3.5 sigma).
TEST_F(TwoPassGaussianBlur, EachHalfSpreadsAPointAlongItsOwnDirectionBySigma) {
  constexpr int Size = 101;
  // Leaves 50 pixels on each side of the point. The widest blur reaches 3.5 * 9.5 = 33.25 pixels,
  // so no part of it is lost at the edges.
  constexpr int Centre = 50;
  for (const float sigma : {1.0f, 4.0f, 9.5f}) {
    for (const Direction direction : {Direction::Horizontal, Direction::Vertical}) {
      SCOPED_TRACE(std::string(NameOf(direction)) + " sigma " + std::to_string(sigma));
      Texture2D point(Size, Size, TextureFormat::RGBAFloat);
      point.SetPixel(Centre, Centre, {1.0f, 1.0f, 1.0f, 1.0f});
      RenderTexture target(Size, Size, RenderTextureFormat::ARGBFloat);
      Material material(Engine::Shader::Find(NameOf(direction)));
      material.SetFloat("_Sigma", sigma);

      Engine::Graphics::Blit(&point, &target, &material);

      double total = 0.0, spread = 0.0, across = 0.0;
      for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
          const double v = FloatAt(target, x, y);
          // Distances are measured from the lit pixel, one along the pass's direction and one at
          // right angles to it.
          const int along = direction == Direction::Horizontal ? x - Centre : y - Centre;
          const int other = direction == Direction::Horizontal ? y - Centre : x - Centre;
          total += v;
          spread += v * along * along;
          across += v * other * other;
        }
      }
      // The weights must add up to 1, or a pass would brighten or darken the picture.
      EXPECT_NEAR(total, 1.0, 1e-5);
      // Exact zero is right here: light even one pixel off the line would add its value times its
      // squared distance.
      EXPECT_EQ(across, 0.0);
      // The weighted mean of the squared distances is the variance, so its root is the standard
      // deviation. For sigma 4 it may be off by 0.04.
      EXPECT_NEAR(std::sqrt(spread / total), sigma, 0.01 * sigma);
    }
  }
}

TEST_F(TwoPassGaussianBlur, SigmaOutsideTheRangeIsClampedWithOneWarningPerValue) {
  const auto source = Noise(Width, Height, TextureFormat::RGBA32, 9);
  RenderTexture target(Width, Height);
  Material material(Engine::Shader::Find(TwoPassGaussianBlurShader::HorizontalName));
  // NaN compares false with both limits, so an ordinary clamp would let it through; the pass is
  // expected to use the lower limit instead.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Draw {
    float sigma;
    float drawnWith;
  };
  // As the effect draws: the same value frame after frame.
  const Draw draws[] = {{25.0f, 10.0f}, {25.0f, 10.0f}, {4.0f, 4.0f},  {-1.0f, 0.001f},
                        {nan, 0.001f},  {nan, 0.001f},  {25.0f, 10.0f}};
  for (const Draw& draw : draws) {
    SCOPED_TRACE(draw.sigma);
    material.SetFloat("_Sigma", draw.sigma);
    Engine::Graphics::Blit(source.get(), &target, &material);
    // The reference gets the clamped value, so the picture must match one drawn with a sigma
    // inside the range.
    EXPECT_TRUE(Bytes(target.Pixels()) ==
                Reference(source->Pixels(), target, Direction::Horizontal, draw.drawnWith));
  }
  // Seven draws give four warnings: a value repeated straight away stays silent, 4 is in range,
  // and 25 warns again at the end because other values came between. NaN does not equal itself,
  // yet its second draw must count as a repeat.
  EXPECT_EQ(scene_.Log().Lines(LogLevel::Warning),
            (std::vector<std::string>{
                "[TwoPassGaussianBlur] _Sigma 25 is outside 0.001 to 10; blurring with 10",
                "[TwoPassGaussianBlur] _Sigma -1 is outside 0.001 to 10; blurring with 0.001",
                "[TwoPassGaussianBlur] _Sigma nan is outside 0.001 to 10; blurring with 0.001",
                "[TwoPassGaussianBlur] _Sigma 25 is outside 0.001 to 10; blurring with 10"}));
}

}  // namespace
