/*
 * Keeps one shared input state that the setters write and the getters read. Key and pointer
 * reports go through Button, which records changes beside the held state. EndFrame drops those
 * changes, the scroll and the typed text, while held buttons, positions and sensor values carry
 * over. It must run after the frame's readers, or they would miss what happened.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <map>
#include <string>

namespace Engine {

namespace {

// A button's state across one frame: a press and a release in the same frame both stay visible.
struct Button {
  bool held = false;
  bool wentDown = false;
  bool wentUp = false;

  void Set(bool down) {
    if (down == held) return;
    held = down;
    (down ? wentDown : wentUp) = true;
  }
  // held stays as it is, so a button kept down still reads as held in the next frame, without a
  // second wentDown.
  void EndFrame() { wentDown = wentUp = false; }
};

struct State {
  std::map<KeyCode, Button> keys;
  Button pointer;
  Vector2 pointerPosition;
  Vector2 scrollDelta;
  std::string typed;
  int touchCount = 0;
  Vector3 acceleration{0.0f, -1.0f, 0.0f};
  bool gyroEnabled = false;
  Quaternion gyroAttitude;
  Engine::DeviceOrientation orientation = Engine::DeviceOrientation::Unknown;
};

State& GetState() {
  static State state;
  return state;
}

// A key that was never reported has no entry; the null result lets the getters answer false
// without growing the map.
const Button* Find(KeyCode key) {
  const auto& keys = GetState().keys;
  const auto found = keys.find(key);
  return found != keys.end() ? &found->second : nullptr;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
  const Button* button = Find(key);
  return button != nullptr && button->held;
}

bool Input::GetKeyDown(KeyCode key) {
  const Button* button = Find(key);
  return button != nullptr && button->wentDown;
}

bool Input::GetKeyUp(KeyCode key) {
  const Button* button = Find(key);
  return button != nullptr && button->wentUp;
}

void Input::SetKey(KeyCode key, bool down) {
  // The first report of a key creates its entry; if that report is a release, the new button
  // simply stays idle.
  GetState().keys[key].Set(down);
}

Vector2 Input::PointerPosition() {
  return GetState().pointerPosition;
}
void Input::SetPointerPosition(Vector2 position) {
  GetState().pointerPosition = position;
}
bool Input::GetPointer() {
  return GetState().pointer.held;
}
bool Input::GetPointerDown() {
  return GetState().pointer.wentDown;
}
bool Input::GetPointerUp() {
  return GetState().pointer.wentUp;
}

void Input::SetPointerPressed(bool pressed) {
  State& state = GetState();
  state.pointer.Set(pressed);
  // This overwrites any count from SetTouchCount, so a feeder with several touches has to set the
  // count after the press.
  state.touchCount = pressed ? 1 : 0;
}

int Input::TouchCount() {
  return GetState().touchCount;
}
void Input::SetTouchCount(int count) {
  GetState().touchCount = std::max(0, count);
}

Vector2 Input::ScrollDelta() {
  return GetState().scrollDelta;
}
void Input::SetScrollDelta(Vector2 delta) {
  GetState().scrollDelta = delta;
}

// The view points into the stored text, so copy it to keep it past the next AddInputText, EndFrame
// or Reset.
std::string_view Input::InputString() {
  return GetState().typed;
}
void Input::AddInputText(std::string_view text) {
  GetState().typed.append(text);
}

Vector3 Input::Acceleration() {
  return GetState().acceleration;
}
void Input::SetAcceleration(Vector3 acceleration) {
  GetState().acceleration = acceleration;
}

bool Input::GyroEnabled() {
  return GetState().gyroEnabled;
}
void Input::SetGyroEnabled(bool enabled) {
  GetState().gyroEnabled = enabled;
}

Quaternion Input::GyroAttitude() {
  const State& state = GetState();
  // An attitude set while the gyroscope is off is still stored, and shows once it is enabled.
  return state.gyroEnabled ? state.gyroAttitude : Quaternion::Identity;
}

void Input::SetGyroAttitude(Quaternion attitude) {
  GetState().gyroAttitude = attitude;
}

Engine::DeviceOrientation Input::DeviceOrientation() {
  return GetState().orientation;
}
// Within the parameter list the bare name would find Input's method, hence the namespace on the
// enumeration.
void Input::SetDeviceOrientation(Engine::DeviceOrientation orientation) {
  GetState().orientation = orientation;
}

void Input::EndFrame() {
  State& state = GetState();
  for (auto& [key, button] : state.keys) button.EndFrame();
  state.pointer.EndFrame();
  state.scrollDelta = Vector2::Zero;
  state.typed.clear();
}

void Input::Reset() {
  // Replaces everything at once, so a held key is forgotten without a wentUp.
  GetState() = State{};
}

}  // namespace Engine
