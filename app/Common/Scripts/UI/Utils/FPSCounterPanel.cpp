#include "app/Common/Scripts/UI/Utils/FPSCounterPanel.h"

#include "engine/core/Format.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Common::Scripts::UI::Utils {

void FPSCounterPanel::OnFirstFrame() {
  AbstractPanel::OnFirstFrame();
  _fpsCounter.emplace(_updateIntervalInSeconds, _smoothedFpsResponsiveness_01);
}

void FPSCounterPanel::OnUpdate() {
  if (!_fpsCounter) return;
  const float deltaTime = Engine::Time::DeltaTime();
  // A frame without time (the game paused by a time scale of 0) measures nothing; fed to the
  // counter it would make the smoothed rate infinite for good.
  if (deltaTime <= 0.0f) return;
  _fpsCounter->Update(deltaTime);
  const float fps = _useContinuousSmoothMode ? _fpsCounter->SmoothedFps() : _fpsCounter->CurrentFps();
  if (Engine::Text* text = _fpsText.Get())
    text->SetText(Engine::Format("{0:0.} fps", Engine::Mathf::RoundToEven(fps)));
}

}  // namespace Common::Scripts::UI::Utils
