/*
 * Keeps the display values in one function-local static that the getters read and the setters
 * write without locking. The safe area follows the size until the first SetSafeArea makes it
 * independent, and Reset ties the two together again.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace Engine {

namespace {

struct State {
  int width = 540;
  int height = 960;
  Rect safeArea{0.0f, 0.0f, 540.0f, 960.0f};
  // Once true, SetSize leaves safeArea untouched; only Reset clears it.
  bool safeAreaSet = false;
  int sleepTimeout = Screen::SystemSetting;
  float dpi = 0.0f;
};

State& GetState() {
  static State state;
  return state;
}

}  // namespace

int Screen::Width() {
  return GetState().width;
}
int Screen::Height() {
  return GetState().height;
}

void Screen::SetSize(int width, int height) {
  State& state = GetState();
  state.width = std::max(0, width);
  state.height = std::max(0, height);
  if (!state.safeAreaSet) {
    state.safeArea = Rect(0.0f, 0.0f, static_cast<float>(state.width), static_cast<float>(state.height));
  }
}

Rect Screen::SafeArea() {
  return GetState().safeArea;
}

void Screen::SetSafeArea(Rect area) {
  State& state = GetState();
  state.safeArea = area;
  state.safeAreaSet = true;
}

int Screen::SleepTimeout() {
  return GetState().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
  GetState().sleepTimeout = timeout;
}

float Screen::Dpi() {
  return GetState().dpi;
}
void Screen::SetDpi(float dpi) {
  // With 0 as the first argument, NaN also becomes 0, because the comparison inside std::max
  // fails.
  GetState().dpi = std::max(0.0f, dpi);
}

void Screen::Reset() {
  GetState() = State{};
}

}  // namespace Engine
