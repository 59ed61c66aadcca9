#pragma once

#include <cstdint>
#include <string>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vantori::Common {

class DeviceCameraManager;
class DeviceShakeDetector;
class PostRecordingPanel;

namespace UI {
class MainPanel;
class StillCameraPanel;
}  // namespace UI

// The screen that is up while the user records: one record button whose picture is its state (photo,
// record, stop, abort), the countdown number, the running time and a back button. It drives the
// recording manager and follows its events, and gives up the take when the phone moves while a
// recording runs or while the effect holds its picture of the empty scene, because that picture then
// no longer matches. Main thread only; it owns nothing beyond its controls.
class RecordingPanel : public UI::AbstractPanel {
 public:
  RecordingPanel();

  // Bound to the record button: what a click does depends on the picture the button shows.
  void OnRecordButtonClick();
  // Bound to the back button and, through the back-key component on this object, to the device's.
  void OnBackButtonClick();
  // Also called by name ("ReturnToMainPanel") after a delay.
  void ReturnToMainPanel();
  void UpdateContent() override;

  // The time label's text for a reading of the recording time: whole seconds and hundredths, each at
  // least two digits, at a fixed character advance.
  static std::string RecordingTimeText(float seconds);

  // Set in the scene. The first setting is read when the panel is first active.
  bool EnableEffectAfterCountDown() const { return _enableEffectAfterCountDown; }
  void SetEnableEffectAfterCountDown(bool enable) { _enableEffectAfterCountDown = enable; }
  bool ReturnToMainMenuOnAbort() const { return _returnToMainMenuOnAbort; }
  void SetReturnToMainMenuOnAbort(bool value) { _returnToMainMenuOnAbort = value; }
  Engine::Text* CounterLabel() const { return _counterLabel.Get(); }
  void SetCounterLabel(Engine::Text* label) { _counterLabel = label; }
  Engine::Image* RecordButtonImage() const { return _recordButtonImage.Get(); }
  void SetRecordButtonImage(Engine::Image* image) { _recordButtonImage = image; }
  Engine::Texture* PhotoSprite() const { return _photoSprite.Get(); }
  void SetPhotoSprite(Engine::Texture* sprite) { _photoSprite = sprite; }
  Engine::Texture* RecordSprite() const { return _recordSprite.Get(); }
  void SetRecordSprite(Engine::Texture* sprite) { _recordSprite = sprite; }
  Engine::Texture* StopSprite() const { return _stopSprite.Get(); }
  void SetStopSprite(Engine::Texture* sprite) { _stopSprite = sprite; }
  Engine::Texture* AbortSprite() const { return _abortSprite.Get(); }
  void SetAbortSprite(Engine::Texture* sprite) { _abortSprite = sprite; }
  Engine::Text* RecordingTimeLabel() const { return _recordingTimeLabel.Get(); }
  void SetRecordingTimeLabel(Engine::Text* label) { _recordingTimeLabel = label; }
  Engine::SceneObject* RecordingInfoGroup() const { return _recordingInfoGroup.Get(); }
  void SetRecordingInfoGroup(Engine::SceneObject* group) { _recordingInfoGroup = group; }
  // May be left unset: the panel then has no back button of its own.
  Engine::SceneObject* BackButton() const { return _backButton.Get(); }
  void SetBackButton(Engine::SceneObject* button) { _backButton = button; }
  bool AbortRecordingOnCameraShake() const { return _abortRecordingOnCameraShake; }
  void SetAbortRecordingOnCameraShake(bool abort) { _abortRecordingOnCameraShake = abort; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  using RecordingMode = RecordingManager::RecordingMode;
  using StartRecordingResult = RecordingManager::StartRecordingResult;
  using StopRecordingResult = RecordingManager::StopRecordingResult;

  void ShowCounterNumber(std::int32_t number);
  void OnStartRecording(StartRecordingResult result);
  void OnStopRecording(StopRecordingResult result);
  void SetBackButtonActive(bool active);
  void UpdateRecordingTextTime();
  void ReactToCameraShake();
  bool IsVideoMode() const;
  void SetButtonSprite(Engine::Texture* sprite);
  // The record or photo picture, by the current mode.
  void ShowIdleSprite();
  void SetCounterLabelActive(bool active);
  void SetRecordingInfoGroupActive(bool active);
  void HideStillCameraAlert();

  bool _enableEffectAfterCountDown = false;
  bool _returnToMainMenuOnAbort = false;
  Engine::Ref<Engine::Text> _counterLabel;
  Engine::Ref<Engine::Image> _recordButtonImage;
  Engine::Ref<Engine::Texture> _photoSprite;
  Engine::Ref<Engine::Texture> _recordSprite;
  Engine::Ref<Engine::Texture> _stopSprite;
  Engine::Ref<Engine::Texture> _abortSprite;
  Engine::Ref<Engine::Text> _recordingTimeLabel;
  Engine::Ref<Engine::SceneObject> _recordingInfoGroup;
  Engine::Ref<Engine::SceneObject> _backButton;
  bool _abortRecordingOnCameraShake = true;
  Engine::Ref<UI::MainPanel> _mainPanel;
  Engine::Ref<UI::StillCameraPanel> _stillCameraAlertPanel;
  Engine::Ref<DeviceShakeDetector> _deviceShakeDetector;
  Engine::Ref<PostRecordingPanel> _postRecordingPanel;
  Engine::Ref<DeviceCameraManager> _deviceCameraManager;
  Engine::Ref<RecordingManager> _recordingManager;
  bool _recordingAborted = false;
};

}  // namespace Vantori::Common
