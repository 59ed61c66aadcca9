#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/Common/Scripts/PostProcessing/PostProcessingModule.h"
#include "app/Common/Scripts/UI/BackgroundImageData.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Material;
class RenderTexture;
class Texture2D;
}  // namespace Engine

namespace Vantori::Solvey::PostProcessing {

// The app's camera effect. On request, once the locked camera has settled, one frame of the empty
// scene is kept as the reference image; from then on every enabled frame is blurred and drawn
// against it: the key colour (the green cloth) shows the reference instead, or, with a background
// picture, whatever still matches the reference shows the picture. A disabled effect shows the frame
// unchanged. Textures and materials are made on the first frame at its size and kept; the render
// textures are released on destruction. Main thread only.
class SolveyModule : public Common::Postprocessing::PostProcessingModule {
 public:
  enum class ReferenceImageState : std::int32_t {
    None = 0,
    ShouldTakeReferenceImage_EvenIfNotEnabled = 1,
    ReferenceImageHasBeenSet_BlurStillRequired = 2,
    ReferenceImageValid = 3,
    ReferenceImageInvalid = 4,
  };

  SolveyModule();
  ~SolveyModule() override;

  // Tuning values; set in the scene or by the tuning bar. Scalar, BlurValue, DoSolveyBG and
  // ColourField raise nothing; the other three raise their event after storing the value.
  float Scalar() const { return scalar; }
  void SetScalar(float value) { scalar = value; }
  float BlurValue() const { return blurValue; }
  void SetBlurValue(float value) { blurValue = value; }
  bool DoSolveyBG() const { return doSolveyBG; }
  void SetDoSolveyBG(bool value) { doSolveyBG = value; }
  Engine::Color ColourField() const { return colourField; }
  void SetColourField(Engine::Color value) { colourField = value; }
  std::int32_t SelectEffect() const { return selectEffect; }
  void SetSelectEffect(std::int32_t value);
  float ThresholdSensitivity() const { return thresholdSensitivity; }
  void SetThresholdSensitivity(float value);
  float Smoothing() const { return smoothing; }
  void SetSmoothing(float value);
  // Set in the scene: the default background picture.
  Engine::Texture2D* Background() const { return background.Get(); }
  void SetBackground(Engine::Texture2D* picture) { background = picture; }

  Engine::Event<> OnCaptureBackground{[] {}};
  Engine::Event<std::int32_t> OnSelectEffectValueChange{[](std::int32_t) {}};
  Engine::Event<float> OnThresholdSensitivityValueChange{[](float) {}};
  Engine::Event<float> OnSmoothingValueChange{[](float) {}};

  ReferenceImageState CurrentReferenceImageState() const { return _referenceImageState; }
  // Null before the first frame.
  Engine::RenderTexture* Final() const { return final_.get(); }
  Engine::RenderTexture* ReferenceImage() const { return _bg.get(); }
  Engine::RenderTexture* BlurredFrame() const { return fgblur.get(); }
  Engine::RenderTexture* BlurredReferenceImage() const { return bgblur.get(); }
  Engine::RenderTexture* BackgroundTexture() const { return backgroundRT.get(); }
  Engine::RenderTexture* BlurIntermediate() const { return tempRT.get(); }
  // What the effect decides for each pixel of `frame` with the pass, settings and pictures it draws
  // with now (`weights` holds width × height floats, rows top first): with a background picture, how
  // much of the pixel is the person; otherwise how much of it the reference image replaces. False,
  // writing nothing, before the first frame.
  bool DrawDecision(const Engine::Texture& frame, float* weights) const;

  void InvalidateCurrentReferenceImage() override;
  void PrepareEffectWithReferenceImage() override;
  void SetBackgroundImageData(const ::Common::Scripts::UI::BackgroundImageData& data) override;
  bool IsReferenceImageAlreadyProvided() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void PerformInitialCamaraSetup() override;
  void InitializeWithFrame(Engine::Texture* cameraFrame) override;
  void ProcessFrameInternal(Engine::Texture* cameraFrame) override;
  void BuildDebugMenu(Engine::RectTransform* root) override;
  void OnPreRecord() override;
  void OnDeviceOrientationChange(DeviceOrientation orientation) override;

  void BlitBackgroundIntoItsRenderTexture();

 private:
  void BlurInto(const Engine::Texture* source, Engine::RenderTexture* target);

  float blurValue = 4.0f;
  float scalar = 10.0f;
  bool doSolveyBG = false;
  std::int32_t selectEffect = 0;
  float thresholdSensitivity = 0.5f;
  float smoothing = 0.03f;
  Engine::Ref<Engine::Texture2D> background;
  Engine::Color colourField{0.0f, 1.0f, 0.0f, 1.0f};

  std::unique_ptr<Engine::RenderTexture> _bg;
  std::unique_ptr<Engine::RenderTexture> fgblur;
  std::unique_ptr<Engine::RenderTexture> bgblur;
  std::unique_ptr<Engine::RenderTexture> backgroundRT;
  // The version of the background picture last drawn into backgroundRT.
  std::uint64_t _backgroundVersion = 0;
  std::unique_ptr<Engine::RenderTexture> tempRT;
  std::unique_ptr<Engine::RenderTexture> final_;
  std::unique_ptr<Engine::Material> _gaussianBlurHMaterial;
  std::unique_ptr<Engine::Material> _gaussianBlurVMaterial;
  std::unique_ptr<Engine::Material> _solveyEffectMaterial;
  std::unique_ptr<Engine::Material> _solveyBGMaterial;
  float _currentBlurValueInBgBlur = 0.0f;
  ReferenceImageState _referenceImageState = ReferenceImageState::None;
  std::optional<::Common::Scripts::UI::BackgroundImageData> _backgroundImageData;
};

}  // namespace Vantori::Solvey::PostProcessing
