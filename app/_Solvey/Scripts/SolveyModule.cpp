/*
 * Draws each camera frame against a stored picture of the empty scene, using render textures that
 * are made once and reused. A request only changes the reference state; the frames that follow
 * carry it on through waiting, capture and blurring until the reference is valid. Each drawn frame
 * is blurred first and then goes through either the background shader or one of the two key
 * passes. The per-pixel decision is computed from the same textures and settings, so it matches
 * what is drawn. Setters, the debug menu and outside listeners stay in step through value-change
 * events.
 */
#include "app/_Solvey/Scripts/SolveyModule.h"

#include <algorithm>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/PostProcessing/AspectFill_Rotate_BlitHelper.h"
#include "app/Common/Scripts/PostProcessing/TwoPassGaussianBlurShader.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/Fields/FloatField.h"
#include "app/Common/Scripts/UI/Fields/IntField.h"
#include "app/_Solvey/Scripts/Shaders/SolveyBGShader.h"
#include "app/_Solvey/Scripts/Shaders/SolveyEffectShader.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Vantori::Solvey::PostProcessing {

namespace {

using Common::Postprocessing::AspectFill_Rotate_BlitHelper;

constexpr const char* kSigma = "_Sigma";

// The effect's shaders are the app's own kernels: registered before the first material, once for the
// process (registering again would replace them under the feet of other materials).
void RegisterShadersOnce() {
  using Blur = Common::Postprocessing::TwoPassGaussianBlurShader;
  // One Register call serves both blur directions, so either name missing is enough to make it.
  if (!Engine::Shader::IsRegistered(Blur::HorizontalName) ||
      !Engine::Shader::IsRegistered(Blur::VerticalName)) {
    Blur::Register();
  }
  if (!Engine::Shader::IsRegistered(SolveyEffectShader::Name)) SolveyEffectShader::Register();
  if (!Engine::Shader::IsRegistered(SolveyBGShader::Name)) SolveyBGShader::Register();
}

// The target takes the frame's width and height, so the effect's pictures line up with the camera
// frame pixel for pixel.
std::unique_ptr<Engine::RenderTexture> MakeTarget(const Engine::Texture& frame,
                                                  Engine::RenderTextureFormat format) {
  auto texture = std::make_unique<Engine::RenderTexture>(frame.Width(), frame.Height(), format);
  texture->Create();
  return texture;
}

// The pointer is still null when the effect is destroyed before any frame came. Only the texture's
// resources go here; the object itself lives until the module's destructor.
void Release(std::unique_ptr<Engine::RenderTexture>& texture) {
  if (texture) texture->Release();
}

}  // namespace

// Both are defined here because the header only forward-declares the material and render texture
// classes, and unique_ptr needs the full types to delete them.
SolveyModule::SolveyModule() = default;
SolveyModule::~SolveyModule() = default;

// The value is stored as given and limited only where a pass is chosen: after 5, SelectEffect()
// returns 5 while drawing uses pass 1.
void SolveyModule::SetSelectEffect(std::int32_t value) {
  selectEffect = value;
  OnSelectEffectValueChange.Raise(value);
}

void SolveyModule::SetThresholdSensitivity(float value) {
  thresholdSensitivity = value;
  OnThresholdSensitivityValueChange.Raise(value);
}

void SolveyModule::SetSmoothing(float value) {
  smoothing = value;
  OnSmoothingValueChange.Raise(value);
}

void SolveyModule::OnCreate() {
  PostProcessingModule::OnCreate();
  // Until the user chooses, the scene's default picture fills both places of the set. Data that is
  // already there is kept.
  if (!_backgroundImageData) _backgroundImageData.emplace(background.Get(), background.Get());
}

void SolveyModule::OnDestroy() {
  // The effect's own textures go before the base class is torn down, the reverse of the order in
  // OnCreate.
  Release(_bg);
  Release(fgblur);
  Release(bgblur);
  Release(backgroundRT);
  Release(tempRT);
  Release(final_);
  PostProcessingModule::OnDestroy();
}

void SolveyModule::PerformInitialCamaraSetup() {
  // Exposure may follow the light while the shot is being set up; OnPreRecord asks for the locked
  // modes later.
  if (auto* camera = _deviceCameraManager.Get()) camera->SetExposureMode(Platform::ExposureMode::Continuous);
}

void SolveyModule::InitializeWithFrame(Engine::Texture* cameraFrame) {
  // Without a frame there is no size; the first frame that comes makes everything.
  if (!cameraFrame || final_) return;
  AspectFill_Rotate_BlitHelper::InitIfNecessary();
  RegisterShadersOnce();
  _gaussianBlurHMaterial =
      std::make_unique<Engine::Material>(Engine::Shader::Find("Custom/TwoPassGaussianBlurH"));
  _gaussianBlurVMaterial =
      std::make_unique<Engine::Material>(Engine::Shader::Find("Custom/TwoPassGaussianBlurV"));
  _solveyEffectMaterial = std::make_unique<Engine::Material>(Engine::Shader::Find("Custom/SolveyEffect"));
  _solveyBGMaterial = std::make_unique<Engine::Material>(Engine::Shader::Find("Custom/SolveyBG"));

  // The four pictures bound to the effect materials below have float channels; the blur's
  // intermediate and the output use the default format.
  _bg = MakeTarget(*cameraFrame, Engine::RenderTextureFormat::ARGBFloat);
  fgblur = MakeTarget(*cameraFrame, Engine::RenderTextureFormat::ARGBFloat);
  bgblur = MakeTarget(*cameraFrame, Engine::RenderTextureFormat::ARGBFloat);
  backgroundRT = MakeTarget(*cameraFrame, Engine::RenderTextureFormat::ARGBFloat);
  tempRT = MakeTarget(*cameraFrame, Engine::RenderTextureFormat::Default);
  // final_ is made last and doubles as the mark that everything above exists, which is why the
  // early return and ProcessFrameInternal test only this pointer.
  final_ = MakeTarget(*cameraFrame, Engine::RenderTextureFormat::Default);

  // The materials are bound once: later frames change what the textures hold, not the texture
  // objects. Code that replaces a target must bind it again. The key effect gets no blurred
  // reference, since it compares with a colour.
  _solveyEffectMaterial->SetTexture("_bg", _bg.get());
  _solveyEffectMaterial->SetTexture("_fgblur", fgblur.get());
  _solveyBGMaterial->SetTexture("_bg", _bg.get());
  _solveyBGMaterial->SetTexture("_fgblur", fgblur.get());
  _solveyBGMaterial->SetTexture("_bgblur", bgblur.get());
  _solveyBGMaterial->SetTexture("_background", backgroundRT.get());

  // Raised last, so a subscriber receives an output whose textures and materials are complete. The
  // early return above keeps it to one time.
  OnInitialized.Raise(final_.get());
}

// A Gaussian blur splits into a horizontal and a vertical pass: for a kernel 21 pixels wide that
// is 42 samples a pixel instead of 441. tempRT holds the half-done picture and each call
// overwrites it, so it must be neither source nor target.
void SolveyModule::BlurInto(const Engine::Texture* source, Engine::RenderTexture* target) {
  Engine::RenderTexture::SetActive(tempRT.get());
  Engine::Graphics::Blit(source, tempRT.get(), _gaussianBlurHMaterial.get());
  Engine::RenderTexture::SetActive(target);
  Engine::Graphics::Blit(tempRT.get(), target, _gaussianBlurVMaterial.get());
}

void SolveyModule::ProcessFrameInternal(Engine::Texture* cameraFrame) {
  if (!cameraFrame) return;
  if (!final_) InitializeWithFrame(cameraFrame);
  if (!final_) return;

  // A disabled effect still handles a requested reference. Once that is captured the state moves
  // on, so the next disabled frame is copied unchanged and the blur waits until the effect is
  // enabled.
  if (!IsEnabled() &&
      _referenceImageState != ReferenceImageState::ShouldTakeReferenceImage_EvenIfNotEnabled) {
    Engine::Graphics::Blit(cameraFrame, final_.get());
    return;
  }
  _gaussianBlurHMaterial->SetFloat(kSigma, blurValue);
  _gaussianBlurVMaterial->SetFloat(kSigma, blurValue);

  bool blurReference = false;
  switch (_referenceImageState) {
    case ReferenceImageState::ShouldTakeReferenceImage_EvenIfNotEnabled:
      // The output stands still until the locked camera has settled and the reference is taken.
      if (GetTimeSincePrepareEffectWithReferenceImageRequested() >
          Common::Constants::MinTimeInSecondsBetweenReferenceImageRequestAndTakeImage) {
        Engine::RenderTexture::SetActive(_bg.get());
        Engine::Graphics::Blit(cameraFrame, _bg.get());
        _referenceImageState = ReferenceImageState::ReferenceImageHasBeenSet_BlurStillRequired;
      }
      // The captured frame is not drawn either. Blurring the reference and drawing against it
      // begin with the next enabled frame.
      return;
    case ReferenceImageState::ReferenceImageHasBeenSet_BlurStillRequired:
      blurReference = true;
      break;
    case ReferenceImageState::ReferenceImageValid:
      // Frame and reference must be blurred by the same width to be comparable. Exact comparison
      // works because the remembered value is a plain copy: blurred at 4 and then tuned to 6, the
      // reference is blurred once more, 6 is remembered, and the next frame finds them equal. _bg
      // stays sharp, so repeated blurs never add up.
      blurReference = _currentBlurValueInBgBlur != blurValue;
      break;
    case ReferenceImageState::None:
    case ReferenceImageState::ReferenceImageInvalid:
      break;
  }
  if (blurReference) {
    BlurInto(_bg.get(), bgblur.get());
    _referenceImageState = ReferenceImageState::ReferenceImageValid;
    _currentBlurValueInBgBlur = blurValue;
  }
  BlurInto(cameraFrame, fgblur.get());

  // Settings are handed over on every drawn frame, so a tuned value shows on the next one without
  // any event. The background shader takes only scalar; threshold, smoothing and key colour
  // concern the key passes.
  _solveyBGMaterial->SetFloat("scalar", scalar);
  _solveyEffectMaterial->SetFloat("scalar", scalar);
  _solveyEffectMaterial->SetFloat("thresholdSensitivity", thresholdSensitivity);
  _solveyEffectMaterial->SetFloat("smoothing", smoothing);
  _solveyEffectMaterial->SetFloat("colorToReplace_r", colourField.r);
  _solveyEffectMaterial->SetFloat("colorToReplace_g", colourField.g);
  _solveyEffectMaterial->SetFloat("colorToReplace_b", colourField.b);

  // The picture itself may change after it was chosen (a user's picture arriving at full size).
  if (doSolveyBG && background && background->Version() != _backgroundVersion)
    BlitBackgroundIntoItsRenderTexture();
  Engine::RenderTexture::SetActive(final_.get());
  // The background mode wins over selectEffect, which has no influence while a picture is shown.
  if (doSolveyBG) {
    Engine::Graphics::Blit(cameraFrame, final_.get(), _solveyBGMaterial.get());
  } else {
    // The effect has two passes; a value outside them would draw nothing at all.
    Engine::Graphics::Blit(cameraFrame, final_.get(), _solveyEffectMaterial.get(),
                           std::clamp(selectEffect, 0, 1));
  }
}

void SolveyModule::PrepareEffectWithReferenceImage() {
  PostProcessingModule::PrepareEffectWithReferenceImage();
  // This works from any state: a valid reference is given up and a new one will be taken. The
  // state is set before the event, so a subscriber that asks already finds the request in place.
  _referenceImageState = ReferenceImageState::ShouldTakeReferenceImage_EvenIfNotEnabled;
  OnCaptureBackground.Raise();
}

void SolveyModule::InvalidateCurrentReferenceImage() {
  PostProcessingModule::InvalidateCurrentReferenceImage();
  // Only the state changes. _bg and its blurred copy keep their contents until the next capture
  // overwrites them.
  _referenceImageState = ReferenceImageState::ReferenceImageInvalid;
}

// This is true from the request onward, even though no picture may have been taken yet. None and
// ReferenceImageInvalid are the two states that give false.
bool SolveyModule::IsReferenceImageAlreadyProvided() {
  return _referenceImageState == ReferenceImageState::ShouldTakeReferenceImage_EvenIfNotEnabled ||
         _referenceImageState == ReferenceImageState::ReferenceImageHasBeenSet_BlurStillRequired ||
         _referenceImageState == ReferenceImageState::ReferenceImageValid;
}

void SolveyModule::OnPreRecord() {
  PostProcessingModule::OnPreRecord();
  // A frame can be compared with the reference only while exposure and the like hold still, so a
  // take runs with the camera modes locked.
  SetAllCameraModesToLockedAndStorePreviousValues(false);
}

void SolveyModule::SetBackgroundImageData(const ::Common::Scripts::UI::BackgroundImageData& data) {
  PostProcessingModule::SetBackgroundImageData(data);
  if (!data.IsAnyImageValid()) {
    // Without a usable picture the effect goes back to the key colour. The last valid set and
    // picture are kept.
    doSolveyBG = false;
    return;
  }
  _backgroundImageData = data;
  const auto orientation = _deviceOrientationManager ? _deviceOrientationManager->CurrentDeviceOrientation()
                                                     : DeviceOrientation::Portrait;
  // The picture must be chosen before the blit, which reads this member. Without an orientation
  // manager the portrait one is used.
  background = data.GetImageForDeviceOrientation(orientation);
  doSolveyBG = true;
  BlitBackgroundIntoItsRenderTexture();
}

void SolveyModule::OnDeviceOrientationChange(DeviceOrientation orientation) {
  PostProcessingModule::OnDeviceOrientationChange(orientation);
  // The picture is swapped only while the reference is invalid; in the other states the current
  // one stays. The state is read after the base class has handled the turn.
  if (_referenceImageState != ReferenceImageState::ReferenceImageInvalid || !background ||
      !_backgroundImageData || !_backgroundImageData->IsAnyImageValid()) {
    return;
  }
  background = _backgroundImageData->GetImageForDeviceOrientation(orientation);
  BlitBackgroundIntoItsRenderTexture();
}

// `frame` must have the size of the effect's textures, because its width and height are applied to
// all of them. The blurred frame is the one last drawn, so the weights fit when `frame` is that
// same frame. The reference state is not tested here; SolveyMaskView does that before calling.
bool SolveyModule::DrawDecision(const Engine::Texture& frame, float* weights) const {
  if (!final_ || !_bg || !fgblur || !bgblur || !backgroundRT) return false;
  const int width = frame.Width();
  const int height = frame.Height();
  if (doSolveyBG) {
    const SolveyBGShader::Inputs inputs{frame.Pixels(), _bg->Pixels(), fgblur->Pixels(), bgblur->Pixels(),
                                        backgroundRT->Pixels()};
    // These weights are the person's share: 0.8 means that 0.2 of the pixel shows the picture. The
    // key weights below run the other way, so a caller must look at DoSolveyBG to read them.
    SolveyBGShader::DrawForegroundWeights(inputs, {.scalar = scalar}, width, height, weights);
    return true;
  }
  const SolveyEffectShader::Settings settings{.scalar = scalar,
                                              .thresholdSensitivity = thresholdSensitivity,
                                              .smoothing = smoothing,
                                              .keyRed = colourField.r,
                                              .keyGreen = colourField.g,
                                              .keyBlue = colourField.b};
  const SolveyEffectShader::Inputs inputs{frame.Pixels(), _bg->Pixels(), fgblur->Pixels()};
  // The same limit as in ProcessFrameInternal keeps the decision on the pass that is really drawn.
  SolveyEffectShader::DrawKeyWeights(inputs, std::clamp(selectEffect, 0, 1), settings, width, height,
                                     weights);
  return true;
}

void SolveyModule::BlitBackgroundIntoItsRenderTexture() {
  // Remembering the version lets ProcessFrameInternal repeat this blit only after the picture's
  // content changed, instead of on every frame. 0 is stored when there is no picture.
  _backgroundVersion = background ? background->Version() : 0;
  AspectFill_Rotate_BlitHelper::BlitWithDeviceRotation(background.Get(), backgroundRT.get());
}

void SolveyModule::BuildDebugMenu(Engine::RectTransform* root) {
  Common::UI::DebugPanel* panel = _debugPanel.Get();
  if (!panel || !root) return;
  // The entries may outlive the effect; their callbacks reach it only while it exists.
  const Engine::Ref<SolveyModule> self(this);
  // Turns a setter into a callback that does nothing once the effect is gone. The generic
  // parameter lets one wrapper serve float, int and colour entries.
  const auto with = [self](auto change) {
    return [self, change](auto value) {
      if (SolveyModule* module = self.Get()) change(*module, value);
    };
  };
  // The range starts just above 0 because a Gaussian of zero width is undefined.
  panel->CreateFloatField(root, "blurValue", 0.001f, 10.0f, blurValue,
                          with([](SolveyModule& m, float value) { m.blurValue = value; }));
  panel->CreateFloatField(root, "scalar", 0.001f, 50.0f, scalar,
                          with([](SolveyModule& m, float value) { m.scalar = value; }));
  // This entry and the next two go through setters that raise events, so other listeners follow. A
  // typed 1 calls SetSelectEffect(1), whose event writes 1 back into the entry silently; a
  // notifying write would call the setter again.
  Common::UI::IntField* select =
      panel->CreateIntField(root, "selectEffect", 0, 1, selectEffect,
                            with([](SolveyModule& m, int value) { m.SetSelectEffect(value); }));
  Common::UI::FloatField* threshold =
      panel->CreateFloatField(root, "thresholdSensitivity", 0.3f, 0.7f, thresholdSensitivity,
                              with([](SolveyModule& m, float value) { m.SetThresholdSensitivity(value); }));
  Common::UI::FloatField* smooth =
      panel->CreateFloatField(root, "smoothing", 0.0f, 0.1f, smoothing,
                              with([](SolveyModule& m, float value) { m.SetSmoothing(value); }));
  // Changed elsewhere (the tuning bar), the entries follow without calling back.
  OnSelectEffectValueChange.Add([field = Engine::Ref<Common::UI::IntField>(select)](std::int32_t value) {
    // The entry may be gone before the effect, and the change is then simply dropped.
    if (auto* f = field.Get()) f->SetValueWithoutNotify(value);
  });
  OnThresholdSensitivityValueChange.Add(
      [field = Engine::Ref<Common::UI::FloatField>(threshold)](float value) {
        if (auto* f = field.Get()) f->SetValueWithoutNotify(value);
      });
  OnSmoothingValueChange.Add([field = Engine::Ref<Common::UI::FloatField>(smooth)](float value) {
    if (auto* f = field.Get()) f->SetValueWithoutNotify(value);
  });
  panel->CreateColorField(root, "colourField", colourField,
                          with([](SolveyModule& m, Engine::Color value) { m.colourField = value; }));
  // Without a detector in the scene at this moment, the menu has no shake entry.
  if (auto* detector = GetScene().Find<Common::DeviceShakeDetector>(Engine::Inactive::Include)) {
    panel->CreateFloatField(
        root, "shakeAccelThreshold", 0.5f, 2.0f, detector->ShakeDetectionTriggerThreshold(),
        with([](SolveyModule& m, float value) {
          // The detector is looked up again on each change rather than captured, so the callback
          // holds no pointer that could outlive it.
          auto* found = m.GetScene().Find<Common::DeviceShakeDetector>(Engine::Inactive::Include);
          if (found) found->SetShakeDetectionTriggerThreshold(value);
        }));
  }
  panel->CreateLanguageToggleButton(root);
  // DeleteAll takes no key: it clears the stored preferences as a whole, not just the tutorial's.
  panel->CreateButton(root, "Reset Tutorial", [] { Engine::Preferences::DeleteAll(); });
  panel->CreateButton(root, "Toggle FPS Counter", [self] {
    SolveyModule* module = self.Get();
    if (module && module->_applicationManager) module->_applicationManager->ToggleFpsCounterPanel();
  });
  panel->CreateButton(root, "Show Camera Values", [self] {
    SolveyModule* module = self.Get();
    if (module && module->_applicationManager) module->_applicationManager->ShowCameraDebugPanel();
  });
}

}  // namespace Vantori::Solvey::PostProcessing
