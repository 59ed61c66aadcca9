#pragma once

#include <string>

namespace Engine {
class Scene;
}

namespace Platform {

// The system's page for the app, the desktop's stand-in for the activity that the app-details intent
// brings to the front: a scene of its own (AppSettingsPage) that the main loop runs instead of the
// app's while it is open. Opening sends the app to the background (FocusChanged(false), then
// PauseChanged(true)).
// Closing takes effect at once for IsOpen, but the page's scene lives on to the next ReleaseClosed (the
// main loop's next frame), as it may be closed from inside its own frame; only then does the app come
// back (PauseChanged(false), then FocusChanged(true)), so that what it does on resuming lands in its own
// scene, not in the page's. Main thread only.
class AppSettingsScreen {
 public:
  // Opening while open keeps the page as it is.
  static void Open(std::string packageName);
  static bool IsOpen();
  static void Close();
  // The page's scene while open, else null.
  static Engine::Scene* Scene();

  // Ends closed pages and resumes the app; call outside any frame of the page.
  static void ReleaseClosed();
  // Drops every page without telling the app, for tests.
  static void Reset();
};

}  // namespace Platform
