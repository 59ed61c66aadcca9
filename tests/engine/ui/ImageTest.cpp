/*
 * Paints a 400 × 400 image on a canvas and reads single pixels back to check fills, rounded
 * corners, aspect fitting and tinting; one test asks for layout sizes instead and paints nothing.
 * The fixture builds the canvas and the image, and the painting tests change the image's settings,
 * call Paint() and then sample colours with At() at offsets from the image's centre. Settings have
 * to come before Paint(), because At() looks at what was painted.
 */
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/PaintFixture.h"

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Vector2;
using Testing::ColorNear;

class ImageTest : public Testing::PaintFixture {
 protected:
  ImageTest()
      : canvas(MakeCanvas()), image(MakeElement("Image", canvas, center, {400, 400}).AddComponent<Image>()) {}

  // The quarters of the image: bottom left, top left, top right, bottom right.
  std::vector<bool> ShownQuarters() {
    // A quarter counts as shown when its sample, 100 units from the centre on both axes, is not
    // black. A half fill ends at the centre line, so the samples sit well away from its edge.
    Paint();
    std::vector<bool> shown;
    for (Vector2 offset : {Vector2(-100, -100), Vector2(-100, 100), Vector2(100, 100), Vector2(100, -100)}) {
      shown.push_back(!ColorNear(At(center + offset), Black));
    }
    return shown;
  }

  // Has to stay above canvas and image: members are initialised in declaration order, and the
  // initialiser of image reads both center and canvas.
  const Vector2 center{545, 965};
  Engine::SceneObject& canvas;
  Image& image;
};

TEST_F(ImageTest, FilledImageShowsThePartItsFillSelects) {
  using M = Image::FillMethod;
  struct Case {
    M method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<bool> shown;  // bottom left, top left, top right, bottom right
  };
  const int left = static_cast<int>(Image::OriginHorizontal::Left);
  const int right = static_cast<int>(Image::OriginHorizontal::Right);
  const int bottom = static_cast<int>(Image::OriginVertical::Bottom);
  const int top = static_cast<int>(Image::OriginVertical::Top);
  // Radial cases start at the origin's side and sweep a share of the full turn: from Right,
  // counter-clockwise by 0.75 passes top right, top left and bottom left, and leaves bottom right
  // dark.
  const Case cases[] = {
      {M::Horizontal, left, true, 0.5f, {true, true, false, false}},
      {M::Horizontal, right, true, 0.5f, {false, false, true, true}},
      {M::Vertical, bottom, true, 0.5f, {true, false, false, true}},
      {M::Vertical, top, true, 0.5f, {false, true, true, false}},
      {M::Radial360, static_cast<int>(Image::Origin360::Top), true, 0.25f, {false, false, true, false}},
      {M::Radial360, static_cast<int>(Image::Origin360::Top), false, 0.25f, {false, true, false, false}},
      {M::Radial360, static_cast<int>(Image::Origin360::Bottom), true, 0.5f, {true, true, false, false}},
      {M::Radial360, static_cast<int>(Image::Origin360::Right), false, 0.75f, {true, true, true, false}},
      {M::Radial360, static_cast<int>(Image::Origin360::Left), true, 0.0f, {false, false, false, false}},
      {M::Vertical, bottom, true, 1.0f, {true, true, true, true}},
  };
  const auto sprite = Plain(4, 4, White);
  image.SetType(Image::Type::Filled);
  for (bool withSprite : {false, true}) {
    image.SetSprite(withSprite ? sprite.get() : nullptr);
    for (const Case& c : cases) {
      // One image serves all the cases, so all four fill settings are written each time; otherwise
      // a setting would carry over from the case before.
      image.SetFillMethod(c.method);
      image.SetFillOrigin(c.origin);
      image.SetFillClockwise(c.clockwise);
      image.SetFillAmount(c.amount);
      EXPECT_EQ(ShownQuarters(), c.shown) << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                          << (c.clockwise ? " clockwise " : " counter-clockwise ") << c.amount
                                          << (withSprite ? " with a sprite" : "");
    }
  }
}

TEST_F(ImageTest, RoundedCornersLeaveTheCornersOut) {
  const auto sprite = Plain(4, 4, White);
  // With radius 150 the lower left arc is centred at (-50, -50) from the middle. The sample at
  // (-185, -185) lies about 191 from there, outside the arc, while (-185, 0) is beside the
  // straight part of the edge.
  image.SetCornerRadius(150);
  for (Engine::Texture* texture :
       {static_cast<Engine::Texture*>(nullptr), static_cast<Engine::Texture*>(sprite.get())}) {
    image.SetSprite(texture);
    Paint();
    EXPECT_TRUE(ColorNear(At(center + Vector2(-185, -185)), Black));
    EXPECT_TRUE(ColorNear(At(center + Vector2(185, 185)), Black));
    EXPECT_TRUE(ColorNear(At(center + Vector2(-185, 0)), White));  // the straight edges stay
    EXPECT_TRUE(ColorNear(At(center), White));
  }
}

TEST_F(ImageTest, PreservedAspectFitsTheSpriteInsideAndCentresIt) {
  const auto wide = Plain(16, 8, Green);
  image.SetSprite(wide.get());
  Paint();
  EXPECT_TRUE(ColorNear(At(center + Vector2(0, 150)), Green));
  // A 16 × 8 sprite in a 400 × 400 box becomes 400 × 200, covering -100 to 100 vertically. Both
  // samples at 150 turn black, which also shows the centring, and (-190, 50) stays green.
  image.SetPreserveAspect(true);
  Paint();
  EXPECT_TRUE(ColorNear(At(center + Vector2(0, 150)), Black));
  EXPECT_TRUE(ColorNear(At(center + Vector2(0, -150)), Black));
  EXPECT_TRUE(ColorNear(At(center + Vector2(-190, 50)), Green));
}

TEST_F(ImageTest, PreferredSizeIsTheTextureSize) {
  const auto texture = Plain(16, 8, White);
  // This element is 10 × 10 and the image 400 × 400, so an answer of 16 × 8 can't come from either
  // rectangle.
  auto& raw = MakeElement("Raw", canvas, center, {10, 10}).AddComponent<Engine::RawImage>();
  struct Case {
    Engine::Texture* texture;
    float width;
    float height;
  };
  for (const Case& c : {Case{nullptr, 0, 0}, Case{texture.get(), 16, 8}}) {
    image.SetSprite(c.texture);
    raw.SetTexture(c.texture);
    for (const Engine::ILayoutElement* element :
         {static_cast<Engine::ILayoutElement*>(&image), static_cast<Engine::ILayoutElement*>(&raw)}) {
      EXPECT_EQ(element->PreferredWidth(), c.width);
      EXPECT_EQ(element->PreferredHeight(), c.height);
    }
  }
}

}  // namespace

namespace {

TEST_F(ImageTest, AControlTintDarkensWhatTheImagePaintsWithoutChangingItsColour) {
  image.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  image.SetTint({0.5f, 0.5f, 0.5f, 1.0f});
  Paint();
  EXPECT_TRUE(ColorNear(At(center), {0.5f, 0.5f, 0.5f, 1.0f}, 2.0f / 255.0f));
  EXPECT_EQ(image.GetColor(), Color(1.0f, 1.0f, 1.0f, 1.0f));

  // The tint multiplies the sprite's colour channel by channel: (0, 1, 1) times 0.5 gives (0, 0.5,
  // 0.5).
  const auto picture = Plain(4, 4, {0.0f, 1.0f, 1.0f, 1.0f});
  image.SetSprite(picture.get());
  Paint();
  EXPECT_TRUE(ColorNear(At(center), {0.0f, 0.5f, 0.5f, 1.0f}, 2.0f / 255.0f));
}

}  // namespace
