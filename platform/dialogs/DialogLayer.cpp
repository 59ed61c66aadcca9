#include "platform/dialogs/DialogLayer.h"

#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "platform/dialogs/NativeDialog.h"

namespace Platform {

using namespace Engine;

namespace {

// Laid out on the canvas's 1080 x 1920 reference.
constexpr float kPanelHeight = 800.0f;
// Two lines: translated titles run long.
constexpr float kTitleHeight = 150.0f;

}  // namespace

DialogLayer& DialogLayer::Build(Scene& scene, const DialogRequest& request) {
  SceneObject& root = UiElements::ModalLayer(scene, "Native Dialog", SortingOrder, Theme::Scrim);
  DialogLayer& layer = root.AddComponent<DialogLayer>();
  layer.dialogId_ = request.id;

  SceneObject& panel = UiElements::ModalPanel(root, kPanelHeight, Theme::Sheet);

  // Titles and messages come from translation tables, not markup the app wrote.
  RectTransform& title = UiElements::Element(panel, "Title");
  UiElements::Stretch(title, {0.0f, 1.0f}, {1.0f, 1.0f}, {Theme::Margin, -Theme::Margin - kTitleHeight},
                      {-Theme::Margin, -Theme::Margin});
  UiElements::AddText(title.Owner(), request.title, Theme::Title, TextAnchor::MiddleLeft, Theme::Text)
      .SetBold(true);

  RectTransform& message = UiElements::Element(panel, "Message");
  UiElements::Stretch(message, {0.0f, 0.0f}, {1.0f, 1.0f}, {Theme::Margin, 2 * Theme::Margin + Theme::Touch},
                      {-Theme::Margin, -2 * Theme::Margin - kTitleHeight});
  UiElements::AddText(message.Owner(), request.message, Theme::Body, TextAnchor::UpperLeft,
                      Theme::TextSecondary);

  SceneObject& row = UiElements::Element(panel, "Buttons").Owner();
  UiElements::Stretch(UiElements::RectOf(row), {0.0f, 0.0f}, {1.0f, 0.0f}, {Theme::Margin, Theme::Margin},
                      {-Theme::Margin, Theme::Margin + Theme::Touch});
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
  SceneObject& object = UiElements::Element(row, name).Owner();
  // Half the gap on each side of the middle.
  const float gap = Theme::Gap / 2;
  UiElements::Stretch(UiElements::RectOf(object), {anchorFrom, 0.0f}, {anchorTo, 1.0f},
                      {anchorFrom > 0.0f ? gap : 0.0f, 0.0f}, {anchorTo < 1.0f ? -gap : 0.0f, 0.0f});
  UiElements::PillButton(object, label, answer).OnClick().Add([self = Ref<DialogLayer>(this), answer] {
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
