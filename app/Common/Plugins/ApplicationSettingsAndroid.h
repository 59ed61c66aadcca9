#pragma once

namespace Vantori::Common {

// Opens this app's page in the system settings through the Android bridge (on the desktop: the app's
// own settings sheet). Main thread only.
class ApplicationSettingsAndroid {
 public:
  // A bridge fault (Platform::AndroidJavaException) is not handled here: every bridge object made is
  // released and the fault reaches the caller.
  static void OpenApplicationSettings();
};

}  // namespace Vantori::Common
