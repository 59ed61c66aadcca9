/*
 * Assembles the camera settings sheet inside a given area: a scrim, and a card that stacks a main
 * page, two pages of options and a foot shared by them. The small helpers above Build make the
 * repeated parts, such as bands, grids, tiles and slider rows, and take their texts as functions
 * so that a label can be made again when the language changes. The controls hand their events to
 * the panel component through a Ref. The panel is created first so that the handlers can refer to
 * it, and it receives pointers to the finished controls at the end.
 */
#include "app/Scene/Panels/CameraSettingsBuilder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Common/Scripts/ConstraintActiveState.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/UI/CameraSettingsPanel.h"
#include "app/Common/Scripts/UI/ChosenOptionMarker.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UrlLinkSelector.h"
#include "app/Common/Scripts/UI/VersionNumberLabel.h"
#include "app/Common/Scripts/Utils/VantoriCommonAppUtils.h"
#include "app/Scene/ButtonPictures.h"
#include "app/Scene/Panels/ScreenLayout.h"
#include "app/Scene/Widgets.h"
#include "engine/core/Format.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/localization/Localization.h"

namespace Vantori::Scene {

namespace {

using Common::UI::CameraSettingsPanel;
using Engine::Theme;
using Engine::UiElements;

constexpr float kPadding = 40.0f;
constexpr float kTileGap = 16.0f;
constexpr float kSliderRow = Theme::Touch;

// A label's words, made again in each language.
using Words = std::function<std::string()>;

// Copies the term into the closure, so the label does not depend on the caller's pointer, and
// looks the translation up on each call, which gives the text in the language then in force.
Words Translate(const char* term) {
  return [term = std::string(term)] { return Platform::Localization::GetTranslation(term); };
}

Words Seconds(int seconds) {
  return [seconds] {
    return Engine::Format(Platform::Localization::GetTranslation("SettingsSeconds"), seconds);
  };
}

// Stacks its shown children from the top, each as tall as it asks to be, all as wide as the stack.
void Stack(Engine::SceneObject& object, float spacing, Engine::RectOffset padding = {}) {
  auto& layout = object.AddComponent<Engine::VerticalLayoutGroup>();
  layout.SetPadding(padding);
  layout.SetSpacing(spacing);
  layout.SetChildControlWidth(true);
  // The layout has to control the children's height for the preferred heights set by Band to take
  // effect, and forced expansion stays off so that spare height is not shared out between the
  // children.
  layout.SetChildControlHeight(true);
  layout.SetChildForceExpandWidth(true);
  layout.SetChildForceExpandHeight(false);
}

// A band of a stack that asks for `height`.
Engine::SceneObject& Band(Engine::SceneObject& parent, const std::string& name, float height) {
  Engine::SceneObject& band = UiElements::Element(parent, name).Owner();
  // A band of slider rows places them by anchors and so asks for no height itself; the number
  // given here is what the stack uses.
  band.AddComponent<Engine::LayoutElement>().SetPreferredHeight(height);
  return band;
}

// A page of the sheet: one of the card's stacked parts, shown one at a time.
Engine::SceneObject& Page(Engine::SceneObject& card, const char* name) {
  Engine::SceneObject& page = UiElements::Element(card, name).Owner();
  // The page is a stack inside the card's stack: its height comes from its shown children and
  // passes up to the card, which fits itself to the result.
  Stack(page, Theme::Gap);
  return page;
}

// Tiles in two columns, as many rows as there are shown tiles.
Engine::SceneObject& TileGrid(Engine::SceneObject& page, float width) {
  Engine::RectTransform& grid = UiElements::Element(page, "Tiles");
  auto& layout = grid.Owner().AddComponent<Engine::GridLayoutGroup>();
  // Two cells and the gap between them fill the width exactly: for a width of 1000, each cell is
  // (1000 - 16) / 2 = 492, and 492 + 16 + 492 = 1000.
  layout.SetCellSize({(width - kTileGap) / 2, Theme::Touch});
  layout.SetSpacing({kTileGap, kTileGap});
  layout.SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
  layout.SetConstraintCount(2);
  return grid.Owner();
}

// A tile: the icon on the left (an image, so it can show a chosen option's picture), its name beside it.
Engine::SceneObject& Tile(Engine::SceneObject& grid, const std::string& name, const Words& label,
                          Engine::Texture* icon, Engine::Image*& iconImage) {
  // Makes only the look: callers add their own Button to the returned object. `iconImage` is an
  // output, set to the picture inside the icon frame so that a caller can keep hold of it.
  Engine::RectTransform& tile = UiElements::Element(grid, name);
  Widgets::Fill(tile.Owner(), Theme::Control, Theme::Touch / 2);
  Engine::RectTransform& iconRect = Widgets::Place(tile.Owner(), "Icon Frame", {0.0f, 0.5f}, {24.0f, 0.0f},
                                                   {Theme::IconLarge, Theme::IconLarge});
  iconImage = &Widgets::Picture(iconRect.Owner(), "Icon", icon);
  Engine::RectTransform& text = UiElements::Element(tile.Owner(), "Label");
  // The label begins after the icon's left inset of 24, the icon itself and a space of 20, so the
  // inset has to match the place given to the icon above.
  UiElements::Stretch(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {24.0f + Theme::IconLarge + 20.0f, 0.0f},
                      {-24.0f, 0.0f});
  Widgets::Localize(
      UiElements::AddText(text.Owner(), "", Theme::Body, Engine::TextAnchor::MiddleLeft, Theme::Text), label);
  Widgets::ScaleWhilePressed(tile.Owner());
  return tile.Owner();
}

// A toggle tile: the icon is the toggle, drawn dim while off and in the accent colour while on; the
// whole tile flips it. The tile's face goes with the icon, so a toggle the panel hides leaves an
// empty cell behind.
Engine::Toggle& ToggleTile(Engine::SceneObject& grid, const std::string& name, const Words& label,
                           Engine::Texture* onIcon, Engine::Texture* offIcon) {
  // Face and icon are siblings in a cell that stays in the grid. The toggle sits on the icon, and
  // the face follows the icon's active state, so the icon must not be placed inside the face it
  // controls.
  Engine::SceneObject& cell = UiElements::Element(grid, name + " Cell").Owner();
  Engine::RectTransform& face = UiElements::Element(cell, name + " Tile");
  UiElements::Stretch(face);
  Widgets::Fill(face.Owner(), Theme::Control, Theme::Touch / 2);
  Engine::RectTransform& text = UiElements::Element(face.Owner(), "Label");
  UiElements::Stretch(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {24.0f + Theme::IconLarge + 20.0f, 0.0f},
                      {-24.0f, 0.0f});
  Widgets::Localize(
      UiElements::AddText(text.Owner(), "", Theme::Body, Engine::TextAnchor::MiddleLeft, Theme::Text), label);
  Widgets::ScaleWhilePressed(face.Owner());

  Engine::RectTransform& iconRect =
      Widgets::Place(cell, name, {0.0f, 0.5f}, {24.0f, 0.0f}, {Theme::IconLarge, Theme::IconLarge});
  // The off picture stays underneath all the time; the toggle only shows or hides the checkmark
  // over it. The two are drawn in the same frame, so the lit one has to cover the dim one.
  Engine::Image& off = Widgets::Fill(iconRect.Owner(), Theme::TextDisabled, 0.0f, false);
  off.SetSprite(offIcon);
  off.SetPreserveAspect(true);
  Engine::Image& on = Widgets::Picture(iconRect.Owner(), "Checkmark", onIcon);
  on.SetColor(Theme::Accent);
  auto& toggle = iconRect.Owner().AddComponent<Engine::Toggle>();
  toggle.SetGraphic(&on);
  iconRect.Owner().AddComponent<::Common::Scripts::ConstraintActiveState>().SetTargets({&face.Owner()});
  // The face has no state of its own: a press turns the toggle to the opposite of its current
  // value, so the icon remains the one place where on or off is kept.
  face.Owner().AddComponent<Engine::Button>().OnClick().Add([self = Engine::Ref<Engine::Toggle>(&toggle)] {
    if (Engine::Toggle* t = self.Get()) t->SetIsOn(!t->IsOn());
  });
  return toggle;
}

Engine::Slider& SliderRow(Engine::SceneObject& group, const char* name, const Words& label, int row) {
  Engine::RectTransform& band = UiElements::Element(group, std::string(name) + " Row");
  // Rows are measured down from the group's top: row 0 spans 0 to -kSliderRow and row 1 spans
  // -kSliderRow to -2 * kSliderRow. The group must be at least (row + 1) * kSliderRow tall to hold
  // a row.
  UiElements::Stretch(band, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -(row + 1) * kSliderRow},
                      {0.0f, -row * kSliderRow});
  Engine::RectTransform& text = UiElements::Element(band.Owner(), "Label");
  UiElements::Stretch(text, {0.0f, 0.0f}, {0.36f, 1.0f});
  Widgets::Localize(UiElements::AddText(text.Owner(), "", Theme::Body, Engine::TextAnchor::MiddleLeft,
                                        Theme::TextSecondary),
                    label);
  Engine::RectTransform& track = UiElements::Element(band.Owner(), "Track Area");
  UiElements::Stretch(track, {0.36f, 0.0f}, {1.0f, 1.0f});
  return Widgets::Slider(track.Owner(), name, 0.0f, 1.0f);
}

// One choice on an options page. `value` identifies it in the returned images, the marker and the
// click handler, so values must be unique within a page.
struct Option {
  std::int32_t value;
  std::string name;
  Words label;
  Engine::Texture* icon;
};

// A page of options in a grid: a title and one pill per option with its picture and its text, the one
// in force marked.
std::vector<std::pair<std::int32_t, Engine::Image*>> OptionsPage(
    Engine::SceneObject& page, const Words& title, const std::vector<Option>& options, float width,
    Common::UI::ChosenOptionMarker::Setting setting,
    const std::function<void(std::int32_t, Engine::Image*)>& choose) {
  Engine::SceneObject& heading = Band(page, "Title", Theme::Touch);
  Widgets::Localize(
      UiElements::AddText(heading, "", Theme::Title, Engine::TextAnchor::MiddleLeft, Theme::Text), title)
      .SetBold(true);
  Engine::SceneObject& grid = TileGrid(page, width);
  std::vector<std::pair<std::int32_t, Engine::Image*>> images;
  for (const Option& option : options) {
    Engine::Image* image = nullptr;
    Engine::SceneObject& tile = Tile(grid, option.name, option.label, option.icon, image);
    images.emplace_back(option.value, image);
    Engine::SceneObject& chosen = UiElements::Element(tile, "Chosen").Owner();
    // Moves the mark to the start of the tile's child list, behind the icon and label made
    // earlier; left last, it would be drawn over them.
    chosen.SetParent(&tile, 0);
    UiElements::Stretch(UiElements::RectOf(chosen));
    Widgets::Fill(chosen, Theme::Chosen, Theme::Touch / 2, false);
    auto& marker = tile.AddComponent<Common::UI::ChosenOptionMarker>();
    marker.SetOption(setting, option.value);
    marker.SetMarker(&chosen);
    // The handler takes copies: `choose` refers to the caller's temporary function and `option`
    // belongs to the caller's list, and both are gone by the time of a press.
    tile.AddComponent<Engine::Button>().OnClick().Add(
        [choose, value = option.value, icon = Engine::Ref<Engine::Image>(image)] {
          choose(value, icon.Get());
        });
  }
  return images;
}

}  // namespace

CameraSettingsPanel& CameraSettingsBuilder::Build(Engine::SceneObject& area,
                                                  Engine::RectTransform*& controls) {
  Engine::RectTransform& root = UiElements::Element(area, "Camera Settings Panel");
  UiElements::Stretch(root);
  auto& panel = root.Owner().AddComponent<CameraSettingsPanel>();
  // The handlers that call the panel capture this Ref and check it first, so a press after the
  // panel is gone does nothing.
  Engine::Ref<CameraSettingsPanel> self(&panel);

  // Dims the screen below the top bar while the sheet is open; a press on it only closes the sheet.
  Engine::RectTransform& scrim = UiElements::Element(root.Owner(), "Scrim");
  UiElements::Stretch(scrim, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, -ScreenLayout::TopBarHeight});
  Widgets::Fill(scrim.Owner(), Theme::Scrim, 0.0f);

  // The card hangs from the top bar, centred and at most a phone's width wide.
  Engine::RectTransform& card = UiElements::Element(root.Owner(), "Card");
  card.SetAnchorMin({0.5f, 1.0f});
  card.SetAnchorMax({0.5f, 1.0f});
  // Anchors and pivot all sit at the top centre, so the card keeps its top edge in place and grows
  // downwards when a taller page is shown. The height of 0 set below is only a start, since the
  // size fitter replaces it.
  card.SetPivot({0.5f, 1.0f});
  card.SetAnchoredPosition({0.0f, -ScreenLayout::TopBarHeight - Theme::Grid * 2});
  card.SetSizeDelta({ScreenLayout::CardWidthLandscape, 0.0f});
  Widgets::Fill(card.Owner(), Theme::Sheet, Theme::CardRadius);
  // As tall as the page it shows: the sliders and the video-only controls come and go.
  Stack(card.Owner(), kTileGap, {kPadding, kPadding, kPadding, 24.0f});
  card.Owner().AddComponent<Engine::ContentSizeFitter>().SetVerticalFit(
      Engine::ContentSizeFitter::FitMode::PreferredSize);
  Widgets::AnimateIn(root.Owner(), card.Owner(), {0.0f, 80.0f, 0.0f});
  Widgets::AnimateAlso(scrim.Owner(), {0.0f, 0.0f, 0.0f});
  // Hands the card to the caller through the output parameter. The scrim is not part of the card,
  // so a press there counts as outside.
  controls = &card;
  // The width inside the card's padding: both sides take 40, so it is the card's width less 80.
  // The tile grids need it as a number because their cell size is fixed in advance.
  const float width = ScreenLayout::CardWidthLandscape - 2 * kPadding;

  // The main page.
  Engine::SceneObject& main = Page(card.Owner(), "Main Settings");
  Engine::SceneObject& tiles = TileGrid(main, width);
  Engine::Image* counterIcon = nullptr;
  Engine::SceneObject& counter = Tile(tiles, "Counter Button", Translate("SettingsCountdown"),
                                      ButtonPictures::Icon("timer_off"), counterIcon);
  auto& counterButton = counter.AddComponent<Engine::Button>();
  counterButton.OnClick().Add([self] {
    if (CameraSettingsPanel* p = self.Get()) p->OnCounterButtonClick();
  });
  Engine::Image* durationIcon = nullptr;
  Engine::SceneObject& duration = Tile(tiles, "Duration Button", Translate("SettingsDuration"),
                                       ButtonPictures::Badge("20"), durationIcon);
  auto& durationButton = duration.AddComponent<Engine::Button>();
  durationButton.OnClick().Add([self] {
    if (CameraSettingsPanel* p = self.Get()) p->OnDurationButtonClick();
  });
  Engine::Image* exposureIcon = nullptr;
  Engine::SceneObject& exposure = Tile(tiles, "Exposure Mode Button", Translate("SettingsExposure"),
                                       ButtonPictures::Icon("brightness_auto"), exposureIcon);
  auto& exposureButton = exposure.AddComponent<Engine::Button>();
  exposureButton.OnClick().Add([self] {
    if (CameraSettingsPanel* p = self.Get()) p->OnExposureSettingsButtonClick();
  });
  // The same bolt on and off: lit over a slashed one would show the slash through it.
  Engine::Toggle& flash = ToggleTile(tiles, "Flashlight Toggle", Translate("SettingsFlashlightSignal"),
                                     ButtonPictures::Icon("flash_on"), ButtonPictures::Icon("flash_on"));
  flash.OnValueChanged().Add([self](bool on) {
    if (CameraSettingsPanel* p = self.Get()) p->OnFlashlightToggleValueChange(on);
  });
  Engine::Toggle& microphone = ToggleTile(tiles, "Microphone Toggle", Translate("SettingsSound"),
                                          ButtonPictures::Icon("mic"), ButtonPictures::Icon("mic_off"));
  microphone.OnValueChanged().Add([self](bool on) {
    if (CameraSettingsPanel* p = self.Get()) p->OnMicrophoneToggleValueChange(on);
  });

  // Tall enough for exactly two slider rows, numbered 0 and 1 below. Both share one band so the
  // panel can show or hide them together as the exposure group.
  Engine::SceneObject& sliders = Band(main, "Exposure Settings", 2 * kSliderRow);
  Engine::Slider& iso = SliderRow(sliders, "ISO Slider", Translate("SettingsIso"), 0);
  iso.OnValueChanged().Add([self](float value) {
    if (CameraSettingsPanel* p = self.Get()) p->OnIsoSliderValueChange(value);
  });
  Engine::Slider& exposureTime = SliderRow(sliders, "Exposure Slider", Translate("SettingsExposureTime"), 1);
  exposureTime.OnValueChanged().Add([self](float value) {
    if (CameraSettingsPanel* p = self.Get()) p->OnExposureSliderValueChange(value);
  });

  // The pages of options.
  Engine::SceneObject& counterPage = Page(card.Owner(), "Counter Settings");
  // The first option is 0, the countdown switched off, with its own text and picture. The others
  // take theirs from their number, so 3 gives a tile named "Counter 3" with a badge reading 3.
  std::vector<Option> counters{{0, "Counter 0", Translate("SettingsOff"), ButtonPictures::Icon("timer_off")}};
  for (int seconds : {3, 5, 10})
    counters.push_back({seconds, "Counter " + std::to_string(seconds), Seconds(seconds),
                        ButtonPictures::Badge(std::to_string(seconds))});
  auto counterImages = OptionsPage(counterPage, Translate("SettingsCountdown"), counters, width,
                                   Common::UI::ChosenOptionMarker::Setting::Countdown,
                                   [self](std::int32_t value, Engine::Image* image) {
                                     if (CameraSettingsPanel* p = self.Get()) {
                                       p->SetCounter(value);
                                       p->SetCounterIcon(image);
                                     }
                                   });
  Engine::SceneObject& durationPage = Page(card.Owner(), "Duration Settings");
  std::vector<Option> durations;
  for (int seconds : {5, 10, 20, 30, 60})
    durations.push_back({seconds, "Duration " + std::to_string(seconds), Seconds(seconds),
                         ButtonPictures::Badge(std::to_string(seconds))});
  // No limit is stored as 0 and comes last, after the longest time, whereas the countdown's 0
  // comes first. Code that reads the duration must treat 0 as unlimited, not as zero seconds.
  durations.push_back({0, "Duration 0", Translate("SettingsNoLimit"), ButtonPictures::Icon("all_inclusive")});
  auto durationImages = OptionsPage(durationPage, Translate("SettingsDuration"), durations, width,
                                    Common::UI::ChosenOptionMarker::Setting::Duration,
                                    [self](std::int32_t value, Engine::Image* image) {
                                      if (CameraSettingsPanel* p = self.Get()) {
                                        p->SetDuration(value);
                                        p->SetDurationIcon(image);
                                      }
                                    });

  // At the foot of every page: the privacy policy and terms, then the version.
  Engine::SceneObject& privacyBand = Band(card.Owner(), "Privacy Link", 56.0f);
  Engine::Text& privacy = Widgets::Localize(
      UiElements::AddText(privacyBand, "", Theme::Caption, Engine::TextAnchor::MiddleCenter, Theme::Accent),
      [] {
        // The address is fetched inside the function, next to the words, because it too depends on
        // the language, so both are built again together.
        return "<link=\"" + Common::UiConstants::LinkUrlPrefix +
               ::Common::Scripts::VantoriCommonAppUtils::GetLocalizedPrivacyAndTermsUrl() + "\">" +
               Platform::Localization::GetTranslation("SettingsPrivacyLink") + "</link>";
      });
  privacy.SetSupportRichText(true);
  // The label itself takes the tap, to find the link under it.
  privacy.SetRaycastTarget(true);
  privacyBand.AddComponent<Common::UI::UrlLinkSelector>().SetLinkDoubleClickProtection(true);
  Engine::SceneObject& versionBand = Band(card.Owner(), "Version Label", 56.0f);
  UiElements::AddText(versionBand, "", Theme::Caption, Engine::TextAnchor::MiddleCenter,
                      Theme::TextSecondary);
  versionBand.AddComponent<Common::UI::VersionNumberLabel>();
  // Beside the version, for developers only: it exists in an app started with the debug switch.
  Engine::Button& debug = Widgets::IconButton(versionBand, "Debug Button", "bug_report", {1.0f, 0.5f},
                                              {-Theme::Margin, 0.0f}, 56.0f);
  // The button is built in either case and switched on or off once, here, so a later change of the
  // setting does not show it.
  debug.Owner().SetActive(Common::ApplicationManager::DebugPanelsAllowed());
  debug.OnClick().Add([&scene = versionBand.GetScene()] {
    if (auto* application = scene.Find<Common::ApplicationManager>(Engine::Inactive::Include))
      application->ToggleMainDebugPanel();
  });

  // Hands over the finished parts. The panel gets the main, countdown and duration groups, which
  // lets it show one page at a time, and the exposure group apart from them, as that is a part of
  // the main page.
  panel.SetCounterSettingsButton(&counterButton);
  panel.SetMainSettingsGroup(&main);
  panel.SetCounterSettingsGroup(&counterPage);
  panel.SetDurationSettingsButton(&durationButton);
  panel.SetDurationSettingsGroup(&durationPage);
  panel.SetExposureModeButton(&exposureButton);
  panel.SetExposureModeButtonImage(exposureIcon);
  panel.SetExposureSpriteAutomatic(ButtonPictures::Icon("brightness_auto"));
  panel.SetExposureSpriteManual(ButtonPictures::Icon("exposure"));
  panel.SetExposureSettingsGroup(&sliders);
  panel.SetFlashlightToggle(&flash);
  panel.SetMicrophoneToggle(&microphone);
  panel.SetMicrophoneIcon(ButtonPictures::Icon("mic"));
  panel.SetNoAudioMicrophoneIcon(ButtonPictures::Icon("mic_off"));
  panel.SetIsoSlider(&iso);
  panel.SetExposureSlider(&exposureTime);
  panel.SetCounterOptionImages(std::move(counterImages));
  panel.SetDurationOptionImages(std::move(durationImages));
  return panel;
}

}  // namespace Vantori::Scene
