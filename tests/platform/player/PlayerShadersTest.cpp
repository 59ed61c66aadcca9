/*
 * Draws small pictures through the stereo and packed-transparency shaders and checks the pixels
 * that come out. The colour tests build a source from rows of colours, set a material up for one
 * packing, blit into a small render target and compare the rows read back with hand-written ones.
 * Another test fills textures with noise and compares the drawn bytes with the plain DrawReference
 * functions under each available instruction set. The last covers repeated registration and the
 * setup from a player. The shaders have to be registered before they are looked up by name, which
 * the fixture's constructor sees to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/KernelTargets.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "platform/player/AlphaPackedShader.h"
#include "platform/player/MediaPlayer.h"
#include "platform/player/PlayerMaterial.h"
#include "platform/player/PlayerShaders.h"
#include "platform/player/StereoPackedShader.h"
#include "tests/support/TestScene.h"

namespace Platform {
namespace {

using Engine::Color;
using Engine::Material;
using Engine::RenderTexture;
using Engine::RenderTextureFormat;
using Engine::Texture2D;

// Channels of exactly 0 or 1 become bytes 0 and 255 and come back unchanged, so pictures made of
// these can be compared without a tolerance.
constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color Green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Yellow{1.0f, 1.0f, 0.0f, 1.0f};

// A picture from rows of colours given top row first, as one reads them.
std::unique_ptr<Texture2D> Picture(const std::vector<std::vector<Color>>& rows) {
  const int height = static_cast<int>(rows.size());
  // The first row sets the width, so there must be at least one row and no later row may be
  // shorter.
  const int width = static_cast<int>(rows[0].size());
  auto texture = std::make_unique<Texture2D>(width, height);
  for (int y = 0; y < height; ++y) {
    // SetPixel counts rows from the bottom while `rows` starts at the top, hence the flip: in a
    // picture of 4 rows, rows[0] goes to y = 3 and rows[3] to y = 0.
    for (int x = 0; x < width; ++x) texture->SetPixel(x, height - 1 - y, rows[y][x]);
  }
  texture->Apply();
  return texture;
}

// The target's pixels, top row first.
std::vector<std::vector<Color>> Rows(const RenderTexture& target) {
  // Rgba() already runs top row first, so unlike Picture this needs no flip.
  const auto rgba = target.Rgba();
  std::vector<std::vector<Color>> rows(static_cast<std::size_t>(target.Height()));
  for (int y = 0; y < target.Height(); ++y) {
    for (int x = 0; x < target.Width(); ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * target.Width() + x) * 4];
      rows[y].push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
  }
  return rows;
}

class PlayerShadersTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so registration runs again before every one and
  // has to bear repetition. The scene member is constructed before this body runs, so it already
  // exists when the shaders register.
  PlayerShadersTest() { PlayerShaders::Register(); }

  // Draws `source` through the named shader set up for `packing` into a target of the given size.
  std::vector<std::vector<Color>> Draw(const char* shader, const Texture2D& source,
                                       const TexturePacking& packing, int width, int height,
                                       Engine::Texture* second = nullptr, int eye = 0) {
    Material material(Engine::Shader::Find(shader));
    SetupMaterialForMedia(material, packing, second);
    // The eye is not part of TexturePacking, so the setup above is not told it and it is set on
    // the material separately.
    material.SetInt(PlayerShaders::StereoEyeProperty, eye);
    RenderTexture target(width, height);
    Engine::Graphics::Blit(&source, &target, &material);
    // The target is local to this call; clearing the active one keeps it from being left active
    // after it is destroyed.
    Engine::RenderTexture::SetActive(nullptr);
    return Rows(target);
  }

  Testing::TestScene scene;
};

// Quarters: red top left, green top right, blue bottom left, white bottom right.
TEST_F(PlayerShadersTest, EachStereoViewIsItsHalfOfThePicture) {
  const auto quarters = Picture({{Red, Red, Green, Green},
                                 {Red, Red, Green, Green},
                                 {Blue, Blue, White, White},
                                 {Blue, Blue, White, White}});
  // Yellow appears nowhere in the quarters, so a yellow pixel can only have come from the second
  // texture.
  const auto right = Picture({{Yellow, Yellow}, {Yellow, Yellow}});
  using Rows = std::vector<std::vector<Color>>;
  // For the packed cases the target has the size of one half, 4x2 or 2x4, so each target pixel
  // covers one source pixel. The other cases shrink 4x4 to 2x2, where each target pixel covers a
  // quarter of a single colour.
  struct Case {
    const char* name;
    StereoPacking packing;
    int eye;
    int width;
    int height;
    Rows expected;
  };
  // The last case asks for the right eye and has a second texture at hand, yet expects the whole
  // first picture: without packing neither may matter.
  const Case cases[] = {
      {"top-bottom, left view on top",
       StereoPacking::TopBottom,
       0,
       4,
       2,
       {{Red, Red, Green, Green}, {Red, Red, Green, Green}}},
      {"top-bottom, right view below",
       StereoPacking::TopBottom,
       1,
       4,
       2,
       {{Blue, Blue, White, White}, {Blue, Blue, White, White}}},
      {"left-right, left view",
       StereoPacking::LeftRight,
       0,
       2,
       4,
       {{Red, Red}, {Red, Red}, {Blue, Blue}, {Blue, Blue}}},
      {"left-right, right view",
       StereoPacking::LeftRight,
       1,
       2,
       4,
       {{Green, Green}, {Green, Green}, {White, White}, {White, White}}},
      {"two textures, left view", StereoPacking::TwoTextures, 0, 2, 2, {{Red, Green}, {Blue, White}}},
      {"two textures, right view", StereoPacking::TwoTextures, 1, 2, 2, {{Yellow, Yellow}, {Yellow, Yellow}}},
      {"unpacked", StereoPacking::None, 1, 2, 2, {{Red, Green}, {Blue, White}}},
  };
  for (const char* shader : {PlayerShaders::Stereo, PlayerShaders::StereoExternal}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(shader) + ": " + c.name);
      // The 2 is the number of textures the producer supplies; with 1 the second texture would be
      // left out and the two-texture cases could not show yellow.
      const TexturePacking packing{c.packing, AlphaPacking::None, Transparency::Opaque, 2};
      EXPECT_EQ(Draw(shader, *quarters, packing, c.width, c.height, right.get(), c.eye), c.expected);
    }
  }
  EXPECT_TRUE(scene.Log().Entries().empty());
}

// The colour comes from one half, the transparency from the green of the other half (or of the
// second texture); a transparent video keeps its own alpha.
TEST_F(PlayerShadersTest, TransparencyComesFromTheOtherHalfOrTheSecondTexture) {
  // These alphas and greys fall on whole bytes: 0.2 is 51, 0.4 is 102 and 0.8 is 204 out of 255.
  const Color grey{0.2f, 0.2f, 0.2f, 1.0f};
  const Color light{0.8f, 0.8f, 0.8f, 1.0f};
  const Color faded{1.0f, 0.0f, 0.0f, 0.4f};
  const auto topBottom = Picture({{Red, Blue}, {grey, light}});
  const auto leftRight = Picture({{Red, Blue, grey, light}});
  const auto own = Picture({{faded, Blue}});
  // The mask runs light then grey, the reverse of the packed halves, so its expected alphas are
  // swapped too: red gets 0.8 in place of its own 0.4, and blue gets 0.2.
  const auto mask = Picture({{light, grey}});
  const Color redAt20{1.0f, 0.0f, 0.0f, 0.2f};
  const Color blueAt80{0.0f, 0.0f, 1.0f, 0.8f};
  const Color redAt80{1.0f, 0.0f, 0.0f, 0.8f};
  const Color blueAt20{0.0f, 0.0f, 1.0f, 0.2f};
  struct Case {
    const char* name;
    const Texture2D& source;
    TexturePacking packing;
    Engine::Texture* second;
    std::vector<std::vector<Color>> expected;
  };
  const Case cases[] = {
      {"top-bottom",
       *topBottom,
       {StereoPacking::None, AlphaPacking::TopBottom},
       nullptr,
       {{redAt20, blueAt80}}},
      {"left-right",
       *leftRight,
       {StereoPacking::None, AlphaPacking::LeftRight},
       nullptr,
       {{redAt20, blueAt80}}},
      {"transparent",
       *own,
       {StereoPacking::None, AlphaPacking::None, Transparency::Transparent},
       nullptr,
       {{faded, Blue}}},
      {"second texture",
       *own,
       {StereoPacking::None, AlphaPacking::None, Transparency::Opaque, 2},
       mask.get(),
       {{redAt80, blueAt20}}},
      {"a second texture of a one-texture producer is left out", *own, {}, mask.get(), {{faded, Blue}}},
  };
  for (const char* shader : {PlayerShaders::TransparentPacked, PlayerShaders::TransparentPackedExternal}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(shader) + ": " + c.name);
      const auto drawn = Draw(shader, c.source, c.packing, 2, 1, c.second);
      ASSERT_EQ(drawn.size(), 1u);
      for (int x = 0; x < 2; ++x) {
        const Color got = drawn[0][x];
        const Color want = c.expected[0][x];
        // Neighbouring 8-bit values lie 1/255 apart, so a tolerance of half a step accepts only
        // the right byte.
        EXPECT_NEAR(got.r, want.r, 0.5f / 255.0f) << x;
        EXPECT_NEAR(got.b, want.b, 0.5f / 255.0f) << x;
        EXPECT_NEAR(got.a, want.a, 0.5f / 255.0f) << x;
      }
    }
  }
}

// Drawn larger than a half, a view still never samples the picture beside it.
TEST_F(PlayerShadersTest, AViewDrawnLargerNeverBleedsIntoThePictureBesideIt) {
  // The left half is 2 pixels wide and is drawn 16 wide. The last target pixel samples at 15.5 /
  // 16 * 2 = 1.94, past the centre of the second red pixel at 1.5, where blending with the next
  // pixel would bring in green unless the view is clamped to its half.
  const auto leftRight = Picture({{Red, Red, Green, Green}, {Red, Red, Green, Green}});
  for (const auto& row : Draw(PlayerShaders::Stereo, *leftRight, {StereoPacking::LeftRight}, 16, 3)) {
    for (const Color& pixel : row) EXPECT_EQ(pixel, Red);
  }
  // 0.5 * 255 is 127.5 and is stored as 128, hence the alpha of 128 / 255 expected below. Blue has
  // no green, so bleeding from the colour half would lower that alpha, and bleeding the other way
  // would tint the blue.
  const Color half{0.0f, 0.5f, 0.0f, 1.0f};
  const auto packed = Picture({{Blue, Blue}, {Blue, Blue}, {half, half}, {half, half}});
  for (const auto& row : Draw(PlayerShaders::TransparentPacked, *packed,
                              {StereoPacking::None, AlphaPacking::TopBottom}, 5, 11)) {
    for (const Color& pixel : row) EXPECT_EQ(pixel, Color(0.0f, 0.0f, 1.0f, 128 / 255.0f));
  }
}

// Every instruction set, odd sizes, stretched and shrunk, 8-bit and float targets: the passes draw
// exactly what their plain references draw.
TEST_F(PlayerShadersTest, PassesMatchTheirReferencesOnEveryInstructionSet) {
  // The fixed seed gives the same noise on every run, so a mismatch can be reproduced.
  std::mt19937 random(11);
  const auto noise = [&](int width, int height) {
    auto texture = std::make_unique<Texture2D>(width, height);
    for (std::uint8_t& byte : texture->RawData()) byte = static_cast<std::uint8_t>(random());
    texture->Apply();
    return texture;
  };
  // Odd sizes put the middle of the picture inside a pixel: half of 13 is 6.5. The second texture
  // differs in both dimensions, so using one picture's size for the other would show.
  const auto source = noise(13, 7);
  const auto second = noise(5, 9);
  struct Size {
    int width;
    int height;
    RenderTextureFormat format;
  };
  // From the 13x7 source, the first size shrinks both ways, the second stretches both ways, and
  // the third narrows the width while stretching the height.
  const Size sizes[] = {{6, 3, RenderTextureFormat::Default},
                        {29, 17, RenderTextureFormat::Default},
                        {7, 11, RenderTextureFormat::ARGBFloat}};
  // Compares row by row and only the bytes that hold pixels, because a stride may be longer than
  // the row. The expected buffer must be laid out with the target's own stride.
  const auto same = [](const RenderTexture& drawn, const std::vector<std::uint8_t>& expected) {
    const Engine::PixelView view = drawn.Pixels();
    const std::size_t bytes = static_cast<std::size_t>(view.width) * Engine::BytesPerPixel(view.format);
    for (int y = 0; y < view.height; ++y) {
      if (std::memcmp(view.Row(y), expected.data() + static_cast<std::size_t>(y) * view.stride, bytes) != 0)
        return false;
    }
    return true;
  };
  for (const std::string& instructions : Engine::KernelTargets::Available()) {
    ASSERT_TRUE(Engine::KernelTargets::Use(instructions));
    for (const Size& size : sizes) {
      // Walks the enum by number, so a packing added after TwoTextures is not covered until this
      // bound moves; the same goes for LeftRight in the alpha loop.
      for (int packing = 0; packing <= static_cast<int>(StereoPacking::TwoTextures); ++packing) {
        for (int eye = 0; eye < 2; ++eye) {
          SCOPED_TRACE(instructions + " stereo " + std::to_string(packing) + " eye " + std::to_string(eye));
          const TexturePacking layout{static_cast<StereoPacking>(packing), AlphaPacking::None,
                                      Transparency::Opaque, 2};
          Material material(Engine::Shader::Find(PlayerShaders::Stereo));
          SetupMaterialForMedia(material, layout, second.get());
          material.SetInt(PlayerShaders::StereoEyeProperty, eye);
          RenderTexture target(size.width, size.height, size.format);
          Engine::Graphics::Blit(source.get(), &target, &material);
          const Engine::PixelView view = target.Pixels();
          // Size and stride are taken from the drawn target, so that the reference writes the
          // layout `same` reads.
          std::vector<std::uint8_t> expected(view.stride * static_cast<std::size_t>(view.height));
          StereoPackedShader::DrawReference(
              source->Pixels(), second->Pixels(),
              {expected.data(), view.width, view.height, view.format, view.stride},
              {layout.stereo, eye == 1});
          EXPECT_TRUE(same(target, expected));
        }
      }
      for (int packing = 0; packing <= static_cast<int>(AlphaPacking::LeftRight); ++packing) {
        // The second texture is handed to the setup both times; with a texture count of 1 the pass
        // must ignore it, as the reference does when `separate` is false.
        for (const bool separate : {false, true}) {
          SCOPED_TRACE(instructions + " alpha " + std::to_string(packing) + (separate ? " separate" : ""));
          const TexturePacking layout{StereoPacking::None, static_cast<AlphaPacking>(packing),
                                      Transparency::Opaque, separate ? 2 : 1};
          Material material(Engine::Shader::Find(PlayerShaders::TransparentPacked));
          SetupMaterialForMedia(material, layout, second.get());
          RenderTexture target(size.width, size.height, size.format);
          Engine::Graphics::Blit(source.get(), &target, &material);
          const Engine::PixelView view = target.Pixels();
          std::vector<std::uint8_t> expected(view.stride * static_cast<std::size_t>(view.height));
          AlphaPackedShader::DrawReference(
              source->Pixels(), second->Pixels(),
              {expected.data(), view.width, view.height, view.format, view.stride}, {layout.alpha, separate});
          EXPECT_TRUE(same(target, expected));
        }
      }
    }
  }
  // The loop leaves the last instruction set selected; resetting keeps that choice from carrying
  // over into later tests in this process.
  Engine::KernelTargets::Reset();
  Engine::RenderTexture::SetActive(nullptr);
}

// Registering again keeps the shaders in place without a word; the player's own media sets a material
// up as an unpacked picture with no second texture.
TEST_F(PlayerShadersTest, RegistrationIsOnceAndThePlayersMediaSetsUpAPlainPicture) {
  // The fixture has already registered the shaders, so the call below is a repeat; an unchanged
  // pointer shows that the shader was not replaced, and materials holding it stay valid.
  Engine::Shader* stereo = Engine::Shader::Find(PlayerShaders::Stereo);
  PlayerShaders::Register();
  EXPECT_EQ(Engine::Shader::Find(PlayerShaders::Stereo), stereo);
  EXPECT_EQ(stereo->PassCount(), 1);
  EXPECT_TRUE(scene.Log().Entries().empty());

  MediaPlayer& player = scene.Create("Player").AddComponent<MediaPlayer>();
  // The material starts with a packing and a second texture left from other media, so the zero and
  // the null expected below prove that the setup clears old values and does not merely leave
  // defaults alone. The player has opened no media at this point.
  Texture2D stale(1, 1);
  Material material(stereo);
  material.SetInt(PlayerShaders::StereoPackingProperty, 2);
  material.SetTexture(PlayerShaders::SecondTextureProperty, &stale);
  SetupMaterialForMedia(material, player);
  EXPECT_EQ(material.GetInt(PlayerShaders::StereoPackingProperty), 0);
  EXPECT_EQ(material.GetInt(PlayerShaders::AlphaPackingProperty), 0);
  EXPECT_EQ(material.GetTexture(PlayerShaders::SecondTextureProperty), nullptr);
}

}  // namespace
}  // namespace Platform
