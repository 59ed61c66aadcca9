#include <gtest/gtest.h>

#include <vector>

#include "platform/recorder/FramePacer.h"

namespace Platform {
namespace {

struct PacingCase {
  const char* name;
  int frameRate;
  double engineSeconds;  // one engine frame
  int engineFrames;
  std::vector<std::int64_t> counts;  // frames each engine frame's picture fills
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, PicturesFillTheFramesThatBeganBeforeThem) {
  const PacingCase c = GetParam();
  FramePacer pacer(c.frameRate);
  std::vector<std::int64_t> counts;
  std::int64_t next = 0;
  double time = 0.0;
  EXPECT_EQ(pacer.Take(0.0).count, 0) << "the start's own frame fills nothing yet";
  for (int i = 0; i < c.engineFrames; ++i) {
    time += c.engineSeconds;  // summed, as the engine sums its frame times
    const FramePacer::Frames frames = pacer.Take(time);
    EXPECT_EQ(frames.first, next);
    next += frames.count;
    counts.push_back(frames.count);
  }
  EXPECT_EQ(counts, c.counts);
  // The stop at the last picture's time adds nothing; the take has as many frames as its time holds.
  EXPECT_EQ(pacer.Finish(time).count, 0);
  EXPECT_EQ(pacer.FrameCount(time), next);
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePacerTest,
                         ::testing::Values(PacingCase{"Same", 30, 1.0 / 30.0, 6, {1, 1, 1, 1, 1, 1}},
                                           PacingCase{
                                               "EngineTwiceAsFast", 30, 1.0 / 60.0, 6, {1, 0, 1, 0, 1, 0}},
                                           PacingCase{"EngineHalfAsFast", 30, 1.0 / 15.0, 3, {2, 2, 2}},
                                           PacingCase{"EngineAt20", 30, 1.0 / 20.0, 4, {2, 1, 2, 1}},
                                           PacingCase{"VideoAt60", 60, 1.0 / 30.0, 3, {2, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramePacerTest, AStopBetweenPicturesFillsTheFramesUpToItsTime) {
  FramePacer pacer(30);
  EXPECT_EQ(pacer.Take(0.1).count, 3);  // frames 0..2 began before 0.1 s
  const FramePacer::Frames rest = pacer.Finish(0.25);
  EXPECT_EQ(rest.first, 3);
  EXPECT_EQ(rest.count, 5);  // 0.25 s is 7.5 frames: rounded to 8
  EXPECT_EQ(pacer.Take(0.5).first, 8);
}

}  // namespace
}  // namespace Platform
