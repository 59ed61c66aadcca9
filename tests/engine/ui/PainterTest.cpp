/*
 * Paints small scenes into a 108 × 192 pixel frame and checks single pixels, together with paint
 * counts, cached textures and log lines. Tests build canvases and elements with the paint fixture,
 * call Paint() and read the frame back, either by pixel from the top left or by canvas unit from
 * the bottom left. Between them they cover clipping, fading, sorting, rotation, texture sampling,
 * tinting and recovery from faulty graphics. A change to the scene shows in the frame only after
 * another Paint().
 */
#include <cairo.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/ui/CairoPaintContext.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/PaintFixture.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Testing::ColorNear;
using Testing::ProbeGraphic;

class PainterTest : public Testing::PaintFixture {};

TEST_F(PainterTest, StretchedImageCoversEveryPixelOverOpaqueBlack) {
  Engine::SceneObject& canvas = MakeCanvas();
  Engine::SceneObject& background = MakeStretched("Background", canvas);
  background.AddComponent<Engine::Image>().SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  // An inactive image must leave the frame black. This also shows that the colour found later
  // comes from the image and not from the clearing.
  background.SetActive(false);
  Paint();
  EXPECT_TRUE(ColorNear(frame.PixelAt(0, 0), Black));
  EXPECT_TRUE(ColorNear(frame.PixelAt(107, 191), Black));

  background.SetActive(true);
  Paint();
  // Counts the wrong pixels and checks once, so a fault gives one number instead of up to 108 ×
  // 192 = 20736 messages.
  int wrong = 0;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x)
      wrong += !ColorNear(frame.PixelAt(x, y), {0.2f, 0.4f, 0.6f, 1.0f});
  }
  EXPECT_EQ(wrong, 0);
}

// Both images are far larger than the screen, so what can be seen of them is decided by the masks
// alone.
TEST_F(PainterTest, MasksClipEverythingBelowThemAndNest) {
  Engine::SceneObject& canvas = MakeCanvas();
  Engine::SceneObject& panel = MakeElement("Panel", canvas, {400, 800}, {400, 800});  // 200..600 × 400..1200
  auto& outer = panel.AddComponent<Engine::RectMask>();
  Engine::SceneObject& red = MakeElement("Red", panel, {200, 400}, {4000, 4000});
  red.AddComponent<Engine::Image>().SetColor(Red);
  // Placed from the panel's bottom-left corner at (200, 400), so its centre is at (600, 1200). It
  // sticks out of the panel, and the two masks share only 400..600 × 800..1200.
  Engine::SceneObject& inner = MakeElement("Inner", panel, {400, 800}, {400, 800});  // 400..800 × 800..1600
  inner.AddComponent<Engine::RectMask>();
  Engine::SceneObject& green = MakeElement("Green", inner, {200, 400}, {4000, 4000});
  green.AddComponent<Engine::Image>().SetColor(Green);
  Paint();

  struct Case {
    Vector2 point;
    Color expected;
  };
  const Case cases[] = {
      {{305, 605}, Red},     // inside the outer mask only
      {{505, 1005}, Green},  // inside both
      {{705, 1405}, Black},  // inside the inner mask, outside the outer one
      {{105, 105}, Black},   // outside both
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ColorNear(At(c.point), c.expected)) << "at " << c.point.x << ", " << c.point.y;
  }

  // Without the outer mask red fills the screen, while green is still held by the inner one: (105,
  // 105) shows red although the green image reaches there too.
  outer.SetEnabled(false);
  Paint();
  EXPECT_TRUE(ColorNear(At({105, 105}), Red));
  EXPECT_TRUE(ColorNear(At({705, 1405}), Green));
}

// Alphas multiply down the hierarchy: 0.5 × 0.5 leaves 0.25. A group that ignores its parents
// starts afresh, so the third case keeps its own 0.5.
TEST_F(PainterTest, CanvasGroupsFadeWhatIsBelowThem) {
  struct Case {
    float outer;
    float inner;
    bool innerIgnoresParents;
    float expected;
  };
  const Case cases[] = {
      {0.5f, 1.0f, false, 0.5f},
      {0.5f, 0.5f, false, 0.25f},
      {0.5f, 0.5f, true, 0.5f},
      {1.0f, 0.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    Engine::SceneObject& canvas = MakeCanvas();
    canvas.AddComponent<Engine::CanvasGroup>().SetAlpha(c.outer);
    Engine::SceneObject& panel = MakeStretched("Panel", canvas);
    auto& group = panel.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(c.inner);
    group.SetIgnoreParentGroups(c.innerIgnoresParents);
    auto& probe = panel.AddComponent<ProbeGraphic>();
    Paint();
    // The probe draws white over opaque black, so the grey level in the frame equals the combined
    // alpha.
    const float g = c.expected;
    EXPECT_TRUE(ColorNear(frame.PixelAt(54, 96), {g, g, g, 1.0f}))
        << c.outer << " × " << c.inner << (c.innerIgnoresParents ? " ignoring parents" : "");
    // An invisible graphic is neither rebuilt nor painted.
    EXPECT_EQ(probe.paints, c.expected > 0.0f ? 1 : 0);
    EXPECT_EQ(probe.rebuilds, c.expected > 0.0f ? 1 : 0);
    // Takes this case's canvas away; otherwise it would still be painted together with the next
    // one.
    scene.Scene().DestroyImmediate(canvas);
  }
}

TEST_F(PainterTest, ClearColourSkipsTheGraphic) {
  Engine::SceneObject& canvas = MakeCanvas();
  auto& probe = MakeStretched("Probe", canvas).AddComponent<ProbeGraphic>();
  // Only the alpha is zero. The paint count is checked because a skipped graphic and a fully
  // transparent one would look the same in the frame.
  probe.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  Paint();
  EXPECT_EQ(probe.paints, 0);
  probe.SetColor(White);
  Paint();
  EXPECT_EQ(probe.paints, 1);
}

// Both canvases fill the screen, so the pixel shows whichever was painted last. With equal orders
// that is the second one, blue, also when both orders are negative.
TEST_F(PainterTest, HigherSortingOrderPaintsInFrontAndEqualOrdersKeepHierarchyOrder) {
  struct Case {
    int first;
    int second;
    Color expected;
  };
  const Case cases[] = {{1, 0, Red}, {0, 1, Blue}, {0, 0, Blue}, {-3, -3, Blue}, {5, -5, Red}};
  for (const Case& c : cases) {
    Engine::SceneObject& first = MakeCanvas(c.first);
    MakeStretched("Fill", first).AddComponent<Engine::Image>().SetColor(Red);
    Engine::SceneObject& second = MakeCanvas(c.second);
    MakeStretched("Fill", second).AddComponent<Engine::Image>().SetColor(Blue);
    Paint();
    EXPECT_TRUE(ColorNear(frame.PixelAt(54, 96), c.expected)) << c.first << " vs " << c.second;
    // Both canvases must go, or their orders would compete with those of the next case.
    scene.Scene().DestroyImmediate(first);
    scene.Scene().DestroyImmediate(second);
  }
}

// A square picture with coloured quarters, turned: each quarter must land where the rotation takes it.
TEST_F(PainterTest, RotatedAndFlippedElementsPlaceTheirCornersRight) {
  const auto texture = Quarters();
  struct Case {
    Engine::Vector3 euler;
    // Colours seen at the screen-space quarters: bottom left, top left, top right, bottom right.
    Color seen[4];
  };
  const Case cases[] = {
      {{0, 0, 0}, {Blue, Red, Green, White}},
      {{0, 0, 90}, {Red, Green, White, Blue}},  // a quarter turn counter-clockwise
      {{0, 0, -90}, {White, Blue, Red, Green}},
      {{0, 0, 180}, {Green, White, Blue, Red}},
      {{180, 0, 0}, {Red, Blue, White, Green}},  // flipped upside down about x
      {{0, 180, 0}, {White, Green, Red, Blue}},  // mirrored about y
  };
  const Vector2 center(545, 965);
  // In the same order as the colours in Case::seen. The picture reaches 200 units from its centre,
  // so an offset of 100 hits the middle of a quarter, far from the edges where colours blend.
  const Vector2 quarters[4] = {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}};
  Engine::SceneObject& canvas = MakeCanvas();
  Engine::SceneObject& picture = MakeElement("Picture", canvas, center, {400, 400});
  picture.AddComponent<Engine::Image>().SetSprite(texture.get());
  for (const Case& c : cases) {
    // The same element is turned again for each case. The angles are absolute, so cases do not add
    // up. After 90 degrees counter-clockwise, the red top-left quarter is seen at the bottom left.
    picture.GetTransform().SetLocalEulerAngles(c.euler);
    Paint();
    for (int q = 0; q < 4; ++q) {
      EXPECT_TRUE(ColorNear(At(center + quarters[q]), c.seen[q]))
          << "quarter " << q << " turned by " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
    }
  }
}

TEST_F(PainterTest, ElementSeenEdgeOnDrawsNothingAndBreaksNothing) {
  const auto texture = Quarters();
  Engine::SceneObject& canvas = MakeCanvas();
  Engine::SceneObject& edgeOn = MakeElement("EdgeOn", canvas, {545, 965}, {400, 400});
  // A quarter turn about y leaves the picture with practically no width. Cairo cannot work with a
  // matrix that has no inverse and would stop drawing, so the element painted afterwards has to
  // come out green.
  edgeOn.GetTransform().SetLocalEulerAngles({0, 90, 0});
  edgeOn.AddComponent<Engine::Image>().SetSprite(texture.get());
  Engine::SceneObject& after = MakeElement("After", canvas, {205, 205}, {200, 200});
  after.AddComponent<Engine::Image>().SetColor(Green);
  Paint();
  // Inside the picture's place before the turn, which is 345..745 × 765..1165, and to the left of
  // the line it has shrunk to.
  EXPECT_TRUE(ColorNear(At({445, 865}), Black));
  EXPECT_TRUE(ColorNear(At({205, 205}), Green));
  EXPECT_TRUE(scene.Log().Lines(Engine::LogLevel::Error).empty());
}

// The rectangle is position and size in texture fractions. A width of -1 starting at 1 runs
// backwards and mirrors the picture, and a size of zero spreads one point: (0.75, 0.25) lies in
// the white quarter.
TEST_F(PainterTest, RawImageShowsItsUvRectangle) {
  const auto texture = Quarters();
  struct Case {
    Engine::Rect uv;
    Color seen[4];  // bottom left, top left, top right, bottom right
  };
  const Case cases[] = {
      {{0, 0, 1, 1}, {Blue, Red, Green, White}},
      {{0, 0, 0.5f, 0.5f}, {Blue, Blue, Blue, Blue}},
      {{0.5f, 0.5f, 0.5f, 0.5f}, {Green, Green, Green, Green}},
      {{0, 0.5f, 1, 0.5f}, {Red, Red, Green, Green}},
      {{1, 0, -1, 1}, {White, Green, Red, Blue}},            // mirrored
      {{0.75f, 0.25f, 0, 0}, {White, White, White, White}},  // a single texel
  };
  Engine::SceneObject& canvas = MakeCanvas();
  auto& raw = MakeElement("Raw", canvas, {545, 965}, {400, 400}).AddComponent<Engine::RawImage>();
  raw.SetTexture(texture.get());
  const Vector2 quarters[4] = {{445, 865}, {445, 1065}, {645, 1065}, {645, 865}};
  for (const Case& c : cases) {
    raw.SetUvRect(c.uv);
    Paint();
    for (int q = 0; q < 4; ++q) {
      EXPECT_TRUE(ColorNear(At(quarters[q]), c.seen[q]))
          << "quarter " << q << " of uv " << Engine::ToString(c.uv, "F2");
    }
  }
}

// Eight texels over eight pixels, half a pixel off the grid: filtering would blur every pixel into
// its neighbour, so one texel per pixel is sampled as is.
TEST_F(PainterTest, TexelsStayCrispAtOneTexelPerPixel) {
  auto checker = std::make_unique<Engine::Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) checker->SetPixel(x, y, (x + y) % 2 ? White : Blue);
  }
  checker->Apply();
  Engine::SceneObject& canvas = MakeCanvas();
  // 80 units are 8 pixels, and the centre is at 54.5 pixels, so the picture spans 50.5 to 58.5.
  MakeElement("Checker", canvas, {545, 965}, {80, 80})
      .AddComponent<Engine::RawImage>()
      .SetTexture(checker.get());
  Paint();
  // Stays with pixels 51 to 57, which are fully covered; 50 and 58 are only half covered. The
  // comparison is exact, since any blending would give a colour between the two. Either colour may
  // come first, because the half-pixel offset can go either way.
  for (int x = 51; x < 57; ++x) {
    const Color a = frame.PixelAt(x, 95);
    const Color b = frame.PixelAt(x + 1, 95);
    EXPECT_TRUE((a == White && b == Blue) || (a == Blue && b == White))
        << "pixels " << x << " and " << x + 1 << ": " << Engine::ToString(a, "F3") << " "
        << Engine::ToString(b, "F3");
  }
}

// A photo shown as a thumbnail: drawn eight times smaller, from a reduced copy in either texture
// format, its quarters stay where they are (the copy's map is scaled to its size), and a pattern of
// single texels comes out as their average rather than whichever texel the sample hit.
TEST_F(PainterTest, APictureDrawnSmallIsAveragedAndKeepsItsPlace) {
  Engine::SceneObject& canvas = MakeCanvas();
  auto& raw = MakeElement("Raw", canvas, {545, 965}, {400, 400}).AddComponent<Engine::RawImage>();
  for (const Engine::TextureFormat format : {Engine::TextureFormat::RGBA32, Engine::TextureFormat::RGB24}) {
    // 320 texels on 400 units, which are 40 pixels, make eight texels per pixel in each direction.
    const auto quarters = Quarters(320);
    auto texture = std::make_unique<Engine::Texture2D>(320, 320, format);
    texture->SetPixels(quarters->GetPixels());
    texture->Apply();
    raw.SetTexture(texture.get());
    Paint();
    const Vector2 centres[4] = {{445, 865}, {445, 1065}, {645, 1065}, {645, 865}};
    const Color seen[4] = {Blue, Red, Green, White};
    for (int q = 0; q < 4; ++q) EXPECT_TRUE(ColorNear(At(centres[q]), seen[q])) << "quarter " << q;

    // Rewrites the texture that was just painted, so the second paint also shows that its reduced
    // copy is made again after a change.
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 320; ++x) texture->SetPixel(x, y, (x + y) % 2 ? White : Black);
    }
    texture->Apply();
    Paint();
    // Half the texels are white and half black, so the average is 0.5. The tolerance is twice the
    // usual one.
    EXPECT_TRUE(ColorNear(At({545, 965}), {0.5f, 0.5f, 0.5f, 1.0f}, 6.0f / 255.0f));
  }
}

// Texel and tint are multiplied channel by channel, alpha included, and then laid over black. A
// red texel of 0.5 under a tint alpha of 0.5 ends at 0.25.
TEST_F(PainterTest, TintMultipliesTheTexture) {
  struct Case {
    Color texel;
    Color tint;
    Color expected;  // over the black background
  };
  const Case cases[] = {
      {White, White, White},
      {White, {1, 0, 0, 1}, Red},                                  // a white picture takes the tint
      {{0.5f, 1, 1, 1}, {1, 0.5f, 1, 1}, {0.5f, 0.5f, 1, 1}},      // a coloured one is multiplied
      {{0.5f, 1, 1, 1}, {1, 1, 1, 0.5f}, {0.25f, 0.5f, 0.5f, 1}},  // tint alpha fades it
      {{1, 1, 1, 0.5f}, {0, 1, 0, 1}, {0, 0.5f, 0, 1}},            // translucent white picture
      {{1, 0, 0, 0.5f}, {0.5f, 1, 1, 1}, {0.25f, 0, 0, 1}},        // translucent coloured picture
  };
  Engine::SceneObject& canvas = MakeCanvas();
  auto& image = MakeElement("Image", canvas, {545, 965}, {400, 400}).AddComponent<Engine::Image>();
  for (const Case& c : cases) {
    const auto texture = Plain(4, 4, c.texel);
    image.SetSprite(texture.get());
    image.SetColor(c.tint);
    Paint();
    EXPECT_TRUE(ColorNear(At({545, 965}), c.expected))
        << Engine::ToString(c.texel, "F2") << " tinted " << Engine::ToString(c.tint, "F2");
  }
}

TEST_F(PainterTest, ConvertedTexturesFollowChangesAndGoWithTheirTexture) {
  auto texture = Plain(4, 4, Red);
  Engine::SceneObject& canvas = MakeCanvas();
  auto& raw = MakeElement("Raw", canvas, {545, 965}, {400, 400}).AddComponent<Engine::RawImage>();
  raw.SetTexture(texture.get());
  Paint();
  EXPECT_TRUE(ColorNear(At({545, 965}), Red));

  std::vector<std::uint8_t> blue(4 * 4 * 4);
  // Sets the third and fourth byte of each pixel, blue and alpha, and leaves red and green at the
  // zero the vector starts with.
  for (std::size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  texture->SetRgba(blue);
  Paint();
  EXPECT_TRUE(ColorNear(At({545, 965}), Blue));
  // Still one: the copy made from the red texture must not be kept beside the new one.
  EXPECT_EQ(painter.CachedTextureCount(), 1u);

  // Halving green leaves blue as it is, so the pixel cannot tell whether a tint was applied; the
  // count of cached copies does.
  raw.SetColor({1, 0.5f, 1, 1});  // a coloured texture tinted gets a copy of its own
  Paint();
  EXPECT_TRUE(ColorNear(At({545, 965}), Blue));
  EXPECT_EQ(painter.CachedTextureCount(), 2u);
  raw.SetColor(White);
  Paint();
  Paint();
  // After painting without the tint the tinted copy is gone, so unused copies do not pile up.
  EXPECT_EQ(painter.CachedTextureCount(), 1u);

  // Destroys the texture while the raw image still refers to it. The next paint must neither read
  // it nor keep its copy.
  texture.reset();
  Paint();
  EXPECT_TRUE(ColorNear(At({545, 965}), White));  // no texture: the raw image's colour
  EXPECT_EQ(painter.CachedTextureCount(), 0u);
}

TEST_F(PainterTest, CairoContextPlacesLocalCoordinatesAndCarriesTheAlpha) {
  Engine::SceneObject& canvas = MakeCanvas();
  Engine::SceneObject& label = MakeElement("Label", canvas, {545, 965}, {400, 400});
  label.AddComponent<Engine::CanvasGroup>().SetAlpha(0.25f);
  auto& probe = label.AddComponent<ProbeGraphic>();
  // Both points start in local coordinates and are turned into frame pixels in place. If the probe
  // were never drawn they would stay as they are and the checks below would fail.
  double origin[2] = {0, 0};
  double up[2] = {0, 100};
  float alpha = 0;
  probe.draw = [&](Engine::PaintContext& context) {
    auto* cairo = dynamic_cast<Engine::CairoPaintContext*>(&context);
    ASSERT_NE(cairo, nullptr);
    cairo_user_to_device(cairo->Cairo(), &origin[0], &origin[1]);
    cairo_user_to_device(cairo->Cairo(), &up[0], &up[1]);
    // The alpha of the group on the label arrives through the context, for the drawing code to
    // apply.
    alpha = cairo->Alpha();
  };
  Paint();
  // The local origin is the element's centre: 545 / 10 = 54.5 across, and 965 / 10 = 96.5 up from
  // the bottom.
  EXPECT_NEAR(origin[0], 54.5, 1e-4);
  EXPECT_NEAR(origin[1], 192 - 96.5, 1e-4);
  EXPECT_NEAR(up[0], 54.5, 1e-4);
  EXPECT_NEAR(up[1], 192 - 96.5 - 10, 1e-4);  // y up locally is y down in the frame
  EXPECT_FLOAT_EQ(alpha, 0.25f);
}

// All three graphics share one place and the faulty two come first. Green can only appear if each
// fault is undone before the next graphic is painted.
TEST_F(PainterTest, FaultyGraphicsAreLoggedAndTheRestOfTheFrameIsPainted) {
  Engine::SceneObject& canvas = MakeCanvas();
  auto& throwing = MakeElement("Throwing", canvas, {545, 965}, {400, 400}).AddComponent<ProbeGraphic>();
  throwing.draw = [](Engine::PaintContext& context) {
    // The clip is one unit wide and never popped. If it lasted beyond this graphic, almost nothing
    // of the green one would be left.
    context.PushClipRect({0, 0, 1, 1}, 0);  // left pushed by the fault
    throw std::runtime_error("no paint today");
  };
  auto& breaking = MakeElement("Breaking", canvas, {545, 965}, {400, 400}).AddComponent<ProbeGraphic>();
  breaking.draw = [](Engine::PaintContext& context) {
    cairo_t* cr = dynamic_cast<Engine::CairoPaintContext&>(context).Cairo();
    cairo_matrix_t singular;
    cairo_matrix_init(&singular, 0, 0, 0, 0, 0, 0);
    // A matrix of zeros puts the cairo context into an error state that stays, and cairo then
    // ignores further drawing on it. Nothing is thrown, so the painter has to notice this by other
    // means than an exception.
    cairo_transform(cr, &singular);
  };
  auto& after = MakeElement("After", canvas, {545, 965}, {400, 400}).AddComponent<ProbeGraphic>();
  after.SetColor(Green);
  // The second frame shows that the painter itself is still usable after the faults of the first.
  for (int frameIndex = 0; frameIndex < 2; ++frameIndex) {
    Paint();
    EXPECT_TRUE(ColorNear(At({545, 965}), Green));
    EXPECT_TRUE(ColorNear(At({105, 105}), Black));
  }
  const auto exceptions = scene.Log().Lines(Engine::LogLevel::Exception);
  // One exception and one error per frame, over two frames. The thrown fault is logged as an
  // exception with its message, the broken context as an error that names the element.
  ASSERT_EQ(exceptions.size(), 2u);
  EXPECT_NE(exceptions[0].find("no paint today"), std::string::npos);
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Error).size(), 2u);
  EXPECT_NE(scene.Log().Lines(Engine::LogLevel::Error)[0].find("Breaking"), std::string::npos);
}

}  // namespace
