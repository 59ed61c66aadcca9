#include "app/Common/Scripts/PostProcessing/PassThroughModule.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace Vantori::Common::Postprocessing {

PassThroughModule::PassThroughModule() = default;

PassThroughModule::~PassThroughModule() = default;

void PassThroughModule::InitializeWithFrame(Engine::Texture* cameraFrame) {
  // Without a frame there is no size to make the output at; the first real frame makes it.
  if (!cameraFrame || _outputTexture) return;
  _outputTexture = std::make_unique<Engine::RenderTexture>(cameraFrame->Width(), cameraFrame->Height(),
                                                           Engine::RenderTextureFormat::Default);
  _outputTexture->SetName("PassThroughModule Output");
  _outputTexture->Create();
  OnInitialized.Raise(_outputTexture.get());
}

void PassThroughModule::ProcessFrameInternal(Engine::Texture* cameraFrame) {
  if (!cameraFrame) {
    if (!_warnedOfMissingFrame) Engine::Log::Warning("[PassThroughModule] No camera frame: nothing is drawn");
    _warnedOfMissingFrame = true;
    return;
  }
  // A first frame that was missing leaves the output to the first real one.
  if (!_outputTexture) InitializeWithFrame(cameraFrame);
  // Plain copy whether or not the effect is enabled; a frame of another size is scaled to the output,
  // which keeps the size it was announced with.
  Engine::Graphics::Blit(cameraFrame, _outputTexture.get());
}

void PassThroughModule::OnDestroy() {
  if (_outputTexture) _outputTexture->Release();
  PostProcessingModule::OnDestroy();
}

}  // namespace Vantori::Common::Postprocessing
