#pragma once

#include "platform/android/AndroidClassDefinition.h"

namespace Platform {

// The few Java classes the app reaches on the desktop and what they do here: the engine's player class
// with the running activity, android.net.Uri, android.content.Intent, and the activity's
// startActivity, which opens the app's own settings sheet (through AndroidBridge::OnSettingsRequested).
class DesktopAndroidClasses {
 public:
  static constexpr const char* ActivityClassName = "android.app.Activity";
  static constexpr const char* IntentClassName = "android.content.Intent";
  static constexpr const char* UriClassName = "android.net.Uri";
  static constexpr const char* ApplicationDetailsSettingsAction =
      "android.settings.APPLICATION_DETAILS_SETTINGS";
  static constexpr const char* DefaultCategory = "android.intent.category.DEFAULT";

  // A fresh set, with a new activity.
  static AndroidClassMap Definitions();
};

}  // namespace Platform
