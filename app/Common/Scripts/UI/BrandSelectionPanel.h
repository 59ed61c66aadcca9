#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace Vantori::Common::UI {

// The brand picker: one toggle per icon of the resources' "BrandIcons/" folder, a brand being its
// icon's position in load order. Every touch reports at once, showing the panel reports the current
// brand, continue reports it again and the back key reports the one from before the showing. The
// panel owns the loaded icons. Main thread only.
class BrandSelectionPanel : public AbstractPanel {
 public:
  // Set in the scene: one toggle (a toggle control, a raw image and an aspect-ratio fitter among its
  // children, an event trigger on its object), copied once per icon under the toggles root, which has
  // a toggle group on it or above it.
  const Engine::Template& ImageToggleTemplate() const { return _imageToggleTemplate; }
  void SetImageToggleTemplate(Engine::Template recipe) { _imageToggleTemplate = std::move(recipe); }
  Engine::RectTransform* TogglesRoot() const { return _togglesRoot.Get(); }
  void SetTogglesRoot(Engine::RectTransform* root) { _togglesRoot = root; }

  // The chosen brand's index. Starts with one do-nothing subscriber.
  Engine::Event<std::int32_t> OnBrandSelect{[](std::int32_t) {}};

  // Bound to the continue button.
  void OnContinueButtonClick();

  std::int32_t CurrentBrand() const { return _currentBrand; }
  std::size_t BrandCount() const { return _images.size(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void OnAndroidBackButtonClick();
  void SelectBrand(std::int32_t index);
  void CreateToggle(Engine::Texture2D* icon, std::int32_t index);

  Engine::Template _imageToggleTemplate;
  Engine::Ref<Engine::RectTransform> _togglesRoot;
  std::int32_t _currentBrand = 0;
  std::int32_t _previousBrand = 0;
  std::vector<std::unique_ptr<Engine::Texture2D>> _images;
};

}  // namespace Vantori::Common::UI
