/*
 * Tracks whether a graphic's drawn content is stale and passes size changes to the layout
 * rebuilder; several changes before a paint cost one OnRebuild, because the setters only raise a
 * flag that Rebuild lowers.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::SetColor(Engine::Color color) {
  color_ = color;
  SetVerticesDirty();
}

void Graphic::SetTint(Engine::Color tint) {
  if (tint_ == tint) return;
  tint_ = tint;
  SetVerticesDirty();
}

Canvas* Graphic::GetCanvas() const {
  for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c;
  }
  return nullptr;
}

void Graphic::SetLayoutDirty() {
  if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Graphic::Rebuild() {
  if (!verticesDirty_) return;
  // Lowered before the hook runs, so a change made inside OnRebuild asks for another rebuild.
  verticesDirty_ = false;
  OnRebuild();
}

}  // namespace Engine
