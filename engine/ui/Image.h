#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine {

// A picture over the element's rectangle: a texture (the sprite) tinted by the graphic's colour, or a
// plain rectangle in that colour without one. Corners can be rounded. A filled image shows only a part
// of itself, as progress bars and rings do. Its preferred size is the sprite's size in pixels.
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Fill origins, by method.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin360 { Bottom, Right, Top, Left };

  Texture* Sprite() const { return sprite_.Get(); }
  void SetSprite(Texture* sprite);
  // Fits the sprite inside the rectangle keeping its proportions, centred.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve);
  // In the element's units; at most half the shorter side counts.
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius);

  Type GetType() const { return type_; }
  void SetType(Type type);
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  // The shown part of a filled image, clamped to 0..1.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // One of the origin enums above for the fill method, as a number.
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  // The direction of a radial fill.
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);

  void Paint(PaintContext& context) override;

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 private:
  Ref<Texture> sprite_;
  bool preserveAspect_ = false;
  float cornerRadius_ = 0.0f;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
};

}  // namespace Engine
