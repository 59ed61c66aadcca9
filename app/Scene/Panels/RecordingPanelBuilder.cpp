/*
 * Builds the recording screen and ties its controls to two components. The back and record buttons
 * call the recording panel, which in turn gets the labels, sprites and groups it has to update;
 * the toggles and sliders of the tuning bar go to a separate component that the panel is not told
 * about. Parts that change place when the device turns are built once in the portrait area or slot
 * and then set to follow the pair. The callbacks hold an Engine::Ref and do nothing once their
 * target is gone.
 */
#include "app/Scene/Panels/RecordingPanelBuilder.h"

#include <string>

#include "app/Common/Scripts/ConstraintActiveState.h"
#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/KeyboardShortcut.h"
#include "app/Common/Scripts/UI/RecordingPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/ButtonPictures.h"
#include "app/Scene/Panels/ScreenLayout.h"
#include "app/Scene/Widgets.h"
#include "app/_Solvey/Scripts/SolveyMaskView.h"
#include "app/_Solvey/Scripts/SolveyRecordingPanelTopBar.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiElements.h"
#include "platform/localization/Localization.h"

namespace Vantori::Scene {

namespace {

using Engine::Theme;
using Engine::UiElements;
using Solvey::SolveyMaskView;
using Solvey::UI::SolveyRecordingPanelTopBar;

// The mask toggle's place is worked out from this width, so the two pills stay a Gap apart when it
// changes.
constexpr float kProWidth = 200.0f;
constexpr float kMaskWidth = 240.0f;
constexpr float kSliderRow = Theme::Touch;
constexpr float kTimeWidth = 300.0f;
constexpr float kTimeHeight = 100.0f;

// Rows count from 0 at the top, below a padding of 24: row 0 spans 24 to 24 + kSliderRow, row 1
// the next kSliderRow. The card is 2 * kSliderRow + 48 high, which leaves the same 24 at the
// bottom; a third row would need a taller card. The label takes the left 34 percent and the slider
// the rest.
Engine::Slider& TuningRow(Engine::SceneObject& card, const char* name, const char* term, float min, float max,
                          int row) {
  Engine::RectTransform& band = UiElements::Element(card, std::string(name) + " Row");
  UiElements::Stretch(band, {0.0f, 1.0f}, {1.0f, 1.0f}, {40.0f, -24.0f - (row + 1) * kSliderRow},
                      {-40.0f, -24.0f - row * kSliderRow});
  Engine::RectTransform& text = UiElements::Element(band.Owner(), "Label");
  UiElements::Stretch(text, {0.0f, 0.0f}, {0.34f, 1.0f});
  Widgets::Localize(UiElements::AddText(text.Owner(), "", Theme::Body, Engine::TextAnchor::MiddleLeft,
                                        Theme::TextSecondary),
                    term);
  Engine::RectTransform& track = UiElements::Element(band.Owner(), "Track Area");
  UiElements::Stretch(track, {0.34f, 0.0f}, {1.0f, 1.0f});
  // The slider carries the plain name, while the band around it has " Row" added, so the two
  // objects can be told apart.
  return Widgets::Slider(track.Owner(), name, min, max);
}

// A pill toggle of the tuning bar, `x` from the right edge, lit in the accent colour while on; off.
Engine::Toggle& BarToggle(Engine::SceneObject& bar, const char* name, const char* term, float x,
                          float width) {
  Engine::RectTransform& rect =
      Widgets::Place(bar, name, {1.0f, 1.0f}, {-x, -Theme::Margin + 12.0f}, {width, Theme::Touch});
  Widgets::Fill(rect.Owner(), Theme::Surface, Theme::Touch / 2);
  Engine::RectTransform& lit = UiElements::Element(rect.Owner(), "Checkmark");
  UiElements::Stretch(lit);
  Engine::Image& litImage = Widgets::Fill(lit.Owner(), Theme::Accent, Theme::Touch / 2, false);
  Widgets::Localize(Widgets::Label(rect.Owner(), "Label", "", Theme::Label, Engine::TextAnchor::MiddleCenter,
                                   Theme::Text, true),
                    term);
  auto& toggle = rect.Owner().AddComponent<Engine::Toggle>();
  // The accent fill is the toggle's graphic, shown only while the toggle is on; the surface fill
  // beneath it is what remains when it is off.
  toggle.SetGraphic(&litImage);
  // Sets the state without raising a change event, so building the toggle does not count as a
  // user's choice.
  toggle.SetIsOnWithoutNotify(false);
  Widgets::ScaleWhilePressed(rect.Owner());
  return toggle;
}

// The "Pro" toggle and, while it is on, the tuning sliders, in the top right of the screen, and beside
// it the mask view's toggle, which comes and goes with it.
void BuildTuningBar(Engine::SceneObject& top) {
  Engine::RectTransform& bar = UiElements::Element(top, "Tuning Bar");
  UiElements::Stretch(bar);
  Engine::Toggle& toggle = BarToggle(bar.Owner(), "Pro Mode Toggle", "ProMode", Theme::Margin, kProWidth);
  // Counted from the right edge, the Pro pill spans Margin to Margin + 200, and this one starts a
  // Gap further in and ends at Margin + Gap + 440.
  Engine::Toggle& mask =
      BarToggle(bar.Owner(), "Mask Toggle", "MaskView", Theme::Margin + kProWidth + Theme::Gap, kMaskWidth);
  // The Pro toggle's object carries the component that switches the mask toggle's object. The
  // leading :: picks the global Common namespace over Vantori::Common.
  toggle.Owner().AddComponent<::Common::Scripts::ConstraintActiveState>().SetTargets({&mask.Owner()});
  auto& maskView = mask.Owner().AddComponent<SolveyMaskView>();
  mask.OnValueChanged().Add([view = Engine::Ref<SolveyMaskView>(&maskView)](bool on) {
    if (SolveyMaskView* v = view.Get()) v->SetShown(on);
  });

  // Under the toggle upright; turned, the screen is too low for it there beside the countdown, so it
  // goes to the bottom of the picture.
  const float height = 2 * kSliderRow + 48.0f;
  // The portrait slot hangs from the middle of the top edge, the landscape one stands on the
  // middle of the bottom edge.
  const Widgets::Areas place = Widgets::Slots(bar.Owner(), "Pro Sliders Slot", {0.5f, 1.0f}, {0.5f, 0.0f});
  // Below the row of toggles. Their top edge is 12 higher than Margin, so the space between them
  // and the card is Gap + 12.
  place.portrait->SetAnchoredPosition({0.0f, -Theme::Margin - Theme::Touch - Theme::Gap});
  // The card hangs from its slot by its top edge, so the slot is raised by the card's full height
  // as well, which leaves the card's lower edge Margin above the bottom. If the height changes,
  // this has to change with it.
  place.landscape->SetAnchoredPosition({0.0f, Theme::Margin + height});
  Engine::RectTransform& card = Widgets::Place(place.portrait->Owner(), "Pro Sliders", {0.5f, 1.0f},
                                               {0.0f, 0.0f}, {ScreenLayout::CardWidthLandscape, height});
  Widgets::Follow(card.Owner(), place);
  Widgets::Fill(card.Owner(), Theme::Surface, Theme::CardRadius);
  Engine::Slider& threshold = TuningRow(card.Owner(), "Threshold Slider", "ProThreshold", 0.3f, 0.7f, 0);
  Engine::Slider& smoothing = TuningRow(card.Owner(), "Smoothing Slider", "ProSmoothing", 0.0f, 0.1f, 1);

  // The toggle, the card and the sliders are set before the listeners below are added, so no
  // handler can run while one of them is still missing.
  auto& tuning = bar.Owner().AddComponent<SolveyRecordingPanelTopBar>();
  tuning.SetProModeToggle(&toggle);
  tuning.SetProSlidersRoot(&card.Owner());
  tuning.SetThresholdSensitivitySlider(&threshold);
  tuning.SetSmoothingSlider(&smoothing);
  // The three listeners each keep a copy of this reference.
  Engine::Ref<SolveyRecordingPanelTopBar> self(&tuning);
  toggle.OnValueChanged().Add([self](bool on) {
    if (SolveyRecordingPanelTopBar* t = self.Get()) t->OnProModeToggleValueChange(on);
  });
  threshold.OnValueChanged().Add([self](float value) {
    if (SolveyRecordingPanelTopBar* t = self.Get()) t->OnThresholdSensitivitySliderValueChange(value);
  });
  smoothing.OnValueChanged().Add([self](float value) {
    if (SolveyRecordingPanelTopBar* t = self.Get()) t->OnSmoothingSliderValueChange(value);
  });
}

}  // namespace

// Returns the panel with its controls set. The order of the children matters little to the panel,
// which finds none of them by name here: each part it needs is passed to it at the end.
Common::RecordingPanel& RecordingPanelBuilder::Build(Engine::SceneObject& canvas) {
  Engine::RectTransform& root = UiElements::Element(canvas, Common::UiConstants::RecordingPanelName);
  UiElements::Stretch(root);
  // Added before its controls exist, because the click handlers below capture a reference to it.
  // Its setters are called only at the end, so nothing may use the panel until this function is
  // done.
  auto& panel = root.Owner().AddComponent<Common::RecordingPanel>();
  root.Owner().AddComponent<Common::UI::AndroidBackButtonBehaviour>();
  Engine::Ref<Common::RecordingPanel> self(&panel);
  Engine::RectTransform& content = UiElements::Element(root.Owner(), "Content");
  UiElements::Stretch(content);
  Widgets::AnimateIn(root.Owner(), content.Owner(), {0.0f, 0.0f, 0.0f});

  // Upright the area fills the whole content; turned, it ends SideRailWidth short of the right
  // edge and so keeps clear of the rail that holds the record button.
  const Widgets::Areas top = Widgets::StretchedAreas(content.Owner(), "Top Area", {0.0f, 0.0f}, {0.0f, 0.0f},
                                                     {0.0f, 0.0f}, {-ScreenLayout::SideRailWidth, 0.0f});
  Engine::RectTransform& topContent = UiElements::Element(top.portrait->Owner(), "Top");
  UiElements::Stretch(topContent);
  Widgets::Follow(topContent.Owner(), top);

  Engine::Button& back =
      Widgets::IconButton(topContent.Owner(), "Back Button", "arrow_back", {0.0f, 1.0f},
                          {Theme::Margin, -Theme::Margin + 12.0f}, Theme::Touch, Theme::SurfaceStrong);
  back.OnClick().Add([self] {
    if (Common::RecordingPanel* p = self.Get()) p->OnBackButtonClick();
  });
  BuildTuningBar(topContent.Owner());

  // The running time in a pill with a red dot, fixed-width digits.
  Engine::RectTransform& info = Widgets::Place(topContent.Owner(), "Recording Info", {0.5f, 1.0f},
                                               {0.0f, -Theme::Margin - 16.0f}, {kTimeWidth, kTimeHeight});
  Widgets::Fill(info.Owner(), Theme::SurfaceStrong, kTimeHeight / 2, false);
  // The dot spans 36 to 64 from the left, and the time starts at 64. With 24 kept free on the
  // right, the text has 300 - 64 - 24 = 212 units.
  Engine::RectTransform& dot =
      Widgets::Place(info.Owner(), "Dot", {0.0f, 0.5f}, {36.0f, 0.0f}, {28.0f, 28.0f});
  Widgets::Fill(dot.Owner(), Theme::Record, 14.0f, false);
  Engine::RectTransform& time = UiElements::Element(info.Owner(), "Recording Time Label");
  UiElements::Stretch(time, {0.0f, 0.0f}, {1.0f, 1.0f}, {64.0f, 0.0f}, {-24.0f, 0.0f});
  Engine::Text& timeLabel =
      UiElements::AddText(time.Owner(), "", Theme::Body, Engine::TextAnchor::MiddleCenter, Theme::Text, true);
  timeLabel.SetBold(true);

  // The countdown numeral, large in the middle of the picture.
  Engine::RectTransform& counter =
      Widgets::Place(content.Owner(), "Counter Label", {0.5f, 0.5f}, {0.0f, 80.0f}, {640.0f, 480.0f});
  Engine::Text& counterLabel = UiElements::AddText(counter.Owner(), "", Theme::Countdown,
                                                   Engine::TextAnchor::MiddleCenter, Theme::Text);
  counterLabel.SetBold(true);
  // A numeral wider than the 640 box runs past its edges instead of breaking onto a second line.
  counterLabel.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);

  // The record button, where the shutter of the main screen was.
  const Widgets::Areas slot = Widgets::Slots(content.Owner(), "Record Slot", {0.5f, 0.0f}, {1.0f, 0.5f});
  // Upright the slot lies ShutterFromBottom above the bottom edge; turned, it moves in from the
  // right edge by half the rail's width, onto the rail's centre line. The button is centred on the
  // slot, so these are the places of its middle.
  slot.portrait->SetAnchoredPosition({0.0f, ScreenLayout::ShutterFromBottom});
  slot.landscape->SetAnchoredPosition({-ScreenLayout::SideRailWidth / 2, 0.0f});
  Engine::RectTransform& record = Widgets::Place(slot.portrait->Owner(), "Record Button", {0.5f, 0.5f},
                                                 {0.0f, 0.0f}, {Theme::Shutter, Theme::Shutter});
  Engine::Image& recordImage = Widgets::Fill(record.Owner(), Engine::Color::White, 0.0f);
  // The first picture only; the panel gets this image and the four sprites below.
  recordImage.SetSprite(ButtonPictures::Record());
  record.Owner().AddComponent<Engine::Button>().OnClick().Add([self] {
    if (Common::RecordingPanel* p = self.Get()) p->OnRecordButtonClick();
  });
  Widgets::ScaleWhilePressed(record.Owner());
  record.Owner().AddComponent<Common::UI::KeyboardShortcut>();
  Widgets::Follow(record.Owner(), slot);

  panel.SetCounterLabel(&counterLabel);
  panel.SetRecordButtonImage(&recordImage);
  panel.SetPhotoSprite(ButtonPictures::Photo());
  panel.SetRecordSprite(ButtonPictures::Record());
  panel.SetStopSprite(ButtonPictures::Stop());
  panel.SetAbortSprite(ButtonPictures::Abort());
  panel.SetRecordingTimeLabel(&timeLabel);
  // The whole pill is handed over, so the dot and the time can be switched together with it.
  panel.SetRecordingInfoGroup(&info.Owner());
  panel.SetBackButton(&back.Owner());
  return panel;
}

}  // namespace Vantori::Scene
