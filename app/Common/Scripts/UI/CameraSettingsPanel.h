#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "platform/camera/CameraTypes.h"

namespace Vantori::Common {
class ApplicationManager;
class DeviceCameraManager;
}  // namespace Vantori::Common

namespace Vantori::Common::UI {

// The settings sheet over the live view: countdown, recording duration, automatic or manual exposure
// with ISO and exposure sliders, the flashlight signal and sound. It keeps no settings of its own:
// every choice goes straight to the recording or camera manager, and every show reads them back. Of its
// three pages (main, countdown, duration) one is visible at a time, and a show starts on the main one.
// A button's icon is the first image below the button's own object. Main thread only.
class CameraSettingsPanel : public AbstractPanel {
 public:
  using ExposureMode = Platform::ExposureMode;
  using RecordingMode = RecordingManager::RecordingMode;
  // The options of a page: each option's value and the image that shows its icon.
  using OptionImages = std::vector<std::pair<std::int32_t, Engine::Image*>>;

  void UpdateContent() override;

  // Bound to the controls in the scene.
  void OnCounterButtonClick();
  void SetCounter(int counter);
  void SetCounterIcon(Engine::Image* image);
  void OnDurationButtonClick();
  void SetDuration(int duration);
  void SetDurationIcon(Engine::Image* image);
  void OnExposureSettingsButtonClick();
  void OnIsoSliderValueChange(float value);
  void OnExposureSliderValueChange(float value);
  void OnFlashlightToggleValueChange(bool value);
  // Switching sound on without the microphone permission asks for it; the toggle turns on only once
  // it is granted.
  void OnMicrophoneToggleValueChange(bool value);

  // Set in the scene.
  void SetCounterSettingsButton(Engine::Button* button) { _counterSettingsButton = button; }
  void SetMainSettingsGroup(Engine::SceneObject* group) { _mainSettingsGroup = group; }
  void SetCounterSettingsGroup(Engine::SceneObject* group) { _counterSettingsGroup = group; }
  void SetDurationSettingsButton(Engine::Button* button) { _durationSettingsButton = button; }
  void SetDurationSettingsGroup(Engine::SceneObject* group) { _durationSettingsGroup = group; }
  void SetExposureModeButton(Engine::Button* button) { _exposureModeButton = button; }
  void SetExposureModeButtonImage(Engine::Image* image) { _exposureModeButtonImage = image; }
  void SetExposureSpriteAutomatic(Engine::Texture* sprite) { _exposureSpriteAutomatic = sprite; }
  void SetExposureSpriteManual(Engine::Texture* sprite) { _exposureSpriteManual = sprite; }
  void SetExposureSettingsGroup(Engine::SceneObject* group) { _exposureSettingsGroup = group; }
  void SetFlashlightToggle(Engine::Toggle* toggle) { _flashlightToggle = toggle; }
  void SetMicrophoneToggle(Engine::Toggle* toggle) { _microphoneToggle = toggle; }
  void SetMicrophoneIcon(Engine::Texture* sprite) { _microphoneIcon = sprite; }
  void SetNoAudioMicrophoneIcon(Engine::Texture* sprite) { _noAudioMicrophoneIcon = sprite; }
  void SetIsoSlider(Engine::Slider* slider) { _isoSlider = slider; }
  void SetExposureSlider(Engine::Slider* slider) { _exposureSlider = slider; }
  // The options offered on the countdown and duration pages, so a show can put the current value's
  // icon on the page's button.
  void SetCounterOptionImages(OptionImages options);
  void SetDurationOptionImages(OptionImages options);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFocus(bool focused) override;

 private:
  using Options = std::vector<std::pair<std::int32_t, Engine::Ref<Engine::Image>>>;

  void UpdateControlsForRecordingMode(RecordingMode mode);
  void UpdateMicrophoneToggleSprites();
  void UpdateExposureSprites(ExposureMode mode);
  void OnMicrophonePermissionRequested(bool granted);
  // Makes `page` the one visible page.
  void ShowPage(const Engine::Ref<Engine::SceneObject>& page);
  ExposureMode CurrentExposureMode() const;
  static Options ToOptions(const OptionImages& options);
  static void ShowOptionIcon(const Options& options, std::int32_t value, Engine::Button* button);

  Engine::Ref<Engine::Button> _counterSettingsButton;
  Engine::Ref<Engine::SceneObject> _mainSettingsGroup;
  Engine::Ref<Engine::SceneObject> _counterSettingsGroup;
  Engine::Ref<Engine::Button> _durationSettingsButton;
  Engine::Ref<Engine::SceneObject> _durationSettingsGroup;
  Engine::Ref<Engine::Button> _exposureModeButton;
  Engine::Ref<Engine::Image> _exposureModeButtonImage;
  Engine::Ref<Engine::Texture> _exposureSpriteAutomatic;
  Engine::Ref<Engine::Texture> _exposureSpriteManual;
  Engine::Ref<Engine::SceneObject> _exposureSettingsGroup;
  Engine::Ref<Engine::Toggle> _flashlightToggle;
  Engine::Ref<Engine::Toggle> _microphoneToggle;
  Engine::Ref<Engine::Texture> _microphoneIcon;
  Engine::Ref<Engine::Texture> _noAudioMicrophoneIcon;
  Engine::Ref<Engine::Slider> _isoSlider;
  Engine::Ref<Engine::Slider> _exposureSlider;
  Options _counterOptionImages;
  Options _durationOptionImages;

  Engine::Ref<ApplicationManager> _applicationManager;
  Engine::Ref<DeviceCameraManager> _deviceCameraManager;
  Engine::Ref<RecordingManager> _recordingManager;
  bool _userDidAudthorizedMicrophoneAccess = false;
};

}  // namespace Vantori::Common::UI
