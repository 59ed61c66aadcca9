/*
 * Colours two labels by the recording manager's mode. OnEnable subscribes to mode changes and
 * OnDisable unsubscribes, with Apply as the one place that sets the colours.
 */
#include "app/Common/Scripts/UI/RecordingModeLabels.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace Vantori::Common::UI {

void RecordingModeLabels::SetLabels(Engine::Text* photo, Engine::Text* video) {
  _photoLabel = photo;
  _videoLabel = video;
}

void RecordingModeLabels::OnCreate() {
  _recordingManager = GetScene().Find<RecordingManager>(Engine::Inactive::Include);
}

void RecordingModeLabels::OnEnable() {
  RecordingManager* recording = _recordingManager.Get();
  if (!recording) return;
  recording->OnRecordingModeSet.Add(this, &RecordingModeLabels::Apply);
  // The event tells only of changes from now on, so the present mode is applied by hand, covering
  // those missed while disabled.
  Apply(recording->GetRecordingMode());
}

void RecordingModeLabels::OnDisable() {
  if (RecordingManager* recording = _recordingManager.Get())
    recording->OnRecordingModeSet.Remove(this, &RecordingModeLabels::Apply);
}

// Any mode other than Photo lights the video label.
void RecordingModeLabels::Apply(RecordingManager::RecordingMode mode) {
  const bool photo = mode == RecordingManager::RecordingMode::Photo;
  if (Engine::Text* label = _photoLabel.Get())
    label->SetColor(photo ? Engine::Theme::Accent : Engine::Theme::TextSecondary);
  if (Engine::Text* label = _videoLabel.Get())
    label->SetColor(photo ? Engine::Theme::TextSecondary : Engine::Theme::Accent);
}

}  // namespace Vantori::Common::UI
