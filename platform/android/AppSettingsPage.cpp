/*
 * Builds the app's settings page out of UI objects and keeps its two permission switches in step
 * with Permissions. Build lays out the whole page once, and AddPermissionRow ties one entry of
 * switches_ to the toggle and knob it creates. A tap goes from the toggle's listener to
 * Permissions, and the display comes back the other way: OnUpdate has Show read each permission
 * again every frame. Permissions therefore holds the state, and the switches only mirror it.
 */
#include "platform/android/AppSettingsPage.h"

#include "engine/core/Color.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElements.h"
#include "platform/android/AppSettingsScreen.h"
#include "platform/permissions/Permissions.h"

namespace Platform {

using namespace Engine;

namespace {

// Switch and the toggle listeners keep these as bare pointers, which works because string literals
// last for the whole program.
constexpr const char* kCamera = "android.permission.CAMERA";
constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";

// Laid out on the canvas's 1080 x 1920 reference, rows counted down from the top.
constexpr Color kBackground{0.98f, 0.98f, 0.99f, 1.0f};
constexpr Color kHeading{0.11f, 0.12f, 0.14f, 1.0f};
constexpr Color kSubtle{0.40f, 0.42f, 0.46f, 1.0f};
constexpr Color kAccent{0.10f, 0.45f, 0.85f, 1.0f};
constexpr Color kTrackOff{0.74f, 0.76f, 0.80f, 1.0f};
constexpr float kMargin = 48.0f;
constexpr float kBarHeight = 160.0f;
constexpr float kRowHeight = 140.0f;
constexpr float kSwitchWidth = 150.0f;
constexpr float kSwitchHeight = 80.0f;
constexpr float kKnob = 64.0f;

// A full-width band `height` tall whose top edge lies `top` below the parent's top.
SceneObject& Band(SceneObject& parent, std::string name, float top, float height) {
  // Both anchors sit on the parent's top edge and y grows upwards, so distances down are negative.
  // With top 180 and height 80 the band runs from y = -260 to y = -180.
  RectTransform& band = UiElements::Element(parent, std::move(name));
  UiElements::Stretch(band, {0.0f, 1.0f}, {1.0f, 1.0f}, {kMargin, -top - height}, {-kMargin, -top});
  return band.Owner();
}

// The knob's place in a switch's track: at the right end while on.
void PlaceKnob(SceneObject& knob, bool on) {
  // The inset is (80 - 64) / 2 = 8. Off, the knob spans 8 to 72 from the track's left end; on, it
  // spans -72 to -8 from the right end.
  const float inset = (kSwitchHeight - kKnob) / 2;
  const float anchor = on ? 1.0f : 0.0f;
  const float x = on ? -inset - kKnob : inset;
  UiElements::Stretch(UiElements::RectOf(knob), {anchor, 0.5f}, {anchor, 0.5f}, {x, -kKnob / 2},
                      {x + kKnob, kKnob / 2});
}

}  // namespace

AppSettingsPage& AppSettingsPage::Build(Scene& scene, const std::string& packageName) {
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  SceneObject& root = scene.CreateObject("App Settings");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  AppSettingsPage& page = root.AddComponent<AppSettingsPage>();

  // Opaque and a raycast target: the page covers the whole screen, as the system's activity does.
  RectTransform& background = UiElements::Element(root, "Background");
  UiElements::Stretch(background);
  background.Owner().AddComponent<Image>().SetColor(kBackground);

  SceneObject& back = UiElements::Element(root, "Back Button").Owner();
  // Spans x 24 to 160 and y -140 to -20, so it is 120 tall and the corner radius of 60 rounds its
  // ends fully.
  UiElements::Stretch(UiElements::RectOf(back), {0.0f, 1.0f}, {0.0f, 1.0f},
                      {kMargin / 2, -kBarHeight + 20.0f}, {kBarHeight, -20.0f});
  // Painted in the page's own colour, so only the arrow is seen while the whole area takes the
  // press.
  Image& backArea = back.AddComponent<Image>();
  backArea.SetColor(kBackground);
  backArea.SetCornerRadius(60.0f);
  RectTransform& arrow = UiElements::Element(back, "Text");
  UiElements::Stretch(arrow);
  UiElements::AddText(arrow.Owner(), "\u2190", 64.0f, TextAnchor::MiddleCenter, kHeading);
  // Close only moves the page's scene to the closed list, so this button still exists when its own
  // callback returns.
  back.AddComponent<Button>().OnClick().Add([] { AppSettingsScreen::Close(); });

  RectTransform& title = UiElements::Element(root, "Title");
  // Starts at x = 184, clear of the back button that ends at 160, and shares its vertical centre
  // of -80.
  UiElements::Stretch(title, {0.0f, 1.0f}, {1.0f, 1.0f}, {kBarHeight + kMargin / 2, -kBarHeight},
                      {-kMargin, 0.0f});
  UiElements::AddText(title.Owner(), "App info", 56.0f, TextAnchor::MiddleLeft, kHeading);

  UiElements::AddText(Band(root, "Package", kBarHeight + 20.0f, 80.0f), packageName, 36.0f,
                      TextAnchor::MiddleLeft, kSubtle);
  // 100 for the heading plus two rows of 140 gives 380; a further row needs the factor, switches_
  // and the calls below changed together.
  SceneObject& list = Band(root, "Permissions", kBarHeight + 140.0f, 100.0f + 2 * kRowHeight);
  RectTransform& heading = UiElements::Element(list, "Heading");
  UiElements::Stretch(heading, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -100.0f}, {0.0f, 0.0f});
  UiElements::AddText(heading.Owner(), "Permissions", 40.0f, TextAnchor::MiddleLeft, kAccent);
  // Must come before the rows are added: AddPermissionRow copies the name into the listener and
  // queries it at once through Show.
  page.switches_[0].permission = kCamera;
  page.switches_[1].permission = kMicrophone;
  page.AddPermissionRow(list, "Camera", "Camera Switch", 0);
  page.AddPermissionRow(list, "Microphone", "Microphone Switch", 1);
  return page;
}

// `row` is both the place in the list and the index into switches_, so it must be 0 or 1. Row 1
// covers 240 to 380 below the list's top, ending where the list ends.
void AppSettingsPage::AddPermissionRow(SceneObject& list, const char* label, const char* switchName,
                                       int row) {
  RectTransform& band = UiElements::Element(list, std::string(label) + " Row");
  const float top = 100.0f + row * kRowHeight;
  UiElements::Stretch(band, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -top - kRowHeight}, {0.0f, -top});
  RectTransform& name = UiElements::Element(band.Owner(), "Label");
  // Stops 198 short of the right edge: the switch's 150 and a gap of 48.
  UiElements::Stretch(name, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-kSwitchWidth - kMargin, 0.0f});
  UiElements::AddText(name.Owner(), label, 44.0f, TextAnchor::MiddleLeft, kHeading);

  SceneObject& track = UiElements::Element(band.Owner(), switchName).Owner();
  UiElements::Stretch(UiElements::RectOf(track), {1.0f, 0.5f}, {1.0f, 0.5f},
                      {-kSwitchWidth, -kSwitchHeight / 2}, {0.0f, kSwitchHeight / 2});
  Image& trackImage = track.AddComponent<Image>();
  trackImage.SetColor(kTrackOff);
  trackImage.SetCornerRadius(kSwitchHeight / 2);
  // The toggle shows it only while on, over the grey track.
  RectTransform& on = UiElements::Element(track, "On");
  UiElements::Stretch(on);
  Image& onImage = on.Owner().AddComponent<Image>();
  onImage.SetColor(kAccent);
  onImage.SetCornerRadius(kSwitchHeight / 2);
  // Neither this image nor the knob takes the pointer, so a press on them reaches the track, which
  // carries the Toggle.
  onImage.SetRaycastTarget(false);
  SceneObject& knob = UiElements::Element(track, "Knob").Owner();
  Image& knobImage = knob.AddComponent<Image>();
  knobImage.SetColor(Color::White);
  knobImage.SetCornerRadius(kKnob / 2);
  knobImage.SetRaycastTarget(false);

  Switch& control = switches_[static_cast<std::size_t>(row)];
  Toggle& toggle = track.AddComponent<Toggle>();
  toggle.SetGraphic(&onImage);
  // Captures the permission's name alone, not the page or the Switch, so the listener depends on
  // the life of neither.
  toggle.OnValueChanged().Add(
      [permission = control.permission](bool isOn) { Permissions::SetFromSystemSettings(permission, isOn); });
  control.toggle = &toggle;
  control.knob = &knob;
  // Needs both references set above, else it would return early; it gives the switch its real
  // state before the first update.
  Show(control);
}

void AppSettingsPage::Show(const Switch& control) {
  Toggle* toggle = control.toggle.Get();
  SceneObject* knob = control.knob.Get();
  if (!toggle || !knob) return;
  // Set without notifying, as the listener would otherwise write the value just read back into
  // Permissions.
  toggle->SetIsOnWithoutNotify(Permissions::HasUserAuthorizedPermission(control.permission));
  PlaceKnob(*knob, toggle->IsOn());
}

void AppSettingsPage::OnUpdate() {
  if (Input::GetKeyDown(KeyCode::Escape)) {
    AppSettingsScreen::Close();
    return;
  }
  // The knob moves here and not in the tap's listener, so a change Permissions does not take up is
  // undone on the next update.
  for (const Switch& control : switches_) Show(control);
}

}  // namespace Platform
