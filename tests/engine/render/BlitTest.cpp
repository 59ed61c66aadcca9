/*
 * Checks the software drawing path: Graphics::Blit between formats and sizes, the Sampler beneath
 * scaled reads, and Texture2D::ReadPixels back from a target. Large noisy pictures are compared
 * byte for byte with a reference kernel; small ones are compared with values worked out by hand.
 * Blit also makes its target the active one, a state shared by the program, and ReadPixels takes
 * its pixels from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sampler.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::Color;
using Engine::Graphics;
using Engine::RenderTexture;
using Engine::RenderTextureFormat;
using Engine::Texture2D;
using Engine::TextureFormat;

std::unique_ptr<Texture2D> Noise(int width, int height, TextureFormat format, std::uint32_t seed) {
  auto texture = std::make_unique<Texture2D>(width, height, format);
  std::mt19937 random(seed);
  // The range reaches past 0 and 1 on both sides, so that conversions have values to clamp.
  std::uniform_real_distribution<float> value(-0.1f, 1.1f);
  for (int y = 0; y < height; ++y) {
    // A braced list is evaluated from left to right, so the channels draw their numbers in a fixed
    // order and a seed gives the same picture again.
    for (int x = 0; x < width; ++x)
      texture->SetPixel(x, y, {value(random), value(random), value(random), value(random)});
  }
  texture->Apply();
  return texture;
}

std::vector<std::uint8_t> Memory(const Engine::PixelView& view) {
  // Copies whole rows at their stride, so any bytes beyond the visible width are compared too.
  return {view.data, view.data + view.stride * static_cast<std::size_t>(view.height)};
}

std::string Describe(const Engine::PixelView& view) {
  return std::to_string(view.width) + "x" + std::to_string(view.height) + " format " +
         std::to_string(static_cast<int>(view.format));
}

TEST(Blit, PlainCopyMatchesThePixelByPixelReference) {
  struct Case {
    TextureFormat from;
    int sourceWidth, sourceHeight;
    RenderTextureFormat to;
    int width, height;
  };
  const Case cases[] = {
      {TextureFormat::RGBA32, 17, 9, RenderTextureFormat::Default, 17, 9},     // same size and format
      {TextureFormat::RGBA32, 7, 3, RenderTextureFormat::ARGBFloat, 7, 3},     // widened
      {TextureFormat::RGBAFloat, 7, 3, RenderTextureFormat::Default, 7, 3},    // narrowed, clamped
      {TextureFormat::RGB24, 3, 7, RenderTextureFormat::Default, 3, 7},        // opaque
      {TextureFormat::RGBA32, 1, 1, RenderTextureFormat::Default, 7, 3},       // one texel everywhere
      {TextureFormat::RGBA32, 1023, 5, RenderTextureFormat::Default, 17, 9},   // shrunk
      {TextureFormat::RGB24, 3, 7, RenderTextureFormat::ARGBFloat, 1023, 40},  // grown, on many threads
      {TextureFormat::RGBAFloat, 33, 20, RenderTextureFormat::ARGBFloat, 1023, 41},
      {TextureFormat::RGBA32, 640, 360, RenderTextureFormat::Default, 1023, 577},
  };
  std::uint32_t seed = 1;
  for (const Case& c : cases) {
    const auto source = Noise(c.sourceWidth, c.sourceHeight, c.from, seed++);
    RenderTexture target(c.width, c.height, c.to);
    Graphics::Blit(source.get(), &target);
    // A target has no pixels until something is drawn into it; the comparison below needs them.
    ASSERT_TRUE(target.IsCreated());

    RenderTexture expected(c.width, c.height, c.to);
    Engine::ReferenceKernels::Blit(source->Pixels(), expected.Target());
    // Exact equality, without tolerance: Blit has to round and clamp just as the reference does.
    EXPECT_EQ(Memory(target.Pixels()), Memory(expected.Pixels()))
        << Describe(source->Pixels()) << " into " << Describe(target.Pixels());
  }
}

TEST(Blit, ScalingSamplesTexelCentresAndClampsAtTheEdges) {
  // Black and white side by side, drawn four pixels wide: the outer pixels lie past the last texel
  // centres and keep the edge colour; the inner ones sit a quarter and three quarters of the way.
  Texture2D source(2, 1, TextureFormat::RGBAFloat);
  source.SetPixel(0, 0, {0.0f, 0.0f, 0.0f, 1.0f});
  source.SetPixel(1, 0, {1.0f, 1.0f, 1.0f, 1.0f});
  RenderTexture target(4, 1, RenderTextureFormat::ARGBFloat);
  Graphics::Blit(&source, &target);
  const float* row = reinterpret_cast<const float*>(target.Pixels().data);
  // In texels the pixel centres lie at 0.25, 0.75, 1.25 and 1.75, the texel centres at 0.5 and
  // 1.5. Pixel 1 is thus 0.75 - 0.5 = 0.25 of the way to white.
  const float expected[] = {0.0f, 0.25f, 0.75f, 1.0f};
  for (int x = 0; x < 4; ++x) {
    // Four floats per pixel, red first and alpha last.
    EXPECT_FLOAT_EQ(row[x * 4], expected[x]) << x;
    EXPECT_FLOAT_EQ(row[x * 4 + 3], 1.0f);
  }
}

TEST(Sampler, NearestResamplingPicksTheTexelUnderEachPixelCentre) {
  // Four texels, one per quarter, read onto an 8 × 6 grid: each grid pixel takes its quarter's texel.
  Texture2D quarters(2, 2, TextureFormat::RGBAFloat);
  // SetPixel counts y from the bottom, so (0, 1) is the top left texel. ResampleRow counts rows
  // from the top, so grid rows 0 to 2 read 0.1 and 0.2.
  quarters.SetPixel(0, 1, {0.1f, 0, 0, 1});
  quarters.SetPixel(1, 1, {0.2f, 0, 0, 1});
  quarters.SetPixel(0, 0, {0.3f, 0, 0, 1});
  quarters.SetPixel(1, 0, {0.4f, 0, 0, 1});
  std::vector<float> row(8 * 4);
  for (int y = 0; y < 6; ++y) {
    Engine::Sampler::ResampleRow(quarters.Pixels(), Engine::Filter::Nearest, 8, 6, y, row.data());
    for (int x = 0; x < 8; ++x) {
      const float expected = (y < 3 ? 0.1f : 0.3f) + (x < 4 ? 0.0f : 0.1f);
      EXPECT_FLOAT_EQ(row[x * 4], expected) << x << "," << y;
    }
  }
  // Texture coordinates count upwards from the bottom edge and clamp outside it.
  EXPECT_FLOAT_EQ(Engine::Sampler::Sample(quarters.Pixels(), Engine::Filter::Nearest, 0.1f, 0.9f).r, 0.1f);
  // Clamped to the right and bottom edges, which leaves texel (1, 0).
  EXPECT_FLOAT_EQ(Engine::Sampler::Sample(quarters.Pixels(), Engine::Filter::Nearest, 2.0f, -1.0f).r, 0.4f);
  // The centre is equally far from all four texels: (0.1 + 0.2 + 0.3 + 0.4) / 4 = 0.25.
  EXPECT_FLOAT_EQ(Engine::Sampler::Sample(quarters.Pixels(), Engine::Filter::Bilinear, 0.5f, 0.5f).r, 0.25f);
}

TEST(Blit, AnUncreatedSourceDrawsTransparentBlackAndEveryDrawActivatesItsTarget) {
  RenderTexture source(4, 4);
  Texture2D red(4, 4);
  red.Fill({1.0f, 0.0f, 0.0f, 1.0f});
  RenderTexture target(4, 4);
  // Fills the target with red first, so that the zeros below prove the second draw overwrote it.
  Graphics::Blit(&red, &target);
  EXPECT_EQ(RenderTexture::Active(), &target);
  EXPECT_EQ(target.Rgba()[0], 255);

  Graphics::Blit(&source, &target);
  // Drawing from the source does not create it.
  EXPECT_FALSE(source.IsCreated());
  for (const std::uint8_t byte : target.Rgba()) ASSERT_EQ(byte, 0);
  // The target is a local variable and should not stay active beyond this test.
  RenderTexture::SetActive(nullptr);
}

TEST(ReadPixels, CopiesASubRectangleOfTheActiveTargetFromTheBottomLeft) {
  Testing::TestScene scene;
  // Each pixel of the target says where it is: red = x / 8, green = y / 8.
  Texture2D picture(6, 5, TextureFormat::RGBAFloat);
  for (int y = 0; y < 5; ++y) {
    // Eighths are exact in binary, so the float comparisons further down need no allowance for
    // them.
    for (int x = 0; x < 6; ++x) picture.SetPixel(x, y, {x / 8.0f, y / 8.0f, 0.0f, 1.0f});
  }
  RenderTexture target(6, 5, RenderTextureFormat::ARGBFloat);
  Graphics::Blit(&picture, &target);

  const Color marker{0.0f, 0.0f, 1.0f, 1.0f};
  Texture2D photo(4, 3, TextureFormat::RGB24);
  photo.Fill(marker);
  // Takes columns 2 to 4 and rows 1 to 2 of the target and puts them at (1, 0). Photo pixel (1, 0)
  // therefore gets target pixel (2, 1), which reads 0.25 red and 0.125 green.
  photo.ReadPixels(Engine::Rect(2.0f, 1.0f, 3.0f, 2.0f), 1, 0);
  EXPECT_TRUE(scene.Log().Lines(Engine::LogLevel::Warning).empty());
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && y < 2;
      const Color expected = inside ? Color{(x + 1) / 8.0f, (y + 1) / 8.0f, 0.0f, 1.0f} : marker;
      const Color got = photo.GetPixel(x, y);
      // RGB24 stores a channel in 8 bits, so a value may be off by up to one step.
      EXPECT_NEAR(got.r, expected.r, 1.0f / 255) << x << "," << y;
      EXPECT_NEAR(got.g, expected.g, 1.0f / 255) << x << "," << y;
      EXPECT_NEAR(got.b, expected.b, 1.0f / 255) << x << "," << y;
    }
  }

  // Reaching past the target's right edge reads the part inside, with a warning.
  Texture2D strip(3, 1, TextureFormat::RGBAFloat);
  // Columns 4 to 6 are asked for, but the target ends at 5: two pixels arrive, 4 / 8 and 5 / 8,
  // and the third is not written.
  strip.ReadPixels(Engine::Rect(4.0f, 0.0f, 3.0f, 1.0f), 0, 0);
  EXPECT_FLOAT_EQ(strip.GetPixel(0, 0).r, 0.5f);
  EXPECT_FLOAT_EQ(strip.GetPixel(1, 0).r, 0.625f);
  EXPECT_FLOAT_EQ(strip.GetPixel(2, 0).a, 0.0f) << "left as it was";
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Warning).size(), 1u);

  RenderTexture::SetActive(nullptr);
  strip.ReadPixels(Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f), 0, 0);
  // With no active target the read is reported as well; the log still holds the earlier warning,
  // hence 2.
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Warning).size(), 2u);
}

}  // namespace
