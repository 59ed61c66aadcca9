/*
 * Builds the controls of the screens by adding child elements and components to objects the caller
 * passes in, and keeps no state of its own. Place and Label make and position elements, Fill gives
 * an object its surface, and the larger controls are put together from these: an icon button is a
 * placed disc with a glyph, a slider is a stack of fills. Panels are animated in two parts, an
 * animator on the panel and an animation on each moving element. For turning devices, a pair of
 * areas is made first and then handed to Follow with the element that moves between them.
 */
#include "app/Scene/Widgets.h"

#include "app/Common/Scripts/UI/ButtonScale.h"
#include "app/Common/Scripts/UI/DeviceOrientation/ParentWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/LocalizedLabel.h"
#include "app/Common/Scripts/UI/UiAnimation.h"
#include "app/Common/Scripts/UI/UiAnimator.h"
#include "app/Common/Scripts/UI/UiKeyframe.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "platform/localization/Localization.h"

namespace Vantori::Scene {

using Engine::Theme;
using Engine::UiElements;

// An existing component is reused, so localizing a label a second time replaces its source instead
// of leaving two components writing to the same text.
Engine::Text& Widgets::Localize(Engine::Text& label, std::function<std::string()> source) {
  auto* localized = label.GetComponent<Common::UI::LocalizedLabel>();
  if (!localized) localized = &label.Owner().AddComponent<Common::UI::LocalizedLabel>();
  localized->SetSource(std::move(source));
  return label;
}

Engine::Text& Widgets::Localize(Engine::Text& label, const std::string& term) {
  // The term is captured by value because the source runs again on later language changes, when
  // the caller's string may be gone.
  return Localize(label, [term] { return Platform::Localization::GetTranslation(term); });
}

// With both anchors on one point the size delta is the element's full size, and the pivot on that
// same point makes the position a distance from the matching edge or corner. For anchor {1, 1},
// position {-20, -20} and size {100, 100}, the element lies 20 to 120 units in from the parent's
// right and top edges.
Engine::RectTransform& Widgets::Place(Engine::SceneObject& parent, std::string name, Engine::Vector2 anchor,
                                      Engine::Vector2 position, Engine::Vector2 size) {
  Engine::RectTransform& rect = UiElements::Element(parent, std::move(name));
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

Engine::Image& Widgets::Fill(Engine::SceneObject& object, Engine::Color colour, float radius,
                             bool catchesPointer) {
  Engine::Image& image = object.AddComponent<Engine::Image>();
  image.SetColor(colour);
  image.SetCornerRadius(radius);
  image.SetRaycastTarget(catchesPointer);
  return image;
}

Engine::Text& Widgets::Label(Engine::SceneObject& parent, std::string name, const std::string& text,
                             float size, Engine::TextAnchor alignment, Engine::Color colour, bool bold,
                             float inset) {
  Engine::RectTransform& rect = UiElements::Element(parent, std::move(name));
  // The right offset is negative because it is measured from the parent's right edge: an inset of
  // 20 in a parent 400 wide leaves 360 for the text.
  UiElements::Stretch(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, {inset, 0.0f}, {-inset, 0.0f});
  Engine::Text& label = UiElements::AddText(rect.Owner(), text, size, alignment, colour);
  label.SetBold(bold);
  return label;
}

Engine::Text& Widgets::Glyph(Engine::SceneObject& parent, const std::string& glyph, float size,
                             Engine::Color colour) {
  Engine::Text& icon = Label(parent, "Icon", glyph, size, Engine::TextAnchor::MiddleCenter, colour);
  icon.SetFont(Engine::TextSettings::IconFont);
  // An icon's name must stay on one line to be drawn as one icon, so it may run past a narrow
  // parent instead of wrapping.
  icon.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  return icon;
}

Engine::Image& Widgets::Picture(Engine::SceneObject& parent, std::string name, Engine::Texture* sprite) {
  Engine::RectTransform& rect = UiElements::Element(parent, std::move(name));
  UiElements::Stretch(rect);
  Engine::Image& image = rect.Owner().AddComponent<Engine::Image>();
  image.SetSprite(sprite);
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

void Widgets::ScaleWhilePressed(Engine::SceneObject& object) {
  object.AddComponent<Framework::UI::ButtonScale>().SetPressedSize(Theme::Pressed);
}

Engine::Button& Widgets::IconButton(Engine::SceneObject& parent, std::string name, const std::string& glyph,
                                    Engine::Vector2 anchor, Engine::Vector2 position, float diameter,
                                    Engine::Color face) {
  Engine::RectTransform& rect = Place(parent, std::move(name), anchor, position, {diameter, diameter});
  // A radius of half the side turns the square into a disc. It keeps Fill's default of catching
  // the pointer, which the button on the same object needs.
  Fill(rect.Owner(), face, diameter / 2);
  Glyph(rect.Owner(), glyph, Theme::Icon);
  auto& button = rect.Owner().AddComponent<Engine::Button>();
  ScaleWhilePressed(rect.Owner());
  return button;
}

Engine::Slider& Widgets::Slider(Engine::SceneObject& parent, std::string name, float min, float max) {
  constexpr float kTrack = 12.0f;
  constexpr float kKnob = 56.0f;
  Engine::RectTransform& root = UiElements::Element(parent, std::move(name));
  UiElements::Stretch(root);
  // The whole height catches the pointer, so the thin track is easy to grab.
  Fill(root.Owner(), Engine::Color::Clear, 0.0f);
  Engine::RectTransform& track = UiElements::Element(root.Owner(), "Track");
  // The track is a 12 unit band around the middle line, ending half a knob short of each side so
  // that the knob stays inside the control at both ends. In a control 300 wide it runs from 28 to
  // 272.
  UiElements::Stretch(track, {0.0f, 0.5f}, {1.0f, 0.5f}, {kKnob / 2, -kTrack / 2}, {-kKnob / 2, kTrack / 2});
  // Track, fill and knob let the pointer through to the clear surface of the root, where the
  // slider component sits.
  Fill(track.Owner(), Theme::Track, kTrack / 2, false);
  Engine::RectTransform& fill = UiElements::Element(track.Owner(), "Fill");
  UiElements::Stretch(fill);
  Fill(fill.Owner(), Theme::Accent, kTrack / 2, false);
  Engine::RectTransform& handle = UiElements::Element(track.Owner(), "Handle");
  // Both anchors sit on the track's left end, so the offsets alone give the knob its 56 by 56
  // size, centred on that point and taller than the track.
  UiElements::Stretch(handle, {0.0f, 0.5f}, {0.0f, 0.5f}, {-kKnob / 2, -kKnob / 2}, {kKnob / 2, kKnob / 2});
  Fill(handle.Owner(), Engine::Color::White, kKnob / 2, false);
  auto& slider = root.Owner().AddComponent<Engine::Slider>();
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  slider.SetMinValue(min);
  slider.SetMaxValue(max);
  return slider;
}

// Meant for one call per panel, as each call adds another animator; further elements of the same
// panel go through AnimateAlso.
void Widgets::AnimateIn(Engine::SceneObject& panel, Engine::SceneObject& content, Engine::Vector3 offset) {
  panel.AddComponent<Framework::Anim::UiAnimator>();
  AnimateAlso(content, offset);
}

void Widgets::AnimateAlso(Engine::SceneObject& content, Engine::Vector3 offset) {
  // The fade works on the group's alpha, so the element needs a canvas group; one it already has
  // is kept.
  if (!content.GetComponent<Engine::CanvasGroup>()) content.AddComponent<Engine::CanvasGroup>();
  auto& animation = content.AddComponent<Framework::Anim::UiAnimation>();
  Framework::Anim::UiKeyframe out;
  out.offset = offset;
  out.canvasGroupAlpha = 0.0f;
  // The colour stays: only the group's alpha fades.
  if (const Engine::Graphic* graphic = content.GetComponent<Engine::Graphic>())
    out.graphicColor = graphic->GetColor();
  animation.SetOutKeyframe(out);
  animation.SetDuration(Theme::PanelIn);
  // The panel arrives fast and settles slowly, and leaves the other way round: at half the
  // duration it is 87.5% of the way in, but only 12.5% of the way out.
  animation.SetInEase(Engine::Ease::OutCubic);
  animation.SetOutEase(Engine::Ease::InCubic);
}

// The offsets count from the parent's lower left and upper right corners, so a maximum that insets
// is negative: {0, -200} keeps the area 200 units below the top.
Widgets::Areas Widgets::StretchedAreas(Engine::SceneObject& parent, const std::string& name,
                                       Engine::Vector2 portraitMin, Engine::Vector2 portraitMax,
                                       Engine::Vector2 landscapeMin, Engine::Vector2 landscapeMax) {
  Engine::RectTransform& portrait = UiElements::Element(parent, name + " Portrait");
  UiElements::Stretch(portrait, {0.0f, 0.0f}, {1.0f, 1.0f}, portraitMin, portraitMax);
  Engine::RectTransform& landscape = UiElements::Element(parent, name + " Landscape");
  UiElements::Stretch(landscape, {0.0f, 0.0f}, {1.0f, 1.0f}, landscapeMin, landscapeMax);
  return {&portrait, &landscape};
}

// The slots have no size, so an element centred in one is centred on the anchor point itself,
// while one stretched over it would have no area.
Widgets::Areas Widgets::Slots(Engine::SceneObject& parent, const std::string& name,
                              Engine::Vector2 portraitAnchor, Engine::Vector2 landscapeAnchor) {
  Engine::RectTransform& portrait =
      Place(parent, name + " Portrait", portraitAnchor, {0.0f, 0.0f}, {0.0f, 0.0f});
  Engine::RectTransform& landscape =
      Place(parent, name + " Landscape", landscapeAnchor, {0.0f, 0.0f}, {0.0f, 0.0f});
  return {&portrait, &landscape};
}

// Each call adds a component, so an element should follow one pair only; two would compete for its
// parent.
void Widgets::Follow(Engine::SceneObject& element, const Areas& areas) {
  auto& follow = element.AddComponent<::Common::Scripts::UI::ParentWithDeviceOrientation>();
  follow.SetPortraitParent(areas.portrait);
  follow.SetLandscapeParent(areas.landscape);
}

// Unlike Label, which stretches over its parent, this text has a box of its own. The anchor is
// also the pivot, so with {0.5, 0} the box grows upwards from the parent's bottom edge.
Engine::Text& Widgets::Caption(Engine::SceneObject& parent, const std::string& text, Engine::Vector2 anchor,
                               Engine::Vector2 position, Engine::Vector2 size) {
  Engine::RectTransform& rect = Place(parent, "Caption", anchor, position, size);
  return UiElements::AddText(rect.Owner(), text, Theme::Caption, Engine::TextAnchor::MiddleCenter,
                             Theme::TextSecondary);
}

}  // namespace Vantori::Scene
