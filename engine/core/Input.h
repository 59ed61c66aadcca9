#pragma once

#include <string_view>

#include "engine/core/DeviceOrientation.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

// The device's input as the app reads it in a frame: keys, the pointer (mouse or first touch), the
// accelerometer, the gyroscope and the orientation. The window layer or a test feeds it between frames;
// the scene calls EndFrame after each tick. A press and release that both arrive between two frames
// still show as one GetKeyDown (and GetKeyUp) in the next frame. Main thread only.
class Input {
 public:
  // Held now / went down in this frame / went up in this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Repeated reports of the state a key already has (auto-repeat) change nothing.
  static void SetKey(KeyCode key, bool down);

  // In pixels from the screen's bottom-left corner.
  static Vector2 PointerPosition();
  static void SetPointerPosition(Vector2 position);
  static bool GetPointer();
  static bool GetPointerDown();
  static bool GetPointerUp();
  // Also sets the touch count to 1 or 0, as the pointer is the one touch of a mouse.
  static void SetPointerPressed(bool pressed);
  static int TouchCount();
  static void SetTouchCount(int count);
  // The scroll wheel's movement in this frame, in wheel steps: y positive away from the user, x
  // positive to the right. Setting replaces this frame's value.
  static Vector2 ScrollDelta();
  static void SetScrollDelta(Vector2 delta);

  // The text typed in this frame (UTF-8), as the keyboard or the phone's on-screen keyboard produced
  // it; control keys arrive as keys, not here. The window layer adds to it between frames.
  static std::string_view InputString();
  static void AddInputText(std::string_view text);

  // In multiples of gravity; a phone held upright reads (0, -1, 0).
  static Vector3 Acceleration();
  static void SetAcceleration(Vector3 acceleration);

  // The gyroscope runs only while enabled; while it is off the attitude reads as the identity.
  static bool GyroEnabled();
  static void SetGyroEnabled(bool enabled);
  static Quaternion GyroAttitude();
  static void SetGyroAttitude(Quaternion attitude);

  static Engine::DeviceOrientation DeviceOrientation();
  static void SetDeviceOrientation(Engine::DeviceOrientation orientation);

  // Forgets what went down or up in the frame that just ended.
  static void EndFrame();
  // Nothing held, the pointer at the origin, the device upright with an unknown orientation, for tests.
  static void Reset();
};

}  // namespace Engine
