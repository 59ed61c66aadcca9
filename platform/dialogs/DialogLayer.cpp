#include "platform/dialogs/DialogLayer.h"

#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/dialogs/NativeDialog.h"

namespace Platform {

using namespace Engine;

namespace {

// Laid out on the canvas's 1080 x 1920 reference.
constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kPanel{0.96f, 0.96f, 0.97f, 1.0f};
constexpr Color kTitle{0.11f, 0.12f, 0.14f, 1.0f};
constexpr Color kMessage{0.30f, 0.32f, 0.36f, 1.0f};
constexpr Color kButton{0.25f, 0.66f, 0.96f, 1.0f};
constexpr float kPanelHeight = 760.0f;
// Two lines: translated titles run long.
constexpr float kTitleHeight = 130.0f;
constexpr float kPadding = 48.0f;
constexpr float kButtonHeight = 120.0f;

RectTransform& RectOf(SceneObject& object) {
  return static_cast<RectTransform&>(object.GetTransform());
}

SceneObject& Element(SceneObject& parent, std::string name) {
  SceneObject& object = parent.GetScene().CreateObject(std::move(name), &parent);
  object.AddComponent<RectTransform>();
  return object;
}

// Stretches between two anchor points of the parent, inset by the given offsets.
void Stretch(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
             Vector2 offsetMax) {
  RectTransform& rect = RectOf(object);
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
}

void AddText(SceneObject& object, const std::string& text, float size, TextAnchor alignment, Color color) {
  Text& label = object.AddComponent<Text>();
  // Titles and messages come from translation tables, not markup the app wrote.
  label.SetSupportRichText(false);
  label.SetText(text);
  label.SetFontSize(size);
  label.SetAlignment(alignment);
  label.SetColor(color);
  label.SetRaycastTarget(false);
}

}  // namespace

DialogLayer& DialogLayer::Build(Scene& scene, const DialogRequest& request) {
  SceneObject& root = scene.CreateObject("Native Dialog");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().SetSortingOrder(SortingOrder);
  DialogLayer& layer = root.AddComponent<DialogLayer>();
  layer.dialogId_ = request.id;

  // Full screen and a raycast target, so the dialog is modal.
  SceneObject& backdrop = Element(root, "Backdrop");
  Stretch(backdrop, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  backdrop.AddComponent<Image>().SetColor(kBackdrop);

  SceneObject& panel = Element(root, "Panel");
  Stretch(panel, {0.08f, 0.5f}, {0.92f, 0.5f}, {0.0f, -kPanelHeight / 2}, {0.0f, kPanelHeight / 2});
  Image& panelImage = panel.AddComponent<Image>();
  panelImage.SetColor(kPanel);
  panelImage.SetCornerRadius(32.0f);

  SceneObject& title = Element(panel, "Title");
  Stretch(title, {0.0f, 1.0f}, {1.0f, 1.0f}, {kPadding, -kPadding - kTitleHeight}, {-kPadding, -kPadding});
  AddText(title, request.title, 48.0f, TextAnchor::MiddleLeft, kTitle);

  SceneObject& message = Element(panel, "Message");
  Stretch(message, {0.0f, 0.0f}, {1.0f, 1.0f}, {kPadding, 2 * kPadding + kButtonHeight},
          {-kPadding, -2 * kPadding - kTitleHeight});
  AddText(message, request.message, 38.0f, TextAnchor::UpperLeft, kMessage);

  SceneObject& row = Element(panel, "Buttons");
  Stretch(row, {0.0f, 0.0f}, {1.0f, 0.0f}, {kPadding, kPadding}, {-kPadding, kPadding + kButtonHeight});
  if (request.kind == DialogKind::Select) {
    // The negative answer on the left, as on the phone.
    layer.AddButton(row, "Cancel Button", request.cancelLabel, false, 0.0f, 0.5f);
    layer.AddButton(row, "Decide Button", request.decideLabel, true, 0.5f, 1.0f);
  } else {
    layer.AddButton(row, "Close Button", request.closeLabel, true, 0.0f, 1.0f);
  }
  return layer;
}

void DialogLayer::AddButton(SceneObject& row, const char* name, const std::string& label, bool answer,
                            float anchorFrom, float anchorTo) {
  SceneObject& object = Element(row, name);
  const float gap = anchorFrom > 0.0f ? 16.0f : 0.0f;
  Stretch(object, {anchorFrom, 0.0f}, {anchorTo, 1.0f}, {gap, 0.0f}, {anchorTo < 1.0f ? -16.0f : 0.0f, 0.0f});
  Image& image = object.AddComponent<Image>();
  image.SetColor(kButton);
  image.SetCornerRadius(kButtonHeight / 2);
  SceneObject& text = Element(object, "Text");
  Stretch(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  AddText(text, label, 40.0f, TextAnchor::MiddleCenter, Color::White);
  object.AddComponent<Button>().OnClick().Add([self = Ref<DialogLayer>(this), answer] {
    if (DialogLayer* layer = self.Get()) layer->Answer(answer);
  });
}

void DialogLayer::OnUpdate() {
  // Escape is the phone's back button: cancel for a select dialog, a dismissal for a submit dialog.
  if (Input::GetKeyDown(KeyCode::Escape)) Answer(false);
}

void DialogLayer::OnDestroy() {
  if (dialogId_ != 0) NativeDialog::Abandon(dialogId_);
}

void DialogLayer::Answer(bool answer) {
  // A click or key in the frame the dialog was answered in reaches nothing.
  const DialogRequest* shown = NativeDialog::Shown();
  if (dialogId_ == 0 || !shown || shown->id != dialogId_) return;
  NativeDialog::AnswerShown(answer);
}

}  // namespace Platform
