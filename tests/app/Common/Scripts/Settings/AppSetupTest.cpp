#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common/Scripts/Settings/AppSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestScene.h"

namespace {

// Each part is copied once, in order, under the parent; without a parent, or once it is gone, at the
// scene's root.
TEST(AppSetupTest, SpawnsACopyOfEachPartInOrderUnderItsParent) {
  Testing::TestScene test;
  Engine::SceneObject& parent = test.Create("Canvas");
  Common::Scripts::Settings::AppSetup setup;
  std::vector<std::string> built;
  auto part = [&](const char* name) {
    return Engine::Template{name, [&built, name](Engine::SceneObject&) { built.push_back(name); }};
  };
  setup.SetUiControls({part("First"), part("Second")});
  setup.SetParent(&parent);
  setup.SpawnUiControls(test.Scene());
  ASSERT_EQ(parent.Children().size(), 2u);
  EXPECT_EQ(parent.Children()[0]->Name(), "First");
  EXPECT_EQ(parent.Children()[1]->Name(), "Second");
  EXPECT_EQ(built, (std::vector<std::string>{"First", "Second"}));

  test.Scene().DestroyImmediate(parent);
  setup.SpawnUiControls(test.Scene());
  EXPECT_TRUE(test.Scene().FindObject("First"));
  EXPECT_EQ(built.size(), 4u);
}

}  // namespace
