/*
 * Builds the app's settings page as a tree of interface elements in a given scene and keeps its
 * permission switches in step with Permissions. Build lays out the background, back button, title,
 * package name and permission list, and AddPermissionRow adds each row and stores its toggle and
 * knob in switches_. A click flows from the toggle's callback into Permissions, and OnUpdate reads
 * the state back from there through Show, so the page holds no permission state of its own to
 * trust. Back and Escape both end in AppSettingsScreen::Close.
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
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "platform/android/AppSettingsScreen.h"
#include "platform/permissions/Permissions.h"

namespace Platform {

using namespace Engine;

namespace {

constexpr const char* kCamera = "android.permission.CAMERA";
constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";

// Laid out on the canvas's 1080 x 1920 reference, bands counted down from the top.
constexpr float kPackageHeight = 80.0f;
// The first row starts this far down the list, so the list's band and the rows' offsets both
// depend on it.
constexpr float kHeadingHeight = 100.0f;
constexpr float kSwitchWidth = 150.0f;
constexpr float kSwitchHeight = 80.0f;
constexpr float kKnob = 64.0f;

// A full-width band `height` tall whose top edge lies `top` below the parent's top.
SceneObject& Band(SceneObject& parent, std::string name, float top, float height) {
  // Both anchors sit on the parent's top edge, where y grows upwards, so distances down become
  // negative offsets. With top 100 and height 80 the band runs from -180 to -100.
  RectTransform& band = UiElements::Element(parent, std::move(name));
  UiElements::Stretch(band, {0.0f, 1.0f}, {1.0f, 1.0f}, {Theme::Margin, -top - height},
                      {-Theme::Margin, -top});
  return band.Owner();
}

// The knob's place in a switch's track: at the right end while on.
void PlaceKnob(SceneObject& knob, bool on) {
  // The same gap is left above, below and beside the knob: (80 - 64) / 2 = 8. Off, the knob spans
  // 8 to 72 from the left end; on, -72 to -8 from the right end.
  const float inset = (kSwitchHeight - kKnob) / 2;
  const float anchor = on ? 1.0f : 0.0f;
  const float x = on ? -inset - kKnob : inset;
  UiElements::Stretch(UiElements::RectOf(knob), {anchor, 0.5f}, {anchor, 0.5f}, {x, -kKnob / 2},
                      {x + kKnob, kKnob / 2});
}

}  // namespace

// The returned page is a component owned by the scene, so it lives no longer than the scene does.
// Elements are created back to front: the background comes first because later siblings are hit
// before it.
AppSettingsPage& AppSettingsPage::Build(Scene& scene, const std::string& packageName) {
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  SceneObject& root = scene.CreateObject("App Settings");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  AppSettingsPage& page = root.AddComponent<AppSettingsPage>();

  // Opaque and a raycast target: the page covers the whole screen, as the system's activity does.
  RectTransform& background = UiElements::Element(root, "Background");
  UiElements::Stretch(background);
  background.Owner().AddComponent<Image>().SetColor(Theme::Background);

  SceneObject& back = UiElements::Element(root, "Back Button").Owner();
  // Centres the button vertically in the title bar.
  const float backTop = (Theme::BarHeight - Theme::Touch) / 2;
  UiElements::Stretch(UiElements::RectOf(back), {0.0f, 1.0f}, {0.0f, 1.0f},
                      {Theme::Margin / 2, -backTop - Theme::Touch},
                      {Theme::Margin / 2 + Theme::Touch, -backTop});
  Image& backFace = back.AddComponent<Image>();
  backFace.SetColor(Theme::Control);
  backFace.SetCornerRadius(Theme::Touch / 2);
  RectTransform& arrow = UiElements::Element(back, "Icon");
  UiElements::Stretch(arrow);
  // The text is an icon name and shows as an arrow only through the icon font.
  UiElements::AddText(arrow.Owner(), "arrow_back", Theme::Icon, TextAnchor::MiddleCenter, Theme::Text)
      .SetFont(TextSettings::IconFont);
  // Closing from inside the click is possible because Close only sets the scene aside; it is
  // destroyed later, in ReleaseClosed.
  back.AddComponent<Button>().OnClick().Add([] { AppSettingsScreen::Close(); });

  RectTransform& title = UiElements::Element(root, "Title");
  UiElements::Stretch(title, {0.0f, 1.0f}, {1.0f, 1.0f},
                      {Theme::Margin / 2 + Theme::Touch + Theme::Gap, -Theme::BarHeight},
                      {-Theme::Margin, 0.0f});
  UiElements::AddText(title.Owner(), "App info", Theme::Title, TextAnchor::MiddleLeft, Theme::Text)
      .SetBold(true);

  UiElements::AddText(Band(root, "Package", Theme::BarHeight, kPackageHeight), packageName, Theme::Body,
                      TextAnchor::MiddleLeft, Theme::TextSecondary);
  // The height is the heading plus exactly two rows; another permission needs a taller band here
  // and a larger switches_.
  SceneObject& list = Band(root, "Permissions", Theme::BarHeight + kPackageHeight + Theme::Margin,
                           kHeadingHeight + 2 * Theme::RowHeight);
  RectTransform& heading = UiElements::Element(list, "Heading");
  UiElements::Stretch(heading, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -kHeadingHeight}, {0.0f, 0.0f});
  UiElements::AddText(heading.Owner(), "Permissions", Theme::Body, TextAnchor::MiddleLeft, Theme::Accent);
  // The permissions must be set before the rows are added, since AddPermissionRow copies each into
  // its callback and queries it at once.
  page.switches_[0].permission = kCamera;
  page.switches_[1].permission = kMicrophone;
  page.AddPermissionRow(list, "Camera", "Camera Switch", 0);
  page.AddPermissionRow(list, "Microphone", "Microphone Switch", 1);
  return page;
}

void AppSettingsPage::AddPermissionRow(SceneObject& list, const char* label, const char* switchName,
                                       int row) {
  RectTransform& band = UiElements::Element(list, std::string(label) + " Row");
  // Row 0 starts right under the heading at 100, row 1 one RowHeight lower.
  const float top = kHeadingHeight + row * Theme::RowHeight;
  UiElements::Stretch(band, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -top - Theme::RowHeight}, {0.0f, -top});
  RectTransform& name = UiElements::Element(band.Owner(), "Label");
  // The right edge stops short of the switch, so a long label does not run under it.
  UiElements::Stretch(name, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-kSwitchWidth - Theme::Margin, 0.0f});
  UiElements::AddText(name.Owner(), label, Theme::Label, TextAnchor::MiddleLeft, Theme::Text);

  // The switch catches the pointer over a whole touch target, taller than its track.
  SceneObject& area = UiElements::Element(band.Owner(), switchName).Owner();
  UiElements::Stretch(UiElements::RectOf(area), {1.0f, 0.5f}, {1.0f, 0.5f},
                      {-kSwitchWidth, -Theme::Touch / 2}, {0.0f, Theme::Touch / 2});
  // Fully transparent, yet it still catches the pointer; the images drawn inside it are not
  // raycast targets, which leaves this area as the one thing to hit.
  area.AddComponent<Image>().SetColor(Color::Clear);
  SceneObject& track = UiElements::Element(area, "Track").Owner();
  UiElements::Stretch(UiElements::RectOf(track), {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, -kSwitchHeight / 2},
                      {0.0f, kSwitchHeight / 2});
  Image& trackImage = track.AddComponent<Image>();
  trackImage.SetColor(Theme::Track);
  trackImage.SetCornerRadius(kSwitchHeight / 2);
  trackImage.SetRaycastTarget(false);
  // The toggle shows it only while on, over the empty track.
  RectTransform& on = UiElements::Element(track, "On");
  UiElements::Stretch(on);
  Image& onImage = on.Owner().AddComponent<Image>();
  onImage.SetColor(Theme::Accent);
  onImage.SetCornerRadius(kSwitchHeight / 2);
  onImage.SetRaycastTarget(false);
  SceneObject& knob = UiElements::Element(track, "Knob").Owner();
  Image& knobImage = knob.AddComponent<Image>();
  knobImage.SetColor(Color::White);
  knobImage.SetCornerRadius(kKnob / 2);
  knobImage.SetRaycastTarget(false);

  Switch& control = switches_[static_cast<std::size_t>(row)];
  Toggle& toggle = area.AddComponent<Toggle>();
  toggle.SetGraphic(&onImage);
  // The permission is captured by value, so the callback does not depend on the page or on
  // switches_.
  toggle.OnValueChanged().Add(
      [permission = control.permission](bool isOn) { Permissions::SetFromSystemSettings(permission, isOn); });
  control.toggle = &toggle;
  control.knob = &knob;
  // Sets the initial state without raising the callback just added, so building the page changes
  // no permission.
  Show(control);
}

void AppSettingsPage::Show(const Switch& control) {
  Toggle* toggle = control.toggle.Get();
  SceneObject* knob = control.knob.Get();
  if (!toggle || !knob) return;
  // Without notification, or each refresh would write the value it has just read back into
  // Permissions.
  toggle->SetIsOnWithoutNotify(Permissions::HasUserAuthorizedPermission(control.permission));
  PlaceKnob(*knob, toggle->IsOn());
}

void AppSettingsPage::OnUpdate() {
  if (Input::GetKeyDown(KeyCode::Escape)) {
    AppSettingsScreen::Close();
    return;
  }
  // Polled each frame, so a click moves the knob only once Permissions has the new value, and a
  // change that did not take hold puts the switch back.
  for (const Switch& control : switches_) Show(control);
}

}  // namespace Platform
