/*
 * Checks how textures and render textures store pixels, convert them to the bytes that the painter
 * reads, and behave when they are resized out of range, released or deleted. Pixel coordinates
 * count from the bottom row while memory starts with the top row, and many expectations turn on
 * that difference. A texture publishes its changes through Apply, whereas a render texture changes
 * through draws; both raise a version number and keep the converted bytes in the same memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::Color;
using Engine::RenderTexture;
using Engine::RenderTextureFormat;
using Engine::Texture2D;
using Engine::TextureFormat;

// Compares each channel on its own with an absolute tolerance. The default is far below one byte
// step of 1 / 255, so a value rounded to the wrong byte still fails.
bool Near(Color a, Color b, float tolerance = 1e-6f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

TEST(Texture2D, EachFormatStoresPixelsWithTheBottomLeftFirstInCoordinatesAndLastInMemory) {
  struct Case {
    TextureFormat format;
    Color written;
    Color read;
  };
  // Has channels above 1, below 0 and between byte steps. Byte formats clamp and round it: 0.5 *
  // 255 = 127.5 becomes 128 and 0.25 * 255 = 63.75 becomes 64. RGB24 has no alpha and reads as 1,
  // and the float format keeps it all.
  const Color odd{1.5f, -0.25f, 0.5f, 0.25f};
  const Case cases[] = {
      {TextureFormat::RGBA32, odd, {1.0f, 0.0f, 128 / 255.0f, 64 / 255.0f}},
      {TextureFormat::RGB24, odd, {1.0f, 0.0f, 128 / 255.0f, 1.0f}},
      {TextureFormat::RGBAFloat, odd, odd},
  };
  for (const Case& c : cases) {
    Texture2D texture(3, 2, c.format);
    EXPECT_EQ(texture.Format(), c.format);
    // Rows are packed without padding, so the size is exactly width times height times the bytes
    // of one pixel.
    ASSERT_EQ(texture.RawData().size(), 3 * 2 * Engine::BytesPerPixel(c.format));
    texture.SetPixel(0, 0, c.written);
    texture.SetPixel(3, 0, Color::White);  // outside: ignored
    EXPECT_TRUE(Near(texture.GetPixel(0, 0), c.read)) << static_cast<int>(c.format);
    EXPECT_TRUE(Near(texture.GetPixel(-5, -5), c.read)) << "clamped to the corner";
    // The bottom row is the last in memory.
    float memory[4];
    // Reads by memory row, not by coordinate: in a texture two rows high, the pixel written at y =
    // 0 lies in memory row 1.
    Engine::ReferenceKernels::Texel(texture.Pixels(), 0, 1, memory);
    EXPECT_TRUE(Near({memory[0], memory[1], memory[2], memory[3]}, c.read)) << static_cast<int>(c.format);
    // Memory row 0 is the top row, which was never written and so still holds zero.
    Engine::ReferenceKernels::Texel(texture.Pixels(), 0, 0, memory);
    EXPECT_EQ(memory[0], 0.0f);
  }
}

// The list index is y * width + x from the bottom left, so with a width of 2, index 1 is pixel (1,
// 0) and index 2 is pixel (0, 1).
TEST(Texture2D, GetPixelsAndSetPixelsCountFromTheBottomRow) {
  Testing::TestScene scene;
  Texture2D texture(2, 2, TextureFormat::RGBAFloat);
  const std::vector<Color> colors = {{0.1f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0.3f, 0, 0, 1}, {0.4f, 0, 0, 1}};
  texture.SetPixels(colors);
  EXPECT_TRUE(Near(texture.GetPixel(1, 0), colors[1]));
  EXPECT_TRUE(Near(texture.GetPixel(0, 1), colors[2]));
  EXPECT_EQ(texture.GetPixels(), colors);

  // Three colours cannot fill four pixels. The call is refused as a whole, with a warning, and
  // does not write the part that would fit.
  texture.SetPixels(std::vector<Color>(3, Color::White));
  EXPECT_EQ(texture.GetPixels(), colors);
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Warning).size(), 1u);
}

// Uses the two formats that differ from four bytes per pixel, so Rgba has to return a converted
// copy.
TEST(Texture2D, ConvertedRgbaFollowsApplyAndKeepsItsMemory) {
  for (const TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBAFloat}) {
    Texture2D texture(4, 3, format);
    texture.Fill({0.0f, 1.0f, 0.0f, 1.0f});
    texture.Apply();
    const std::span<const std::uint8_t> first = texture.Rgba();
    ASSERT_EQ(first.size(), 4u * 3 * 4);
    EXPECT_EQ(first[1], 255);
    EXPECT_EQ(first[3], 255);

    // Unpublished changes stay out of the painter's copy; Apply brings them in, in the same memory.
    texture.SetPixel(0, 2, Color::White);
    EXPECT_EQ(texture.Rgba()[0], 0);
    const std::uint64_t version = texture.Version();
    texture.Apply();
    EXPECT_GT(texture.Version(), version);
    const std::span<const std::uint8_t> second = texture.Rgba();
    EXPECT_EQ(second[0], 255) << "top-left pixel, first in memory";
    // The span taken before the change stays valid and shows the new content, because the second
    // conversion reuses the buffer.
    EXPECT_EQ(second.data(), first.data());
  }
}

// Each side is limited separately, the width down to the maximum and the negative height up to 0,
// yet one warning covers both. With no rows left the texture is empty.
TEST(Texture2D, SizesBeyondTheLimitAreClampedWithAWarning) {
  Testing::TestScene scene;
  Texture2D texture(Engine::MaxTextureSize + 1, -3, TextureFormat::RGB24);
  EXPECT_EQ(texture.Width(), Engine::MaxTextureSize);
  EXPECT_EQ(texture.Height(), 0);
  EXPECT_TRUE(texture.Pixels().Empty());
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Warning).size(), 1u);
}

TEST(Texture2D, TheWhiteTextureIsOneSharedOpaqueWhitePicture) {
  const Texture2D* white = Texture2D::WhiteTexture();
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(Texture2D::WhiteTexture(), white);
  ASSERT_GT(white->Width() * white->Height(), 0);
  for (const std::uint8_t byte : white->Rgba()) EXPECT_EQ(byte, 255);
}

// Separates two views of a render texture that has no memory: Pixels is empty, while Rgba still
// returns width * height * 4 zero bytes, here 80, so a reader gets transparent black of the right
// size.
TEST(RenderTexture, MemoryExistsFromCreateToReleaseAndReadsTransparentOtherwise) {
  Testing::TestScene scene;
  RenderTexture target(5, 4, RenderTextureFormat::ARGBFloat);
  EXPECT_FALSE(target.IsCreated());
  EXPECT_TRUE(target.Pixels().Empty());
  ASSERT_EQ(target.Rgba().size(), 5u * 4 * 4);
  for (const std::uint8_t byte : target.Rgba()) ASSERT_EQ(byte, 0);

  ASSERT_TRUE(target.Create());
  EXPECT_TRUE(target.IsCreated());
  const std::uint8_t* memory = target.Pixels().data;
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(target.Pixels().format, TextureFormat::RGBAFloat);
  // Creating again succeeds without a new allocation, so pointers into the pixels stay good.
  EXPECT_TRUE(target.Create());
  EXPECT_EQ(target.Pixels().data, memory) << "created once";

  target.Release();
  EXPECT_FALSE(target.IsCreated());
  EXPECT_TRUE(target.Pixels().Empty());

  // A side of 0 makes Create return false with a warning, the only one expected in the whole test.
  RenderTexture empty(0, 7);
  EXPECT_FALSE(empty.Create());
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Warning).size(), 1u);
}

TEST(RenderTexture, EightBitValuesSurviveAFloatTargetAndBack) {
  // Every byte value in every channel, also from a three-byte picture, whose alpha reads as opaque.
  for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
    Texture2D source(256, 2, format);
    std::vector<std::uint8_t> rgba(256 * 2 * 4);
    for (int i = 0; i < 256 * 2; ++i) {
      // Shifts each channel by 60 so that the four bytes of a pixel differ and swapped channels
      // show up. For i = 200 and c = 1 the value is 260 % 256 = 4.
      for (int c = 0; c < 4; ++c) rgba[i * 4 + c] = static_cast<std::uint8_t>((i + c * 60) % 256);
    }
    source.SetRgba(rgba);
    RenderTexture floats(256, 2, RenderTextureFormat::ARGBFloat);
    RenderTexture bytes(256, 2);
    Engine::Graphics::Blit(&source, &floats);
    Engine::Graphics::Blit(&floats, &bytes);
    const std::span<const std::uint8_t> back = bytes.Rgba();
    ASSERT_EQ(back.size(), rgba.size());
    for (std::size_t i = 0; i < rgba.size(); ++i) {
      // Every fourth byte is alpha, which a three-byte source cannot store; it comes back as 255
      // whatever was passed in.
      const std::uint8_t expected = (format == TextureFormat::RGB24 && i % 4 == 3) ? 255 : rgba[i];
      ASSERT_EQ(back[i], expected) << "value " << i << " of format " << static_cast<int>(format);
    }
  }
}

TEST(RenderTexture, FloatTargetReachesThePainterClampedAndRoundedWithoutNewMemoryPerDraw) {
  RenderTexture target(3, 2, RenderTextureFormat::ARGBFloat);
  Engine::Material clear(Engine::Shader::Find("Hidden/Clear"));
  // Expected as bytes: 1.5 clamps to 255, -1 clamps to 0, 0.5 rounds up to 128 and 0.2 gives 51.
  clear.SetColor("_Color", {1.5f, -1.0f, 0.5f, 0.2f});
  Engine::Graphics::Blit(nullptr, &target, &clear);
  const std::span<const std::uint8_t> first = target.Rgba();
  ASSERT_EQ(first.size(), 3u * 2 * 4);
  EXPECT_EQ(first[0], 255);
  EXPECT_EQ(first[1], 0);
  EXPECT_EQ(first[2], 128);
  EXPECT_EQ(first[3], 51);

  clear.SetColor("_Color", {0.0f, 0.0f, 1.0f, 1.0f});
  // A draw raises the version by itself; unlike a Texture2D, no Apply is needed before Rgba shows
  // the new content.
  const std::uint64_t version = target.Version();
  Engine::Graphics::Blit(nullptr, &target, &clear);
  EXPECT_GT(target.Version(), version);
  const std::span<const std::uint8_t> second = target.Rgba();
  EXPECT_EQ(second[2], 255);
  EXPECT_EQ(second.data(), first.data());
}

// References, the active target and a material's texture slot do not keep an object alive. Once it
// is deleted they read as null and do not dangle.
TEST(RenderTexture, RefsAndTheActiveTargetReadNullOnceObjectsAreDeleted) {
  auto texture = std::make_unique<Texture2D>(2, 2);
  auto target = std::make_unique<RenderTexture>(2, 2);
  auto material = std::make_unique<Engine::Material>(Engine::Shader::Find("Hidden/Clear"));
  const Engine::Ref<Texture2D> textureRef(texture.get());
  const Engine::Ref<RenderTexture> targetRef(target.get());
  const Engine::Ref<Engine::Material> materialRef(material.get());
  material->SetTexture("_Other", texture.get());
  Engine::Graphics::Blit(texture.get(), target.get());
  EXPECT_EQ(RenderTexture::Active(), target.get());

  texture.reset();
  target.reset();
  EXPECT_FALSE(textureRef);
  EXPECT_FALSE(targetRef);
  EXPECT_EQ(RenderTexture::Active(), nullptr);
  EXPECT_EQ(material->GetTexture("_Other"), nullptr);
  EXPECT_TRUE(materialRef);
  material.reset();
  EXPECT_FALSE(materialRef);
}

}  // namespace
