/*
 * Checks the drawing that fills a target with a picture, turned to suit how the device is held and
 * cropped to keep its proportions. The helper tests hand it textures, mostly in a scene whose
 * orientation manager has already taken up a reading, then inspect the material, the target and
 * the log. The shader tests set the turn and the aspect ratios on a material themselves, blit, and
 * read the target back. Input and screen size are global, so the reading goes in before the
 * manager's first frame and both are put back afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/Common/Scripts/PostProcessing/AspectFillBlitShader.h"
#include "app/Common/Scripts/PostProcessing/AspectFill_Rotate_BlitHelper.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestScene.h"

namespace {

using Common::Scripts::UI::DeviceOrientationManager;
using Engine::Color;
using Engine::DeviceOrientation;
using Engine::LogLevel;
using Engine::Material;
using Engine::RenderTexture;
using Engine::RenderTextureFormat;
using Engine::Texture2D;
using Engine::TextureFormat;
using Vantori::Common::Postprocessing::AspectFill_Rotate_BlitHelper;
using Vantori::Common::Postprocessing::AspectFillBlitShader;

// The row goes to the view unchanged, so row 0 is the top one, whereas SetPixel in these tests
// takes y = 0 as the bottom row. Byte channels come back as 0..1, so 255 reads as 1.0; float
// channels come back as stored. A format other than RGBAFloat must have four bytes a pixel, as
// four are read.
Color TexelAt(const RenderTexture& texture, int x, int yFromTop) {
  const Engine::PixelView view = texture.Pixels();
  const std::uint8_t* p =
      view.Row(yFromTop) + static_cast<std::size_t>(x) * Engine::BytesPerPixel(view.format);
  if (view.format == TextureFormat::RGBAFloat) {
    float f[4];
    std::memcpy(f, p, sizeof f);
    return {f[0], f[1], f[2], f[3]};
  }
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The scene's orientation manager after it has read `reading` from the device.
struct OrientedScene {
  // The reading goes in before the manager exists, and the one frame at the end is what lets the
  // manager take it up. Tests that build this can blit at once.
  explicit OrientedScene(DeviceOrientation reading) {
    Engine::Input::Reset();
    Engine::Input::SetDeviceOrientation(reading);
    managerObject = &scene.Create("Orientation");
    managerObject->AddComponent<DeviceOrientationManager>();
    scene.Step();
  }
  ~OrientedScene() { Engine::Input::Reset(); }

  Testing::TestScene scene;
  Engine::SceneObject* managerObject = nullptr;
};

// A landscape photo into a portrait target, as the effect's background and the picker's preview draw
// on an upright screen; on a screen that turned with the device, the target is landscape too and the
// picture is drawn as it is.
TEST(AspectFillRotateBlitHelper, SetsTheTurnAndAspectRatiosForTheHeldOrientation) {
  struct Case {
    DeviceOrientation reading;
    bool screenTurned;
    int rotation;
    float sourceOverTarget;
    float targetOverSource;
  };
  // The ratio for a target whose sides are not swapped: 16:9 is 1.778, 9:16 is 0.5625, and 1.778 /
  // 0.5625 is 3.16. A quarter turn swaps the target's sides as the picture sees them, giving 1.778
  // / 1.778 = 1, so the sideways rows of the table need no crop.
  constexpr float Wide = (1920.0f / 1080.0f) / (1080.0f / 1920.0f);  // about 3.16
  const Case cases[] = {
      {DeviceOrientation::Portrait, false, 0, Wide, 1.0f / Wide},
      {DeviceOrientation::LandscapeLeft, false, 1, 1.0f, 1.0f},
      {DeviceOrientation::LandscapeRight, false, 3, 1.0f, 1.0f},
      {DeviceOrientation::PortraitUpsideDown, false, 2, Wide, 1.0f / Wide},
      // The manager never holds a flat or unknown reading: it stays at its starting Portrait.
      {DeviceOrientation::FaceUp, false, 0, Wide, 1.0f / Wide},
      {DeviceOrientation::Unknown, false, 0, Wide, 1.0f / Wide},
      {DeviceOrientation::LandscapeLeft, true, 0, 1.0f, 1.0f},
      {DeviceOrientation::LandscapeRight, true, 0, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reading));
    OrientedScene oriented(c.reading);
    // The screen and the target share a shape here. When both are 192x108 the screen has already
    // turned with the device, so the expected turn is 0 although the manager still holds a
    // landscape reading.
    Engine::Screen::SetSize(c.screenTurned ? 192 : 108, c.screenTurned ? 108 : 192);
    Texture2D source(192, 108);
    source.Fill(Color::White);
    RenderTexture target(c.screenTurned ? 192 : 108, c.screenTurned ? 108 : 192);

    AspectFill_Rotate_BlitHelper::BlitWithDeviceRotation(&source, &target);

    const Material* material = AspectFill_Rotate_BlitHelper::Material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader(), Engine::Shader::Find(AspectFillBlitShader::Name));
    EXPECT_EQ(material->GetInt("_Rotation"), c.rotation);
    EXPECT_NEAR(material->GetFloat("_SourceAspectDividedByTargetAspect"), c.sourceOverTarget, 1e-5f);
    EXPECT_NEAR(material->GetFloat("_TargetAspectDividedBySourceAspect"), c.targetOverSource, 1e-5f);
    EXPECT_EQ(RenderTexture::Active(), &target);
    EXPECT_EQ(TexelAt(target, 53, 101).a, 1.0f) << "the whole target is covered";
    EXPECT_TRUE(oriented.scene.Log().Entries().empty());
    // OrientedScene puts back only the input, so the global screen size has to be put back here
    // before the next case.
    Engine::Screen::Reset();
  }
}

TEST(AspectFillRotateBlitHelper, UsesAnInactiveManagerAndKeepsOneMaterial) {
  OrientedScene oriented(DeviceOrientation::LandscapeLeft);
  AspectFill_Rotate_BlitHelper::InitIfNecessary();
  const Material* first = AspectFill_Rotate_BlitHelper::Material();
  // The manager has read LandscapeLeft by now. Switching its object off must not hide it from the
  // helper, so a turn of 1 is still expected below.
  oriented.managerObject->SetActive(false);
  Texture2D source(16, 9);
  RenderTexture target(9, 16);

  AspectFill_Rotate_BlitHelper::BlitWithDeviceRotation(&source, &target);
  AspectFill_Rotate_BlitHelper::InitIfNecessary();

  EXPECT_EQ(AspectFill_Rotate_BlitHelper::Material(), first);
  EXPECT_EQ(first->GetInt("_Rotation"), 1);
  EXPECT_TRUE(target.IsCreated());
}

TEST(AspectFillRotateBlitHelper, RefusesMissingTexturesWithOneLineAndDrawsNothing) {
  struct Case {
    bool source;
    bool target;
    const char* line;
  };
  // The first row leaves out both textures and expects the target's line, which fixes the order of
  // the two checks: target first, then source.
  const Case cases[] = {
      {false, false, "[BlitWithDeviceRotation] Blit aborted, target render texture is null"},
      {true, false, "[BlitWithDeviceRotation] Blit aborted, target render texture is null"},
      {false, true, "[BlitWithDeviceRotation] Blit aborted, sourceTexture is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OrientedScene oriented(DeviceOrientation::Portrait);
    Texture2D source(4, 2);
    RenderTexture target(2, 4);

    AspectFill_Rotate_BlitHelper::BlitWithDeviceRotation(c.source ? &source : nullptr,
                                                         c.target ? &target : nullptr);

    const std::vector<std::string> lines = oriented.scene.Log().Lines(LogLevel::Error);
    ASSERT_EQ(oriented.scene.Log().Entries().size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.line);
    // The target's storage is made when something is drawn into it, so an uncreated target means
    // that nothing was drawn.
    EXPECT_FALSE(target.IsCreated());
  }
}

TEST(AspectFillRotateBlitHelper, WithoutAnOrientationManagerReturnsSilently) {
  Testing::TestScene scene;
  Texture2D source(4, 2);
  RenderTexture target(2, 4);

  AspectFill_Rotate_BlitHelper::BlitWithDeviceRotation(&source, &target);

  EXPECT_NE(AspectFill_Rotate_BlitHelper::Material(), nullptr);
  EXPECT_FALSE(target.IsCreated());
  EXPECT_TRUE(scene.Log().Entries().empty());
}

TEST(AspectFillRotateBlitHelper, RefusesATextureWithoutPixels) {
  OrientedScene oriented(DeviceOrientation::Portrait);
  // With neither width nor height there is no aspect ratio to work out (0 / 0), so a warning is
  // expected in place of a draw; a null source gives an error instead.
  Texture2D source(0, 0);
  RenderTexture target(2, 4);

  AspectFill_Rotate_BlitHelper::BlitWithDeviceRotation(&source, &target);

  EXPECT_EQ(oriented.scene.Log().Lines(LogLevel::Warning).size(), 1u);
  EXPECT_FALSE(target.IsCreated());
}

// A 4×2 picture whose four quadrants have their own colours, drawn by the shader as the helper would
// set it for each turn: each corner of the target shows the quadrant a clockwise turn brings there.
TEST(AspectFillBlitShader, TurnsThePictureClockwiseAndCropsItEvenly) {
  Testing::TestScene scene;
  AspectFill_Rotate_BlitHelper::InitIfNecessary();
  // Clockwise from the top left, in the source: top left, top right, bottom right, bottom left.
  const std::array<Color, 4> quadrant = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1},
                                         Color{1, 1, 1, 1}};
  Texture2D source(4, 2);
  for (int x = 0; x < 4; ++x) {
    // Rows count from the bottom here: y = 1 is the top row and gets entries 0 and 1, y = 0 is the
    // bottom row and gets 3 and 2.
    source.SetPixel(x, 1, quadrant[x < 2 ? 0 : 1]);
    source.SetPixel(x, 0, quadrant[x < 2 ? 3 : 2]);
  }
  // Filtering can blend neighbouring quadrants, so a corner is matched to the closest colour by
  // squared RGB distance, not by equality. On the 2x4 target without a turn, the left corners are
  // three parts left colour to one part right.
  auto nearest = [&](Color c) {
    int best = 0;
    float bestDistance = 1e9f;
    for (int i = 0; i < 4; ++i) {
      const float dr = c.r - quadrant[i].r, dg = c.g - quadrant[i].g, db = c.b - quadrant[i].b;
      const float distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) bestDistance = distance, best = i;
    }
    return best;
  };
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{2, 4}, Size{4, 4}, Size{4, 2}}) {
    for (int rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " turn " +
                   std::to_string(rotation));
      const float sourceAspect = 2.0f;
      const float targetAspect = static_cast<float>(size.width) / static_cast<float>(size.height);
      // An odd turn lays the picture's width along the target's height, so the target's aspect is
      // inverted. For 2x4 and turn 1 it becomes 1 / 0.5 = 2, equal to the source's, and nothing is
      // cropped; with turn 0 the ratio is 2 / 0.5 = 4 and a quarter of the width shows.
      const float effective = rotation % 2 == 1 ? 1.0f / targetAspect : targetAspect;
      Material material(Engine::Shader::Find(AspectFillBlitShader::Name));
      material.SetInt("_Rotation", rotation);
      material.SetFloat("_SourceAspectDividedByTargetAspect", sourceAspect / effective);
      material.SetFloat("_TargetAspectDividedBySourceAspect", effective / sourceAspect);
      RenderTexture target(size.width, size.height);

      Engine::Graphics::Blit(&source, &target, &material);

      // Target corners clockwise from the top left.
      const int right = size.width - 1, bottom = size.height - 1;
      const std::array<Color, 4> corners = {TexelAt(target, 0, 0), TexelAt(target, right, 0),
                                            TexelAt(target, right, bottom), TexelAt(target, 0, bottom)};
      // A clockwise turn moves each quadrant on by one corner, so corner k shows quadrant k -
      // rotation. With turn 1 the top left (k = 0) shows (0 - 1 + 4) % 4 = 3, the source's bottom
      // left; adding 4 keeps the remainder from going negative.
      for (int k = 0; k < 4; ++k) EXPECT_EQ(nearest(corners[k]), (k - rotation + 4) % 4) << "corner " << k;
    }
  }
  EXPECT_TRUE(scene.Log().Entries().empty());
}

// An 8×2 picture (4:1) whose red rises 32 a column, into a square target: only the middle quarter
// of its width shows, spread evenly over the target's side that the turn points it along.
TEST(AspectFillBlitShader, ScalesUniformlyAroundTheCentre) {
  Testing::TestScene scene;
  AspectFill_Rotate_BlitHelper::InitIfNecessary();
  Texture2D source(8, 2);
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 2; ++y) source.SetPixel(x, y, Color{32.0f * static_cast<float>(x) / 255.0f, 0, 0, 1});
  }
  struct Case {
    int rotation;
    std::array<int, 4> topRow;
    std::array<int, 4> leftColumn;
  };
  // Columns 3 and 4 are the middle quarter, and four texels spread over them sample column
  // positions 2.75, 3.25, 3.75 and 4.25. Times 32 that gives 88, 104, 120 and 136. Turn 1 puts the
  // source's left edge on top, so the same run goes down the left column; turns 2 and 3 reverse
  // these two.
  const Case cases[] = {
      {0, {88, 104, 120, 136}, {88, 88, 88, 88}},
      {1, {88, 88, 88, 88}, {88, 104, 120, 136}},
      {2, {136, 120, 104, 88}, {136, 136, 136, 136}},
      {3, {136, 136, 136, 136}, {136, 120, 104, 88}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    Material material(Engine::Shader::Find(AspectFillBlitShader::Name));
    material.SetInt("_Rotation", c.rotation);
    material.SetFloat("_SourceAspectDividedByTargetAspect", 4.0f);
    material.SetFloat("_TargetAspectDividedBySourceAspect", 0.25f);
    RenderTexture target(4, 4);

    Engine::Graphics::Blit(&source, &target, &material);

    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(TexelAt(target, i, 0).r * 255.0f, static_cast<float>(c.topRow[i]), 0.01f) << "column " << i;
      EXPECT_NEAR(TexelAt(target, 0, i).r * 255.0f, static_cast<float>(c.leftColumn[i]), 0.01f)
          << "row " << i;
    }
  }
}

TEST(AspectFillBlitShader, RefusesRatiosThatAreNotPositiveAndKeepsTheTarget) {
  Testing::TestScene scene;
  AspectFill_Rotate_BlitHelper::InitIfNecessary();
  Texture2D source(4, 2);
  source.Fill(Color::White);
  RenderTexture target(3, 3);
  // Painting the target red first gives it known content with no green. The white source would
  // bring a green of 1, so 0 after the blit means the target was left as it was.
  Material clear(Engine::Shader::Find("Hidden/Clear"));
  clear.SetColor("_Color", Color{1, 0, 0, 1});
  Engine::Graphics::Blit(nullptr, &target, &clear);
  // NaN compares false with every number, so a check written as a test for zero or less would let
  // it pass.
  for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Material material(Engine::Shader::Find(AspectFillBlitShader::Name));
    material.SetFloat("_SourceAspectDividedByTargetAspect", bad);
    Engine::Graphics::Blit(&source, &target, &material);
    EXPECT_EQ(TexelAt(target, 1, 1).g, 0.0f) << bad;
  }
  EXPECT_EQ(scene.Log().Lines(LogLevel::Warning).size(), 3u);
}

// The row kernel against the per-pixel reference, on odd sizes, every source format, both target
// formats and turns outside 0..3; the large target is split over the worker threads.
TEST(AspectFillBlitShader, MatchesThePlainReferenceExactly) {
  Testing::TestScene scene;
  AspectFill_Rotate_BlitHelper::InitIfNecessary();
  struct Case {
    TextureFormat sourceFormat;
    int sourceWidth;
    int sourceHeight;
    RenderTextureFormat targetFormat;
    int targetWidth;
    int targetHeight;
    int rotation;
    float sourceOverTarget;
  };
  const Case cases[] = {
      {TextureFormat::RGBA32, 37, 23, RenderTextureFormat::Default, 19, 41, 0, 2.3f},
      {TextureFormat::RGBA32, 37, 23, RenderTextureFormat::Default, 19, 41, 1, 0.7f},
      {TextureFormat::RGB24, 13, 31, RenderTextureFormat::ARGBFloat, 53, 29, 2, 1.0f},
      {TextureFormat::RGBAFloat, 29, 17, RenderTextureFormat::Default, 7, 5, 3, 0.41f},
      {TextureFormat::RGBAFloat, 29, 17, RenderTextureFormat::ARGBFloat, 7, 5, -1, 1.9f},
      {TextureFormat::RGBA32, 641, 359, RenderTextureFormat::Default, 361, 643, 5, 1.0f},
      {TextureFormat::RGBA32, 1, 1, RenderTextureFormat::ARGBFloat, 3, 2, 1, 3.0f},
  };
  std::mt19937 random(5);
  for (const Case& c : cases) {
    SCOPED_TRACE("turn " + std::to_string(c.rotation) + " target " + std::to_string(c.targetWidth));
    Texture2D source(c.sourceWidth, c.sourceHeight, c.sourceFormat);
    if (c.sourceFormat == TextureFormat::RGBAFloat) {
      // The range runs past 0..1 at both ends, so values that a byte channel cannot hold are
      // compared too.
      std::uniform_real_distribution<float> value(-0.2f, 1.2f);
      std::span<std::uint8_t> raw = source.RawData();
      for (std::size_t i = 0; i + 4 <= raw.size(); i += 4) {
        const float f = value(random);
        std::memcpy(raw.data() + i, &f, 4);
      }
    } else {
      for (std::uint8_t& byte : source.RawData()) byte = static_cast<std::uint8_t>(random());
    }
    // One set of settings feeds both drawings. The comparison is of bytes, so even a last-bit
    // difference in a ratio worked out twice could show up as a mismatch.
    const AspectFillBlitShader::Settings settings{c.rotation, c.sourceOverTarget, 1.0f / c.sourceOverTarget};
    Material material(Engine::Shader::Find(AspectFillBlitShader::Name));
    material.SetInt("_Rotation", settings.rotation);
    material.SetFloat("_SourceAspectDividedByTargetAspect", settings.sourceOverTarget);
    material.SetFloat("_TargetAspectDividedBySourceAspect", settings.targetOverSource);
    RenderTexture target(c.targetWidth, c.targetHeight, c.targetFormat);

    Engine::Graphics::Blit(&source, &target, &material);

    const Engine::PixelView drawn = target.Pixels();
    std::vector<std::uint8_t> expected(drawn.stride * static_cast<std::size_t>(drawn.height));
    AspectFillBlitShader::DrawReference(
        source.Pixels(), {expected.data(), drawn.width, drawn.height, drawn.format, drawn.stride}, settings);
    std::size_t mismatches = 0;
    for (int y = 0; y < drawn.height; ++y) {
      const std::size_t rowBytes =
          static_cast<std::size_t>(drawn.width) * Engine::BytesPerPixel(drawn.format);
      // Only the pixel bytes are compared, since a stride may leave padding after them. Differing
      // rows are counted, so a failure gives one number and not hundreds of lines.
      if (std::memcmp(drawn.Row(y), expected.data() + static_cast<std::size_t>(y) * drawn.stride, rowBytes) !=
          0)
        ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u);
  }
  EXPECT_TRUE(scene.Log().Entries().empty());
}

}  // namespace
