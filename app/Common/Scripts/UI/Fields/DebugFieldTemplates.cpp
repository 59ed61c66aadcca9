/*
 * Builds the debug panel's rows in code from recipes looked up by name. A recipe's builder gets
 * the root object, adds the layout and the field component, creates the controls as children or on
 * the root itself, hands them to the field through SetControls and finally binds their events to
 * the field's methods. The helpers at the top make the parts that rows have in common. The two
 * number fields share one builder template and the two button fields another, so a change there
 * affects both.
 */
#include "app/Common/Scripts/UI/Fields/DebugFieldTemplates.h"

#include <array>
#include <string>

#include "app/Common/Scripts/UI/Fields/BoolField.h"
#include "app/Common/Scripts/UI/Fields/ButtonField.h"
#include "app/Common/Scripts/UI/Fields/ColorField.h"
#include "app/Common/Scripts/UI/Fields/FloatField.h"
#include "app/Common/Scripts/UI/Fields/IntField.h"
#include "app/Common/Scripts/UI/Fields/LanguageToggleButtonField.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiElements.h"

namespace Vantori::Common::UI {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::UiElements;

constexpr float kRowHeight = 96.0f;
constexpr float kFontSize = 32.0f;
constexpr Color kTrack{0.25f, 0.27f, 0.32f, 1.0f};
constexpr Color kAccent{0.25f, 0.66f, 0.96f, 1.0f};
constexpr Color kInputBackground{0.12f, 0.13f, 0.16f, 1.0f};

// Sizes a child of the row: a fixed width, or a share of what is left when `flexible`.
void Size(SceneObject& object, float width, float height, bool flexible = false) {
  auto& element = object.AddComponent<Engine::LayoutElement>();
  // Minimum equals preferred, so a tight row cannot squeeze the child below this width; a flexible
  // child starts from it and grows.
  element.SetMinWidth(width);
  element.SetPreferredWidth(width);
  element.SetPreferredHeight(height);
  if (flexible) element.SetFlexibleWidth(1.0f);
}

// The field's root: its children in one row, centred across it.
void Row(SceneObject& root) {
  root.AddComponent<Engine::RectTransform>();
  auto& row = root.AddComponent<Engine::HorizontalLayoutGroup>();
  row.SetPadding({16.0f, 16.0f, 8.0f, 8.0f});
  row.SetSpacing(16.0f);
  row.SetChildAlignment(Engine::TextAnchor::MiddleLeft);
  // With forced expansion off, spare width goes to the children marked flexible and the rest keep
  // their set widths.
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  auto& element = root.AddComponent<Engine::LayoutElement>();
  element.SetPreferredHeight(kRowHeight);
  // Lets the row itself take the width its own parent has to spare.
  element.SetFlexibleWidth(1.0f);
}

// The fixed width makes the controls after the label start at the same place in each row that uses
// it. The text starts empty and is filled by the field's SetData.
Engine::Text& NameLabel(SceneObject& row) {
  SceneObject& label = UiElements::Element(row, "Label").Owner();
  Size(label, 300.0f, kRowHeight);
  return UiElements::AddText(label, "", kFontSize, Engine::TextAnchor::MiddleLeft, Color::White, true);
}

// The track object carries the background image and the slider component, while the fill and the
// handle are its children. They are created first because the slider is given pointers to them.
Engine::Slider& AddSlider(SceneObject& row) {
  SceneObject& track = UiElements::Element(row, "Slider").Owner();
  // Flexible, so the slider takes the space left by the fixed label and input box.
  Size(track, 200.0f, 24.0f, true);
  track.AddComponent<Engine::Image>().SetColor(kTrack);
  Engine::RectTransform& fill = UiElements::Element(track, "Fill");
  UiElements::Stretch(fill);
  auto& fillImage = fill.Owner().AddComponent<Engine::Image>();
  fillImage.SetColor(kAccent);
  // The fill lies over the track, so it must not catch the pointer in the track's place.
  fillImage.SetRaycastTarget(false);
  Engine::RectTransform& handle = UiElements::Element(track, "Handle");
  handle.SetSizeDelta({48.0f, 48.0f});
  auto& handleImage = handle.Owner().AddComponent<Engine::Image>();
  // Half of the 48 unit side, which makes the square handle a circle.
  handleImage.SetCornerRadius(24.0f);
  auto& slider = track.AddComponent<Engine::Slider>();
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  slider.SetTargetGraphic(&handleImage);
  return slider;
}

// The box holds the background and the input component, and the typed text is a child of it. The
// content type tells the input which characters it is meant for; the field still parses the text
// itself.
Engine::InputField& AddInput(SceneObject& row, Engine::InputContentType contentType) {
  SceneObject& box = UiElements::Element(row, "InputField").Owner();
  Size(box, 180.0f, 64.0f);
  box.AddComponent<Engine::Image>().SetColor(kInputBackground);
  Engine::RectTransform& typed = UiElements::Element(box, "Text");
  // An inset of 8 on all sides: a box of 180 by 64 leaves 164 by 48 for the text.
  UiElements::Stretch(typed, {0.0f, 0.0f}, {1.0f, 1.0f}, {8.0f, 8.0f}, {-8.0f, -8.0f});
  Engine::Text& text =
      UiElements::AddText(typed.Owner(), "", kFontSize, Engine::TextAnchor::MiddleCenter, Color::White);
  auto& input = box.AddComponent<Engine::InputField>();
  input.SetTextComponent(&text);
  input.SetContentType(contentType);
  return input;
}

// The toggle sits on the box and uses the checkmark as its graphic, so the mark shows the on state
// while the box stays visible.
void BuildBoolField(SceneObject& root) {
  Row(root);
  auto& field = root.AddComponent<BoolField>();
  Engine::Text& label = NameLabel(root);
  SceneObject& box = UiElements::Element(root, "Toggle").Owner();
  Size(box, 64.0f, 64.0f);
  box.AddComponent<Engine::Image>().SetColor(kInputBackground);
  Engine::RectTransform& check = UiElements::Element(box, "Checkmark");
  // An inset of 10 on all sides leaves a mark of 44 by 44 in the 64 by 64 box.
  UiElements::Stretch(check, {0.0f, 0.0f}, {1.0f, 1.0f}, {10.0f, 10.0f}, {-10.0f, -10.0f});
  auto& mark = check.Owner().AddComponent<Engine::Image>();
  mark.SetColor(kAccent);
  // Presses on the mark have to reach the box beneath it, where the toggle is.
  mark.SetRaycastTarget(false);
  auto& toggle = box.AddComponent<Engine::Toggle>();
  toggle.SetGraphic(&mark);
  field.SetControls(&label, &toggle);
  // Bound last, when the field already has its controls.
  toggle.OnValueChanged().Add(&field, &BoolField::OnValueChange);
}

// Field must offer SetControls with a label, a slider and an input, OnValueChange taking a float
// and OnEndiEdit taking a string. The flag has to match the field's type, as it sets both the
// slider's steps and the input's content type.
template <class Field>
void BuildNumberField(SceneObject& root, bool wholeNumbers) {
  Row(root);
  auto& field = root.AddComponent<Field>();
  Engine::Text& label = NameLabel(root);
  Engine::Slider& slider = AddSlider(root);
  // IntField casts the slider's float to int; whole steps keep that cast from cutting off a
  // fraction.
  slider.SetWholeNumbers(wholeNumbers);
  Engine::InputField& input = AddInput(
      root, wholeNumbers ? Engine::InputContentType::IntegerNumber : Engine::InputContentType::DecimalNumber);
  field.SetControls(&label, &slider, &input);
  slider.OnValueChanged().Add(&field, &Field::OnValueChange);
  input.OnEndEdit().Add(&field, &Field::OnEndiEdit);
}

// One image serves as both the colour display and the surface of the button that opens the picker.
// The field therefore recolours the same image that is pressed.
void BuildColorField(SceneObject& root) {
  Row(root);
  auto& field = root.AddComponent<ColorField>();
  Engine::Text& name = NameLabel(root);
  SceneObject& swatch = UiElements::Element(root, "ColorButton").Owner();
  Size(swatch, 120.0f, 64.0f);
  auto& swatchImage = swatch.AddComponent<Engine::Image>();
  auto& button = swatch.AddComponent<Engine::Button>();
  SceneObject& values = UiElements::Element(root, "RGBValues").Owner();
  // Flexible, so the three values get the width left beside the name and the swatch.
  Size(values, 200.0f, kRowHeight, true);
  Engine::Text& valuesText =
      UiElements::AddText(values, "", kFontSize, Engine::TextAnchor::MiddleLeft, Color::White, true);
  field.SetControls(&swatchImage, &name, &valuesText);
  button.OnClick().Add(&field, &ColorField::OnColorButtonClick);
}

// A button across the row with its text on it.
template <class Field>
void BuildButtonField(SceneObject& root) {
  // Set up here instead of through Row, because the root is itself the button and its single child
  // is stretched over it, with no layout group needed.
  root.AddComponent<Engine::RectTransform>();
  auto& element = root.AddComponent<Engine::LayoutElement>();
  element.SetPreferredHeight(kRowHeight);
  element.SetFlexibleWidth(1.0f);
  root.AddComponent<Engine::Image>().SetColor(kTrack);
  auto& button = root.AddComponent<Engine::Button>();
  // Field must be ButtonField or derive from it, since the click is bound through a ButtonField
  // pointer below.
  auto& field = root.AddComponent<Field>();
  Engine::RectTransform& label = UiElements::Element(root, "Text");
  UiElements::Stretch(label, {0.0f, 0.0f}, {1.0f, 1.0f}, {8.0f, 8.0f}, {-8.0f, -8.0f});
  Engine::Text& text =
      UiElements::AddText(label.Owner(), "", kFontSize, Engine::TextAnchor::MiddleCenter, Color::White, true);
  field.SetControls(&button, &text);
  // Through the base, so the override of a derived field is the one called.
  button.OnClick().Add(static_cast<ButtonField*>(&field), &ButtonField::OnButtonPressed);
}

const std::array<Engine::Template, 6>& All() {
  // A function-local static is built on the first call and then kept, which is why Find can return
  // pointers into it. A new field needs an entry here, and the array size has to grow with it.
  static const std::array<Engine::Template, 6> templates{{
      {"BoolField", BuildBoolField},
      {"IntField", [](SceneObject& root) { BuildNumberField<IntField>(root, true); }},
      {"FloatField", [](SceneObject& root) { BuildNumberField<FloatField>(root, false); }},
      {"ColorField", BuildColorField},
      {"LanguageToggleButtonField", BuildButtonField<LanguageToggleButtonField>},
      {"ButtonField", BuildButtonField<ButtonField>},
  }};
  return templates;
}

}  // namespace

// Compares whole names with case, so "boolfield" does not match "BoolField".
const Engine::Template* DebugFieldTemplates::Find(std::string_view name) {
  for (const Engine::Template& recipe : All()) {
    if (recipe.name == name) return &recipe;
  }
  return nullptr;
}

}  // namespace Vantori::Common::UI
