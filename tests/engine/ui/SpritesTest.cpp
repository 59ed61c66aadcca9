#include <algorithm>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"
#include "tests/engine/ui/PaintFixture.h"

namespace {

using Engine::Color;
using Engine::Sprites;
using Engine::Texture2D;
using Testing::ColorNear;

// The cache lives for the process: every test draws under names of its own, fresh on each repetition.
std::string Fresh(const std::string& name) {
  static int count = 0;
  return "SpritesTest." + name + "." + std::to_string(++count);
}

struct Ink {
  int visible = 0;
  int minX = 1 << 30;
  int maxX = -1;
  int minY = 1 << 30;
  int maxY = -1;
  // Visible pixels whose straight colour is not `color`.
  int offColour = 0;
};

// Where the picture is at least a quarter opaque, and whether it keeps `color` there.
Ink InkOf(const Texture2D& texture, Color color) {
  Ink ink;
  for (int y = 0; y < texture.Height(); ++y) {
    for (int x = 0; x < texture.Width(); ++x) {
      const Color pixel = texture.GetPixel(x, y);
      if (pixel.a < 0.25f) continue;
      ++ink.visible;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
      if (!ColorNear({pixel.r, pixel.g, pixel.b, 1.0f}, {color.r, color.g, color.b, 1.0f}, 4.0f / 255.0f))
        ++ink.offColour;
    }
  }
  return ink;
}

class SpritesTest : public Testing::PaintFixture {
 protected:
  static constexpr Color Amber{1.0f, 0.702f, 0.0f, 1.0f};
  static constexpr Color Teal{0.2f, 0.6f, 0.8f, 1.0f};
};

TEST_F(SpritesTest, ANameIsDrawnOnceAndFoundAgainWhateverTheOtherArguments) {
  const std::string name = Fresh("disc");
  EXPECT_EQ(Sprites::Find(name), nullptr);
  Texture2D* disc = Sprites::Shape(name, Sprites::Shape::Disc, 32, Amber);
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->Name(), name);
  EXPECT_EQ(disc->Width(), 32);
  EXPECT_EQ(disc->Height(), 32);
  EXPECT_EQ(Sprites::Find(name), disc);
  EXPECT_EQ(Sprites::Shape(name, Sprites::Shape::Cross, 64, Teal), disc);
  EXPECT_EQ(Sprites::Icon(name, "mic_off", 48, Teal), disc);
  EXPECT_TRUE(ColorNear(disc->GetPixel(16, 16), Amber));

  const std::string other = Fresh("disc");
  EXPECT_NE(Sprites::Shape(other, Sprites::Shape::Disc, 32, Amber), disc);
  EXPECT_EQ(Sprites::Find(other)->Name(), other);
}

TEST_F(SpritesTest, ShapesCoverTheirPartsAndKeepTheirColourOutToTheAntialiasedEdges) {
  // Pixel coordinates of a 100-pixel picture. The shutter's ring spans radii 42..50 around a gap down
  // to a disc of radius 37.
  struct Probe {
    int x;
    int y;
    Color expected;
  };
  struct Case {
    const char* label;
    enum Sprites::Shape shape;  // the function of that name hides the bare type name
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"Disc", Sprites::Shape::Disc, {{50, 50, Teal}, {98, 50, Teal}, {3, 3, Color::Clear}}},
      {"Ring", Sprites::Shape::Ring, {{50, 50, Color::Clear}, {80, 50, Color::Clear}, {96, 50, Teal}}},
      {"RoundedSquare",
       Sprites::Shape::RoundedSquare,
       {{50, 50, Teal}, {50, 1, Teal}, {1, 50, Teal}, {0, 0, Color::Clear}, {99, 99, Color::Clear}}},
      {"Cross",
       Sprites::Shape::Cross,
       {{50, 50, Teal}, {25, 25, Teal}, {74, 25, Teal}, {50, 90, Color::Clear}, {2, 2, Color::Clear}}},
      {"DiscInRing",
       Sprites::Shape::DiscInRing,
       {{50, 50, Teal}, {85, 50, Teal}, {89, 50, Color::Clear}, {96, 50, Amber}, {2, 2, Color::Clear}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Texture2D* sprite = Sprites::Shape(Fresh(c.label), c.shape, 100, Teal, Amber);
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(ColorNear(sprite->GetPixel(p.x, p.y), p.expected)) << "at " << p.x << ", " << p.y;
    }
    // Straight alpha: along the edges only the alpha fades, the colour stays.
    const Ink teal = InkOf(*sprite, Teal);
    const Ink amber = InkOf(*sprite, Amber);
    EXPECT_GT(teal.visible, 0);
    // The shutter's pixels are teal or amber: each is off the colour of the other part.
    const int neither = c.shape == Sprites::Shape::DiscInRing
                            ? teal.offColour + amber.offColour - teal.visible
                            : teal.offColour;
    EXPECT_EQ(neither, 0);
  }
}

TEST_F(SpritesTest, APaintedDiscShowsItsColourInsideTheBackgroundOutsideAndNoDarkFringe) {
  Engine::SceneObject& canvas = MakeCanvas();
  MakeStretched("Background", canvas).AddComponent<Engine::Image>().SetColor(White);
  const Engine::Vector2 center{545, 965};
  auto& image = MakeElement("Shutter", canvas, center, {400, 400}).AddComponent<Engine::Image>();
  image.SetSprite(Sprites::Shape(Fresh("painted"), Sprites::Shape::Disc, 16, Amber));
  Paint();
  EXPECT_TRUE(ColorNear(At(center), Amber));
  EXPECT_TRUE(ColorNear(At(center + Engine::Vector2(185, 185)), White));
  // Amber over white keeps full red everywhere; alpha applied twice would darken the antialiased rim.
  float reddest = 1.0f;
  int rim = 0;
  for (float y = center.y - 250; y <= center.y + 250; y += 10) {
    for (float x = center.x - 250; x <= center.x + 250; x += 10) {
      const Color pixel = At({x, y});
      reddest = std::min(reddest, pixel.r);
      rim += pixel.b > 0.1f && pixel.b < 0.9f ? 1 : 0;
    }
  }
  EXPECT_GE(reddest, 0.97f);
  EXPECT_GE(rim, 40);
}

TEST_F(SpritesTest, IconsDrawTheirGlyphCentredAndUnknownNamesStayTransparentWithAWarning) {
  const Texture2D* camera = Sprites::Icon(Fresh("camera"), "photo_camera", 96, Amber);
  const Ink ink = InkOf(*camera, Amber);
  ASSERT_GT(ink.visible, 96 * 96 / 4);
  EXPECT_EQ(ink.offColour, 0);
  EXPECT_NEAR(std::max(ink.maxX - ink.minX, ink.maxY - ink.minY) + 1, 0.8 * 96, 3.0);
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 47.5, 2.0);
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 47.5, 2.0);

  // Another glyph is another picture, not a fallback drawn for every name.
  const Texture2D* timer = Sprites::Icon(Fresh("timer"), "timer_3", 96, Amber);
  int differing = 0;
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) differing += timer->GetPixel(x, y).a != camera->GetPixel(x, y).a ? 1 : 0;
  }
  EXPECT_GT(differing, 96 * 96 / 10);

  for (const char* glyph : {"no_such_icon", ""}) {
    const std::string name = Fresh("unknown");
    const Texture2D* unknown = Sprites::Icon(name, glyph, 48, Amber);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->Name(), name);
    EXPECT_EQ(InkOf(*unknown, Amber).visible, 0) << glyph;
  }
  const auto warnings = scene.Log().Lines(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("no_such_icon"), std::string::npos) << warnings[0];
}

}  // namespace
