/*
 * Drives a canvas group's alpha from the settings sheet's show and before-hide events. OnCreate
 * finds the sheet and subscribes, the two handlers fade through FadeTo, and OnEnable sets the
 * alpha at once from the sheet's state.
 */
#include "app/Common/Scripts/UI/MakeWayForSettings.h"

#include "app/Common/Scripts/UI/CameraSettingsPanel.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Theme.h"

namespace Vantori::Common::UI {

void MakeWayForSettings::OnCreate() {
  _group = GetComponent<Engine::CanvasGroup>();
  if (!_group) _group = &Owner().AddComponent<Engine::CanvasGroup>();
  // Inactive objects are searched too, since the sheet may be closed at this point.
  _sheet = GetScene().Find<CameraSettingsPanel>(Engine::Inactive::Include);
  if (CameraSettingsPanel* sheet = _sheet.Get()) {
    sheet->OnShow().Add(this, &MakeWayForSettings::OnSheetShown);
    sheet->OnBeforeHide().Add(this, &MakeWayForSettings::OnSheetHiding);
  }
}

void MakeWayForSettings::OnDestroy() {
  if (CameraSettingsPanel* sheet = _sheet.Get()) {
    sheet->OnShow().Remove(this, &MakeWayForSettings::OnSheetShown);
    sheet->OnBeforeHide().Remove(this, &MakeWayForSettings::OnSheetHiding);
  }
}

// Coming back while the sheet is still up (the main screen shown again under it) starts faded.
void MakeWayForSettings::OnEnable() {
  // A fade still running would go on writing over the alpha set here.
  Engine::Tweens::KillTweensOf(*this);
  if (Engine::CanvasGroup* group = _group.Get()) group->SetAlpha(SheetIsUp() ? 0.0f : 1.0f);
}

bool MakeWayForSettings::SheetIsUp() const {
  const CameraSettingsPanel* sheet = _sheet.Get();
  return sheet && sheet->IsShown();
}

void MakeWayForSettings::OnSheetShown() {
  FadeTo(0.0f);
}

void MakeWayForSettings::OnSheetHiding() {
  FadeTo(1.0f);
}

void MakeWayForSettings::FadeTo(float alpha) {
  Engine::CanvasGroup* group = _group.Get();
  if (!group) return;
  // While hidden there is nothing to animate, so the end value is set directly.
  if (!Owner().ActiveInHierarchy()) {
    group->SetAlpha(alpha);
    return;
  }
  Engine::Tweens::KillTweensOf(*this);
  Engine::Ref<Engine::CanvasGroup> target(group);
  // Starts from the present alpha, so a sheet closed halfway through a fade, say at 0.4, brings
  // the element back from 0.4 without a jump.
  Engine::Tweens::Float(*this, group->Alpha(), alpha, Engine::Theme::PanelOut, [target](float value) {
    if (Engine::CanvasGroup* g = target.Get()) g->SetAlpha(value);
  });
}

}  // namespace Vantori::Common::UI
