/*
 * Feeds device readings to the orientation manager one frame at a time and compares the changes it
 * announces, and the orientation it ends with, against a table. The manager starts at Portrait and
 * announces that on its first frame. After that it announces a reading only if it is one of the
 * four upright or landscape orientations and differs from the current one. A separate test looks
 * at the event of a manager outside a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Input.h"
#include "tests/support/TestScene.h"

namespace {

using Common::Scripts::UI::DeviceOrientation;
using Common::Scripts::UI::DeviceOrientationManager;
using enum Engine::DeviceOrientation;

// One reading fed before each frame, and what the manager must have announced after them all.
struct ReadingCase {
  std::string name;
  // One entry is one frame, so repeating a value means holding the device still.
  std::vector<DeviceOrientation> readings;
  // The full sequence in order, including the Portrait announced at the start.
  std::vector<DeviceOrientation> events;
  DeviceOrientation current;
};

class DeviceOrientationManagerTest : public ::testing::TestWithParam<ReadingCase> {
 protected:
  // The reading is global and would otherwise carry over from one test to the next.
  void SetUp() override { Engine::Input::Reset(); }
  void TearDown() override { Engine::Input::Reset(); }

  Testing::TestScene scene_;
};

TEST_P(DeviceOrientationManagerTest, AnnouncesOnlyAcceptedChanges) {
  const ReadingCase& c = GetParam();
  auto& manager = scene_.Create("Orientation").AddComponent<DeviceOrientationManager>();
  std::vector<DeviceOrientation> events;
  // Subscribing after creation is early enough, because the starting value is announced in the
  // first frame and not when the component is added.
  manager.OnDeviceOrientationChange.Add([&](DeviceOrientation o) { events.push_back(o); });

  for (DeviceOrientation reading : c.readings) {
    // Set before the step, so the manager sees this reading in the same frame.
    Engine::Input::SetDeviceOrientation(reading);
    scene_.Step();
  }

  EXPECT_EQ(events, c.events);
  EXPECT_EQ(manager.CurrentDeviceOrientation(), c.current);
}

// The enumeration has seven values, 0 to 6, so 7 is the first one outside it.
const auto kOutOfRange = static_cast<DeviceOrientation>(7);

// In FlatAfterLandscapeKeepsLandscape the first frame announces Portrait and then LandscapeLeft;
// the three flat or unknown readings add nothing, so two events remain for four frames.
INSTANTIATE_TEST_SUITE_P(
    Readings, DeviceOrientationManagerTest,
    ::testing::Values(
        // The first frame announces the starting value before the real reading of the same frame.
        ReadingCase{"NoUsableReadingStaysPortrait", {Unknown, FaceUp, FaceDown}, {Portrait}, Portrait},
        ReadingCase{
            "FirstReadingFollowsTheStartingValue", {LandscapeLeft}, {Portrait, LandscapeLeft}, LandscapeLeft},
        ReadingCase{"PortraitAtStartRaisesNothingMore", {Portrait, Portrait}, {Portrait}, Portrait},
        ReadingCase{"FlatAfterLandscapeKeepsLandscape",
                    {LandscapeLeft, FaceUp, FaceDown, Unknown},
                    {Portrait, LandscapeLeft},
                    LandscapeLeft},
        ReadingCase{"FlatAfterLandscapeRightKeepsIt",
                    {LandscapeRight, FaceDown, FaceUp},
                    {Portrait, LandscapeRight},
                    LandscapeRight},
        ReadingCase{"RepeatedReadingRaisesOnce",
                    {Unknown, LandscapeRight, LandscapeRight, LandscapeRight},
                    {Portrait, LandscapeRight},
                    LandscapeRight},
        ReadingCase{"EachAcceptedChangeRaisesOnce",
                    {PortraitUpsideDown, LandscapeLeft, LandscapeRight, Portrait},
                    {Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, Portrait},
                    Portrait},
        // Lying flat between two readings of the same orientation is no change.
        ReadingCase{"SameOrientationAcrossFlatRaisesNothing",
                    {LandscapeLeft, FaceUp, LandscapeLeft},
                    {Portrait, LandscapeLeft},
                    LandscapeLeft},
        ReadingCase{"ValueOutsideTheEnumerationIsIgnored",
                    {LandscapeLeft, kOutOfRange},
                    {Portrait, LandscapeLeft},
                    LandscapeLeft}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return info.param.name; });

TEST(DeviceOrientationManagerEventTest, StartsWithOneDoNothingSubscriber) {
  // Built without a scene object and with no frames run, so what is seen here comes from
  // construction alone.
  DeviceOrientationManager manager;
  EXPECT_EQ(manager.OnDeviceOrientationChange.Count(), 1);
  // Raising the event only informs subscribers. It does not feed back into the manager, whose
  // current orientation stays Portrait.
  manager.OnDeviceOrientationChange.Raise(LandscapeLeft);
  EXPECT_EQ(manager.CurrentDeviceOrientation(), Portrait);
}

}  // namespace
