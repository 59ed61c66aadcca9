/*
 * Tests a brand picker against real PNG icons. Each test gets a fresh resource folder, optionally
 * fills it with icons, then starts the scene, so the icons must be written before the start.
 * Touches and panel calls drive the picker, and the indices it reports are collected in order and
 * compared with the whole expected sequence.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/BrandSelectionPanel.h"
#include "engine/core/Resources.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/TestScene.h"

namespace Vantori::Common::UI {
namespace {

namespace fs = std::filesystem;

// ASSERT_EQ needs a function returning void, and on failure it leaves only this helper, so the
// calling test carries on.
void WritePng(const fs::path& path, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
}

// A brand picker wired while inactive, with the icons the test writes into its own resource folder.
class BrandSelectionPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running at the same time out of each other's
    // folders.
    folder_ = fs::temp_directory_path() / ("solvey-brands-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    Engine::Resources::SetRoot(folder_);
  }

  void TearDown() override {
    // The resource root is cleared first, so it never points at a deleted folder.
    Engine::Resources::SetRoot({});
    fs::remove_all(folder_);
  }

  // Widths grow by 2 at a fixed height of 2, so brand0, brand1 and brand2 are 2x2, 4x2 and 6x2.
  // The distinct shapes let a test tell the icons apart by aspect ratio.
  void AddIcons(int count) {
    fs::create_directories(folder_ / "BrandIcons");
    for (int i = 0; i < count; ++i)
      WritePng(folder_ / "BrandIcons" / ("brand" + std::to_string(i) + ".png"), 2 * (i + 1), 2);
  }

  static Engine::Template ToggleTemplate() {
    return {"Brand Toggle", [](Engine::SceneObject& root) {
              root.AddComponent<Engine::RectTransform>();
              root.AddComponent<Engine::Toggle>();
              root.AddComponent<Engine::EventTrigger>();
              Engine::SceneObject& picture = root.GetScene().CreateObject("Icon", &root);
              picture.AddComponent<Engine::RectTransform>();
              picture.AddComponent<Engine::RawImage>();
              picture.AddComponent<Engine::AspectRatioFitter>();
            }};
  }

  // Builds the picker and runs its first frame (it starts hidden).
  void Start() {
    Engine::SceneObject& panelObject = scene_.Create("Brand Selection Panel");
    // Kept inactive until the template, root and listener are set, so the first active frame finds
    // them all in place.
    panelObject.SetActive(false);
    panelObject.AddComponent<Engine::RectTransform>();
    panel_ = &panelObject.AddComponent<BrandSelectionPanel>();
    back_ = &panelObject.AddComponent<AndroidBackButtonBehaviour>();
    togglesRoot_ = &scene_.Create("Toggles", &panelObject);
    togglesRoot_->AddComponent<Engine::ToggleGroup>();
    panel_->SetImageToggleTemplate(ToggleTemplate());
    panel_->SetTogglesRoot(&togglesRoot_->AddComponent<Engine::RectTransform>());
    panel_->OnBrandSelect.Add([this](std::int32_t index) { reports_.push_back(index); });
    panelObject.SetActive(true);
    scene_.Step();
    // Drops anything reported during the first frame, so expected sequences begin with the first
    // Show.
    reports_.clear();
  }

  void Show() {
    panel_->Show();
    scene_.Step();
  }

  // Raises the click entry directly on the toggle's trigger, without any pointer position. The
  // index is the child's place under the toggles root.
  void Touch(int index) {
    Engine::PointerEventData data;
    togglesRoot_->Child(index)
        .GetComponent<Engine::EventTrigger>()
        ->Entry(Engine::EventTriggerType::PointerClick)
        .Raise(data);
  }

  fs::path folder_;
  Testing::TestScene scene_;
  // These pointers stay null until Start and refer to objects that live in the scene.
  BrandSelectionPanel* panel_ = nullptr;
  AndroidBackButtonBehaviour* back_ = nullptr;
  Engine::SceneObject* togglesRoot_ = nullptr;
  std::vector<std::int32_t> reports_;
};

TEST_F(BrandSelectionPanelTest, EachIconGetsAToggleInLoadOrderThatReportsItsIndex) {
  AddIcons(3);
  Start();
  ASSERT_EQ(togglesRoot_->ChildCount(), 3);
  EXPECT_EQ(panel_->BrandCount(), 3u);
  for (int i = 0; i < 3; ++i) {
    const Engine::SceneObject& toggle = togglesRoot_->Child(i);
    EXPECT_EQ(toggle.GetComponent<Engine::Toggle>()->Group(),
              togglesRoot_->GetComponent<Engine::ToggleGroup>());
    // The panel is still hidden here, so the search has to include inactive objects.
    const auto* icon = toggle.GetComponentInChildren<Engine::RawImage>(Engine::Inactive::Include);
    ASSERT_TRUE(icon && icon->GetTexture());
    EXPECT_EQ(icon->GetTexture()->Name(), "brand" + std::to_string(i));
    EXPECT_FLOAT_EQ(
        toggle.GetComponentInChildren<Engine::AspectRatioFitter>(Engine::Inactive::Include)->AspectRatio(),
        static_cast<float>(i + 1));
  }

  Show();
  Touch(2);
  panel_->OnContinueButtonClick();
  // Showing reports 0, the touch reports 2, and continuing reports 2 again.
  EXPECT_EQ(reports_, (std::vector<std::int32_t>{0, 2, 2}));
  EXPECT_EQ(panel_->CurrentBrand(), 2);
}

// The back key reports the brand from before the showing but keeps the one touched.
TEST_F(BrandSelectionPanelTest, TheBackKeyReportsTheBrandFromBeforeTheShowing) {
  AddIcons(3);
  Start();
  Show();
  Touch(1);
  panel_->OnContinueButtonClick();
  scene_.Step();
  EXPECT_FALSE(panel_->IsShown());

  Show();
  Touch(2);
  back_->OnBackButtonPressed().Raise();
  scene_.Step();
  EXPECT_FALSE(panel_->IsShown());
  // The first showing gives 0, then 1 for the touch and 1 for continuing. The second opens with 1,
  // the touch gives 2, and the back key gives 1 again.
  EXPECT_EQ(reports_, (std::vector<std::int32_t>{0, 1, 1, 1, 2, 1}));
  EXPECT_EQ(panel_->CurrentBrand(), 2);
}

// AddIcons is not called, so the BrandIcons folder does not even exist, yet no error may be
// logged.
TEST_F(BrandSelectionPanelTest, WithoutIconsThereAreNoTogglesAndShowingReportsTheFirstBrand) {
  Start();
  EXPECT_EQ(togglesRoot_->ChildCount(), 0);
  Show();
  EXPECT_EQ(reports_, std::vector<std::int32_t>{0});
  EXPECT_TRUE(scene_.Log().Lines(Engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace Vantori::Common::UI
