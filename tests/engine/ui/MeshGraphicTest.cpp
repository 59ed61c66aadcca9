/*
 * Checks when a mesh graphic rebuilds its mesh and how the painter fills the triangles. A counting
 * subclass sits in the scene; the tests alter its colour, size, texture or build function, paint a
 * frame and read single pixels back. Offsets are relative to the element's centre, with ten units
 * to a pixel.
 */
#include <functional>
#include <utility>

#include "engine/ui/MeshGraphic.h"
#include "tests/engine/ui/PaintFixture.h"

namespace {

using Engine::Color;
using Engine::UiMesh;
using Engine::UiVertex;
using Engine::Vector2;
using Testing::ColorNear;

class CountingMesh : public Engine::MeshGraphic {
 public:
  int populated = 0;
  const Engine::Texture* texture = nullptr;
  std::function<void(UiMesh&)> build;

  const Engine::Texture* MainTexture() const override { return texture; }

 protected:
  // Counts each population, then takes the vertices from build if a test has set it; otherwise the
  // base class makes its own mesh.
  void OnPopulateMesh(UiMesh& mesh) override {
    ++populated;
    if (build) {
      build(mesh);
    } else {
      MeshGraphic::OnPopulateMesh(mesh);
    }
  }
};

class MeshGraphicTest : public Testing::PaintFixture {
 protected:
  MeshGraphicTest()
      : canvas(MakeCanvas()),
        element(MakeElement("Mesh", canvas, center, {400, 400})),
        mesh(element.AddComponent<CountingMesh>()) {}

  // Declared before the references because members are initialised in declaration order: element
  // needs center and canvas, and mesh needs element.
  const Vector2 center{545, 965};
  Engine::SceneObject& canvas;
  Engine::SceneObject& element;
  CountingMesh& mesh;
};

TEST_F(MeshGraphicTest, MeshIsBuiltOnlyWhenMarkedDirty) {
  Paint();
  Paint();
  EXPECT_EQ(mesh.populated, 1);
  mesh.SetColor(Red);
  Paint();
  EXPECT_EQ(mesh.populated, 2);
  EXPECT_EQ(mesh.Mesh().vertices[0].color, Red);
  element.GetComponent<Engine::RectTransform>()->SetSizeDelta({300, 300});
  Paint();
  EXPECT_EQ(mesh.populated, 3);
  // A 300-unit square around its centre starts at -150, so the probes at 140 and 160 fall on
  // either side of its top right corner.
  EXPECT_EQ(mesh.Mesh().vertices[0].position, Engine::Vector3(-150, -150, 0));
  EXPECT_TRUE(ColorNear(At(center + Vector2(140, 140)), Red));
  EXPECT_TRUE(ColorNear(At(center + Vector2(160, 160)), Black));
}

// The quad's two triangles share a diagonal through the probes at bottom left and top right: filled
// one by one, their antialiased edges would let the background show through there.
TEST_F(MeshGraphicTest, TexturedQuadMapsItsUvWithoutASeam) {
  const auto texture = Quarters();
  mesh.texture = texture.get();
  Paint();
  const std::pair<Vector2, Color> probes[] = {{{-100, -100}, Blue}, {{-100, 100}, Red},
                                              {{100, 100}, Green},  {{100, -100}, White},
                                              {{-150, -150}, Blue}, {{150, 150}, Green}};
  for (const auto& [offset, expected] : probes) {
    EXPECT_TRUE(ColorNear(At(center + offset), expected, 1.0f / 255.0f)) << offset.x << ", " << offset.y;
  }
}

TEST_F(MeshGraphicTest, TrianglesAreShadedBetweenTheirVertexColours) {
  struct Case {
    Color corners[3];
    Color atCentroid;
  };
  // Each vertex weighs a third at the centroid: red, red and fully transparent red give alpha 2/3,
  // which shows as red 2/3 over black.
  const Case cases[] = {
      {{Red, Green, Blue}, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1}},
      {{White, White, White}, White},
      {{Red, Red, {1, 0, 0, 0}}, {2 / 3.0f, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    mesh.build = [&](UiMesh& m) {
      m.vertices = {UiVertex{{-200, -200, 0}, {}, c.corners[0]}, UiVertex{{200, -200, 0}, {}, c.corners[1]},
                    UiVertex{{-200, 200, 0}, {}, c.corners[2]}};
      m.indices = {0, 1, 2};
    };
    // Replacing build alone does not mark the mesh dirty; without this call the paint would reuse
    // the previous case's triangle.
    mesh.SetVerticesDirty();
    Paint();
    const Vector2 centroid = center + Vector2(-200, -200) / 3.0f;
    EXPECT_TRUE(ColorNear(At(centroid), c.atCentroid, 0.03f)) << Engine::ToString(c.corners[0], "F1");
    EXPECT_TRUE(ColorNear(At(center + Vector2(150, 150)), Black));
  }
}

TEST_F(MeshGraphicTest, TrianglesNamingMissingVerticesAreDroppedWithAWarning) {
  mesh.build = [](UiMesh& m) {
    const Color c = Green;
    m.vertices = {UiVertex{{-200, -200, 0}, {}, c}, UiVertex{{200, -200, 0}, {}, c},
                  UiVertex{{-200, 200, 0}, {}, c}};
    // With three vertices, 0 1 2 is valid, 0 9 1 names a missing vertex and the last 2 starts an
    // incomplete triangle. Only the first survives, and two paints give one warning because the
    // mesh is built once.
    m.indices = {0, 1, 2, 0, 9, 1, 2};
  };
  mesh.SetVerticesDirty();
  Paint();
  Paint();
  EXPECT_EQ(mesh.Mesh().indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(ColorNear(At(center + Vector2(-150, -150)), Green));
}

}  // namespace
