/*
 * Checks what the device-orientation handlers have in common, by putting them on elements of a
 * small scene and stepping frames with chosen device readings. A reading goes through the manager,
 * which announces changes; a handler acts on that event and again in its own step of each frame.
 * The tests follow this path from enabling to destruction, also with the manager destroyed or
 * absent and with the handler disabled on an active object. The last test looks at the order of
 * updates within one frame. The device reading is global state, so it is reset around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/DeviceOrientation/EnableWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/DeviceOrientation/FlipWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/DeviceOrientation/InvokeWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/DeviceOrientation/ParentWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/DeviceOrientation/RotateWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/DeviceOrientation/ScaleWithDeviceOrientation.h"
#include "engine/core/Quaternion.h"
#include "tests/app/Common/Scripts/UI/DeviceOrientation/OrientationFixture.h"

namespace {

using namespace Common::Scripts::UI;
using enum Engine::DeviceOrientation;
using OrientationTesting::Show;

class DeviceOrientationHandlerBaseTest : public OrientationTesting::OrientationFixture<> {};

TEST_F(DeviceOrientationHandlerBaseTest, ReceivesTheOrientationOnEnableOnEachChangeAndEveryFrame) {
  std::vector<DeviceOrientation> received;
  Element<InvokeWithDeviceOrientation>([&](InvokeWithDeviceOrientation& h) {
    // Subscribing inside the configure callback matters: it runs before the handler's hooks, so
    // the call made on enable is recorded too.
    h.OnDeviceOrientationChangeAction.Add([&](DeviceOrientation o) { received.push_back(o); });
  });
  // No frame has run yet, so this single value is the one the manager starts from.
  EXPECT_EQ(received, std::vector<DeviceOrientation>{Portrait}) << "on enable";

  // First frame: the manager's starting value, then the change it reads, then the handler's own step.
  Turn(LandscapeLeft);
  EXPECT_EQ(received, (std::vector<DeviceOrientation>{Portrait, Portrait, LandscapeLeft, LandscapeLeft}));

  received.clear();
  // Lying flat leaves the manager at LandscapeLeft and raises no event. The two entries come from
  // the handler's own step, one for each of the two frames.
  Turn(FaceUp, 2);
  EXPECT_EQ(received, (std::vector<DeviceOrientation>{LandscapeLeft, LandscapeLeft}))
      << "no change lying flat";
}

TEST_F(DeviceOrientationHandlerBaseTest, DestructionUnsubscribesFromTheManager) {
  // Counts are compared with this baseline because the manager's event already has a subscriber of
  // its own.
  const int before = manager_->OnDeviceOrientationChange.Count();
  auto& flip = Element<FlipWithDeviceOrientation>();
  auto& scale = Element<ScaleWithDeviceOrientation>();
  EXPECT_EQ(manager_->OnDeviceOrientationChange.Count(), before + 2);

  // One handler goes with its whole object and the other, below, as a single component; both ways
  // must drop exactly one subscription.
  Engine::DestroyImmediate(flip.Owner());
  EXPECT_EQ(manager_->OnDeviceOrientationChange.Count(), before + 1);
  Engine::DestroyImmediate(scale);
  EXPECT_EQ(manager_->OnDeviceOrientationChange.Count(), before);
  // Raises a real change after both handlers are gone. A subscription left behind would now call
  // into a destroyed component.
  Turn(LandscapeRight);
}

TEST_F(DeviceOrientationHandlerBaseTest, HandlerOutlivingTheManagerIsDestroyedQuietly) {
  auto& scale = Element<ScaleWithDeviceOrientation>();
  // Gives the handler a recognisable layout, (-1, -1, 1), before its manager disappears.
  Turn(PortraitUpsideDown);
  Engine::DestroyImmediate(manager_->Owner());
  // With a manager this turn would give (1, -1, 1), so an unchanged (-1, -1, 1) shows that the
  // handler ignores the device once the manager is gone.
  Turn(LandscapeRight);
  EXPECT_EQ(scale.CurrentScaleEffect, Engine::Vector3(-1, -1, 1)) << "keeps the last layout";
  // The handler's own teardown runs with no manager left to unsubscribe from, and it must log no
  // error while doing so.
  Engine::DestroyImmediate(scale.Owner());
  EXPECT_TRUE(scene_.Log().Lines(Engine::LogLevel::Error).empty());
}

// Uses a plain test because the fixture would create a manager. For the same reason it has to
// reset the global input itself, before and after.
TEST(DeviceOrientationHandlerWithoutManagerTest, WarnsAndKeepsItsLayout) {
  Engine::Input::Reset();
  Testing::TestScene scene;
  ScaleWithDeviceOrientation* handler = nullptr;
  scene.Scene().Spawn({"Badge", [&](Engine::SceneObject& root) {
                         // A scale the handler would not write itself: upside down it would set
                         // (-1, -1, 1), so (2, 2, 1) can only survive if nothing is applied.
                         root.AddComponent<Engine::RectTransform>().SetLocalScale({2, 2, 1});
                         handler = &root.AddComponent<ScaleWithDeviceOrientation>();
                       }});
  Engine::Input::SetDeviceOrientation(PortraitUpsideDown);
  // Two frames, yet just one warning is expected below, so the message must not repeat with each
  // step.
  scene.Step(2);

  EXPECT_EQ(handler->GetTransform().LocalScale(), Engine::Vector3(2, 2, 1));
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Warning),
            std::vector<std::string>{"[DeviceOrientationHandlerBase] No DeviceOrientationManager in the "
                                     "scene, 'Badge' keeps its layout"});
  Engine::Input::Reset();
}

// The element's state that any handler could change.
struct Layout {
  bool active;
  Engine::Vector3 scale;
  Engine::Quaternion rotation;
  const Engine::SceneObject* parent;
  int invocations;
};

// What the handlers of one case may use: the two parents, and a count of invocations.
struct Surroundings {
  Engine::RectTransform* portraitParent;
  Engine::RectTransform* landscapeParent;
  int invocations = 0;
};

struct DisabledCase {
  std::string name;
  // Adds the handler, set up so that turning to LandscapeRight would change the element.
  std::function<void(Engine::SceneObject& root, Surroundings& around)> add;
};

class DisabledDeviceOrientationHandlerTest
    : public OrientationTesting::OrientationFixture<::testing::TestWithParam<DisabledCase>> {};

TEST_P(DisabledDeviceOrientationHandlerTest, LeavesItsElementUnchangedWhileItsObjectIsActive) {
  auto& portraitRoot = scene_.Create("Portrait Root").AddComponent<Engine::RectTransform>();
  auto& landscapeRoot = scene_.Create("Landscape Root").AddComponent<Engine::RectTransform>();
  Surroundings around{&portraitRoot, &landscapeRoot};
  Engine::Component* handler = nullptr;
  Engine::SceneObject& element = scene_.Scene().Spawn({"Element",
                                                       [&](Engine::SceneObject& root) {
                                                         root.AddComponent<Engine::RectTransform>();
                                                         GetParam().add(root, around);
                                                         // Takes the component added last, so a case's add
                                                         // function must leave its handler as the final
                                                         // component on the element.
                                                         handler = root.Components().back().get();
                                                       }},
                                                      &portraitRoot.Owner());
  // Lets the enabled handler apply its portrait layout first, so the later turn is a true change.
  Turn(Portrait);

  // Only the component is disabled. The object stays active, so an unchanged element is due to the
  // handler and not to a sleeping object.
  handler->SetEnabled(false);
  auto& transform = element.GetTransform();
  // Scale and rotation get values that no handler here would produce. Even re-applying the
  // portrait layout would then show up as a difference.
  transform.SetLocalScale({2, 3, 1});
  transform.SetLocalEulerAngles({0, 0, 30});
  // Taken after the manual edits and after the calls already counted, so the comparison covers
  // just the two landscape frames.
  const Layout before{element.ActiveSelf(), transform.LocalScale(), transform.LocalRotation(),
                      element.Parent(), around.invocations};

  // The first frame raises the change event and both frames run the update, which covers the two
  // routes by which a handler could act.
  Turn(LandscapeRight, 2);

  EXPECT_EQ(element.ActiveSelf(), before.active);
  EXPECT_EQ(transform.LocalScale(), before.scale) << Show(transform.LocalScale());
  // Compares by angle with a small tolerance, since rotations can differ by rounding.
  EXPECT_LT(Engine::Quaternion::Angle(transform.LocalRotation(), before.rotation), 1e-3f);
  EXPECT_EQ(element.Parent(), before.parent);
  EXPECT_EQ(around.invocations, before.invocations);
}

// Each entry would visibly react to LandscapeRight if it were enabled: hidden, mirrored, called,
// moved to the other root, turned by 90 degrees, or scaled to (1, -1, 1). An entry without such a
// reaction would pass without proving anything.
INSTANTIATE_TEST_SUITE_P(
    Handlers, DisabledDeviceOrientationHandlerTest,
    ::testing::Values(
        DisabledCase{"Enable",
                     [](Engine::SceneObject& root, Surroundings&) {
                       root.AddComponent<EnableWithDeviceOrientation>().SetOrientations({Portrait});
                     }},
        DisabledCase{"Flip",
                     [](Engine::SceneObject& root, Surroundings&) {
                       // The flags are indexed by orientation value; the one set is index 4,
                       // LandscapeRight.
                       root.AddComponent<FlipWithDeviceOrientation>().SetFlipX(
                           {false, false, false, false, true, false, false});
                     }},
        DisabledCase{"Invoke",
                     [](Engine::SceneObject& root, Surroundings& around) {
                       root.AddComponent<InvokeWithDeviceOrientation>().OnDeviceOrientationChangeAction.Add(
                           [&around](DeviceOrientation) { ++around.invocations; });
                     }},
        DisabledCase{"Parent",
                     [](Engine::SceneObject& root, Surroundings& around) {
                       auto& handler = root.AddComponent<ParentWithDeviceOrientation>();
                       // The element is spawned under this parent, so only the landscape turn
                       // would move it.
                       handler.SetPortraitParent(around.portraitParent);
                       handler.SetLandscapeParent(around.landscapeParent);
                     }},
        DisabledCase{"Rotate", [](Engine::SceneObject& root,
                                  Surroundings&) { root.AddComponent<RotateWithDeviceOrientation>(); }},
        DisabledCase{"Scale", [](Engine::SceneObject& root,
                                 Surroundings&) { root.AddComponent<ScaleWithDeviceOrientation>(); }}),
    [](const ::testing::TestParamInfo<DisabledCase>& info) { return info.param.name; });

// Records, during the default-order update, what handlers on later objects have applied so far.
class ScaleProbe : public Engine::Component {
 public:
  // Points straight at fields of live handlers, which therefore must outlast every frame that is
  // stepped.
  std::vector<const Engine::Vector3*> watched;
  std::vector<Engine::Vector3> seen;

 protected:
  void OnUpdate() override {
    // Cleared per update, so the list describes the latest frame only.
    seen.clear();
    for (const Engine::Vector3* v : watched) seen.push_back(*v);
  }
};

TEST_F(DeviceOrientationHandlerBaseTest, OnlyTheScaleHandlerRunsBeforeDefaultOrderComponents) {
  // The probe comes first in scene order, so only an earlier execution order puts a handler ahead of it.
  auto& probe = scene_.Create("Probe").AddComponent<ScaleProbe>();
  auto& scale = Element<ScaleWithDeviceOrientation>();
  auto& flip = Element<FlipWithDeviceOrientation>();
  probe.watched = {&scale.CurrentScaleEffect, &flip.CurrentScaleEffect};
  Turn(Portrait);

  // A marker value neither handler writes. Whoever runs before the probe has already replaced it
  // when the probe looks; whoever runs later has not.
  scale.CurrentScaleEffect = flip.CurrentScaleEffect = Engine::Vector3(9, 9, 9);
  // Same orientation again, so no change event is raised and only the per-frame steps can replace
  // the marker.
  Turn(Portrait);
  // Stops here on a wrong size, because the next lines index into the list.
  ASSERT_EQ(probe.seen.size(), 2u);
  EXPECT_EQ(probe.seen[0], Engine::Vector3(1, 1, 1)) << "scale re-applied first: " << Show(probe.seen[0]);
  EXPECT_EQ(probe.seen[1], Engine::Vector3(9, 9, 9)) << "flip runs in scene order: " << Show(probe.seen[1]);
}

}  // namespace
