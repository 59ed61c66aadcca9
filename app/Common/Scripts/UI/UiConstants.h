/*
 * Gathers the strings and the one duration that interface code shares with the scene and the
 * localization tables. UiManager compares panel names with the names of scene objects, while the
 * terms are keys into the tables. Each string is a single object shared by the sources that
 * include this header and is built during program start-up, whereas the duration is a compile-time
 * constant. The compiler checks the constants' names, but not whether a value matches a panel or a
 * table entry.
 */
#pragma once

#include <string>

namespace Vantori::Common {

// Names the user interface shares: the panels' registered names, the localization categories and
// terms, the link prefix of rich texts and the still-camera alert's display time. Some terms are used
// only by the sibling apps; the tables still carry them.
class UiConstants {
 public:
  // UiManager looks panels up by exact object name, so case and spaces count. A value that matches
  // no registered object makes GetPanel return null and ShowPanel do nothing, without a log entry.
  inline static const std::string SplashScreenPanelName = "Splash Screen Panel";
  inline static const std::string TutorialPanelName = "Tutorial Panel";
  inline static const std::string PermissionsBackgroundPanel = "Permissions Background Panel";
  inline static const std::string MainPanelName = "Main Panel";
  inline static const std::string RecordingPanelName = "Recording Panel";
  inline static const std::string PostRecordingPanelName = "Post Recording Panel";
  inline static const std::string AlertPanelName = "Alert Panel";
  inline static const std::string StillCameraAlertPanelName = "Still Camera Alert Panel";
  inline static const std::string DebugPanelName = "Debug Panel";
  // This value and the next are written without spaces, unlike the panel names above, and their
  // scene objects must be named the same way.
  inline static const std::string CameraDebugPanelName = "CameraDebugPanel";
  inline static const std::string DebugFpsCounterPanelName = "FPSCounterPanel";

  // How long the still-camera alert stays up, and the pause after it before the main panel returns.
  static constexpr float StillCameraAlertDisplayDuration = 1.25f;

  // A link identifier starting with this names a web address: the rest of the identifier.
  inline static const std::string LinkUrlPrefix = "url=";

  inline static const std::string LocalizationCategoryNativeLocalization = "NativeLocalization";
  inline static const std::string LocalizationCategoryData = "Data";
  inline static const std::string LocalizationCategoryPathSeparator = "/";

  // The six permission values spell "Permision" with one s, unlike the constants' names. The value
  // is the key, so changing its spelling here alone would lose the table entry.
  inline static const std::string CameraPermissionAlertTitleTerm = "CameraPermisionAlertTitle";
  inline static const std::string CameraPermissionAlertMessageTerm = "CameraPermisionAlertMessage";
  inline static const std::string MicrophonePermissionAlertTitleTerm = "MicrophonePermisionAlertTitle";
  inline static const std::string MicrophonePermissionAlertMessageTerm = "MicrophonePermisionAlertMessage";
  inline static const std::string PhotoLibraryPermissionAlertTitleTerm = "PhotoLibraryPermisionAlertTitle";
  inline static const std::string PhotoLibraryPermissionAlertMessageTerm =
      "PhotoLibraryPermisionAlertMessage";
  inline static const std::string PrivacyAndTermsTitleTerm = "PrivacyAndTermsTitle";
  inline static const std::string PrivacyAndTermsMessageTerm = "PrivacyAndTermsMessage";
  inline static const std::string AlertAcceptButtonTerm = "AlertAcceptButton";
  // The value has no "Button" in it, so search the tables for the value, not for the constant's
  // name.
  inline static const std::string AlertOpenUrlTermsButtonTerm = "AlertOpenUrlTerms";
  inline static const std::string AlertGoToSettingsButtonTerm = "AlertGoToSettingsButton";
  inline static const std::string VersionLabelTerm = "VersionLabel";
  // In the category "Data": the address differs per app and per language.
  inline static const std::string DataPrivacyAndTermsUrlSolvey = "DataPrivacyAndTermsUrlSolvey";
  inline static const std::string DataPrivacyAndTermsUrlTrovanel = "DataPrivacyAndTermsUrlTrovanel";
  inline static const std::string DataPrivacyAndTermsUrlQuorin = "DataPrivacyAndTermsUrlQuorin";

  // One name for each of the three apps that have an address term above.
  inline static const std::string AppNameQuorinTerm = "AppNameQuorin";
  inline static const std::string AppNameSolveyTerm = "AppNameSolvey";
  inline static const std::string AppNameTrovanelTerm = "AppNameTrovanel";
  inline static const std::string AlertCancelButtonTerm = "AlertCancelButton";
  inline static const std::string AlertCloseButtonTerm = "AlertCloseButton";
  inline static const std::string AlertProceedButtonTerm = "AlertProceedButton";
  // The value drops the leading "Alert" of the constant's name.
  inline static const std::string AlertAllowCameraButtonTerm = "AllowCameraButton";
  inline static const std::string AlertKeepCameraStill = "AlertKeepCameraStill";
  inline static const std::string AlertSavingMedia = "AlertSavingMedia";
  inline static const std::string ButtonContinueTerm = "ButtonContinue";
  inline static const std::string RecordingModePhotoTerm = "RecordingModePhoto";
  inline static const std::string RecordingModeVideoTerm = "RecordingModeVideo";
  // The heading constants, here and at the end of the class, have values without the word
  // "Heading".
  inline static const std::string SetSceneHeadingTerm = "SetSceneSetYourScene";
  inline static const std::string SetSceneKeepCameraStillTerm = "SetSceneKeepCameraStill";
  inline static const std::string SetSceneNoMovingObjectsTerm = "SetSceneNoMovingObjects";
  inline static const std::string SetSceneNoBlackAndWhiteObjectsTerm = "SetSceneNoBlackAndWhiteObjects";
  inline static const std::string SetScenePlainNonWhiteWallTerm = "SetScenePlainNonWhiteWall";
  inline static const std::string SetSceneBrightLightTerm = "SetSceneBrightLight";
  inline static const std::string SetSceneTapButtonToStartTerm = "SetSceneTapButtonToStart";
  inline static const std::string SetBackgroundHeadingTerm = "SetBackground";
};

}  // namespace Vantori::Common
