#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"

namespace Testing {

// A run of the app's main loop off-screen, as `solvey --headless` makes it: the engine's global state
// fresh, the log captured, a folder for screenshots that also holds the run's cache and pictures
// folders (so takes and saved media stay out of the user's own) and its data folder (so no user
// background pictures are read); all put back and removed afterwards.
class HeadlessRun {
 public:
  explicit HeadlessRun(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("solvey-" + name + "-XXXXXX")).string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    for (const char* name : {"XDG_CACHE_HOME", "XDG_PICTURES_DIR", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
    ::setenv("XDG_PICTURES_DIR", (folder_ / "pictures").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    Engine::Application::Reset();
    Engine::Input::Reset();
    Engine::Screen::Reset();
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(log_);
  }
  ~HeadlessRun() {
    Engine::Log::ResetSinks();
    Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
    Engine::Application::Reset();
    Engine::Screen::Reset();
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    std::filesystem::remove_all(folder_);
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  Engine::CaptureLogSink& Log() { return *log_; }

 private:
  std::filesystem::path folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
};

}  // namespace Testing
