#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/Scene/AppRun.h"
#include "tools/solvey/scenario/ObjectPath.h"

namespace Testing {

// Drives an app run as a user would: taps on objects found by their path of names, keys, and frames
// between them. The run is borrowed.
class AppUser {
 public:
  explicit AppUser(AppRun& app) : app_(app) {}

  void Frames(int count) {
    int left = count;
    app_.RunUntil([&] { return --left <= 0; }, 60.0);
  }
  // A missing or ambiguous path fails the test.
  Engine::SceneObject& Object(const std::string& path) {
    const auto found = Scenarios::ObjectPath::Find(app_.Scene(), path);
    EXPECT_TRUE(found.object) << found.problem;
    return *found.object;
  }
  // Presses and releases at a screen point (pixels, y up), a frame each.
  void TapAt(Engine::Vector2 point) {
    Engine::Input::SetPointerPosition(point);
    Engine::Input::SetPointerPressed(true);
    Frames(1);
    Engine::Input::SetPointerPressed(false);
    Frames(1);
  }
  void Tap(const std::string& path) {
    const auto corners = static_cast<Engine::RectTransform&>(Object(path).GetTransform()).GetWorldCorners();
    TapAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }
  void Key(Engine::KeyCode key) {
    Engine::Input::SetKey(key, true);
    Frames(1);
    Engine::Input::SetKey(key, false);
    Frames(1);
  }

 private:
  AppRun& app_;
};

}  // namespace Testing
