/*
 * Draws a sprite or a plain rectangle, cut down by clips for partial fills and rounded corners.
 * The setters store a value and mark the graphic dirty; Paint then works out the area, pushes the
 * clips it needs, draws once and pops them again. The preferred sizes come from the sprite alone,
 * whatever the fill or aspect settings are.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PaintContext.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// The largest rectangle of the picture's proportions inside `area`, centred.
Rect Fit(const Rect& area, int width, int height) {
  if (width <= 0 || height <= 0 || area.width <= 0.0f || area.height <= 0.0f) return area;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // The area is wider than the picture, so the height decides: a square picture in a 200 by 100
  // area becomes 100 by 100, moved in by 50.
  if (area.width / area.height > aspect) {
    const float fitted = area.height * aspect;
    return {area.x + (area.width - fitted) / 2.0f, area.y, fitted, area.height};
  }
  const float fitted = area.width / aspect;
  return {area.x, area.y + (area.height - fitted) / 2.0f, area.width, fitted};
}

}  // namespace

void Image::SetSprite(Texture* sprite) {
  sprite_ = sprite;
  // The preferred size follows the sprite, so the layout is marked as well as the drawing.
  SetAllDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  preserveAspect_ = preserve;
  SetVerticesDirty();
}

void Image::SetCornerRadius(float radius) {
  cornerRadius_ = std::max(radius, 0.0f);
  SetVerticesDirty();
}

void Image::SetType(Type type) {
  type_ = type;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
  fillMethod_ = method;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  fillClockwise_ = clockwise;
  SetVerticesDirty();
}

void Image::Paint(PaintContext& context) {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return;
  Texture* sprite = sprite_.Get();
  Rect area = rect->GetRect();
  if (sprite && preserveAspect_) area = Fit(area, sprite->Width(), sprite->Height());
  if (area.width <= 0.0f || area.height <= 0.0f) return;

  // Counts the pushed clips so that the same number is popped at the end; an early return after a
  // push would leave the context clipped for whatever paints next.
  int clips = 0;
  if (type_ == Type::Filled && fillAmount_ < 1.0f) {
    if (fillAmount_ <= 0.0f) return;
    const float amount = fillAmount_;
    switch (fillMethod_) {
      case FillMethod::Horizontal: {
        const float width = area.width * amount;
        // Filling from the right keeps the right edge fixed: a quarter of a 200 wide area is 50
        // wide and starts 150 in.
        const float x =
            fillOrigin_ == static_cast<int>(OriginHorizontal::Right) ? area.XMax() - width : area.x;
        context.PushClipRect({x, area.y, width, area.height}, 0.0f);
        break;
      }
      case FillMethod::Vertical: {
        const float height = area.height * amount;
        const float y = fillOrigin_ == static_cast<int>(OriginVertical::Top) ? area.YMax() - height : area.y;
        context.PushClipRect({area.x, y, area.width, height}, 0.0f);
        break;
      }
      case FillMethod::Radial360: {
        // Start angles in degrees, in the order of Origin360. The index is clamped because the
        // origin is a plain int that any caller can set.
        static constexpr float startByOrigin[] = {-90.0f, 0.0f, 90.0f, 180.0f};
        const float start = startByOrigin[std::clamp(fillOrigin_, 0, 3)];
        // Half the diagonal reaches the corners, so a full sweep leaves none cut off: a 30 by 40
        // area needs a radius of 25.
        const float radius = std::hypot(area.width, area.height) / 2.0f;
        // A negative sweep runs clockwise, so a clockwise quarter fill sweeps -90 degrees.
        context.PushClipSector(area.Center(), radius, start, (fillClockwise_ ? -360.0f : 360.0f) * amount);
        break;
      }
    }
    ++clips;
  }
  if (sprite) {
    // A texture gets its rounded corners from a clip, nested inside any fill clip; a plain colour
    // below is drawn as a rounded shape directly.
    if (cornerRadius_ > 0.0f) {
      context.PushClipRect(area, cornerRadius_);
      ++clips;
    }
    context.DrawTexture(*sprite, area, {0.0f, 0.0f, 1.0f, 1.0f}, TintedColor());
  } else if (cornerRadius_ > 0.0f) {
    context.FillRoundedRect(area, cornerRadius_, TintedColor());
  } else {
    context.FillRect(area, TintedColor());
  }
  for (; clips > 0; --clips) context.PopClip();
}

float Image::PreferredWidth() const {
  const Texture* sprite = sprite_.Get();
  return sprite ? static_cast<float>(sprite->Width()) : 0.0f;
}

float Image::PreferredHeight() const {
  const Texture* sprite = sprite_.Get();
  return sprite ? static_cast<float>(sprite->Height()) : 0.0f;
}

}  // namespace Engine
