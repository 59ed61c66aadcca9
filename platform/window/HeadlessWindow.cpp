#include "platform/window/HeadlessWindow.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"

namespace Platform {

HeadlessWindow::HeadlessWindow(int width, int height) : surface_(std::max(1, width), std::max(1, height)) {
  Resize(width, height);
}

void HeadlessWindow::Resize(int width, int height) {
  // A surface needs at least one pixel; a zero size would leave nothing to paint or save.
  width = std::max(1, width);
  height = std::max(1, height);
  surface_.Resize(width, height);
  Engine::Screen::SetSize(width, height);
  orientation_.SetWindowSize(width, height);
  PublishOrientation();
}

void HeadlessWindow::SetOrientation(Engine::DeviceOrientation orientation) {
  // Chosen first, so that the turned size fits it and keeps it.
  orientation_.Choose(orientation);
  const auto [width, height] =
      DeviceOrientationSimulator::TurnedScreen(orientation, surface_.Width(), surface_.Height());
  if (width != surface_.Width() || height != surface_.Height()) {
    Resize(width, height);
  } else {
    PublishOrientation();
  }
}

void HeadlessWindow::PublishOrientation() const {
  Engine::Input::SetDeviceOrientation(orientation_.Current());
}

}  // namespace Platform
