#include <gtest/gtest.h>

#include <vector>

#include "platform/player/AudioRing.h"

namespace Platform {
namespace {

// Sound at 1000 Hz, mono, whose sample k holds the value k + 1, so a read shows which samples came
// out (0 is silence).
std::vector<float> Counting(int first, int count) {
  std::vector<float> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) samples[static_cast<std::size_t>(i)] = static_cast<float>(first + i + 1);
  return samples;
}

struct ReadCase {
  const char* name;
  double pushedAt;  // seconds of the first of 500 samples (0.5 s)
  double readAt;
  int silence;      // samples of silence the read of 100 starts with
  int firstSample;  // the sample that follows
};

class AudioRingReadTest : public ::testing::TestWithParam<ReadCase> {};

// A read close to where the sound stands plays on without a jump; sound behind the clock is dropped
// and sound ahead of it waits behind silence.
TEST_P(AudioRingReadTest, PlaysTheSoundDueAtTheClock) {
  const ReadCase c = GetParam();
  AudioRing ring;
  ring.SetFormat(1000, 1);
  ring.Restart(1);
  ring.Push(1, c.pushedAt, Counting(0, 500));
  std::vector<float> out(100, -1.0f);
  const std::size_t real = ring.Read(out, c.readAt);
  EXPECT_EQ(real, static_cast<std::size_t>(100 - c.silence));
  for (int i = 0; i < c.silence; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << i;
  for (int i = c.silence; i < 100; ++i) {
    ASSERT_EQ(out[static_cast<std::size_t>(i)], static_cast<float>(c.firstSample + i - c.silence + 1)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioRingReadTest,
                         ::testing::Values(ReadCase{"OnTime", 1.0, 1.0, 0, 0},
                                           ReadCase{"SlightlyLateKeepsGoing", 1.0, 1.03, 0, 0},
                                           ReadCase{"SlightlyEarlyKeepsGoing", 1.0, 0.97, 0, 0},
                                           ReadCase{"LateIsDropped", 1.0, 1.2, 0, 200},
                                           ReadCase{"EarlyWaits", 1.0, 0.95, 50, 0},
                                           ReadCase{"FarAheadIsAllSilence", 2.0, 1.0, 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads go on where the last ended; a gap in what is pushed becomes silence, an overlap is cut.
TEST(AudioRingTest, KeepsTheTimelineAcrossPushesAndReads) {
  AudioRing ring;
  ring.SetFormat(1000, 2);
  ring.Restart(3);
  std::vector<float> first(200);  // 100 frames of two channels, at 0 s
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<float>(i + 1);
  ring.Push(3, 0.0, first);
  ring.Push(3, 0.2, std::vector<float>(200, 7.0f));   // 0.1 s after the first ended: a gap
  ring.Push(3, 0.25, std::vector<float>(200, 9.0f));  // half of it overlaps the second
  EXPECT_EQ(ring.Available(), 100u + 100u + 100u + 50u);

  std::vector<float> out(2 * 100);
  EXPECT_EQ(ring.Read(out, 0.0), 100u);
  EXPECT_EQ(out, first);
  EXPECT_EQ(ring.Read(out, 0.1), 100u);
  EXPECT_EQ(out, std::vector<float>(200, 0.0f)) << "the gap";
  EXPECT_EQ(ring.Read(out, 0.2), 100u);
  EXPECT_EQ(out, std::vector<float>(200, 7.0f));
  out.assign(200, -1.0f);
  EXPECT_EQ(ring.Read(out, 0.3), 50u);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 100), std::vector<float>(100, 9.0f));
  EXPECT_EQ(std::vector<float>(out.begin() + 100, out.end()), std::vector<float>(100, 0.0f))
      << "nothing more";
}

// Sound of an older generation (decoded before a seek) never plays; beyond the capacity the oldest
// sound goes, and the timeline stays right.
TEST(AudioRingTest, RefusesOlderGenerationsAndDropsTheOldestBeyondItsCapacity) {
  AudioRing ring;
  ring.SetFormat(1000, 1);
  ring.Restart(2);
  ring.Push(1, 0.0, Counting(0, 100));
  EXPECT_EQ(ring.Available(), 0u);

  const int capacity = static_cast<int>(AudioRing::CapacitySeconds * 1000);
  ring.Push(2, 0.0, Counting(0, capacity));
  ring.Push(2, capacity / 1000.0, Counting(capacity, 300));
  EXPECT_EQ(ring.Available(), static_cast<std::size_t>(capacity));
  std::vector<float> out(10);
  EXPECT_EQ(ring.Read(out, 0.3), 10u);
  EXPECT_EQ(out, Counting(300, 10));

  ring.Restart(3);
  EXPECT_EQ(ring.Available(), 0u);
  EXPECT_EQ(ring.Read(out, 0.31), 0u);
  EXPECT_EQ(out, std::vector<float>(10, 0.0f));
}

}  // namespace
}  // namespace Platform
