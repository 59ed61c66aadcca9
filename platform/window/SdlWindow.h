#pragma once

#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PaintSurface.h"
#include "platform/sensors/SdlMotionSensors.h"
#include "platform/window/DeviceMotionSimulator.h"
#include "platform/window/DeviceOrientationSimulator.h"
#include "platform/window/WindowBackend.h"

union SDL_Event;

namespace Platform {

// A resizable desktop window shaped like a phone screen. Each frame the painted surface is uploaded
// to a streaming texture and shown. Mouse and first touch drive Engine::Input's pointer, the wheel its
// scroll delta, keys its keys (Escape is the back button), typed text its input string; Ctrl + arrows
// or page keys turn the simulated device (and the window with it), Ctrl+S shakes it and Ctrl+T tilts it. Each
// frame the motion sensors' reading (the machine's own, or a device lying still), moved as simulated, becomes
// Input's acceleration and, while the gyroscope is on, its attitude. Focus and minimising reach
// Engine::Application's events, closing asks it to quit, resizes set Engine::Screen. Main thread only;
// one window per process (it owns SDL's video and sensor subsystems).
class SdlWindow : public WindowBackend {
 public:
  // Null, with a log line saying why, when there is no display to open a window on.
  static std::unique_ptr<SdlWindow> Open(int width, int height, const std::string& title = "Solvey");
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Turns the simulated device. A turn the window's shape does not fit turns the window too, its sides
  // swapped, as a phone's auto-rotating screen turns; a window filling the display stays as it is.
  void SetOrientation(Engine::DeviceOrientation orientation);

  void PumpEvents() override;
  Engine::PaintSurface& Surface() override { return surface_; }
  void Present() override;
  bool IsRealTime() const override { return true; }

  // A point in window coordinates (y down, possibly scaled against the drawable's pixels) as a
  // screen point of Engine::Input: pixels, y up, the centre of the pixel under the point.
  static Engine::Vector2 PointerToScreen(float x, float y, Engine::Vector2 windowSize,
                                         Engine::Vector2 pixelSize);
  // Where a window at this place goes when it turns: its sides swapped about the same centre, then
  // shrunk (keeping its shape) and moved as little as needed to lie inside the usable area of its
  // display. An empty usable area (the display does not say) fits any window.
  static Engine::Rect TurnedPlacement(Engine::Rect window, Engine::Rect usable);

 private:
  struct Native;
  explicit SdlWindow(std::unique_ptr<Native> native);

  void UpdateSize();
  void TurnWindow();
  void PublishOrientation();
  void HandleWindowEvent(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  void HandleWheel(const SDL_Event& event);
  void HandlePointer(const SDL_Event& event);
  // True when the key was a gesture of the simulated device rather than a key the phone would see.
  bool HandleMotionKey(const SDL_Event& event);
  void PublishMotion();

  std::unique_ptr<Native> native_;
  Engine::PaintSurface surface_;
  DeviceOrientationSimulator orientation_;
  SdlMotionSensors sensors_;
  DeviceMotionSimulator motion_;
  double lastMotionReading_ = 0.0;
  bool minimized_ = false;
};

}  // namespace Platform
