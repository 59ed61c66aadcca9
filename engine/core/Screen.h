#pragma once

#include "engine/core/Rect.h"

namespace Engine {

// The display as the app sees it, in pixels: size, the safe area not covered by notches and system
// bars, pixel density and how long the device may stay idle before it dims. The window layer feeds it
// (tests set it directly); the app reads it. Main thread only.
class Screen {
 public:
  // Sleep time-outs other than a number of seconds.
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  static int Width();
  static int Height();
  // Sizes below zero count as zero. Until a safe area is set, the safe area follows the full screen.
  static void SetSize(int width, int height);

  static Rect SafeArea();
  static void SetSafeArea(Rect area);

  // Seconds of inactivity before the display dims, or NeverSleep, or SystemSetting (the default).
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  // Dots per inch; 0 when the display does not tell.
  static float Dpi();
  static void SetDpi(float dpi);

  // Back to a 540 x 960 portrait screen with the full screen safe, for tests.
  static void Reset();
};

}  // namespace Engine
