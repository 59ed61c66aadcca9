/*
 * Builds the screen that shows a finished take and wires its controls to one PostRecordingPanel.
 * Build makes the root, the preview and the panel first, because the button and slider callbacks
 * all hold a reference to that panel. The three actions exist once and are handed both orientation
 * areas, while the playback strip is built twice, upright and turned, and the panel receives both
 * copies of each control. UsePlayer is a separate step that gives one media player to the panel
 * and to two helper components on the same root object.
 */
#include "app/Scene/Panels/ReviewPanelBuilder.h"

#include <string>

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/DeviceOrientation/InvokeWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/KeyboardShortcut.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/ReviewStepKeys.h"
#include "app/Common/Scripts/UI/Spinner.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/ButtonPictures.h"
#include "app/Scene/Panels/ScreenLayout.h"
#include "app/Scene/Widgets.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "platform/localization/Localization.h"
#include "platform/player/PlayerTextureResolver.h"

namespace Vantori::Scene {

using Engine::Theme;
using Engine::UiElements;

namespace {

// Both heights are in canvas units. Upright, the actions take 0 to 300 from the bottom edge and
// the playback strip takes 300 to 600, right above them.
constexpr float kActionsHeight = 300.0f;
constexpr float kPlaybackHeight = 300.0f;
// Also used to inset the slider area on both sides, so the slider starts and ends exactly where
// the time labels do.
constexpr float kTimeWidth = 190.0f;
constexpr float kActionSize = 156.0f;
constexpr float kStillWidth = 360.0f;

// The parts of one playback strip that the panel needs to reach. PlaybackGroup fills every pointer
// before it returns. They point at objects in the scene, and this struct frees nothing.
struct Playback {
  Engine::SceneObject* group = nullptr;
  Engine::Text* current = nullptr;
  Engine::Text* duration = nullptr;
  Engine::Image* playPause = nullptr;
  Engine::Slider* slider = nullptr;
};

// A round action with its picture (an image, so the panel can swap it) and its name (the translation of
// `term`) under it.
Engine::Button& Action(const Widgets::Areas& slot, const char* name, Engine::Texture* icon,
                       const std::string& term, Engine::Color face, Engine::Image** picture = nullptr) {
  // Raised 20 units above the slot's centre, because the caption hangs below the disc and the two
  // together should look centred.
  Engine::RectTransform& rect =
      Widgets::Place(slot.portrait->Owner(), name, {0.5f, 0.5f}, {0.0f, 20.0f}, {kActionSize, kActionSize});
  // A radius of half the size turns the square into a disc: 156 units wide, 78 of radius.
  Widgets::Fill(rect.Owner(), face, kActionSize / 2);
  Engine::RectTransform& iconRect =
      Widgets::Place(rect.Owner(), "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {Theme::Icon, Theme::Icon});
  Engine::Image& image = Widgets::Picture(iconRect.Owner(), "Picture", icon);
  // Only a caller that wants to change the picture later passes `picture`; without it the image
  // stays as it is built here.
  if (picture) *picture = &image;
  // The caption hangs from the disc's bottom edge. It is 44 high and placed Grid + 44 below that
  // edge, which leaves a gap of one Grid between disc and text. It is a Margin wider than the disc
  // on each side, to give longer translations room.
  Engine::Text& caption =
      Widgets::Localize(Widgets::Caption(rect.Owner(), "", {0.5f, 0.0f}, {0.0f, -Theme::Grid - 44.0f},
                                         {kActionSize + 2 * Theme::Margin, 44.0f}),
                        term);
  caption.SetColor(Theme::Text);
  Widgets::ScaleWhilePressed(rect.Owner());
  // The button is created in the portrait area, and Follow gets both areas, so one button with one
  // click handler serves both orientations.
  Widgets::Follow(rect.Owner(), slot);
  return rect.Owner().AddComponent<Engine::Button>();
}

// A pill with an icon and its name (the translation of `term`): the still of the frame on screen, saved
// or shared.
Engine::Button& Pill(Engine::SceneObject& parent, const char* name, const std::string& glyph,
                     const std::string& term, Engine::Vector2 anchor, Engine::Vector2 position) {
  // The pill is as high as Touch, so the radius of Touch / 2 used for its fill makes the two ends
  // full half circles.
  Engine::RectTransform& rect = Widgets::Place(parent, name, anchor, position, {kStillWidth, Theme::Touch});
  Widgets::Fill(rect.Owner(), Theme::Control, Theme::Touch / 2);
  Engine::RectTransform& icon =
      Widgets::Place(rect.Owner(), "Icon", {0.0f, 0.5f}, {Theme::Gap, 0.0f}, {Theme::Icon, Theme::Icon});
  Widgets::Glyph(icon.Owner(), glyph, Theme::Icon);
  Engine::RectTransform& text = UiElements::Element(rect.Owner(), "Label");
  // The label begins after the icon's inset, the icon itself and one Grid of space, so changing
  // the icon's size moves the text along with it.
  UiElements::Stretch(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {Theme::Gap + Theme::Icon + Theme::Grid, 0.0f},
                      {-Theme::Gap, 0.0f});
  Widgets::Localize(
      UiElements::AddText(text.Owner(), "", Theme::Body, Engine::TextAnchor::MiddleLeft, Theme::Text), term);
  Widgets::ScaleWhilePressed(rect.Owner());
  return rect.Owner().AddComponent<Engine::Button>();
}

// The label starts empty; the panel writes the times through the pointers that Build hands it.
Engine::Text& TimeLabel(Engine::SceneObject& parent, const char* name, Engine::Vector2 anchor,
                        Engine::Vector2 position) {
  Engine::RectTransform& rect = Widgets::Place(parent, name, anchor, position, {kTimeWidth, Theme::Touch});
  Engine::Text& label =
      UiElements::AddText(rect.Owner(), "", Theme::Body, Engine::TextAnchor::MiddleCenter, Theme::Text, true);
  // A time that is wider than kTimeWidth runs past the box on one line instead of wrapping onto a
  // second.
  label.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  return label;
}

// Play/pause, the time slider between the current time and the duration, and the two still buttons:
// upright a strip above the actions, turned a strip under the picture left of the rail.
Playback PlaybackGroup(Engine::SceneObject& root, const char* name, bool turned,
                       Engine::Ref<Common::PostRecordingPanel> self) {
  Engine::RectTransform& strip = UiElements::Element(root, name);
  if (turned) {
    // Turned, the strip covers 0 to 300 from the bottom and stops 420 units short of the right
    // edge, where the rail with the actions stands.
    UiElements::Stretch(strip, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f},
                        {-ScreenLayout::SideRailWidth, kPlaybackHeight});
  } else {
    // Upright, the strip spans the full width and starts at kActionsHeight, so it rests on the
    // actions without covering them.
    UiElements::Stretch(strip, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, kActionsHeight},
                        {0.0f, kActionsHeight + kPlaybackHeight});
  }
  Widgets::Fill(strip.Owner(), Theme::Surface, 0.0f, false);
  Playback playback;
  playback.group = &strip.Owner();
  // The centre line of the upper row, measured from the strip's bottom: 300 * 0.72 = 216. Play
  // button, labels and slider are placed by their lower edge, so each subtracts Touch / 2 to be
  // centred on it.
  const float row = kPlaybackHeight * 0.72f;
  // The button must come with a Text for its glyph, since the lookup below uses the result without
  // checking for null.
  Engine::Button& play = Widgets::IconButton(strip.Owner(), "Play Pause Button", "play_arrow", {0.0f, 0.0f},
                                             {Theme::Margin, row - Theme::Touch / 2});
  // The panel shows its play and pause pictures on an image; the glyph is only the first look.
  play.Owner().GetComponentInChildren<Engine::Text>(Engine::Inactive::Include)->Owner().SetActive(false);
  Engine::RectTransform& playIcon =
      Widgets::Place(play.Owner(), "Icon Picture", {0.5f, 0.5f}, {0.0f, 0.0f}, {Theme::Icon, Theme::Icon});
  playback.playPause = &Widgets::Picture(playIcon.Owner(), "Picture", ButtonPictures::Icon("play_arrow"));
  Widgets::OnClick(play, self, &Common::PostRecordingPanel::OnPlayPauseButtonClick);
  play.Owner().AddComponent<Common::UI::KeyboardShortcut>();
  // Where the current time starts: past the play button and a gap. The slider area begins
  // kTimeWidth further on.
  const float left = Theme::Margin + Theme::Touch + Theme::Gap;
  playback.current =
      &TimeLabel(strip.Owner(), "Current Time Label", {0.0f, 0.0f}, {left, row - Theme::Touch / 2});
  playback.duration =
      &TimeLabel(strip.Owner(), "Duration Label", {1.0f, 0.0f}, {-Theme::Margin, row - Theme::Touch / 2});
  Engine::RectTransform& track = UiElements::Element(strip.Owner(), "Time Slider Area");
  // The area is bounded by the label on either side, so it takes whatever width the strip has left
  // and the slider grows with the screen.
  UiElements::Stretch(track, {0.0f, 0.0f}, {1.0f, 0.0f}, {left + kTimeWidth, row - Theme::Touch / 2},
                      {-Theme::Margin - kTimeWidth, row + Theme::Touch / 2});
  Engine::Slider& slider = Widgets::Slider(track.Owner(), "Time Slider", 0.0f, 1.0f);
  playback.slider = &slider;
  // The panel gets the new value first and only then the seek call, which carries no value of its
  // own. The callbacks hold a Ref and do nothing once Get returns null.
  slider.OnValueChanged().Add([self](float value) {
    if (Common::PostRecordingPanel* p = self.Get()) {
      p->OnTimeSliderValueChange(value);
      p->OnVideoSeekSlider();
    }
  });
  // Value changes alone don't tell when a drag begins or ends, so the press and the release are
  // reported to the panel separately.
  auto& trigger = slider.Owner().AddComponent<Engine::EventTrigger>();
  trigger.Entry(Engine::EventTriggerType::PointerDown).Add([self](Engine::PointerEventData&) {
    if (Common::PostRecordingPanel* p = self.Get()) p->OnTimeSliderPointerDown();
  });
  trigger.Entry(Engine::EventTriggerType::PointerUp).Add([self](Engine::PointerEventData&) {
    if (Common::PostRecordingPanel* p = self.Get()) p->OnTimeSliderPointerUp();
  });
  // A turn of the wheel is a scrub of one step: the slider (before the trigger on its object) has
  // moved, and the video follows it as it does a finger, then plays on if it was playing.
  trigger.Entry(Engine::EventTriggerType::Scroll).Add([self](Engine::PointerEventData&) {
    // The wheel brings no release of its own, so down and up are both sent within the one event; a
    // down without its up would leave the scrub open.
    if (Common::PostRecordingPanel* p = self.Get()) {
      p->OnTimeSliderPointerDown();
      p->OnTimeSliderPointerUp();
    }
  });
  // The base height for the lower row: 300 * 0.26 = 78. The pills' centres come out one Grid above
  // it.
  const float stills = kPlaybackHeight * 0.26f;
  // The two pills sit either side of the strip's middle. Half a width plus one Grid, 180 + Grid,
  // leaves a gap of two Grids between them.
  Widgets::OnClick(
      Pill(strip.Owner(), "Save Photo Button", "add_photo_alternate", "ReviewSaveStill", {0.5f, 0.0f},
           {-kStillWidth / 2 - Theme::Grid, stills - Theme::Touch / 2 + Theme::Grid}),
      self, &Common::PostRecordingPanel::OnSavePhotoButtonClick);
  Widgets::OnClick(Pill(strip.Owner(), "Share Photo Button", "ios_share", "ReviewShareStill", {0.5f, 0.0f},
                        {kStillWidth / 2 + Theme::Grid, stills - Theme::Touch / 2 + Theme::Grid}),
                   self, &Common::PostRecordingPanel::OnSharePhotoButtonClick);
  return playback;
}

// The card that stays while the album saves: a turning ring and "Saving…".
Engine::SceneObject& SavingAlert(Engine::SceneObject& root) {
  // The scrim stretches over the whole root, not just the card, so the entire review screen is
  // dimmed while the alert is shown.
  Engine::RectTransform& alert = UiElements::Element(root, "Saving Alert");
  UiElements::Stretch(alert);
  Widgets::Fill(alert.Owner(), Theme::Scrim, 0.0f);
  Engine::RectTransform& card =
      Widgets::Place(alert.Owner(), "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 400.0f});
  Widgets::Fill(card.Owner(), Theme::Sheet, Theme::CardRadius);
  const float ringSize = Theme::Shutter * 0.6f;
  Engine::RectTransform& ring =
      Widgets::Place(card.Owner(), "Spinner", {0.5f, 1.0f}, {0.0f, -Theme::Margin}, {ringSize, ringSize});
  // It turns about its own centre, not about the top edge it hangs from.
  ring.SetPivot({0.5f, 0.5f});
  // Moving the pivot to the centre would lift the ring by half its size, so the position is
  // lowered by the same amount. For a ring of 120 the centre lies Margin + 60 below the card's
  // top, and the ring's top edge stays Margin below it.
  ring.SetAnchoredPosition({0.0f, -Theme::Margin - ringSize / 2.0f});
  Engine::Image& arc = Widgets::Picture(ring.Owner(), "Ring", ButtonPictures::Ring());
  arc.SetColor(Theme::Accent);
  arc.SetType(Engine::Image::Type::Filled);
  arc.SetFillMethod(Engine::Image::FillMethod::Radial360);
  // Three quarters of the circle are drawn; a closed ring would look the same at every angle and
  // its turning could not be seen.
  arc.SetFillAmount(0.75f);
  ring.Owner().AddComponent<Common::UI::Spinner>();
  Engine::RectTransform& text = UiElements::Element(card.Owner(), "Text");
  UiElements::Stretch(text, {0.0f, 0.0f}, {1.0f, 0.0f}, {Theme::Margin, Theme::Margin},
                      {-Theme::Margin, Theme::Margin + 120.0f});
  Widgets::Localize(
      UiElements::AddText(text.Owner(), "", Theme::Label, Engine::TextAnchor::MiddleCenter, Theme::Text),
      Common::UiConstants::AlertSavingMedia)
      .SetBold(true);
  // Built hidden. The panel gets the object and decides when it appears.
  alert.Owner().SetActive(false);
  return alert.Owner();
}

}  // namespace

Common::PostRecordingPanel& ReviewPanelBuilder::Build(Engine::SceneObject& canvas) {
  Engine::RectTransform& root = UiElements::Element(canvas, Common::UiConstants::PostRecordingPanelName);
  UiElements::Stretch(root);
  Widgets::Fill(root.Owner(), Theme::Background, 0.0f);
  // These components have to sit on the same object as the panel, because UsePlayer looks two of
  // them up through the panel's owner.
  root.Owner().AddComponent<Platform::PlayerTextureResolver>();
  root.Owner().AddComponent<Common::UI::AndroidBackButtonBehaviour>();
  root.Owner().AddComponent<::Common::Scripts::UI::InvokeWithDeviceOrientation>();
  root.Owner().AddComponent<Common::UI::ReviewStepKeys>();

  Engine::RectTransform& preview = UiElements::Element(root.Owner(), "Preview");
  UiElements::Stretch(preview);
  auto& image = preview.Owner().AddComponent<Engine::RawImage>();
  // The picture fills the screen but takes no pointer input, so it can't catch touches meant for
  // the controls.
  image.SetRaycastTarget(false);
  preview.Owner().AddComponent<Engine::AspectRatioFitter>().SetAspectMode(
      Engine::AspectRatioFitter::AspectMode::FitInParent);

  auto& panel = root.Owner().AddComponent<Common::PostRecordingPanel>();
  panel.SetPreviewRawImage(&image);
  // Shared by every callback on this screen, so the panel has to exist before any button or strip
  // is built.
  Engine::Ref<Common::PostRecordingPanel> self(&panel);
  Engine::Button& back =
      Widgets::IconButton(root.Owner(), "Back Button", "arrow_back", {0.0f, 1.0f},
                          {Theme::Margin, -Theme::Margin}, Theme::Touch, Theme::SurfaceStrong);
  Widgets::OnClick(back, self, &Common::PostRecordingPanel::OnBackButtonClick);

  // Upright the playback strip and the actions lie along the bottom; turned, the playback strip lies
  // under the picture and the actions stand in a rail on the right.
  const Widgets::Areas actions = Widgets::StretchedAreas(root.Owner(), "Actions Area", {0.0f, 0.0f},
                                                         {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // Both areas start with all offsets at zero and are cut to shape here. The portrait one becomes
  // a strip of full width and 300 high along the bottom.
  actions.portrait->SetAnchorMax({1.0f, 0.0f});
  actions.portrait->SetOffsetMax({0.0f, kActionsHeight});
  // The landscape area becomes a rail of full height, 420 wide, against the right edge.
  actions.landscape->SetAnchorMin({1.0f, 0.0f});
  actions.landscape->SetOffsetMin({-ScreenLayout::SideRailWidth, 0.0f});
  Engine::RectTransform& bar = UiElements::Element(actions.portrait->Owner(), "Actions");
  UiElements::Stretch(bar);
  Widgets::Fill(bar.Owner(), Theme::Surface, 0.0f, false);
  Widgets::Follow(bar.Owner(), actions);
  // The slots use the same fractions along the bar's long side: 0.2, 0.5 and 0.8. On a bar 1000
  // units long the buttons are centred at 200, 500 and 800, across when upright and from the
  // bottom up when turned.
  const Widgets::Areas first = Widgets::Slots(bar.Owner(), "Trash Slot", {0.2f, 0.5f}, {0.5f, 0.2f});
  const Widgets::Areas middle = Widgets::Slots(bar.Owner(), "Save Slot", {0.5f, 0.5f}, {0.5f, 0.5f});
  const Widgets::Areas last = Widgets::Slots(bar.Owner(), "Share Slot", {0.8f, 0.5f}, {0.5f, 0.8f});
  // Action fills these two in, so both calls must come before the panel is given the images below.
  Engine::Image* saveImage = nullptr;
  Engine::Image* shareImage = nullptr;
  Widgets::OnClick(
      Action(first, "Trash Button", ButtonPictures::Icon("delete"), "ReviewDelete", Theme::Control), self,
      &Common::PostRecordingPanel::OnTrashcanButtonClick);
  Widgets::OnClick(Action(middle, "Save Button", ButtonPictures::Icon("download"), "ReviewSave",
                          Theme::Accent, &saveImage),
                   self, &Common::PostRecordingPanel::OnSaveMediaButtonClick);
  Widgets::OnClick(
      Action(last, "Share Button", ButtonPictures::Icon("share"), "ReviewShare", Theme::Control, &shareImage),
      self, &Common::PostRecordingPanel::OnShareMediaButtonClick);

  // Both strips are built in full and neither is hidden here; the panel gets the two groups as its
  // playback controls.
  const Playback upright = PlaybackGroup(root.Owner(), "Playback Portrait", false, self);
  const Playback turned = PlaybackGroup(root.Owner(), "Playback Landscape", true, self);
  // Each list names the upright control first and the turned one second. Keep that order the same
  // in all five calls.
  panel.SetPlaybackControls({upright.group, turned.group});
  panel.SetCurrentTimeLabels({upright.current, turned.current});
  panel.SetDurationLabels({upright.duration, turned.duration});
  panel.SetPlayPauseButtonImages({upright.playPause, turned.playPause});
  panel.SetTimeSliders({upright.slider, turned.slider});
  panel.SetPlayIcon(ButtonPictures::Icon("play_arrow"));
  panel.SetPauseIcon(ButtonPictures::Icon("pause"));
  panel.SetSaveMediaButtonImage(saveImage);
  panel.SetShareMediaButtonImage(shareImage);
  // Video and photo get the same pictures for now, but the panel takes them separately, so one
  // kind can be changed without touching the other.
  panel.SetSaveVideoIcon(ButtonPictures::Icon("download"));
  panel.SetShareVideoIcon(ButtonPictures::Icon("share"));
  panel.SetSavePhotoIcon(ButtonPictures::Icon("download"));
  panel.SetSharePhotoIcon(ButtonPictures::Icon("share"));
  panel.SetSavingMediaAlert(&SavingAlert(root.Owner()));
  return panel;
}

// All three users get the same player, so the step keys and the texture resolver work on the very
// media the panel opens.
void ReviewPanelBuilder::UsePlayer(Common::PostRecordingPanel& panel, Platform::MediaPlayer& player) {
  panel.SetMediaPlayer(&player);
  // A helper that is absent from the panel's object is skipped without a message; the panel itself
  // still gets its player.
  if (auto* keys = panel.Owner().GetComponent<Common::UI::ReviewStepKeys>()) keys->SetMediaPlayer(&player);
  if (auto* resolver = panel.Owner().GetComponent<Platform::PlayerTextureResolver>())
    resolver->SetMediaPlayer(&player);
}

}  // namespace Vantori::Scene
