#include "app/Common/Scripts/UI/BackgroundSelectionPanel.h"

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"

namespace Vantori::Common::UI {

void BackgroundSelectionPanel::OnCreate() {
  if (auto* back = GetComponent<AndroidBackButtonBehaviour>())
    back->OnBackButtonPressed().Add(this, &BackgroundSelectionPanel::OnAndroidBackButtonClick);
}

void BackgroundSelectionPanel::OnContinueButtonClick() {
  Hide();
  OnBackgroundSelect.Raise(::Common::Scripts::UI::BackgroundImageData(nullptr, nullptr));
}

void BackgroundSelectionPanel::OnAndroidBackButtonClick() {
  Hide();
  OnBackgroundSelect.Raise(::Common::Scripts::UI::BackgroundImageData(nullptr, nullptr));
}

}  // namespace Vantori::Common::UI
