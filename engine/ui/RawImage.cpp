/*
 * Paints a section of a texture, or a plain rectangle when no texture resolves, directly through
 * the paint context, and reports the texture's size as the preferred size.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/PaintContext.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void RawImage::SetTexture(Texture* texture) {
  texture_ = texture;
  // A new texture can change the preferred size as well as the picture, whereas a new UV rectangle
  // changes only the picture.
  SetAllDirty();
}

void RawImage::SetUvRect(const Rect& uv) {
  uvRect_ = uv;
  SetVerticesDirty();
}

void RawImage::Paint(PaintContext& context) {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return;
  if (const Texture* texture = texture_.Get()) {
    context.DrawTexture(*texture, rect->GetRect(), uvRect_, TintedColor());
  } else {
    context.FillRect(rect->GetRect(), TintedColor());
  }
}

float RawImage::PreferredWidth() const {
  const Texture* texture = texture_.Get();
  return texture ? static_cast<float>(texture->Width()) : 0.0f;
}

float RawImage::PreferredHeight() const {
  const Texture* texture = texture_.Get();
  return texture ? static_cast<float>(texture->Height()) : 0.0f;
}

}  // namespace Engine
