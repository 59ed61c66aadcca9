#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/AsyncOp.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/media/MediaAsset.h"

namespace Testing {

// A test of the media package in a folder of its own: HOME points into it, the XDG variables are unset
// (and all of them restored afterwards), the media settings are the defaults with the cache inside the
// folder, and log lines are captured.
class MediaTestFolder : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME",
                                               "XDG_CACHE_HOME"};

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "solvey-media-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    for (const char* variable : kVariables) {
      if (const char* value = std::getenv(variable)) saved_[variable] = value;
      ::unsetenv(variable);
    }
    std::filesystem::create_directories(Home());
    ::setenv("HOME", Home().c_str(), 1);
    Platform::MediaAsset::Reset();
    Platform::MediaAsset::SetCacheDirectory(folder_ / "cache");
    Engine::Log::AddSink(log_);
  }

  void TearDown() override {
    Engine::Log::RemoveSink(log_);
    Platform::MediaAsset::Reset();
    for (const char* variable : kVariables) {
      const auto saved = saved_.find(variable);
      if (saved != saved_.end()) {
        ::setenv(variable, saved->second.c_str(), 1);
      } else {
        ::unsetenv(variable);
      }
    }
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  // Runs the main thread's part until the operation completes; the bound only keeps a broken build from
  // hanging the suite.
  template <class T>
  static Engine::AsyncOp<T> Await(const Engine::AsyncOp<T>& op) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!op.IsDone() && std::chrono::steady_clock::now() < giveUp) {
      Engine::MainThreadQueue::Drain();
      if (!op.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op.IsDone()) << "the operation never completed";
    return op;
  }

  // The fault's message, or empty when the operation did not fault.
  template <class T>
  static std::string FaultOf(const Engine::AsyncOp<T>& op) {
    if (!op.Fault()) return {};
    try {
      std::rethrow_exception(op.Fault());
    } catch (const std::exception& fault) {
      return fault.what();
    }
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path Home() const { return folder_ / "home"; }

  std::filesystem::path folder_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();

 private:
  std::map<std::string, std::string> saved_;
};

}  // namespace Testing
