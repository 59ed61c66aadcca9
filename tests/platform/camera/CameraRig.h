#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture2D.h"
#include "platform/camera/CameraManager.h"
#include "platform/camera/synthetic/SyntheticCameraBackend.h"
#include "tests/support/TestScene.h"

namespace Platform {

// A scene at 30 frames a second with a camera manager on a small stepped synthetic camera.
class CameraRig {
 public:
  explicit CameraRig(const std::string& camera = "synthetic:96x54") {
    manager = &scene.Create("Camera").AddComponent<CameraManager>();
    const auto selection = CameraSelection::Parse(camera);
    EXPECT_TRUE(selection.has_value()) << camera;
    if (selection) manager->SetSource(*selection);
  }

  SyntheticCameraBackend& Backend() { return static_cast<SyntheticCameraBackend&>(*manager->Backend()); }
  CameraDevice& Device() { return *manager->ActiveDevice(); }

  // Starts the camera and steps until the start has completed (it must within two seconds).
  void Start() {
    const Engine::AsyncOp<> op = manager->StartRunning();
    for (int i = 0; i < 60 && !op.IsDone(); ++i) scene.Step();
    ASSERT_TRUE(op.Succeeded());
    ASSERT_NE(manager->ActiveDevice(), nullptr);
  }

  // The mean display value of the latest frame over all channels, 0 to 255.
  double Brightness() const { return MeanBrightness(manager->CameraTexture()); }

  // The mean display value of a picture over its colour channels, 0 to 255.
  static double MeanBrightness(const Engine::Texture2D* texture) {
    EXPECT_NE(texture, nullptr);
    if (!texture) return 0.0;
    double sum = 0.0;
    const auto pixels = texture->Rgba();
    for (std::size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    return sum / (static_cast<double>(pixels.size()) / 4.0 * 3.0);
  }

  // Mean display value of one channel (0 red, 1 green, 2 blue).
  double Channel(int channel) const {
    const auto pixels = manager->CameraTexture()->Rgba();
    double sum = 0.0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < pixels.size(); i += 4) sum += pixels[i];
    return sum / (static_cast<double>(pixels.size()) / 4.0);
  }

  Testing::TestScene scene;
  CameraManager* manager = nullptr;
};

}  // namespace Platform
