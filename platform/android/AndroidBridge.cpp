/*
 * Holds the settings event and the count of live handles that AndroidJavaClass and
 * AndroidJavaObject raise and lower through Acquire and Drop.
 */
#include "platform/android/AndroidBridge.h"

#include "platform/android/AndroidClassRegistry.h"
#include "platform/android/AppSettingsScreen.h"

namespace Platform {

std::atomic<int> AndroidBridge::liveObjects_{0};

Engine::Event<std::string>& AndroidBridge::OnSettingsRequested() {
  static Engine::Event<std::string> event(&AppSettingsScreen::Open);
  return event;
}

int AndroidBridge::LiveObjectCount() {
  return liveObjects_.load();
}

void AndroidBridge::Reset() {
  AndroidClassRegistry::Reset();
  OnSettingsRequested().Clear();
  // The event's initialiser runs only on first use, so the default subscriber must be added again
  // after Clear.
  OnSettingsRequested().Add(&AppSettingsScreen::Open);
  AppSettingsScreen::Reset();
}

void AndroidBridge::Acquire() {
  ++liveObjects_;
}

void AndroidBridge::Drop() {
  --liveObjects_;
}

}  // namespace Platform
