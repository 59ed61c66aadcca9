/*
 * Builds tuning fields from templates and keeps the updating labels fresh. Each creator goes
 * through SpawnField, then fills in the copy it gets back. An updating label also gets an entry in
 * a list: enabling the panel starts one routine per entry and disabling it stops them. Entries are
 * addressed by index, because text callbacks may add more and move the list's storage.
 */
#include "app/Common/Scripts/UI/DebugPanel.h"

#include <utility>

#include "app/Common/Scripts/UI/Extensions/TransformExtensions.h"
#include "app/Common/Scripts/UI/Fields/DebugFieldTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Waits.h"

namespace Vantori::Common::UI {

namespace {

// Fields are found by what they were made for: "Field thresholdSensitivity".
void NameField(Engine::Component* field, const std::string& name) {
  // Accepts null, so a creator can call it straight after SpawnField, before its own check.
  if (field) field->Owner().SetName("Field " + name);
}

}  // namespace

// The root and the template are both checked before anything is spawned, so those two failures
// leave the scene unchanged.
template <class Field>
Field* DebugPanel::SpawnField(Engine::RectTransform* root, std::string_view templateName) {
  const std::string name(templateName);
  if (!root) {
    Engine::Log::Error("[DebugPanel] No root to create the " + name + " under");
    return nullptr;
  }
  const Engine::Template* recipe = DebugFieldTemplates::Find(templateName);
  if (!recipe) {
    Engine::Log::Error("[DebugPanel] The template " + name + " is missing");
    return nullptr;
  }
  Engine::SceneObject& copy = Engine::Spawn(*recipe, root->Owner());
  Field* field = copy.GetComponent<Field>();
  if (!field) {
    Engine::Log::Error("[DebugPanel] The template " + name + " has no field component; the copy is removed");
    // The copy already sits under the root, so it is taken out again at once; the field is null
    // here, and the return below hands that to the caller.
    Engine::DestroyImmediate(copy);
  }
  return field;
}

BoolField* DebugPanel::CreateBoolField(Engine::RectTransform* root, const std::string& name, bool value,
                                       std::function<void(bool)> callback) {
  BoolField* field = SpawnField<BoolField>(root, "BoolField");
  NameField(field, name);
  if (field) field->SetData(name, value, std::move(callback));
  return field;
}

IntField* DebugPanel::CreateIntField(Engine::RectTransform* root, const std::string& name, int min, int max,
                                     int value, std::function<void(int)> callback) {
  IntField* field = SpawnField<IntField>(root, "IntField");
  NameField(field, name);
  if (field) field->SetData(name, min, max, value, std::move(callback));
  return field;
}

FloatField* DebugPanel::CreateFloatField(Engine::RectTransform* root, const std::string& name, float min,
                                         float max, float value, std::function<void(float)> callback) {
  FloatField* field = SpawnField<FloatField>(root, "FloatField");
  NameField(field, name);
  if (field) field->SetData(name, min, max, value, std::move(callback));
  return field;
}

ColorField* DebugPanel::CreateColorField(Engine::RectTransform* root, const std::string& name,
                                         Engine::Color value, std::function<void(Engine::Color)> callback) {
  ColorField* field = SpawnField<ColorField>(root, "ColorField");
  NameField(field, name);
  // The shared picker is passed on as it is, null included when none was set.
  if (field) field->SetData(name, value, std::move(callback), _colorPicker.Get());
  return field;
}

LanguageToggleButtonField* DebugPanel::CreateLanguageToggleButton(Engine::RectTransform* root) {
  LanguageToggleButtonField* field = SpawnField<LanguageToggleButtonField>(root, "LanguageToggleButtonField");
  NameField(field, "Language");
  return field;
}

ButtonField* DebugPanel::CreateButton(Engine::RectTransform* root, const std::string& buttonText,
                                      std::function<void()> callback) {
  ButtonField* field = SpawnField<ButtonField>(root, "ButtonField");
  if (!field) return nullptr;
  NameField(field, buttonText);
  // An empty function is left out, since calling an empty std::function throws
  // std::bad_function_call.
  if (callback) field->OnButtonPressedAction().Add(std::move(callback));
  field->SetText(buttonText);
  return field;
}

ButtonField* DebugPanel::CreateLabelField(Engine::RectTransform* root, const std::string& text) {
  ButtonField* field = SpawnField<ButtonField>(root, "ButtonField");
  if (!field) return nullptr;
  // A label is a button field that cannot be pressed, so no callback is attached.
  field->SetInteractable(false);
  field->SetText(text);
  return field;
}

ButtonField* DebugPanel::CreateUpdatingLabelField(Engine::RectTransform* root,
                                                  std::function<std::string()> getTextAction,
                                                  float updateInterval) {
  ButtonField* field = SpawnField<ButtonField>(root, "ButtonField");
  if (!field) return nullptr;
  field->SetInteractable(false);
  // The entry is stored before any refresh starts, because StartRefresh reads it from the list by
  // index.
  _updatingFields.push_back({field, std::move(getTextAction), updateInterval, {}});
  // A hidden panel starts the refresh when it is next enabled.
  if (IsActiveAndEnabled()) StartRefresh(_updatingFields.size() - 1);
  return field;
}

void DebugPanel::Clear() {
  // Empties only the panel's own container; fields created under another root stay. Entries for
  // destroyed labels remain in the list, and a routine started for one ends at its first step.
  if (Engine::RectTransform* root = Root())
    ::Common::Scripts::UI::TransformExtensions::RemoveAllChildrenImmediate(*root);
}

void DebugPanel::OnContinueButtonClick() {
  Hide();
}

void DebugPanel::OnCreate() {
  AbstractPanel::OnCreate();
  if (ColorPicker* picker = _colorPicker.Get()) {
    // The overlay starts hidden whatever its state in the scene; a picker without a parent is left
    // alone.
    if (Engine::SceneObject* overlay = picker->Owner().Parent()) overlay->SetActive(false);
  }
}

void DebugPanel::OnEnable() {
  AbstractPanel::OnEnable();
  // By index: a text callback may add entries while the routines take their first step.
  for (std::size_t i = 0; i < _updatingFields.size(); ++i) StartRefresh(i);
}

void DebugPanel::OnDisable() {
  // Stopping the routines here keeps the next enable from running a second one beside the first
  // for the same label.
  for (UpdatingField& entry : _updatingFields) StopRoutine(entry.Refresh);
  AbstractPanel::OnDisable();
}

void DebugPanel::StartRefresh(std::size_t index) {
  const UpdatingField& entry = _updatingFields[index];
  // RefreshLabel takes its arguments by value, so the routine owns its own copies and does not
  // depend on the entry staying where it is in memory.
  Engine::Routine routine = RefreshLabel(entry.Label, entry.GetTextAction, entry.UpdateInterval);
  const Engine::RoutineHandle handle = StartRoutine(std::move(routine));
  // Indexed afresh instead of through the reference above: the routine's first step may call a
  // text callback that adds an entry, and a vector that grows can leave old references dangling.
  _updatingFields[index].Refresh = handle;
}

Engine::Routine DebugPanel::RefreshLabel(Engine::Ref<ButtonField> label, std::function<std::string()> getText,
                                         float interval) {
  // Ends at the first step after the label is destroyed (by Clear, for one).
  while (ButtonField* field = label.Get()) {
    // The text is set before the first wait, so an interval of 0.5 refreshes at about 0, 0.5 and 1
    // second. Without a text function the label keeps the text it has.
    if (getText) field->SetText(getText());
    co_await Engine::Wait(interval);
  }
}

}  // namespace Vantori::Common::UI
