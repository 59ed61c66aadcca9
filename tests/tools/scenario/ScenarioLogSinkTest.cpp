/*
 * Checks the log a scenario run leaves behind: its line format, the text searches that steps rely
 * on, and writing from several threads. A manual clock stands in for the engine's, so the expected
 * time stamps are exact text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/ProgramRun.h"
#include "tools/solvey/scenario/ScenarioLogSink.h"

namespace Scenarios {
namespace {

class ScenarioLogSinkTest : public testing::Test {
 protected:
  // Members are built before this body runs, so the clock is ready to be installed. The destructor
  // puts a system clock back, as the engine's clock is global and later tests would otherwise
  // stand still in time.
  ScenarioLogSinkTest() { Engine::Time::SetClock(clock_); }
  ~ScenarioLogSinkTest() override { Engine::Time::SetClock(std::make_shared<Engine::SystemClock>()); }

  std::filesystem::path File() const { return run_.Folder() / "run.log"; }

  Testing::HeadlessRun run_{"scenario-log"};
  std::shared_ptr<Engine::ManualClock> clock_ = std::make_shared<Engine::ManualClock>();
};

TEST_F(ScenarioLogSinkTest, LinesCarryTheTimeAndLevelAndContinueWithTabs) {
  {
    // The sink lives in an inner block so that it is gone, and its file complete, before the file
    // is compared.
    ScenarioLogSink sink(File());
    ASSERT_TRUE(sink.Opened());
    clock_->Set(12.3456);
    // The closing newline counts as one more, empty continuation: the file gets a line holding
    // just a tab. The stamp is rounded to milliseconds, 12.3456 to 12.346.
    sink.Write({Engine::LogLevel::Info, "first\nsecond\n"});
    clock_->Set(13.0);
    sink.Write({Engine::LogLevel::Warning, "careful"});
    // An empty message keeps the space after its level, while an event without text, like QUIT
    // below, ends right after its name.
    sink.Write({Engine::LogLevel::Error, ""});
    sink.Write({Engine::LogLevel::Exception, "std::runtime_error: broken"});
    sink.WriteEvent("OPEN_URL", "https://example.com/terms");
    sink.WriteEvent("QUIT");
  }
  EXPECT_EQ(::Testing::ReadFile(File()),
            "12.346 INFO first\n\tsecond\n\t\n"
            "13.000 WARNING careful\n"
            "13.000 ERROR \n"
            "13.000 EXCEPTION std::runtime_error: broken\n"
            "13.000 OPEN_URL https://example.com/terms\n"
            "13.000 QUIT\n");
}

// Searches see the app's lines and the markers from a given line on, never the runner's own lines,
// which repeat the text their steps look for.
TEST_F(ScenarioLogSinkTest, SearchesSkipTheRunnersOwnLinesAndEarlierOnes) {
  // Without a file the sink still keeps its lines for searching.
  ScenarioLogSink sink;
  sink.Write({Engine::LogLevel::Info, "[Scenario] step 1: wait_log \"camera ready\""});
  EXPECT_FALSE(sink.Contains("camera ready"));
  // The count serves as a position: a search from here sees just what is written later, and one
  // from the final count finds nothing.
  const std::size_t mark = sink.Count();
  sink.Write({Engine::LogLevel::Info, "[Camera] camera ready"});
  sink.WriteEvent("QUIT");
  EXPECT_TRUE(sink.Contains("camera ready", mark));
  EXPECT_TRUE(sink.Contains("QUIT"));
  EXPECT_FALSE(sink.Contains("camera ready", sink.Count()));
}

// Worker threads log too: every line arrives whole.
TEST_F(ScenarioLogSinkTest, LinesFromManyThreadsStayWhole) {
  constexpr int kThreads = 4;
  constexpr int kLines = 500;
  {
    ScenarioLogSink sink(File());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The thread number is copied because the loop variable changes; the sink is shared, so the
      // threads must be joined before the block ends.
      threads.emplace_back([&sink, t] {
        for (int i = 0; i < kLines; ++i)
          sink.Write({Engine::LogLevel::Info, "thread " + std::to_string(t) + " line"});
      });
    }
    // The clock moves while the workers log, so stamps differ between runs and the checks below
    // leave them out.
    for (int i = 0; i < kLines; ++i) clock_->Advance(0.001);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(sink.Count(), static_cast<std::size_t>(kThreads * kLines));
  }
  std::istringstream lines(::Testing::ReadFile(File()));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    const std::size_t info = line.find(" INFO thread ");
    ASSERT_NE(info, std::string::npos) << line;
    ASSERT_TRUE(line.ends_with(" line")) << line;
  }
  // Two lines run together could pass both checks above, but would leave the count short of 2000.
  EXPECT_EQ(count, kThreads * kLines);
}

}  // namespace
}  // namespace Scenarios
