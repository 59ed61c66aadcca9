#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vantori::Common::UI {

class ColorPicker;

// The picking surface of the colour picker on its object: a square of saturation (across) and value
// (up) for the chosen hue, a hue strip and an alpha strip, each with a marker at the colour's place,
// and the colour's RGBA values. Pressing or dragging on an area picks from it; the picker's colour
// follows at once. Shown again, it starts from the picker's current colour. Main thread only.
class HsvColorPicker : public Engine::Component {
 public:
  enum class Area { SaturationValue, Hue, Alpha };

  // Set in the scene: the three areas' pictures, their markers, and the values label.
  void SetArea(Area area, Engine::RawImage* picture, Engine::RectTransform* marker);
  void SetValuesLabel(Engine::Text* label) { _values = label; }
  // Set in the scene: a patch showing the colour picked, its alpha included.
  void SetSwatch(Engine::Image* swatch) { _swatch = swatch; }

  // Picks from `area` at a screen point (pixels, y up); points outside are taken to its edge.
  void PickAt(Area area, Engine::Vector2 screenPoint);
  // The colour as hue, saturation, value and alpha, each in [0, 1].
  void SetHsva(float h, float s, float v, float a);
  float Hue() const { return _h; }
  float Saturation() const { return _s; }
  float Value() const { return _v; }
  float Alpha() const { return _a; }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  struct AreaParts {
    Engine::Ref<Engine::RawImage> picture;
    Engine::Ref<Engine::RectTransform> marker;
  };

  void Redraw(bool hueChanged);
  void PlaceMarker(Area area, float u, float v);
  AreaParts& Parts(Area area) { return _areas[static_cast<int>(area)]; }

  AreaParts _areas[3];
  Engine::Ref<Engine::Text> _values;
  Engine::Ref<Engine::Image> _swatch;
  Engine::Ref<ColorPicker> _picker;
  std::unique_ptr<Engine::Texture2D> _square;
  std::unique_ptr<Engine::Texture2D> _hueStrip;
  std::unique_ptr<Engine::Texture2D> _alphaStrip;
  float _h = 0.0f;
  float _s = 0.0f;
  float _v = 1.0f;
  float _a = 1.0f;
};

}  // namespace Vantori::Common::UI
