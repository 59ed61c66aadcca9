/*
 * Checks how one SubRip time line is turned into a start and an end in microseconds, and which
 * lines are refused. Parse is strict about the digits, the arrow and the order of the two times,
 * while IsTimeLine looks for the arrow alone. Together they let a reader of subtitles tell a
 * broken time line from ordinary text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/player/SubRipTimeLine.h"

namespace Platform {
namespace {

// For a refused line the end is left at 0 and is not compared.
struct TimeLineCase {
  std::string line;
  std::optional<std::int64_t> start;  // microseconds; nothing: the line is refused
  std::int64_t end = 0;
};

// Digits after the comma are a decimal fraction, not a count of milliseconds: "1,5" is 1'500'000.
// 01:02:03,004 is 3600 + 120 + 3 = 3723 seconds and 4 ms, so 3'723'004'000.
TEST(SubRipTimeLineTest, ReadsTheTimesOrRefusesTheLine) {
  const TimeLineCase cases[] = {
      {"00:00:01,000 --> 00:00:02,500", 1'000'000, 2'500'000},
      {"01:02:03,004 --> 01:02:03,005", 3'723'004'000, 3'723'005'000},
      {"00:00:01.000 --> 00:00:02.000", 1'000'000, 2'000'000},
      {"  00:00:01,000\t-->   00:00:02,000 \t", 1'000'000, 2'000'000},
      {"00:00:01,000-->00:00:02,000", 1'000'000, 2'000'000},
      {"00:00:01,000 --> 00:00:02,000  X1:100 X2:600 Y1:10 Y2:50", 1'000'000, 2'000'000},
      {"0:0:1,5 --> 0:0:2,25", 1'500'000, 2'250'000},
      {"00:00:01 --> 00:00:02", 1'000'000, 2'000'000},
      {"12345:59:59,999 --> 12345:59:59,999", 44'445'599'999'000, 44'445'599'999'000},
      {"00:00:05,000 --> 00:00:04,999", std::nullopt},
      {"00:00:0X,000 --> 00:00:04,000", std::nullopt},
      {"00:00:01,000 --> 00:00:0", std::nullopt},
      {"00:00:01,000 --> ", std::nullopt},
      {"00:00:01,000 -> 00:00:02,000", std::nullopt},
      {"00:00:01,000 --> 00:00:02,000x", std::nullopt},
      {"00:60:00,000 --> 00:61:00,000", std::nullopt},
      {"00:00:60,000 --> 00:00:61,000", std::nullopt},
      {"00:00:01,0000 --> 00:00:02,000", std::nullopt},
      {"00:00:01, --> 00:00:02,000", std::nullopt},
      {"-00:00:01,000 --> 00:00:02,000", std::nullopt},
      {"123456:00:00,000 --> 123456:00:01,000", std::nullopt},
      {"99999999999999999999:00:00,000 --> 00:00:01,000", std::nullopt},
      {"-->", std::nullopt},
      {"", std::nullopt},
  };
  for (const TimeLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const auto interval = SubRipTimeLine::Parse(c.line);
    // Stops the test on a mismatch, so the dereferences below have values on both sides.
    ASSERT_EQ(interval.has_value(), c.start.has_value());
    if (!interval) continue;
    EXPECT_EQ(interval->start, *c.start);
    EXPECT_EQ(interval->end, c.end);
  }
}

// "-->" passes here although Parse refuses it.
TEST(SubRipTimeLineTest, AnyLineWithTheArrowIsMeantAsATimeLine) {
  EXPECT_TRUE(SubRipTimeLine::IsTimeLine("00:00:0X,000 --> 00:00:04,000"));
  EXPECT_TRUE(SubRipTimeLine::IsTimeLine("-->"));
  EXPECT_FALSE(SubRipTimeLine::IsTimeLine("00:00:01,000 -> 00:00:02,000"));
  EXPECT_FALSE(SubRipTimeLine::IsTimeLine("Hello -- there >"));
}

}  // namespace
}  // namespace Platform
