#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/_Solvey/Scripts/Shaders/SolveyEffectShader.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/KernelTargets.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/app/_Solvey/Scripts/Shaders/EffectPictures.h"
#include "tests/support/TestScene.h"

namespace {

using namespace EffectPictures;
using Engine::RenderTexture;
using Engine::RenderTextureFormat;
using Engine::Texture2D;
using Vantori::Solvey::PostProcessing::SolveyEffectShader;
using Settings = SolveyEffectShader::Settings;
using Neighbourhood = SolveyEffectShader::Neighbourhood;

// The shader in the registry; registering it again would replace it with a warning.
void RegisterOnce() {
  if (!Engine::Shader::IsRegistered(SolveyEffectShader::Name)) SolveyEffectShader::Register();
}

constexpr Rgb Wall{130, 131, 137};
constexpr Rgb Cloth{25, 110, 40};

Rgb Scaled(Rgb c, float f) {
  return {static_cast<int>(std::lround(c[0] * f)), static_cast<int>(std::lround(c[1] * f)),
          static_cast<int>(std::lround(c[2] * f))};
}

Rgb Mix(Rgb a, Rgb b, float t) {
  return {static_cast<int>(std::lround(a[0] + (b[0] - a[0]) * t)),
          static_cast<int>(std::lround(a[1] + (b[1] - a[1]) * t)),
          static_cast<int>(std::lround(a[2] + (b[2] - a[2]) * t))};
}

// A pixel of a flat area of one colour in front of `room` in the reference.
Neighbourhood Flat(Rgb colour, Rgb room = Wall) {
  Neighbourhood at{};
  const auto set = [](float(&to)[4], Rgb c) {
    for (int k = 0; k < 3; ++k) to[k] = static_cast<float>(c[k]) / 255.0f;
    to[3] = 1.0f;
  };
  for (float(*p)[4] : {&at.frame, &at.left, &at.right, &at.above, &at.below, &at.blurredFrame})
    set(*p, colour);
  set(at.reference, room);
  return at;
}

// The room behind the cloth: bands of wall, skin, yellow, teal, black, white and a greenish grey.
Rgb Room(int x) {
  static constexpr Rgb Bands[] = {Wall,      {200, 150, 120}, {230, 190, 50}, {50, 150, 150},
                                  {0, 0, 0}, {255, 255, 255}, {120, 135, 120}};
  return Bands[(x / 5) % 7];
}

// A noisy room with a cloth whose lower half lies in shadow and whose edge columns are half cloth.
Rgb LiveFrame(int x, int y, int seed) {
  Rgb c = Room(x);
  if (x >= 8 && x < 28 && y >= 5 && y < 18) {
    const Rgb cloth = y >= 12 ? Scaled(Cloth, 0.45f) : Cloth;
    c = x == 8 || x == 27 ? Mix(c, cloth, 0.5f) : cloth;
  }
  for (int k = 0; k < 3; ++k) c[k] += Noise(x, y, k, seed, 5);
  return c;
}

struct Pictures {
  std::unique_ptr<Texture2D> frame;
  std::unique_ptr<Texture2D> reference;
  std::unique_ptr<Texture2D> blurred;
};

Pictures MakePictures(int frameWidth, int frameHeight, int referenceWidth, int referenceHeight) {
  Pictures p;
  p.frame = Bytes(frameWidth, frameHeight, [](int x, int y) { return LiveFrame(x, y, 1); });
  p.blurred = Blurred(*p.frame, 2);
  p.reference = Floats(*Bytes(referenceWidth, referenceHeight, [](int x, int y) {
    Rgb c = Room(x);
    for (int k = 0; k < 3; ++k) c[k] += Noise(x, y, k, 2, 5);
    return c;
  }));
  return p;
}

void Apply(Engine::Material& material, const Settings& s) {
  material.SetFloat("scalar", s.scalar);
  material.SetFloat("thresholdSensitivity", s.thresholdSensitivity);
  material.SetFloat("smoothing", s.smoothing);
  material.SetFloat("colorToReplace_r", s.keyRed);
  material.SetFloat("colorToReplace_g", s.keyGreen);
  material.SetFloat("colorToReplace_b", s.keyBlue);
}

// Every pass, on every instruction set, draws what the plain reference draws and keys with the
// weights the reference reports: on pictures with edges, black and white, noise and shade; with the
// settings at the ends of their ranges, outside them, zero smoothing and keys of other colours; with
// inputs of other sizes than the target, missing inputs and a float target.
TEST(SolveyEffectShader, EveryInstructionSetMatchesThePlainReference) {
  RegisterOnce();
  Testing::TestScene scene;
  struct Layout {
    const char* name;
    int frameWidth, frameHeight, referenceWidth, referenceHeight;
    bool missingInputs;
    RenderTextureFormat target;
  };
  const Layout layouts[] = {
      {"same size", 37, 23, 37, 23, false, RenderTextureFormat::Default},
      {"inputs of other sizes", 53, 31, 19, 11, false, RenderTextureFormat::Default},
      {"missing inputs", 37, 23, 37, 23, true, RenderTextureFormat::Default},
      {"float target", 37, 23, 37, 23, false, RenderTextureFormat::ARGBFloat},
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Settings settings[] = {
      {},
      {.thresholdSensitivity = 0.3f, .smoothing = 0.0f},
      {.thresholdSensitivity = 0.7f, .smoothing = 0.1f},
      {.scalar = 0.0f},
      {.scalar = 50.0f},
      {.keyRed = 0.1f, .keyGreen = 0.2f, .keyBlue = 0.9f},
      {.keyRed = 0.5f, .keyGreen = 0.5f, .keyBlue = 0.5f},
      {.scalar = -3.0f, .thresholdSensitivity = nan, .smoothing = 2.0f, .keyGreen = 7.0f},
  };
  for (const std::string& instructions : Engine::KernelTargets::Available()) {
    const TargetScope pinned(instructions);
    ASSERT_TRUE(pinned.ok) << instructions;
    for (const Layout& layout : layouts) {
      const Pictures p =
          MakePictures(layout.frameWidth, layout.frameHeight, layout.referenceWidth, layout.referenceHeight);
      const int width = 37, height = 23;
      for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t s = 0; s < std::size(settings); ++s) {
          SCOPED_TRACE(instructions + ", " + layout.name + ", pass " + std::to_string(pass) + ", settings " +
                       std::to_string(s));
          Engine::Material material(Engine::Shader::Find(SolveyEffectShader::Name));
          Apply(material, settings[s]);
          if (!layout.missingInputs) {
            material.SetTexture("_bg", p.reference.get());
            material.SetTexture("_fgblur", p.blurred.get());
          }
          RenderTexture target(width, height, layout.target);
          Engine::Graphics::Blit(p.frame.get(), &target, &material, pass);

          const SolveyEffectShader::Inputs inputs{
              p.frame->Pixels(), layout.missingInputs ? Engine::DrawContext::Blank() : p.reference->Pixels(),
              layout.missingInputs ? Engine::DrawContext::Blank() : p.blurred->Pixels()};
          const Engine::PixelView drawn = target.Pixels();
          std::vector<std::uint8_t> expected(drawn.stride * static_cast<std::size_t>(height));
          std::vector<float> weights(static_cast<std::size_t>(width) * height);
          std::vector<float> keyed(weights.size());
          SolveyEffectShader::DrawReference(inputs,
                                            {expected.data(), width, height, drawn.format, drawn.stride},
                                            pass, settings[s], weights.data());
          SolveyEffectShader::DrawKeyWeights(inputs, pass, settings[s], width, height, keyed.data());
          EXPECT_EQ(RowsThatDiffer(drawn, {expected.data(), width, height, drawn.format, drawn.stride}), 0);
          EXPECT_EQ(std::memcmp(weights.data(), keyed.data(), weights.size() * sizeof(float)), 0);
        }
      }
    }
  }
  EXPECT_TRUE(scene.Log().Entries().empty());
}

// The key judges hue and saturation against the pixel's own brightness: the cloth keys in full light,
// in its folds and in deep shade, and nothing of the room or the person does, whether greyish, dark,
// light or of a hue next to green.
TEST(SolveyEffectShader, KeysTheClothInAnyShadeAndNothingElse) {
  struct Case {
    const char* name;
    Rgb colour;
    float weight;
  };
  const Case cases[] = {
      {"cloth", Cloth, 1.0f},
      {"cloth in a fold", Scaled(Cloth, 0.6f), 1.0f},
      {"cloth in deep shade", Scaled(Cloth, 0.35f), 1.0f},
      {"lit cloth", {40, 170, 65}, 1.0f},
      {"pure key", {0, 255, 0}, 1.0f},
      {"wall", Wall, 0.0f},
      {"black", {0, 0, 0}, 0.0f},
      {"white", {255, 255, 255}, 0.0f},
      {"skin", {200, 150, 120}, 0.0f},
      {"yellow", {230, 190, 50}, 0.0f},
      {"teal", {50, 150, 150}, 0.0f},
      {"greenish grey", {120, 135, 120}, 0.0f},
      {"dark trousers", {45, 45, 55}, 0.0f},
  };
  for (const Case& c : cases) {
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(SolveyEffectShader::KeyWeight(pass, {}, Flat(c.colour)), c.weight)
          << c.name << ", pass " << pass;
    }
  }
}

// How far from the key colour still counts: a pale green is in at 0.7, out at 0.5 and 0.3; without
// smoothing the edge is a step, never anything between.
TEST(SolveyEffectShader, ThresholdSetsHowFarFromTheKeyStillCounts) {
  struct Case {
    float threshold;
    float smoothing;
    Rgb colour;
    float weight;
  };
  constexpr Rgb Pale{70, 120, 75};
  const Case cases[] = {
      {0.3f, 0.03f, Pale, 0.0f},         {0.5f, 0.03f, Pale, 0.0f}, {0.7f, 0.03f, Pale, 1.0f},
      {0.3f, 0.0f, {20, 200, 40}, 1.0f}, {0.3f, 0.0f, Pale, 0.0f},  {0.7f, 0.0f, Pale, 1.0f},
  };
  for (const Case& c : cases) {
    const Settings settings{.thresholdSensitivity = c.threshold, .smoothing = c.smoothing};
    EXPECT_EQ(SolveyEffectShader::KeyWeight(0, settings, Flat(c.colour)), c.weight)
        << "threshold " << c.threshold << ", smoothing " << c.smoothing;
  }
  // The soft edge: between the two ends the weight falls off smoothly.
  const Settings soft{.thresholdSensitivity = 0.55f, .smoothing = 0.1f};
  const float between = SolveyEffectShader::KeyWeight(0, soft, Flat(Pale));
  EXPECT_GT(between, 0.0f);
  EXPECT_LT(between, 1.0f);
}

// Settings out of their ranges act as the nearest end of the range; NaN as the default; a key
// colour without hue keys nothing.
TEST(SolveyEffectShader, SettingsOutOfRangeAreClampedAndAGreyKeyKeysNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Settings given;
    Settings meant;
  };
  const Case cases[] = {
      {{.thresholdSensitivity = 0.9f}, {.thresholdSensitivity = 0.7f}},
      {{.thresholdSensitivity = 0.0f}, {.thresholdSensitivity = 0.3f}},
      {{.thresholdSensitivity = nan, .smoothing = inf}, {}},
      {{.smoothing = -1.0f}, {.smoothing = 0.0f}},
  };
  for (const Rgb colour : {Rgb{70, 120, 75}, Rgb{60, 125, 65}, Cloth, Wall}) {
    for (const Case& c : cases) {
      EXPECT_EQ(SolveyEffectShader::KeyWeight(0, c.given, Flat(colour)),
                SolveyEffectShader::KeyWeight(0, c.meant, Flat(colour)));
    }
    const Settings grey{.keyRed = 0.4f, .keyGreen = 0.4f, .keyBlue = 0.4f};
    EXPECT_EQ(SolveyEffectShader::KeyWeight(0, grey, Flat(colour)), 0.0f);
  }
  const Settings blue{.keyRed = 0.1f, .keyGreen = 0.2f, .keyBlue = 0.9f};
  EXPECT_EQ(SolveyEffectShader::KeyWeight(0, blue, Flat({30, 50, 200})), 1.0f);
  EXPECT_EQ(SolveyEffectShader::KeyWeight(0, blue, Flat(Cloth)), 0.0f);
}

// The pro pass keys only where the colour also differs from the reference: a green box that stands
// in the room stays, the cloth in front of the wall goes; the themed pass keys both.
TEST(SolveyEffectShader, ProPassKeepsKeyColouredThingsOfTheRoom) {
  constexpr Rgb Box{30, 115, 45};
  EXPECT_EQ(SolveyEffectShader::KeyWeight(SolveyEffectShader::ProPass, {}, Flat(Box, Box)), 0.0f);
  EXPECT_EQ(SolveyEffectShader::KeyWeight(SolveyEffectShader::ProPass, {}, Flat(Scaled(Box, 0.7f), Box)),
            0.0f);
  EXPECT_EQ(SolveyEffectShader::KeyWeight(SolveyEffectShader::ProPass, {}, Flat(Cloth, Wall)), 1.0f);
  EXPECT_EQ(SolveyEffectShader::KeyWeight(SolveyEffectShader::ThemedPass, {}, Flat(Box, Box)), 1.0f);
}

// Drawn through a material as the effect draws it: where the live frame shows the cloth, lit or in
// shade, the reference shows; two pixels away from the cloth the frame stays exactly as it was.
TEST(SolveyEffectShader, ClothShowsTheReferenceAndTheRestOfTheFrameStays) {
  RegisterOnce();
  Testing::TestScene scene;
  const int width = 24, height = 16;
  const auto inCloth = [](int x, int y) { return x >= 6 && x < 18 && y >= 4 && y < 12; };
  const auto frame = Bytes(width, height, [&](int x, int y) {
    const Rgb room{130 + (x % 3) * 20, 131, 137 - (y % 4) * 15};
    return inCloth(x, y) ? Scaled(Cloth, y < 8 ? 1.0f : 0.4f) : room;
  });
  const auto reference = Floats(*Bytes(width, height, [](int x, int y) {
    return (x + y) % 2 == 0 ? Rgb{200, 40, 40} : Rgb{40, 40, 200};
  }));
  const auto blurred = Blurred(*frame, 2);
  for (int pass = 0; pass < 2; ++pass) {
    Engine::Material material(Engine::Shader::Find(SolveyEffectShader::Name));
    material.SetTexture("_bg", reference.get());
    material.SetTexture("_fgblur", blurred.get());
    RenderTexture target(width, height);
    Engine::Graphics::Blit(frame.get(), &target, &material, pass);

    const Engine::PixelView out = target.Pixels();
    const Engine::PixelView live = frame->Pixels();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool farFromCloth = !inCloth(x - 2, y) && !inCloth(x + 2, y) && !inCloth(x, y - 2) &&
                                  !inCloth(x, y + 2) && !inCloth(x, y);
        for (int c = 0; c < 3; ++c) {
          if (inCloth(x, y)) {
            const float room = reference->GetPixel(x, height - 1 - y).r * (c == 0) +
                               reference->GetPixel(x, height - 1 - y).g * (c == 1) +
                               reference->GetPixel(x, height - 1 - y).b * (c == 2);
            EXPECT_NEAR(Level(out, x, y, c), room * 255.0f, 1.0f)
                << "pass " << pass << " at " << x << ", " << y;
          } else if (farFromCloth) {
            EXPECT_EQ(Level(out, x, y, c), Level(live, x, y, c))
                << "pass " << pass << " at " << x << ", " << y;
          }
        }
      }
    }
  }
  EXPECT_TRUE(scene.Log().Entries().empty());
}

// A pixel half cloth, half wall, at the cloth's edge: its green spill goes and the wall's share
// stays, so the edge looks like the wall the cloth now shows. Colours beside the cloth that are not
// near key colour keep their green exactly; with scalar 0 nothing is taken out.
TEST(SolveyEffectShader, TakesTheGreenFringeOutOnlyNearKeyColour) {
  RegisterOnce();
  Testing::TestScene scene;
  const int width = 20, height = 3;
  constexpr Rgb Yellow{230, 190, 50};
  constexpr Rgb Teal{50, 150, 150};
  // Rows: wall, yellow and teal beside the cloth; column 10 is the fringe, half cloth.
  const Rgb beside[] = {Wall, Yellow, Teal};
  const auto frame = Bytes(width, height, [&](int x, int y) {
    if (x < 10) return Cloth;
    return x == 10 ? Mix(beside[y], Cloth, 0.5f) : beside[y];
  });
  const auto reference = Floats(*Bytes(width, height, [&](int, int y) { return beside[y]; }));
  const auto blurred = Blurred(*frame, 2);
  struct Case {
    float scalar;
    bool cleaned;
  };
  for (const Case c : {Case{10.0f, true}, Case{0.0f, false}}) {
    Engine::Material material(Engine::Shader::Find(SolveyEffectShader::Name));
    material.SetFloat("scalar", c.scalar);
    material.SetTexture("_bg", reference.get());
    material.SetTexture("_fgblur", blurred.get());
    RenderTexture target(width, height);
    Engine::Graphics::Blit(frame.get(), &target, &material, 0);
    const Engine::PixelView out = target.Pixels();
    const Engine::PixelView live = frame->Pixels();
    for (int y = 0; y < height; ++y) {
      SCOPED_TRACE("row " + std::to_string(y) + ", scalar " + std::to_string(c.scalar));
      const Rgb before = Mix(beside[y], Cloth, 0.5f);
      const int excessBefore = before[1] - std::max(before[0], before[2]);
      const int excessAfter = Level(out, 10, y, 1) - std::max(Level(out, 10, y, 0), Level(out, 10, y, 2));
      if (c.cleaned) {
        EXPECT_LT(excessAfter, excessBefore / 4 + 1);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(Level(out, 10, y, k), beside[y][k], 8);
      } else {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Level(out, 10, y, k), Level(live, 10, y, k));
      }
      for (int x = 11; x < width; ++x) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Level(out, x, y, k), Level(live, x, y, k)) << "column " << x;
      }
    }
  }
}

}  // namespace
