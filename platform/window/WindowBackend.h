#pragma once

namespace Engine {
class PaintSurface;
}

namespace Platform {

// Where frames go: a window on a display, or an off-screen buffer. The main loop pumps its events
// (which feed Engine::Input, Screen and Application), paints into its surface and presents it.
// Main thread only; the backend owns its surface.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // Delivers what happened since the previous call: input, resizes, focus, close requests.
  virtual void PumpEvents() = 0;
  // The surface of the next frame, sized like the drawable area in pixels.
  virtual Engine::PaintSurface& Surface() = 0;
  // Shows what was painted into Surface().
  virtual void Present() = 0;
  // A real display runs on the wall clock and is paced to the target frame rate; an off-screen
  // backend runs on a stepped clock as fast as it can, so its runs repeat exactly.
  virtual bool IsRealTime() const = 0;
};

}  // namespace Platform
