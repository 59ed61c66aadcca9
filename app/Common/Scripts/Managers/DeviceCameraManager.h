#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/Common/Scripts/Managers/DeviceCameraValues.h"
#include "engine/core/AsyncOp.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/camera/CameraManager.h"
#include "platform/camera/CameraTypes.h"

namespace Engine {
class Texture2D;
}

namespace Common::Scripts::UI {
class BackgroundImageData;
}

namespace Vantori::Common::Postprocessing {
class PostProcessingModule;
}

namespace Vantori::Common {

// The app's one owner of the device camera. It sits beside the camera package's manager on one scene
// object, starts and stops it (also on app pause and resume), hands every frame to the effect module
// it makes from its template, and shows the effect's output full screen. All camera controls of the
// app go through it: facing, focus, white balance, stabilisation, frame rate, the torch or flash
// signal, exposure and ISO (plain and on 0..1 slider scales), bias, and snapshots of all of them that
// can be stored under a key, locked for a recording and restored. It keeps the values the app wants
// (its desired values) and writes them back after a camera switch and, in manual exposure, every
// frame. Main thread only.
class DeviceCameraManager : public Engine::Component {
 public:
  using FocusMode = Platform::FocusMode;
  using ExposureMode = Platform::ExposureMode;
  using WhiteBalanceMode = Platform::WhiteBalanceMode;
  using VideoStabilizationMode = Platform::VideoStabilizationMode;
  using RequestedFrameRate = Platform::RequestedFrameRate;
  using Range = Platform::ValueRange;

  // After the camera package's manager, so each update sees the frame it took.
  static constexpr int ExecutionOrder = -150;

  DeviceCameraManager();

  // Set in the scene (before the object is first active: the effect module is made on creation).
  Engine::RawImage* CameraOutputRawImage() const { return _cameraOutputRawImage.Get(); }
  void SetCameraOutputRawImage(Engine::RawImage* image) { _cameraOutputRawImage = image; }
  const Engine::Template& PostProcessingModuleTemplate() const { return _postProcessingModuleTemplate; }
  void SetPostProcessingModuleTemplate(Engine::Template recipe) {
    _postProcessingModuleTemplate = std::move(recipe);
  }
  Engine::Text* CameraDesiredValuesDebugLabel() const { return _cameraDesiredValuesDebugLabel.Get(); }
  void SetCameraDesiredValuesDebugLabel(Engine::Text* label) { _cameraDesiredValuesDebugLabel = label; }
  Engine::Text* CameraCurrentValuesDebugLabel() const { return _cameraCurrentValuesDebugLabel.Get(); }
  void SetCameraCurrentValuesDebugLabel(Engine::Text* label) { _cameraCurrentValuesDebugLabel = label; }
  float MaxCameraExposureDurationAllowed() const { return _maxCameraExposureDurationAllowed; }
  void SetMaxCameraExposureDurationAllowed(float seconds) { _maxCameraExposureDurationAllowed = seconds; }
  float MaxCameraIsoValueAllowed() const { return _maxCameraIsoValueAllowed; }
  void SetMaxCameraIsoValueAllowed(float iso) { _maxCameraIsoValueAllowed = iso; }

  // Raised with the new mode when the device's exposure mode changes; starts with one do-nothing
  // subscriber.
  Engine::Event<ExposureMode> OnExposureModeChanged{[](ExposureMode) {}};

  Engine::RawImage* OutputRawImage() const { return _cameraOutputRawImage.Get(); }
  // The effect's output, shown on screen and recorded; null until the effect announced it.
  Engine::RenderTexture* OutputTexture() const { return _outputTexture.Get(); }
  Platform::CameraManager* CameraManager() const { return _cameraManager.Get(); }
  // Made from the template first if there is none yet.
  Postprocessing::PostProcessingModule* PostProcessingModule();
  bool SupportsManualExposure() const;
  bool SupportsTorch() const;
  bool SupportsFlash() const;
  bool SupportsFlashSignal() const { return SupportsTorch() || SupportsFlash(); }
  bool IsCameraUserFacing() const;

  // The camera package's start, unchanged: the caller waits for it and reads its fault.
  Engine::AsyncOp<> StartRunning();
  void StopRunning();

  void EnableEffect();
  void DisableEffect();
  // Shows the output texture in the raw image at the texture's aspect ratio; nothing without one.
  void AssignOutputTextureToRawImage();
  // Back ↔ front (a required facing becomes "prefer user"), then the desired values are written to
  // the camera now active.
  void SwitchCamera();

  void SetFocusPoint(float x, float y);
  void SetFocusMode(FocusMode mode);
  FocusMode GetFocusMode() const;
  void SetWhiteBalanceMode(WhiteBalanceMode mode);
  WhiteBalanceMode GetWhiteBalanceMode() const;
  void SetVideoStabilizationModes(VideoStabilizationMode mode);
  VideoStabilizationMode GetVideoStabilizationModes() const;
  std::int32_t GetFrameRate() const;
  void SetCameraPreviewFrameRate(std::int32_t fps);
  // The nearest requested-rate value; a tie goes to the larger one.
  static RequestedFrameRate GetClosestFrameRateEnum(std::int32_t value);

  // Lights the torch (or, without one, the flash) `times` times for `duration` seconds each, after
  // `initialDelay`; the caller starts it on its own component. Stopped while lit, the light stays on.
  Engine::Routine ShowFlashlightSignalCoroutine(std::int32_t times, float duration, float initialDelay);

  // Forwarded to the effect module.
  void InvalidateCurrentReferenceImage();
  void PrepareEffectWithReferenceImage();
  bool IsReferenceImageAlreadyProvided();
  float GetTimeSincePrepareEffectWithReferenceImageRequested();
  float GetLastBackgroundImageProvidedTimestamp();
  void SetBackgroundImage(const ::Common::Scripts::UI::BackgroundImageData& data);
  Engine::Texture2D* GrabCurrentFrame();

  void UpdateCameraDebugLabels();
  // A fresh snapshot of the active device; empty without one.
  std::optional<DeviceCameraValues> GetCurrentCameraValues() const;
  // The values the app wants; empty until the first frame.
  const std::optional<DeviceCameraValues>& DesiredCameraValues() const { return _desiredCamaraValues; }
  // As the latest frames reported them; -1 until one did.
  float CurrentCameraExposureDuration() const { return _currentCameraExposureDuration; }
  float CurrentCameraIso() const { return _currentCameraIso; }

  // Exposure.
  void SetExposureMode(ExposureMode mode);
  ExposureMode GetExposureMode() const;
  void SetExposureNormalized(float percentage);
  float GetExposureNormalized() const;
  void SetIsoNormalized(float percentage);
  float GetIsoNormalized() const;
  // Clamped to the usable ranges, written to the device in one call and kept as desired.
  void SetExposureDurationCamera(float durationValue, float isoValue);
  Range GetExposureRange() const;
  Range GetIsoRange() const;
  Range GetExposureBiasRange() const;
  bool IsExposureInAllowedRange(float duration) const;
  bool IsIsoInAllowedRange(float iso) const;
  // 0..1 always spans the bias −8..+8, scaled by the app's factor unless told to ignore it.
  void SetExposureBiasNormalized(float percentage, bool ignoreAppSpecificExposureFactor);
  void SetExposureBiasValue(float value);
  float GetExposureBias() const;
  float GetExposureBiasNormalized() const;
  float GetAppSpecificExposureBiasFactor() const { return _appSpecificExposureBiasFactor; }
  void SetAppSpecificExposureBiasFactor(float factor) { _appSpecificExposureBiasFactor = factor; }

  // Snapshots: a key holds one snapshot until it is restored (the first store wins).
  void StoreCurrentCameraValues(const std::string& key);
  void RestoreCameraValuesAndPurge(const std::string& key);
  void ResetCameraValuesRestoreDict();
  bool HasStoredCameraValues(const std::string& key) const;
  // Locks exposure (unless it is manual and not overridden), focus and white balance, and switches
  // stabilisation off, so the picture holds still for a reference frame.
  void SetAllCameraModesToLocked(bool overrideManualExposureIso);
  void SetAllCameraModesToLockedAndStorePreviousValues(const std::string& key,
                                                       bool overrideManualExposureIso);

  void ApplyDesiredCameraValues();
  void ApplyDesiredCameraValues_ExposureDurationIsoOnly();
  void ForceApplyDesiredCameraValues_ExposureIsoOnly();
  // Keeps manual exposure applied: some cameras drift off the manual values between frames.
  void FixExposureManualMode_Android();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnPause(bool paused) override;

  Range CalcRangeWithSafety(Range range, std::optional<float> fixedMaximum = std::nullopt) const;

 private:
  Platform::CameraDevice* Device() const;
  Postprocessing::PostProcessingModule* GetPostprocessingModuleInstance();
  void OnPostprocessInitialized(Engine::RenderTexture* renderTexture);
  void OnCameraFrame();
  void UpdateValuesWithCameraFrame();
  static Engine::Routine FlashlightSignal(Engine::Ref<DeviceCameraManager> self, std::int32_t times,
                                          float duration, float initialDelay);
  void EnableFlashlight();
  void DisableFlashlight();

  Engine::Ref<Engine::RawImage> _cameraOutputRawImage;
  Engine::Template _postProcessingModuleTemplate;
  Engine::Ref<Engine::Text> _cameraDesiredValuesDebugLabel;
  Engine::Ref<Engine::Text> _cameraCurrentValuesDebugLabel;
  float _maxCameraExposureDurationAllowed = 0.05f;
  float _maxCameraIsoValueAllowed = 1600.0f;
  float _exposureNormalizedSkewingDegree = 13.0f;
  Engine::Ref<Platform::CameraManager> _cameraManager;
  bool _runningStarted = false;
  std::optional<DeviceCameraValues> _desiredCamaraValues;
  float _currentCameraExposureDuration = -1.0f;
  float _currentCameraIso = -1.0f;
  float _appSpecificExposureBiasFactor = 1.0f;
  Engine::Ref<Postprocessing::PostProcessingModule> _postProcessingModuleInstance;
  Engine::Ref<Engine::RenderTexture> _outputTexture;
  std::map<std::string, DeviceCameraValues, std::less<>> _cameraDeviceValuesRestoreDict;
  bool _temporaryWorkaroundAndroid_WasWhiteBalanceContinuousOnce = false;
  bool _effectTemplateFailed = false;
};

}  // namespace Vantori::Common
