/*
 * Runs the recording screen around one button whose current sprite is its state:
 * OnRecordButtonClick compares it with the record, stop, abort and photo pictures to decide what a
 * press does. The recording manager's events move that state on: a counter number sets the abort
 * picture, a successful start the stop picture and a successful stop the record picture. Each
 * update refreshes the time while recording and then checks for a shaken phone, which gives the
 * take up. Code that changes the sprite therefore changes behaviour, not just looks.
 */
#include "app/Common/Scripts/UI/RecordingPanel.h"

#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/StillCameraPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tweens.h"

namespace Vantori::Common {

namespace {

constexpr float kCounterShrinkSeconds = 0.75f;

}  // namespace

// ReactToCameraShake calls this method by name after a delay, so the string here and the one
// passed to Invoke must stay the same.
RecordingPanel::RecordingPanel() {
  RegisterInvocable("ReturnToMainPanel", [this] { ReturnToMainPanel(); });
}

void RecordingPanel::OnCreate() {
  const Engine::Scene& scene = GetScene();
  _deviceShakeDetector = scene.Find<DeviceShakeDetector>(Engine::Inactive::Include);
  _mainPanel = scene.Find<UI::MainPanel>(Engine::Inactive::Include);
  _stillCameraAlertPanel = scene.Find<UI::StillCameraPanel>(Engine::Inactive::Include);
  _postRecordingPanel = scene.Find<PostRecordingPanel>(Engine::Inactive::Include);
  _deviceCameraManager = scene.Find<DeviceCameraManager>(Engine::Inactive::Include);
  _recordingManager = scene.Find<RecordingManager>(Engine::Inactive::Include);

  if (RecordingManager* recording = _recordingManager.Get()) {
    recording->OnCounter.Add(this, &RecordingPanel::ShowCounterNumber);
  } else {
    Engine::Log::Warning(
        "[RecordingPanel] There is no recording manager in the scene: the record button "
        "does nothing");
  }
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  // The effect comes on either here, as the panel is shown, or in OnStartRecording once the
  // countdown is over; the flag selects one of the two.
  if (!_enableEffectAfterCountDown && camera) OnShow().Add(camera, &DeviceCameraManager::EnableEffect);
  if (auto* back = GetComponent<UI::AndroidBackButtonBehaviour>()) {
    back->OnBackButtonPressed().Add(this, &RecordingPanel::OnBackButtonClick);
  }
}

void RecordingPanel::OnEnable() {
  if (RecordingManager* recording = _recordingManager.Get()) {
    recording->OnStartRecording.Add(this, &RecordingPanel::OnStartRecording);
    recording->OnStopRecording.Add(this, &RecordingPanel::OnStopRecording);
  }
  SetBackButtonActive(true);
  // Lifts the block a shake put on the record button, which ignores presses while this is set.
  _recordingAborted = false;
  HideStillCameraAlert();
}

void RecordingPanel::OnDisable() {
  AbstractPanel::OnDisable();
  if (RecordingManager* recording = _recordingManager.Get()) {
    recording->OnStartRecording.Remove(this, &RecordingPanel::OnStartRecording);
    recording->OnStopRecording.Remove(this, &RecordingPanel::OnStopRecording);
  }
}

void RecordingPanel::OnDestroy() {
  if (RecordingManager* recording = _recordingManager.Get()) {
    recording->OnCounter.Remove(this, &RecordingPanel::ShowCounterNumber);
  }
}

void RecordingPanel::OnUpdate() {
  const RecordingManager* recording = _recordingManager.Get();
  if (recording && recording->IsRecording()) UpdateRecordingTextTime();
  ReactToCameraShake();
}

// The stored picture of the empty scene is what a moved phone spoils: the picture goes at once, the
// take is given up once, and the main panel returns when the alert has had its time.
void RecordingPanel::ReactToCameraShake() {
  if (!_abortRecordingOnCameraShake) return;
  RecordingManager* recording = _recordingManager.Get();
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  const bool recordingOrReferenceHeld =
      (recording && recording->IsRecording()) || (camera && camera->IsReferenceImageAlreadyProvided());
  if (!recordingOrReferenceHeld) return;
  const DeviceShakeDetector* detector = _deviceShakeDetector.Get();
  if (!detector || !detector->HasDeviceShaken()) return;

  if (UI::StillCameraPanel* alert = _stillCameraAlertPanel.Get()) {
    alert->Show();
    alert->HideDelayed(UiConstants::StillCameraAlertDisplayDuration);
  }
  if (camera) camera->InvalidateCurrentReferenceImage();
  // The phone may still count as shaken in later frames. The alert and the invalidation above can
  // repeat, but the abort and the delayed return happen once for each time the flag is cleared.
  if (_recordingAborted) return;
  _recordingAborted = true;
  // The result is not needed: the return to the main panel is scheduled below, whatever the abort
  // reports.
  if (recording) recording->AbortRecording([](StopRecordingResult) {});
  SetButtonSprite(_recordSprite.Get());
  SetCounterLabelActive(false);
  Invoke("ReturnToMainPanel", UiConstants::StillCameraAlertDisplayDuration);
}

// Puts the panel into its state before a take: idle picture for the current mode, with no counter,
// alert or recording time.
void RecordingPanel::UpdateContent() {
  ShowIdleSprite();
  SetCounterLabelActive(false);
  HideStillCameraAlert();
  SetRecordingInfoGroupActive(false);
}

void RecordingPanel::OnRecordButtonClick() {
  const Engine::Image* image = _recordButtonImage.Get();
  const Engine::Texture* current = image ? image->Sprite() : nullptr;
  RecordingManager* recording = _recordingManager.Get();
  // Without a picture the button's state cannot be told, and an unset sprite would match it. After a
  // shake gave the take up, the panel is on its way back to the main screen: a press then would start
  // a take (the button shows the record picture even in photo mode) that the next frame aborts.
  if (!current || !recording || _recordingAborted) return;
  // The callbacks below may run after the panel is gone, so they hold a Ref and check it instead
  // of capturing this.
  const Engine::Ref<RecordingPanel> self(this);
  // The first match wins, so the four pictures have to be different textures for each state to be
  // reachable.
  if (current == _recordSprite.Get()) {
    // Refreshes the time label before the start is requested; OnUpdate takes over once the manager
    // reports a recording.
    UpdateRecordingTextTime();
    recording->StartRecording([self](StartRecordingResult result) {
      if (RecordingPanel* panel = self.Get(); panel && result == StartRecordingResult::Error) {
        panel->ReturnToMainPanel();
      }
    });
  } else if (current == _stopSprite.Get()) {
    recording->StopRecording(0.0f, [self](StopRecordingResult result) {
      if (RecordingPanel* panel = self.Get(); panel && result == StopRecordingResult::Error) {
        panel->ReturnToMainPanel();
      }
    });
  } else if (current == _abortSprite.Get()) {
    // A press during the countdown ends here. The button goes back to the picture for the current
    // mode, and the panel stays unless it is set to return on abort.
    recording->AbortRecording([](StopRecordingResult) {});
    ShowIdleSprite();
    SetCounterLabelActive(false);
    if (_returnToMainMenuOnAbort) ReturnToMainPanel();
  } else if (current == _photoSprite.Get()) {
    // The panel goes just before the review panel comes up with the photo.
    recording->TakePhoto([self] {
      if (RecordingPanel* panel = self.Get()) panel->Hide();
    });
  }
}

void RecordingPanel::OnBackButtonClick() {
  ReturnToMainPanel();
  if (RecordingManager* recording = _recordingManager.Get())
    recording->AbortRecording([](StopRecordingResult) {});
  SetBackButtonActive(true);
}

// Hides the review panel too, so the main panel is left on its own whichever way the return came
// about.
void RecordingPanel::ReturnToMainPanel() {
  Hide();
  if (UI::MainPanel* main = _mainPanel.Get()) main->Show();
  if (PostRecordingPanel* review = _postRecordingPanel.Get()) review->Hide();
}

// Called for each number of the countdown, and switches the button to abort for as long as it
// runs.
void RecordingPanel::ShowCounterNumber(std::int32_t number) {
  if (Engine::Text* label = _counterLabel.Get()) {
    label->Owner().SetActive(true);
    label->SetText(std::to_string(number));
    Engine::Transform& transform = label->GetTransform();
    // The tween for the number before shrinks the label towards zero, so without this reset the
    // next number would start out too small to see.
    transform.SetLocalScale(Engine::Vector3::One);
    Engine::Tweens::LocalScale(transform, Engine::Vector3::Zero, kCounterShrinkSeconds)
        .SetEase(Engine::Ease::InQuart);
  }
  SetButtonSprite(_abortSprite.Get());
}

void RecordingPanel::OnStartRecording(StartRecordingResult result) {
  // A failed start is handled by the start's own callback and by the application manager.
  if (result != StartRecordingResult::Success) return;
  UpdateRecordingTextTime();
  SetButtonSprite(_stopSprite.Get());
  // The time is shown for a video only; a take in photo mode leaves the group off.
  SetRecordingInfoGroupActive(IsVideoMode());
  if (_enableEffectAfterCountDown) {
    if (DeviceCameraManager* camera = _deviceCameraManager.Get()) camera->EnableEffect();
  }
  // Taken away for the length of the recording. OnStopRecording and the next OnEnable bring it
  // back.
  SetBackButtonActive(false);
  _recordingAborted = false;
  HideStillCameraAlert();
  SetCounterLabelActive(false);
}

// A result other than success leaves the picture and the time group alone, but the back button
// returns and the panel hides either way.
void RecordingPanel::OnStopRecording(StopRecordingResult result) {
  if (result == StopRecordingResult::Success) {
    SetButtonSprite(_recordSprite.Get());
    SetRecordingInfoGroupActive(false);
  }
  SetBackButtonActive(true);
  Hide();
}

void RecordingPanel::SetBackButtonActive(bool active) {
  if (Engine::SceneObject* button = _backButton.Get()) button->SetActive(active);
}

void RecordingPanel::UpdateRecordingTextTime() {
  const RecordingManager* recording = _recordingManager.Get();
  Engine::Text* label = _recordingTimeLabel.Get();
  if (!recording || !label) return;
  label->SetText(RecordingTimeText(recording->GetRecordingTime()));
}

// Seconds are not split into minutes and hundredths are cut, not rounded: 65.25 gives 65 and 25,
// shown as 65:25.
std::string RecordingPanel::RecordingTimeText(float seconds) {
  const auto whole = static_cast<std::int32_t>(seconds);
  const auto hundredths = static_cast<std::int32_t>((seconds - static_cast<float>(whole)) * 100.0f);
  return Engine::Format("<mspace=25>{0:00}:{1:00}</mspace>", whole, hundredths);
}

bool RecordingPanel::IsVideoMode() const {
  const RecordingManager* recording = _recordingManager.Get();
  return recording && recording->GetRecordingMode() == RecordingMode::Video;
}

void RecordingPanel::SetButtonSprite(Engine::Texture* sprite) {
  if (Engine::Image* image = _recordButtonImage.Get()) image->SetSprite(sprite);
}

// IsVideoMode is false without a recording manager, so the photo picture is the fallback.
void RecordingPanel::ShowIdleSprite() {
  SetButtonSprite(IsVideoMode() ? _recordSprite.Get() : _photoSprite.Get());
}

void RecordingPanel::SetCounterLabelActive(bool active) {
  if (Engine::Text* label = _counterLabel.Get()) label->Owner().SetActive(active);
}

void RecordingPanel::SetRecordingInfoGroupActive(bool active) {
  if (Engine::SceneObject* group = _recordingInfoGroup.Get()) group->SetActive(active);
}

void RecordingPanel::HideStillCameraAlert() {
  if (UI::StillCameraPanel* alert = _stillCameraAlertPanel.Get()) alert->Hide();
}

}  // namespace Vantori::Common
