#pragma once

#include <string>

namespace Vantori::Common {

// Values shared across the app: stored-preference keys, asset-name suffixes, frame rates, subtitle file
// naming and timings. Some belong to the sibling apps and have no reader here; they stay so the apps
// share one list.
class Constants {
 public:
  inline static const std::string LanguageCodeDefaultLanguage = "en";
  inline static const std::string TutorialShownKey = "tutorial_shown_once";
  inline static const std::string TermsAndPrivacyAcceptedKey = "terms_and_privacy_accepted";
  inline static const std::string Trovanel_InitialProductSelected_Key = "initial_product_selected";
  inline static const std::string CameraPermissionDeniedKey = "camera_permission_denied";
  inline static const std::string MicrohpnePermissionDeniedKey = "microphone_permission_denied";
  // The user's recording choices, kept across starts: seconds of countdown, seconds of recording (0
  // for no limit), and the flashlight signal and sound as 0/1.
  inline static const std::string CountdownKey = "solvey_countdown";
  inline static const std::string DurationKey = "solvey_duration";
  inline static const std::string FlashlightSignalKey = "solvey_flashlight_signal";
  inline static const std::string AudioEnabledKey = "solvey_audio_enabled";
  static constexpr int DefaultCountdown = 0;
  static constexpr int DefaultDuration = 20;

  inline static const std::string AssetLandscapeSuffix = "_landscape";
  inline static const std::string AssetPortraitSuffix = "_portrait";

  static constexpr int TargetFrameRate = 30;
  static constexpr int TargetFrameRateDuringRecording_QuorinOnly = 30;
  static constexpr int FrameSkipDuringRecording = 1;

  inline static const std::string SubtitleFileExtension = ".srt";
  inline static const std::string SubtitleFileNameLanguageCodeSeparator = "_";

  // Lets the camera's automatic modes settle after they are locked, before the reference frame is taken.
  static constexpr float MinTimeInSecondsBetweenReferenceImageRequestAndTakeImage = 0.35f;
  inline static const std::string CameraSettingsStoreKeyPostProcessingModule = "PostProcessingModule";
};

}  // namespace Vantori::Common
