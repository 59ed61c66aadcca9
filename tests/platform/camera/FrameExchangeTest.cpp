/*
 * Drives a FrameExchange from both ends: a writer fills the frame from BeginWrite and hands it
 * over with Publish, and a reader collects the latest with TakeNewest, which gives null when
 * nothing new is waiting. The first tests do this on one thread to pin down the counts and the
 * loss report; the last gives the producer its own thread and looks for torn, repeated or
 * uncounted frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/camera/FrameExchange.h"

namespace Platform {
namespace {

// Fills the pixels with the index modulo 256 (frame 258 holds bytes of 2), so a reader can tell
// from a frame alone whether its content belongs to its index.
void Write(FrameExchange& exchange, std::int64_t index, std::size_t bytes = 16) {
  CameraFrame& frame = exchange.BeginWrite();
  frame.image.frameIndex = index;
  frame.rgba.assign(bytes, static_cast<std::uint8_t>(index));
  exchange.Publish();
}

TEST(FrameExchangeTest, TheNewestFrameWinsAndReplacedOnesCountAsDropped) {
  FrameExchange exchange;
  EXPECT_EQ(exchange.TakeNewest(), nullptr);

  Write(exchange, 0);
  Write(exchange, 1);
  Write(exchange, 2);
  const CameraFrame* taken = exchange.TakeNewest();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->image.frameIndex, 2);
  EXPECT_EQ(exchange.Dropped(), 2u);
  EXPECT_EQ(exchange.Published(), 3u);
  EXPECT_EQ(exchange.TakeNewest(), nullptr) << "a frame is handed over once";

  // The frame the consumer holds stays as it was while the producer goes on.
  Write(exchange, 3);
  Write(exchange, 4);
  EXPECT_EQ(taken->image.frameIndex, 2);
  EXPECT_EQ(taken->rgba[0], 2);
  EXPECT_EQ(exchange.TakeNewest()->image.frameIndex, 4);

  // A new stream forgets what is waiting, without counting it as dropped.
  Write(exchange, 5);
  exchange.Clear();
  EXPECT_EQ(exchange.TakeNewest(), nullptr);
  // Frames 0 and 1, then frame 3 replaced by 4, make three; the cleared frame 5 adds nothing.
  EXPECT_EQ(exchange.Dropped(), 3u);
}

TEST(FrameExchangeTest, ALossIsReportedOnce) {
  FrameExchange exchange;
  EXPECT_FALSE(exchange.TakeLost());
  exchange.ReportLost("unplugged");
  exchange.ReportLost("unplugged again");
  EXPECT_EQ(exchange.TakeLost(), "unplugged");
  EXPECT_FALSE(exchange.TakeLost());
}

TEST(FrameExchangeTest, FramesFromAWorkerArriveWholeAndInOrder) {
  FrameExchange exchange;
  constexpr std::int64_t kFrames = 3000;
  constexpr std::size_t kBytes = 4096;
  std::atomic<bool> done = false;
  std::thread producer([&] {
    for (std::int64_t i = 0; i < kFrames; ++i) Write(exchange, i, kBytes);
    done = true;
  });
  std::int64_t last = -1;
  std::int64_t taken = 0;
  bool whole = true;
  while (true) {
    // Must be read before TakeNewest. The flag is set after the last publish, so if it was already
    // set and nothing is waiting, the stream is over. Read afterwards, it could hide a frame
    // published in between.
    const bool finished = done;
    if (const CameraFrame* frame = exchange.TakeNewest()) {
      const auto expected = static_cast<std::uint8_t>(frame->image.frameIndex);
      for (std::uint8_t byte : frame->rgba) whole = whole && byte == expected;
      whole = whole && frame->rgba.size() == kBytes;
      EXPECT_GT(frame->image.frameIndex, last);
      last = frame->image.frameIndex;
      ++taken;
    } else if (finished) {
      break;
    }
  }
  producer.join();
  EXPECT_TRUE(whole) << "a frame was changed while the consumer held it";
  EXPECT_EQ(last, kFrames - 1);
  EXPECT_EQ(exchange.Dropped() + static_cast<std::uint64_t>(taken), static_cast<std::uint64_t>(kFrames));
}

}  // namespace
}  // namespace Platform
