#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/permissions/Permissions.h"

// The engine as a returning user starts the app: consent given, tutorial seen, every permission
// granted, fresh global state, preferences, takes and pictures in a folder of its own (removed at the
// end), the log captured rather than printed. Make it before the window and the scene; main thread.
class ReturningUser {
 public:
  ReturningUser() {
    std::string pattern = (std::filesystem::temp_directory_path() / "solvey-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
    ::setenv("XDG_PICTURES_DIR", (folder_ / "pictures").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    Engine::Application::Reset();
    Engine::Input::Reset();
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(log_);
    Engine::Preferences::SetDirectory(folder_ / "preferences");
    Engine::Preferences::SetInt(Vantori::Common::Constants::TermsAndPrivacyAcceptedKey, 1);
    Engine::Preferences::SetInt(Vantori::Common::Constants::TutorialShownKey, 1);
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
  }
  ~ReturningUser() {
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
    Engine::Preferences::SetDirectory({});
    Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
    Engine::Log::ResetSinks();
    Engine::Application::Reset();
    Engine::Screen::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ReturningUser(const ReturningUser&) = delete;
  ReturningUser& operator=(const ReturningUser&) = delete;

  // Whether a line starting with `start` was logged.
  bool Logged(std::string_view start) const {
    for (const Engine::LogEntry& entry : log_->Entries()) {
      if (entry.text.starts_with(start)) return true;
    }
    return false;
  }

  static bool IsShown(const Engine::Scene& scene, const std::string& name) {
    auto* registry = scene.Find<Vantori::Common::UI::UiManager>(Engine::Inactive::Include);
    const Vantori::Common::UI::AbstractPanel* panel = registry ? registry->GetPanel(name) : nullptr;
    return panel && panel->Owner().ActiveSelf() && panel->IsShown();
  }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
};
