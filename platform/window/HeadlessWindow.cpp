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
  orientation_.Choose(orientation);
  PublishOrientation();
}

void HeadlessWindow::PublishOrientation() const {
  Engine::Input::SetDeviceOrientation(orientation_.Current());
}

}  // namespace Platform
