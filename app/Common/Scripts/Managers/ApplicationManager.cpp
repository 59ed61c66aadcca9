/*
 * Start-up here is a chain of small steps, each of which hands over to the next. OnFirstFrame
 * starts StartSequence, which waits for consent and asks for the camera permission; that answer
 * leads to the microphone, then the tutorial, and at last InitializeCameraCoroutine, which swaps
 * the permissions background for the main panel. Steps that follow a dialog or a system prompt are
 * delayed calls made by name, so they depend on the names OnCreate registers. The managers found
 * in OnCreate are shared by all of it and may be missing, so each use checks them first. The
 * recording events and the debug panels stand outside the chain.
 */
#include "app/Common/Scripts/Managers/ApplicationManager.h"

#include <exception>
#include <utility>

#include "app/Common/Plugins/ApplicationSettingsAndroid.h"
#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "app/Common/Scripts/Utils/VantoriCommonAppUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Waits.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/localization/Localization.h"
#include "platform/permissions/Permissions.h"

namespace Vantori::Common {

namespace {

constexpr const char* kCameraPermission = "android.permission.CAMERA";
constexpr const char* kMicrophonePermission = "android.permission.RECORD_AUDIO";
// Between a permission answer or a declined consent and the next step of the chain.
constexpr float kChainDelay = 0.25f;

std::string Translate(std::string_view term) {
  return Platform::Localization::GetTranslation(term);
}

// Conditions of routines are made outside them: the compiler mishandles a lambda in a routine that
// captures the routine's own values.
std::function<bool()> IsClosed(Engine::Ref<UI::TutorialPanel> panel) {
  // A panel that was destroyed counts as closed, as does one whose own object is inactive. Without
  // the null test, a panel that goes away while it is open would be read through a dead reference.
  return [panel] { return panel.Get() == nullptr || !panel->Owner().ActiveSelf(); };
}

// A key that was never stored reads as 0, so a first start counts as not agreed. StartSequence
// passes this function itself as its wait condition.
bool IsConsentStored() {
  return Engine::Preferences::GetInt(Constants::TermsAndPrivacyAcceptedKey, 0) != 0;
}

}  // namespace

// Finds the other managers, applies the screen and frame rate settings, and registers the steps
// that are called by name. The searches include inactive objects, so a manager that is switched
// off at launch is found too.
void ApplicationManager::OnCreate() {
  _uiManager = GetScene().Find<UI::UiManager>(Engine::Inactive::Include);
  _deviceCameraManager = GetScene().Find<DeviceCameraManager>(Engine::Inactive::Include);
  _recordingManager = GetScene().Find<RecordingManager>(Engine::Inactive::Include);
  Engine::Screen::SetSleepTimeout(Engine::Screen::NeverSleep);
  Engine::Application::SetTargetFrameRate(Constants::TargetFrameRate);

  // The names must match the strings handed to Invoke elsewhere in this class letter for letter;
  // the compiler cannot check them. A new delayed step needs its own entry here.
  RegisterInvocable("RequestAgreementOnPrivacyAndTerms", [this] { RequestAgreementOnPrivacyAndTerms(); });
  RegisterInvocable("RequestCameraPermission", [this] { RequestCameraPermission(); });
  RegisterInvocable("RequestMicrophonePermission", [this] { RequestMicrophonePermission(); });
  RegisterInvocable("ShowCameraPermissionDeniedAlert", [this] { ShowCameraPermissionDeniedAlert(); });
  RegisterInvocable("ShowCameraPermissionDeniedAlert_DontAskAgain",
                    [this] { ShowCameraPermissionDeniedAlert_DontAskAgain(); });
  RegisterInvocable("PlayTutorial", [this] { PlayTutorial(); });
}

void ApplicationManager::OnFirstFrame() {
  StartRoutine(StartSequence());
}

// Works out the wanted rate afresh every frame, so it falls back by itself once a recording ends.
// Outside a recording it is 30; during one in the Quorin variant it is 60 when forced and 30
// otherwise. The engine is only told when its current target differs, which also undoes a rate set
// from elsewhere.
void ApplicationManager::OnUpdate() {
  int wanted = Constants::TargetFrameRate;
  // The variant is asked last: without a bundle identifier the question is logged, and not every frame.
  if (_recordingManager && _recordingManager->IsRecording() &&
      ::Common::Scripts::VantoriCommonAppUtils::IsAppQuorin())
    wanted = _force60FpsApplicationFrameRate ? 60 : Constants::TargetFrameRateDuringRecording_QuorinOnly;
  if (Engine::Application::TargetFrameRate() != wanted) Engine::Application::SetTargetFrameRate(wanted);
}

// With consent already stored the wait on it ends without a dialog: the splash goes after about 2
// seconds, and the camera permission is asked for about half a second later, once
// BeforeCameraPermissionRequest has ended.
Engine::Routine ApplicationManager::StartSequence() {
  co_await Engine::Wait(2.0f);
  RequestAgreementOnPrivacyAndTerms();
  // The request above returns while its dialog is still open, so the stored value is what this
  // waits for. A refusal leaves it unset, and the routine stays here while the dialog comes back.
  co_await Engine::Until(IsConsentStored);
  if (_uiManager) _uiManager->HidePanel(UiConstants::SplashScreenPanelName);
  co_await Engine::Wait(0.5f);
  // Run as a routine of its own and awaited, so an override may take as many frames as it likes
  // before the permission prompt appears.
  co_await StartRoutine(BeforeCameraPermissionRequest());
  Engine::Log::Info(Engine::Format("Continuing here {0}", Engine::Time::SinceStart()));
  RequestCameraPermission();
}

// The base version has nothing to show and only lets one frame pass.
Engine::Routine ApplicationManager::BeforeCameraPermissionRequest() {
  co_await Engine::NextFrame();
}

void ApplicationManager::PlayTutorial() {
  StartRoutine(PlayTutorialCoroutine());
}

void ApplicationManager::PlayTutorialDelayed(bool /*value*/) {
  Invoke("PlayTutorial", kChainDelay);
}

// Both ways through end in InitializeCamera, so the camera start follows whether the tutorial is
// played, skipped or absent.
Engine::Routine ApplicationManager::PlayTutorialCoroutine() {
  Engine::Log::Info("[ApplicationManager] PlayTutorialCoroutine");
  auto* tutorial = GetScene().Find<UI::TutorialPanel>(Engine::Inactive::Include);
  if (Engine::Preferences::GetInt(Constants::TutorialShownKey, 0) != 0) {
    Engine::Log::Info("[ApplicationManager] PlayTutorialCoroutine - Skipping tutorial, already known");
    InitializeCamera();
    co_return;
  }
  Engine::Log::Info("[ApplicationManager] PlayTutorialCoroutine - Playing tutorial");
  if (tutorial) {
    // The wait below spans many frames, in which the panel may be destroyed, so it goes by this
    // reference and not by the raw pointer.
    Engine::Ref<UI::TutorialPanel> panel = tutorial;
    tutorial->PlayTurorial();
    co_await Engine::Until(IsClosed(panel));
  } else {
    // Nothing would ever close a tutorial that is not there; the camera must not wait for it.
    Engine::Log::Warning("[ApplicationManager] PlayTutorialCoroutine - No tutorial panel in the scene");
  }
  // Stored only after the panel has closed. An app that is ended in the middle of the tutorial
  // plays it again on the next start.
  Engine::Preferences::SetInt(Constants::TutorialShownKey, 1);
  InitializeCamera();
}

void ApplicationManager::InitializeCamera() {
  Engine::Log::Info("[ApplicationManager] InitializeCamera");
  StartRoutine(InitializeCameraCoroutine());
}

// Starts the camera and reveals the main panel once it runs. Two flags guard it:
// _initializingCamera while a run is under way and _initialized after a run that succeeded, which
// nothing in this class clears again.
Engine::Routine ApplicationManager::InitializeCameraCoroutine() {
  Engine::Log::Info("[ApplicationManager] InitializeCameraCoroutine");
  // A second call leaves the flag to the routine that is running, so that a third cannot start the
  // camera twice.
  if (_initialized || _initializingCamera) co_return;
  _initializingCamera = true;
  Engine::AsyncOp<> start;
  if (_deviceCameraManager) {
    start = _deviceCameraManager->StartRunning();
  } else {
    // A missing manager is turned into a failed operation, so it takes the same path below as a
    // camera that would not start.
    start = Engine::AsyncOp<>::Failed("there is no camera manager in the scene");
  }
  // The camera is already starting during this second, so the two overlap. A start that takes 0.4
  // seconds goes on after 1 second, and one that takes 3 seconds goes on after about 3.
  co_await Engine::Wait(1.0f);
  // The operation itself is awaited, not a condition that captures it (see IsClosed).
  co_await start;
  if (!start.Succeeded()) {
    Engine::Log::Info("==== Exception, InitializeCameraCoroutine ===");
    Engine::Log::Exception(start.Fault());
    Engine::Log::Info("====");
    // With the flag cleared and _initialized still false, a later InitializeCamera call may try
    // again.
    _initializingCamera = false;
    co_return;
  }
  if (_uiManager) _uiManager->HidePanel(UiConstants::PermissionsBackgroundPanel);
  co_await Engine::Wait(0.5f);
  if (_uiManager) _uiManager->ShowPanel(UiConstants::MainPanelName);
  _initialized = true;
  _initializingCamera = false;
}

// Asks for consent, and asks again after each refusal until it is given. Acceptance does not call
// the next step: it only stores the value that StartSequence is waiting for.
void ApplicationManager::RequestAgreementOnPrivacyAndTerms() {
  // The labels are set separately from the dialog call, and the permission alerts set other ones,
  // so each dialog sets its own before it is shown.
  Platform::NativeDialog::SetLabels(Translate(UiConstants::AlertAcceptButtonTerm),
                                    Translate(UiConstants::AlertOpenUrlTermsButtonTerm), "");
  if (IsConsentStored()) return;
  Engine::Log::Info("RequestCameraPermission - TermsRequestNow:");
  Engine::Ref<ApplicationManager> self = this;
  Platform::NativeDialog::ShowSelectDialog(
      Translate(UiConstants::PrivacyAndTermsTitleTerm), Translate(UiConstants::PrivacyAndTermsMessageTerm),
      [self](bool accepted) {
        ApplicationManager* manager = self.Get();
        if (!manager) return;
        Engine::Log::Info(
            Engine::Format("RequestCameraPermission - TermsRequestDone with Result:{0}", accepted));
        if (accepted) {
          Engine::Preferences::SetInt(Constants::TermsAndPrivacyAcceptedKey, 1);
          return;
        }
        // The next dialog is scheduled before the terms page is opened, so it comes back even when
        // there is no address to open.
        manager->Invoke("RequestAgreementOnPrivacyAndTerms", kChainDelay);
        const std::string url = ::Common::Scripts::VantoriCommonAppUtils::GetLocalizedPrivacyAndTermsUrl();
        if (!url.empty()) Engine::Application::OpenURL(url);
      });
}

// A permission already held leads straight on to the microphone. Otherwise the answer picks the
// next step: granted goes to the microphone, and both kinds of refusal go to the alert, which
// sends the user to the settings and then back here. That circle ends when the permission is found
// granted or the user dismisses the alert, which quits.
void ApplicationManager::RequestCameraPermission() {
  Engine::Log::Info("RequestCameraPermission");
  if (Platform::Permissions::HasUserAuthorizedPermission(kCameraPermission)) {
    Engine::Log::Info("RequestCameraPermission -- 2");
    RequestMicrophonePermission();
    return;
  }
  Engine::Log::Info("RequestCameraPermission -- 1");
  Engine::Ref<ApplicationManager> self = this;
  // Builds one handler for each answer. The handler keeps only the pointer to the step's name, so
  // the name must outlive the prompt, as string literals do. The permission name it receives is
  // not needed.
  auto later = [self](const char* operation) {
    return [self, operation](const std::string&) {
      if (ApplicationManager* manager = self.Get()) manager->Invoke(operation, kChainDelay);
    };
  };
  Platform::PermissionCallbacks callbacks;
  callbacks.denied = later("ShowCameraPermissionDeniedAlert");
  callbacks.granted = later("RequestMicrophonePermission");
  callbacks.deniedAndDontAskAgain = later("ShowCameraPermissionDeniedAlert_DontAskAgain");
  Engine::Log::Info("RequestCameraPermission -- 1.5 - Requesting Now!");
  Platform::Permissions::RequestUserPermission(kCameraPermission, std::move(callbacks));
}

// Kept apart from the plain refusal by its name and log line only; the user gets the same alert.
void ApplicationManager::ShowCameraPermissionDeniedAlert_DontAskAgain() {
  Engine::Log::Info("RequestCameraPermission - ShowCameraPermissionDeniedAlert_DontAskAgain");
  ShowCameraPermissionDeniedAlert();
}

void ApplicationManager::ShowCameraPermissionDeniedAlert() {
  Engine::Log::Info("RequestCameraPermission - ShowCameraPermissionDeniedAlert");
  // Asked again also when the settings could not be opened, so the alert comes back.
  ShowGoToSettingsAlert(UiConstants::CameraPermissionAlertTitleTerm,
                        UiConstants::CameraPermissionAlertMessageTerm, "RequestCameraPermission");
}

// No step follows the settings here, so the microphone is not asked for again by this alert.
void ApplicationManager::ShowMicrophonePermissionDeniedAlert() {
  ShowGoToSettingsAlert(UiConstants::MicrophonePermissionAlertTitleTerm,
                        UiConstants::MicrophonePermissionAlertMessageTerm, nullptr);
}

// The name in afterSettings is held as a bare pointer until the user answers, so pass a string
// literal, and one that is registered in OnCreate.
void ApplicationManager::ShowGoToSettingsAlert(std::string_view titleTerm, std::string_view messageTerm,
                                               const char* afterSettings) {
  Platform::NativeDialog::SetLabels("", "", Translate(UiConstants::AlertGoToSettingsButtonTerm));
  Engine::Ref<ApplicationManager> self = this;
  Platform::NativeDialog::ShowSubmitDialog(Translate(titleTerm), Translate(messageTerm),
                                           [self, afterSettings](bool toSettings) {
                                             ApplicationManager* manager = self.Get();
                                             if (!manager) return;
                                             if (!toSettings) {
                                               Engine::Application::Quit();
                                               return;
                                             }
                                             // A bridge fault is caught inside this call, so the
                                             // follow-up below is reached either way.
                                             manager->OpenApplicationSettings();
                                             if (afterSettings) manager->Invoke(afterSettings, kChainDelay);
                                           });
}

// The start-up form of the request. Capturing this directly is sound because the other overload
// either calls back at once or first checks that the manager still exists. By the time a grant
// arrives here, recording sound has been switched on, so a stored choice of 0 has to switch it off
// afterwards. With no stored choice the default of 1 leaves it on.
void ApplicationManager::RequestMicrophonePermission() {
  RequestMicrophonePermission([this](bool granted) {
    // A user who switched sound off keeps it off, though the microphone may be used.
    if (granted && _recordingManager && Engine::Preferences::GetInt(Constants::AudioEnabledKey, 1) == 0)
      _recordingManager->SetAudioEnabled(false);
    PlayTutorialDelayed(granted);
  });
}

// When the permission is already held, the callback runs before this method returns; otherwise it
// runs with the user's answer. Callers must cope with both. Sound is switched on before the
// callback, so the callback has the last word on it.
void ApplicationManager::RequestMicrophonePermission(std::function<void(bool)> onAfterPermissionRequested) {
  Engine::Log::Info("RequestMicrophonePermission");
  if (Platform::Permissions::HasUserAuthorizedPermission(kMicrophonePermission)) {
    SwitchRecordingToMicrophone();
    if (onAfterPermissionRequested) onAfterPermissionRequested(true);
    return;
  }
  Engine::Log::Info("Has not been granted");
  Engine::Ref<ApplicationManager> self = this;
  // The three handlers below share this one callback instead of each holding a copy. It may be
  // empty, so each tests it before the call.
  auto answer = std::make_shared<std::function<void(bool)>>(std::move(onAfterPermissionRequested));
  Platform::PermissionCallbacks callbacks;
  callbacks.granted = [self, answer](const std::string&) {
    ApplicationManager* manager = self.Get();
    if (!manager) return;
    manager->SwitchRecordingToMicrophone();
    if (*answer) (*answer)(true);
  };
  callbacks.denied = [self, answer](const std::string&) {
    if (self.Get() && *answer) (*answer)(false);
  };
  callbacks.deniedAndDontAskAgain = [self, answer](const std::string&) {
    if (!self.Get()) return;
    if (*answer) (*answer)(false);
    Engine::Log::Info("It goes here");
  };
  Platform::Permissions::RequestUserPermission(kMicrophonePermission, std::move(callbacks));
}

void ApplicationManager::SwitchRecordingToMicrophone() {
  if (_recordingManager) _recordingManager->SetAudioEnabled(true);
}

void ApplicationManager::OpenApplicationSettings() {
  // A bridge that fails must not take the app down with it: the user can still go on.
  try {
    // Anything thrown here is caught, not only bridge faults, so callers can carry on with their
    // next step.
    ApplicationSettingsAndroid::OpenApplicationSettings();
  } catch (...) {
    Engine::Log::Info("==== Exception, OpenApplicationSettings ===");
    Engine::Log::Exception(std::current_exception());
    Engine::Log::Info("====");
  }
}

void ApplicationManager::OnEnable() {
  if (!_recordingManager) return;
  // The pointers name virtual methods, so an override in a variant receives the events. OnDisable
  // has to remove exactly these pairs, or enabling the component again would subscribe it twice.
  _recordingManager->OnStartRecording.Add(this, &ApplicationManager::OnStartRecording);
  _recordingManager->OnStopRecording.Add(this, &ApplicationManager::OnStopRecording);
}

void ApplicationManager::OnDisable() {
  // Disabling ends the routines, the camera's initialisation among them; a later one may start.
  _initializingCamera = false;
  if (!_recordingManager) return;
  _recordingManager->OnStartRecording.Remove(this, &ApplicationManager::OnStartRecording);
  _recordingManager->OnStopRecording.Remove(this, &ApplicationManager::OnStopRecording);
}

bool ApplicationManager::GetHasUserAuthorizedMicrophoneAccess() const {
  return Platform::Permissions::HasUserAuthorizedPermission(kMicrophonePermission);
}

// Only a failed start is acted on here; other results leave the panels as they are.
void ApplicationManager::OnStartRecording(StartRecordingResult result) {
  if (result != StartRecordingResult::Error) return;
  Engine::Log::Info("[ApplicationManager] Handled Start Recording Error");
  ReturnToMainPanel();
}

void ApplicationManager::OnStopRecording(StopRecordingResult result) {
  if (result != StopRecordingResult::Error) return;
  Engine::Log::Info("[ApplicationManager] Handled Stop Recording Error");
  ReturnToMainPanel();
}

void ApplicationManager::ReturnToMainPanel() {
  if (!_uiManager) return;
  _uiManager->HidePanel(UiConstants::PostRecordingPanelName);
  _uiManager->ShowPanel(UiConstants::MainPanelName);
}

namespace {

// A static inside a function is set to false on first use, so it can be read or set at any point
// of start-up. Returning a reference lets the getter and the setter share the one value.
bool& DebugPanelsSwitch() {
  static bool allowed = false;
  return allowed;
}

}  // namespace

bool ApplicationManager::DebugPanelsAllowed() {
  return DebugPanelsSwitch();
}

void ApplicationManager::SetDebugPanelsAllowed(bool allowed) {
  DebugPanelsSwitch() = allowed;
}

// The camera debug panel is hidden even when this one may not be shown. ShowCameraDebugPanel does
// the same the other way round, so opening one closes the other. The frame rate counter is
// independent and can stay up beside either.
void ApplicationManager::ShowMainDebugPanel() {
  HideCameraDebugPanel();
  if (IsMainDebugPanelAllowed() && _uiManager) _uiManager->ShowPanel(UiConstants::DebugPanelName);
}

void ApplicationManager::ShowCameraDebugPanel() {
  HideMainDebugPanel();
  if (IsCameraDebugPanelAllowed() && _uiManager) _uiManager->ShowPanel(UiConstants::CameraDebugPanelName);
}

void ApplicationManager::ShowFpsCounterPanel() {
  if (IsFpsCounterPanelAllowed() && _uiManager) _uiManager->ShowPanel(UiConstants::DebugFpsCounterPanelName);
}

void ApplicationManager::HideMainDebugPanel() {
  if (_uiManager) _uiManager->HidePanel(UiConstants::DebugPanelName);
}

void ApplicationManager::HideCameraDebugPanel() {
  if (_uiManager) _uiManager->HidePanel(UiConstants::CameraDebugPanelName);
}

void ApplicationManager::HideFPSCounterPanel() {
  if (_uiManager) _uiManager->HidePanel(UiConstants::DebugFpsCounterPanelName);
}

// Without a UI manager this reads as not active, as the two tests below do. The toggles then take
// their show branch, which does nothing in that case.
bool ApplicationManager::IsMainDebugPanelActiveSelf() const {
  return _uiManager && _uiManager->IsPanelActiveSelf(UiConstants::DebugPanelName);
}

bool ApplicationManager::IsCameraDebugPanelActiveSelf() const {
  return _uiManager && _uiManager->IsPanelActiveSelf(UiConstants::CameraDebugPanelName);
}

bool ApplicationManager::IsFpsCounterPanelActiveSelf() const {
  return _uiManager && _uiManager->IsPanelActiveSelf(UiConstants::DebugFpsCounterPanelName);
}

// Goes by the panel's actual state and not a remembered one, so it stays right when the panel was
// closed by other means. While debug panels are not allowed, it can still hide an open panel but
// shows none.
void ApplicationManager::ToggleMainDebugPanel() {
  if (IsMainDebugPanelActiveSelf()) {
    HideMainDebugPanel();
    return;
  }
  HideCameraDebugPanel();
  ShowMainDebugPanel();
}

void ApplicationManager::ToggleCameraDebugPanel() {
  if (IsCameraDebugPanelActiveSelf()) {
    HideCameraDebugPanel();
    return;
  }
  HideMainDebugPanel();
  ShowCameraDebugPanel();
}

void ApplicationManager::ToggleFpsCounterPanel() {
  if (IsFpsCounterPanelActiveSelf()) {
    HideFPSCounterPanel();
    return;
  }
  ShowFpsCounterPanel();
}

}  // namespace Vantori::Common
