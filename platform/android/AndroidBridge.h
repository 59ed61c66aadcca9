#pragma once

#include <atomic>
#include <string>

#include "engine/core/Event.h"

namespace Platform {

class AndroidJavaClass;
class AndroidJavaObject;

// The desktop side of the Java bridge: what the app's intents mean here, and the count of bridge
// references still held, so that leaks show. Main thread only.
class AndroidBridge {
 public:
  // The engine's player class, whose static field "currentActivity" is the running activity.
  static constexpr const char* PlayerClassName = "com.vantori.engine.Player";

  // Raised with the package name when the app asks for its own page in the system settings. It starts
  // out with AppSettingsScreen::Open as its subscriber, so the page comes to the front.
  static Engine::Event<std::string>& OnSettingsRequested();

  // Class and object handles made and not yet released.
  static int LiveObjectCount();

  // The desktop's classes back, the settings page as the one subscriber and no page open, for tests.
  // Live handles stay counted.
  static void Reset();

 private:
  friend class AndroidJavaClass;
  friend class AndroidJavaObject;
  static void Acquire();
  static void Drop();

  static std::atomic<int> liveObjects_;
};

}  // namespace Platform
