#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/recorder/AudioFeed.h"

namespace Platform {
namespace {

// Stereo frames numbered from `first`: the left sample is the number, the right its negative.
std::vector<float> Frames(int first, int count) {
  std::vector<float> samples;
  for (int i = first; i < first + count; ++i) {
    samples.push_back(static_cast<float>(i));
    samples.push_back(-static_cast<float>(i));
  }
  return samples;
}

TEST(AudioFeedTest, TheTakeReadsInTimeOrderWithSilenceWhereNothingCameAndDropsWhatCameTooLate) {
  AudioFeed feed;
  feed.SetFormat(1000, 2);
  feed.Push(Frames(0, 30));
  std::vector<float> out(2 * 50, 7.0f);
  EXPECT_EQ(feed.Take(out, 1000), 30u);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 60), Frames(0, 30));
  for (std::size_t i = 60; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(feed.Available(), 0u);

  // Frames 30 to 49 belong where the take has already read silence.
  feed.Push(Frames(30, 30));
  EXPECT_EQ(feed.Available(), 10u);
  std::vector<float> next(2 * 5);
  EXPECT_EQ(feed.Take(next, 1000), 5u);
  EXPECT_EQ(next, Frames(50, 5));
  EXPECT_EQ(feed.Available(), 5u);
}

TEST(AudioFeedTest, WhatComesWhileHeldIsDroppedAndTheSoundBeforeAndAfterJoins) {
  AudioFeed feed;
  feed.SetFormat(1000, 2);
  feed.Push(Frames(0, 10));
  feed.Hold(true);
  feed.Push(Frames(10, 5));
  feed.PushAt(Frames(15, 5), 1.0);
  feed.Hold(false);
  feed.Push(Frames(20, 3));
  std::vector<float> out(2 * 13);
  EXPECT_EQ(feed.Take(out, 1000), 13u);
  std::vector<float> expected = Frames(0, 10);
  const std::vector<float> after = Frames(20, 3);
  expected.insert(expected.end(), after.begin(), after.end());
  EXPECT_EQ(out, expected);
}

TEST(AudioFeedTest, SoundPiledUpBeyondWhatATakeKeepsIsDroppedOldestFirst) {
  AudioFeed feed;
  feed.SetFormat(1000, 2);
  feed.Push(Frames(0, 500));
  std::vector<float> out(2 * 100);
  EXPECT_EQ(feed.Take(out, 200), 100u);
  EXPECT_EQ(out, Frames(0, 100));
  EXPECT_EQ(feed.Available(), 200u);
  EXPECT_EQ(feed.Take(out, 200), 100u);
  EXPECT_EQ(out, Frames(300, 100));
}

TEST(AudioFeedTest, PushingBeyondTheCapacityKeepsTheNewestSound) {
  AudioFeed feed;
  feed.SetFormat(1000, 2);
  const int capacity = static_cast<int>(AudioFeed::CapacitySeconds * 1000);
  feed.Push(Frames(0, capacity - 100));
  feed.Push(Frames(capacity - 100, 300));
  EXPECT_EQ(feed.Available(), static_cast<std::size_t>(capacity));
  std::vector<float> out(2 * 3);
  feed.Take(out, static_cast<std::size_t>(capacity));
  EXPECT_EQ(out, Frames(200, 3));
  feed.Clear();
  EXPECT_EQ(feed.Available(), 0u);
}

// The silence for lost sound is placed in whole frames of any width, however many channels a frame has.
TEST(AudioFeedTest, LostSoundBecomesSilenceWhateverTheChannelCount) {
  constexpr int kRate = 1000;
  constexpr int kBlock = 10;  // 10 ms
  for (const int channels : {1, 6, 300}) {
    SCOPED_TRACE(channels);
    AudioFeed feed;
    feed.SetFormat(kRate, channels);
    const std::vector<float> block(static_cast<std::size_t>(kBlock * channels), 0.5f);
    for (int b = 0; b < 200; ++b) {
      if (b >= 80 && b < 110) continue;  // 0.3 s lost
      feed.PushAt(block, 100.0 + (b + 1) * 0.01);
    }
    EXPECT_EQ(feed.FilledFrames(), 300);
    EXPECT_EQ(feed.Available(), static_cast<std::size_t>(200 * kBlock));
  }
}

// A microphone's blocks as they reach the feed: each arrives after its last sample was captured, by
// the device's latency plus the system's delay; a stall holds blocks back and then delivers them at
// once; lost blocks never come. Samples carry their true place in the timeline (plus one, so 0 is
// silence).
constexpr int kNever = 1 << 20;

struct DeviceRun {
  const char* name;
  double jitterSeconds;  // extra delay of each block, uniformly up to this
  int stallFirst, stallBlocks;  // held back, then delivered together
  int lostFirst, lostBlocks;
  // Else the held blocks come in order once the stall ends, this many times faster than real time,
  // until the device has caught up (a capture thread still short of time).
  double catchUp = 0.0;
};

void PrintTo(const DeviceRun& run, std::ostream* out) {
  *out << run.name;
}

class AudioFeedDeviceTest : public testing::TestWithParam<DeviceRun> {};

TEST_P(AudioFeedDeviceTest, SoundKeepsItsPlaceInTheTimelineWhateverTheDeviceDoes) {
  const DeviceRun& run = GetParam();
  constexpr int kRate = 48'000;
  constexpr int kBlock = 1024;
  constexpr int kBlocks = 140;  // about 3 s
  constexpr double kLatency = 0.012;
  constexpr double kStart = 5000.0;  // the steady clock does not start at zero
  AudioFeed feed;
  feed.SetFormat(kRate, 1);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(0.0, run.jitterSeconds);
  std::vector<float> block(kBlock);
  const auto endOf = [&](int b) { return kStart + static_cast<double>((b + 1) * kBlock) / kRate; };
  const auto push = [&](int b, double arrival) {
    for (int i = 0; i < kBlock; ++i) block[static_cast<std::size_t>(i)] = static_cast<float>(b * kBlock + i + 1);
    feed.PushAt(block, arrival);
  };
  for (int b = 0; b < kBlocks; ++b) {
    if (b >= run.lostFirst && b < run.lostFirst + run.lostBlocks) continue;
    if (run.catchUp > 0.0 && b >= run.stallFirst) {
      const double caughtUp = endOf(run.stallFirst + run.stallBlocks) + kLatency +
                              static_cast<double>((b - run.stallFirst) * kBlock) / (run.catchUp * kRate);
      push(b, std::max(endOf(b) + kLatency + jitter(random), caughtUp));
      continue;
    }
    const bool stalled = b >= run.stallFirst && b < run.stallFirst + run.stallBlocks;
    if (stalled) continue;
    if (b == run.stallFirst + run.stallBlocks && run.stallBlocks > 0) {
      for (int held = run.stallFirst; held < b; ++held) push(held, endOf(b) + kLatency);
    }
    push(b, endOf(b) + kLatency + jitter(random));
  }
  const double lostSeconds = static_cast<double>(run.lostBlocks * kBlock) / kRate;
  EXPECT_NEAR(static_cast<double>(feed.FilledFrames()) / kRate, lostSeconds, 0.02);

  std::vector<float> timeline(static_cast<std::size_t>(kBlocks * kBlock));
  feed.Take(timeline, timeline.size());
  // Before a loss every sample is exactly in place; once the loss has been seen (a window after the
  // sound resumed), within the tolerance of a video frame.
  const int settled = (run.lostFirst + run.lostBlocks) * kBlock +
                      static_cast<int>((ArrivalTiming::WindowSeconds + 0.05) * kRate);
  int checked = 0;
  for (std::size_t place = 0; place < timeline.size(); ++place) {
    if (timeline[place] == 0.0f) continue;
    const auto truePlace = static_cast<std::int64_t>(timeline[place]) - 1;
    const std::int64_t error = static_cast<std::int64_t>(place) - truePlace;
    if (truePlace < run.lostFirst * kBlock) {
      ASSERT_EQ(error, 0) << "sample " << truePlace;
    } else if (truePlace >= settled) {
      ASSERT_LE(std::abs(error), static_cast<std::int64_t>(0.02 * kRate)) << "sample " << truePlace;
    }
    ++checked;
  }
  EXPECT_GT(checked, (kBlocks - run.lostBlocks - 5) * kBlock);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AudioFeedDeviceTest,
    testing::Values(DeviceRun{"steady", 0.0, 0, 0, kNever, 0},
                    DeviceRun{"jitter", 0.015, 0, 0, kNever, 0},
                    DeviceRun{"stall", 0.005, 50, 25, kNever, 0},
                    DeviceRun{"loss", 0.0, 0, 0, 60, 10},
                    DeviceRun{"lossWithJitter", 0.015, 0, 0, 60, 10},
                    DeviceRun{"stallThenLoss", 0.010, 30, 15, 90, 6},
                    DeviceRun{"stallCaughtUpSlowly", 0.005, 50, 25, kNever, 0, 2.0},
                    DeviceRun{"stallCaughtUpSlowlyThenLoss", 0.005, 30, 25, 110, 6, 1.5}),
    [](const testing::TestParamInfo<DeviceRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Platform
