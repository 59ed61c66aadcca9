/*
 * Checks a debug panel that builds labelled fields, buttons and labels at run time under a layout
 * root, and how those entries pass values to their callbacks. The base fixture assembles a canvas,
 * an inactive panel and a colour picker inside an overlay; Start() then activates the panel and
 * runs its first frame, shown or hidden. Fields are tested in both directions: values set by code
 * must stay silent, while slider, toggle, picker or typed changes must reach the callback. A
 * derived fixture adds language tables in a temporary folder for the button that switches
 * languages.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/DebugPanel.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/localization/Localization.h"
#include "tests/support/TestScene.h"

namespace Vantori::Common::UI {
namespace {

using Engine::LogLevel;

// Frames of an exact binary length, so a wait of 0.5 s ends after exactly four of them.
constexpr double kFrame = 0.125;

// The raw pointers refer to objects that belong to scene_, so they are valid only as long as the
// fixture's scene.
class DebugPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen size is static state shared with other tests, which is why TearDown() resets it.
    Engine::Screen::SetSize(1080, 1920);
    Engine::SceneObject& canvas = scene_.Create("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();

    // Wired while inactive, as a scene is loaded: the panel is created with its picker set.
    panelObject_ = &scene_.Create("Debug Panel", &canvas);
    panelObject_->SetActive(false);
    panelObject_->AddComponent<Engine::RectTransform>();
    panel_ = &panelObject_->AddComponent<DebugPanel>();
    Engine::SceneObject& fields = scene_.Create("Fields", panelObject_);
    root_ = &fields.AddComponent<Engine::RectTransform>();
    fields.AddComponent<Engine::VerticalLayoutGroup>();
    panel_->SetSlidersRoot(root_);
    // The overlay is the picker's parent, and it is the overlay's active flag that tests read to
    // see whether the picker is open.
    overlay_ = &scene_.Create("Color Picker Overlay", &canvas);
    overlay_->AddComponent<Engine::RectTransform>();
    Engine::SceneObject& pickerObject = scene_.Create("Color Picker", overlay_);
    pickerObject.AddComponent<Engine::RectTransform>();
    picker_ = &pickerObject.AddComponent<ColorPicker>();
    panel_->SetColorPicker(picker_);
  }

  void TearDown() override { Engine::Screen::Reset(); }

  // Runs the panel's first frame, after which it is shown or hidden.
  void Start(bool shown) {
    // The flag must be set before the object is activated and stepped, since the first frame is
    // what applies it.
    panel_->SetStartsHidden(!shown);
    panelObject_->SetActive(true);
    scene_.Step();
  }

  std::vector<std::string> Errors() { return scene_.Log().Lines(LogLevel::Error); }

  Testing::TestScene scene_{kFrame};
  Engine::SceneObject* panelObject_ = nullptr;
  DebugPanel* panel_ = nullptr;
  Engine::RectTransform* root_ = nullptr;
  Engine::SceneObject* overlay_ = nullptr;
  ColorPicker* picker_ = nullptr;
};

// The child index under the root is the creation order, which is also the order a layout group
// works through. Plain and updating labels are ButtonFields too; a label differs from a button in
// that its button is not interactable.
TEST_F(DebugPanelTest, EntriesAppearUnderTheRootInCreationOrder) {
  Start(true);
  int pressed = 0;
  panel_->CreateBoolField(root_, "bool", true, [](bool) {});
  panel_->CreateIntField(root_, "int", 0, 3, 2, [](int) {});
  panel_->CreateFloatField(root_, "float", 0.0f, 1.0f, 0.5f, [](float) {});
  panel_->CreateColorField(root_, "colour", Engine::Color::White, [](Engine::Color) {});
  ButtonField* button = panel_->CreateButton(root_, "Press", [&] { ++pressed; });
  ButtonField* label = panel_->CreateLabelField(root_, "Just text");
  panel_->CreateUpdatingLabelField(
      root_, [] { return std::string("Updated"); }, 1.0f);

  Engine::SceneObject& fields = root_->Owner();
  ASSERT_EQ(fields.ChildCount(), 7);
  EXPECT_NE(fields.Child(0).GetComponent<BoolField>(), nullptr);
  EXPECT_NE(fields.Child(1).GetComponent<IntField>(), nullptr);
  EXPECT_NE(fields.Child(2).GetComponent<FloatField>(), nullptr);
  EXPECT_NE(fields.Child(3).GetComponent<ColorField>(), nullptr);
  EXPECT_EQ(fields.Child(4).GetComponent<ButtonField>(), button);
  EXPECT_EQ(fields.Child(5).GetComponent<ButtonField>(), label);
  // The panel is shown, so the updating label has its text at once, without waiting for the 1 s
  // interval.
  EXPECT_EQ(fields.Child(6).GetComponent<ButtonField>()->GetButtonText()->GetText(), "Updated");

  EXPECT_EQ(button->GetButtonText()->GetText(), "Press");
  EXPECT_TRUE(button->GetButton()->Interactable());
  button->GetButton()->OnClick().Raise();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(label->GetButtonText()->GetText(), "Just text");
  EXPECT_FALSE(label->GetButton()->Interactable());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DebugPanelTest, ANullRootIsRefusedWithAnError) {
  Start(true);
  EXPECT_EQ(panel_->CreateFloatField(nullptr, "float", 0.0f, 1.0f, 0.5f, [](float) {}), nullptr);
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(DebugPanelTest, BoolFieldShowsItsValueSilentlyAndReportsToggles) {
  Start(true);
  std::vector<bool> calls;
  BoolField* field = panel_->CreateBoolField(root_, "enabled", true, [&](bool v) { calls.push_back(v); });
  EXPECT_EQ(field->GetLabel()->GetText(), "enabled");
  EXPECT_TRUE(field->GetToggle()->IsOn());
  EXPECT_TRUE(calls.empty());
  field->GetToggle()->SetIsOn(false);
  EXPECT_EQ(calls, std::vector<bool>{false});
}

// The range is 0 to 1, but a typed 25 reaches the callback unchanged while the slider stops at 1.
// The slider's own move from 0 to 1 must not be reported, or the calls would hold a third entry.
TEST_F(DebugPanelTest, IntFieldFollowsItsSliderAndTakesTypedValuesBeyondTheRange) {
  Start(true);
  std::vector<int> calls;
  IntField* field =
      panel_->CreateIntField(root_, "selectEffect", 0, 1, 1, [&](int v) { calls.push_back(v); });
  EXPECT_EQ(field->GetLabel()->GetText(), "selectEffect");
  EXPECT_EQ(field->GetInputField()->GetText(), "1");
  EXPECT_EQ(field->GetSlider()->Value(), 1.0f);
  EXPECT_TRUE(calls.empty());

  field->GetSlider()->SetValue(0.0f);
  EXPECT_EQ(field->GetInputField()->GetText(), "0");
  field->OnEndiEdit("25");
  EXPECT_EQ(field->GetSlider()->Value(), 1.0f);
  EXPECT_EQ(calls, (std::vector<int>{0, 25}));

  // Updates both the text and the slider, and the number of calls stays at 2.
  field->SetValueWithoutNotify(0);
  EXPECT_EQ(field->GetInputField()->GetText(), "0");
  EXPECT_EQ(field->GetSlider()->Value(), 0.0f);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DebugPanelTest, FloatFieldShowsTwoDecimalsButReportsTheExactValue) {
  Start(true);
  std::vector<float> calls;
  FloatField* field = panel_->CreateFloatField(root_, "blurValue", 0.001f, 10.0f, 0.001f,
                                               [&](float v) { calls.push_back(v); });
  EXPECT_EQ(field->GetInputField()->GetText(), "0.00");
  EXPECT_EQ(field->GetSlider()->Value(), 0.001f);
  EXPECT_TRUE(calls.empty());

  field->GetSlider()->SetValue(1.23456f);
  EXPECT_EQ(field->GetInputField()->GetText(), "1.23");
  EXPECT_EQ(calls, std::vector<float>{1.23456f});

  field->SetValueWithoutNotify(4.0f);
  EXPECT_EQ(field->GetInputField()->GetText(), "4.00");
  EXPECT_EQ(field->GetSlider()->Value(), 4.0f);
  EXPECT_EQ(calls.size(), 1u);
}

// Surrounding spaces, a leading plus sign and a missing digit before the point are accepted. With
// the range 0.3 to 0.7, " -2 " reports -2 and leaves the slider at 0.3. Each edit gives exactly
// one call, so the slider's adjustment is not reported as well.
TEST_F(DebugPanelTest, TypedFloatReachesTheCallbackWhileTheSliderStaysInItsRange) {
  Start(true);
  struct Case {
    const char* text;
    float reported;
    float slider;
  };
  const Case cases[] = {
      {"100", 100.0f, 0.7f},
      {"0.45", 0.45f, 0.45f},
      {" -2 ", -2.0f, 0.3f},
      {"+.6", 0.6f, 0.6f},
  };
  for (const Case& c : cases) {
    std::vector<float> calls;
    FloatField* field = panel_->CreateFloatField(root_, "thresholdSensitivity", 0.3f, 0.7f, 0.5f,
                                                 [&](float v) { calls.push_back(v); });
    field->OnEndiEdit(c.text);
    EXPECT_EQ(calls, std::vector<float>{c.reported}) << c.text;
    EXPECT_EQ(field->GetSlider()->Value(), c.slider) << c.text;
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DebugPanelTest, TextThatIsNotANumberIsLoggedAndChangesNothing) {
  Start(true);
  int calls = 0;
  IntField* intField = panel_->CreateIntField(root_, "int", 0, 10, 4, [&](int) { ++calls; });
  FloatField* floatField =
      panel_->CreateFloatField(root_, "float", 0.0f, 1.0f, 0.25f, [&](float) { ++calls; });
  // The last entry is a well-formed number, but too large for a 32-bit int.
  const char* integerFaults[] = {"", "abc", "2.5", "-", "99999999999"};
  // "nan" and "inf" are refused even though common parsing functions accept them, and "1e99" is
  // beyond the range of a float. Each bad text logs one error, so the two lists together give 5 +
  // 9 = 14.
  const char* numberFaults[] = {"", "abc", "1.2.3", "-", ".", "1e", "nan", "inf", "1e99"};
  for (const char* text : integerFaults) intField->OnEndiEdit(text);
  for (const char* text : numberFaults) floatField->OnEndiEdit(text);

  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Errors().size(), std::size(integerFaults) + std::size(numberFaults));
  EXPECT_EQ(intField->GetSlider()->Value(), 4.0f);
  EXPECT_EQ(floatField->GetSlider()->Value(), 0.25f);
}

TEST_F(DebugPanelTest, ColorFieldShowsRedGreenBlueAndFollowsThePicker) {
  EXPECT_TRUE(overlay_->ActiveSelf());
  Start(true);
  EXPECT_FALSE(overlay_->ActiveSelf()) << "the panel hides the picker when it is created";
  std::vector<Engine::Color> calls;
  const Engine::Color value{1.0f, 0.5f, 0.25f, 1.0f};
  ColorField* field =
      panel_->CreateColorField(root_, "colourField", value, [&](Engine::Color c) { calls.push_back(c); });
  EXPECT_EQ(field->GetNameLabel()->GetText(), "colourField");
  EXPECT_EQ(field->GetRgbValuesLabel()->GetText(), "R:1.00 G:0.50 B:0.25");
  EXPECT_EQ(field->GetColorButton()->GetColor(), value);
  // Creating a field also loads its value into the shared picker, which is why creating a second
  // field below could look like a change to the first.
  EXPECT_EQ(picker_->CurrentColor(), value);
  EXPECT_TRUE(calls.empty());

  panel_->CreateColorField(root_, "other", Engine::Color::Black, [](Engine::Color) {});
  EXPECT_TRUE(calls.empty()) << "another field's value is not this field's change";

  // The halved alpha shows that the callback gets the whole colour although the label leaves alpha
  // out. The red value 0.125 lies exactly between two steps and is shown as 0.13, so the tie goes
  // up; formatting that rounds ties to even would give 0.12.
  const Engine::Color picked{0.125f, 0.0f, 1.0f, 0.5f};
  picker_->SetColor(picked);
  EXPECT_EQ(calls, std::vector<Engine::Color>{picked});
  EXPECT_EQ(field->GetRgbValuesLabel()->GetText(), "R:0.13 G:0.00 B:1.00");
  EXPECT_EQ(field->GetColorButton()->GetColor(), picked);

  field->OnColorButtonClick();
  EXPECT_TRUE(overlay_->ActiveSelf());
}

// The picker outlives the fields that follow it, so a change after Clear() must skip the destroyed
// ones and still reach the new one.
TEST_F(DebugPanelTest, DestroyedColorFieldsAreNotCalledByThePicker) {
  struct Case {
    const char* name;
    bool shown;  // a hidden panel's fields were never created, so only their handles guard them
  };
  // The hidden case has to come first: it relies on the panel never having been activated, and
  // Start() in the second pass ends that for the rest of the test.
  for (const Case c : {Case{"hidden", false}, Case{"shown", true}}) {
    if (c.shown) Start(true);
    int calls = 0;
    panel_->CreateColorField(root_, "first", Engine::Color::White, [&](Engine::Color) { ++calls; });
    panel_->CreateColorField(root_, "second", Engine::Color::Black, [&](Engine::Color) { ++calls; });
    panel_->Clear();
    ColorField* survivor =
        panel_->CreateColorField(root_, "third", Engine::Color::White, [](Engine::Color) {});
    // The two destroyed fields would raise `calls` here if the picker still reached them; the
    // survivor's label proves that the change was sent at all.
    picker_->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(calls, 0) << c.name;
    EXPECT_EQ(survivor->GetRgbValuesLabel()->GetText(), "R:0.50 G:0.50 B:0.50") << c.name;
    // Empties the root again so that the next pass starts without the survivor.
    panel_->Clear();
  }
}

TEST_F(DebugPanelTest, UpdatingLabelRefreshesAtItsIntervalOnlyWhileThePanelIsShown) {
  Start(false);
  ASSERT_FALSE(panelObject_->ActiveSelf());
  int asked = 0;
  ButtonField* label = panel_->CreateUpdatingLabelField(
      root_, [&] { return "tick " + std::to_string(++asked); }, 0.5f);
  // Eight frames are 1 s, two full intervals, yet the text function is not asked because the panel
  // is hidden.
  scene_.Step(8);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(label->GetButtonText()->GetText(), "") << "the template's text until shown";
  EXPECT_FALSE(label->GetButton()->Interactable());

  panel_->Show();
  EXPECT_EQ(label->GetButtonText()->GetText(), "tick 1");
  // Show() refreshes at once and starts the interval anew. After three frames (0.375 s) nothing is
  // due; the fourth completes 0.5 s and brings the second refresh.
  scene_.Step(3);
  EXPECT_EQ(asked, 1);
  scene_.Step();
  EXPECT_EQ(label->GetButtonText()->GetText(), "tick 2");

  panel_->Hide();
  scene_.Step(8);
  EXPECT_EQ(asked, 2);
  // Showing again refreshes immediately, so the text is not left stale for one interval after the
  // panel was hidden.
  panel_->Show();
  EXPECT_EQ(label->GetButtonText()->GetText(), "tick 3");
  EXPECT_TRUE(scene_.Log().Lines(LogLevel::Warning).empty()) << "no routine is started while hidden";
}

TEST_F(DebugPanelTest, ClearEmptiesTheRootAtOnceAndEndsTheRefreshes) {
  Start(true);
  int asked = 0;
  panel_->CreateFloatField(root_, "float", 0.0f, 1.0f, 0.5f, [](float) {});
  panel_->CreateUpdatingLabelField(
      root_, [&] { return std::to_string(++asked); }, 0.125f);
  panel_->CreateUpdatingLabelField(
      root_, [&] { return std::to_string(++asked); }, 0.25f);
  panel_->CreateButton(root_, "Press", [] {});
  // Each label asked for its text once on creation, since the panel is already shown.
  ASSERT_EQ(asked, 2);

  panel_->Clear();
  // Checked without a step in between: the children must be gone when Clear() returns, not at the
  // end of the frame.
  EXPECT_EQ(root_->Owner().ChildCount(), 0);
  // Four frames are 0.5 s, in which refreshes left running at 0.125 s and 0.25 s would have asked
  // again several times.
  scene_.Step(4);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(scene_.Scene().Routines().CountOf(*panel_), 0);

  // Shown again, the kept entries of destroyed labels end at once.
  panel_->Hide();
  panel_->Show();
  scene_.Step();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(scene_.Scene().Routines().CountOf(*panel_), 0);
}

class LanguageToggleButtonFieldTest : public DebugPanelTest {
 protected:
  // The base SetUp() comes first, as it builds the panel the language button is created on.
  // Preferences are then pointed into the temporary folder, so they are removed together with it.
  void SetUp() override {
    DebugPanelTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "solvey-debugpanel-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string itself, so `pattern` holds the real
    // folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    Engine::Preferences::SetDirectory(folder_ / "preferences");
    std::filesystem::create_directories(folder_ / "tables");
  }

  void TearDown() override {
    Platform::Localization::Reset();
    std::filesystem::remove_all(folder_);
    DebugPanelTest::TearDown();
  }

  // Name and code go into the JSON unescaped, so they must not contain quotes or backslashes. The
  // stream is a temporary: the file is closed when the statement ends, and a later Load() reads it
  // complete.
  void Table(const std::string& code, const std::string& name, bool enabled) const {
    std::ofstream(folder_ / "tables" / (code + ".json"))
        << R"({ "language": ")" << name << R"(", "code": ")" << code << R"(", "enabled": )"
        << (enabled ? "true" : "false") << R"(, "terms": {} })";
  }

  std::filesystem::path folder_;
};

// From German the presses give French, English and German again, so the third one closes the
// circle. Italian has a table but is not enabled, and it is skipped.
TEST_F(LanguageToggleButtonFieldTest, PressingStepsThroughTheEnabledLanguagesAndWraps) {
  Table("en", "English", true);
  Table("de", "German", true);
  Table("fr", "French", true);
  Table("it", "Italian", false);
  // Localization is static state, so anything loaded earlier is dropped before the tables of this
  // test are read.
  Platform::Localization::Reset();
  Platform::Localization::Load(folder_ / "tables");
  ASSERT_TRUE(Platform::Localization::SetCurrentLanguage("German"));
  Start(true);

  int pressed = 0;
  LanguageToggleButtonField* field = panel_->CreateLanguageToggleButton(root_);
  field->OnButtonPressedAction().Add([&] { ++pressed; });
  EXPECT_EQ(field->GetButtonText()->GetText(), "Language: German (de)");
  const char* expected[] = {"Language: French (fr)", "Language: English (en)", "Language: German (de)"};
  for (const char* text : expected) {
    field->GetButton()->OnClick().Raise();
    EXPECT_EQ(field->GetButtonText()->GetText(), text);
  }
  // Subscribers hear of each press once, in addition to the language change the field makes
  // itself.
  EXPECT_EQ(pressed, 3);
}

// German is present but disabled, so the step from English leads back to English, and both the
// current language and the text stay as they were.
TEST_F(LanguageToggleButtonFieldTest, WithOneEnabledLanguagePressingChangesNothing) {
  Table("en", "English", true);
  Table("de", "German", false);
  Platform::Localization::Reset();
  Platform::Localization::Load(folder_ / "tables");
  ASSERT_TRUE(Platform::Localization::SetCurrentLanguage("English"));
  Start(true);

  LanguageToggleButtonField* field = panel_->CreateLanguageToggleButton(root_);
  field->OnButtonPressed();
  EXPECT_EQ(Platform::Localization::CurrentLanguage(), "English");
  EXPECT_EQ(field->GetButtonText()->GetText(), "Language: English (en)");
}

}  // namespace
}  // namespace Vantori::Common::UI
