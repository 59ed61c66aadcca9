/*
 * Runs each layout handler through device orientations and checks what it does to its element:
 * visibility, mirroring, scale, rotation or parent. The tests configure a handler before its hooks
 * run, turn the device for one or more frames, then read the element back. Expected results are
 * tables of cases, some starting from default settings and some from custom ones. Because the
 * manager ignores flat and unknown readings, several cases expect the previous layout to stay.
 * Others overwrite the element by hand or hold an orientation for several frames, to check the
 * work done on each frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/DeviceOrientation/EnableWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/DeviceOrientation/FlipWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/DeviceOrientation/ParentWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/DeviceOrientation/RotateWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/DeviceOrientation/ScaleWithDeviceOrientation.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "tests/app/Common/Scripts/UI/DeviceOrientation/OrientationFixture.h"

namespace {

using namespace Common::Scripts::UI;
using enum Engine::DeviceOrientation;
using Engine::Vector3;
using OrientationTesting::OrientationFixture;
using OrientationTesting::Show;

// Per-orientation flags with the listed orientations set.
std::array<bool, 7> Flags(std::initializer_list<DeviceOrientation> set) {
  // The empty braces set all seven flags to false, so orientations that are not listed stay off.
  std::array<bool, 7> flags{};
  // The enumeration value is the index. Flags({LandscapeRight}) sets index 4 alone; a value of 7
  // or more would write past the array.
  for (DeviceOrientation o : set) flags[static_cast<std::size_t>(o)] = true;
  return flags;
}

// ---- Showing and hiding ----

struct EnableCase {
  std::string name;
  // The list given to the handler; it may be empty, which means hidden in each orientation.
  std::vector<DeviceOrientation> shownIn;
  // Readings in order, each held for two frames. Earlier ones set the state that later ones start
  // from.
  std::vector<DeviceOrientation> turns;
  // Expected state after the last turn only; the states in between are not checked.
  bool shown;
};

class EnableWithDeviceOrientationTest : public OrientationFixture<::testing::TestWithParam<EnableCase>> {};

TEST_P(EnableWithDeviceOrientationTest, ShowsTheObjectExactlyInTheListedOrientations) {
  const EnableCase& c = GetParam();
  // The list is set in the configure callback, so it is in place when the handler first applies
  // its layout.
  auto& handler = Element<EnableWithDeviceOrientation>([&](auto& h) { h.SetOrientations(c.shownIn); });
  // Two frames per reading: the first delivers the change, and the second checks that the result
  // holds when nothing has changed.
  for (DeviceOrientation o : c.turns) Turn(o, 2);
  EXPECT_EQ(handler.Owner().ActiveSelf(), c.shown);
}

// For LyingFlatKeepsItShown the readings are LandscapeLeft, FaceUp, FaceDown; the manager stays at
// LandscapeLeft, which is listed, so the object remains shown. In the unknown-reading case it also
// stays at LandscapeLeft, which is not listed, so the object remains hidden.
INSTANTIATE_TEST_SUITE_P(
    Orientations, EnableWithDeviceOrientationTest,
    ::testing::Values(
        EnableCase{"PortraitOnlyHidesInLandscape", {Portrait}, {LandscapeLeft}, false},
        // The hidden object's own step no longer runs; the manager's event brings it back.
        EnableCase{"PortraitOnlyShowsAgainInPortrait", {Portrait}, {LandscapeLeft, Portrait}, true},
        EnableCase{"PortraitOnlyHidesUpsideDown", {Portrait}, {PortraitUpsideDown}, false},
        EnableCase{"EmptyListHides", {}, {Portrait}, false},
        EnableCase{"LandscapeListHiddenUpright", {LandscapeLeft, LandscapeRight}, {Portrait}, false},
        EnableCase{"HiddenFromTheStartShowsOnChange",
                   {LandscapeLeft, LandscapeRight},
                   {Portrait, LandscapeRight},
                   true},
        EnableCase{"LyingFlatKeepsItShown", {LandscapeLeft}, {LandscapeLeft, FaceUp, FaceDown}, true},
        EnableCase{"UnknownReadingKeepsItHidden", {Portrait}, {LandscapeLeft, Unknown}, false}),
    [](const ::testing::TestParamInfo<EnableCase>& info) { return info.param.name; });

// ---- Mirroring and scaling ----

struct ScaleCase {
  DeviceOrientation orientation;
  Vector3 scale;
};

// Names a case after its orientation. Test names must be unique within a suite, so a table using
// this can hold each orientation once.
std::string ScaleCaseName(const ::testing::TestParamInfo<ScaleCase>& info) {
  return std::string(Engine::EnumName(info.param.orientation));
}

class ScaleWithDeviceOrientationTest : public OrientationFixture<::testing::TestWithParam<ScaleCase>> {};

TEST_P(ScaleWithDeviceOrientationTest, AppliesTheFixedScalesAndRecordsThem) {
  auto& handler = Element<ScaleWithDeviceOrientation>();
  Turn(GetParam().orientation);
  EXPECT_EQ(handler.GetTransform().LocalScale(), GetParam().scale)
      << Show(handler.GetTransform().LocalScale());
  // The recorded effect has to match what was written to the transform, since other code can read
  // the field instead of the scale.
  EXPECT_EQ(handler.CurrentScaleEffect, GetParam().scale);
}

// Upside down negates x and y, and LandscapeRight negates y alone. The z scale stays 1 throughout.
INSTANTIATE_TEST_SUITE_P(Orientations, ScaleWithDeviceOrientationTest,
                         ::testing::Values(ScaleCase{Portrait, {1, 1, 1}},
                                           ScaleCase{PortraitUpsideDown, {-1, -1, 1}},
                                           ScaleCase{LandscapeLeft, {1, 1, 1}},
                                           ScaleCase{LandscapeRight, {1, -1, 1}}),
                         ScaleCaseName);

class FlipWithDeviceOrientationTest : public OrientationFixture<::testing::TestWithParam<ScaleCase>> {};

TEST_P(FlipWithDeviceOrientationTest, MirrorsTheAxesFlaggedForTheOrientation) {
  auto& handler = Element<FlipWithDeviceOrientation>([](auto& h) {
    // The two lists overlap on purpose: PortraitUpsideDown is in both and mirrors both axes,
    // LandscapeLeft mirrors x only, LandscapeRight y only, and Portrait neither. Swapped axes or a
    // shifted index would therefore fail.
    h.SetFlipX(Flags({PortraitUpsideDown, LandscapeLeft}));
    h.SetFlipY(Flags({PortraitUpsideDown, LandscapeRight}));
  });
  Turn(GetParam().orientation);
  EXPECT_EQ(handler.GetTransform().LocalScale(), GetParam().scale)
      << Show(handler.GetTransform().LocalScale());
  EXPECT_EQ(handler.CurrentScaleEffect, GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Orientations, FlipWithDeviceOrientationTest,
                         ::testing::Values(ScaleCase{Portrait, {1, 1, 1}},
                                           ScaleCase{PortraitUpsideDown, {-1, -1, 1}},
                                           ScaleCase{LandscapeLeft, {-1, 1, 1}},
                                           ScaleCase{LandscapeRight, {1, -1, 1}}),
                         ScaleCaseName);

class DeviceOrientationMirroringTest : public OrientationFixture<> {};

TEST_F(DeviceOrientationMirroringTest, LayoutIsReappliedEveryFrameNotOnlyOnChanges) {
  auto& flip = Element<FlipWithDeviceOrientation>([](auto& h) { h.SetFlipX(Flags({LandscapeLeft})); });
  auto& scale = Element<ScaleWithDeviceOrientation>();
  Turn(LandscapeLeft);
  // Overwrites both results by hand, as an animation or other script could.
  flip.GetTransform().SetLocalScale({3, 3, 3});
  scale.GetTransform().SetLocalScale({3, 3, 3});
  // The orientation is the same as before, so the manager announces nothing. Only the handlers'
  // own frame step can put the scales back.
  Turn(LandscapeLeft);
  EXPECT_EQ(flip.GetTransform().LocalScale(), Vector3(-1, 1, 1)) << Show(flip.GetTransform().LocalScale());
  EXPECT_EQ(scale.GetTransform().LocalScale(), Vector3(1, 1, 1)) << Show(scale.GetTransform().LocalScale());
}

TEST_F(DeviceOrientationMirroringTest, DefaultFlipSettingsKeepTheElementUnmirrored) {
  auto& flip = Element<FlipWithDeviceOrientation>();
  // Portrait is left out because it is the starting orientation; the three others are each reached
  // by a change.
  for (DeviceOrientation o : {PortraitUpsideDown, LandscapeLeft, LandscapeRight}) {
    Turn(o);
    EXPECT_EQ(flip.CurrentScaleEffect, Vector3(1, 1, 1)) << Engine::EnumName(o);
  }
}

// ---- Turning ----

struct RotateCase {
  std::string name;
  DeviceOrientation orientation;
  // Expected turn about the z axis, positive counter-clockwise.
  float degrees;
  Vector3 scale;
  // False keeps the handler's defaults; true applies the settings made in the test body.
  bool customSettings;
};

class RotateWithDeviceOrientationTest : public OrientationFixture<::testing::TestWithParam<RotateCase>> {};

TEST_P(RotateWithDeviceOrientationTest, TurnsAboutTheViewAxisThenMirrors) {
  const RotateCase& c = GetParam();
  auto& handler = Element<RotateWithDeviceOrientation>([&](auto& h) {
    // Returning early leaves the defaults untouched, which the Default cases check as 0, 180, -90
    // and 90 degrees.
    if (!c.customSettings) return;
    // Indexed by orientation value: 45 at index 1 is Portrait, 30 at index 3 is LandscapeLeft, and
    // -135 at index 4 is LandscapeRight.
    h.SetRotations({0, 45, 0, 30, -135, 0, 0});
    h.SetFlipX(Flags({LandscapeRight}));
    h.SetFlipY(Flags({LandscapeLeft}));
  });
  // A scale the handler must replace. The result is 1 or -1 on each axis and not 2 or -2, so the
  // handler sets the scale and does not multiply it.
  handler.GetTransform().SetLocalScale({2, 2, 2});
  Turn(c.orientation);

  // The view axis stays put and the x axis turns by the angle, counter-clockwise for positive angles.
  const Engine::Quaternion rotation = handler.GetTransform().LocalRotation();
  // Rotated axes are compared instead of Euler angles, because one rotation can be written as
  // several angles, such as -90 and 270. For -135 degrees the x axis must end at about (-0.7071,
  // -0.7071).
  const Vector3 viewAxis = rotation * Vector3(0, 0, 1);
  const Vector3 xAxis = rotation * Vector3(1, 0, 0);
  const float radians = c.degrees * Engine::Mathf::Deg2Rad;
  EXPECT_NEAR(viewAxis.z, 1, 1e-5) << Show(viewAxis);
  EXPECT_NEAR(xAxis.x, std::cos(radians), 1e-5) << Show(xAxis);
  EXPECT_NEAR(xAxis.y, std::sin(radians), 1e-5) << Show(xAxis);
  EXPECT_EQ(handler.GetTransform().LocalScale(), c.scale) << Show(handler.GetTransform().LocalScale());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RotateWithDeviceOrientationTest,
    ::testing::Values(RotateCase{"DefaultPortrait", Portrait, 0, {1, 1, 1}, false},
                      RotateCase{"DefaultUpsideDown", PortraitUpsideDown, 180, {1, 1, 1}, false},
                      RotateCase{"DefaultLandscapeLeft", LandscapeLeft, -90, {1, 1, 1}, false},
                      RotateCase{"DefaultLandscapeRight", LandscapeRight, 90, {1, 1, 1}, false},
                      RotateCase{"CustomPortrait", Portrait, 45, {1, 1, 1}, true},
                      RotateCase{"CustomLandscapeLeft", LandscapeLeft, 30, {1, -1, 1}, true},
                      RotateCase{"CustomLandscapeRight", LandscapeRight, -135, {-1, 1, 1}, true}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return info.param.name; });

// ---- Re-parenting ----

class ParentWithDeviceOrientationTest : public OrientationFixture<> {
 protected:
  // The base class builds the scene and the manager first, so both roots come after the manager in
  // the scene.
  ParentWithDeviceOrientationTest()
      : portraitRoot_(scene_.Create("Portrait Root").AddComponent<Engine::RectTransform>()),
        landscapeRoot_(scene_.Create("Landscape Root").AddComponent<Engine::RectTransform>()) {}

  ParentWithDeviceOrientation& Badge(bool withLandscapeParent = true) {
    // Starts under the portrait root, which is already the right parent for the starting
    // orientation.
    auto& handler = Element<ParentWithDeviceOrientation>(
        [&](auto& h) {
          h.SetPortraitParent(&portraitRoot_);
          if (withLandscapeParent) h.SetLandscapeParent(&landscapeRoot_);
        },
        &portraitRoot_.Owner(), "Badge");
    // Created after the badge, so the badge begins at sibling index 0 with another child behind
    // it.
    scene_.Create("Sibling", &portraitRoot_.Owner());
    return handler;
  }

  Engine::RectTransform& portraitRoot_;
  Engine::RectTransform& landscapeRoot_;
};

TEST_F(ParentWithDeviceOrientationTest, UprightUnderThePortraitParentOtherwiseUnderTheLandscapeParent) {
  auto& handler = Badge();
  // The rows run in order on one element and depend on each other: FaceUp follows LandscapeRight
  // and keeps the landscape root, while FaceDown follows PortraitUpsideDown and keeps the portrait
  // root.
  const struct {
    DeviceOrientation orientation;
    const Engine::RectTransform* parent;
  } cases[] = {{LandscapeLeft, &landscapeRoot_},     {Portrait, &portraitRoot_},
               {LandscapeRight, &landscapeRoot_},    {FaceUp, &landscapeRoot_},
               {PortraitUpsideDown, &portraitRoot_}, {FaceDown, &portraitRoot_}};
  for (const auto& c : cases) {
    Turn(c.orientation);
    EXPECT_EQ(handler.Owner().Parent(), &c.parent->Owner()) << Engine::EnumName(c.orientation);
  }
}

TEST_F(ParentWithDeviceOrientationTest, KeepsItsLocalPlacementUnderTheNewParent) {
  auto& handler = Badge();
  auto& rect = static_cast<Engine::RectTransform&>(handler.GetTransform());
  // Position, angle and scale all differ from their defaults, so a reset during the move would be
  // noticed.
  rect.SetAnchoredPosition({10, -20});
  rect.SetLocalEulerAngles({0, 0, 30});
  rect.SetLocalScale({2, 2, 1});
  // Shifts the new parent far away. If the move kept the place on the screen instead of the local
  // values, the anchored position would change.
  landscapeRoot_.SetLocalPosition({500, 500, 0});

  Turn(LandscapeLeft);
  // Without an actual move the checks below would pass for the wrong reason.
  ASSERT_EQ(handler.Owner().Parent(), &landscapeRoot_.Owner());
  EXPECT_EQ(rect.AnchoredPosition(), Engine::Vector2(10, -20));
  EXPECT_NEAR(rect.LocalEulerAngles().z, 30, 1e-3);
  EXPECT_EQ(rect.LocalScale(), Vector3(2, 2, 1));
}

TEST_F(ParentWithDeviceOrientationTest, StaysInPlaceAmongItsSiblingsWhileTheParentIsRight) {
  auto& handler = Badge();
  // Re-parenting on each frame could push the badge behind its sibling, to index 1; staying at 0
  // shows that nothing moves while the parent is already right.
  Turn(Portrait, 3);
  EXPECT_EQ(handler.Owner().SiblingIndex(), 0);
}

TEST_F(ParentWithDeviceOrientationTest, MissingParentLeavesTheElementWhereItIsAndWarnsOnce) {
  auto& handler = Badge(/*withLandscapeParent=*/false);
  // Three frames in landscape try the missing parent again and again, but just one warning may
  // appear.
  Turn(LandscapeLeft, 3);
  EXPECT_EQ(handler.Owner().Parent(), &portraitRoot_.Owner());
  EXPECT_EQ(scene_.Log().Lines(Engine::LogLevel::Warning),
            std::vector<std::string>{
                "[ParentWithDeviceOrientation] 'Badge' has no landscape parent, it stays where it is"});
}

}  // namespace
