#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Theme.h"

namespace Engine {
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
class Texture;
class Toggle;
}  // namespace Engine

namespace Vantori::Scene {

// The controls the app's screens are built from, in the one look of Engine::Theme: surfaces, labels,
// round icon buttons that shrink while pressed, pill toggles, sliders and panels that animate in and
// out. Sizes are canvas units; every control is at least a touch target. Main thread only.
class Widgets {
 public:
  // An element of `size` whose pivot sits at `anchor` of the parent, moved by `position`.
  static Engine::RectTransform& Place(Engine::SceneObject& parent, std::string name, Engine::Vector2 anchor,
                                      Engine::Vector2 position, Engine::Vector2 size);
  // A rounded area in `colour` on the object; it catches the pointer unless told otherwise.
  static Engine::Image& Fill(Engine::SceneObject& object, Engine::Color colour, float radius,
                             bool catchesPointer = true);
  // A label over all of `parent` (inset by `inset` on the sides), wrapping, never catching the pointer.
  static Engine::Text& Label(Engine::SceneObject& parent, std::string name, const std::string& text,
                             float size, Engine::TextAnchor alignment, Engine::Color colour = {1, 1, 1, 1},
                             bool bold = false, float inset = 0.0f);
  // Keeps `label` in the current language: its text made by `source` now and whenever it changes.
  static Engine::Text& Localize(Engine::Text& label, std::function<std::string()> source);
  // The same for a label that shows the translation of `term` alone.
  static Engine::Text& Localize(Engine::Text& label, const std::string& term);
  // A Material icon by its ligature name over all of `parent`.
  static Engine::Text& Glyph(Engine::SceneObject& parent, const std::string& glyph, float size,
                             Engine::Color colour = {1, 1, 1, 1});
  // An image over all of `parent` that shows `sprite`, kept in proportion.
  static Engine::Image& Picture(Engine::SceneObject& parent, std::string name, Engine::Texture* sprite);
  // A round button of `diameter` on a translucent disc with an icon; shrinks while pressed.
  static Engine::Button& IconButton(Engine::SceneObject& parent, std::string name, const std::string& glyph,
                                    Engine::Vector2 anchor, Engine::Vector2 position,
                                    float diameter = Engine::Theme::Touch,
                                    Engine::Color face = Engine::Theme::Control);
  // A click on `button` calls `action` on `target` while the target lives.
  template <class T, class Base>
  static void OnClick(Engine::Button& button, Engine::Ref<T> target, void (Base::*action)()) {
    button.OnClick().Add([target, action] {
      if (T* t = target.Get()) (t->*action)();
    });
  }
  template <class T, class Base>
  static void OnClick(Engine::Button& button, T& target, void (Base::*action)()) {
    OnClick(button, Engine::Ref<T>(&target), action);
  }
  // Makes the control on `object` shrink while pressed.
  static void ScaleWhilePressed(Engine::SceneObject& object);
  // A horizontal slider over all of `parent`, from `min` to `max`.
  static Engine::Slider& Slider(Engine::SceneObject& parent, std::string name, float min, float max);
  // Gives a panel's object an animator, and `content` a fade in from `offset`; the panel waits for
  // the fade out when it hides.
  static void AnimateIn(Engine::SceneObject& panel, Engine::SceneObject& content, Engine::Vector3 offset);
  // One more element of an animated panel that fades (and moves by `offset`) with it.
  static void AnimateAlso(Engine::SceneObject& content, Engine::Vector3 offset);
  // Two places for one thing, upright and turned: elements put under them with Follow move between
  // them as the device turns, as phone cameras lay out their bars along the long side.
  struct Areas {
    Engine::RectTransform* portrait;
    Engine::RectTransform* landscape;
  };
  // Two stretched areas of `parent`, each inset from the parent's edges by its offsets.
  static Areas StretchedAreas(Engine::SceneObject& parent, const std::string& name,
                              Engine::Vector2 portraitMin, Engine::Vector2 portraitMax,
                              Engine::Vector2 landscapeMin, Engine::Vector2 landscapeMax);
  // Two points of `parent` (anchors), for an element centred on them.
  static Areas Slots(Engine::SceneObject& parent, const std::string& name, Engine::Vector2 portraitAnchor,
                     Engine::Vector2 landscapeAnchor);
  // Moves `element` (made under the portrait area) under the area of the device's orientation.
  static void Follow(Engine::SceneObject& element, const Areas& areas);
  // Unclickable text over the whole element that reads like a control's name: a caption under icons.
  static Engine::Text& Caption(Engine::SceneObject& parent, const std::string& text, Engine::Vector2 anchor,
                               Engine::Vector2 position, Engine::Vector2 size);
};

}  // namespace Vantori::Scene
