/*
 * Runs the device camera behind the live picture, hands its frames to an effect module and puts
 * that module's output on screen. Each camera frame first refreshes the measured exposure values,
 * then goes to the module, which is spawned from a template on demand and announces its output
 * texture through an event. Two sets of values live side by side: what the last frame measured,
 * and the desired values, which the first frame with a device seeds and the setters then update.
 * Desired values are reapplied after a camera switch and while exposure is manual; keyed snapshots
 * serve temporary changes.
 */
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

#include "app/Common/Scripts/PostProcessing/PostProcessingModule.h"
#include "app/Common/Scripts/Utils/MathUtils.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Waits.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"

namespace Vantori::Common {

namespace {

const Engine::Color kOpaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);
const Engine::Color kOpaqueWhite(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

DeviceCameraManager::DeviceCameraManager() = default;

// Null when there is no manager and also when the manager has no active device. The device is
// looked up at each call and not kept, because it can come and go as the camera starts, stops or
// switches; callers test the result before use.
Platform::CameraDevice* DeviceCameraManager::Device() const {
  Platform::CameraManager* manager = _cameraManager.Get();
  return manager ? manager->ActiveDevice() : nullptr;
}

void DeviceCameraManager::OnCreate() {
  _cameraManager = GetComponent<Platform::CameraManager>();
  if (!_cameraManager) {
    Engine::Log::Error("[DeviceCameraManager] No camera manager on " + Owner().Name() +
                       ": the camera stays off");
  }
  // Black until the first frame, so the screen never shows an empty texture's colour.
  if (Engine::RawImage* image = _cameraOutputRawImage.Get()) image->SetColor(kOpaqueBlack);
  // The return value is dropped on purpose: the call is here to spawn the effect copy, so that it
  // exists before the first frame asks for it.
  GetPostprocessingModuleInstance();
}

// Frames arrive only between this and OnDisable, which removes the same handler. Both rely on the
// manager that OnCreate looked up.
void DeviceCameraManager::OnEnable() {
  if (Platform::CameraManager* manager = _cameraManager.Get()) {
    manager->OnFrameReady().Add(this, &DeviceCameraManager::OnCameraFrame);
  }
}

void DeviceCameraManager::OnDisable() {
  if (Platform::CameraManager* manager = _cameraManager.Get()) {
    manager->OnFrameReady().Remove(this, &DeviceCameraManager::OnCameraFrame);
  }
}

void DeviceCameraManager::OnUpdate() {
  UpdateCameraDebugLabels();
  FixExposureManualMode_Android();
}

void DeviceCameraManager::OnPause(bool paused) {
  // A camera that was never started stays off through a pause and resume. The stop made below
  // leaves _runningStarted set, and that is what lets the resume start the camera again.
  if (!_runningStarted) return;
  if (paused) {
    StopRunning();
  } else {
    StartRunning();
  }
}

Postprocessing::PostProcessingModule* DeviceCameraManager::PostProcessingModule() {
  return GetPostprocessingModuleInstance();
}

// Returns the live effect copy, spawning it when there is none. The result is null if the template
// is unset or carries no module, and _effectTemplateFailed then makes that answer final, so
// callers have to test for null. Should a good copy be destroyed later, the handle reads empty and
// the next call spawns another one.
Postprocessing::PostProcessingModule* DeviceCameraManager::GetPostprocessingModuleInstance() {
  if (auto* instance = _postProcessingModuleInstance.Get()) return instance;
  // A template that gave no module is not copied again for every frame.
  if (_effectTemplateFailed) return nullptr;
  if (!_postProcessingModuleTemplate.build) {
    _effectTemplateFailed = true;
    Engine::Log::Error("[DeviceCameraManager] No effect template is set: frames are not processed");
    return nullptr;
  }
  // The copy becomes a child of this component's object. The search for the module includes
  // inactive objects, so a template whose module starts switched off is still accepted.
  Engine::SceneObject& copy = GetScene().Spawn(_postProcessingModuleTemplate, &Owner());
  auto* instance =
      copy.GetComponentInChildren<Postprocessing::PostProcessingModule>(Engine::Inactive::Include);
  if (!instance) {
    _effectTemplateFailed = true;
    Engine::Log::Error("[DeviceCameraManager] The effect template " + _postProcessingModuleTemplate.name +
                       " carries no effect module: frames are not processed");
    // Without this the useless copy would stay in the scene under this object.
    GetScene().Destroy(copy);
    return nullptr;
  }
  // Subscribed before the module is handed to a caller, so the output texture it announces once it
  // gets frames is not missed.
  instance->OnInitialized.Add(this, &DeviceCameraManager::OnPostprocessInitialized);
  _postProcessingModuleInstance = instance;
  return instance;
}

// A null texture is stored too, but the assignment then returns early, so the image keeps whatever
// texture it showed before.
void DeviceCameraManager::OnPostprocessInitialized(Engine::RenderTexture* renderTexture) {
  Engine::Log::Info(Engine::Format("OnPostprocessInitialized null texture?: {0}", renderTexture == nullptr));
  _outputTexture = renderTexture;
  AssignOutputTextureToRawImage();
}

void DeviceCameraManager::AssignOutputTextureToRawImage() {
  Engine::RenderTexture* texture = _outputTexture.Get();
  Engine::RawImage* image = _cameraOutputRawImage.Get();
  if (!texture || !image) return;
  image->SetTexture(texture);
  if (auto* fitter = image->Owner().GetComponent<Engine::AspectRatioFitter>()) {
    // Both sides are cast before the division: a 1080 by 1920 texture gives 0.5625, where an
    // integer division would give 0 and collapse the picture.
    fitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
  }
}

bool DeviceCameraManager::SupportsManualExposure() const {
  const Platform::CameraDevice* device = Device();
  return device && device->IsExposureModeSupported(ExposureMode::Manual);
}

bool DeviceCameraManager::SupportsTorch() const {
  const Platform::CameraDevice* device = Device();
  return device && device->HasTorch();
}

bool DeviceCameraManager::SupportsFlash() const {
  const Platform::CameraDevice* device = Device();
  return device && device->HasFlash();
}

bool DeviceCameraManager::IsCameraUserFacing() const {
  // A device implies a manager, so the manager needs no check of its own here. The answer follows
  // the facing that was requested, not one read from the device, and is false while no device is
  // active.
  return Device() && _cameraManager->RequestedFacing() == Platform::FacingRequest::PreferUser;
}

Engine::AsyncOp<> DeviceCameraManager::StartRunning() {
  Engine::Log::Info("[DeviceCamaraManager] Start Running");
  _runningStarted = true;
  if (Platform::CameraManager* manager = _cameraManager.Get()) return manager->StartRunning();
  // The operation returned without a manager has already failed, so a caller that waits on it gets
  // the error at once instead of waiting for a camera that cannot start.
  Engine::AsyncOp<> failed;
  failed.Fail(std::make_exception_ptr(std::runtime_error("no camera manager to start")));
  return failed;
}

void DeviceCameraManager::StopRunning() {
  Engine::Log::Info("[DeviceCamaraManager] Stop Running");
  if (Platform::CameraManager* manager = _cameraManager.Get()) manager->StopRunning();
}

void DeviceCameraManager::EnableEffect() {
  if (auto* module = GetPostprocessingModuleInstance()) module->SetEnabled(true);
}

void DeviceCameraManager::DisableEffect() {
  if (auto* module = GetPostprocessingModuleInstance()) module->SetEnabled(false);
}

void DeviceCameraManager::SwitchCamera() {
  Platform::CameraManager* manager = _cameraManager.Get();
  if (!manager) return;
  // A toggle with two outcomes: a request for the user side becomes one for the world side, and
  // whatever else was requested becomes the user side.
  manager->SetRequestedFacing(manager->RequestedFacing() == Platform::FacingRequest::PreferUser
                                  ? Platform::FacingRequest::PreferWorld
                                  : Platform::FacingRequest::PreferUser);
  if (_desiredCamaraValues) {
    // Applied from a copy, because ApplyValues is handed this manager, whose setters write into
    // _desiredCamaraValues. Reading from the member itself could mix values already changed
    // halfway into the rest. The other methods that apply desired values copy them for the same
    // reason.
    const DeviceCameraValues desired = *_desiredCamaraValues;
    desired.ApplyValues(*this, false);
  }
  // Reads the handle directly instead of going through the getter: a module that does not exist
  // yet has nothing to be told, and none should be spawned just for this.
  if (auto* module = _postProcessingModuleInstance.Get()) module->OnAfterCameraFacingChanged();
}

// Coordinates are fractions and are clamped to 0..1, so 1.2 becomes 1. Unlike the focus mode, the
// point is not recorded in the desired values, so reapplying them does not bring it back.
void DeviceCameraManager::SetFocusPoint(float x, float y) {
  Platform::CameraDevice* device = Device();
  if (!device || !device->IsFocusPointSupported()) return;
  device->SetFocusPoint(std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f));
}

// The desired mode changes only together with the device. A mode the device does not support, or a
// call without a device, leaves both as they were, so a later reapply does not ask for a refused
// mode.
void DeviceCameraManager::SetFocusMode(FocusMode mode) {
  Platform::CameraDevice* device = Device();
  if (!device) return;
  if (device->IsFocusModeSupported(mode)) {
    device->SetFocusMode(mode);
    if (_desiredCamaraValues) _desiredCamaraValues->SetFocusMode(mode);
    Engine::Log::Info(
        Engine::Format("[DeviceCameraManager][SetFocusMode] Successfully set focus mode to: {0}", mode));
  } else {
    Engine::Log::Info(
        Engine::Format("[DeviceCameraManager][SetFocusMode] Device does not support focus mode: {0}", mode));
  }
}

DeviceCameraManager::FocusMode DeviceCameraManager::GetFocusMode() const {
  const Platform::CameraDevice* device = Device();
  return device ? device->GetFocusMode() : FocusMode::Continuous;
}

void DeviceCameraManager::SetWhiteBalanceMode(WhiteBalanceMode mode) {
  Platform::CameraDevice* device = Device();
  if (!device) return;
  Engine::Log::Info(Engine::Format("Try Set WhiteBalanceMode To: {0}", mode));
  // Some phones deny a white-balance lock that they perform; one that started automatic gets the mode anyway.
  if (_temporaryWorkaroundAndroid_WasWhiteBalanceContinuousOnce ||
      device->IsWhiteBalanceModeSupported(mode)) {
    device->SetWhiteBalanceMode(mode);
    if (_desiredCamaraValues) _desiredCamaraValues->SetWhiteBalanceMode(mode);
    // The mode is read back from the device and not taken from the argument, because the
    // workaround above may have asked for a mode the device says it does not support.
    Engine::Log::Info(Engine::Format("WhiteBalanceMode mode was set to: {0}", device->GetWhiteBalanceMode()));
  } else {
    Engine::Log::Info(Engine::Format("WhiteBalanceMode note supported, keeping previous mode: {0}",
                                     device->GetWhiteBalanceMode()));
  }
}

DeviceCameraManager::WhiteBalanceMode DeviceCameraManager::GetWhiteBalanceMode() const {
  const Platform::CameraDevice* device = Device();
  return device ? device->GetWhiteBalanceMode() : WhiteBalanceMode::Continuous;
}

void DeviceCameraManager::SetVideoStabilizationModes(VideoStabilizationMode mode) {
  Platform::CameraDevice* device = Device();
  if (!device || !device->IsVideoStabilizationModeSupported(mode)) return;
  device->SetVideoStabilizationMode(mode);
  if (_desiredCamaraValues) _desiredCamaraValues->SetVideoStabilizationMode(mode);
}

DeviceCameraManager::VideoStabilizationMode DeviceCameraManager::GetVideoStabilizationModes() const {
  const Platform::CameraDevice* device = Device();
  return device ? device->GetVideoStabilizationMode() : VideoStabilizationMode::Off;
}

std::int32_t DeviceCameraManager::GetFrameRate() const {
  const Platform::CameraDevice* device = Device();
  return device ? device->FrameRate() : 0;
}

// The desired value and the device receive the exact number, while the manager accepts only its
// own enumerated rates and gets the closest one. The first two targets are optional, so a call
// before the camera runs still reaches the manager.
void DeviceCameraManager::SetCameraPreviewFrameRate(std::int32_t fps) {
  if (_desiredCamaraValues) _desiredCamaraValues->SetFrameRateCameraValue(fps);
  if (Platform::CameraManager* manager = _cameraManager.Get())
    manager->SetRequestedFrameRate(GetClosestFrameRateEnum(fps));
  if (Platform::CameraDevice* device = Device()) device->SetFrameRate(fps);
}

// Compares the numeric values of the enumerators with the wanted rate. On a tie the candidate
// later in the list wins, since the test replaces the best unless it is strictly closer: between
// values 30 and 60, listed in that order, 45 picks 60. Reordering the list therefore changes the
// results.
DeviceCameraManager::RequestedFrameRate DeviceCameraManager::GetClosestFrameRateEnum(std::int32_t value) {
  static constexpr std::array<RequestedFrameRate, 7> kCandidates{
      RequestedFrameRate::DeviceDefault, RequestedFrameRate::Lowest, RequestedFrameRate::Fps15,
      RequestedFrameRate::Fps30,         RequestedFrameRate::Fps60,  RequestedFrameRate::Fps120,
      RequestedFrameRate::Fps240};
  // In 64 bits: the distance of an extreme 32-bit value would overflow.
  const auto distance = [value](RequestedFrameRate candidate) {
    return std::llabs(static_cast<long long>(candidate) - static_cast<long long>(value));
  };
  RequestedFrameRate best = kCandidates.front();
  for (std::size_t i = 1; i < kCandidates.size(); ++i) {
    if (!(distance(best) < distance(kCandidates[i]))) best = kCandidates[i];
  }
  return best;
}

Engine::Routine DeviceCameraManager::ShowFlashlightSignalCoroutine(std::int32_t times, float duration,
                                                                   float initialDelay) {
  // The routine runs on its caller's component and may outlive this one: it holds a weak handle.
  return FlashlightSignal(Engine::Ref<DeviceCameraManager>(this), times, duration, initialDelay);
}

// Lights up `times` times for `duration` each; zero or a negative count does nothing after the
// initial delay. The handle is tested again after each wait, because the manager may have been
// destroyed in the meantime.
Engine::Routine DeviceCameraManager::FlashlightSignal(Engine::Ref<DeviceCameraManager> self,
                                                      std::int32_t times, float duration,
                                                      float initialDelay) {
  // A routine stopped while the light burns (a new take, a stop, the app quitting) still puts it out.
  struct LightOff {
    Engine::Ref<DeviceCameraManager> manager;
    bool lit = false;
    ~LightOff() {
      if (lit && manager) manager->DisableFlashlight();
    }
  };
  // Lives in the routine's own frame, so its destructor runs when the routine ends and also when
  // it is destroyed in the middle of a wait. It has to be declared before the first wait that can
  // be cut short with the light on.
  LightOff light{self};
  if (initialDelay > 0.0f) co_await Engine::Wait(initialDelay);
  for (std::int32_t i = 0; i < times; ++i) {
    if (!self) co_return;
    self->EnableFlashlight();
    light.lit = true;
    co_await Engine::Wait(duration);
    if (!self) co_return;
    // Cleared before the light is put out, so the destructor does not switch it off a second time.
    light.lit = false;
    self->DisableFlashlight();
  }
}

// The torch is preferred and the flash mode is the fallback. DisableFlashlight tests in the same
// order, so on the same device it undoes the control that was used here; change both together.
// Each test is false without a device, which is why Device() is used unchecked inside the
// branches.
void DeviceCameraManager::EnableFlashlight() {
  Engine::Log::Info(
      Engine::Format("[Flashlight] EnableFlashlight this.SupportsTorch {0} this.SupportsFlash {1}",
                     SupportsTorch(), SupportsFlash()));
  if (SupportsTorch()) {
    Engine::Log::Info("[EnableFlashlight] Torch Mode");
    Device()->SetTorchLevel(1.0f);
  } else if (SupportsFlash()) {
    Device()->SetFlashMode(Platform::FlashMode::On);
    Engine::Log::Info("[EnableFlashlight] Flash Mode");
  } else {
    Engine::Log::Info("[EnableFlashlight] Not supported");
  }
}

void DeviceCameraManager::DisableFlashlight() {
  if (SupportsTorch()) {
    Device()->SetTorchLevel(0.0f);
  } else if (SupportsFlash()) {
    Device()->SetFlashMode(Platform::FlashMode::Off);
  }
}

void DeviceCameraManager::InvalidateCurrentReferenceImage() {
  if (auto* module = GetPostprocessingModuleInstance()) module->InvalidateCurrentReferenceImage();
}

void DeviceCameraManager::PrepareEffectWithReferenceImage() {
  if (auto* module = GetPostprocessingModuleInstance()) module->PrepareEffectWithReferenceImage();
}

bool DeviceCameraManager::IsReferenceImageAlreadyProvided() {
  auto* module = GetPostprocessingModuleInstance();
  return module && module->IsReferenceImageAlreadyProvided();
}

float DeviceCameraManager::GetTimeSincePrepareEffectWithReferenceImageRequested() {
  auto* module = GetPostprocessingModuleInstance();
  return module ? module->GetTimeSincePrepareEffectWithReferenceImageRequested() : 0.0f;
}

float DeviceCameraManager::GetLastBackgroundImageProvidedTimestamp() {
  auto* module = GetPostprocessingModuleInstance();
  // Without a module the answer is -1, whereas the elapsed-time query above answers 0, so callers
  // cannot use one test for both.
  return module ? module->GetLastPrepareWithReferenceImageTimestamp() : -1.0f;
}

void DeviceCameraManager::SetBackgroundImage(const ::Common::Scripts::UI::BackgroundImageData& data) {
  if (auto* module = GetPostprocessingModuleInstance()) module->SetBackgroundImageData(data);
}

Engine::Texture2D* DeviceCameraManager::GrabCurrentFrame() {
  auto* module = GetPostprocessingModuleInstance();
  return module ? module->GrabCurrentFrame() : nullptr;
}

// With no device the current label keeps its last text, and before the first frame the desired
// label is not touched. Also called by SetExposureMode, so a change shows without waiting for the
// next update.
void DeviceCameraManager::UpdateCameraDebugLabels() {
  const std::optional<DeviceCameraValues> current = GetCurrentCameraValues();
  if (current) {
    if (Engine::Text* label = _cameraCurrentValuesDebugLabel.Get())
      label->SetText("CurrentValues:\n" + current->ToString());
  }
  if (_desiredCamaraValues) {
    if (Engine::Text* label = _cameraDesiredValuesDebugLabel.Get()) {
      label->SetText("DesiredValues:\n" + _desiredCamaraValues->ToString());
    }
  }
}

std::optional<DeviceCameraValues> DeviceCameraManager::GetCurrentCameraValues() const {
  const Platform::CameraDevice* device = Device();
  if (!device) return std::nullopt;
  // Exposure duration and ISO come from the last frame that reported them, not from the device, so
  // a snapshot reflects what the picture was really taken with.
  return DeviceCameraValues(*device, _currentCameraExposureDuration, _currentCameraIso);
}

void DeviceCameraManager::OnCameraFrame() {
  Platform::CameraManager* manager = _cameraManager.Get();
  if (!manager) return;
  // Comes before the effect so that the desired values are already seeded when the module sees the
  // first frame.
  UpdateValuesWithCameraFrame();
  // Lifts the black set in OnCreate, now that there is a frame to show.
  if (Engine::RawImage* image = _cameraOutputRawImage.Get()) image->SetColor(kOpaqueWhite);
  if (auto* module = GetPostprocessingModuleInstance()) module->ProcessFrame(manager->CameraTexture());
}

void DeviceCameraManager::UpdateValuesWithCameraFrame() {
  // The manager is not tested here: OnCameraFrame has done so before calling.
  const Platform::CameraImage& image = _cameraManager->CurrentImage();
  // A frame may come without exposure data; the previous reading then stays in force.
  if (image.exposureDuration) _currentCameraExposureDuration = *image.exposureDuration;
  if (image.iso) _currentCameraIso = *image.iso;
  // Runs until a device yields values, then not again. It must follow the two readings above,
  // which go into the seed. The white-balance flag is decided only here, from the mode the camera
  // started with, so a lock set later does not clear it.
  if (!_desiredCamaraValues) {
    _desiredCamaraValues = GetCurrentCameraValues();
    _temporaryWorkaroundAndroid_WasWhiteBalanceContinuousOnce =
        _desiredCamaraValues && _desiredCamaraValues->WhiteBalanceMode() == WhiteBalanceMode::Continuous;
  }
  // While exposure is automatic the desired pair follows the measured one, so a switch to manual
  // starts from the exposure last seen. In the other modes the pair is left alone, because it then
  // holds what was set.
  if (_desiredCamaraValues && _desiredCamaraValues->ExposureMode() == ExposureMode::Continuous) {
    _desiredCamaraValues->SetIsoCameraValue(_currentCameraIso);
    _desiredCamaraValues->SetExposureDurationCameraValue(_currentCameraExposureDuration);
  }
}

void DeviceCameraManager::SetExposureMode(ExposureMode mode) {
  Engine::Log::Info(Engine::Format("Try Set exposure To: {0}", mode));
  Platform::CameraDevice* device = Device();
  if (device && device->IsExposureModeSupported(mode)) {
    if (mode != device->GetExposureMode()) {
      device->SetExposureMode(mode);
      Engine::Log::Info(Engine::Format("Exposure mode was set to: {0}", device->GetExposureMode()));
      // Sends the desired duration and ISO right after a change to manual, ahead of the next
      // update.
      FixExposureManualMode_Android();
      // Raised only for a real change. Listeners run before the desired mode is recorded below, so
      // a normalized getter called from one still chooses its source by the old desired mode.
      OnExposureModeChanged.Raise(mode);
    }
    // Recorded even if the device was already in this mode, so the desired values agree with the
    // request.
    if (_desiredCamaraValues) _desiredCamaraValues->SetExposureMode(mode);
  } else {
    Engine::Log::Info(Engine::Format("Exposure mode {0} is not supported, set-try denied", mode));
  }
  UpdateCameraDebugLabels();
}

DeviceCameraManager::ExposureMode DeviceCameraManager::GetExposureMode() const {
  const Platform::CameraDevice* device = Device();
  return device ? device->GetExposureMode() : ExposureMode::Continuous;
}

// Skews the position with MathUtils, then places it in the allowed range: over a range of 0.001 to
// 0.033, a scaled 0.25 gives 0.001 + 0.032 * 0.25 = 0.009. The duration is sent together with an
// ISO, because the device takes the two as a pair.
void DeviceCameraManager::SetExposureNormalized(float percentage) {
  // Written as !(x >= 0) so that NaN is turned away as well as a negative reading; without both
  // measurements there is no usable partner value.
  if (!(_currentCameraIso >= 0.0f) || !(_currentCameraExposureDuration >= 0.0f)) return;
  Engine::Log::Info(Engine::Format("SetExposureNormalized input percentage: {0}", percentage));
  const float scaled =
      ::Common::Scripts::Utils::MathUtils::ScalePercentage(percentage, _exposureNormalizedSkewingDegree);
  Engine::Log::Info(Engine::Format("SetExposureNormalized percentage scaled: {0}", scaled));
  const Range range = GetExposureRange();
  Engine::Log::Info(
      Engine::Format("ExposureIso, SetExposure-Value-Normalized, new actual value: {0} Range: ({1}, {2})",
                     _currentCameraExposureDuration, range.min, range.max));
  const float duration = range.min + (range.max - range.min) * std::clamp(scaled, 0.0f, 1.0f);
  const bool manualValues =
      _desiredCamaraValues && _desiredCamaraValues->ExposureMode() != ExposureMode::Continuous;
  // Outside continuous mode the ISO that was set is kept, so moving the duration does not replace
  // it with whatever the last frame measured.
  const float iso = manualValues ? _desiredCamaraValues->IsoCameraValue() : _currentCameraIso;
  SetExposureDurationCamera(duration, iso);
}

// The way back from SetExposureNormalized: clamp to the range, make it linear, then undo the skew.
// Outside continuous mode it reports the desired duration, so a control shows the value that was
// set and not the latest measurement.
float DeviceCameraManager::GetExposureNormalized() const {
  float duration = _currentCameraExposureDuration;
  if (!(duration >= 0.0f)) return 0.0f;
  if (_desiredCamaraValues && _desiredCamaraValues->ExposureMode() != ExposureMode::Continuous) {
    duration = _desiredCamaraValues->ExposureDurationCameraValue();
  }
  const Range range = GetExposureRange();
  duration = std::clamp(duration, range.min, range.max);
  // A range of zero width would divide 0 by 0; it counts as position 0.
  const float linear = range.min == range.max
                           ? 0.0f
                           : std::clamp((duration - range.min) / (range.max - range.min), 0.0f, 1.0f);
  return ::Common::Scripts::Utils::MathUtils::ScalePercentageInverse(linear,
                                                                     _exposureNormalizedSkewingDegree);
}

// The counterpart of SetExposureNormalized, but linear, with no skew: over 100 to 900, 0.25 gives
// 300. Here the duration is the partner that is kept.
void DeviceCameraManager::SetIsoNormalized(float percentage) {
  if (!(_currentCameraIso >= 0.0f) || !(_currentCameraExposureDuration >= 0.0f)) return;
  const Range range = GetIsoRange();
  const float iso = range.min + std::clamp(percentage, 0.0f, 1.0f) * (range.max - range.min);
  const bool manualValues =
      _desiredCamaraValues && _desiredCamaraValues->ExposureMode() != ExposureMode::Continuous;
  const float duration =
      manualValues ? _desiredCamaraValues->ExposureDurationCameraValue() : _currentCameraExposureDuration;
  SetExposureDurationCamera(duration, iso);
}

float DeviceCameraManager::GetIsoNormalized() const {
  float iso = _currentCameraIso;
  if (!(iso >= 0.0f)) return 0.0f;
  if (_desiredCamaraValues && _desiredCamaraValues->ExposureMode() != ExposureMode::Continuous) {
    iso = _desiredCamaraValues->IsoCameraValue();
  }
  const Range range = GetIsoRange();
  iso = std::clamp(iso, range.min, range.max);
  if (range.min == range.max) return 0.0f;
  return std::clamp((iso - range.min) / (range.max - range.min), 0.0f, 1.0f);
}

// Both normalized setters end here. The clamped values, not the given ones, go to the device and
// into the desired values, so a later reapply stays within the app's limits. Without a device
// nothing is recorded.
void DeviceCameraManager::SetExposureDurationCamera(float durationValue, float isoValue) {
  const Range isoRange = GetIsoRange();
  const Range durationRange = GetExposureRange();
  const float iso = std::clamp(isoValue, isoRange.min, isoRange.max);
  const float duration = std::clamp(durationValue, durationRange.min, durationRange.max);
  Engine::Log::Info(
      Engine::Format("SetExposureDurationCamera durationValue: {0} isoValue: {1}", duration, iso));
  Platform::CameraDevice* device = Device();
  if (!device) return;
  device->SetExposureDurationAndIso(duration, iso);
  if (_desiredCamaraValues) {
    _desiredCamaraValues->SetExposureDurationCameraValue(duration);
    _desiredCamaraValues->SetIsoCameraValue(iso);
  }
  Engine::Log::Info(
      Engine::Format("SetExposureDuration, desiredValues are Duration {0} ISO {1} | ValuesNow: Duration {2} "
                     "ISO {3} Mode {4}",
                     duration, iso, device->ExposureDuration(), device->Iso(), device->GetExposureMode()));
}

// Pulls both ends in by 0.0001 and then applies the app's maximum: 0.0002 to 0.5 with a maximum of
// 0.1 becomes 0.0003 to 0.1. If the ends cross, both take the upper value, so 0 to 0 becomes
// -0.0001 to -0.0001. The result must keep min <= max, because std::clamp is undefined otherwise.
DeviceCameraManager::Range DeviceCameraManager::CalcRangeWithSafety(Range range,
                                                                    std::optional<float> fixedMaximum) const {
  float lo = range.min + 0.0001f;
  float hi = range.max - 0.0001f;
  if (fixedMaximum && hi > *fixedMaximum) hi = *fixedMaximum;
  if (lo > hi) lo = hi;
  return Range{lo, hi};
}

DeviceCameraManager::Range DeviceCameraManager::GetExposureRange() const {
  const Platform::CameraDevice* device = Device();
  if (!device) return Range{};
  return CalcRangeWithSafety(device->ExposureDurationRange(), _maxCameraExposureDurationAllowed);
}

DeviceCameraManager::Range DeviceCameraManager::GetIsoRange() const {
  const Platform::CameraDevice* device = Device();
  if (!device) return Range{};
  return CalcRangeWithSafety(device->IsoRange(), _maxCameraIsoValueAllowed);
}

DeviceCameraManager::Range DeviceCameraManager::GetExposureBiasRange() const {
  const Platform::CameraDevice* device = Device();
  if (!device) return Range{};
  return CalcRangeWithSafety(device->ExposureBiasRange());
}

// Tests against the narrowed range, so the device's own limit counts as outside: with a device
// minimum of 0.001, a duration of exactly 0.001 is refused because the range starts at 0.0011.
bool DeviceCameraManager::IsExposureInAllowedRange(float duration) const {
  const Range range = GetExposureRange();
  return range.min <= duration && duration <= range.max;
}

bool DeviceCameraManager::IsIsoInAllowedRange(float iso) const {
  const Range range = GetIsoRange();
  return range.min <= iso && iso <= range.max;
}

void DeviceCameraManager::SetExposureBiasNormalized(float percentage, bool ignoreAppSpecificExposureFactor) {
  if (!ignoreAppSpecificExposureFactor) percentage *= _appSpecificExposureBiasFactor;
  const float value = percentage < 0.0f ? -8.0f : std::min(percentage, 1.0f) * 16.0f - 8.0f;
  SetExposureBiasValue(value);
}

void DeviceCameraManager::SetExposureBiasValue(float value) {
  Platform::CameraDevice* device = Device();
  // Without a device there is no range to clamp to; the desired bias stays as it was.
  if (!device) return;
  const Range range = GetExposureBiasRange();
  const float bias = std::clamp(value, range.min, range.max);
  // An unchanged bias is not sent to the device again, but it is still recorded as desired.
  if (bias != device->ExposureBias()) device->SetExposureBias(bias);
  if (_desiredCamaraValues) _desiredCamaraValues->SetExposureBiasCameraValue(bias);
}

float DeviceCameraManager::GetExposureBias() const {
  return SupportsManualExposure() ? Device()->ExposureBias() : 0.0f;
}

// The position of the device's bias within its narrowed range, divided by the app's factor. In a
// range of about -2 to 2 a bias of 1 is 0.75; with a factor of 0.5 that becomes 1.5 and is clamped
// to 1. A factor of zero or less is skipped, which avoids a division by zero.
float DeviceCameraManager::GetExposureBiasNormalized() const {
  if (!SupportsManualExposure()) return 0.0f;
  const Range range = GetExposureBiasRange();
  const float absolute =
      range.min == range.max
          ? 0.0f
          : std::clamp((Device()->ExposureBias() - range.min) / (range.max - range.min), 0.0f, 1.0f);
  const float relative =
      _appSpecificExposureBiasFactor > 0.0f ? absolute / _appSpecificExposureBiasFactor : absolute;
  return std::clamp(relative, 0.0f, 1.0f);
}

// The first snapshot under a key stays: a second call logs an error and changes nothing, so values
// that were already altered cannot replace the original ones. The key becomes free again through a
// restore or a reset.
void DeviceCameraManager::StoreCurrentCameraValues(const std::string& key) {
  if (_cameraDeviceValuesRestoreDict.contains(key)) {
    Engine::Log::Error(
        "The CameraDeviceValuesRestoreDict strictly only allows saving once with the same key. please purge "
        "values "
        "before otherwise.");
    return;
  }
  if (std::optional<DeviceCameraValues> current = GetCurrentCameraValues()) {
    _cameraDeviceValuesRestoreDict.emplace(key, *current);
  } else {
    // Without a device there is nothing to snapshot; a restore under the key then finds nothing to undo.
    Engine::Log::Warning("[DeviceCameraManager] No camera is running: nothing stored under " + key);
  }
}

void DeviceCameraManager::RestoreCameraValuesAndPurge(const std::string& key) {
  Engine::Log::Info("RestoreCameraValuesAndPurge: " + key);
  const auto found = _cameraDeviceValuesRestoreDict.find(key);
  if (found == _cameraDeviceValuesRestoreDict.end()) return;
  if (!Device()) {
    // Applied now, the snapshot would be lost on a camera that is not there (the app is paused).
    Engine::Log::Warning("[DeviceCameraManager] No camera is running: the values stored under " + key +
                         " are kept for a later restore");
    return;
  }
  // Copied out first, since erasing destroys the entry that `found` points to.
  const DeviceCameraValues stored = found->second;
  _cameraDeviceValuesRestoreDict.erase(found);
  stored.ApplyValues(*this, false);
}

// Forgets the snapshots without applying them; the camera keeps its present values.
void DeviceCameraManager::ResetCameraValuesRestoreDict() {
  _cameraDeviceValuesRestoreDict.clear();
}

// Stays true after a restore that was put off for want of a device, because the entry is then
// kept.
bool DeviceCameraManager::HasStoredCameraValues(const std::string& key) const {
  return _cameraDeviceValuesRestoreDict.contains(key);
}

void DeviceCameraManager::SetAllCameraModesToLocked(bool overrideManualExposureIso) {
  // Manual exposure survives the lock unless the caller overrides it, because its values are
  // already fixed and a change of mode would give them up.
  if (overrideManualExposureIso || GetExposureMode() != ExposureMode::Manual)
    SetExposureMode(ExposureMode::Locked);
  SetFocusMode(FocusMode::Locked);
  SetVideoStabilizationModes(VideoStabilizationMode::Off);
  SetWhiteBalanceMode(WhiteBalanceMode::Locked);
}

void DeviceCameraManager::SetAllCameraModesToLockedAndStorePreviousValues(const std::string& key,
                                                                          bool overrideManualExposureIso) {
  // The snapshot has to come before the lock, or it would hold the locked modes. If the key is
  // taken, the store is refused but the lock still happens, and a restore goes back to the older
  // snapshot.
  StoreCurrentCameraValues(key);
  SetAllCameraModesToLocked(overrideManualExposureIso);
}

void DeviceCameraManager::ApplyDesiredCameraValues() {
  if (!_desiredCamaraValues) return;
  const DeviceCameraValues desired = *_desiredCamaraValues;
  desired.ApplyValues(*this, false);
}

void DeviceCameraManager::ApplyDesiredCameraValues_ExposureDurationIsoOnly() {
  if (!_desiredCamaraValues) return;
  const DeviceCameraValues desired = *_desiredCamaraValues;
  desired.ApplyExposureDurationAndIsoValues(*this, false);
}

void DeviceCameraManager::ForceApplyDesiredCameraValues_ExposureIsoOnly() {
  if (!_desiredCamaraValues) return;
  const DeviceCameraValues desired = *_desiredCamaraValues;
  desired.ApplyExposureIsoBiasValues(*this, true);
}

// Reapplies the desired duration and ISO while the device reports manual mode. It runs on every
// update as well as on a change of mode, so keep it cheap. In the other modes, or before the first
// frame has seeded the desired values, it does nothing.
void DeviceCameraManager::FixExposureManualMode_Android() {
  Platform::CameraDevice* device = Device();
  if (!device || !_desiredCamaraValues || device->GetExposureMode() != ExposureMode::Manual) return;
  const DeviceCameraValues desired = *_desiredCamaraValues;
  desired.ApplyExposureDurationAndIsoValues(*this, false);
}

}  // namespace Vantori::Common
