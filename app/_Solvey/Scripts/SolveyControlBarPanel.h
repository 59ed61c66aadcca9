#pragma once

#include "app/Common/Scripts/UI/ControlBarPanelBase.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace Vantori::Solvey {

// The Solvey app's control bar: the photo/video switch with its sliding selector, the background
// picker button with a thumbnail of the chosen picture, and a pre-record step that first starts
// watching for shakes and has the effect take its picture of the empty scene. Main thread only.
class SolveyControlBarPanel : public Common::UI::ControlBarPanelBase {
 public:
  // Raised by the background picker button; starts with one do-nothing subscriber.
  Engine::Event<> OnBackgroundSelectionButtonClickAction{[] {}};

  void OnPreRecordButtonClick() override;
  // Bound to the mode labels: each slides the selector and sets the recording mode at once.
  void OnPhotoModeButtonClick();
  void OnVideoModeButtonClick();
  void OnBackgroundSelectionButtonClick();
  // The thumbnail of the chosen background, or of the default picture when there is none (null), at
  // that picture's proportions; the picker toggle goes off.
  void SetBackgroundSelectButtonImage(Engine::Texture* texture);

  // Set in the scene.
  Engine::Toggle* BackgroundSelectToggle() const { return _backgroundSelectToggle.Get(); }
  void SetBackgroundSelectToggle(Engine::Toggle* toggle) { _backgroundSelectToggle = toggle; }
  // Holds the photo and video labels side by side; its anchored x shows the chosen mode.
  Engine::RectTransform* RecordingModeToglesRoot() const { return _recordingModeToglesRoot.Get(); }
  void SetRecordingModeToglesRoot(Engine::RectTransform* root) { _recordingModeToglesRoot = root; }
  // Carries an aspect-ratio fitter on its own object.
  Engine::RawImage* BackgroundSlectionButtonImage() const { return _backgroundSlectionButtonImage.Get(); }
  void SetBackgroundSlectionButtonImage(Engine::RawImage* image) { _backgroundSlectionButtonImage = image; }
  Engine::Texture* BackgroundSelectionButtonDefaultImage() const {
    return _backgroundSelectionButtonDefaultImage.Get();
  }
  void SetBackgroundSelectionButtonDefaultImage(Engine::Texture* picture) {
    _backgroundSelectionButtonDefaultImage = picture;
  }

  // Where the selector sits for each mode, and how it gets there.
  static constexpr float PhotoModeSelectorX = -200.0f;
  static constexpr float VideoModeSelectorX = 0.0f;
  static constexpr float ModeSelectorSlideSeconds = 0.5f;

 private:
  void SlideModeSelector(float x);

  Engine::Ref<Engine::Toggle> _backgroundSelectToggle;
  Engine::Ref<Engine::RectTransform> _recordingModeToglesRoot;
  Engine::Ref<Engine::RawImage> _backgroundSlectionButtonImage;
  Engine::Ref<Engine::Texture> _backgroundSelectionButtonDefaultImage;
};

}  // namespace Vantori::Solvey
