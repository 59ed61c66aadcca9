#include <gtest/gtest.h>

#include <numeric>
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

TEST(AudioFeedTest, AGapInTheInputIsFilledWithSilenceAndTheSoundKeepsItsOrder) {
  AudioFeed feed;
  feed.SetFormat(1000, 2);
  feed.Push(Frames(0, 30));
  std::vector<float> out(2 * 50, 7.0f);
  EXPECT_EQ(feed.Take(out, 1000), 30u);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 60), Frames(0, 30));
  for (std::size_t i = 60; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(feed.Available(), 0u);

  feed.Push(Frames(30, 10));
  std::vector<float> next(2 * 5);
  EXPECT_EQ(feed.Take(next, 1000), 5u);
  EXPECT_EQ(next, Frames(30, 5));
  EXPECT_EQ(feed.Available(), 5u);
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

}  // namespace
}  // namespace Platform
