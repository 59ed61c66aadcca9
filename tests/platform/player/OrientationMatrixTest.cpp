#include <gtest/gtest.h>

#include "engine/core/Vector2.h"
#include "platform/player/OrientationMatrix.h"

namespace Platform {
namespace {

using Engine::Vector2;

Vector2 Sampled(VideoOrientation orientation, Vector2 upright) {
  const Engine::Vector3 point = TextureMatrixFor(orientation).MultiplyPoint({upright.x, upright.y, 0.0f});
  return {point.x, point.y};
}

// Where the upright picture's top-left, top-right and bottom-left corners are found in the stored
// picture. Turning the stored picture a quarter turn clockwise brings its bottom-left corner to the
// top left; counter-clockwise brings its top-right corner there.
TEST(OrientationMatrix, EachOrientationShowsTheStoredPictureUpright) {
  struct Case {
    VideoOrientation orientation;
    Vector2 topLeft;
    Vector2 topRight;
    Vector2 bottomLeft;
    bool quarterTurn;
  };
  const Case cases[] = {
      {VideoOrientation::Landscape, {0, 1}, {1, 1}, {0, 0}, false},
      {VideoOrientation::LandscapeFlipped, {1, 0}, {0, 0}, {1, 1}, false},
      {VideoOrientation::Portrait, {0, 0}, {0, 1}, {1, 0}, true},
      {VideoOrientation::PortraitFlipped, {1, 1}, {1, 0}, {0, 1}, true},
      {VideoOrientation::PortraitHorizontalMirror, {0, 1}, {0, 0}, {1, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    EXPECT_EQ(Sampled(c.orientation, {0, 1}), c.topLeft);
    EXPECT_EQ(Sampled(c.orientation, {1, 1}), c.topRight);
    EXPECT_EQ(Sampled(c.orientation, {0, 0}), c.bottomLeft);
    EXPECT_EQ(Sampled(c.orientation, {0.5f, 0.5f}), Vector2(0.5f, 0.5f)) << "turned about the centre";
    EXPECT_EQ(IsQuarterTurn(c.orientation), c.quarterTurn);
  }
}

}  // namespace
}  // namespace Platform
