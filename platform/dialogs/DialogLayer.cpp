/*
 * Builds a dialog as UI objects in a scene and passes the user's choice to NativeDialog. Build
 * creates the root with its layer component, then the panel, texts and buttons. Button clicks and
 * Escape meet in Answer, which forwards them only while this layer's dialog is the one shown.
 * dialogId_ ties the two together: once Release has set it to 0, the layer neither answers nor
 * abandons. Whoever removes the layer on purpose must therefore call Release before destroying it.
 */
#include "platform/dialogs/DialogLayer.h"

#include "engine/core/Color.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElements.h"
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

}  // namespace

DialogLayer& DialogLayer::Build(Scene& scene, const DialogRequest& request) {
  SceneObject& root = UiElements::ModalLayer(scene, "Native Dialog", SortingOrder, kBackdrop);
  DialogLayer& layer = root.AddComponent<DialogLayer>();
  layer.dialogId_ = request.id;

  SceneObject& panel = UiElements::ModalPanel(root, kPanelHeight, kPanel);

  // Titles and messages come from translation tables, not markup the app wrote.
  RectTransform& title = UiElements::Element(panel, "Title");
  // Both anchors lie on the panel's top edge, so the title gets a fixed band from 48 to 178 units
  // below it.
  UiElements::Stretch(title, {0.0f, 1.0f}, {1.0f, 1.0f}, {kPadding, -kPadding - kTitleHeight},
                      {-kPadding, -kPadding});
  UiElements::AddText(title.Owner(), request.title, 48.0f, TextAnchor::MiddleLeft, kTitle);

  RectTransform& message = UiElements::Element(panel, "Message");
  // The message takes what the title and buttons leave: it starts 226 units below the top and ends
  // 216 above the bottom, which is 318 units in a panel 760 high.
  UiElements::Stretch(message, {0.0f, 0.0f}, {1.0f, 1.0f}, {kPadding, 2 * kPadding + kButtonHeight},
                      {-kPadding, -2 * kPadding - kTitleHeight});
  UiElements::AddText(message.Owner(), request.message, 38.0f, TextAnchor::UpperLeft, kMessage);

  SceneObject& row = UiElements::Element(panel, "Buttons").Owner();
  UiElements::Stretch(UiElements::RectOf(row), {0.0f, 0.0f}, {1.0f, 0.0f}, {kPadding, kPadding},
                      {-kPadding, kPadding + kButtonHeight});
  if (request.kind == DialogKind::Select) {
    // The negative answer on the left, as on the phone.
    layer.AddButton(row, "Cancel Button", request.cancelLabel, false, 0.0f, 0.5f);
    layer.AddButton(row, "Decide Button", request.decideLabel, true, 0.5f, 1.0f);
  } else {
    layer.AddButton(row, "Close Button", request.closeLabel, true, 0.0f, 1.0f);
  }
  return layer;
}

// The anchors are fractions of the row's width. Only a side that borders another button is inset,
// by 16 units, so two halves stand 32 apart and a single full-width button has no inset.
void DialogLayer::AddButton(SceneObject& row, const char* name, const std::string& label, bool answer,
                            float anchorFrom, float anchorTo) {
  SceneObject& object = UiElements::Element(row, name).Owner();
  const float gap = anchorFrom > 0.0f ? 16.0f : 0.0f;
  UiElements::Stretch(UiElements::RectOf(object), {anchorFrom, 0.0f}, {anchorTo, 1.0f}, {gap, 0.0f},
                      {anchorTo < 1.0f ? -16.0f : 0.0f, 0.0f});
  Image& image = object.AddComponent<Image>();
  image.SetColor(kButton);
  image.SetCornerRadius(kButtonHeight / 2);
  RectTransform& text = UiElements::Element(object, "Text");
  UiElements::Stretch(text);
  UiElements::AddText(text.Owner(), label, 40.0f, TextAnchor::MiddleCenter, Color::White);
  // The handler holds a Ref instead of a bare this and checks it on each click, so a click does
  // nothing once the Ref yields null.
  object.AddComponent<Button>().OnClick().Add([self = Ref<DialogLayer>(this), answer] {
    if (DialogLayer* layer = self.Get()) layer->Answer(answer);
  });
}

void DialogLayer::OnUpdate() {
  // Escape is the phone's back button: cancel for a select dialog, a dismissal for a submit dialog.
  if (Input::GetKeyDown(KeyCode::Escape)) Answer(false);
}

void DialogLayer::OnDestroy() {
  // Still nonzero here means nobody called Release, as when the scene goes away under the dialog.
  // Without this call NativeDialog would go on treating the dialog as shown and hold back the ones
  // waiting.
  if (dialogId_ != 0) NativeDialog::Abandon(dialogId_);
}

void DialogLayer::Answer(bool answer) {
  // A click or key in the frame the dialog was answered in reaches nothing.
  const DialogRequest* shown = NativeDialog::Shown();
  // The id comparison keeps a leftover layer from answering a different dialog that has since been
  // shown.
  if (dialogId_ == 0 || !shown || shown->id != dialogId_) return;
  // AnswerShown hides the dialog, and DialogLayerPresenter then destroys this layer at once, so no
  // member may be used after this call.
  NativeDialog::AnswerShown(answer);
}

}  // namespace Platform
