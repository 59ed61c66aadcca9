#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/PostProcessing/PassThroughModule.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Format.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "platform/camera/CameraManager.h"
#include "platform/camera/synthetic/SyntheticCameraBackend.h"
#include "tests/platform/camera/CameraRig.h"
#include "tests/support/TestScene.h"

namespace CameraAppTesting {

using Platform::ExposureMode;
using Platform::FocusMode;
using Platform::VideoStabilizationMode;
using Platform::WhiteBalanceMode;
using Vantori::Common::DeviceCameraManager;

// A camera device that passes every call to a synthetic one and notes the mode writes it gets; a test
// can make it deny focus or white-balance modes (report them unsupported and ignore them), as some
// phones do.
class SpyCameraDevice : public Platform::CameraDevice {
 public:
  explicit SpyCameraDevice(Platform::CameraDevice& inner) : inner_(inner) {}

  std::set<FocusMode> deniedFocusModes;
  std::set<WhiteBalanceMode> deniedWhiteBalanceModes;
  std::vector<FocusMode> focusWrites;
  std::vector<WhiteBalanceMode> whiteBalanceWrites;

  std::string Name() const override { return inner_.Name(); }
  Platform::CameraFacing Facing() const override { return inner_.Facing(); }
  FocusMode GetFocusMode() const override { return inner_.GetFocusMode(); }
  bool IsFocusModeSupported(FocusMode mode) const override {
    return !deniedFocusModes.contains(mode) && inner_.IsFocusModeSupported(mode);
  }
  void SetFocusMode(FocusMode mode) override {
    focusWrites.push_back(mode);
    if (!deniedFocusModes.contains(mode)) inner_.SetFocusMode(mode);
  }
  bool IsFocusPointSupported() const override { return inner_.IsFocusPointSupported(); }
  void SetFocusPoint(float x, float y) override { inner_.SetFocusPoint(x, y); }
  ExposureMode GetExposureMode() const override { return inner_.GetExposureMode(); }
  bool IsExposureModeSupported(ExposureMode mode) const override {
    return inner_.IsExposureModeSupported(mode);
  }
  void SetExposureMode(ExposureMode mode) override { inner_.SetExposureMode(mode); }
  float ExposureBias() const override { return inner_.ExposureBias(); }
  Platform::ValueRange ExposureBiasRange() const override { return inner_.ExposureBiasRange(); }
  void SetExposureBias(float bias) override { inner_.SetExposureBias(bias); }
  float ExposureDuration() const override { return inner_.ExposureDuration(); }
  Platform::ValueRange ExposureDurationRange() const override { return inner_.ExposureDurationRange(); }
  float Iso() const override { return inner_.Iso(); }
  Platform::ValueRange IsoRange() const override { return inner_.IsoRange(); }
  void SetExposureDurationAndIso(float seconds, float iso) override {
    inner_.SetExposureDurationAndIso(seconds, iso);
  }
  WhiteBalanceMode GetWhiteBalanceMode() const override { return inner_.GetWhiteBalanceMode(); }
  bool IsWhiteBalanceModeSupported(WhiteBalanceMode mode) const override {
    return !deniedWhiteBalanceModes.contains(mode) && inner_.IsWhiteBalanceModeSupported(mode);
  }
  void SetWhiteBalanceMode(WhiteBalanceMode mode) override {
    whiteBalanceWrites.push_back(mode);
    if (!deniedWhiteBalanceModes.contains(mode)) inner_.SetWhiteBalanceMode(mode);
  }
  VideoStabilizationMode GetVideoStabilizationMode() const override {
    return inner_.GetVideoStabilizationMode();
  }
  bool IsVideoStabilizationModeSupported(VideoStabilizationMode mode) const override {
    return inner_.IsVideoStabilizationModeSupported(mode);
  }
  void SetVideoStabilizationMode(VideoStabilizationMode mode) override {
    inner_.SetVideoStabilizationMode(mode);
  }
  int FrameRate() const override { return inner_.FrameRate(); }
  int DefaultFrameRate() const override { return inner_.DefaultFrameRate(); }
  std::vector<int> SupportedFrameRates() const override { return inner_.SupportedFrameRates(); }
  void SetFrameRate(int fps) override { inner_.SetFrameRate(fps); }
  bool HasTorch() const override { return inner_.HasTorch(); }
  float TorchLevel() const override { return inner_.TorchLevel(); }
  void SetTorchLevel(float level) override { inner_.SetTorchLevel(level); }
  bool HasFlash() const override { return inner_.HasFlash(); }
  Platform::FlashMode GetFlashMode() const override { return inner_.GetFlashMode(); }
  void SetFlashMode(Platform::FlashMode mode) override { inner_.SetFlashMode(mode); }

 private:
  Platform::CameraDevice& inner_;
};

// The stepped synthetic source with its two cameras (0 back, 1 front) behind spies.
class SpyCameraBackend : public Platform::CameraBackend {
 public:
  explicit SpyCameraBackend(const Platform::SyntheticCameraOptions& options)
      : inner_(options, Platform::CameraPacing::Stepped),
        spies_{SpyCameraDevice(inner_.Device(0)), SpyCameraDevice(inner_.Device(1))} {}

  std::string Describe() const override { return inner_.Describe(); }
  int DeviceCount() const override { return inner_.DeviceCount(); }
  SpyCameraDevice& Device(int index) override { return spies_.at(static_cast<std::size_t>(index)); }
  Engine::AsyncOp<> Start(int index) override { return inner_.Start(index); }
  Engine::AsyncOp<> Stop() override { return inner_.Stop(); }
  Platform::FrameExchange& Frames() override { return inner_.Frames(); }
  void Pump() override { inner_.Pump(); }

  Platform::SyntheticCameraBackend& Synthetic() { return inner_; }

 private:
  Platform::SyntheticCameraBackend inner_;
  std::array<SpyCameraDevice, 2> spies_;
};

// A small, quick synthetic camera; tests change the fields that stand in for other phones.
inline Platform::SyntheticCameraOptions SmallCamera() {
  Platform::SyntheticCameraOptions options;
  options.width = 96;
  options.height = 54;
  return options;
}

// The app's camera scene: an inactive object with the camera package's manager and the app's camera
// manager (a pass-through effect as its module template, a raw image with an aspect-ratio fitter on a
// canvas as its output), the managers the effect module looks for, then the object activated.
class CameraAppRig {
 public:
  explicit CameraAppRig(const Platform::SyntheticCameraOptions& options = SmallCamera()) {
    canvas = &scene.Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    Engine::SceneObject& output = scene.Create("Camera Output", canvas);
    output.AddComponent<Engine::RectTransform>();
    rawImage = &output.AddComponent<Engine::RawImage>();
    fitter = &output.AddComponent<Engine::AspectRatioFitter>();

    recording = &scene.Create("Recording Manager").AddComponent<Vantori::Common::RecordingManager>();
    scene.Create("Device Orientation Manager").AddComponent<Common::Scripts::UI::DeviceOrientationManager>();
    // Switched off: the camera's tests run without the app's start-up and its dialogs.
    scene.Create("Application Manager").AddComponent<Vantori::Common::ApplicationManager>().SetEnabled(false);
    Engine::SceneObject& debug = scene.Create("Debug Panel", canvas);
    debug.AddComponent<Engine::RectTransform>();
    auto& debugPanel = debug.AddComponent<Vantori::Common::UI::DebugPanel>();
    Engine::SceneObject& sliders = scene.Create("Sliders", &debug);
    debugPanel.SetSlidersRoot(&sliders.AddComponent<Engine::RectTransform>());

    cameraObject = &scene.Create("Device Camera");
    cameraObject->SetActive(false);
    camera = &cameraObject->AddComponent<Platform::CameraManager>();
    auto backend = std::make_unique<SpyCameraBackend>(options);
    backend_ = backend.get();
    camera->SetBackend(std::move(backend));
    manager = &cameraObject->AddComponent<DeviceCameraManager>();
    manager->SetPostProcessingModuleTemplate(
        {"Pass Through Module", [](Engine::SceneObject& root) {
           root.AddComponent<Vantori::Common::Postprocessing::PassThroughModule>();
         }});
    manager->SetCameraOutputRawImage(rawImage);
    cameraObject->SetActive(true);
  }

  // The app's start, stepped until it has completed (within two seconds); the first frame comes in
  // the frame that sees the completion.
  void Start() {
    const Engine::AsyncOp<> op = manager->StartRunning();
    for (int i = 0; i < 60 && !op.IsDone(); ++i) scene.Step();
    ASSERT_TRUE(op.Succeeded());
    ASSERT_NE(camera->ActiveDevice(), nullptr);
    ASSERT_TRUE(manager->DesiredCameraValues().has_value());
  }

  // The running camera (a spy over the synthetic one).
  SpyCameraDevice& Device() { return static_cast<SpyCameraDevice&>(*camera->ActiveDevice()); }
  SpyCameraDevice& Device(int index) { return backend_->Device(index); }
  Platform::SyntheticCameraBackend& Synthetic() { return backend_->Synthetic(); }

  // The mean display value of the latest camera frame over all channels, 0 to 255.
  double Brightness() const { return Platform::CameraRig::MeanBrightness(camera->CameraTexture()); }

  // The entries logged since the last call (or since the rig was made).
  std::vector<Engine::LogEntry> NewEntries() {
    const auto entries = scene.Log().Entries();
    std::vector<Engine::LogEntry> fresh(
        entries.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, entries.size())), entries.end());
    seen_ = entries.size();
    return fresh;
  }
  // Their texts, of every level or of one.
  std::vector<std::string> NewLines() {
    std::vector<std::string> lines;
    for (const auto& e : NewEntries()) lines.push_back(e.text);
    return lines;
  }
  std::vector<std::string> NewLines(Engine::LogLevel level) {
    std::vector<std::string> lines;
    for (const auto& e : NewEntries()) {
      if (e.level == level) lines.push_back(e.text);
    }
    return lines;
  }
  void ForgetLines() { seen_ = scene.Log().Entries().size(); }

  Testing::TestScene scene;
  Engine::SceneObject* canvas = nullptr;
  Engine::RawImage* rawImage = nullptr;
  Engine::AspectRatioFitter* fitter = nullptr;
  Vantori::Common::RecordingManager* recording = nullptr;
  Engine::SceneObject* cameraObject = nullptr;
  Platform::CameraManager* camera = nullptr;
  DeviceCameraManager* manager = nullptr;

 private:
  SpyCameraBackend* backend_ = nullptr;
  std::size_t seen_ = 0;
};

// How a range reads in the log lines: both numbers in parentheses.
inline std::string RangeText(Platform::ValueRange range) {
  return Engine::Format("({0}, {1})", range.min, range.max);
}

}  // namespace CameraAppTesting
