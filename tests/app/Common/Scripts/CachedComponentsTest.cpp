#include <gtest/gtest.h>

#include "app/Common/Scripts/CachedComponents.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestScene.h"

namespace {

class Swatch : public Engine::Graphic {
 public:
  void Paint(Engine::PaintContext&) override {}
};

class Cache : public Common::Scripts::CachedComponents {};

TEST(CachedComponentsTest, LooksAgainUntilFoundAndAfterTheCachedOneIsGone) {
  Testing::TestScene test;
  Engine::SceneObject& object = test.Create("element");
  auto& cache = object.AddComponent<Cache>();

  EXPECT_EQ(cache.CachedTransform(), &object.GetTransform());
  EXPECT_EQ(cache.CachedRectTransform(), nullptr);
  EXPECT_EQ(cache.CachedGraphic(), nullptr);
  EXPECT_EQ(cache.CachedCanvasGroup(), nullptr);

  // Missing ones are looked up on every read, so components added later are found.
  auto& rect = object.AddComponent<Engine::RectTransform>();
  auto& first = object.AddComponent<Swatch>();
  auto& group = object.AddComponent<Engine::CanvasGroup>();
  EXPECT_EQ(cache.CachedRectTransform(), &rect);
  EXPECT_EQ(cache.CachedGraphic(), &first);
  EXPECT_EQ(cache.CachedCanvasGroup(), &group);
  // The plain transform was replaced: the cached one is gone and the new one is found.
  EXPECT_EQ(cache.CachedTransform(), &rect);

  auto& second = object.AddComponent<Swatch>();
  EXPECT_EQ(cache.CachedGraphic(), &first);
  Engine::DestroyImmediate(first);
  EXPECT_EQ(cache.CachedGraphic(), &second);
  Engine::DestroyImmediate(second);
  Engine::DestroyImmediate(group);
  EXPECT_EQ(cache.CachedGraphic(), nullptr);
  EXPECT_EQ(cache.CachedCanvasGroup(), nullptr);
}

}  // namespace
