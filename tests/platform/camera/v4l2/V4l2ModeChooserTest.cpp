/*
 * Checks how a camera mode is picked from what a V4L2 device offers. The parameterised cases pass
 * a hand-built mode list and a 1280x720 target to Choose, then compare the pixel format and size
 * of the result. The remaining tests read modes back from a fake device through List and map a
 * requested frame rate onto one the mode has through NearestRate.
 */
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <string>
#include <vector>

#include "platform/camera/v4l2/V4l2ModeChooser.h"
#include "tests/platform/camera/v4l2/FakeV4l2Device.h"

namespace {

using Platform::V4l2Mode;
using Platform::V4l2ModeChooser;

constexpr std::uint32_t kYuyv = V4L2_PIX_FMT_YUYV;
constexpr std::uint32_t kNv12 = V4L2_PIX_FMT_NV12;
constexpr std::uint32_t kMjpeg = V4L2_PIX_FMT_MJPEG;

struct ChoiceCase {
  const char* name;
  std::vector<V4l2Mode> modes;
  // The cases leave the rates here empty, because only fourcc and size are compared.
  V4l2Mode expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure prints the case name
// rather than the raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.name;
}

class V4l2ModeChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(V4l2ModeChoice, PicksTheModeToStream) {
  const ChoiceCase& c = GetParam();
  const auto chosen = V4l2ModeChooser::Choose(c.modes, {1280, 720});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->fourcc, c.expected.fourcc);
  EXPECT_EQ(chosen->size, c.expected.size);
}

// Together the cases rank the rules: a smooth rate comes first, then the size against the target,
// then raw before compressed. 25 counts as smooth and 10 does not, so 1280x720 at 25 beats 640x360
// at 30. YUYV also goes ahead of NV12, although it is listed last.
INSTANTIATE_TEST_SUITE_P(
    Webcams, V4l2ModeChoice,
    testing::Values(
        // USB 2 carries large YUYV pictures only slowly; the compressed mode keeps the rate.
        ChoiceCase{
            "SmoothCompressedOverSlowRaw",
            {{kYuyv, {640, 480}, {15, 30}}, {kYuyv, {1280, 720}, {10}}, {kMjpeg, {1280, 720}, {15, 30}}},
            {kMjpeg, {1280, 720}, {}}},
        ChoiceCase{"RawWhenBothAreSmooth",
                   {{kMjpeg, {1280, 720}, {30}}, {kNv12, {1280, 720}, {30}}, {kYuyv, {1280, 720}, {30}}},
                   {kYuyv, {1280, 720}, {}}},
        ChoiceCase{"LargestWithinTarget",
                   {{kMjpeg, {1920, 1080}, {30}}, {kMjpeg, {960, 540}, {30}}, {kMjpeg, {1280, 720}, {30}}},
                   {kMjpeg, {1280, 720}, {}}},
        ChoiceCase{"SmallestAboveWhenNoneFits",
                   {{kMjpeg, {3840, 2160}, {30}}, {kMjpeg, {1920, 1080}, {30}}},
                   {kMjpeg, {1920, 1080}, {}}},
        ChoiceCase{"SlowModesOnly",
                   {{kYuyv, {1920, 1080}, {5}}, {kYuyv, {1280, 720}, {10}}},
                   {kYuyv, {1280, 720}, {}}},
        ChoiceCase{"PalRateCountsAsSmooth",
                   {{kYuyv, {1280, 720}, {25}}, {kYuyv, {640, 360}, {30}}},
                   {kYuyv, {1280, 720}, {}}},
        ChoiceCase{"RateAboveThirtyBuysNothing",
                   {{kMjpeg, {1280, 720}, {60}}, {kYuyv, {1280, 720}, {30}}},
                   {kYuyv, {1280, 720}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(V4l2ModeChooserTest, ListsOnlyConvertibleModesWithTheirRates) {
  Testing::FakeV4l2Device device;
  // H264 must be dropped, which leaves two of the three modes in device order. The rates go in
  // descending and must come back ascending.
  device.SetModes(
      {{V4L2_PIX_FMT_H264, 1920, 1080, {30}}, {kYuyv, 640, 480, {30, 15, 5}}, {kMjpeg, 1280, 720, {30}}});
  ASSERT_EQ(device.Open("/dev/video0"), 0);
  const std::vector<V4l2Mode> modes = V4l2ModeChooser::List(device);
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[0].fourcc, kYuyv);
  EXPECT_EQ(modes[0].framesPerSecond, (std::vector<int>{5, 15, 30}));
  EXPECT_EQ(modes[1].fourcc, kMjpeg);
}

TEST(V4l2ModeChooserTest, NearestRateTiesGoUp) {
  const V4l2Mode mode{kYuyv, {640, 480}, {10, 20, 30}};
  struct Case {
    int asked;
    int expected;
  };
  // 15 is 5 away from both 10 and 20 and must give 20, while 14 is nearer to 10. 0 and 240 lie
  // outside the list and land on its ends, 10 and 30.
  for (const Case& c : {Case{0, 10}, Case{14, 10}, Case{15, 20}, Case{29, 30}, Case{240, 30}}) {
    EXPECT_EQ(V4l2ModeChooser::NearestRate(mode, c.asked), c.expected) << c.asked;
  }
}

}  // namespace
