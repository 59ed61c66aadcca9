#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine {

// A texture, or the part of it that UvRect selects, stretched over the element's rectangle and tinted
// by the graphic's colour; without a texture, a rectangle in that colour. Camera previews and photos
// are shown with it. Its preferred size is the texture's size in pixels.
class RawImage : public Graphic, public ILayoutElement {
 public:
  Texture* GetTexture() const { return texture_.Get(); }
  void SetTexture(Texture* texture);
  // In texture coordinates (0..1, origin bottom-left); a negative size mirrors the picture.
  Rect UvRect() const { return uvRect_; }
  void SetUvRect(const Rect& uv);

  void Paint(PaintContext& context) override;

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 private:
  Ref<Texture> texture_;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine
