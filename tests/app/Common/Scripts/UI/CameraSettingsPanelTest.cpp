#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/CameraSettingsPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/localization/Localization.h"
#include "platform/permissions/Permissions.h"
#include "tests/app/Common/Scripts/Managers/CameraAppRig.h"
#include "tests/platform/recorder/RecorderRig.h"

namespace Vantori::Common::UI {
namespace {

using Platform::ExposureMode;
using RecordingMode = RecordingManager::RecordingMode;

constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";

// Short exposures only, so that automatic exposure takes more than the lowest ISO and both sliders
// start inside their range.
Platform::SyntheticCameraOptions ShortExposureCamera() {
  Platform::SyntheticCameraOptions options = CameraAppTesting::SmallCamera();
  options.exposureDurationRange = {0.0001f, 0.002f};
  return options;
}

// The settings sheet wired as the scene wires it (controls bound to the panel's operations, a button
// per countdown and duration option), over the app's camera scene on a started synthetic camera.
// Permissions are granted and dialogs shown to no one until a test says otherwise.
class SettingsRig {
 public:
  explicit SettingsRig(const Platform::SyntheticCameraOptions& camera = ShortExposureCamera(),
                       Platform::FacingRequest facing = Platform::FacingRequest::PreferWorld)
      : app(camera) {
    Engine::Preferences::SetDirectory(folder.Path());
    Platform::Permissions::Reset();
    Platform::Permissions::SetPresenter(nullptr);
    Platform::NativeDialog::Reset();
    Platform::NativeDialog::SetPresenter(nullptr);
    app.camera->SetRequestedFacing(facing);
    app.Start();
    Build();
  }

  ~SettingsRig() {
    Platform::NativeDialog::Reset();
    Platform::Permissions::Reset();
    Engine::Preferences::SetDirectory({});
  }

  SettingsRig(const SettingsRig&) = delete;
  SettingsRig& operator=(const SettingsRig&) = delete;

  DeviceCameraManager& Camera() { return *app.manager; }
  RecordingManager& Recording() { return *app.recording; }

  // The names of the pages that are visible.
  std::string VisiblePages() const {
    std::string names;
    for (const Engine::SceneObject* page : {mainPage, counterPage, durationPage}) {
      if (!page->ActiveSelf()) continue;
      names += (names.empty() ? "" : ", ") + page->Name();
    }
    return names;
  }

  static std::string SpriteOf(const Engine::Image* image) {
    const Engine::Texture* sprite = image ? image->Sprite() : nullptr;
    return sprite ? sprite->Name() : "none";
  }
  static std::string IconOf(const Engine::Selectable* control) {
    return SpriteOf(control->Owner().Child(0).GetComponent<Engine::Image>());
  }
  // The pictures of the microphone toggle: its own and its check mark's.
  std::string MicrophonePictures() const {
    return SpriteOf(microphone->GetComponent<Engine::Image>()) + " / " +
           SpriteOf(dynamic_cast<Engine::Image*>(microphone->GetGraphic()));
  }

  static void Tap(Engine::Button* button) { button->OnClick().Raise(); }
  static void Tap(Engine::Toggle* toggle) { toggle->SetIsOn(!toggle->IsOn()); }
  static void Focus(bool focused) { Engine::Application::FocusChanged().Raise(focused); }

  // Declared before the scene, so they outlive every image that shows them.
  std::vector<std::unique_ptr<Engine::Texture2D>> sprites;
  Platform::TestFolder folder{"camera-settings"};
  CameraAppTesting::CameraAppRig app;

  CameraSettingsPanel* panel = nullptr;
  Engine::SceneObject* mainPage = nullptr;
  Engine::SceneObject* counterPage = nullptr;
  Engine::SceneObject* durationPage = nullptr;
  Engine::SceneObject* sliders = nullptr;
  Engine::Button* counterButton = nullptr;
  Engine::Button* durationButton = nullptr;
  Engine::Button* exposureButton = nullptr;
  Engine::Toggle* flashlight = nullptr;
  Engine::Toggle* microphone = nullptr;
  Engine::Slider* iso = nullptr;
  Engine::Slider* exposure = nullptr;
  std::map<int, Engine::Button*> counterOptions;
  std::map<int, Engine::Button*> durationOptions;

 private:
  Engine::Texture* Sprite(const std::string& name) {
    sprites.push_back(std::make_unique<Engine::Texture2D>(1, 1));
    sprites.back()->SetName(name);
    return sprites.back().get();
  }

  Engine::SceneObject& Element(const std::string& name, Engine::SceneObject* parent) {
    Engine::SceneObject& object = app.scene.Create(name, parent);
    object.AddComponent<Engine::RectTransform>();
    return object;
  }

  // A button with its background and, below it, the image of its icon.
  Engine::Button& IconButton(const std::string& name, Engine::SceneObject* parent, Engine::Texture* icon) {
    Engine::SceneObject& object = Element(name, parent);
    object.AddComponent<Engine::Image>();
    Engine::Button& button = object.AddComponent<Engine::Button>();
    Element(name + " Icon", &object).AddComponent<Engine::Image>().SetSprite(icon);
    return button;
  }

  Engine::Toggle& CheckToggle(const std::string& name, Engine::SceneObject* parent) {
    Engine::SceneObject& object = Element(name, parent);
    object.AddComponent<Engine::Image>();
    Engine::Toggle& toggle = object.AddComponent<Engine::Toggle>();
    toggle.SetGraphic(&Element(name + " Check", &object).AddComponent<Engine::Image>());
    return toggle;
  }

  // One button per value, each choosing its value and showing its icon on the page's button.
  CameraSettingsPanel::OptionImages Options(const std::string& kind, Engine::SceneObject* page,
                                            const std::vector<int>& values,
                                            std::map<int, Engine::Button*>& made,
                                            void (CameraSettingsPanel::*choose)(int),
                                            void (CameraSettingsPanel::*showIcon)(Engine::Image*)) {
    CameraSettingsPanel::OptionImages images;
    for (const int value : values) {
      const std::string name = kind + " " + std::to_string(value);
      Engine::Button& button = IconButton(name, page, Sprite(name));
      Engine::Image* image = button.Owner().Child(0).GetComponent<Engine::Image>();
      CameraSettingsPanel* target = panel;
      button.OnClick().Add([target, value, image, choose, showIcon] {
        (target->*choose)(value);
        (target->*showIcon)(image);
      });
      made[value] = &button;
      images.emplace_back(value, image);
    }
    return images;
  }

  void Build() {
    // Wired while inactive, as a scene is loaded.
    Engine::SceneObject& object = Element("Camera Settings Panel", app.canvas);
    object.SetActive(false);
    panel = &object.AddComponent<CameraSettingsPanel>();
    mainPage = &Element("Main Settings", &object);
    counterPage = &Element("Counter Settings", &object);
    durationPage = &Element("Duration Settings", &object);
    counterButton = &IconButton("Counter Button", mainPage, Sprite("counter unset"));
    durationButton = &IconButton("Duration Button", mainPage, Sprite("duration unset"));
    exposureButton = &IconButton("Exposure Mode Button", mainPage, nullptr);
    flashlight = &CheckToggle("Flashlight Toggle", mainPage);
    microphone = &CheckToggle("Microphone Toggle", mainPage);
    sliders = &Element("Exposure Settings", mainPage);
    iso = &Element("Iso Slider", sliders).AddComponent<Engine::Slider>();
    exposure = &Element("Exposure Slider", sliders).AddComponent<Engine::Slider>();

    panel->SetMainSettingsGroup(mainPage);
    panel->SetCounterSettingsGroup(counterPage);
    panel->SetDurationSettingsGroup(durationPage);
    panel->SetCounterSettingsButton(counterButton);
    panel->SetDurationSettingsButton(durationButton);
    panel->SetExposureModeButton(exposureButton);
    panel->SetExposureModeButtonImage(exposureButton->Owner().Child(0).GetComponent<Engine::Image>());
    panel->SetExposureSpriteAutomatic(Sprite("automatic"));
    panel->SetExposureSpriteManual(Sprite("manual"));
    panel->SetExposureSettingsGroup(sliders);
    panel->SetFlashlightToggle(flashlight);
    panel->SetMicrophoneToggle(microphone);
    panel->SetMicrophoneIcon(Sprite("microphone"));
    panel->SetNoAudioMicrophoneIcon(Sprite("no audio"));
    panel->SetIsoSlider(iso);
    panel->SetExposureSlider(exposure);
    panel->SetCounterOptionImages(Options("counter", counterPage, {0, 3, 5, 10}, counterOptions,
                                          &CameraSettingsPanel::SetCounter,
                                          &CameraSettingsPanel::SetCounterIcon));
    panel->SetDurationOptionImages(Options("duration", durationPage, {10, 20, 30}, durationOptions,
                                           &CameraSettingsPanel::SetDuration,
                                           &CameraSettingsPanel::SetDurationIcon));

    counterButton->OnClick().Add(panel, &CameraSettingsPanel::OnCounterButtonClick);
    durationButton->OnClick().Add(panel, &CameraSettingsPanel::OnDurationButtonClick);
    exposureButton->OnClick().Add(panel, &CameraSettingsPanel::OnExposureSettingsButtonClick);
    flashlight->OnValueChanged().Add(panel, &CameraSettingsPanel::OnFlashlightToggleValueChange);
    microphone->OnValueChanged().Add(panel, &CameraSettingsPanel::OnMicrophoneToggleValueChange);
    iso->OnValueChanged().Add(panel, &CameraSettingsPanel::OnIsoSliderValueChange);
    exposure->OnValueChanged().Add(panel, &CameraSettingsPanel::OnExposureSliderValueChange);

    object.SetActive(true);
    app.scene.Step();
  }
};

// A show reads every value back from the managers and writes none: the sliders take the camera's
// values without leaving automatic exposure.
TEST(CameraSettingsPanelTest, AShowReadsTheManagersBackWithoutChangingThem) {
  SettingsRig rig;
  rig.Recording().SetUseFlashlightSignal(true);
  rig.Recording().SetAudioEnabled(true);
  rig.app.scene.Step(5);
  rig.app.ForgetLines();
  rig.panel->Show();

  EXPECT_EQ(rig.VisiblePages(), "Main Settings");
  EXPECT_FALSE(rig.sliders->ActiveSelf());
  EXPECT_EQ(rig.Camera().GetExposureMode(), ExposureMode::Continuous);
  EXPECT_FLOAT_EQ(rig.iso->Value(), rig.Camera().GetIsoNormalized());
  EXPECT_FLOAT_EQ(rig.exposure->Value(), rig.Camera().GetExposureNormalized());
  EXPECT_GT(rig.iso->Value(), 0.0f);
  EXPECT_GT(rig.exposure->Value(), 0.0f);
  EXPECT_TRUE(rig.flashlight->IsOn());
  EXPECT_TRUE(rig.flashlight->Interactable());
  EXPECT_TRUE(rig.exposureButton->Interactable());
  EXPECT_TRUE(rig.microphone->IsOn());
  EXPECT_EQ(rig.MicrophonePictures(), "microphone / microphone");
  EXPECT_EQ(SettingsRig::IconOf(rig.exposureButton), "automatic");
  EXPECT_EQ(rig.app.NewLines(), std::vector<std::string>{"UpdateExposureSprites, Mode: Continuous"});

  SettingsRig::Tap(rig.flashlight);
  EXPECT_FALSE(rig.Recording().UseFlashlightSignal());
}

// The flashlight toggle shows the recording manager's option unless the camera faces the user, and can
// be used only where there is a light to give the signal; the exposure button only where the camera
// exposes manually.
TEST(CameraSettingsPanelTest, TheControlsFollowWhatTheCameraCanDo) {
  struct Case {
    const char* name;
    bool torchAndFlash;
    bool manualExposure;
    Platform::FacingRequest facing;
    bool flashlightOn;
    bool flashlightInteractable;
    bool exposureInteractable;
  };
  using Platform::FacingRequest;
  for (const Case& c : {
           Case{"back camera", true, true, FacingRequest::PreferWorld, true, true, true},
           Case{"front camera", true, true, FacingRequest::PreferUser, false, false, true},
           Case{"no torch or flash", false, true, FacingRequest::PreferWorld, true, false, true},
           Case{"no manual exposure", true, false, FacingRequest::PreferWorld, true, true, false},
       }) {
    SCOPED_TRACE(c.name);
    Platform::SyntheticCameraOptions camera = ShortExposureCamera();
    camera.torch = c.torchAndFlash;
    camera.flash = c.torchAndFlash;
    camera.manualExposure = c.manualExposure;
    SettingsRig rig(camera, c.facing);
    rig.Recording().SetUseFlashlightSignal(true);
    rig.panel->Show();
    EXPECT_EQ(rig.flashlight->IsOn(), c.flashlightOn);
    EXPECT_EQ(rig.flashlight->Interactable(), c.flashlightInteractable);
    EXPECT_EQ(rig.exposureButton->Interactable(), c.exposureInteractable);
    EXPECT_TRUE(rig.Recording().UseFlashlightSignal());
  }
}

// Locked shows the manual picture either way, but the sliders only after the press that froze the
// camera, starting from the values it froze at.
TEST(CameraSettingsPanelTest, TheSlidersShowAfterThePressIntoLockedButNotOnAShowInLocked) {
  SettingsRig rig;
  rig.Camera().SetExposureMode(ExposureMode::Locked);
  rig.panel->Show();
  EXPECT_FALSE(rig.sliders->ActiveSelf());
  EXPECT_EQ(SettingsRig::IconOf(rig.exposureButton), "manual");

  rig.panel->Hide();
  rig.Camera().SetExposureMode(ExposureMode::Continuous);
  rig.app.scene.Step(10);
  rig.panel->Show();
  EXPECT_EQ(SettingsRig::IconOf(rig.exposureButton), "automatic");
  rig.iso->SetValueWithoutNotify(0.0f);
  rig.exposure->SetValueWithoutNotify(0.0f);
  SettingsRig::Tap(rig.exposureButton);
  EXPECT_EQ(rig.Camera().GetExposureMode(), ExposureMode::Locked);
  EXPECT_TRUE(rig.sliders->ActiveSelf());
  EXPECT_EQ(SettingsRig::IconOf(rig.exposureButton), "manual");
  EXPECT_FLOAT_EQ(rig.iso->Value(), rig.Camera().GetIsoNormalized());
  EXPECT_FLOAT_EQ(rig.exposure->Value(), rig.Camera().GetExposureNormalized());
  EXPECT_GT(rig.iso->Value(), 0.0f);
  EXPECT_GT(rig.exposure->Value(), 0.0f);
}

// From automatic or frozen exposure, a slider makes exposure manual, the button shows it, and the
// picture follows the slider.
TEST(CameraSettingsPanelTest, MovingASliderMakesExposureManualAndThePictureFollows) {
  for (const ExposureMode start : {ExposureMode::Continuous, ExposureMode::Locked}) {
    SCOPED_TRACE(Platform::EnumName(start));
    SettingsRig rig;
    rig.Camera().SetExposureMode(start);
    rig.panel->Show();
    ASSERT_GT(rig.iso->Value(), 0.0f);

    rig.iso->SetValue(0.0f);
    EXPECT_EQ(rig.Camera().GetExposureMode(), ExposureMode::Manual);
    EXPECT_EQ(SettingsRig::IconOf(rig.exposureButton), "manual");
    rig.app.scene.Step(10);
    const double dark = rig.app.Brightness();
    rig.iso->SetValue(1.0f);
    rig.app.scene.Step(10);
    EXPECT_GT(rig.app.Brightness(), dark + 10.0);
    EXPECT_NEAR(rig.Camera().GetIsoNormalized(), 1.0f, 1e-4f);

    rig.exposure->SetValue(0.5f);
    EXPECT_EQ(rig.Camera().GetExposureMode(), ExposureMode::Manual);
    EXPECT_NEAR(rig.Camera().GetExposureNormalized(), 0.5f, 1e-3f);
  }
}

TEST(CameraSettingsPanelTest, ThePressInManualReturnsToAutomaticAndHidesTheSliders) {
  SettingsRig rig;
  rig.panel->Show();
  rig.exposure->SetValue(0.3f);
  rig.panel->Hide();
  rig.panel->Show();
  ASSERT_TRUE(rig.sliders->ActiveSelf());

  SettingsRig::Tap(rig.exposureButton);
  EXPECT_EQ(rig.Camera().GetExposureMode(), ExposureMode::Continuous);
  EXPECT_FALSE(rig.sliders->ActiveSelf());
  EXPECT_EQ(SettingsRig::IconOf(rig.exposureButton), "automatic");
}

TEST(CameraSettingsPanelTest, SoundAndDurationAreOfferedForVideosOnly) {
  SettingsRig rig;
  rig.Recording().SetRecordingMode(RecordingMode::Photo);
  rig.panel->Show();
  EXPECT_FALSE(rig.microphone->Owner().ActiveSelf());
  EXPECT_FALSE(rig.durationButton->Owner().ActiveSelf());

  rig.Recording().SetRecordingMode(RecordingMode::Video);
  EXPECT_TRUE(rig.microphone->Owner().ActiveSelf());
  EXPECT_TRUE(rig.durationButton->Owner().ActiveSelf());
}

// Asked for the first time, the microphone turns on only with the user's yes; a no leaves it off and
// shows the alert that leads to the system settings.
TEST(CameraSettingsPanelTest, TheMicrophoneTurnsOnOnlyOnceThePermissionIsGranted) {
  for (const bool granted : {true, false}) {
    SCOPED_TRACE(granted ? "granted" : "refused");
    SettingsRig rig;
    Platform::Permissions::SetAskUser(true);
    rig.panel->Show();
    ASSERT_FALSE(rig.microphone->IsOn());

    SettingsRig::Tap(rig.microphone);
    rig.app.scene.Step();
    EXPECT_FALSE(rig.microphone->IsOn());
    EXPECT_FALSE(rig.Recording().GetIsAudioEnabled());
    ASSERT_NE(Platform::Permissions::PendingQuestion(), nullptr);
    EXPECT_EQ(Platform::Permissions::PendingQuestion()->permission, kMicrophone);

    Platform::Permissions::AnswerPending(granted ? Platform::PermissionAnswer::Granted
                                                 : Platform::PermissionAnswer::Denied);
    rig.app.scene.Step();
    EXPECT_EQ(rig.microphone->IsOn(), granted);
    EXPECT_EQ(rig.Recording().GetIsAudioEnabled(), granted);
    EXPECT_EQ(rig.MicrophonePictures(), granted ? "microphone / microphone" : "no audio / no audio");
    const Platform::DialogRequest* alert = Platform::NativeDialog::Shown();
    if (granted) {
      EXPECT_EQ(alert, nullptr);
    } else {
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->title,
                Platform::Localization::GetTranslation(UiConstants::MicrophonePermissionAlertTitleTerm));
    }
  }
}

// Refused, the user goes to the system settings: coming back without granting changes nothing, coming
// back with the permission granted switches sound on without a further tap.
TEST(CameraSettingsPanelTest, AMicrophoneGrantedInTheSystemSettingsSwitchesSoundOnOnReturn) {
  SettingsRig rig;
  Platform::Permissions::SetAskUser(true);
  rig.panel->Show();
  SettingsRig::Tap(rig.microphone);
  Platform::Permissions::AnswerPending(Platform::PermissionAnswer::Denied);
  rig.app.scene.Step();
  ASSERT_NE(Platform::NativeDialog::Shown(), nullptr);

  SettingsRig::Focus(false);
  SettingsRig::Focus(true);
  rig.app.scene.Step();
  EXPECT_FALSE(rig.microphone->IsOn());
  EXPECT_FALSE(rig.Recording().GetIsAudioEnabled());

  SettingsRig::Focus(false);
  Platform::Permissions::SetFromSystemSettings(kMicrophone, true);
  SettingsRig::Focus(true);
  EXPECT_TRUE(rig.microphone->IsOn());
  EXPECT_TRUE(rig.Recording().GetIsAudioEnabled());
  EXPECT_EQ(rig.MicrophonePictures(), "microphone / microphone");

  // Held since, the permission does not switch sound on again once the user has switched it off, not
  // even on a second return without a leave between.
  SettingsRig::Tap(rig.microphone);
  SettingsRig::Focus(true);
  SettingsRig::Focus(false);
  SettingsRig::Focus(true);
  EXPECT_FALSE(rig.microphone->IsOn());
  EXPECT_FALSE(rig.Recording().GetIsAudioEnabled());
  EXPECT_EQ(rig.MicrophonePictures(), "no audio / no audio");
}

// The countdown and duration pages take turns with the main page; a choice returns to the main page,
// and a show always starts there.
TEST(CameraSettingsPanelTest, OnePageIsVisibleAtATimeAndAShowStartsOnTheMainPage) {
  SettingsRig rig;
  EXPECT_EQ(rig.VisiblePages(), "Main Settings");
  rig.panel->Show();
  EXPECT_EQ(rig.VisiblePages(), "Main Settings");

  SettingsRig::Tap(rig.counterButton);
  EXPECT_EQ(rig.VisiblePages(), "Counter Settings");
  SettingsRig::Tap(rig.durationButton);
  EXPECT_EQ(rig.VisiblePages(), "Duration Settings");
  SettingsRig::Tap(rig.durationOptions.at(30));
  EXPECT_EQ(rig.VisiblePages(), "Main Settings");
  EXPECT_EQ(rig.Recording().GetRecordingDuration(), 30);
  EXPECT_EQ(SettingsRig::IconOf(rig.durationButton), "duration 30");

  SettingsRig::Tap(rig.counterButton);
  rig.panel->SetCounterIcon(rig.counterOptions.at(3)->Owner().Child(0).GetComponent<Engine::Image>());
  EXPECT_EQ(rig.VisiblePages(), "Counter Settings");
  EXPECT_EQ(SettingsRig::IconOf(rig.counterButton), "counter 3");
  rig.panel->SetCounter(10);
  EXPECT_EQ(rig.VisiblePages(), "Main Settings");
  EXPECT_EQ(rig.Recording().GetCounter(), 10);
  EXPECT_EQ(SettingsRig::IconOf(rig.counterButton), "counter 3");

  SettingsRig::Tap(rig.counterButton);
  rig.panel->Hide();
  rig.panel->Show();
  EXPECT_EQ(rig.VisiblePages(), "Main Settings");
}

// The buttons show the recording manager's current countdown and duration, as after a restart; a
// value no option offers leaves the icon as it was.
TEST(CameraSettingsPanelTest, AShowPutsTheCurrentCountdownAndDurationOnTheirButtons) {
  SettingsRig rig;
  rig.Recording().SetCounter(5);
  rig.panel->Show();
  EXPECT_EQ(SettingsRig::IconOf(rig.counterButton), "counter 5");
  EXPECT_EQ(SettingsRig::IconOf(rig.durationButton), "duration 20");

  rig.panel->Hide();
  rig.Recording().SetCounter(0);
  rig.Recording().SetRecordingDuration(7);
  rig.panel->Show();
  EXPECT_EQ(SettingsRig::IconOf(rig.counterButton), "counter 0");
  EXPECT_EQ(SettingsRig::IconOf(rig.durationButton), "duration 20");
}

}  // namespace
}  // namespace Vantori::Common::UI
