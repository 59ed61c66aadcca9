#pragma once

#include "engine/core/DeviceOrientation.h"
#include "engine/ui/PaintSurface.h"
#include "platform/window/DeviceOrientationSimulator.h"
#include "platform/window/WindowBackend.h"

namespace Platform {

// A window that never opens a display: frames are painted into an off-screen surface of the given
// size, and the screen size and device orientation are whatever the command line or a test says; a turn
// to the other family (upright, landscape) swaps the screen's sides, as a phone's auto-rotating screen
// does. Input comes only from whoever drives Engine::Input directly. Main thread only.
class HeadlessWindow : public WindowBackend {
 public:
  HeadlessWindow(int width, int height);

  // Takes effect at once on Engine::Screen and Input, as a window resize or a turn of a phone would.
  void Resize(int width, int height);
  void SetOrientation(Engine::DeviceOrientation orientation);

  void PumpEvents() override {}
  Engine::PaintSurface& Surface() override { return surface_; }
  void Present() override {}
  bool IsRealTime() const override { return false; }

 private:
  void PublishOrientation() const;

  Engine::PaintSurface surface_;
  DeviceOrientationSimulator orientation_;
};

}  // namespace Platform
