/*
 * Picks a control's look from its pointer flags and interactability, and tints a target graphic to
 * match. Pointer events and setters call UpdateTransition, which either sets the tint at once or
 * records a fade that OnUpdate then advances in unscaled time. A fadeDuration_ of zero means that
 * no fade is running.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

Color Scaled(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}

// Does not clamp t; OnUpdate calls it only while the fade is below its full length.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  UpdateTransition(false);
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::InteractableAt(Owner());
}

Graphic* Selectable::TargetGraphic() const {
  // Until a target is set, a graphic found through GetComponent serves. The flag tells that case
  // from a target deliberately set to null, which means no tinting.
  return targetGraphicSet_ ? targetGraphic_.Get() : GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // The graphic given up goes back to its own colour.
  if (Graphic* previous = TargetGraphic(); previous && previous != graphic) previous->SetTint(Color::White);
  targetGraphic_ = graphic;
  targetGraphicSet_ = true;
  UpdateTransition(true);
}

void Selectable::SetTransition(SelectableTransition transition) {
  if (transition_ == transition) return;
  transition_ = transition;
  if (transition_ == SelectableTransition::None) {
    // A fade still running would tint the graphic again on the next update.
    fadeDuration_ = 0.0f;
    ApplyTint(Color::White);
  } else {
    UpdateTransition(true);
  }
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  UpdateTransition(true);
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
  // The order is the priority: a disabled control ignores the pointer. A press dragged outside
  // shows Normal, and Pressed again if the pointer returns while still held.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  pointerInside_ = true;
  UpdateTransition(false);
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  pointerInside_ = false;
  UpdateTransition(false);
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
  pointerDown_ = true;
  UpdateTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
  pointerDown_ = false;
  UpdateTransition(false);
}

void Selectable::OnEnable() {
  UpdateTransition(true);
}

void Selectable::OnDisable() {
  // A control switched off mid-press must not come back pressed or tinted.
  pointerDown_ = false;
  pointerInside_ = false;
  shownState_ = SelectionState::Normal;
  // Otherwise a half-finished fade would resume once the control is enabled again.
  fadeDuration_ = 0.0f;
  if (transition_ == SelectableTransition::ColorTint) ApplyTint(Color::White);
}

void Selectable::OnUpdate() {
  // A canvas group can change interactability without calling this control, so the state is
  // compared on every update.
  if (CurrentSelectionState() != shownState_) UpdateTransition(false);
  if (fadeDuration_ <= 0.0f) return;
  fadeElapsed_ += Time::UnscaledDeltaTime();
  if (fadeElapsed_ >= fadeDuration_) {
    fadeDuration_ = 0.0f;
    // Lands on the exact target however far the last frame overshot: with a fade of 0.1 seconds,
    // 0.05 elapsed shows an even mix and 0.112 shows fadeTo_.
    ApplyTint(fadeTo_);
    return;
  }
  ApplyTint(Mix(fadeFrom_, fadeTo_, fadeElapsed_ / fadeDuration_));
}

Color Selectable::TintFor(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted:
      return Scaled(colors_.highlightedColor, colors_.colorMultiplier);
    case SelectionState::Pressed:
      return Scaled(colors_.pressedColor, colors_.colorMultiplier);
    case SelectionState::Disabled:
      return Scaled(colors_.disabledColor, colors_.colorMultiplier);
    case SelectionState::Normal:
      break;
  }
  return Scaled(colors_.normalColor, colors_.colorMultiplier);
}

void Selectable::UpdateTransition(bool instant) {
  // Recorded even when nothing is tinted, or OnUpdate would see a difference and call again every
  // frame.
  shownState_ = CurrentSelectionState();
  if (transition_ != SelectableTransition::ColorTint) return;
  Graphic* graphic = TargetGraphic();
  if (!graphic) return;
  const Color target = TintFor(shownState_);
  if (instant || colors_.fadeDuration <= 0.0f) {
    fadeDuration_ = 0.0f;
    graphic->SetTint(target);
    return;
  }
  // Starting from the tint on show, not from the old state's colour, lets a fade be interrupted
  // without a jump. The new fade takes the full duration.
  fadeFrom_ = graphic->Tint();
  fadeTo_ = target;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = colors_.fadeDuration;
}

void Selectable::ApplyTint(Color tint) {
  if (Graphic* graphic = TargetGraphic()) graphic->SetTint(tint);
}

}  // namespace Engine
