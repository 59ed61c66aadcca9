#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Input.h"
#include "engine/core/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestScene.h"

namespace OrientationTesting {

using Common::Scripts::UI::DeviceOrientation;
using Common::Scripts::UI::DeviceOrientationManager;

inline std::string Show(Engine::Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A scene with the orientation manager as its first object and interface elements carrying handlers.
// The device starts with an unknown reading, so the manager starts from Portrait.
template <class Base = ::testing::Test>
class OrientationFixture : public Base {
 protected:
  OrientationFixture() {
    Engine::Input::Reset();
    manager_ = &scene_.Create("Device Orientation Manager").AddComponent<DeviceOrientationManager>();
  }
  ~OrientationFixture() override { Engine::Input::Reset(); }

  // An interface element carrying handler T, set up by `configure` before its hooks run, as the scene
  // builder does.
  template <class T>
  T& Element(const std::function<void(T&)>& configure = {}, Engine::SceneObject* parent = nullptr,
             std::string name = "Element") {
    T* handler = nullptr;
    scene_.Scene().Spawn({std::move(name),
                          [&](Engine::SceneObject& root) {
                            root.AddComponent<Engine::RectTransform>();
                            handler = &root.AddComponent<T>();
                            if (configure) configure(*handler);
                          }},
                         parent);
    return *handler;
  }

  // Reads `orientation` from the device for `frames` frames.
  void Turn(DeviceOrientation orientation, int frames = 1) {
    Engine::Input::SetDeviceOrientation(orientation);
    scene_.Step(frames);
  }

  Testing::TestScene scene_;
  DeviceOrientationManager* manager_ = nullptr;
};

}  // namespace OrientationTesting
