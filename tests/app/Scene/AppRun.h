#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "app/Scene/AppScene.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/camera/CameraSelection.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/localization/Localization.h"
#include "platform/permissions/Permissions.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "tests/support/HeadlessRun.h"

namespace Testing {

// The app scene run off-screen frame by frame on the fixed clock, with its preferences, permissions
// and dialogs of its own.
class AppRun {
 public:
  explicit AppRun(const char* name, bool returning = true, const std::string& camera = "synthetic:360x640")
      : run_(name) {
    Engine::Preferences::SetDirectory(run_.Folder() / "preferences");
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
    if (returning) {
      Engine::Preferences::SetInt(Vantori::Common::Constants::TermsAndPrivacyAcceptedKey, 1);
      Engine::Preferences::SetInt(Vantori::Common::Constants::TutorialShownKey, 1);
    }
    Build(*Platform::CameraSelection::Parse(camera));
  }
  // A returning user's app on a screen of `width` × `height` pixels, in `language`; the language the
  // process had comes back with the run's end, and the choice is stored in the run's own folder.
  AppRun(const char* name, int width, int height, const std::string& language)
      : run_(name), window_(width, height), language_(Platform::Localization::CurrentLanguageCode()) {
    Engine::Preferences::SetDirectory(run_.Folder() / "preferences");
    Platform::Localization::SetCurrentLanguage(language);
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
    Engine::Preferences::SetInt(Vantori::Common::Constants::TermsAndPrivacyAcceptedKey, 1);
    Engine::Preferences::SetInt(Vantori::Common::Constants::TutorialShownKey, 1);
    Build(*Platform::CameraSelection::Parse("synthetic:360x640"));
  }
  AppRun(const char* name, const Platform::SyntheticCameraOptions& camera) : run_(name) {
    Engine::Preferences::SetDirectory(run_.Folder() / "preferences");
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
    Engine::Preferences::SetInt(Vantori::Common::Constants::TermsAndPrivacyAcceptedKey, 1);
    Engine::Preferences::SetInt(Vantori::Common::Constants::TutorialShownKey, 1);
    Build(Platform::CameraSelection::Synthetic(camera));
  }
  ~AppRun() {
    app_.reset();
    scene_.reset();
    if (language_) Platform::Localization::SetCurrentLanguage(*language_);
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
    Engine::Preferences::SetDirectory({});
  }

  Engine::Scene& Scene() { return *scene_; }
  Engine::CaptureLogSink& Log() { return run_.Log(); }
  double Now() const { return Engine::Time::SinceStartAsDouble(); }

  bool IsShown(const std::string& name) const {
    // Inactive objects are searched too. A missing manager or panel counts as not shown.
    auto* registry = scene_->Find<Vantori::Common::UI::UiManager>(Engine::Inactive::Include);
    const Vantori::Common::UI::AbstractPanel* panel = registry ? registry->GetPanel(name) : nullptr;
    return panel && panel->Owner().ActiveSelf() && panel->IsShown();
  }

  // Runs frames until `done` holds after one, for at most `seconds`; the time it held at, if it did.
  std::optional<double> RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    // A quit ends the loop before any frame.
    while (Now() < end && !Engine::Application::IsQuitRequested()) {
      // Raising the limit to one above the frames already run makes Run stop after a single frame,
      // so the condition is checked after each one. It is not checked beforehand: even if it
      // already holds, one frame runs first.
      loop_.SetFrameLimit(loop_.FramesRun() + 1);
      if (!loop_.Run(*scene_)) return std::nullopt;
      if (done()) return Now();
    }
    return std::nullopt;
  }
  std::optional<double> RunUntilShown(const std::string& panel, double seconds = 10.0) {
    return RunUntil([&] { return IsShown(panel); }, seconds);
  }

 private:
  void Build(const Platform::CameraSelection& camera) {
    scene_ = std::make_unique<Engine::Scene>();
    app_.emplace(*scene_, camera, Platform::CameraPacing::Stepped, Platform::AudioInput::Tone);
  }

  HeadlessRun run_;
  Platform::HeadlessWindow window_{270, 480};
  Platform::MainLoop loop_{window_};
  std::unique_ptr<Engine::Scene> scene_;
  std::optional<Vantori::Scene::AppScene> app_;
  std::optional<std::string> language_;
};

}  // namespace Testing
