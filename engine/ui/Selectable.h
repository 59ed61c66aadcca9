#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Graphic;

enum class SelectableTransition { None, ColorTint };

// The base of the controls the pointer operates (buttons, toggles, sliders). It follows the pointer
// over and on it, and shows its state as a tint of its target graphic (by default a graphic on its own
// object), fading between tints in unscaled time. It is interactable when its own flag is set and
// every canvas group above lets it be. Main thread only.
class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  // The control's own flag, whatever the canvas groups say.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // The own flag combined with the canvas groups above.
  bool IsInteractable() const;

  // The graphic that shows the state; until one is set, the first graphic on the control's object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  SelectableTransition Transition() const { return transition_; }
  void SetTransition(SelectableTransition transition);
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);

  SelectionState CurrentSelectionState() const;
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Follows canvas-group changes and advances the tint fade.
  void OnUpdate() override;

 private:
  Color TintFor(SelectionState state) const;
  // Starts the fade to the current state's tint (at once when `instant`).
  void UpdateTransition(bool instant);
  void ApplyTint(Color tint);

  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool targetGraphicSet_ = false;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  ColorBlock colors_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  SelectionState shownState_ = SelectionState::Normal;
  Color fadeFrom_{1.0f, 1.0f, 1.0f, 1.0f};
  Color fadeTo_{1.0f, 1.0f, 1.0f, 1.0f};
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
};

}  // namespace Engine
