/*
 * Builds the camera screen's controls: a background button, a shutter, a camera switch and a
 * sliding pair of mode labels. Each group has a pair of areas, one for the upright screen and one
 * for the turned one; a control is created in the portrait area and Follow is given both, so that
 * it moves with the orientation. The panel component is added before the controls because their
 * handlers call it, and it receives the background toggle, its picture and the sliding row as they
 * are made. Build wraps BuildBar with the panel's name as a template.
 */
#include "app/Scene/Panels/ControlBarBuilder.h"

#include <string>

#include "app/Common/Scripts/UI/DeviceOrientation/EnableWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/KeyboardShortcut.h"
#include "app/Common/Scripts/UI/RecordingModeLabels.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/ButtonPictures.h"
#include "app/Scene/Panels/ScreenLayout.h"
#include "app/Scene/Widgets.h"
#include "app/_Solvey/Scripts/SolveyControlBarPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiElements.h"
#include "platform/localization/Localization.h"

namespace Vantori::Scene {

namespace {

using Engine::Theme;
using Engine::UiElements;
using Solvey::SolveyControlBarPanel;

constexpr float kThumbnail = 150.0f;
constexpr float kModeWidth = 180.0f;

Engine::Button& ModeLabel(Engine::SceneObject& root, const char* name, const std::string& term, float x,
                          Engine::Text*& label) {
  Engine::RectTransform& rect =
      Widgets::Place(root, name, {0.5f, 0.5f}, {x, 0.0f}, {kModeWidth, Theme::Touch});
  // The clear fill makes the whole 180 unit wide box take presses, not just the letters of the
  // label.
  Widgets::Fill(rect.Owner(), Engine::Color::Clear, 0.0f);
  // Upper casing comes after the translation, as the term is a lookup key and has to keep its own
  // spelling. `label` is an output for the caller.
  label = &Widgets::Localize(Widgets::Label(rect.Owner(), "Label", "", Theme::Body,
                                            Engine::TextAnchor::MiddleCenter, Theme::Text, true),
                             [term = std::string(term)] {
                               return Engine::TextCase::Upper(Platform::Localization::GetTranslation(term));
                             });
  auto& button = rect.Owner().AddComponent<Engine::Button>();
  Widgets::ScaleWhilePressed(rect.Owner());
  return button;
}

void BuildBar(Engine::SceneObject& root) {
  auto& panel = root.AddComponent<SolveyControlBarPanel>();
  UiElements::Stretch(root.AddComponent<Engine::RectTransform>());
  Engine::RectTransform& whole = UiElements::Element(root, "Content");
  UiElements::Stretch(whole);
  Widgets::AnimateIn(root, whole.Owner(), {0.0f, -120.0f, 0.0f});
  const Widgets::Areas bar =
      Widgets::StretchedAreas(whole.Owner(), "Bar", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // Upright, the bar is a strip across the bottom edge with BottomBarHeight as its height; turned,
  // it is a rail on the right edge, SideRailWidth wide and as tall as the screen.
  bar.portrait->SetAnchorMax({1.0f, 0.0f});
  bar.portrait->SetOffsetMax({0.0f, ScreenLayout::BottomBarHeight});
  bar.landscape->SetAnchorMin({1.0f, 0.0f});
  bar.landscape->SetOffsetMin({-ScreenLayout::SideRailWidth, 0.0f});
  Engine::RectTransform& content = UiElements::Element(bar.portrait->Owner(), "Bar");
  UiElements::Stretch(content);
  Widgets::Fill(content.Owner(), Theme::Surface, 0.0f);
  Widgets::Follow(content.Owner(), bar);
  const Widgets::Areas modeRow = Widgets::Slots(whole.Owner(), "Mode Row", {0.5f, 0.0f}, {0.0f, 0.0f});
  modeRow.portrait->SetAnchoredPosition({0.0f, ScreenLayout::ModeRowFromBottom});
  // Turned, the labels sit under the middle of the picture, left of the rail.
  modeRow.landscape->SetAnchorMin({0.5f, 0.0f});
  modeRow.landscape->SetAnchorMax({0.5f, 0.0f});
  // Half the rail's width to the left of the screen's centre is the centre of what the rail leaves
  // free. On a screen 2400 wide with a rail of 300, the free part is 2100 and its centre 1050,
  // which is 1200 - 150.
  modeRow.landscape->SetAnchoredPosition(
      {-ScreenLayout::SideRailWidth / 2, ScreenLayout::ModeRowLandscapeFromBottom});

  // Upright the buttons stand in a row, turned in a column.
  const Widgets::Areas left =
      Widgets::Slots(content.Owner(), "Background Slot", {0.17f, 0.0f}, {0.5f, 0.17f});
  // The same fractions, 0.17, 0.5 and 0.83, run across the bar upright and up the rail turned, so
  // the shutter stays central, the background button goes from left to bottom and the camera
  // switch from right to top.
  const Widgets::Areas middle = Widgets::Slots(content.Owner(), "Shutter Slot", {0.5f, 0.0f}, {0.5f, 0.5f});
  const Widgets::Areas right = Widgets::Slots(content.Owner(), "Switch Slot", {0.83f, 0.0f}, {0.5f, 0.83f});
  // Only the upright slots are anchored to the bottom edge and need lifting; one shared height
  // keeps the three in line.
  for (const Widgets::Areas* slot : {&left, &middle, &right})
    slot->portrait->SetAnchoredPosition({0.0f, ScreenLayout::ShutterFromBottom});

  // The shutter: a white disc in a ring.
  Engine::RectTransform& shutter = Widgets::Place(middle.portrait->Owner(), "Pre Record Button", {0.5f, 0.5f},
                                                  {0.0f, 0.0f}, {Theme::Shutter, Theme::Shutter});
  Engine::Image& shutterImage = Widgets::Fill(shutter.Owner(), Engine::Color::White, 0.0f);
  shutterImage.SetSprite(ButtonPictures::Photo());
  auto& shutterButton = shutter.Owner().AddComponent<Engine::Button>();
  Widgets::ScaleWhilePressed(shutter.Owner());
  Widgets::OnClick(shutterButton, panel, &SolveyControlBarPanel::OnPreRecordButtonClick);
  shutter.Owner().AddComponent<Common::UI::KeyboardShortcut>();
  Widgets::Follow(shutter.Owner(), middle);

  Engine::Button& flip = Widgets::IconButton(right.portrait->Owner(), "Camera Switch Button", "cameraswitch",
                                             {0.5f, 0.5f}, {0.0f, 0.0f}, Theme::Touch + 12.0f);
  Widgets::OnClick(flip, panel, &SolveyControlBarPanel::OnCameraSwitchButtonClick);
  Widgets::Follow(flip.Owner(), right);

  // The background button: the chosen picture's thumbnail in a rounded frame.
  Engine::RectTransform& background = Widgets::Place(left.portrait->Owner(), "Background Button",
                                                     {0.5f, 0.5f}, {0.0f, 0.0f}, {kThumbnail, kThumbnail});
  Engine::Image& frame = Widgets::Fill(background.Owner(), Theme::Control, Theme::ThumbnailRadius);
  // The picture fills a window inside the frame, cropped, as the picker's tiles show it.
  Engine::RectTransform& window = UiElements::Element(background.Owner(), "Window");
  UiElements::Stretch(window, {0.0f, 0.0f}, {1.0f, 1.0f}, {12.0f, 12.0f}, {-12.0f, -12.0f});
  // Smaller than the frame's radius by the window's inset of 12, so the two curves run parallel.
  // The window measures 150 - 2 * 12 = 126 units.
  window.Owner().AddComponent<Engine::RectMask>().SetCornerRadius(Theme::ThumbnailRadius - 12.0f);
  Engine::RectTransform& thumbnail = UiElements::Element(window.Owner(), "Thumbnail");
  UiElements::Stretch(thumbnail);
  auto& picture = thumbnail.Owner().AddComponent<Engine::RawImage>();
  picture.SetRaycastTarget(false);
  thumbnail.Owner().AddComponent<Engine::AspectRatioFitter>().SetAspectMode(
      Engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  auto& toggle = background.Owner().AddComponent<Engine::Toggle>();
  toggle.SetTargetGraphic(&frame);
  // Only a press turns it on; the bar turns it off again once a picture is set.
  toggle.OnValueChanged().Add([self = Engine::Ref<SolveyControlBarPanel>(&panel)](bool on) {
    SolveyControlBarPanel* bar = self.Get();
    // Ignores the change to off, which is the bar resetting the toggle; acting on it would make
    // the same request twice for one press.
    if (on && bar) bar->OnBackgroundSelectionButtonClick();
  });
  Widgets::ScaleWhilePressed(background.Owner());
  Widgets::Follow(background.Owner(), left);
  panel.SetBackgroundSelectToggle(&toggle);
  panel.SetBackgroundSlectionButtonImage(&picture);
  panel.SetBackgroundSelectionButtonDefaultImage(ButtonPictures::Icon("add_photo_alternate"));
  picture.SetTexture(ButtonPictures::Icon("add_photo_alternate"));

  // PHOTO and VIDEO side by side; the row slides to put the chosen one over the shutter.
  Engine::RectTransform& modes =
      Widgets::Place(modeRow.portrait->Owner(), "Mode Labels", {0.5f, 0.5f}, {0.0f, 0.0f},
                     {2 * ScreenLayout::ModeSpacing + kModeWidth, Theme::Touch});
  // A zero width origin that holds both labels, so moving it moves them as one. The video label
  // sits at 0 and the photo label at ModeSpacing: with the slider at 0 video is in the middle, and
  // at -ModeSpacing photo is.
  Engine::RectTransform& slider =
      Widgets::Place(modes.Owner(), "Mode Selector", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, Theme::Touch});
  // Over the picture the labels need a backing of their own, which slides with them; in the strip they
  // have the bar's.
  Engine::RectTransform& backing =
      Widgets::Place(slider.Owner(), "Backing", {0.5f, 0.5f}, {ScreenLayout::ModeSpacing / 2, 0.0f},
                     {ScreenLayout::ModeSpacing + kModeWidth + 2 * Theme::Gap, Theme::Touch});
  // Made before the labels, so it lies behind them. Its centre is halfway between theirs, at
  // ModeSpacing / 2, and its width covers both labels plus a gap at each end.
  Widgets::Fill(backing.Owner(), Theme::Surface, Theme::Touch / 2, false);
  backing.Owner().AddComponent<::Common::Scripts::UI::EnableWithDeviceOrientation>().SetOrientations(
      {Engine::DeviceOrientation::LandscapeLeft, Engine::DeviceOrientation::LandscapeRight});
  Engine::Text* videoLabel = nullptr;
  Engine::Text* photoLabel = nullptr;
  Engine::Button& video = ModeLabel(slider.Owner(), "Video Mode Button",
                                    Common::UiConstants::RecordingModeVideoTerm, 0.0f, videoLabel);
  Engine::Button& photo =
      ModeLabel(slider.Owner(), "Photo Mode Button", Common::UiConstants::RecordingModePhotoTerm,
                ScreenLayout::ModeSpacing, photoLabel);
  Widgets::OnClick(video, panel, &SolveyControlBarPanel::OnVideoModeButtonClick);
  Widgets::OnClick(photo, panel, &SolveyControlBarPanel::OnPhotoModeButtonClick);
  Widgets::Follow(modes.Owner(), modeRow);
  panel.SetRecordingModeToglesRoot(&slider);
  // The photo label goes first here although the video label is made first. Both have the same
  // type, so the compiler would not notice a swap.
  root.AddComponent<Common::UI::RecordingModeLabels>().SetLabels(photoLabel, videoLabel);
}

}  // namespace

Engine::Template ControlBarBuilder::Build() {
  return {"Control Bar Panel", BuildBar};
}

}  // namespace Vantori::Scene
