#include "app/Scene/Panels/ReviewPanelBuilder.h"

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/DeviceOrientation/InvokeWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/Widgets.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "platform/player/PlayerTextureResolver.h"

namespace Vantori::Scene {

using Engine::Theme;
using Engine::UiElements;

Common::PostRecordingPanel& ReviewPanelBuilder::Build(Engine::SceneObject& canvas) {
  Engine::RectTransform& root = UiElements::Element(canvas, Common::UiConstants::PostRecordingPanelName);
  UiElements::Stretch(root);
  Widgets::Fill(root.Owner(), Theme::Background, 0.0f);
  root.Owner().AddComponent<Platform::PlayerTextureResolver>();
  root.Owner().AddComponent<Common::UI::AndroidBackButtonBehaviour>();
  root.Owner().AddComponent<::Common::Scripts::UI::InvokeWithDeviceOrientation>();

  Engine::RectTransform& preview = UiElements::Element(root.Owner(), "Preview");
  UiElements::Stretch(preview);
  auto& image = preview.Owner().AddComponent<Engine::RawImage>();
  image.SetRaycastTarget(false);
  preview.Owner().AddComponent<Engine::AspectRatioFitter>().SetAspectMode(
      Engine::AspectRatioFitter::AspectMode::FitInParent);

  auto& panel = root.Owner().AddComponent<Common::PostRecordingPanel>();
  panel.SetPreviewRawImage(&image);
  Engine::Ref<Common::PostRecordingPanel> self(&panel);
  Engine::Button& back =
      Widgets::IconButton(root.Owner(), "Back Button", "arrow_back", {0.0f, 1.0f},
                          {Theme::Margin, -Theme::Margin}, Theme::Touch, Theme::SurfaceStrong);
  back.OnClick().Add([self] {
    if (Common::PostRecordingPanel* p = self.Get()) p->OnBackButtonClick();
  });
  // The trash on a strip of its own, so it stands out from whatever the take shows at the bottom.
  Engine::RectTransform& strip = UiElements::Element(root.Owner(), "Controls");
  UiElements::Stretch(strip, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f},
                      {0.0f, Theme::BarHeight + 2 * Theme::Margin});
  Widgets::Fill(strip.Owner(), Theme::Surface, 0.0f, false);
  Engine::Button& trash = Widgets::IconButton(strip.Owner(), "Trashcan Button", "delete", {0.5f, 0.5f},
                                              {0.0f, 0.0f}, Theme::Touch + 24.0f);
  trash.OnClick().Add([self] {
    if (Common::PostRecordingPanel* p = self.Get()) p->OnTrashcanButtonClick();
  });
  return panel;
}

void ReviewPanelBuilder::UsePlayer(Common::PostRecordingPanel& panel, Platform::MediaPlayer& player) {
  panel.SetMediaPlayer(&player);
  if (auto* resolver = panel.Owner().GetComponent<Platform::PlayerTextureResolver>())
    resolver->SetMediaPlayer(&player);
}

}  // namespace Vantori::Scene
