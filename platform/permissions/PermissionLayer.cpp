/*
 * Builds the permission question as a panel of stacked buttons and turns a click or Escape into
 * one call of Permissions::AnswerPending. Build records the question's id in the layer, and both
 * kinds of input go through Answer, which compares that id with the pending question before
 * passing the answer on. Answering does not remove the layer here.
 */
#include "platform/permissions/PermissionLayer.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "platform/permissions/Permissions.h"

namespace Platform {

using namespace Engine;

namespace {

constexpr const char* kAppName = "Solvey";

// Laid out on the canvas's 1080 x 1920 reference.
constexpr float kQuestionHeight = 240.0f;

// What the system says the app wants to do with the device.
std::string DeviceWords(std::string_view permission) {
  if (permission == "android.permission.CAMERA") return "take pictures and record video";
  if (permission == "android.permission.RECORD_AUDIO") return "record audio";
  // Other permissions appear under their raw name, so a new one needs its own words above to read
  // as a sentence.
  return std::string(permission);
}

}  // namespace

std::string PermissionLayer::QuestionText(std::string_view permission) {
  return std::string("Allow ") + kAppName + " to " + DeviceWords(permission) + "?";
}

PermissionLayer& PermissionLayer::Build(Scene& scene, const PermissionQuestion& question) {
  SceneObject& root = UiElements::ModalLayer(scene, "Permission Question", SortingOrder, Theme::Scrim);
  PermissionLayer& layer = root.AddComponent<PermissionLayer>();
  layer.questionId_ = question.id;

  const int buttons = question.offersDontAskAgain ? 3 : 2;
  const float buttonsHeight = buttons * Theme::Touch + (buttons - 1) * Theme::Gap;
  // The three margins lie above the question, between it and the top button, and below the last
  // button.
  const float panelHeight = 3 * Theme::Margin + kQuestionHeight + buttonsHeight;
  SceneObject& panel = UiElements::ModalPanel(root, panelHeight, Theme::Sheet);

  RectTransform& text = UiElements::Element(panel, "Question");
  // Anchored to the panel's top edge, so the vertical offsets are negative and run downwards.
  UiElements::Stretch(text, {0.0f, 1.0f}, {1.0f, 1.0f}, {Theme::Margin, -Theme::Margin - kQuestionHeight},
                      {-Theme::Margin, -Theme::Margin});
  UiElements::AddText(text.Owner(), QuestionText(question.permission), Theme::Title, TextAnchor::MiddleCenter,
                      Theme::Text)
      .SetBold(true);

  // Stacked from the top as on the phone: Allow, Deny, then the lasting refusal.
  auto bottomOfRow = [&](int row) {
    // Counted up from the panel's bottom edge, where AddButton anchors. With three buttons row 0
    // sits two steps above the margin and row 2 right on it; with two, row 1 is the one on the
    // margin.
    return Theme::Margin + (buttons - 1 - row) * (Theme::Touch + Theme::Gap);
  };
  layer.AddButton(panel, "Allow Button", "Allow", PermissionAnswer::Granted, bottomOfRow(0));
  layer.AddButton(panel, "Deny Button", "Deny", PermissionAnswer::Denied, bottomOfRow(1));
  if (question.offersDontAskAgain) {
    layer.AddButton(panel, "Dont Ask Again Button", "Don't ask again", PermissionAnswer::DeniedForever,
                    bottomOfRow(2));
  }
  return layer;
}

void PermissionLayer::AddButton(SceneObject& panel, const char* name, const char* label,
                                PermissionAnswer answer, float bottom) {
  SceneObject& object = UiElements::Element(panel, name).Owner();
  UiElements::Stretch(UiElements::RectOf(object), {0.0f, 0.0f}, {1.0f, 0.0f}, {Theme::Margin, bottom},
                      {-Theme::Margin, bottom + Theme::Touch});
  // The click handler outlives this call, so it copies the answer and holds the layer through a
  // Ref, which is checked before use.
  UiElements::PillButton(object, label, answer == PermissionAnswer::Granted)
      .OnClick()
      .Add([self = Ref<PermissionLayer>(this), answer] {
        if (PermissionLayer* layer = self.Get()) layer->Answer(answer);
      });
}

void PermissionLayer::OnUpdate() {
  // Escape is the phone's back button, which refuses once.
  if (Input::GetKeyDown(KeyCode::Escape)) Answer(PermissionAnswer::Denied);
}

void PermissionLayer::Answer(PermissionAnswer answer) {
  // A click or key in the frame the question was answered in reaches nothing.
  const PermissionQuestion* pending = Permissions::PendingQuestion();
  // If question 5 is already pending when the layer built for question 4 gets another click, the
  // ids differ and question 5 stays unanswered.
  if (!pending || pending->id != questionId_) return;
  Permissions::AnswerPending(answer);
}

}  // namespace Platform
