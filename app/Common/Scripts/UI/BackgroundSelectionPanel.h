#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/BackgroundImageData.h"
#include "engine/core/Event.h"

namespace Vantori::Common::UI {

// The background picker. It reports the choice when it closes, by its continue button or the back
// key; for now it offers no pictures and so always reports none. Main thread only.
class BackgroundSelectionPanel : public AbstractPanel {
 public:
  // Raised when the panel closes. Starts with one do-nothing subscriber.
  Engine::Event<::Common::Scripts::UI::BackgroundImageData> OnBackgroundSelect{
      [](::Common::Scripts::UI::BackgroundImageData) {}};

  // Bound to the continue button.
  void OnContinueButtonClick();

 protected:
  void OnCreate() override;

 private:
  void OnAndroidBackButtonClick();
};

}  // namespace Vantori::Common::UI
