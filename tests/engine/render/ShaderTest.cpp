/*
 * Exercises the path from a registered shader, through a material's property values, to the pixels
 * that a numbered pass leaves in a render texture. Small passes defined here are registered once
 * under test names, and the tests draw with them through Graphics::Blit and then read the target's
 * memory or the captured log. Shader registrations and the active render texture are shared by the
 * whole process, so names must stay distinct, and tests that draw with a test scene set the active
 * target back to null at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RowScratch.h"
#include "engine/render/Sampler.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::Color;
using Engine::DrawContext;
using Engine::Graphics;
using Engine::LogLevel;
using Engine::Material;
using Engine::RenderTexture;
using Engine::RenderTextureFormat;
using Engine::Shader;
using Engine::Texture2D;

// Pass 0 multiplies the main texture's colour by "_Gain" (2 unless set).
class GainPass : public Engine::ShaderPass {
 public:
  // Reads the gain into a field before the rows are drawn, because Run is const and handles just
  // the rows from begin up to, but not including, end. Each range of one draw therefore multiplies
  // by the same value.
  bool Prepare(const DrawContext& draw) override {
    gain_ = draw.GetFloat("_Gain");
    return true;
  }
  void Run(const DrawContext& draw, int begin, int end) const override {
    const auto& target = draw.Target();
    // Four floats per pixel for one target row. The buffer is filled again for each y, so nothing
    // carries over between rows.
    float* row = Engine::RowScratch::Floats(0, static_cast<std::size_t>(target.width) * 4);
    for (int y = begin; y < end; ++y) {
      Engine::Sampler::ResampleRow(draw.Source(), Engine::Filter::Bilinear, target.width, target.height, y,
                                   row);
      for (int x = 0; x < target.width; ++x) {
        // Stops before the fourth channel so that the gain leaves alpha as it was sampled; the
        // float target test relies on alpha staying 1 with a gain of 3.
        for (int c = 0; c < 3; ++c) row[x * 4 + c] *= gain_;
      }
      Engine::Sampler::StoreRow(row, target, y);
    }
  }

 private:
  float gain_ = 0.0f;
};

// Pass 1 draws the texture "_Other" with alpha "_Level" / 255, ignoring the main texture.
class OtherPass : public Engine::ShaderPass {
 public:
  // Resolves the second texture and the integer level up front. A level of 51 gives 51 / 255 = 0.2
  // as alpha, and an unset level reads as 0, which makes the output fully transparent.
  bool Prepare(const DrawContext& draw) override {
    other_ = draw.GetTexture("_Other");
    alpha_ = static_cast<float>(draw.GetInt("_Level")) / 255.0f;
    return true;
  }
  void Run(const DrawContext& draw, int begin, int end) const override {
    const auto& target = draw.Target();
    float* row = Engine::RowScratch::Floats(1, static_cast<std::size_t>(target.width) * 4);
    for (int y = begin; y < end; ++y) {
      Engine::Sampler::ResampleRow(other_, Engine::Filter::Nearest, target.width, target.height, y, row);
      // Replaces the sampled alpha instead of multiplying it, so the alpha of "_Other" has no
      // influence on the result.
      for (int x = 0; x < target.width; ++x) row[x * 4 + 3] = alpha_;
      Engine::Sampler::StoreRow(row, target, y);
    }
  }
  // Lets Blit accept a null source for this pass. Pass 0 does not override it, and the same call
  // with pass 0 is refused with a warning.
  bool NeedsSource() const override { return false; }

 private:
  Engine::PixelView other_;
  float alpha_ = 0.0f;
};

// Fails on whatever rows it is given, to show what a draw does with an exception thrown by a pass.
class ThrowingPass : public Engine::ShaderPass {
 public:
  void Run(const DrawContext&, int, int) const override { throw std::runtime_error("kernel fault"); }
};

// The static local makes the registration happen once per process. Registering the name again
// would replace the passes and log a warning, which would upset the tests that count warnings.
Shader* TestShader() {
  static Shader* shader = [] {
    std::vector<std::unique_ptr<Engine::ShaderPass>> passes;
    passes.push_back(std::make_unique<GainPass>());
    passes.push_back(std::make_unique<OtherPass>());
    Engine::PropertyBlock defaults;
    // Only the gain gets a default. "_Level", "_Tint" and "_Other" stay undeclared so that the
    // tests can see how missing properties read.
    defaults.SetFloat("_Gain", 2.0f);
    return &Shader::Register("Test/GainAndOther", std::move(passes), std::move(defaults));
  }();
  return shader;
}

Shader* ThrowingShader() {
  static Shader* shader = [] {
    std::vector<std::unique_ptr<Engine::ShaderPass>> passes;
    passes.push_back(std::make_unique<ThrowingPass>());
    return &Shader::Register("Test/Throwing", std::move(passes));
  }();
  return shader;
}

// Copies the bytes out, because a span would show later draws and a before and after comparison
// would then compare the memory with itself.
std::vector<std::uint8_t> Bytes(const RenderTexture& texture) {
  const auto rgba = texture.Rgba();
  return {rgba.begin(), rgba.end()};
}

// Covers the lookup order: a value set on the material wins, then the shader's default, then an
// empty value for the type asked for.
TEST(Material, PropertiesFallBackToTheShaderDefaultsAndReadAcrossNumberKinds) {
  Material material(TestShader());
  EXPECT_EQ(material.PassCount(), 2);
  EXPECT_FLOAT_EQ(material.GetFloat("_Gain"), 2.0f);
  EXPECT_TRUE(material.HasProperty("_Gain"));
  // Asking for a missing property yields 0, clear or null without creating it, but HasProperty
  // still tells it apart from one that was set to such a value.
  EXPECT_FALSE(material.HasProperty("_Level"));
  EXPECT_EQ(material.GetInt("_Level"), 0);
  EXPECT_EQ(material.GetColor("_Tint"), Color::Clear);
  EXPECT_EQ(material.GetTexture("_Other"), nullptr);

  material.SetFloat("_Gain", 0.5f);
  material.SetInt("_Level", 3);
  material.SetColor("_Tint", {0.1f, 0.2f, 0.3f, 0.4f});
  Texture2D texture(1, 1);
  material.SetTexture("_Other", &texture);
  EXPECT_FLOAT_EQ(material.GetFloat("_Gain"), 0.5f);
  EXPECT_EQ(material.GetInt("_Level"), 3);
  EXPECT_FLOAT_EQ(material.GetFloat("_Level"), 3.0f) << "an integer reads as a float";
  material.SetFloat("_Sigma", 2.9f);
  EXPECT_EQ(material.GetInt("_Sigma"), 2) << "a float reads as a truncated integer";
  EXPECT_EQ(material.GetColor("_Tint"), Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(material.GetTexture("_Other"), &texture);
  EXPECT_TRUE(material.HasProperty("_Level"));

  // A material without a shader is allowed: it has no passes and no defaults, so even "_Gain" is
  // absent.
  Material bare(nullptr);
  EXPECT_EQ(bare.PassCount(), 0);
  EXPECT_FALSE(bare.HasProperty("_Gain"));
}

// A copy starts with the source's shader and values and then goes its own way: what is set on one
// never reaches the other, and deleting one leaves the other whole.
TEST(Material, ACopyKeepsTheShaderAndValuesButNotLaterChanges) {
  Texture2D texture(1, 1);
  auto source = std::make_unique<Material>(TestShader());
  source->SetFloat("_Gain", 0.5f);
  source->SetTexture("_Other", &texture);
  Material copy(*source);
  // Each material has its own handle, so a reference to the source cannot resolve to the copy.
  EXPECT_NE(copy.Handle(), source->Handle());
  EXPECT_EQ(copy.GetShader(), TestShader());
  EXPECT_FLOAT_EQ(copy.GetFloat("_Gain"), 0.5f);
  EXPECT_EQ(copy.GetTexture("_Other"), &texture);

  copy.SetFloat("_Gain", 4.0f);
  copy.SetInt("_Level", 7);
  source->SetTexture("_Other", nullptr);
  EXPECT_FLOAT_EQ(source->GetFloat("_Gain"), 0.5f);
  EXPECT_FALSE(source->HasProperty("_Level"));
  EXPECT_EQ(copy.GetTexture("_Other"), &texture);
  // Taken while the source is alive, so that after the reset it shows the source as gone although
  // its copy lives on.
  const Engine::Ref<Material> sourceRef(source.get());
  source.reset();
  EXPECT_EQ(sourceRef.Get(), nullptr);
  EXPECT_FLOAT_EQ(copy.GetFloat("_Gain"), 4.0f);
}

// A failed lookup returns null and does not throw; the warning must contain the requested name,
// since the null itself does not say which shader was missing.
TEST(Shader, FindingAnUnknownNameGivesNullWithOneWarningNamingIt) {
  Testing::TestScene scene;
  EXPECT_EQ(Shader::Find("Custom/NoSuchEffect"), nullptr);
  const auto warnings = scene.Log().Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Custom/NoSuchEffect"), std::string::npos);
  EXPECT_EQ(Shader::Find("Hidden/Clear"), Shader::Find("Hidden/Clear"));
  EXPECT_EQ(Shader::Find("Test/GainAndOther"), TestShader());
}

// Registering again changes the existing shader object in place. A material made earlier holds on
// to that object, so its pass count goes from 1 to 3 without it being given the shader again.
TEST(Shader, RegisteringANameAgainGivesItsMaterialsTheNewPasses) {
  Testing::TestScene scene;
  // Builds a fresh list on each call, because Register takes over the passes moved into it.
  const auto passes = [](int count) {
    std::vector<std::unique_ptr<Engine::ShaderPass>> list;
    for (int i = 0; i < count; ++i) list.push_back(std::make_unique<GainPass>());
    return list;
  };
  Shader& first = Shader::Register("Test/Replaced", passes(1));
  Material material(Shader::Find("Test/Replaced"));
  EXPECT_EQ(material.PassCount(), 1);
  Shader& second = Shader::Register("Test/Replaced", passes(3));
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(material.PassCount(), 3);
  // The first registration is silent and just the replacement warns, hence one line in total.
  EXPECT_EQ(scene.Log().Lines(LogLevel::Warning).size(), 1u);
}

// Draws with both passes into a float target, where results can be compared without rounding to
// bytes: 0.25 * 2 = 0.5 with the default gain and 0.25 * 3 = 0.75 once it is set.
TEST(Shader, NumberedPassesDrawWithTheMaterialsValues) {
  Testing::TestScene scene;
  Texture2D source(5, 3, Engine::TextureFormat::RGBAFloat);
  source.Fill({0.25f, 0.1f, 0.3f, 1.0f});
  Texture2D other(5, 3, Engine::TextureFormat::RGB24);
  other.Fill({0.0f, 1.0f, 0.0f, 1.0f});
  RenderTexture target(5, 3, RenderTextureFormat::ARGBFloat);
  Material material(TestShader());
  material.SetTexture("_Other", &other);
  material.SetInt("_Level", 51);

  Graphics::Blit(&source, &target, &material, 0);
  // Fetched after the first draw, since a render texture has no pixel memory until it is created.
  // The later checks reuse this pointer and so depend on draws keeping the same memory.
  const float* pixel = reinterpret_cast<const float*>(target.Pixels().data);
  EXPECT_FLOAT_EQ(pixel[0], 0.5f) << "default gain";
  material.SetFloat("_Gain", 3.0f);
  Graphics::Blit(&source, &target, &material, 0);
  EXPECT_FLOAT_EQ(pixel[0], 0.75f);
  EXPECT_FLOAT_EQ(pixel[3], 1.0f);

  Graphics::Blit(nullptr, &target, &material, 1);
  // Red 0 and green 1 come from "_Other". Had the pass used the earlier content or the main
  // texture, red would not be 0.
  EXPECT_FLOAT_EQ(pixel[0], 0.0f);
  EXPECT_FLOAT_EQ(pixel[1], 1.0f);
  EXPECT_FLOAT_EQ(pixel[3], 0.2f);
  // Blit leaves its target active, which is why the test resets the active texture before it ends.
  EXPECT_EQ(RenderTexture::Active(), &target);
  EXPECT_TRUE(scene.Log().Lines(LogLevel::Warning).empty());

  // A pass cannot read the texture it is drawing: it sees transparent black instead.
  material.SetTexture("_Other", &target);
  Graphics::Blit(nullptr, &target, &material, 1);
  EXPECT_FLOAT_EQ(pixel[1], 0.0f);
  EXPECT_EQ(scene.Log().Lines(LogLevel::Warning).size(), 1u);
  RenderTexture::SetActive(nullptr);
}

// Without "_Color" the clear writes zeros; with it, each channel is scaled to a byte, for example
// 0.2 * 255 = 51 and 0.8 * 255 = 204. Both target formats must give the same bytes.
TEST(Shader, HiddenClearFillsWithTransparentBlackOrItsColour) {
  struct Case {
    RenderTextureFormat format;
    bool setColour;
    std::uint8_t rgba[4];
  };
  const Case cases[] = {
      {RenderTextureFormat::Default, false, {0, 0, 0, 0}},
      {RenderTextureFormat::Default, true, {51, 102, 153, 204}},
      {RenderTextureFormat::ARGBFloat, false, {0, 0, 0, 0}},
      {RenderTextureFormat::ARGBFloat, true, {51, 102, 153, 204}},
  };
  Texture2D white(7, 3);
  white.Fill(Color::White);
  for (const Case& c : cases) {
    RenderTexture target(7, 3, c.format);
    // Fills the target with white first, so a clear that did nothing could not pass for
    // transparent black, which is also what a new target reads as.
    Graphics::Blit(&white, &target);
    Material clear(Shader::Find("Hidden/Clear"));
    if (c.setColour) clear.SetColor("_Color", {0.2f, 0.4f, 0.6f, 0.8f});
    Graphics::Blit(nullptr, &target, &clear);
    const auto rgba = target.Rgba();
    for (std::size_t i = 0; i < rgba.size(); ++i) {
      ASSERT_EQ(rgba[i], c.rgba[i % 4]) << "byte " << i << ", format " << static_cast<int>(c.format);
    }
    if (c.format == RenderTextureFormat::ARGBFloat && c.setColour) {
      float first[4];
      // Looks at the stored floats directly, because Rgba gives bytes and could not show whether
      // 0.6 had been rounded to 153 / 255.
      std::memcpy(first, target.Pixels().data, sizeof first);
      EXPECT_EQ(first[2], 0.6f) << "floats are kept as given";
    }
  }
}

// Runs each refused call against the same red target and requires unchanged bytes and exactly one
// warning with the expected words.
TEST(Shader, RefusedDrawsLeaveTheTargetUnchangedWithOneWarning) {
  Testing::TestScene scene;
  Texture2D source(4, 4);
  // Blue differs from the red that the target is cleared to, so a plain copy that slipped through
  // would show in the bytes.
  source.Fill({0.0f, 0.0f, 1.0f, 1.0f});
  RenderTexture target(4, 4);
  Material clear(Shader::Find("Hidden/Clear"));
  clear.SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
  Material material(TestShader());
  Material noShader(nullptr);

  struct Case {
    const char* name;
    std::function<void()> draw;
    // A fragment to look for, not the whole message, so the rest of the wording may change.
    const char* warning;
  };
  const Case cases[] = {
      {"pass past the last", [&] { Graphics::Blit(&source, &target, &material, 2); },
       "has no pass 2 (it has 2)"},
      {"negative pass", [&] { Graphics::Blit(&source, &target, &material, -1); }, "has no pass -1"},
      {"null material", [&] { Graphics::Blit(&source, &target, nullptr, 0); }, "material is null"},
      {"no shader", [&] { Graphics::Blit(&source, &target, &noShader, 0); }, "has no shader"},
      {"null source for a pass that reads it", [&] { Graphics::Blit(nullptr, &target, &material, 0); },
       "source texture is null"},
      {"null target", [&] { Graphics::Blit(&source, nullptr, &material, 0); },
       "target render texture is null"},
      {"plain copy of null", [&] { Graphics::Blit(nullptr, &target); }, "source texture is null"},
      {"plain copy into itself", [&] { Graphics::Blit(&target, &target); }, "drawn into itself"},
      {"pass into itself", [&] { Graphics::Blit(&target, &target, &material, 0); }, "drawn into itself"},
  };
  for (const Case& c : cases) {
    // Restores the red content before each case, which keeps the cases independent of their order.
    Graphics::Blit(nullptr, &target, &clear);
    const std::vector<std::uint8_t> before = Bytes(target);
    // Comes after the preparing draw and right before the refused one, so the count of one belongs
    // to that call alone.
    scene.Log().Clear();
    c.draw();
    EXPECT_EQ(Bytes(target), before) << c.name;
    const auto warnings = scene.Log().Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << c.name << ": " << warnings[0];
  }
  RenderTexture::SetActive(nullptr);
}

// The exception must not leave Blit. It ends up as a single error line that keeps the exception's
// text, however many row ranges threw.
TEST(Shader, AFaultingKernelIsLoggedAndTheAppGoesOn) {
  Testing::TestScene scene;
  Texture2D source(300, 300);
  RenderTexture target(300, 300);
  Material material(ThrowingShader());
  Graphics::Blit(&source, &target, &material);
  const auto errors = scene.Log().Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("kernel fault"), std::string::npos);
  RenderTexture::SetActive(nullptr);
}

}  // namespace
