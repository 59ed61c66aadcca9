/*
 * Feeds the module hand-made frames on a hand-moved clock and checks what it draws, when it draws
 * and which state its reference picture is in. Most tests build a small scene in which the
 * effect's collaborators exist before the effect itself, then request a reference, let the
 * settling time pass, enable the effect and send more frames. Draws are counted through texture
 * versions, while pictures are compared by their bytes. Further tests follow the camera modes, the
 * texture lifetime, the change events, the background pictures and the debug panel's entries.
 * Device orientation and preferences are shared process state, so the tests that change them put
 * them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/BackgroundImageData.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "app/Common/Scripts/UI/Fields/ButtonField.h"
#include "app/Common/Scripts/UI/Fields/FloatField.h"
#include "app/Common/Scripts/UI/Fields/IntField.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/app/Common/Scripts/PostProcessing/EffectRig.h"
#include "tests/support/TestScene.h"

namespace Vantori::Solvey::PostProcessing {
namespace {

using State = SolveyModule::ReferenceImageState;

// The effect on its own, fed frames by hand: the collaborators it looks for and a small frame whose
// pixels change from call to call, so a copy can be told from a stale picture.
class ModuleRig {
 public:
  // The effect is added last because it fills the debug panel while it is being added: the
  // recording manager, orientation manager and application manager, and the panel with its sliders
  // root, have to be in place by then.
  ModuleRig() {
    Engine::SceneObject& managers = test.Create("Managers");
    managers.AddComponent<Common::RecordingManager>();
    managers.AddComponent<::Common::Scripts::UI::DeviceOrientationManager>();
    managers.AddComponent<Common::ApplicationManager>();
    Engine::SceneObject& debug = test.Create("Debug Panel");
    debug.AddComponent<Engine::RectTransform>();
    Engine::SceneObject& fields = test.Create("Fields", &debug);
    debug.AddComponent<Common::UI::DebugPanel>().SetSlidersRoot(
        &fields.AddComponent<Engine::RectTransform>());
    module = &test.Create("Effect").AddComponent<SolveyModule>();
  }

  // A frame at the clock's time `seconds` after the last one.
  void Frame(double seconds) {
    // The clock moves before the frame is handed over, so the module sees the frame at the new
    // time. A call with 0.4 right after a request is therefore a frame 0.4 seconds after it.
    test.Clock().Advance(seconds);
    ++frames;
    // Red steps through eight levels and then repeats: the first frame has 0.1, the second 0.2,
    // the eighth 0. Neighbouring frames thus differ, but a frame and the one eight calls later
    // look the same.
    frame.Fill(Engine::Color(0.1f * static_cast<float>(frames % 8), 0.5f, 0.25f, 1.0f));
    module->ProcessFrame(&frame);
  }

  // Gives 0 for a texture that does not exist yet. The difference between two readings serves as
  // the number of draws in between, so the first reading has to be taken once the texture has been
  // made.
  static std::uint64_t Version(const Engine::RenderTexture* texture) {
    return texture ? texture->Version() : 0;
  }

  Testing::TestScene test;
  // Belongs to the scene object it was added to, so it must not be used once that object has been
  // destroyed.
  SolveyModule* module = nullptr;
  // The size of the first frame becomes the size of the module's textures, which the texture test
  // checks as 8 by 6.
  Engine::Texture2D frame{8, 6};
  int frames = 0;
};

enum class Do { Request, Invalidate, Enable, Disable, Blur, Frame };
// Blur and Frame read the value; the other steps ignore it, which is why their constants leave it
// at zero.
struct Step {
  Do what;
  double value = 0.0;  // seconds for a frame, sigma for Blur
};

// The expected outcome after the steps have run. Both counts start after the rig's first frame, so
// a plain copy and an effect draw each add one to finalDraws, and a step that leaves the output
// alone adds nothing.
struct StateCase {
  std::string name;
  std::vector<Step> steps;
  State state;
  int finalDraws;      // of the output during the steps
  int referenceBlurs;  // of the blurred reference
  bool provided;
};

class SolveyModuleStates : public testing::TestWithParam<StateCase> {};

// Runs one row of the table below on a rig of its own, so no state carries over from one case to
// the next.
TEST_P(SolveyModuleStates, FollowTheRequestsAndTheFrames) {
  const StateCase& c = GetParam();
  ModuleRig rig;
  rig.Frame(0.1);  // the first frame makes the textures and shows the frame plainly
  // Read after the first frame, because before it the textures are null and their version would
  // count as 0; making them and showing that first frame would then be added to the expected
  // draws.
  const std::uint64_t finalBefore = ModuleRig::Version(rig.module->Final());
  const std::uint64_t blurBefore = ModuleRig::Version(rig.module->BlurredReferenceImage());
  for (const Step& step : c.steps) {
    switch (step.what) {
      case Do::Request:
        rig.module->PrepareEffectWithReferenceImage();
        break;
      case Do::Invalidate:
        rig.module->InvalidateCurrentReferenceImage();
        break;
      case Do::Enable:
        rig.module->SetEnabled(true);
        break;
      case Do::Disable:
        rig.module->SetEnabled(false);
        break;
      case Do::Blur:
        rig.module->SetBlurValue(static_cast<float>(step.value));
        break;
      case Do::Frame:
        rig.Frame(step.value);
        break;
    }
  }
  EXPECT_EQ(rig.module->CurrentReferenceImageState(), c.state);
  // The versions are unsigned and the later one is not smaller, so the subtraction gives the plain
  // number of draws since the first reading.
  EXPECT_EQ(ModuleRig::Version(rig.module->Final()) - finalBefore, static_cast<std::uint64_t>(c.finalDraws));
  EXPECT_EQ(ModuleRig::Version(rig.module->BlurredReferenceImage()) - blurBefore,
            static_cast<std::uint64_t>(c.referenceBlurs));
  // This becomes true with the request itself, before a frame has been taken, as the first case
  // shows. Without a request, or after an invalidation, it is false.
  EXPECT_EQ(rig.module->IsReferenceImageAlreadyProvided(), c.provided);
}

const Step kRequest{Do::Request};
const Step kEnable{Do::Enable};
const Step kDisable{Do::Disable};
const Step kInvalidate{Do::Invalidate};
Step FrameAfter(double seconds) {
  return {Do::Frame, seconds};
}
// Three of these after a request make about 0.3 seconds and leave it waiting; the fourth makes
// about 0.4, goes past the settling time of 0.35 and is taken as the reference.
const Step kTenth = FrameAfter(0.1);

// Waiting frames and the taken frame add no draw. Setting the blur to 4.0 must count as no change,
// so that case relies on 4.0 being the module's starting value; 2.5 forces one more blur, but not
// after an invalidation. In the last case the second request comes 0.3 seconds after the first, so
// the next frame, 0.6 after the first, is only 0.3 after the second and still waits. Had the time
// not restarted, that frame would have been taken and the following one copied to the output,
// giving one draw instead of none.
INSTANTIATE_TEST_SUITE_P(
    SolveyModuleTest, SolveyModuleStates,
    testing::Values(
        StateCase{"ProvidedRightAfterTheRequest",
                  {kRequest},
                  State::ShouldTakeReferenceImage_EvenIfNotEnabled,
                  0,
                  0,
                  true},
        StateCase{"FramesWithinTheSettlingTimeLeaveTheOutput",
                  {kRequest, kTenth, kTenth, kTenth},
                  State::ShouldTakeReferenceImage_EvenIfNotEnabled,
                  0,
                  0,
                  true},
        StateCase{"TheFirstFrameAfterTheSettlingTimeIsTakenAndStillLeavesTheOutput",
                  {kRequest, kTenth, kTenth, kTenth, kTenth},
                  State::ReferenceImageHasBeenSet_BlurStillRequired,
                  0,
                  0,
                  true},
        StateCase{"EnabledMakesNoDifferenceWhileWaiting",
                  {kEnable, kRequest, kTenth, kTenth, kTenth},
                  State::ShouldTakeReferenceImage_EvenIfNotEnabled,
                  0,
                  0,
                  true},
        StateCase{"DisabledFramesAfterTheTakeArePlainCopies",
                  {kRequest, FrameAfter(0.4), kTenth, kTenth},
                  State::ReferenceImageHasBeenSet_BlurStillRequired,
                  2,
                  0,
                  true},
        StateCase{"TheFirstEnabledFrameBlursTheReferenceAndDraws",
                  {kRequest, FrameAfter(0.4), kEnable, kTenth},
                  State::ReferenceImageValid,
                  1,
                  1,
                  true},
        StateCase{"AnUnchangedBlurKeepsTheBlurredReference",
                  {kRequest, FrameAfter(0.4), kEnable, kTenth, kTenth, {Do::Blur, 4.0}, kTenth},
                  State::ReferenceImageValid,
                  3,
                  1,
                  true},
        StateCase{"AChangedBlurBlursTheReferenceAgain",
                  {kRequest, FrameAfter(0.4), kEnable, kTenth, {Do::Blur, 2.5}, kTenth, kTenth},
                  State::ReferenceImageValid,
                  3,
                  2,
                  true},
        StateCase{"InvalidatedTheEffectStillDrawsWithWhatItHas",
                  {kRequest, FrameAfter(0.4), kEnable, kTenth, kInvalidate, kTenth, {Do::Blur, 2.5}, kTenth},
                  State::ReferenceImageInvalid,
                  3,
                  1,
                  false},
        StateCase{"EnabledWithoutAReferenceDraws", {kEnable, kTenth, kTenth}, State::None, 2, 0, false},
        StateCase{"ARequestStartsOver",
                  {kRequest, FrameAfter(0.3), kRequest, FrameAfter(0.3), kTenth, kDisable},
                  State::ReferenceImageHasBeenSet_BlurStillRequired,
                  0,
                  0,
                  true}),
    [](const testing::TestParamInfo<StateCase>& info) { return info.param.name; });

// The boundary on its own: the clock starts at zero, so the request's time and the frame's are
// exact and the frame comes exactly at the settling time.
TEST(SolveyModuleTest, AFrameExactlyAtTheSettlingTimeDoesNotTakeTheReference) {
  ModuleRig rig;
  // The request comes before any frame, unlike in the table above. A leading frame of 0.1 would
  // turn the waiting time into a difference such as 0.45 minus 0.1, which rounding could put on
  // either side of the boundary.
  rig.module->PrepareEffectWithReferenceImage();
  rig.Frame(0.35);
  EXPECT_EQ(rig.module->CurrentReferenceImageState(), State::ShouldTakeReferenceImage_EvenIfNotEnabled);
  // Now 0.36 seconds have passed, so the frame is taken: the time has to be exceeded, not just
  // reached.
  rig.Frame(0.01);
  EXPECT_EQ(rig.module->CurrentReferenceImageState(), State::ReferenceImageHasBeenSet_BlurStillRequired);
}

TEST(SolveyModuleTest, TheReferenceIsTheFrameTakenAndDisabledFramesShowThemselves) {
  ModuleRig rig;
  rig.module->PrepareEffectWithReferenceImage();
  rig.Frame(0.4);
  // Copied now because the next call to Frame fills the same texture with another colour.
  const std::vector<Engine::Color> taken = rig.frame.GetPixels();
  rig.Frame(0.1);
  ASSERT_NE(rig.module->ReferenceImage(), nullptr);
  const auto reference = rig.module->ReferenceImage()->Rgba();
  const auto output = rig.module->Final()->Rgba();
  const auto frame = rig.frame.Rgba();
  // The effect has not been enabled, so the second frame has to come through byte for byte.
  for (std::size_t i = 0; i < frame.size(); ++i) ASSERT_EQ(output[i], frame[i]) << i;
  // The taken frame has red 0.1, about 25 of 255, and the later one 0.2, about 51. The tolerance
  // of one level covers rounding and is far smaller than that gap, so the next check can tell a
  // kept reference from one that follows the live frame.
  EXPECT_NEAR(reference[0], taken[0].r * 255.0f, 1.0f);
  EXPECT_NE(reference[0], frame[0]);
}

// With the app's camera manager making the effect: the first frame puts the camera on automatic
// exposure, and pre-record locks every mode and keeps the values from before under the effect's key.
TEST(SolveyModuleTest, TheCameraStartsOnAutomaticExposureAndPreRecordLocksAndStoresIt) {
  EffectTesting::EffectRig<SolveyModule> rig;
  rig.Start();
  Common::DeviceCameraManager& camera = *rig.manager;
  EXPECT_EQ(rig.scene.Log().Count("Try Set exposure To: Continuous"), 1);
  EXPECT_EQ(camera.GetExposureMode(), Platform::ExposureMode::Continuous);
  // Kept so that the end of the test can compare against the modes the camera really had, rather
  // than against assumed defaults.
  const auto focusBefore = camera.GetFocusMode();
  const auto whiteBalanceBefore = camera.GetWhiteBalanceMode();
  const std::string& key = Common::Constants::CameraSettingsStoreKeyPostProcessingModule;
  // Makes sure nothing is stored beforehand; otherwise the check after pre-record would pass
  // without pre-record having stored anything.
  ASSERT_FALSE(camera.HasStoredCameraValues(key));

  rig.recording->OnPreRecord.Raise();
  EXPECT_TRUE(camera.HasStoredCameraValues(key));
  EXPECT_EQ(camera.GetExposureMode(), Platform::ExposureMode::Locked);
  EXPECT_EQ(camera.GetFocusMode(), Platform::FocusMode::Locked);
  EXPECT_EQ(camera.GetWhiteBalanceMode(), Platform::WhiteBalanceMode::Locked);

  // Aborting the recording is what brings the earlier modes back, and the stored values are used
  // up by it: the key is gone afterwards.
  rig.recording->OnAbortRecording.Raise(Common::RecordingManager::StopRecordingResult::Success);
  EXPECT_FALSE(camera.HasStoredCameraValues(key));
  EXPECT_EQ(camera.GetExposureMode(), Platform::ExposureMode::Continuous);
  EXPECT_EQ(camera.GetFocusMode(), focusBefore);
  EXPECT_EQ(camera.GetWhiteBalanceMode(), whiteBalanceBefore);
  // One more step gives the effect the chance to set the exposure again by itself. The count has
  // to stay at two, one from the start and one from the restore.
  rig.scene.Step();
  EXPECT_EQ(rig.scene.Log().Count("Try Set exposure To: Continuous"), 2) << "only the restore sets it again";
}

TEST(SolveyModuleTest, TexturesAreMadeOnceAtTheFirstFrameSizeAndGoWithTheEffect) {
  ModuleRig rig;
  std::vector<Engine::RenderTexture*> announced;
  rig.module->OnInitialized.Add([&](Engine::RenderTexture* texture) { announced.push_back(texture); });
  EXPECT_EQ(rig.module->Final(), nullptr);
  rig.Frame(0.1);
  // The frame grows to 16 by 12 after the textures have been made. They have to stay at 8 by 6 and
  // must not be announced a second time, even with the effect enabled and drawing.
  rig.frame.Reinitialize(16, 12, Engine::TextureFormat::RGBA32);
  rig.module->SetEnabled(true);
  rig.Frame(0.1);
  rig.Frame(0.1);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], rig.module->Final());
  using Format = Engine::RenderTextureFormat;
  const std::vector<std::pair<Engine::RenderTexture*, Format>> textures{
      {rig.module->ReferenceImage(), Format::ARGBFloat},
      {rig.module->BlurredFrame(), Format::ARGBFloat},
      {rig.module->BlurredReferenceImage(), Format::ARGBFloat},
      {rig.module->BackgroundTexture(), Format::ARGBFloat},
      {rig.module->BlurIntermediate(), Format::Default},
      {rig.module->Final(), Format::Default}};
  // These references turn null when their texture is destroyed, whereas the raw pointers in the
  // list above would dangle and could not be tested.
  std::vector<Engine::Ref<Engine::RenderTexture>> refs;
  for (const auto& [texture, format] : textures) {
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 8);
    EXPECT_EQ(texture->Height(), 6);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture->Format(), format);
    refs.emplace_back(texture);
  }
  // Destroys at once, so the textures can be checked on the next line without stepping the scene.
  // The rig's module pointer is invalid from here on.
  rig.test.Scene().DestroyImmediate(rig.module->Owner());
  for (const auto& ref : refs) EXPECT_EQ(ref.Get(), nullptr);
}

TEST(SolveyModuleTest, TheTuningValuesRaiseTheirEventsAfterStoring) {
  ModuleRig rig;
  std::vector<std::string> heard;
  // Each listener reads the getter while the event is being raised. If the event came before the
  // value was stored, the getter would still give the old value: the threshold listener would then
  // write "threshold 0" instead of "threshold 1".
  rig.module->OnSelectEffectValueChange.Add([&](std::int32_t v) {
    heard.push_back("select " + std::to_string(v) + " " + std::to_string(rig.module->SelectEffect()));
  });
  rig.module->OnThresholdSensitivityValueChange.Add([&](float v) {
    heard.push_back("threshold " + std::to_string(v == rig.module->ThresholdSensitivity()));
  });
  rig.module->OnSmoothingValueChange.Add(
      [&](float v) { heard.push_back("smoothing " + std::to_string(v == rig.module->Smoothing())); });
  int captures = 0;
  rig.module->OnCaptureBackground.Add([&] { ++captures; });
  rig.module->SetSelectEffect(1);
  rig.module->SetThresholdSensitivity(0.6f);
  rig.module->SetSmoothing(0.05f);
  rig.module->SetScalar(20.0f);
  rig.module->SetBlurValue(3.0f);
  rig.module->PrepareEffectWithReferenceImage();
  // Comparing the whole list checks the order too, and that each of the three setters raised its
  // event exactly once.
  EXPECT_EQ(heard, (std::vector<std::string>{"select 1 1", "threshold 1", "smoothing 1"}));
  EXPECT_EQ(captures, 1);
}

// A background chosen before the first frame has nowhere to go yet; a pair with no picture switches
// the background off and keeps the picture in use.
TEST(SolveyModuleTest, BackgroundPairsSwitchTheBackgroundOnAndOff) {
  ModuleRig rig;
  Engine::Texture2D portrait(4, 8);
  portrait.Fill(Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  Engine::Texture2D landscape(8, 4);
  // The choice is remembered although the drawing is aborted: the background is on and the
  // portrait picture is current, and the log tells of the missing target.
  rig.module->SetBackgroundImageData({&portrait, &landscape});
  EXPECT_TRUE(rig.module->DoSolveyBG());
  EXPECT_EQ(rig.module->Background(), &portrait);
  EXPECT_TRUE(
      rig.test.Log().Contains("[BlitWithDeviceRotation] Blit aborted, target render texture is null"));

  rig.Frame(0.1);
  // The same pair is given again now that the texture exists. Full red and no green in the first
  // pixel show that the portrait picture has been drawn into it.
  rig.module->SetBackgroundImageData({&portrait, &landscape});
  const auto drawn = rig.module->BackgroundTexture()->Rgba();
  EXPECT_EQ(drawn[0], 255);
  EXPECT_EQ(drawn[1], 0);

  rig.module->SetBackgroundImageData({nullptr, nullptr});
  EXPECT_FALSE(rig.module->DoSolveyBG());
  EXPECT_EQ(rig.module->Background(), &portrait);
}

TEST(SolveyModuleTest, TheBackgroundTurnsWithTheDeviceOnlyOnceTheReferenceIsInvalid) {
  ModuleRig rig;
  Engine::Texture2D portrait(4, 8);
  portrait.Fill(Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  Engine::Texture2D landscape(8, 4);
  landscape.Fill(Engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
  rig.Frame(0.1);
  rig.module->SetBackgroundImageData({&portrait, &landscape});
  // These steps lead to a valid reference: the frame at 0.4 is taken, and the first enabled frame
  // after it blurs the reference and makes it valid.
  rig.module->PrepareEffectWithReferenceImage();
  rig.Frame(0.4);
  rig.module->SetEnabled(true);
  rig.Frame(0.1);
  ASSERT_EQ(rig.module->CurrentReferenceImageState(), State::ReferenceImageValid);

  Engine::Input::SetDeviceOrientation(Engine::DeviceOrientation::LandscapeLeft);
  rig.test.Step();
  EXPECT_EQ(rig.module->Background(), &portrait) << "a valid reference keeps the background as it is";

  // Turning to portrait first makes the next turn a real change from portrait to landscape, this
  // time with the reference invalid.
  rig.module->InvalidateCurrentReferenceImage();
  Engine::Input::SetDeviceOrientation(Engine::DeviceOrientation::Portrait);
  rig.test.Step();
  EXPECT_EQ(rig.module->Background(), &portrait);
  Engine::Input::SetDeviceOrientation(Engine::DeviceOrientation::LandscapeRight);
  rig.test.Step();
  EXPECT_EQ(rig.module->Background(), &landscape);
  // The landscape picture is blue and the portrait one has no blue, so this shows that the texture
  // was redrawn and not just that the current picture was switched.
  EXPECT_EQ(rig.module->BackgroundTexture()->Rgba()[2], 255);
  // The orientation is shared by the whole process and would otherwise carry over into later
  // tests. The checks above do not stop the test when they fail, so this line is still reached.
  Engine::Input::Reset();
}

// Every text an entry shows, in scene order: its label, or its button's text.
std::vector<std::string> EntryTexts(const Engine::Transform& entry) {
  std::vector<std::string> texts;
  for (const Engine::Text* text :
       entry.Owner().GetComponentsInChildren<Engine::Text>(Engine::Inactive::Include)) {
    texts.push_back(text->GetText());
  }
  return texts;
}

// Compares the beginning of the text, because an entry such as "Language: " goes on with a value
// that the test leaves open. An entry without texts shows nothing.
bool Shows(const Engine::Transform& entry, const std::string& text) {
  for (const std::string& shown : EntryTexts(entry)) {
    if (shown.rfind(text, 0) == 0) return true;
  }
  return false;
}

TEST(SolveyModuleTest, TheDebugEntriesComeInTheirOrderAndFollowTheTuningValues) {
  // The scene is built by hand here because the shake detector has to exist before the effect is
  // added, and ModuleRig has none.
  for (const bool withShakeDetector : {false, true}) {
    SCOPED_TRACE(withShakeDetector ? "with a shake detector" : "without a shake detector");
    Testing::TestScene test;
    Engine::SceneObject& managers = test.Create("Managers");
    managers.AddComponent<Common::RecordingManager>();
    managers.AddComponent<::Common::Scripts::UI::DeviceOrientationManager>();
    managers.AddComponent<Common::ApplicationManager>();
    if (withShakeDetector)
      managers.AddComponent<Common::DeviceShakeDetector>().SetShakeDetectionTriggerThreshold(1.5f);
    Engine::SceneObject& debug = test.Create("Debug Panel");
    debug.AddComponent<Engine::RectTransform>();
    Engine::SceneObject& fields = test.Create("Fields", &debug);
    auto& root = fields.AddComponent<Engine::RectTransform>();
    auto& panel = debug.AddComponent<Common::UI::DebugPanel>();
    panel.SetSlidersRoot(&root);
    // A child from before, which the effect has to clear away: the count and the order checked
    // below leave no room for it.
    test.Create("Left over", &fields);
    auto& module = test.Create("Effect").AddComponent<SolveyModule>();

    std::vector<std::string> expected{"blurValue", "scalar",     "selectEffect", "thresholdSensitivity",
                                      "smoothing", "colourField"};
    // The optional entry belongs between the colour and the language, so the entries after it move
    // down by one while the first six keep their places.
    if (withShakeDetector) expected.push_back("shakeAccelThreshold");
    for (const char* text : {"Language: ", "Reset Tutorial", "Toggle FPS Counter", "Show Camera Values"}) {
      expected.push_back(text);
    }
    // Stops the test on a wrong count, since the code below picks entries by their index.
    ASSERT_EQ(root.ChildCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < root.ChildCount(); ++i) {
      EXPECT_TRUE(Shows(root.GetChild(i), expected[static_cast<std::size_t>(i)]))
          << i << ": " << testing::PrintToString(EntryTexts(root.GetChild(i)));
    }

    // Set from the tuning bar, the entries show the new values without calling back.
    module.SetThresholdSensitivity(0.65f);
    module.SetSelectEffect(1);
    // Indices 3 and 2 are the threshold and the selected effect in the list above. Both lie before
    // the optional entry, so they hold with and without the shake detector.
    auto* threshold = root.GetChild(3).Owner().GetComponent<Common::UI::FloatField>();
    auto* select = root.GetChild(2).Owner().GetComponent<Common::UI::IntField>();
    ASSERT_NE(threshold, nullptr);
    ASSERT_NE(select, nullptr);
    EXPECT_FLOAT_EQ(threshold->GetSlider()->Value(), 0.65f);
    EXPECT_FLOAT_EQ(select->GetSlider()->Value(), 1.0f);
    // Moved by the tester, the value reaches the effect.
    root.GetChild(0).Owner().GetComponent<Common::UI::FloatField>()->GetSlider()->SetValue(2.5f);
    EXPECT_FLOAT_EQ(module.BlurValue(), 2.5f);

    std::string folder = (std::filesystem::temp_directory_path() / "solvey-effect-XXXXXX").string();
    // Replaces the X's in the string itself with a unique ending and creates the folder, so the
    // string has to be writable and names the real folder afterwards. The preferences written
    // below stay apart from other runs.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    Engine::Preferences::SetDirectory(folder);
    // Both keys are set first, so that their absence after the button press shows that the button
    // removed them.
    Engine::Preferences::SetInt("terms_and_privacy_accepted", 1);
    Engine::Preferences::SetInt("tutorial_shown_once", 1);
    // Counted from the end, because the optional entry shifts the buttons: of 10 entries this is
    // index 7, of 11 it is index 8, and both are "Reset Tutorial".
    root.GetChild(root.ChildCount() - 3).Owner().GetComponent<Common::UI::ButtonField>()->OnButtonPressed();
    EXPECT_FALSE(Engine::Preferences::HasKey("terms_and_privacy_accepted"));
    EXPECT_FALSE(Engine::Preferences::HasKey("tutorial_shown_once"));
    // Comes before the removal, so that the preferences no longer point at a folder that is gone.
    Engine::Preferences::SetDirectory({});
    std::filesystem::remove_all(folder);
  }
}

// The output is the drawing pass the settings choose, with the settings given to it: the same draw
// made by hand through a fresh material gives the same bytes. A key colour whose red and blue differ
// shows a mix-up of the colour's channels.
TEST(SolveyModuleTest, TheOutputIsTheChosenPassDrawnWithTheEffectsSettings) {
  struct Choice {
    bool background;
    int pass;
  };
  for (const Choice choice : {Choice{false, 0}, Choice{false, 1}, Choice{true, 0}}) {
    SCOPED_TRACE(choice.background ? "background" : "effect pass " + std::to_string(choice.pass));
    ModuleRig rig;
    Engine::Texture2D picture(8, 6);
    picture.Fill(Engine::Color(0.2f, 0.4f, 0.9f, 1.0f));
    // The textures have to exist before the background is set further down, since a background
    // drawn without its target is aborted.
    rig.Frame(0.1);
    rig.module->PrepareEffectWithReferenceImage();
    rig.Frame(0.4);
    rig.module->SetEnabled(true);
    rig.module->SetSelectEffect(choice.pass);
    rig.module->SetScalar(20.0f);
    rig.module->SetThresholdSensitivity(0.6f);
    rig.module->SetSmoothing(0.05f);
    rig.module->SetColourField(Engine::Color(0.8f, 0.3f, 0.1f, 1.0f));
    if (choice.background) rig.module->SetBackgroundImageData({&picture, &picture});
    // A frame near the key colour, so the key's settings decide what is drawn.
    for (int y = 0; y < 6; ++y) {
      // Red runs from 0.75 to 0.89 across the picture and blue from 0.1 to 0.25 over its rows,
      // around the key of 0.8, 0.3 and 0.1.
      for (int x = 0; x < 8; ++x)
        rig.frame.SetPixel(x, y, Engine::Color(0.75f + 0.02f * x, 0.3f, 0.1f + 0.03f * y, 1.0f));
    }
    rig.frame.Apply();
    // Does by hand what the rig's Frame does, because Frame would fill the picture with a single
    // colour and wipe out the gradient.
    rig.test.Clock().Advance(0.1);
    rig.module->ProcessFrame(&rig.frame);

    // Made after ProcessFrame, since it reads the textures the module has just prepared. The
    // comparison therefore covers the choice of shader and pass and the settings passed on, not
    // whether the blurred pictures themselves are right.
    Engine::Material material(
        Engine::Shader::Find(choice.background ? "Custom/SolveyBG" : "Custom/SolveyEffect"));
    material.SetTexture("_bg", rig.module->ReferenceImage());
    material.SetTexture("_fgblur", rig.module->BlurredFrame());
    material.SetTexture("_bgblur", rig.module->BlurredReferenceImage());
    material.SetTexture("_background", rig.module->BackgroundTexture());
    material.SetFloat("scalar", 20.0f);
    material.SetFloat("thresholdSensitivity", 0.6f);
    material.SetFloat("smoothing", 0.05f);
    material.SetFloat("colorToReplace_r", 0.8f);
    material.SetFloat("colorToReplace_g", 0.3f);
    material.SetFloat("colorToReplace_b", 0.1f);
    Engine::RenderTexture expected(8, 6);
    // The background shader is drawn with pass 0; for the effect shader the selected effect is the
    // pass number.
    Engine::Graphics::Blit(&rig.frame, &expected, &material, choice.background ? 0 : choice.pass);
    const auto drawn = rig.module->Final()->Rgba();
    const auto wanted = expected.Rgba();
    // The sizes have to agree before the loop uses one index for both pictures.
    ASSERT_EQ(drawn.size(), wanted.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) ASSERT_EQ(drawn[i], wanted[i]) << i;
  }
}

}  // namespace
}  // namespace Vantori::Solvey::PostProcessing
