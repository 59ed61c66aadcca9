#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RowScratch.h"
#include "engine/render/Sampler.h"
#include "engine/render/Shader.h"
#include "engine/ui/MeshGraphic.h"
#include "tests/engine/ui/PaintFixture.h"

namespace {

using Engine::Color;
using Engine::Material;
using Engine::Vector2;
using Testing::ColorNear;

// Swaps red and blue of the main texture, so a paint shows whether the mesh was drawn through it.
class SwapRedBluePass : public Engine::ShaderPass {
 public:
  void Run(const Engine::DrawContext& draw, int begin, int end) const override {
    const auto& target = draw.Target();
    float* row = Engine::RowScratch::Floats(0, static_cast<std::size_t>(target.width) * 4);
    for (int y = begin; y < end; ++y) {
      Engine::Sampler::ResampleRow(draw.Source(), Engine::Filter::Nearest, target.width, target.height, y,
                                   row);
      for (int x = 0; x < target.width; ++x) std::swap(row[x * 4], row[x * 4 + 2]);
      Engine::Sampler::StoreRow(row, target, y);
    }
  }
};

Engine::Shader* SwapRedBlue() {
  static Engine::Shader* shader = [] {
    std::vector<std::unique_ptr<Engine::ShaderPass>> passes;
    passes.push_back(std::make_unique<SwapRedBluePass>());
    return &Engine::Shader::Register("Test/SwapRedBlue", std::move(passes));
  }();
  return shader;
}

class TexturedMesh : public Engine::MeshGraphic {
 public:
  const Engine::Texture* texture = nullptr;
  const Engine::Texture* MainTexture() const override { return texture; }
};

class MeshGraphicMaterialTest : public Testing::PaintFixture {
 protected:
  MeshGraphicMaterialTest()
      : canvas(MakeCanvas()),
        mesh(MakeElement("Mesh", canvas, center, {400, 400}).AddComponent<TexturedMesh>()),
        quarters(Quarters()) {
    mesh.texture = quarters.get();
  }

  // The colours at the centres of the four quarters: top left, top right, bottom left, bottom right.
  std::vector<Color> QuarterColours() const {
    return {At(center + Vector2(-100, 100)), At(center + Vector2(100, 100)), At(center + Vector2(-100, -100)),
            At(center + Vector2(100, -100))};
  }

  const Vector2 center{545, 965};
  Engine::SceneObject& canvas;
  TexturedMesh& mesh;
  std::unique_ptr<Engine::Texture2D> quarters;
};

// The material's pass sees the main texture and the mesh shows its result; a material without a
// shader, a deleted material and none at all draw the texture as it is.
TEST_F(MeshGraphicMaterialTest, TheMainTextureIsDrawnThroughTheMaterialsShader) {
  const std::vector<Color> plain{Red, Green, Blue, White};
  const std::vector<Color> swapped{Blue, Green, Red, White};
  Material swap(SwapRedBlue());
  Material bare(nullptr);
  auto gone = std::make_unique<Material>(SwapRedBlue());
  struct Case {
    const char* name;
    Material* material;
    bool deleteIt;
    const std::vector<Color>& expected;
  };
  const Case cases[] = {{"none", nullptr, false, plain},
                        {"through the shader", &swap, false, swapped},
                        {"no shader", &bare, false, plain},
                        {"deleted", gone.get(), true, plain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mesh.SetMaterial(c.material);
    if (c.deleteIt) gone.reset();
    Paint();
    const std::vector<Color> colours = QuarterColours();
    for (std::size_t i = 0; i < colours.size(); ++i) {
      EXPECT_TRUE(ColorNear(colours[i], c.expected[i], 1.0f / 255.0f)) << "quarter " << i;
    }
  }
  EXPECT_TRUE(scene.Log().Lines(Engine::LogLevel::Warning).empty());
}

// Drawing through the material leaves the active render target as it was, keeps one output texture
// for a texture of one size, and follows the texture when it changes.
TEST_F(MeshGraphicMaterialTest, TheOutputIsKeptAndTheActiveTargetLeftAlone) {
  Material swap(SwapRedBlue());
  mesh.SetMaterial(&swap);
  Engine::RenderTexture elsewhere(4, 4);
  Engine::RenderTexture::SetActive(&elsewhere);
  Paint();
  const std::size_t cached = painter.CachedTextureCount();
  Paint();
  Paint();
  EXPECT_EQ(painter.CachedTextureCount(), cached);
  EXPECT_EQ(Engine::RenderTexture::Active(), &elsewhere);

  const auto green = Plain(3, 5, Green);
  mesh.texture = green.get();
  Paint();
  EXPECT_TRUE(ColorNear(At(center), Green, 1.0f / 255.0f));
  const auto red = Plain(3, 5, Red);
  mesh.texture = red.get();
  Paint();
  EXPECT_TRUE(ColorNear(At(center), Blue, 1.0f / 255.0f));
  Engine::RenderTexture::SetActive(nullptr);
}

}  // namespace
