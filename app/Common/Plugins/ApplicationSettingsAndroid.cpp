#include "app/Common/Plugins/ApplicationSettingsAndroid.h"

#include <string>

#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidJavaClass.h"
#include "platform/android/AndroidJavaObject.h"

namespace Vantori::Common {

namespace {
constexpr int FlagActivityNewTask = 0x10000000;
}

// Every handle is a local, so whichever step raises, the ones made before it are released on the way out.
void ApplicationSettingsAndroid::OpenApplicationSettings() {
  Platform::AndroidJavaClass player(Platform::AndroidBridge::PlayerClassName);
  Platform::AndroidJavaObject activity = player.GetStaticObject("currentActivity");
  std::string packageName = activity.CallString("getPackageName");
  Platform::AndroidJavaClass uriClass("android.net.Uri");
  Platform::AndroidJavaObject uri = uriClass.CallStaticObject("fromParts", {"package", packageName, nullptr});
  Platform::AndroidJavaObject intent("android.content.Intent",
                                     {"android.settings.APPLICATION_DETAILS_SETTINGS", uri});
  intent.Call("addCategory", {"android.intent.category.DEFAULT"});
  intent.Call("setFlags", {FlagActivityNewTask});
  activity.Call("startActivity", {intent});
}

}  // namespace Vantori::Common
