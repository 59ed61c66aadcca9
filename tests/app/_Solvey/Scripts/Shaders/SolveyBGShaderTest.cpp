#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/_Solvey/Scripts/Shaders/SolveyBGShader.h"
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
using Vantori::Solvey::PostProcessing::SolveyBGShader;

// The shader in the registry; registering it again would replace it with a warning.
void RegisterOnce() {
  if (!Engine::Shader::IsRegistered(SolveyBGShader::Name)) SolveyBGShader::Register();
}

constexpr int Width = 40;
constexpr int Height = 30;

// The room: a wall with a dark picture frame and a floor, so it has edges of its own.
Rgb Room(int x, int y) {
  if (y >= 24) return {110, 78, 55};
  if (x >= 4 && x < 12 && y >= 4 && y < 10)
    return x == 4 || x == 11 || y == 4 || y == 9 ? Rgb{60, 40, 25} : Rgb{90, 140, 200};
  return {130, 131, 137};
}

// A person: hair, skin, a white shirt and dark trousers, standing at x 18 to 27.
bool InPerson(int x, int y) {
  return x >= 18 && x < 28 && y >= 3 && y < 29;
}

Rgb Person(int y) {
  if (y < 5) return {50, 35, 25};
  if (y < 10) return {200, 150, 120};
  if (y < 18) return {150, 152, 145};
  return {45, 45, 55};
}

// The person's shadow on the wall to their right: the room at 80 % of its light.
bool InShadow(int x, int y) {
  return x >= 28 && x < 36 && y >= 6 && y < 24;
}

Rgb Scaled(Rgb c, float f) {
  return {static_cast<int>(std::lround(c[0] * f)), static_cast<int>(std::lround(c[1] * f)),
          static_cast<int>(std::lround(c[2] * f))};
}

Rgb Noisy(Rgb c, int x, int y, int seed, int spread) {
  for (int k = 0; k < 3; ++k) c[k] += Noise(x, y, k, seed, spread);
  return c;
}

// A draw's textures: the live frame and its blur, the reference and its blur, and the picture.
struct Draw {
  std::unique_ptr<Texture2D> frame, blurredFrame, reference, blurredReference, background;

  SolveyBGShader::Inputs Inputs() const {
    return {frame->Pixels(), reference->Pixels(), blurredFrame->Pixels(), blurredReference->Pixels(),
            background->Pixels()};
  }
  void Bind(Engine::Material& material) const {
    material.SetTexture("_bg", reference.get());
    material.SetTexture("_fgblur", blurredFrame.get());
    material.SetTexture("_bgblur", blurredReference.get());
    material.SetTexture("_background", background.get());
  }
};

struct Scene {
  bool person = true;
  bool shadow = true;
  float exposure = 1.0f;
  int noise = 3;
};

Draw MakeDraw(const Scene& s, int frameWidth = Width, int frameHeight = Height) {
  Draw d;
  d.frame = Bytes(frameWidth, frameHeight, [&](int x, int y) {
    Rgb c = Room(x, y);
    if (s.shadow && InShadow(x, y)) c = Scaled(c, 0.8f);
    if (s.person && InPerson(x, y)) c = Person(y);
    return Noisy(Scaled(c, s.exposure), x, y, 1, s.noise);
  });
  d.blurredFrame = Blurred(*d.frame, 3);
  const auto room = Bytes(Width, Height, [&](int x, int y) { return Noisy(Room(x, y), x, y, 2, s.noise); });
  d.reference = Floats(*room);
  d.blurredReference = Blurred(*room, 3);
  d.background = Floats(*Bytes(Width, Height, [](int x, int y) {
    return (x / 4 + y / 4) % 2 == 0 ? Rgb{200, 40, 160} : Rgb{250, 150, 30};
  }));
  return d;
}

std::vector<float> Weights(const Draw& d, const SolveyBGShader::Settings& settings = {}) {
  std::vector<float> weights(static_cast<std::size_t>(Width) * Height);
  SolveyBGShader::DrawForegroundWeights(d.Inputs(), settings, Width, Height, weights.data());
  return weights;
}

// The pass, on every instruction set, draws what the plain reference draws and decides with the
// weights the reference reports: with a person, a shadow, room edges and noise; scalar at both ends,
// out of range and NaN; inputs of other sizes, missing inputs and a float target.
TEST(SolveyBGShader, EveryInstructionSetMatchesThePlainReference) {
  RegisterOnce();
  Testing::TestScene scene;
  struct Layout {
    const char* name;
    int frameWidth, frameHeight;
    bool missingInputs;
    RenderTextureFormat target;
    float exposure;
  };
  const Layout layouts[] = {
      {"same size", Width, Height, false, RenderTextureFormat::Default, 1.0f},
      {"darker frame of another size", 57, 21, false, RenderTextureFormat::Default, 0.9f},
      {"missing inputs", Width, Height, true, RenderTextureFormat::Default, 1.0f},
      {"float target", Width, Height, false, RenderTextureFormat::ARGBFloat, 1.1f},
  };
  const float scalars[] = {0.0f, 10.0f, 50.0f, 80.0f, std::numeric_limits<float>::quiet_NaN()};
  for (const std::string& instructions : Engine::KernelTargets::Available()) {
    const TargetScope pinned(instructions);
    ASSERT_TRUE(pinned.ok) << instructions;
    for (const Layout& layout : layouts) {
      const Draw d = MakeDraw({.exposure = layout.exposure}, layout.frameWidth, layout.frameHeight);
      SolveyBGShader::Inputs inputs = d.Inputs();
      if (layout.missingInputs) inputs.reference = inputs.blurredReference = Engine::DrawContext::Blank();
      for (const float scalar : scalars) {
        SCOPED_TRACE(instructions + ", " + layout.name + ", scalar " + std::to_string(scalar));
        Engine::Material material(Engine::Shader::Find(SolveyBGShader::Name));
        material.SetFloat("scalar", scalar);
        d.Bind(material);
        if (layout.missingInputs) {
          material.SetTexture("_bg", nullptr);
          material.SetTexture("_bgblur", nullptr);
        }
        RenderTexture target(Width, Height, layout.target);
        Engine::Graphics::Blit(d.frame.get(), &target, &material);

        const Engine::PixelView drawn = target.Pixels();
        std::vector<std::uint8_t> expected(drawn.stride * Height);
        const Engine::MutablePixelView into{expected.data(), Width, Height, drawn.format, drawn.stride};
        std::vector<float> weights(static_cast<std::size_t>(Width) * Height), decided(weights.size());
        SolveyBGShader::DrawReference(inputs, into, {scalar}, weights.data());
        SolveyBGShader::DrawForegroundWeights(inputs, {scalar}, Width, Height, decided.data());
        EXPECT_EQ(RowsThatDiffer(drawn, into), 0);
        EXPECT_EQ(std::memcmp(weights.data(), decided.data(), weights.size() * sizeof(float)), 0);
      }
    }
  }
  EXPECT_TRUE(scene.Log().Entries().empty());
}

// The whole frame brighter or darker than the reference, with sensor noise on both: still the
// room, so the background picture shows everywhere, exactly.
TEST(SolveyBGShader, AnExposureChangeOfTheWholeFrameKeepsTheBackground) {
  RegisterOnce();
  Testing::TestScene scene;
  for (const float exposure : {0.97f, 1.03f, 0.9f}) {
    SCOPED_TRACE(exposure);
    const Draw d = MakeDraw({.person = false, .shadow = false, .exposure = exposure, .noise = 4});
    Engine::Material material(Engine::Shader::Find(SolveyBGShader::Name));
    d.Bind(material);
    RenderTexture target(Width, Height);
    Engine::Graphics::Blit(d.frame.get(), &target, &material);
    const Engine::PixelView out = target.Pixels();
    int changed = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const Engine::Color picture = d.background->GetPixel(x, Height - 1 - y);
        const float expected[3] = {picture.r, picture.g, picture.b};
        for (int c = 0; c < 3; ++c)
          changed += Level(out, x, y, c) != std::lround(expected[c] * 255.0f) ? 1 : 0;
      }
    }
    EXPECT_EQ(changed, 0);
  }
}

// The person stays, whatever they wear, even a white shirt little brighter than the wall; their
// shadow on the wall is the room; noise on frame and reference decides nothing.
TEST(SolveyBGShader, ThePersonStaysAndTheirShadowIsTheRoom) {
  const Draw d = MakeDraw({.noise = 4});
  const std::vector<float> weights = Weights(d);
  int lost = 0, taken = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const float w = weights[static_cast<std::size_t>(y) * Width + x];
      const bool inside = InPerson(x, y) && InPerson(x - 1, y) && InPerson(x + 1, y) && InPerson(x, y - 1) &&
                          InPerson(x, y + 1);
      const bool outside = !InPerson(x, y) && !InPerson(x - 1, y) && !InPerson(x + 1, y) &&
                           !InPerson(x, y - 1) && !InPerson(x, y + 1);
      if (inside && w < 0.5f) ++lost;
      if (outside && w >= 0.5f) ++taken;
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(taken, 0) << "the shadow or the room taken for the person";
}

// How sharply the difference decides: at scalar 0 a person only a little different from the wall
// is half kept, at 10 and 50 fully.
TEST(SolveyBGShader, ScalarSetsHowSharplyTheDifferenceDecides) {
  const float room[4] = {0.51f, 0.51f, 0.53f, 1.0f};
  const float shirt[4] = {0.545f, 0.545f, 0.565f, 1.0f};
  struct Case {
    float scalar;
    float low, high;
  };
  for (const Case c : {Case{0.0f, 0.5f, 0.99f}, Case{10.0f, 1.0f, 1.0f}, Case{50.0f, 1.0f, 1.0f}}) {
    const float w = SolveyBGShader::ForegroundWeight({c.scalar}, 1.0f, shirt, shirt, shirt, room, room);
    EXPECT_GE(w, c.low) << c.scalar;
    EXPECT_LE(w, c.high) << c.scalar;
    EXPECT_EQ(SolveyBGShader::ForegroundWeight({c.scalar}, 1.0f, room, room, room, room, room), 0.0f)
        << c.scalar;
  }
}

// The room's brightness ratio is the median over the frame: a person covering part of it does not
// move it; too dark a room, or none, gives 1; large changes are held at the ends of the range.
TEST(SolveyBGShader, ExposureRatioIsTheRoomsMedian) {
  struct Case {
    const char* name;
    Scene scene;
    float ratio;
  };
  const Case cases[] = {
      {"same light", {.person = false, .shadow = false, .noise = 0}, 1.0f},
      {"3% darker", {.person = false, .shadow = false, .exposure = 0.97f, .noise = 0}, 0.97f},
      {"3% darker, with a person and a shadow", {.exposure = 0.97f, .noise = 0}, 0.97f},
      {"half the light", {.person = false, .shadow = false, .exposure = 0.5f, .noise = 0}, 0.8f},
  };
  for (const Case& c : cases) {
    const Draw d = MakeDraw(c.scene);
    EXPECT_NEAR(SolveyBGShader::ExposureRatio(d.blurredFrame->Pixels(), d.blurredReference->Pixels()),
                c.ratio, 0.01f)
        << c.name;
  }
  const auto black = Floats(*Bytes(8, 8, [](int, int) { return Rgb{5, 5, 5}; }));
  EXPECT_EQ(SolveyBGShader::ExposureRatio(black->Pixels(), black->Pixels()), 1.0f);
  EXPECT_EQ(SolveyBGShader::ExposureRatio(Engine::DrawContext::Blank(), Engine::DrawContext::Blank()), 1.0f);
}

// The pass keeps the room's pictures between draws; a new reference, published into the same
// texture, or another material with other textures, is drawn with, not the kept one.
TEST(SolveyBGShader, DrawsWithTheReferenceAsItIsNow) {
  RegisterOnce();
  Testing::TestScene scene;
  const Draw first = MakeDraw({});
  const Draw second = MakeDraw({.person = false, .shadow = false, .noise = 2});
  RenderTexture reference(Width, Height, RenderTextureFormat::ARGBFloat);
  Engine::Material material(Engine::Shader::Find(SolveyBGShader::Name));
  first.Bind(material);
  material.SetTexture("_bg", &reference);
  Engine::Material other(Engine::Shader::Find(SolveyBGShader::Name));
  second.Bind(other);
  RenderTexture target(Width, Height);
  std::vector<std::uint8_t> expected(static_cast<std::size_t>(Width) * Height * 4);
  const Engine::MutablePixelView into{expected.data(), Width, Height, Engine::TextureFormat::RGBA32,
                                      static_cast<std::size_t>(Width) * 4};
  // The room of the first draw, then of the second, then the first material again.
  for (const Texture2D* room : {first.reference.get(), second.reference.get()}) {
    Engine::Graphics::Blit(room, &reference);
    Engine::Graphics::Blit(first.frame.get(), &target, &material);
    SolveyBGShader::Inputs inputs = first.Inputs();
    inputs.reference = reference.Pixels();
    SolveyBGShader::DrawReference(inputs, into, {});
    EXPECT_EQ(RowsThatDiffer(target.Pixels(), into), 0);

    Engine::Graphics::Blit(second.frame.get(), &target, &other);
    SolveyBGShader::DrawReference(second.Inputs(), into, {});
    EXPECT_EQ(RowsThatDiffer(target.Pixels(), into), 0);
  }
  EXPECT_TRUE(scene.Log().Entries().empty());
}

}  // namespace
