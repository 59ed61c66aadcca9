/*
 * Looks the recording manager up once on creation, then on each enable compares the value it holds
 * for one setting with this option's own.
 */
#include "app/Common/Scripts/UI/ChosenOptionMarker.h"

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Vantori::Common::UI {

void ChosenOptionMarker::OnCreate() {
  _recordingManager = GetScene().Find<RecordingManager>(Engine::Inactive::Include);
}

void ChosenOptionMarker::OnEnable() {
  Engine::SceneObject* marker = _marker.Get();
  const RecordingManager* recording = _recordingManager.Get();
  if (!marker || !recording) return;
  const std::int32_t current =
      _setting == Setting::Countdown ? recording->GetCounter() : recording->GetRecordingDuration();
  // With an option of 5 and a current value of 10 the marker is hidden.
  marker->SetActive(current == _value);
}

}  // namespace Vantori::Common::UI
