/*
 * Sends messages through the static Log functions and checks what a capturing sink and a file sink
 * receive. The fixture leaves the capture as the only sink at the start of a test, then resets the
 * sinks afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/CaptureLogSink.h"
#include "engine/core/FileLogSink.h"
#include "engine/core/Log.h"

namespace {

using Engine::Log;
using Engine::LogLevel;

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::ClearSinks();
    Log::AddSink(capture);
  }
  void TearDown() override { Log::ResetSinks(); }
  std::shared_ptr<Engine::CaptureLogSink> capture = std::make_shared<Engine::CaptureLogSink>();
};

TEST_F(LogTest, EveryLevelReachesEverySinkExactlyAsWritten) {
  // The process id keeps test processes running at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("solvey-log-" + std::to_string(::getpid()));
  std::filesystem::remove(path);
  {
    auto file = std::make_shared<Engine::FileLogSink>(path);
    ASSERT_TRUE(file->IsOpen());
    Log::AddSink(file);
    Log::Info("[ApplicationManager] InitializeCamera");
    Log::Warning("careful");
    Log::Error("broken");
    Log::Exception(std::make_exception_ptr(std::out_of_range("index 7")));
    // Gives up the references to the file sink before the file is read back.
    Log::RemoveSink(file);
  }
  EXPECT_EQ(capture->Lines(LogLevel::Info),
            (std::vector<std::string>{"[ApplicationManager] InitializeCamera"}));
  EXPECT_EQ(capture->Lines(LogLevel::Exception), (std::vector<std::string>{"std::out_of_range: index 7"}));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The file carries a level prefix and one newline per message, while the capture returns the
  // bare text.
  EXPECT_EQ(text.str(),
            "[Info] [ApplicationManager] InitializeCamera\n[Warning] careful\n[Error] broken\n"
            "[Exception] std::out_of_range: index 7\n");
  std::filesystem::remove(path);
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) Log::Info("worker line");
    });
  }
  // All writers must finish before counting: 4 threads times 250 lines make 1000.
  for (auto& t : threads) t.join();
  EXPECT_EQ(capture->Count("worker line"), 1000);
}

}  // namespace
