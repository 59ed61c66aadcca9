/*
 * Keeps the chosen colour as hue, saturation, value and alpha, and turns it into RGBA only for
 * drawing and for the ColorPicker on the same object. PickAt converts a screen point into a 0 to 1
 * position within an area and passes it to SetHsva, which clamps, redraws and then hands the
 * colour on. OnEnable runs the other way: it reads the picker's colour and redraws without writing
 * it back. The textures come from OnCreate, and Redraw skips those not yet made.
 */
#include "app/Common/Scripts/UI/Fields/HsvColorPicker.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/Common/Scripts/UI/Fields/ColorPicker.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"

namespace Vantori::Common::UI {

namespace {

// Enough texels for smooth gradients once the painter scales them up.
constexpr int kSquare = 64;
constexpr int kStrip = 128;

std::uint8_t Byte(float value) {
  // Adding 0.5 before the cast rounds to the nearest step instead of down: 0.5 gives 127.5 + 0.5 =
  // 128, and 1 gives 255.5, cut to 255.
  return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Put(std::vector<std::uint8_t>& rgba, std::size_t pixel, Engine::Color colour) {
  rgba[pixel * 4] = Byte(colour.r);
  rgba[pixel * 4 + 1] = Byte(colour.g);
  rgba[pixel * 4 + 2] = Byte(colour.b);
  rgba[pixel * 4 + 3] = Byte(colour.a);
}

}  // namespace

void HsvColorPicker::SetArea(Area area, Engine::RawImage* picture, Engine::RectTransform* marker) {
  Parts(area) = {Engine::Ref<Engine::RawImage>(picture), Engine::Ref<Engine::RectTransform>(marker)};
}

void HsvColorPicker::OnCreate() {
  _picker = GetComponent<ColorPicker>();
  _square = std::make_unique<Engine::Texture2D>(kSquare, kSquare);
  _hueStrip = std::make_unique<Engine::Texture2D>(kStrip, 1);
  _alphaStrip = std::make_unique<Engine::Texture2D>(kStrip, 1);
  std::vector<std::uint8_t> hues(kStrip * 4);
  // Dividing by kStrip - 1 makes the last texel exactly 1 (127 / 127), matching the hue PickAt
  // gives at the right edge.
  for (int x = 0; x < kStrip; ++x)
    Put(hues, static_cast<std::size_t>(x),
        Engine::Color::HSVToRGB(static_cast<float>(x) / (kStrip - 1), 1, 1));
  _hueStrip->SetRgba(hues);
  if (Engine::RawImage* hue = Parts(Area::Hue).picture.Get()) hue->SetTexture(_hueStrip.get());
  if (Engine::RawImage* square = Parts(Area::SaturationValue).picture.Get())
    square->SetTexture(_square.get());
  if (Engine::RawImage* alpha = Parts(Area::Alpha).picture.Get()) alpha->SetTexture(_alphaStrip.get());
}

void HsvColorPicker::OnEnable() {
  const Engine::Color current = _picker ? _picker->CurrentColor() : Engine::Color::White;
  Engine::Color::RGBToHSV(current, _h, _s, _v);
  _a = current.a;
  // The new hue has already replaced the old one, so there is nothing to compare; the square is
  // repainted regardless.
  Redraw(true);
}

void HsvColorPicker::PickAt(Area area, Engine::Vector2 screenPoint) {
  const Engine::RawImage* picture = Parts(area).picture.Get();
  const Engine::RectTransform* rect = picture ? picture->GetRectTransform() : nullptr;
  if (!rect) return;
  const Engine::Rect box = rect->GetRect();
  // A rectangle without size would make the divisions below divide by zero.
  if (box.width <= 0.0f || box.height <= 0.0f) return;
  const Engine::Vector2 local = rect->ScreenToLocal(screenPoint);
  // The box's own corner is subtracted first: with x = -100 and width 200, a local x of 50 gives
  // 150 / 200 = 0.75.
  const float u = std::clamp((local.x - box.x) / box.width, 0.0f, 1.0f);
  const float v = std::clamp((local.y - box.y) / box.height, 0.0f, 1.0f);
  switch (area) {
    case Area::SaturationValue:
      SetHsva(_h, u, v, _a);
      break;
    case Area::Hue:
      SetHsva(u, _s, _v, _a);
      break;
    case Area::Alpha:
      SetHsva(_h, _s, _v, u);
      break;
  }
}

void HsvColorPicker::SetHsva(float h, float s, float v, float a) {
  // Must be compared before _h is overwritten. The square depends on hue alone, so a drag inside
  // it or along the alpha strip skips repainting its 64 × 64 texels.
  const bool hueChanged = h != _h;
  _h = std::clamp(h, 0.0f, 1.0f);
  _s = std::clamp(s, 0.0f, 1.0f);
  _v = std::clamp(v, 0.0f, 1.0f);
  _a = std::clamp(a, 0.0f, 1.0f);
  Redraw(hueChanged);
  Engine::Color colour = Engine::Color::HSVToRGB(_h, _s, _v);
  colour.a = _a;
  // The fields are not read back from the picker, so the hue survives a drag through grey or
  // black, where RGB no longer holds it.
  if (ColorPicker* picker = _picker.Get()) picker->SetColor(colour);
}

void HsvColorPicker::Redraw(bool hueChanged) {
  Engine::Color colour = Engine::Color::HSVToRGB(_h, _s, _v);
  if (hueChanged && _square) {
    std::vector<std::uint8_t> rgba(kSquare * kSquare * 4);
    // Rows top first: value falls from the top row to the bottom one.
    for (int y = 0; y < kSquare; ++y)
      for (int x = 0; x < kSquare; ++x)
        Put(rgba, static_cast<std::size_t>(y * kSquare + x),
            Engine::Color::HSVToRGB(_h, static_cast<float>(x) / (kSquare - 1),
                                    1.0f - static_cast<float>(y) / (kSquare - 1)));
    _square->SetRgba(rgba);
  }
  // Repainted on each call, because its colour changes with saturation and value as well as hue.
  if (_alphaStrip) {
    std::vector<std::uint8_t> rgba(kStrip * 4);
    for (int x = 0; x < kStrip; ++x)
      Put(rgba, static_cast<std::size_t>(x),
          {colour.r, colour.g, colour.b, static_cast<float>(x) / (kStrip - 1)});
    _alphaStrip->SetRgba(rgba);
  }
  PlaceMarker(Area::SaturationValue, _s, _v);
  PlaceMarker(Area::Hue, _h, 0.5f);
  PlaceMarker(Area::Alpha, _a, 0.5f);
  if (Engine::Image* swatch = _swatch.Get()) swatch->SetColor({colour.r, colour.g, colour.b, _a});
  if (Engine::Text* values = _values.Get())
    values->SetText(
        Engine::Format("R:{0:0.00} G:{1:0.00} B:{2:0.00} A:{3:0.00}", colour.r, colour.g, colour.b, _a));
}

void HsvColorPicker::PlaceMarker(Area area, float u, float v) {
  Engine::RectTransform* marker = Parts(area).marker.Get();
  if (!marker) return;
  // Both anchors sit at the same fraction of the marker's parent, so the marker keeps its relative
  // place when that parent is resized.
  marker->SetAnchorMin({u, v});
  marker->SetAnchorMax({u, v});
  marker->SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace Vantori::Common::UI
