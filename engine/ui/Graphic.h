#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Material.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Canvas;
class PaintContext;

// A drawable interface element. Graphics paint in hierarchy order under their canvas (later ones on
// top) in their RectTransform's own coordinates, tinted by their colour and faded by the canvas groups
// above them. A graphic that is a raycast target catches the pointer inside its rectangle.
class Graphic : public UIBehaviour {
 public:
  Graphic() = default;

  Engine::Color GetColor() const { return color_; }
  void SetColor(Engine::Color color);
  // A multiplier a control lays over everything the graphic paints (a pressed button's tint), kept
  // apart from the graphic's own colour; the painter applies it the way it applies canvas-group alpha.
  Engine::Color Tint() const { return tint_; }
  void SetTint(Engine::Color tint);
  // The colour to paint with: the graphic's own colour times the control's tint.
  Engine::Color TintedColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
  }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // What the graphic draws its texture through; none (the default) draws it as it is. Held weakly:
  // whoever made the material keeps it, and a deleted one reads as none.
  Material* GetMaterial() const { return material_.Get(); }
  void SetMaterial(Material* material) { material_ = material; }

  // The nearest enabled canvas on the element or above it.
  Canvas* GetCanvas() const;

  // The drawn content must be rebuilt before the next paint (a mesh, a text layout).
  void SetVerticesDirty() { verticesDirty_ = true; }
  bool VerticesDirty() const { return verticesDirty_; }
  // The element's preferred size may have changed: its layout is rebuilt in the next pass.
  void SetLayoutDirty();
  void SetAllDirty();

  // Rebuilds what SetVerticesDirty asked for; the painter calls it before Paint.
  void Rebuild();
  virtual void Paint(PaintContext& context) = 0;
  // Lets a graphic refuse a point inside its rectangle (a round button, a transparent pixel).
  virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }

 protected:
  virtual void OnRebuild() {}
  void OnEnable() override { SetAllDirty(); }
  void OnDisable() override { SetLayoutDirty(); }
  void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

 private:
  Engine::Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  Engine::Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
  Ref<Material> material_;
  bool raycastTarget_ = true;
  bool verticesDirty_ = true;
};

}  // namespace Engine
