#include "platform/android/AppSettingsScreen.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/android/AppSettingsPage.h"

namespace Platform {

namespace {

struct State {
  std::unique_ptr<Engine::Scene> open;
  std::vector<std::unique_ptr<Engine::Scene>> closed;
};

State& GetState() {
  static State state;
  return state;
}

}  // namespace

void AppSettingsScreen::Open(std::string packageName) {
  State& state = GetState();
  if (state.open) return;
  // Before the page exists, so that only the app's scenes hear it go to the background; an app not yet
  // resumed from a page closed just now is still there.
  if (state.closed.empty()) {
    Engine::Application::FocusChanged().Raise(false);
    Engine::Application::PauseChanged().Raise(true);
  }
  state.open = std::make_unique<Engine::Scene>();
  // What the app shows meanwhile stays in its own scene, to be seen when it is back.
  state.open->SetSystem(true);
  AppSettingsPage::Build(*state.open, packageName);
  Engine::Log::Info("[AppSettings] Opened the settings of " + packageName);
}

bool AppSettingsScreen::IsOpen() {
  return GetState().open != nullptr;
}

void AppSettingsScreen::Close() {
  State& state = GetState();
  if (!state.open) return;
  state.closed.push_back(std::move(state.open));
  Engine::Log::Info("[AppSettings] Closed");
}

Engine::Scene* AppSettingsScreen::Scene() {
  return GetState().open.get();
}

void AppSettingsScreen::ReleaseClosed() {
  State& state = GetState();
  if (state.closed.empty()) return;
  // Taken out first: a hook of the ending page may close or open again.
  std::exchange(state.closed, {}).clear();
  // Opened again meanwhile, the app stays behind the new page.
  if (state.open) return;
  Engine::Application::PauseChanged().Raise(false);
  Engine::Application::FocusChanged().Raise(true);
}

void AppSettingsScreen::Reset() {
  State& state = GetState();
  std::exchange(state.open, nullptr).reset();
  std::exchange(state.closed, {}).clear();
}

}  // namespace Platform
