/*
 * Checks how ObjectPath::Find turns a slash-separated path into one scene object, or into a
 * message saying why it could not. The fixture builds one tree in which button names repeat, and a
 * table pairs each path with the full path or the message expected. Full paths are compared
 * because a bare name would not tell the buttons apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestScene.h"
#include "tools/solvey/scenario/ObjectPath.h"

namespace Scenarios {
namespace {

// Panels that each have a "Back Button", one of them hidden, and a dialog with a panel inside a panel.
class ObjectPathTest : public testing::Test {
 protected:
  ObjectPathTest() {
    Engine::SceneObject& canvas = scene_.Create("Canvas");
    scene_.Create("Back Button", &scene_.Create("Bar", &scene_.Create("Recording Panel", &canvas)));
    scene_.Create("Back Button", &scene_.Create("Tutorial Panel", &canvas));
    Engine::SceneObject& hidden = scene_.Create("Hidden Panel", &canvas);
    scene_.Create("Back Button", &hidden);
    // Hides the panel, not the button, which is inactive only through its parent. So plain "Back
    // Button" reports two matches and not three.
    hidden.SetActive(false);
    Engine::SceneObject& dialog = scene_.Create("Dialog", &canvas);
    scene_.Create("Decide Button", &scene_.Create("Buttons", &scene_.Create("Panel", &dialog)));
  }

  Testing::TestScene scene_;
};

TEST_F(ObjectPathTest, NamesMatchInOrderWithLevelsBetweenAndTheLastIsTheObjectsOwn) {
  struct Case {
    const char* path;
    const char* found;    // the full path, or nothing
    // Must be set whenever found is null, since it is then compared as a string.
    const char* problem;  // when nothing is found
  };
  // Names match whole, so "Recording" does not match "Recording Panel". Each name needs its own
  // level: "Panel/Panel/Decide Button" fails because only one object above the button is called
  // "Panel".
  const std::vector<Case> cases = {
      {"Recording Panel/Back Button", "Canvas/Recording Panel/Bar/Back Button", nullptr},
      {"Canvas/Tutorial Panel/Back Button", "Canvas/Tutorial Panel/Back Button", nullptr},
      {"Recording Panel/Bar", "Canvas/Recording Panel/Bar", nullptr},
      {"Canvas/Panel/Decide Button", "Canvas/Dialog/Panel/Buttons/Decide Button", nullptr},
      // Only when no shown object matches is a hidden one taken.
      {"Back Button", nullptr,
       "2 objects match: Canvas/Recording Panel/Bar/Back Button, Canvas/Tutorial Panel/Back Button"},
      {"Hidden Panel/Back Button", "Canvas/Hidden Panel/Back Button", nullptr},
      {"Bar/Recording Panel/Back Button", nullptr, "no object matches \"Bar/Recording Panel/Back Button\""},
      {"Panel/Panel/Decide Button", nullptr, "no object matches \"Panel/Panel/Decide Button\""},
      {"Recording/Back Button", nullptr, "no object matches \"Recording/Back Button\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ObjectPath::Found found = ObjectPath::Find(scene_.Scene(), c.path);
    if (c.found) {
      // Ends the test on null, because the next line dereferences the object.
      ASSERT_NE(found.object, nullptr) << found.problem;
      EXPECT_EQ(ObjectPath::FullPath(*found.object), c.found);
    } else {
      EXPECT_EQ(found.object, nullptr);
      EXPECT_EQ(found.problem, c.problem);
    }
  }
}

}  // namespace
}  // namespace Scenarios
