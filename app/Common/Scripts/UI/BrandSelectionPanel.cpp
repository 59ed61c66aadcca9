/*
 * Loads the brand icons once at creation, spawns a toggle for each and turns pointer clicks into
 * brand indices. A click runs from the handler added in CreateToggle to SelectBrand, which stores
 * the index and raises OnBrandSelect; the toggle's own on state is not read here. OnEnable copies
 * the current brand before anything can be clicked in that showing, and the back key reports that
 * copy.
 */
#include "app/Common/Scripts/UI/BrandSelectionPanel.h"

#include <string>

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextureResources.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace Vantori::Common::UI {

void BrandSelectionPanel::OnCreate() {
  _images = Engine::TextureResources::LoadAll("BrandIcons/");
  // The loop position is bound into the click handler: the third icon loaded reports brand 2, so a
  // change in load order changes what an index means.
  for (std::size_t i = 0; i < _images.size(); ++i)
    CreateToggle(_images[i].get(), static_cast<std::int32_t>(i));
  if (auto* back = GetComponent<AndroidBackButtonBehaviour>())
    back->OnBackButtonPressed().Add(this, &BrandSelectionPanel::OnAndroidBackButtonClick);
}

void BrandSelectionPanel::OnEnable() {
  _previousBrand = _currentBrand;
  OnBrandSelect.Raise(_currentBrand);
}

void BrandSelectionPanel::OnContinueButtonClick() {
  Hide();
  OnBrandSelect.Raise(_currentBrand);
}

void BrandSelectionPanel::OnAndroidBackButtonClick() {
  Hide();
  OnBrandSelect.Raise(_previousBrand);
}

void BrandSelectionPanel::SelectBrand(std::int32_t index) {
  _currentBrand = index;
  OnBrandSelect.Raise(index);
}

void BrandSelectionPanel::CreateToggle(Engine::Texture2D* icon, std::int32_t index) {
  Engine::RectTransform* root = _togglesRoot.Get();
  // Checked per icon, so a missing template or root logs one error for each; the icons stay loaded
  // and BrandCount still counts them.
  if (!_imageToggleTemplate.build || root == nullptr) {
    Engine::Log::Error("[BrandSelectionPanel] No toggle template or toggles root is set: no toggle for " +
                       icon->Name());
    return;
  }
  Engine::SceneObject& copy = GetScene().Spawn(_imageToggleTemplate, &root->Owner());
  auto* toggle = copy.GetComponentInChildren<Engine::Toggle>(Engine::Inactive::Include);
  if (toggle == nullptr) {
    Engine::Log::Error("[BrandSelectionPanel] The toggle template " + _imageToggleTemplate.name +
                       " carries no toggle");
    return;
  }
  toggle->SetGroup(toggle->Owner().GetComponentInParent<Engine::ToggleGroup>());
  if (auto* picture = toggle->Owner().GetComponentInChildren<Engine::RawImage>(Engine::Inactive::Include))
    picture->SetTexture(icon);
  // Guards the division; a 200 by 100 icon gives the fitter 2.0.
  if (icon->Height() > 0) {
    if (auto* fitter =
            toggle->Owner().GetComponentInChildren<Engine::AspectRatioFitter>(Engine::Inactive::Include))
      fitter->SetAspectRatio(static_cast<float>(icon->Width()) / static_cast<float>(icon->Height()));
  }
  auto* trigger = toggle->Owner().GetComponent<Engine::EventTrigger>();
  if (trigger == nullptr) trigger = &toggle->Owner().AddComponent<Engine::EventTrigger>();
  // The handler holds a Ref, not a bare pointer, so a click that arrives after the panel is gone
  // does nothing.
  trigger->Entry(Engine::EventTriggerType::PointerClick)
      .Add([self = Engine::Ref<BrandSelectionPanel>(this), index](Engine::PointerEventData&) {
        if (BrandSelectionPanel* panel = self.Get()) panel->SelectBrand(index);
      });
}

}  // namespace Vantori::Common::UI
