/*
 * Connects the controls of a camera settings sheet to the recording, camera and application
 * managers found in the scene. UpdateContent pulls the managers' state into the controls, while
 * the button, slider and toggle handlers push changes the other way and store the countdown,
 * duration, flashlight and sound choices in the preferences. While the panel is enabled, two
 * manager events keep the mode-dependent controls and exposure sprite current. ShowPage switches
 * between the main, countdown and duration pages; the exposure sliders' group is shown and hidden
 * separately.
 */
#include "app/Common/Scripts/UI/CameraSettingsPanel.h"

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"

namespace Vantori::Common::UI {

namespace {

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(active);
}

// The image that shows a button's current choice sits below the button, whose own image is its
// background.
Engine::Image* IconOf(const Engine::Button* button) {
  if (!button) return nullptr;
  for (const auto& child : button->Owner().Children()) {
    // Inactive images count too, and the first child that yields one wins, so the order of the
    // children matters if a button has several.
    if (auto* image = child->GetComponentInChildren<Engine::Image>(Engine::Inactive::Include)) return image;
  }
  return nullptr;
}

// Leaves the button's icon as it was when either side is missing.
void CopySprite(const Engine::Image* from, Engine::Button* to) {
  Engine::Image* icon = IconOf(to);
  if (from && icon) icon->SetSprite(from->Sprite());
}

}  // namespace

void CameraSettingsPanel::SetCounterOptionImages(OptionImages options) {
  _counterOptionImages = ToOptions(options);
}

void CameraSettingsPanel::SetDurationOptionImages(OptionImages options) {
  _durationOptionImages = ToOptions(options);
}

void CameraSettingsPanel::OnCreate() {
  // Looked up once, inactive objects included. A manager that is not found leaves its reference
  // null, which is why the methods below test each one before use.
  _applicationManager = GetScene().Find<ApplicationManager>(Engine::Inactive::Include);
  _deviceCameraManager = GetScene().Find<DeviceCameraManager>(Engine::Inactive::Include);
  _recordingManager = GetScene().Find<RecordingManager>(Engine::Inactive::Include);
  SetActive(_counterSettingsGroup, false);
  SetActive(_durationSettingsGroup, false);
}

// Each subscription made here is removed in OnDisable, so showing the panel repeatedly does not
// stack up calls.
void CameraSettingsPanel::OnEnable() {
  if (RecordingManager* recording = _recordingManager.Get())
    recording->OnRecordingModeSet.Add(this, &CameraSettingsPanel::UpdateControlsForRecordingMode);
  if (DeviceCameraManager* camera = _deviceCameraManager.Get())
    camera->OnExposureModeChanged.Add(this, &CameraSettingsPanel::UpdateExposureSprites);
}

void CameraSettingsPanel::OnDisable() {
  AbstractPanel::OnDisable();
  if (RecordingManager* recording = _recordingManager.Get())
    recording->OnRecordingModeSet.Remove(this, &CameraSettingsPanel::UpdateControlsForRecordingMode);
  if (DeviceCameraManager* camera = _deviceCameraManager.Get())
    camera->OnExposureModeChanged.Remove(this, &CameraSettingsPanel::UpdateExposureSprites);
}

// Values are set without notifying, because a notified change would reach the sliders' and
// toggles' listeners as if the user had made it, and the slider handlers here switch the camera to
// manual exposure.
void CameraSettingsPanel::UpdateContent() {
  const DeviceCameraManager* camera = _deviceCameraManager.Get();
  const RecordingManager* recording = _recordingManager.Get();
  const ApplicationManager* application = _applicationManager.Get();

  if (camera) {
    if (Engine::Slider* slider = _exposureSlider.Get())
      slider->SetValueWithoutNotify(camera->GetExposureNormalized());
    if (Engine::Slider* slider = _isoSlider.Get()) slider->SetValueWithoutNotify(camera->GetIsoNormalized());
  }

  // Facing the user, the light points away from whoever is filmed: no signal, whatever the option says.
  const bool userFacing = camera && camera->IsCameraUserFacing();
  if (Engine::Toggle* toggle = _flashlightToggle.Get()) {
    // With the option on and the user-facing camera active, the toggle shows off and cannot be
    // touched, yet the stored option stays on and shows again with the other camera.
    toggle->SetIsOnWithoutNotify(recording && recording->UseFlashlightSignal() && !userFacing);
    toggle->SetInteractable(camera && camera->SupportsFlashSignal() && !userFacing);
  }
  if (Engine::Button* button = _exposureModeButton.Get())
    button->SetInteractable(camera && camera->SupportsManualExposure());

  ShowPage(_mainSettingsGroup);
  SetActive(_exposureSettingsGroup, CurrentExposureMode() == ExposureMode::Manual);

  if (Engine::Toggle* toggle = _microphoneToggle.Get()) {
    // Shows on only if sound is enabled and access is held, so a choice kept from before access
    // was withdrawn reads as off.
    toggle->SetIsOnWithoutNotify(recording && recording->GetIsAudioEnabled() && application &&
                                 application->GetHasUserAuthorizedMicrophoneAccess());
  }

  if (recording) {
    ShowOptionIcon(_counterOptionImages, recording->GetCounter(), _counterSettingsButton.Get());
    ShowOptionIcon(_durationOptionImages, recording->GetRecordingDuration(), _durationSettingsButton.Get());
  }

  // Comes after the microphone toggle is set, since the sprites are picked from its on state. With
  // no recording manager the mode is None, which hides the microphone toggle and the duration
  // button.
  UpdateControlsForRecordingMode(recording ? recording->GetRecordingMode() : RecordingMode::None);
}

void CameraSettingsPanel::OnCounterButtonClick() {
  ShowPage(_counterSettingsGroup);
}

// Applies the value to the running manager and stores it under its key, then returns to the main
// page. The button's icon is changed separately, by SetCounterIcon.
void CameraSettingsPanel::SetCounter(int counter) {
  if (RecordingManager* recording = _recordingManager.Get()) recording->SetCounter(counter);
  Engine::Preferences::SetInt(Constants::CountdownKey, counter);
  ShowPage(_mainSettingsGroup);
}

void CameraSettingsPanel::SetCounterIcon(Engine::Image* image) {
  CopySprite(image, _counterSettingsButton.Get());
}

void CameraSettingsPanel::OnDurationButtonClick() {
  ShowPage(_durationSettingsGroup);
}

void CameraSettingsPanel::SetDuration(int duration) {
  if (RecordingManager* recording = _recordingManager.Get()) recording->SetRecordingDuration(duration);
  Engine::Preferences::SetInt(Constants::DurationKey, duration);
  ShowPage(_mainSettingsGroup);
}

void CameraSettingsPanel::SetDurationIcon(Engine::Image* image) {
  CopySprite(image, _durationSettingsButton.Get());
}

void CameraSettingsPanel::OnExposureSettingsButtonClick() {
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  if (!camera) return;
  // Locked and Manual both go back to Continuous; only Continuous goes to Locked. From Manual, one
  // press gives Continuous and a second gives Locked.
  if (camera->GetExposureMode() != ExposureMode::Continuous) {
    camera->SetExposureMode(ExposureMode::Continuous);
  } else {
    camera->SetExposureMode(ExposureMode::Locked);
    // The sliders start from the values at which the camera was frozen.
    if (Engine::Slider* slider = _isoSlider.Get()) slider->SetValueWithoutNotify(camera->GetIsoNormalized());
    if (Engine::Slider* slider = _exposureSlider.Get())
      slider->SetValueWithoutNotify(camera->GetExposureNormalized());
  }
  // Read back rather than assumed, so the slider group and the sprite follow the mode the camera
  // reports.
  const ExposureMode mode = camera->GetExposureMode();
  SetActive(_exposureSettingsGroup, mode != ExposureMode::Continuous);
  UpdateExposureSprites(mode);
}

// The first move after a lock takes the camera from Locked to Manual. The mode button's image need
// not change, as both modes use the manual sprite.
void CameraSettingsPanel::OnIsoSliderValueChange(float value) {
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  if (!camera) return;
  camera->SetExposureMode(ExposureMode::Manual);
  camera->SetIsoNormalized(value);
}

void CameraSettingsPanel::OnExposureSliderValueChange(float value) {
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  if (!camera) return;
  camera->SetExposureMode(ExposureMode::Manual);
  camera->SetExposureNormalized(value);
}

void CameraSettingsPanel::OnFlashlightToggleValueChange(bool value) {
  if (RecordingManager* recording = _recordingManager.Get()) recording->SetUseFlashlightSignal(value);
  Engine::Preferences::SetInt(Constants::FlashlightSignalKey, value ? 1 : 0);
}

// Switching on succeeds at once only if access is already held; otherwise permission is requested
// and OnMicrophonePermissionRequested finishes the job. With no application manager, a switch to
// on ends as off and stores nothing.
void CameraSettingsPanel::OnMicrophoneToggleValueChange(bool value) {
  Engine::Toggle* toggle = _microphoneToggle.Get();
  RecordingManager* recording = _recordingManager.Get();
  ApplicationManager* application = _applicationManager.Get();
  // Starts from off, so the toggle does not claim sound while a permission request is pending. Not
  // notifying keeps this from calling the handler again.
  if (toggle) toggle->SetIsOnWithoutNotify(false);
  if (!value) {
    if (recording) recording->SetAudioEnabled(false);
    Engine::Preferences::SetInt(Constants::AudioEnabledKey, 0);
  } else if (application && application->GetHasUserAuthorizedMicrophoneAccess()) {
    if (recording) recording->SetAudioEnabled(true);
    Engine::Preferences::SetInt(Constants::AudioEnabledKey, 1);
    if (toggle) toggle->SetIsOnWithoutNotify(true);
  } else if (application) {
    // The answer comes on a later frame, when the panel may be gone.
    Engine::Ref<CameraSettingsPanel> self(this);
    application->RequestMicrophonePermission([self](bool granted) {
      if (CameraSettingsPanel* panel = self.Get()) panel->OnMicrophonePermissionRequested(granted);
    });
  }
  // Last, because it reads the toggle state settled above; during a pending request it shows the
  // muted icon.
  UpdateMicrophoneToggleSprites();
}

// A refusal needs no change to the toggle, which the change handler has already put to off; it
// only brings up the alert.
void CameraSettingsPanel::OnMicrophonePermissionRequested(bool granted) {
  if (granted) {
    if (Engine::Toggle* toggle = _microphoneToggle.Get()) toggle->SetIsOnWithoutNotify(true);
    if (RecordingManager* recording = _recordingManager.Get()) recording->SetAudioEnabled(true);
    Engine::Preferences::SetInt(Constants::AudioEnabledKey, 1);
  } else if (ApplicationManager* application = _applicationManager.Get()) {
    application->ShowMicrophonePermissionDeniedAlert();
  }
  UpdateMicrophoneToggleSprites();
}

void CameraSettingsPanel::OnFocus(bool focused) {
  const ApplicationManager* application = _applicationManager.Get();
  if (!application) return;
  // Read on a loss of focus as well, which records the state before leaving. False at the loss and
  // true at the gain switches sound on; true at both leaves a muted microphone muted.
  const bool authorized = application->GetHasUserAuthorizedMicrophoneAccess();
  // The denied alert sends the user to the system settings; access granted there while the app was
  // away switches sound on without a further tap.
  const bool grantedWhileAway = focused && authorized && !_userDidAudthorizedMicrophoneAccess;
  // Kept on a gain too, so that a second gain without a loss between does not switch sound on again.
  _userDidAudthorizedMicrophoneAccess = authorized;
  // Takes the same path as a tap, so the manager, the preference and the toggle change together;
  // access was just confirmed, so no request is expected.
  if (grantedWhileAway) OnMicrophoneToggleValueChange(true);
}

// Sound and duration apply to video only, so any other mode hides both controls.
void CameraSettingsPanel::UpdateControlsForRecordingMode(RecordingMode mode) {
  const bool video = mode == RecordingMode::Video;
  if (Engine::Toggle* toggle = _microphoneToggle.Get()) toggle->Owner().SetActive(video);
  if (Engine::Button* button = _durationSettingsButton.Get()) button->Owner().SetActive(video);
  UpdateMicrophoneToggleSprites();
  UpdateExposureSprites(CurrentExposureMode());
}

void CameraSettingsPanel::UpdateMicrophoneToggleSprites() {
  Engine::Toggle* toggle = _microphoneToggle.Get();
  if (!toggle) return;
  Engine::Texture* sprite = toggle->IsOn() ? _microphoneIcon.Get() : _noAudioMicrophoneIcon.Get();
  if (auto* image = toggle->GetComponent<Engine::Image>()) image->SetSprite(sprite);
  // The toggle's own image and its check graphic get the same sprite, so the icon is right whether
  // or not the check is drawn. A graphic that is null or not an image is skipped.
  if (auto* check = dynamic_cast<Engine::Image*>(toggle->GetGraphic())) check->SetSprite(sprite);
}

// Locked and Manual share one sprite; only Continuous shows the automatic one.
void CameraSettingsPanel::UpdateExposureSprites(ExposureMode mode) {
  Engine::Log::Info(Engine::Format("UpdateExposureSprites, Mode: {0}", mode));
  if (Engine::Image* image = _exposureModeButtonImage.Get()) {
    image->SetSprite(mode == ExposureMode::Continuous ? _exposureSpriteAutomatic.Get()
                                                      : _exposureSpriteManual.Get());
  }
}

// Turns on the group equal to the given page and turns off the other two, so the argument has to
// be one of these three; another object would hide them all.
void CameraSettingsPanel::ShowPage(const Engine::Ref<Engine::SceneObject>& page) {
  // Without the page the sheet stays as it is rather than showing none.
  if (!page) return;
  SetActive(_mainSettingsGroup, page == _mainSettingsGroup);
  SetActive(_counterSettingsGroup, page == _counterSettingsGroup);
  SetActive(_durationSettingsGroup, page == _durationSettingsGroup);
}

// Without a camera this reads Continuous, which keeps the slider group hidden and the automatic
// sprite showing.
CameraSettingsPanel::ExposureMode CameraSettingsPanel::CurrentExposureMode() const {
  const DeviceCameraManager* camera = _deviceCameraManager.Get();
  return camera ? camera->GetExposureMode() : ExposureMode::Continuous;
}

// Keeps the given order, which decides between duplicates: ShowOptionIcon stops at the first
// match.
CameraSettingsPanel::Options CameraSettingsPanel::ToOptions(const OptionImages& options) {
  Options held;
  held.reserve(options.size());
  for (const auto& [value, image] : options) held.emplace_back(value, image);
  return held;
}

// With options 0, 3 and 10, a value of 3 copies the second image; a value of 5 matches none and
// the button keeps its present icon.
void CameraSettingsPanel::ShowOptionIcon(const Options& options, std::int32_t value, Engine::Button* button) {
  for (const auto& [optionValue, image] : options) {
    if (optionValue == value) {
      CopySprite(image.Get(), button);
      return;
    }
  }
}

}  // namespace Vantori::Common::UI
